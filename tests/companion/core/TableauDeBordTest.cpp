// The companion's dashboard figures on the real database: the key figures of a month, the
// thirteen months of the chart read in one grouped query giving what the procedure gives month
// by month, the ranges of January and of February around leap years, and the texts of zero.
#include "companion/core/MTableauDeBordSAP.h"

#include "personalservices/ServicesPersonneFixture.h"

namespace {

// Requests of March 2024 and around it: identifiers, statuses, sending dates and transfers.
struct Tableau : ServicesPersonne {
    Tableau() {
        struct Demande {
            int id;
            const char* facture;
            const char* identifiant;
            int statut;
            const char* envoi;
            double montant;
            const char* virement;
        };
        const Demande demandes[] = {
            {1, "FA-1", "dp-1", 70, "2024-02-20", 100.10, "2024-03-05 10:00"},
            {2, "FA-2", "dp-2", 70, "2024-03-02", 50.05, "2024-03-31 15:30"}, // the last day counts whole
            {3, "FA-3", "dp-3", 70, "2024-01-10", 80, "2024-02-12 09:00"},
            {4, "FA-4", "dp-4", 70, "2023-03-01", 30, "2023-03-15 09:00"},
            {5, "FA-5", "dp-5", 20, "2024-03-10", 0, nullptr},
            {6, "FA-6", "dp-6", 40, "2024-03-11", 0, nullptr},
            {7, "FA-7", "dp-7", 110, "2024-01-11", 0, nullptr},
            {8, "FA-8", "dp-8", 10, "2024-03-12", 0, nullptr},
            {9, "FA-9", "dp-9", 30, "2024-03-13", 0, nullptr},
            {10, "FA-10", "", 1, nullptr, 0, nullptr}, // not sent
            {11, "FA-11", "dp-11", 70, "2024-03-20", 999, nullptr},
        };
        for (const Demande& d : demandes)
            ExecuterSql(
                "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDDEMANDEPAIEMENT, "
                "STATUTDEMANDE, DATE_ENVOI_DEMANDE, MNTVIREMENT, DATEVIREMENT) VALUES (:ID, 1, 'CL001', :F, "
                ":I, :S, :E, :M, :V)",
                {{"ID", d.id},
                 {"F", QString::fromLatin1(d.facture)},
                 {"I", QString::fromLatin1(d.identifiant)},
                 {"S", d.statut},
                 {"E", d.envoi ? QVariant(QDateTime::fromString(QLatin1String(d.envoi), "yyyy-MM-dd"))
                               : QVariant()},
                 {"M", d.montant},
                 {"V", d.virement
                           ? QVariant(QDateTime::fromString(QLatin1String(d.virement), "yyyy-MM-dd HH:mm"))
                           : QVariant()}});
        // The invoices of 2024 with a personal-services line: FA-1 and FA-2 sent (FA-2 in March),
        // FA-10 not; one cancelled and one without such a line are not counted.
        for (const char* f : {"FA-1", "FA-2", "FA-10", "FA-ANNULEE", "FA-SANS-SP"}) {
            facture(QLatin1String(f), {.annulee = QByteArray(f) == "FA-ANNULEE"});
            ligne(QLatin1String(f), 1, {.sp = QByteArray(f) != "FA-SANS-SP"});
        }
        // Registered: CL001 first answered in March, CL002 in February; a pending one is not.
        for (const auto& [code, identifiant] :
             {std::pair{"CL001", "u-1"}, std::pair{"CL002", "u-2"}, std::pair{"CL003", ""}})
            ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, ACTIF) VALUES (:C, :I, 'T')",
                        {{"C", QLatin1String(code)}, {"I", QLatin1String(identifiant)}});
        ExecuterSql("INSERT INTO SAP_INSCLI_RETOUR (CLI_CODE, ID, ORDER_ID, DATE_DDE_INSCRIPTION) VALUES "
                    "('CL001', 1, 1, '2024-03-04 08:00')");
        ExecuterSql("INSERT INTO SAP_INSCLI_RETOUR (CLI_CODE, ID, ORDER_ID, DATE_DDE_INSCRIPTION) VALUES "
                    "('CL001', 2, 1, '2024-03-20 08:00')");
        ExecuterSql("INSERT INTO SAP_INSCLI_RETOUR (CLI_CODE, ID, ORDER_ID, DATE_DDE_INSCRIPTION) VALUES "
                    "('CL002', 1, 1, '2024-02-27 08:00')");
    }
};

} // namespace

TEST(TableauDeBordSAP, TheKeyFiguresOfAMonth) {
    Tableau t;
    sap::TMdTableauDeBord md;
    const sap::ChiffresTableauDeBord c = md.ChiffresCles(QDate(2024, 3, 15));
    EXPECT_EQ(c.nbDdePaiement, 10);
    EXPECT_EQ(c.nbDdePaiementMois, 6);
    EXPECT_EQ(c.nbDdeAttVal, 1);
    EXPECT_EQ(c.nbDdePayee, 5);
    EXPECT_EQ(c.nbDdeRejetee, 2);
    EXPECT_EQ(c.nbDdeIntegree, 1);
    EXPECT_EQ(c.nbDdeValidee, 1);
    EXPECT_EQ(c.clientsInscrits, 2);
    EXPECT_EQ(c.clientsInscritsMois, 1);
    EXPECT_EQ(c.clients, 2);
    EXPECT_DOUBLE_EQ(c.caMensuel, 150.15);
    EXPECT_DOUBLE_EQ(c.caAnnuel, 230.15);
    EXPECT_DOUBLE_EQ(c.caMensuelEvo, 87.69); // (150.15 - 80) / 80
    EXPECT_EQ(c.factures, 3);
    EXPECT_EQ(c.facturesTransmisesTotal, 2);
    EXPECT_EQ(c.facturesTransmisesMois, 1);
    EXPECT_EQ(c.pourcInscrits(), 100.0);
    EXPECT_EQ(sap::TextePourcentTdb(c.pourcTransmises()), QStringLiteral("66,67 %"));
    // No month before with turnover: no change.
    EXPECT_DOUBLE_EQ(md.ChiffresCles(QDate(2024, 2, 1)).caMensuelEvo, 0);
}

TEST(TableauDeBordSAP, TheChartsOneQueryGivesTheProceduresMonthByMonth) {
    Tableau t;
    sap::TMdTableauDeBord md;
    for (const QDate jour : {QDate(2024, 3, 15), QDate(2025, 1, 2), QDate(2025, 3, 31)}) {
        SCOPED_TRACE(jour.toString(Qt::ISODate).toStdString());
        const QList<sap::MoisSuiviAnnuel> groupes = md.SuiviAnnuel(jour);
        const QList<sap::MoisSuiviAnnuel> parMois = md.SuiviAnnuelParMois(jour);
        ASSERT_EQ(groupes.size(), 13);
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(groupes[i].moisAnnee, parMois[i].moisAnnee);
            EXPECT_DOUBLE_EQ(groupes[i].mntCa, parMois[i].mntCa) << groupes[i].moisAnnee.toStdString();
            EXPECT_DOUBLE_EQ(groupes[i].mntCaMoins1, parMois[i].mntCaMoins1)
                << groupes[i].moisAnnee.toStdString();
        }
    }
    const QList<sap::MoisSuiviAnnuel> mars = md.SuiviAnnuel(QDate(2024, 3, 15));
    EXPECT_EQ(mars.first().moisAnnee, QStringLiteral("03/23"));
    EXPECT_DOUBLE_EQ(mars.first().mntCa, 30);
    EXPECT_DOUBLE_EQ(mars.last().mntCa, 150.15);
    EXPECT_DOUBLE_EQ(mars.last().mntCaMoins1, 30);
    EXPECT_DOUBLE_EQ(mars[11].mntCa, 80);
}

TEST(TableauDeBordSAP, JanuaryAndTheFebruariesAroundALeapYear) {
    const sap::PeriodesTableauDeBord janvier = sap::PeriodesDuJour(QDate(2025, 1, 20));
    EXPECT_EQ(janvier.debutMoisPrec, QDate(2024, 12, 1));
    EXPECT_EQ(janvier.finMoisPrec, QDate(2024, 12, 31));
    EXPECT_EQ(janvier.finMois, QDate(2025, 1, 31));
    const QList<sap::MoisSuiviAnnuel> chart = sap::MoisDuSuiviAnnuel(QDate(2025, 1, 20));
    EXPECT_EQ(chart.first().moisAnnee, QStringLiteral("01/24"));
    EXPECT_EQ(chart.last().moisAnnee, QStringLiteral("01/25"));
    EXPECT_EQ(chart.last().mois, QStringLiteral("01"));

    // In March of a leap year, February is 1-29 beside 1-28 of the year before; the year after,
    // 1-28 beside 1-29 of the leap year.
    const sap::MoisSuiviAnnuel fev2024 = sap::MoisDuSuiviAnnuel(QDate(2024, 3, 1))[11];
    EXPECT_EQ(fev2024.moisAnnee, QStringLiteral("02/24"));
    EXPECT_EQ(fev2024.fin, QDate(2024, 2, 29));
    EXPECT_EQ(fev2024.finAnPasse, QDate(2023, 2, 28));
    const sap::MoisSuiviAnnuel fev2025 = sap::MoisDuSuiviAnnuel(QDate(2025, 3, 1))[11];
    EXPECT_EQ(fev2025.fin, QDate(2025, 2, 28));
    EXPECT_EQ(fev2025.finAnPasse, QDate(2024, 2, 29));
}

TEST(TableauDeBordSAP, ZeroAndAShareThatCannotBeComputedShowAsDashes) {
    EXPECT_EQ(sap::TexteNombreTdb(0), QStringLiteral("-"));
    EXPECT_EQ(sap::TexteNombreTdb(1234), QStringLiteral("1 234"));
    EXPECT_EQ(sap::TexteEurosTdb(0), QStringLiteral("- €"));
    EXPECT_EQ(sap::TexteEurosTdb(12345.6), QStringLiteral("12 345,60 €"));
    EXPECT_EQ(sap::TextePourcentTdb(std::nullopt), QStringLiteral("- %"));
    EXPECT_EQ(sap::TextePourcentTdb(-12.5), QStringLiteral("-12,50 %"));
    sap::ChiffresTableauDeBord vide;
    EXPECT_FALSE(vide.pourcInscrits());
    EXPECT_FALSE(vide.pourcTransmises());
}
