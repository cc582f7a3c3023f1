// The yearly rate table PERIODES through its data module: the defaults of a year from the yearly
// figures, the checks of each activity group, and the changes of rate during a year written
// with the row's save.
#include "BaseCentrale.h"
#include "common/core/QrSigma.h"
#include "contributions/core/ChangementsTaux.h"
#include "contributions/core/MTaux.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TEntreprise.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"

#include <gtest/gtest.h>

namespace {

struct BaseTaux : BaseCentrale {
    BaseTaux() {
        EcrireParametresValides();
        CreerObjetsParametres();
        MessageSeam::clear();
    }
    // The company's activity, in its record and in its settings object.
    void activite(int code, bool dom = false) {
        ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = :A, ENT_DOM = :D",
                    {{"A", code}, {"D", dom ? "T" : "F"}});
        ParamEnt->SetActivite(code);
        ParamEnt->SetEntDom(dom);
    }
};

QString changements(int annee) {
    QStringList l;
    TSQuery q;
    q.SetSQL("SELECT DATE_EFFET, BIENS_COTIS, SERV_COTIS FROM PERIODES_CHANGEMENT WHERE ANNEE = :A ORDER BY "
             "DATE_EFFET");
    q.ParamByName("A").SetAsInteger(annee);
    q.Open();
    for (; !q.Eof(); q.Next())
        l << QStringLiteral("%1 %2/%3")
                 .arg(q.FieldByName("DATE_EFFET").AsDateTime().date().toString("dd/MM/yyyy"))
                 .arg(q.FieldByName("BIENS_COTIS").AsFloat())
                 .arg(q.FieldByName("SERV_COTIS").AsFloat());
    return l.join(", ");
}

// Goes to the row of a year.
void ligne(TMdTaux& md, int annee) {
    md.Rouvrir();
    ASSERT_TRUE(md.Qr->Locate("ANNEE", annee));
}

} // namespace

// The changes of a profile during a year, as the figures date them (profile, year → changes).
TEST(ChangementsTaux, EachProfileTakesTheDatedFiguresOfItsSeries) {
    struct Cas {
        int activite;
        bool cipav;
        int annee;
        const char* attendu;
    } cas[] = {
        {0, false, 2022, "01/10/2022 12.3/0"},    // goods only
        {1, false, 2022, "01/10/2022 12.3/21.2"}, // goods and services
        {4, false, 2022, "01/10/2022 0/21.1"},    // liberal, SSI
        {4, false, 2024, "01/07/2024 0/23.1"},    // the liberal change of July 2024
        {2, false, 2024, "01/07/2024 12.3/23.1"}, // goods and liberal: goods unchanged
        {47, false, 2022, "01/10/2022 0/21.2"},   // CIPAV
        {6, true, 2022, "01/10/2022 21.1/21.1"},  // liberal main activity: goods at its rate
        {1, false, 2023, ""},                     // no change that year
        {11, false, 2022, ""},                    // overseas: none sourced
        {-1, false, 2022, ""},                    // no profile
    };
    for (const Cas& c : cas) {
        QStringList l;
        for (const ChangementTaux& ch : ChangementsTauxAnnee(c.activite, c.annee, c.cipav))
            l << QStringLiteral("%1 %2/%3")
                     .arg(ch.effet.toString("dd/MM/yyyy"))
                     .arg(ch.biensCotis)
                     .arg(ch.servCotis);
        EXPECT_EQ(l.join(", "), QString::fromLatin1(c.attendu)) << c.activite << " " << c.annee;
    }
}

// Opening an unforced year loads its defaults from the figures, any year they hold; a year or a
// profile without figures says so and leaves the row as it was.
TEST(MdTaux, DefaultsOfTheYearOrTheRowUnchanged) {
    BaseTaux b;
    b.activite(1);
    TMdTaux md;
    ligne(md, 2025);
    md.ChargerTauxDefaut();
    EXPECT_DOUBLE_EQ(md.Qr->FieldByName("BIENS_SEUIL").AsFloat(), 188700);
    EXPECT_DOUBLE_EQ(md.Qr->FieldByName("SERV_SEUIL").AsFloat(), 77700);
    EXPECT_DOUBLE_EQ(md.Qr->FieldByName("BIENS_COTIS").AsFloat(), 12.3);
    EXPECT_DOUBLE_EQ(md.Qr->FieldByName("SERV_COTIS").AsFloat(), 21.2);
    EXPECT_DOUBLE_EQ(md.Qr->FieldByName("BIENS_IMPOTS").AsFloat(), 1);
    EXPECT_DOUBLE_EQ(md.Qr->FieldByName("SERV_IMPOTS").AsFloat(), 1.7);
    EXPECT_TRUE(md.Qr->FieldByName("DATE_1_DOM").IsNull());
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty());
    md.Qr->Cancel();

    struct Cas {
        int activite;
        bool dom;
        int annee;
    } cas[] = {{1, false, 2027}, {11, true, 2025}, {-1, false, 2024}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.annee);
        MessageSeam::clear();
        b.activite(c.activite, c.dom);
        md.Rouvrir();
        if (!md.Qr->Locate("ANNEE", c.annee)) {
            md.Qr->Insert();
            md.Qr->FieldByName("ANNEE").SetAsInteger(c.annee);
            md.Qr->FieldByName("BIENS_COTIS").SetAsFloat(9.9);
        } else {
            md.Qr->Edit();
            md.Qr->FieldByName("BIENS_COTIS").SetAsFloat(9.9);
        }
        EXPECT_THROW(md.ChargerTauxDefaut(), EAbort);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Une erreur s'est produite lors du re-calcul des taux"});
        EXPECT_DOUBLE_EQ(md.Qr->FieldByName("BIENS_COTIS").AsFloat(), 9.9);
        md.Qr->Cancel();
    }
}

// The check table: per activity group and year, the fields required (the save stops) or only
// warned of (the overseas rows after 2020: every message, and the row saved).
TEST(MdTaux, ChecksOfEachActivityGroupAndYear) {
    struct Cas {
        int activite;
        int annee;
        const char* vide; // the field left at 0
        bool enregistre;
    } cas[] = {
        {0, 2019, "BIENS_COTIS", false},
        {21, 2022, "SERV_IMPOTS", false},
        {3, 2022, "BIENS_COTIS", true},
        {10, 2019, "NB_EXO", false},
        {10, 2022, "NB_EXO", true},
        {10, 2022, "TAUX_BIENS_2_DOM", true},
        {11, 2022, "TAUX_SERV_3_DOM", true},
        {16, 2019, "TX_IMP_SERV_PER2", false},
        {17, 2019, "NB_TRIM_PREM_PER", false},
        {17, 2022, "TAUX_SERV_1_DOM", true},
        {57, 2022, "SERV_IMPOTS", true},
        {13, 2022, "SERV_SEUIL", true},
    };
    BaseTaux b;
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.activite) + " " + std::to_string(c.annee) + " " + c.vide);
        const int a = c.activite;
        b.activite(a, (a >= 10 && a < 20) || (a >= 30 && a < 40) || (a >= 55 && a < 60));
        TMdTaux md;
        ligne(md, c.annee);
        md.Qr->Edit();
        for (const char* col :
             {"BIENS_SEUIL", "BIENS_COTIS", "BIENS_IMPOTS", "SERV_SEUIL", "SERV_COTIS", "SERV_IMPOTS",
              "NB_EXO", "NB_TRIM_PREM_PER", "TX_COT_SERV_PER1", "TX_IMP_SERV_PER1", "TX_COT_SERV_PER2",
              "TX_IMP_SERV_PER2", "TAUX_BIENS_1_DOM", "TAUX_BIENS_2_DOM", "TAUX_BIENS_3_DOM",
              "TAUX_SERV_1_DOM", "TAUX_SERV_2_DOM", "TAUX_SERV_3_DOM"})
            md.Qr->FieldByName(col).SetAsFloat(1);
        md.Qr->FieldByName(c.vide).SetAsFloat(0);
        md.Qr->FieldByName("FORCER_TAUX").SetAsString("T");
        MessageSeam::clear();
        const QString attendu = QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(c.vide);
        // A field the group does not check is saved silently.
        // An overseas goods-only row after 2020 is changed in a form without the exemption: no
        // check of it. An overseas liberal services-only row after 2020 has no check at all.
        const bool controle = !(c.activite == 3 && QByteArray(c.vide) == "BIENS_COTIS") &&
                              !(c.activite == 10 && c.annee > 2020 && QByteArray(c.vide) == "NB_EXO") &&
                              !((c.activite == 17 || c.activite == 57) && c.annee > 2020);
        if (c.enregistre) {
            md.Qr->Post();
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), controle ? QStringList{attendu} : QStringList{});
            EXPECT_DOUBLE_EQ(
                ValeurSql("SELECT " + QString::fromLatin1(c.vide) + " FROM PERIODES WHERE ANNEE = :A",
                          {{"A", c.annee}})
                    .toDouble(),
                0);
        } else {
            EXPECT_THROW(md.Qr->Post(), EAbort);
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{attendu});
            md.Qr->Cancel();
        }
    }
}

// A new year: refused when it exists; the copy of the latest year on yes.
TEST(MdTaux, NewYearCopiesTheLatestOrIsRefusedWhenItExists) {
    BaseTaux b;
    b.activite(1);
    TMdTaux md;
    md.Rouvrir();
    md.FCreation = true;
    MessageSeam::queueAnswer(true);
    md.Qr->Insert();
    EXPECT_EQ(md.Qr->FieldByName("ANNEE").AsInteger(), 2027);
    EXPECT_DOUBLE_EQ(md.Qr->FieldByName("BIENS_SEUIL").AsFloat(), 203100);
    EXPECT_EQ(md.Qr->FieldByName("FORCER_TAUX").AsString(), "F");
    EXPECT_EQ(md.Qr->FieldByName("VALEUR_CA").AsInteger(), 2);
    md.Qr->FieldByName("ANNEE").SetAsInteger(2024);
    MessageSeam::clear();
    EXPECT_THROW(md.Qr->Post(), EAbort);
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"L'année saisie existe déjà, pour modifier le paramétrage d'une année existante, cliquer "
                    "sur le bouton \"Modifier\" de la page précédente"});
    md.Qr->Cancel();
}

// The save of a row writes its changes of rate in the same transaction: the figures' ones for a
// row not forced, none once forced or deleted; a failing write of them leaves the row as it was.
TEST(MdTaux, SavingARowWritesItsChangesOfRateInTheSameTransaction) {
    BaseTaux b;
    b.activite(2);
    TMdTaux md;
    ligne(md, 2024);
    md.ChargerTauxDefaut();
    md.Qr->Post();
    EXPECT_EQ(changements(2024), "01/07/2024 12.3/23.1");
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2024").toDouble(), 21.1);

    ligne(md, 2024);
    md.Qr->Edit();
    md.Qr->FieldByName("FORCER_TAUX").SetAsString("T");
    md.Qr->FieldByName("SERV_COTIS").SetAsFloat(22.5);
    md.Qr->Post();
    EXPECT_EQ(changements(2024), "");

    // The change rows refuse to be written: the year's row stays as it was.
    ExecuterSql("CREATE EXCEPTION E_TEST_CHANGEMENT 'refus'");
    ExecuterSql("CREATE TRIGGER T_TEST_CHANGEMENT FOR PERIODES_CHANGEMENT BEFORE INSERT AS BEGIN EXCEPTION "
                "E_TEST_CHANGEMENT; END");
    ligne(md, 2024);
    md.Qr->Edit();
    md.Qr->FieldByName("FORCER_TAUX").SetAsString("F");
    md.ChargerTauxDefaut();
    EXPECT_ANY_THROW(md.Qr->Post());
    EXPECT_EQ(ValeurSql("SELECT FORCER_TAUX FROM PERIODES WHERE ANNEE = 2024").toString(), "T");
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2024").toDouble(), 22.5);
    md.Qr->CancelUpdates();
    ExecuterSql("DROP TRIGGER T_TEST_CHANGEMENT");

    ligne(md, 2022);
    md.ChargerTauxDefaut();
    md.Qr->Post();
    EXPECT_EQ(changements(2022), "01/10/2022 12.3/21.1");
    ligne(md, 2022);
    md.Qr->Delete();
    EXPECT_EQ(changements(2022), "");
}
