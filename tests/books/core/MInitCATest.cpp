#include "books/core/MInitCA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "platform/data/Dataset.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

struct BaseInitCA {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    BaseInitCA() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("DELETE FROM INIT_CA");
        ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('L''Atelier Sud')");
        MessageSeam::clear();
    }
};

double initial(const QDate& debut, const QDate& fin, const QString& entite) {
    const auto r = Bdd::CALCUL_CA_INIT(
        {.DATE_DEB = QDateTime(debut, QTime(0, 0)), .DATE_FIN = QDateTime(fin, QTime(0, 0)), .ENTITE_RAISOC = entite});
    return r.MNT_CA_INIT_BIENS + r.MNT_CA_INIT_SERV;
}

TEST(TMdInitCAEnt, EachEntitysRowIsSavedAloneAndReadByTheProcedures) {
    BaseInitCA b;
    const QString societe = ParamEnt->EntRaisoc();
    // The other entity's row of the same year, already there.
    ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_03, DEP_03) VALUES (2024, 'L''Atelier Sud', "
                "70, 9)");
    TMdInitCAEnt md;
    EXPECT_EQ(md.Annee(), 2024);
    md.OuvrirLigneEntreprise();
    ASSERT_EQ(md.QrInitCA->State(), TDataSetState::dsInsert);
    EXPECT_EQ(md.QrInitCA->FieldByName(QStringLiteral("ENTITE_RAISOC")).AsString(), societe);
    EXPECT_EQ(md.QrInitCA->FieldByName(QStringLiteral("SERV_12")).AsFloat(), 0);
    md.QrInitCA->FieldByName(QStringLiteral("BIENS_02")).SetValue(100.5);
    md.QrInitCA->FieldByName(QStringLiteral("SERV_02")).SetValue(20);
    md.Enregistrer();
    // Edited again: the company's row, found among the others, and only it changes.
    TMdInitCAEnt md2;
    md2.OuvrirLigneEntreprise();
    ASSERT_EQ(md2.QrInitCA->State(), TDataSetState::dsEdit);
    EXPECT_DOUBLE_EQ(md2.QrInitCA->FieldByName(QStringLiteral("BIENS_02")).AsFloat(), 100.5);
    md2.QrInitCA->FieldByName(QStringLiteral("DEP_02")).SetValue(15);
    md2.Enregistrer();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM INIT_CA").toInt(), 2);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT BIENS_03 FROM INIT_CA WHERE ENTITE_RAISOC = 'L''Atelier Sud'").toDouble(),
                     70);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT DEP_02 FROM INIT_CA WHERE ENTITE_RAISOC = :E", {{"E", societe}}).toDouble(),
                     15);
    struct Cas {
        const char* entite;
        double attendu;
    };
    for (const Cas c : {Cas{"TOUTES", 190.5}, Cas{"L'Atelier Sud", 70}}) {
        EXPECT_DOUBLE_EQ(initial(QDate(2024, 1, 1), QDate(2024, 12, 31), QString::fromUtf8(c.entite)), c.attendu)
            << c.entite;
    }
    EXPECT_DOUBLE_EQ(initial(QDate(2024, 1, 1), QDate(2024, 12, 31), societe), 120.5);
}

TEST(TMdInitCAEnt, ChecksBeforeARowIsWritten) {
    BaseInitCA b;
    ExecuterSql("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC) VALUES (2024, 'L''Atelier Sud')");
    struct Cas {
        const char* entite;
        const char* message; // nullptr: written
    };
    const Cas cas[] = {
        {"", "Le champ \"<B>ENTITE</B>\" est obligatoire"},
        {"Inconnue", "L'entité saisie n'existe pas, Veuillez vérifier votre saisie"},
        {"L'Atelier Sud", "Les données pour cette entité et cette année existe déjà, Création impossible"},
        {nullptr, nullptr}, // the company's own name, which ENTITE does not hold
    };
    for (const Cas& c : cas) {
        MessageSeam::clear();
        TMdInitCAEnt md;
        QString focus;
        md.MontrerControle = [&focus](const QString& nom) { focus = nom; };
        md.Ouvrir();
        md.QrInitCA->Insert();
        if (c.entite)
            md.QrInitCA->FieldByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(QString::fromUtf8(c.entite));
        if (c.message) {
            EXPECT_THROW(md.Enregistrer(), EAbort) << c.entite;
            ASSERT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), 1) << c.entite;
            EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).first().contains(QString::fromUtf8(c.message)))
                << shownTexts(MessageSeam::Kind::Erreur).first().toStdString();
            EXPECT_EQ(focus, kEdEntiteInitCA);
        } else {
            md.Enregistrer();
        }
    }
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM INIT_CA").toInt(), 2);
}

TEST(TMdInitCAEnt, TheActivityDecidesWhichMonthsAreTyped) {
    struct Cas {
        int activite;
        bool biens, services;
    };
    for (const Cas c : {Cas{5, true, false}, Cas{0, true, false}, Cas{7, false, true}, Cas{67, false, true},
                        Cas{1, true, true}, Cas{-1, true, true}}) {
        const ColonnesInitCA col = ColonnesInitCASaisissables(c.activite);
        EXPECT_EQ(col.biens, c.biens) << c.activite;
        EXPECT_EQ(col.services, c.services) << c.activite;
    }
}

} // namespace
