#include "books/core/MTypeRecette.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// The revenue types on a real database holding the seeded system types.
struct Types {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    TMdTypeRecette md;
    QStringList focus;

    Types() {
        EcrireParametresValides();
        CreerObjetsParametres();
        md.MontrerControle = [this](const QString& nom) { focus << nom; };
        md.Ouvrir();
        MessageSeam::clear();
    }
    // Posts a new type; the error shown and the control focused, empty when saved.
    std::pair<QString, QString> creer(const QString& code, const QString& libelle) {
        MessageSeam::clear();
        focus.clear();
        md.Tbl->Insert();
        md.Tbl->FieldByName(QStringLiteral("CODE_TYP_REC")).SetAsString(code);
        md.Tbl->FieldByName(QStringLiteral("LIB_TYP_REC")).SetAsString(libelle);
        try {
            md.Enregistrer();
        } catch (const EAbort&) {
            md.Tbl->Cancel();
            return {shownTexts(MessageSeam::Kind::Erreur).join(" | "), focus.join(",")};
        }
        return {};
    }
    static int nb(const QString& where) {
        return ValeurSql(QStringLiteral("SELECT COUNT(*) FROM TYPE_RECETTE WHERE ") + where).toInt();
    }
};

const QString kExiste =
    QStringLiteral("Le type de recette saisi existe déjà, veuillez vérifier votre saisie");
QString obligatoire(const char* l) {
    return QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(QString::fromUtf8(l));
}

TEST(MdTypeRecette, ChecksComeInOrderAndANewTypeIsTheUsers) {
    Types t;
    struct Cas {
        const char* code;
        const char* libelle;
        QString message;
        const char* controle;
    };
    const Cas cas[] = {
        {"DEBOURS", "", kExiste, "EdCodeTypRec"}, // taken code before the blank label
        {"   ", "Vente", obligatoire("Code"), "EdCodeTypRec"},
        {"CONSEIL", "  ", obligatoire("Libellé"), "EdLibelleTypRec"},
    };
    for (const Cas& c : cas) {
        const auto r = t.creer(QString::fromUtf8(c.code), QString::fromUtf8(c.libelle));
        EXPECT_EQ(r.first, c.message) << c.code;
        EXPECT_EQ(r.second, QString::fromLatin1(c.controle)) << c.code;
    }
    EXPECT_EQ(Types::nb("CODE_TYP_REC = 'CONSEIL'"), 0);
    EXPECT_EQ(t.creer(QStringLiteral("CONSEIL"), QStringLiteral("Conseil")), (std::pair<QString, QString>{}));
    EXPECT_EQ(Types::nb("CODE_TYP_REC = 'CONSEIL' AND LIB_TYP_REC = 'Conseil' AND SUPP_POSS = 'T'"), 1);
}

TEST(MdTypeRecette, OnlyAnUnusedTypeOfTheUsersIsDeleted) {
    Types t;
    ExecuterSql(
        "INSERT INTO TYPE_RECETTE (CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS) VALUES ('LOYER', 'Loyer', 'T')");
    ExecuterSql(
        "INSERT INTO TYPE_RECETTE (CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS) VALUES ('CONSEIL', 'Conseil', 'T')");
    // Neither "T" nor "F": still a system type, for the guard as for the buttons.
    ExecuterSql(
        "INSERT INTO TYPE_RECETTE (CODE_TYP_REC, LIB_TYP_REC, SUPP_POSS) VALUES ('AUTRE', 'Autre', NULL)");
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_TYP_REC, RC_MONTANT) VALUES (1, 1, 1, "
                "'LOYER', 10)");
    t.md.Ouvrir();
    struct Cas {
        const char* code;
        QString message;
        bool supprime;
    };
    const Cas cas[] = {
        {"DEBOURS", QStringLiteral("Suppression de ce code interdite"), false},
        {"AUTRE", QStringLiteral("Suppression de ce code interdite"), false},
        {"LOYER",
         QStringLiteral("Ce type de recette est utilisé dans l'application, <B>suppression impossible</B>"),
         false},
        {"CONSEIL", QString(), true},
    };
    for (const Cas& c : cas) {
        MessageSeam::clear();
        ASSERT_TRUE(t.md.Tbl->Locate(QStringLiteral("CODE_TYP_REC"), QString::fromLatin1(c.code)));
        EXPECT_EQ(t.md.Supprimer(), c.supprime) << c.code;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).join(" | "), c.message) << c.code;
        EXPECT_EQ(Types::nb(QStringLiteral("CODE_TYP_REC = '%1'").arg(QString::fromLatin1(c.code))),
                  c.supprime ? 0 : 1)
            << c.code;
    }
}

} // namespace
