// The amounts to declare of periods whose rates changed during the year or whose ACRE period
// meets 2020, from the rows the profile refresh writes to a real database: the receipts of
// each day at the rate of that day.
#include "BaseCentrale.h"
#include "common/core/Enregistrement.h"
#include "contributions/core/CombinaisonCotisations.h"
#include "contributions/core/ProfilCotisations.h"
#include "platform/data/DbValues.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"

#include <gtest/gtest.h>

namespace {

// A liberal profession attached to the CIPAV (code 47: services only), its ACRE start or none.
struct BaseCipav : BaseCentrale {
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    TProfilCotisations profil;

    explicit BaseCipav(const QDate& debut, bool acre) {
        ExecuterSql(
            "INSERT INTO ENTREPRISE (ENT_RAISOC, ACTIVITE, DT_DEBUT_ACT, DATE_DEB_ACCRE, ACCRE, ENT_DOM, "
            "PREV_LIB) VALUES ('Cabinet Lune', 47, :D, :D, :A, 'F', 'T')",
            {{"D", WallClock(debut)}, {"A", acre ? "T" : "F"}});
        ProfilCotisations p;
        p.activite = 47;
        p.cipavPrinc = "T";
        p.alsace = "F";
        p.moselle = "F";
        p.dateDebAccre = WallClock(debut);
        p.caisse = "C";
        p.ssi = "F";
        profil.Maj(p);
        TSQuery& periodes = central.Requete("QrPeriodes");
        TSQuery& contForm = central.Requete("QrContFormPro");
        EXPECT_TRUE(Enregistrer(central.DbFactDev(), {&periodes, &contForm},
                                {.avant = {}, .apres = [this] { profil.Appliquer(); }}));
        profil.Abandonner();
    }

    // A paid invoice of one service line, its receipt on the day given.
    void recette(const QString& numero, const QDate& jour, double montant) {
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, "
            "DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_DEV_FACT, DF_DEV_BDC, DF_TYPE_REMISE) VALUES (:N, 'FA', "
            ":D, :M, '', 'C1', 'T', 'T', 'F', 'F', 'F', 'A')",
            {{"N", numero}, {"D", WallClock(jour)}, {"M", montant}});
        ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_MNT_LIG, "
                    "DF_TYPE_REMISE) VALUES (:N, 'FA', 1, 'Services', :M, 1, :M, 'A')",
                    {{"N", numero}, {"M", montant}});
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, "
            "RC_TYP_REC, ENTITE_RAISOC) VALUES (1, (SELECT COUNT(*) + 1 FROM RECETTE), 1, :D, :M, :N, "
            "'FA', 'RECETTE', '')",
            {{"N", numero}, {"D", WallClock(jour, QTime(11, 0))}, {"M", montant}});
    }
};

struct Declaration {
    QDate du, au;
    double chiffre, cotisations;
};

void verifier(const Declaration (&attendues)[4]) {
    for (const Declaration& d : attendues) {
        const MontantsADeclarer m = CalculerMontantsADeclarer(d.du, d.au, "TOUTES");
        const std::string periode =
            (d.du.toString(Qt::ISODate) + " " + d.au.toString(Qt::ISODate)).toStdString();
        EXPECT_EQ(m.caServices, d.chiffre) << periode;
        EXPECT_EQ(m.cotisations, d.cotisations) << periode;
        EXPECT_EQ(m.caBiens, 0) << periode;
    }
}

} // namespace

// The CIPAV rate: 22 % then 22.2 % from 1 July 2021, 21.2 % then 23.2 % from 1 July 2024.
TEST(DeclarationsTaux, TheCipavRatesChangeOnTheFirstOfJuly2021And2024) {
    BaseCipav b(QDate(2015, 3, 1), false);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PERIODES_CHANGEMENT WHERE ANNEE IN (2021, 2024)").toInt(), 2);
    b.recette("FA-1", QDate(2021, 6, 30), 1000);
    b.recette("FA-2", QDate(2021, 7, 1), 1000);
    b.recette("FA-3", QDate(2024, 6, 28), 2500);
    b.recette("FA-4", QDate(2024, 8, 12), 2500);
    const Declaration attendues[] = {
        {QDate(2021, 6, 1), QDate(2021, 6, 30), 1000, 220},
        {QDate(2021, 7, 1), QDate(2021, 7, 31), 1000, 222},
        {QDate(2024, 4, 1), QDate(2024, 6, 30), 2500, 530},
        {QDate(2024, 7, 1), QDate(2024, 9, 30), 2500, 580},
    };
    verifier(attendues);
}

// The former ACRE pays 75 % then 90 % of the rate in its second and third periods on its days of
// activity from 1 January 2020, whatever day the period opened, rounded up to the tenth.
// Started on 10/05/2019: its second period, opened on 01/04/2020, pays 16.5 %; its third, opened
// on 01/04/2021, 19.8 %, then 20 % of 22.2 %; the ACRE ends on 31/03/2022.
// Started on 31/12/2017: its second period, in 2019, pays half (11 %); its third runs from
// 01/10/2019 to 30/09/2020, its days of 2019 at 75 % (16.5 %), those of 2020 at 90 % (19.8 %).
TEST(DeclarationsTaux, TheFormerAcrePaysThreeQuartersThenNineTenthsOnItsDaysFrom2020) {
    const struct {
        QDate debut;
        QDate jours[4];
        Declaration attendues[4];
    } cas[] = {
        {QDate(2019, 5, 10),
         {QDate(2020, 5, 4), QDate(2021, 6, 30), QDate(2021, 7, 1), QDate(2022, 4, 1)},
         {{QDate(2020, 5, 1), QDate(2020, 5, 31), 1000, 165},
          {QDate(2021, 6, 1), QDate(2021, 6, 30), 1000, 198},
          {QDate(2021, 7, 1), QDate(2021, 7, 31), 1000, 200},
          {QDate(2022, 4, 1), QDate(2022, 4, 30), 1000, 222}}},
        {QDate(2017, 12, 31),
         {QDate(2019, 6, 3), QDate(2019, 11, 4), QDate(2020, 5, 4), QDate(2020, 10, 5)},
         {{QDate(2019, 6, 1), QDate(2019, 6, 30), 1000, 110},
          {QDate(2019, 11, 1), QDate(2019, 11, 30), 1000, 165},
          {QDate(2020, 5, 1), QDate(2020, 5, 31), 1000, 198},
          {QDate(2020, 10, 1), QDate(2020, 10, 31), 1000, 220}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.debut.toString(Qt::ISODate).toStdString());
        BaseCipav b(c.debut, true);
        int n = 1;
        for (const QDate& jour : c.jours)
            b.recette(QStringLiteral("FA-%1").arg(n++), jour, 1000);
        verifier(c.attendues);
    }
}

// An activity started on 15/02/2020 falls under the ACRE of 2020: one period, to 31/12/2020, at half
// the rate (11 % of 22 %), where the former scheme gave it a quarter (5.5 %).
TEST(DeclarationsTaux, AnActivityStartedInFebruary2020HasTheAcreOf2020) {
    BaseCipav b(QDate(2020, 2, 15), true);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE_2020 WHERE ANNEE = 2020").toInt(), 1);
    b.recette("FA-1", QDate(2020, 5, 4), 1000);
    b.recette("FA-2", QDate(2020, 12, 30), 1000);
    b.recette("FA-3", QDate(2021, 1, 4), 1000);
    b.recette("FA-4", QDate(2021, 8, 2), 1000);
    const Declaration attendues[] = {
        {QDate(2020, 4, 1), QDate(2020, 6, 30), 1000, 110},
        {QDate(2020, 10, 1), QDate(2020, 12, 31), 1000, 110},
        {QDate(2021, 1, 1), QDate(2021, 3, 31), 1000, 220},
        {QDate(2021, 7, 1), QDate(2021, 9, 30), 1000, 222},
    };
    verifier(attendues);
}
