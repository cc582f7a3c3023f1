// The invoicing of the planner's appointments on a real database: the three roads, the numbers,
// and never the same appointment twice without the user's word, whichever roads invoiced it and
// even after a run stopped part-way.
#include "PlanningFixture.h"

#include "common/core/UCommun.h"

#include <gtest/gtest.h>

namespace {

using MessageSeam::Kind;

QStringList textes(Kind kind) {
    QStringList r;
    for (const MessageSeam::Shown& s : MessageSeam::shown())
        if (s.kind == kind)
            r << s.text;
    return r;
}

QStringList factures() {
    QStringList r;
    for (int i = 0;; ++i) {
        const QVariant v = ValeurParametree(
            QStringLiteral("SELECT DF_NUM FROM FACTDEV WHERE DF_TYPE = 'FA' ORDER BY DF_NUM ROWS %1 TO %1")
                .arg(i + 1),
            {});
        if (v.isNull())
            return r;
        r << v.toString();
    }
}

// Two clients' appointments of March: CL001 a weekly series (Fridays 9:00-10:30, from 1 March)
// and a single one; CL002 two single ones.
struct Mars : PlanningBase {
    using PlanningBase::PlanningBase;
    QString serie, seul1, seul2a, seul2b;
    void appointments() {
        serie =
            rendezVous("CL001", "AIDE", le(1, 3, 9), 90, 25, QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=FR"));
        seul1 = rendezVous("CL001", "AIDE", le(12, 3, 14), 80, 25);
        seul2a = rendezVous("CL002", "AIDE", le(5, 3, 10), 60, 30);
        seul2b = rendezVous("CL002", "MENAGE", le(19, 3, 10), 120, 40);
        rendezVous("CL002", "AIDE", le(2, 4, 10), 60, 30); // April: not this month's
    }
    std::optional<int> generer() {
        MessageSeam::queueAnswer(true);
        return GenererFacturesRevue(dialogues);
    }
};

} // namespace

TEST(FacturationRevue, AMonthIsInvoicedOnceWithConsecutiveNumbersAndItsLinks) {
    Mars m;
    m.appointments();
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    // five Fridays of the series, one single appointment of CL001, two of CL002
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE SELECTION = 'T'"), 8);
    EXPECT_EQ(m.generer(), 2);
    EXPECT_EQ(factures(), (QStringList{QStringLiteral("FA-2024-00001"), QStringLiteral("FA-2024-00002")}));
    // the client first in name order takes the first number; one line per service and rate
    EXPECT_EQ(PlanningBase::valeur("SELECT CLI_CODE FROM FACTDEV WHERE DF_NUM = 'FA-2024-00001'").toString(),
              "CL002");
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00001'"), 2);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00002'"), 1);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = 'FA-2024-00002'"), 6);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_LIEN"), 8);
    // CL001: five times 1.5 h and 1.33 h at 25 = 220.75; the header holds the lines' total
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT ART_QTE FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00002'").toDouble(), 8.83);
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA-2024-00002'").toDouble(),
        220.75);
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA-2024-00001'").toDouble(), 70);
    // dated today, due by the client's mode: end of March plus 10 days
    EXPECT_EQ(ToWallClock(
                  PlanningBase::valeur("SELECT DF_DATE_ECHEANCE FROM FACTDEV WHERE DF_NUM = 'FA-2024-00002'"))
                  .date(),
              CalculDateEcheance(QStringLiteral("T"), 10, 4, QDate(2024, 3, 15)));
    // the line's text lists the dates
    EXPECT_TRUE(
        PlanningBase::valeur("SELECT ART_DESIGNATION_TXT FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00002'")
            .toString()
            .contains(QStringLiteral("Date : 29/03/2024 - Durée : 1 h et 30 min")));
    EXPECT_EQ(
        MessageFinGeneration(2),
        "2 factures ont été créées, vous pouvez les vérifier et/ou modifier dans l'application de gestion");

    // The month again: every row known, shown unselected, told once; nothing more to invoice.
    MessageSeam::clear();
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE DEJA_FACTURE = 'T' AND "
                                    "SELECTION = 'F'"),
              8);
    EXPECT_EQ(textes(Kind::Info), QStringList{kMessageDejaFacturesRevue});
    EXPECT_EQ(m.generer(), 0);
    EXPECT_EQ(factures().size(), 2);
    EXPECT_EQ(MessageFinGeneration(0),
              "Aucun facture créée, vous n'avez pas réalisé de sélection dans le tableau");
}

TEST(FacturationRevue, ARunStoppedAtTheSecondClientInvoicesTheFirstNothingMore) {
    Mars m;
    m.appointments();
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    // the second invoice of the run fails on the server
    ExecuterSql("CREATE EXCEPTION TST_PANNE 'panne du serveur'");
    ExecuterSql(
        "CREATE TRIGGER TST_PANNE_FACTDEV FOR FACTDEV BEFORE INSERT AS BEGIN IF (NEW.CLI_CODE = 'CL001') "
        "THEN EXCEPTION TST_PANNE; END");
    EXPECT_EQ(m.generer(), 1);
    ASSERT_EQ(textes(Kind::Erreur).size(), 1);
    EXPECT_TRUE(textes(Kind::Erreur).first().startsWith(kPrefixeErreurCreation));
    // nothing of the failed invoice remains; the first one's rows are marked invoiced
    EXPECT_EQ(factures(), QStringList{QStringLiteral("FA-2024-00001")});
    EXPECT_EQ(
        PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_LIEN WHERE DF_NUM <> 'FA-2024-00001'"), 0);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE CLI_CODE = 'CL002' AND "
                                    "DEJA_FACTURE = 'T' AND SELECTION = 'F'"),
              2);
    // started again: the second client only, under the next number
    ExecuterSql("DROP TRIGGER TST_PANNE_FACTDEV");
    MessageSeam::clear();
    EXPECT_EQ(m.generer(), 1);
    EXPECT_EQ(factures(), (QStringList{QStringLiteral("FA-2024-00001"), QStringLiteral("FA-2024-00002")}));
    EXPECT_EQ(PlanningBase::valeur("SELECT CLI_CODE FROM FACTDEV WHERE DF_NUM = 'FA-2024-00002'").toString(),
              "CL001");
}

TEST(FacturationRevue, PeriodicInvoicingCountsAFlatRatesOccurrencesInItsQuantity) {
    Mars m("T", "T");
    PlanningBase::rendezVous("CL001", "MENAGE", PlanningBase::le(4, 3, 8), 60, 40,
                             QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=MO"));
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(6, 3, 9), 80, 25);
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(7, 3, 9), 80, 25);
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    // one row per service for the month: four Mondays counted, two appointments of 1.33 h added
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP"), 2);
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT INT_DUREE FROM SAP_DATA_FACT_TEMP WHERE ART_CODE = 'MENAGE'").toDouble(),
        4);
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT INT_DUREE FROM SAP_DATA_FACT_TEMP WHERE ART_CODE = 'AIDE'").toDouble(),
        2.67);
    EXPECT_EQ(m.generer(), 1);
    // quantity × price is the line's amount, and the header is the sum of the lines
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT ART_QTE FROM LIGNE_DF WHERE ART_CODE = 'MENAGE'").toDouble(), 4);
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT DF_MNT_LIG FROM LIGNE_DF WHERE ART_CODE = 'MENAGE'").toDouble(), 160);
    EXPECT_DOUBLE_EQ(PlanningBase::valeur("SELECT DF_MONTANT FROM FACTDEV").toDouble(), 160 + 66.75);
    EXPECT_EQ(PlanningBase::valeur("SELECT SP_TYPE_FACT FROM LIGNE_DF WHERE ART_CODE = 'AIDE'").toString(),
              "M");
    EXPECT_TRUE(
        PlanningBase::valeur("SELECT ART_DESIGNATION_TXT FROM LIGNE_DF WHERE ART_CODE = 'MENAGE'")
            .toString()
            .contains(QStringLiteral("Période des prestations : 01/03/2024 au 31/03/2024 - Forfait : 4,00")));
}

TEST(FacturationRendezVous, OneAppointmentInvoicedByTheReviewIsToldBeforeASecondInvoice) {
    Mars m;
    const QString cle = PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(5, 3, 10), 80, 30);
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    ASSERT_EQ(m.generer(), 1);
    MessageSeam::clear();
    // road 1 on the same appointment: the warning, declined
    EXPECT_FALSE(FacturerRendezVous(PlanningBase::lire(cle), m.dialogues));
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_TRUE(MessageSeam::shown().first().text.startsWith(
        QStringLiteral("ATTENTION, ce rendez-vous a déjà été facturé (Facture N°FA-2024-00001)")));
    // accepted: a second invoice of 1.3333 h, the unrounded quantity of a single appointment
    MessageSeam::queueAnswer(true);
    const std::optional<QString> n = FacturerRendezVous(PlanningBase::lire(cle), m.dialogues);
    ASSERT_EQ(n, QStringLiteral("FA-2024-00002"));
    EXPECT_EQ(textes(Kind::Info),
              QStringList{QStringLiteral("La facture N°FA-2024-00002 a été créée avec succès")});
    EXPECT_NEAR(
        PlanningBase::valeur("SELECT ART_QTE FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00002'").toDouble(),
        4.0 / 3, 1e-9);
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = 'FA-2024-00002'").toDouble(), 40);
    EXPECT_EQ(PlanningBase::valeur("SELECT DF_REF FROM FACTDEV WHERE DF_NUM = 'FA-2024-00002'").toString(),
              "AIDE");
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_LIEN WHERE DF_NUM = 'FA-2024-00002'"),
              1);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = 'FA-2024-00002'"), 1);
    // and the month's review knows it now
    MessageSeam::clear();
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP WHERE DEJA_FACTURE = 'T'"), 1);
}

TEST(FacturationRendezVous, RefusalsWriteNothing) {
    const struct {
        const char* nom;
        std::function<void(PlanningBase&)> reglage;
        QString message;
    } cas[] = {
        // F16: the procedure's failure is told
        {"failing_procedure",
         [](PlanningBase&) {
             ExecuterSql("CREATE EXCEPTION TST_PANNE 'panne du serveur'");
             ExecuterSql("CREATE TRIGGER TST_PANNE_LIGNE FOR LIGNE_DF BEFORE INSERT AS BEGIN EXCEPTION "
                         "TST_PANNE; END");
         },
         kPrefixeErreurCreation + QStringLiteral("panne du serveur")},
        // F17: no number typed, no invoice
        {"manual_number_left_empty",
         [](PlanningBase&) {
             ExecuterSql("UPDATE PREFIXE SET PREF_FACT = 'Manuelle'");
             AppContext.parametres.WSaisieManuelleFA = true;
         },
         QStringLiteral("La facture n'a pas été créée : aucun numéro de facture n'a été saisi")},
        // F18: a closed year is no open year
        {"closed_year",
         [](PlanningBase&) { ExecuterSql("UPDATE EXERCICES SET EX_CLOTURE = 'T' WHERE ID = 1"); },
         kMessageExerciceRendezVous},
    };
    for (const auto& c : cas) {
        PlanningBase b;
        const QString cle = PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(5, 3, 10), 60, 30);
        c.reglage(b);
        MessageSeam::queueAnswer(true);
        EXPECT_FALSE(FacturerRendezVous(PlanningBase::lire(cle), b.dialogues)) << c.nom;
        ASSERT_EQ(textes(Kind::Erreur).size(), 1) << c.nom;
        EXPECT_TRUE(textes(Kind::Erreur).first().startsWith(c.message)) << c.nom;
        EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM FACTDEV"), 0) << c.nom;
        EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_LIEN"), 0) << c.nom;
    }
}

TEST(FacturationSerie, TheOccurrencesConfirmedAreInvoicedEvenWhenTheLastIsDeclined) {
    PlanningBase b;
    const QString cle = PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(1, 3, 9), 80, 30,
                                                 QStringLiteral("RRULE:FREQ=WEEKLY;BYDAY=FR"));
    const RendezVous serie = PlanningBase::lire(cle);
    // the first two Fridays invoiced through a first series invoice of 1 to 10 March
    MessageSeam::queueAnswer(true);
    ASSERT_EQ(FacturerSerie(serie, {QDate(2024, 3, 1), QDate(2024, 3, 10)}, b.dialogues), "FA-2024-00001");
    EXPECT_DOUBLE_EQ(
        PlanningBase::valeur("SELECT ART_QTE FROM LIGNE_DF WHERE DF_NUM = 'FA-2024-00001'").toDouble(), 2.66);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_LIEN WHERE DF_NUM = 'FA-2024-00001'"),
              2);
    // the whole month: 1 March confirmed, 8 March declined, the other three new
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(false);
    ASSERT_EQ(FacturerSerie(serie, PlanningBase::mars(), b.dialogues), "FA-2024-00002");
    const QList<MessageSeam::Shown>& boxes = MessageSeam::shown();
    ASSERT_GE(boxes.size(), 3);
    EXPECT_EQ(boxes[1].text,
              QStringLiteral("ATTENTION, une facture N°FA-2024-00001 a déjà été générée pour le rendez-vous "
                             "du (01/03/2024 au 01/03/2024 entre 09:00 et 10:20), confirmez-vous la "
                             "création d'une nouvelle facture ?"));
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM INTERVENTIONS WHERE DF_NUM = 'FA-2024-00002'"), 4);
    // a series whose only occurrence of the month was declined makes no invoice
    MessageSeam::clear();
    const QString autre =
        PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(4, 3, 9), 60, 30,
                                 QStringLiteral("RRULE:FREQ=MONTHLY;UNTIL=20240430T000000"));
    MessageSeam::queueAnswer(true);
    ASSERT_TRUE(FacturerSerie(PlanningBase::lire(autre), PlanningBase::mars(), b.dialogues));
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(FacturerSerie(PlanningBase::lire(autre), PlanningBase::mars(), b.dialogues));
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM FACTDEV"), 3);
}

TEST(FacturationPlanning, TheActionsFirstRefusalsAndItsRoads) {
    PlanningBase b;
    EXPECT_FALSE(FacturerPlanning(std::nullopt, b.dialogues));
    EXPECT_EQ(textes(Kind::Erreur), QStringList{kMessageAucunRendezVous});
    // "Tous les rendez-vous": the period, the review rows, the review window
    MessageSeam::clear();
    PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(5, 3, 10), 60, 30);
    bool revue = false;
    b.dialogues.ChoixRendezVous = [](const QString& q) {
        EXPECT_EQ(q, kQuestionRoute);
        return false;
    };
    b.dialogues.SelectPeriodeRdV = [] { return std::optional(PlanningBase::mars()); };
    b.dialogues.Revue = [&](const PeriodeFacturation& p) { revue = p.fin == QDate(2024, 3, 31); };
    RendezVous r;
    EXPECT_TRUE(FacturerPlanning(r, b.dialogues));
    EXPECT_TRUE(revue);
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP"), 1);
    // "Ce rendez-vous" on an appointment without key: nothing, silently
    MessageSeam::clear();
    b.dialogues.ChoixRendezVous = [](const QString&) { return true; };
    EXPECT_FALSE(FacturerPlanning(r, b.dialogues));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST(FacturationPlanning, QuantitiesAndPeriods) {
    const QDateTime d(QDate(2024, 3, 5), QTime(10, 0), Qt::UTC);
    EXPECT_NEAR(QuantiteRendezVous(kUniteHeures, d, d.addSecs(80 * 60 + 59), false), 4.0 / 3, 1e-12);
    EXPECT_DOUBLE_EQ(QuantiteRendezVous(kUniteJours, d, d.addSecs(80 * 60), true), 1.33);
    EXPECT_DOUBLE_EQ(QuantiteRendezVous(kUniteForfait, d, d.addSecs(80 * 60), true), 1);
    EXPECT_DOUBLE_EQ(QuantiteRendezVous(7, d, d.addSecs(80 * 60), true), 0);
    // Over midnight it lasts what it lasts; an end before the start gives nothing to invoice.
    const QDateTime soiree(QDate(2024, 3, 5), QTime(22, 30), Qt::UTC);
    EXPECT_DOUBLE_EQ(QuantiteRendezVous(kUniteHeures, soiree, soiree.addSecs(2 * 3600), true), 2);
    EXPECT_DOUBLE_EQ(QuantiteRendezVous(kUniteHeures, d, d.addSecs(-3600), true), 0);
    EXPECT_FALSE(QuantiteFacturable(kUniteHeures, 0));
    EXPECT_TRUE(QuantiteFacturable(kUniteForfait, 1));
    EXPECT_EQ(TexteForfait(1234.5), QStringLiteral("1 234,50"));
    EXPECT_EQ(TexteDuree(1.5), QStringLiteral("1 h et 30 min"));
    const PeriodeFacturation p = PlanningBase::mars();
    const QDateTime soir(QDate(2024, 3, 31), QTime(23, 0), Qt::UTC);
    EXPECT_TRUE(DansPeriode(p, soir, soir.addSecs(3600))); // ends at midnight after the last day
    EXPECT_FALSE(DansPeriode(p, soir, soir.addSecs(3660)));
    EXPECT_FALSE(DansPeriode(p, soir.addDays(-31), soir.addDays(-31).addSecs(60)));
}

TEST(FacturationRevue, AnAppointmentEndingBeforeItStartsIsNeverInvoicedNegative) {
    Mars m;
    // a payment mode named longer than the codes of the payment modes: no term, due on the day
    ExecuterSql("UPDATE CLIENT SET DF_TYPE_PAIEMENT = 'Carte bancaire' WHERE CLI_CODE = 'CL001'");
    const QString nuit =
        PlanningBase::rendezVous("CL001", "AIDE", PlanningBase::le(8, 3, 23), 120, 25,
                                 QStringLiteral("RRULE:FREQ=WEEKLY;UNTIL=20240315T000000;BYDAY=FR"));
    const QString envers = PlanningBase::rendezVous("CL002", "AIDE", PlanningBase::le(12, 3, 14), -60, 30);
    ASSERT_TRUE(PreparerRevuePeriode(PlanningBase::mars()));
    // two nights of two hours for CL001; nothing for CL002
    EXPECT_EQ(PlanningBase::compter("SELECT COUNT(*) FROM SAP_DATA_FACT_TEMP"), 2);
    EXPECT_DOUBLE_EQ(PlanningBase::valeur("SELECT SUM(INT_DUREE) FROM SAP_DATA_FACT_TEMP").toDouble(), 4);
    EXPECT_EQ(m.generer(), 1);
    EXPECT_DOUBLE_EQ(PlanningBase::valeur("SELECT DF_MONTANT FROM FACTDEV").toDouble(), 100);
    EXPECT_EQ(PlanningBase::valeur("SELECT DF_DATE_ECHEANCE FROM FACTDEV").toDate(), QDate(2024, 3, 15));

    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    EXPECT_FALSE(FacturerRendezVous(PlanningBase::lire(envers), m.dialogues));
    EXPECT_EQ(textes(Kind::Erreur), QStringList{kMessageDureeRendezVous});
    EXPECT_EQ(factures().size(), 1);
    (void)nuit;
}
