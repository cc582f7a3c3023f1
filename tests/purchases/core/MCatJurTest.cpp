/*
 * Exercises the data module of the legal categories (table CIVILITES) against a test database,
 * with no editor window. The fixture attaches the module, opens its dataset and lends shortcuts to
 * reach a category or add a client. A test types into the dataset, posts or deletes through the
 * module, then compares the refusal, or the messages shown, with what SQL finds in the tables. The
 * last test adds a second path: an answer given to the module before the post decides whether the
 * clients of the category change too.
 */
#include "purchases/core/MCatJur.h"
#include "purchases/core/BaseAchats.h"

#include <gtest/gtest.h>

namespace {
struct Categories : BaseAchats {
    TMdCatJur md;
    Categories() {
        brancher(md);
        md.Ouvrir();
    }
    TDataSet& tbl() const { return *md.TblCatJur; }
    // Moves the dataset to the category. Supprimer and Edit act on the current row, so callers
    // assert the result before going on.
    bool aller(const char* code) {
        return tbl().Locate(QStringLiteral("CODE_CIV"), QString::fromLatin1(code));
    }
    static void client(const char* code, const char* civ, const char* fidelite) {
        ExecuterSql(
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, COD_CIV, PRG_FIDELITE) VALUES (:C, 'Client', :V, :F)",
            {{"C", QString::fromLatin1(code)},
             {"V", QString::fromLatin1(civ)},
             {"F", QString::fromLatin1(fidelite)}});
    }
};
} // namespace

TEST(MdCatJur, TheChecksOfANewCategoryInTheirOrder) {
    struct Cas {
        const char* nom;
        const char* code;
        const char* libelle;
        std::pair<QString, QString> attendu;
    };
    // An accepted save is kAccepte; a refusal pairs the message with the control to focus. The
    // first case also leaves the label empty yet expects the message about the code, which shows
    // that the duplicate is looked for before the label.
    const Cas cas[] = {
        {"the code of an existing one", "SARL", "",
         Refuse(QStringLiteral("La catégorie juridique saisie existe déjà, veuillez vérifier votre saisie"),
                "EdCodeCiv")},
        {"a blank code", "  ", "Libellé", Refuse(Obligatoire("Catégorie Juridique"), "EdCodeCiv")},
        {"a blank label", "GIE", " ", Refuse(Obligatoire("Libellé de la catégorie juridique"), "EdLibCiv")},
        {"a new code and a label", " GIE ", "Groupement", kAccepte},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Categories f;
        const int avant = f.nb("SELECT COUNT(*) FROM CIVILITES");
        f.tbl().Insert();
        f.champs(f.tbl(), {{"CODE_CIV", c.code}, {"LIB_CIV", c.libelle}});
        EXPECT_EQ(f.poster(f.md), c.attendu);
        EXPECT_EQ(f.nb("SELECT COUNT(*) FROM CIVILITES"), avant + (c.attendu == kAccepte ? 1 : 0));
        if (c.attendu == kAccepte) {
            // None of these three columns is typed by the test, so 0, T and F are what the module
            // gives a new category. Finding the row under 'GIE' shows that the spaces of " GIE "
            // were dropped.
            EXPECT_EQ(
                ValeurSql("SELECT CIV_PRO || SUPP_POSS || PRG_FIDELITE FROM CIVILITES WHERE CODE_CIV = 'GIE'")
                    .toString(),
                QStringLiteral("0TF"))
                << "stored trimmed, liable, deletable";
        }
    }
}

TEST(MdCatJur, DeletionRefusesShippedAndUsedCategoriesOnly) {
    Categories f;
    // This supplier is what makes SAS a used category; SNC has none and can go.
    f.fournisseur(QStringLiteral("0000001"), QStringLiteral("Grossiste"), QStringLiteral("SAS"));
    struct Cas {
        const char* code;
        QString message;
    };
    const Cas cas[] = {
        {"PP", QStringLiteral("Suppression de ce code interdite")},
        {"SAS", QStringLiteral("Cette catégorie juridique est utilisée dans l'application, <B>suppression "
                               "impossible</B>")},
        {"SNC", QString()},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(f.aller(c.code));
        // Messages accumulate across the cases, so without this the SAS case would also read the
        // text shown for PP.
        MessageSeam::clear();
        EXPECT_EQ(f.md.Supprimer(), c.message.isEmpty());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).join(QStringLiteral("|")), c.message);
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CIVILITES WHERE CODE_CIV = :C",
                            {{"C", QString::fromLatin1(c.code)}})
                      .toInt(),
                  c.message.isEmpty() ? 0 : 1);
    }
}

TEST(MdCatJur, TheLoyaltyOfTheClientsFollowsOnlyAnAcceptedSave) {
    Categories f;
    Categories::client("C1", "EI", "F");
    Categories::client("C2", "EI", "F");
    Categories::client("C3", "SARL", "F");
    const auto fideles = [&] { return f.nb("SELECT COUNT(*) FROM CLIENT WHERE PRG_FIDELITE = 'T'"); };

    ASSERT_TRUE(f.aller("EI"));
    f.tbl().Edit();
    f.champs(f.tbl(), {{"PRG_FIDELITE", "T"}, {"LIB_CIV", "  "}});
    EXPECT_TRUE(f.md.FideliteModifiee());
    // The answer is given before the post and only remembered: the clients change when the save
    // goes through.
    f.md.MajClientsFidelite(true);
    EXPECT_EQ(f.poster(f.md), Refuse(Obligatoire("Libellé de la catégorie juridique"), "EdLibCiv"));
    EXPECT_EQ(fideles(), 0) << "a refused save changes no client";

    // The refused post left the row in edit, so the label is corrected without a new Edit. The
    // answer is not repeated either, and the next post still applies it.
    f.champs(f.tbl(), {{"LIB_CIV", "Entreprise individuelle"}});
    EXPECT_EQ(f.poster(f.md), kAccepte);
    EXPECT_EQ(fideles(), 2) << "the two clients of the category, not the other one";

    ASSERT_TRUE(f.aller("EI"));
    f.tbl().Edit();
    f.champs(f.tbl(), {{"PRG_FIDELITE", "F"}});
    f.md.MajClientsFidelite(false);
    EXPECT_EQ(f.poster(f.md), kAccepte);
    EXPECT_EQ(fideles(), 2) << "answered no: the clients keep theirs";
    EXPECT_EQ(ValeurSql("SELECT PRG_FIDELITE FROM CIVILITES WHERE CODE_CIV = 'EI'").toString(),
              QStringLiteral("F"));
}
