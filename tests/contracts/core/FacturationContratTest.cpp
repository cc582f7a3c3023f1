#include "ContratsFixture.h"
#include "contracts/core/MContrats.h"

#include "db/procedures/Documents.h"
#include "support/DbPeer.h"

namespace {

QString Num(int i) {
    return QStringLiteral("CO-%1").arg(i);
}

QStringList Infos() {
    return shownTexts(MessageSeam::Kind::Info);
}

} // namespace

// "Facturer Echéance" over pairs of codes and two starts, 100.00 each: the deposits' count, dates
// and amounts, the invoice's DF_ACOMPTE and the messages.
TEST(FacturationContrat, ScheduleThroughTheEditorsEntry) {
    Contrats f;
    struct Cas {
        const char* contrat;
        const char* facturation;
        QDate debut;
        QStringList acomptes;
    };
    const QDate d15(2025, 1, 15), d31(2025, 1, 31);
    // a deposit of the client numbered beyond the others: the schedules' numbers follow it
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_MONTANT, DF_VALIDE, DF_ANNULEE) VALUES ('AC-00050', "
                "'CL001', 10, 'F', 'F')");
    const Cas cas[] = {
        {"06", "04", d31, {"31/01/2025 33.33", "28/02/2025 33.33", "31/03/2025 33.34"}},
        {"06", "05", d15, {"15/01/2025 50.00", "15/03/2025 50.00"}},
        {"04", "02", d15,
         {"15/01/2025 20.00", "22/01/2025 20.00", "29/01/2025 20.00", "05/02/2025 20.00", "12/02/2025 20.00"}},
        {"04", "04", d15, {}},
        {"08", "08", d31, {}},
    };
    int i = 0;
    for (const Cas& c : cas) {
        ++i;
        SCOPED_TRACE(std::string(c.contrat) + "/" + c.facturation);
        Contrats::contrat(Num(i), c.contrat, c.facturation, c.debut);
        f.dateFacture = c.debut;
        MessageSeam::clear();
        const ResultatFacturation r = f.facturer(Num(i));
        ASSERT_FALSE(r.facture.isEmpty());
        EXPECT_EQ(r.acomptes, c.acomptes.size());
        EXPECT_EQ(Contrats::acomptes(r.facture), c.acomptes);
        EXPECT_DOUBLE_EQ(ValeurSql("SELECT DF_ACOMPTE FROM FACTDEV WHERE DF_NUM = :N", {{"N", r.facture}}).toDouble(),
                         c.acomptes.isEmpty() ? 0.0 : 100.0);
        // the invoice's total written by the invoicing's own transaction
        EXPECT_GT(
            ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", r.facture}}).toDouble(), 0);
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = :N AND DF_MONTANT IS DISTINCT FROM "
                            "FACTDEV_TOTAL(DF_NUM, DF_TYPE)",
                            {{"N", r.facture}})
                      .toInt(),
                  0);
        QStringList attendus{QStringLiteral("La facture N° %1 a été créée").arg(r.facture)};
        if (!c.acomptes.isEmpty())
            attendus << QStringLiteral("%1 factures d'acompte ont été créées et rattachées à la facture %2")
                            .arg(c.acomptes.size())
                            .arg(r.facture);
        EXPECT_EQ(Infos(), attendus);
    }
    // every deposit of the schedule is attached, dated with the client's addresses, as made by it
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM FACTACT WHERE CREATION = 'A' AND CLI_CODE = 'CL001' AND "
                               "CLI_VILLE = 'LYON' AND CLI_VILLE_FACT = 'PARIS' AND CLI_ADR_FACT = 1 AND "
                               "ENTITE_RAISOC = 'Atelier Lune' AND DF_VALIDE = 'F' AND ID_EXERCICE = 1"),
              10);
    QStringList compteurs;
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT DF_NUM FROM FACTACT WHERE CREATION = 'A' ORDER BY DF_NUM"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        compteurs << QString::number(q.Fields().at(0)->AsString().section(QLatin1Char('-'), -1).toInt());
    EXPECT_EQ(compteurs.join(QLatin1Char(',')), "51,52,53,54,55,56,57,58,59,60");
    // the list's "Fact. échéance" makes no schedule for a pair the editor splits
    Contrats::contrat(Num(9), "06", "04", d31);
    const ResultatFacturation liste = f.facturer(Num(9), OrigineFacturation::ListeFacturer);
    EXPECT_EQ(liste.acomptes, 0);
    EXPECT_TRUE(Contrats::acomptes(liste.facture).isEmpty());
}

// Terms 1 to 3 of a monthly contract started on 31 January: each term's period counted from the
// start, the next one's date, the invoice made of the contract; then the end of the contract.
TEST(FacturationContrat, TermsOfAMonthlyContractStartedOnTheLastDayOfAMonth) {
    Contrats f;
    Contrats::contrat(Num(1), "04", "04", QDate(2025, 1, 31), {LigneContrat{100, 2}, LigneContrat{25.5, 1}}, QDate(2025, 3, 31));
    ExecuterSql("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
                "REM_FDD) VALUES ('CO-1', 'CO', 10, 0, 0, 'F', 'F')");
    ExecuterSql("INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, CLI_CODE, INT_CODE, UNIT_J_H, "
                "INT_DUREE, SP_FACTURATION_MENS) VALUES ('CO-1', 'CO', 2, 'MEN', 'CL001', 'IN00001', 1, 2, 'T')");
    ExecuterSql("EXECUTE PROCEDURE MAJ_MONTANT_CONTRAT");
    struct Terme {
        QDate debut, fin, prochaine;
    };
    const Terme termes[] = {
        {QDate(2025, 1, 31), QDate(2025, 2, 27), QDate(2025, 2, 28)},
        {QDate(2025, 2, 28), QDate(2025, 3, 30), QDate(2025, 3, 31)},
        {QDate(2025, 3, 31), QDate(2025, 4, 29), QDate()},
    };
    // the list's "Facturation": the next term to invoice, none once the last one is
    const auto facturationListe = [] {
        TMdContrats liste;
        liste.Filtrer({}, {}, {}, {});
        const TField& f = liste.TblContrats->FieldByName(QStringLiteral("PROCHAINE_FACTURATION"));
        return f.IsNull() ? QDate() : f.AsDateTime().date();
    };
    EXPECT_EQ(facturationListe(), QDate(2025, 1, 31));
    QStringList factures;
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        const auto prochain = ProchainTermeContrat(Num(1));
        ASSERT_TRUE(prochain);
        EXPECT_EQ(prochain->debut, termes[k].debut);
        EXPECT_EQ(prochain->indice, k + 1);
        f.dateFacture = termes[k].debut;
        const ResultatFacturation r = f.facturer(Num(1), OrigineFacturation::ListeFacturer);
        ASSERT_FALSE(r.facture.isEmpty()) << shownTexts(MessageSeam::Kind::Erreur).join(' ').toStdString();
        factures << r.facture;
        EXPECT_EQ(ValeurSql("SELECT INDICE FROM CONTRATS_FACTURE WHERE DF_NUM = :N", {{"N", r.facture}}).toInt(), k + 1);
        EXPECT_EQ(ValeurSql("SELECT DATE_DEBUT_CONTRAT FROM CONTRATS_FACTURE WHERE DF_NUM = :N", {{"N", r.facture}})
                      .toDate(),
                  termes[k].debut);
        EXPECT_EQ(ValeurSql("SELECT DATE_FIN_CONTRAT FROM CONTRATS_FACTURE WHERE DF_NUM = :N", {{"N", r.facture}})
                      .toDate(),
                  termes[k].fin);
        EXPECT_EQ(ValeurSql("SELECT DATE_PROCHAINE_FACTURE FROM CONTRATS_FACTURE WHERE DF_NUM = :N",
                            {{"N", r.facture}})
                      .toDate(),
                  termes[k].prochaine);
        EXPECT_EQ(facturationListe(), termes[k].prochaine);
        EXPECT_EQ(ValeurSql("SELECT DATE_FACTURATION FROM CONTRATS").toDate(), termes[k].prochaine);
        // the monthly intervention covers the term
        EXPECT_EQ(ValeurSql("SELECT DATE_PRESTA_DEBUT FROM INTERVENTIONS WHERE DF_NUM = :N AND DF_TYPE = 'FA' AND "
                            "DF_LIG = 2",
                            {{"N", r.facture}})
                      .toDate(),
                  termes[k].debut);
        EXPECT_EQ(ValeurSql("SELECT DATE_PRESTA FROM INTERVENTIONS WHERE DF_NUM = :N AND DF_TYPE = 'FA'",
                            {{"N", r.facture}})
                      .toDate(),
                  termes[k].fin);
    }
    // the invoice: the contract's client, lines, options and total, a draft due by the client's term
    EXPECT_EQ(ContenuTables({"FACTDEV"}).count(QStringLiteral("Dupont et Fils")), 3);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", factures[0]}}).toDouble(),
                     235.5);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT CONTRAT_TOTAL('CO-1') FROM RDB$DATABASE").toDouble(), 235.5);
    EXPECT_EQ(ValeurSql("SELECT DF_DATE_ECHEANCE FROM FACTDEV WHERE DF_NUM = :N", {{"N", factures[0]}}).toDate(),
              QDate(2025, 2, 10));
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA' AND DF_VALIDE = 'F' AND DF_REF = "
                               "'Entretien' AND DF_COM = 'Abonnement' AND CLI_VILLE_FACT = 'PARIS'"),
              3);
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = :N", {{"N", factures[2]}}), 2);
    // the contract has ended: a fourth term is refused, nothing written
    const QString avant = Contrats::ecrit();
    MessageSeam::clear();
    f.dateFacture = QDate(2025, 4, 30);
    EXPECT_TRUE(f.facturer(Num(1), OrigineFacturation::ListeFacturer).facture.isEmpty());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Le contrat CO-1 est terminé depuis le 31/03/2025, aucune facture n'a été créée"});
    EXPECT_EQ(Contrats::ecrit(), avant);
}

// A monthly contract without end, three terms invoiced from the list: its "Facturation" is the
// fourth term.
TEST(FacturationContrat, AfterThreeTermsTheListShowsTheFourth) {
    Contrats f;
    Contrats::contrat(Num(1), "04", "04", QDate(2025, 1, 15));
    for (const QDate& terme : {QDate(2025, 1, 15), QDate(2025, 2, 15), QDate(2025, 3, 15)}) {
        f.dateFacture = terme;
        ASSERT_FALSE(f.facturer(Num(1), OrigineFacturation::ListeFacturer).facture.isEmpty())
            << shownTexts(MessageSeam::Kind::Erreur).join(' ').toStdString();
    }
    TMdContrats liste;
    liste.Filtrer({}, {}, {}, {});
    EXPECT_EQ(liste.TblContrats->FieldByName(QStringLiteral("PROCHAINE_FACTURATION")).AsDateTime().date(),
              QDate(2025, 4, 15));
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CONTRATS_FACTURE WHERE DF_NUM_CO = 'CO-1'"), 3);
}

// What stops before anything is written, and what the draft question does.
// A payment mode stored by its label, longer than any code (as the documents of older files hold
// it): no payment term is found, the due date is the invoice's date, and the term is invoiced.
TEST(FacturationContrat, APaymentModeStoredByItsLabelGivesTheInvoicesDateAsDueDate) {
    Contrats f;
    Contrats::contrat(Num(1), "04", "04", QDate(2025, 1, 31));
    ExecuterSql("UPDATE CONTRATS SET DF_TYPE_PAIEMENT = 'Carte bancaire' WHERE DF_NUM_CO = :N", {{"N", Num(1)}});
    f.dateFacture = QDate(2025, 2, 3);
    const ResultatFacturation r = f.facturer(Num(1), OrigineFacturation::ListeFacturer);
    ASSERT_FALSE(r.facture.isEmpty()) << shownTexts(MessageSeam::Kind::Erreur).join(' ').toStdString();
    EXPECT_EQ(ValeurSql("SELECT DF_DATE_ECHEANCE FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'FA'", {{"N", r.facture}})
                  .toDate(),
              QDate(2025, 2, 3));
}

TEST(FacturationContrat, RefusalsAndCancelsWriteNothing) {
    Contrats f([] { ExecuterSql("UPDATE PREFIXE SET PREF_FACT_D = 'Manuelle'"); });
    Contrats::contrat(Num(1), "06", "04", QDate(2025, 1, 15), {LigneContrat{90, 1}}, {}, "F");
    Contrats::contrat(Num(2), "06", "04", QDate(2025, 1, 15), {LigneContrat{90, 1}}, {}, "T", "T");
    const QString vide = Contrats::ecrit();
    struct Cas {
        const char* nom;
        QString contrat;
        OrigineFacturation origine;
        bool valider;
        std::optional<QDate> date;
        QStringList saisis;
        QString erreur;
        QString etat; // DF_VALIDE afterwards
    };
    const std::optional<QDate> d = QDate(2025, 1, 15);
    const Cas cas[] = {
        {"draft, not validated", Num(1), OrigineFacturation::EditeurFacturer, false, d, {}, {}, "F"},
        {"draft from the start of the day", Num(1), OrigineFacturation::Demarrage, true, d, {}, 
         "Le contrat CO-1 n'est pas en cours, aucune facture n'a été créée", "F"},
        {"closed", Num(2), OrigineFacturation::ListeFacturer, true, d, {},
         "Le contrat CO-2 n'est pas en cours, aucune facture n'a été créée", "T"},
        {"date cancelled", Num(1), OrigineFacturation::EditeurFacturer, true, std::nullopt, {}, {}, "T"},
        {"deposit number cancelled", Num(1), OrigineFacturation::EditeurFacturer, true, d, {"AC-1", "AC-2"}, {}, "T"},
        {"deposit number taken", Num(1), OrigineFacturation::EditeurFacturer, true, d,
         {"AC-1", "AC-2", "AC-1"}, "Le N° de la facture d'acompte existe déjà, veuillez vérifier votre saisie", "T"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        f.validerBrouillon = c.valider;
        f.dateFacture = c.date;
        f.saisis = c.saisis;
        MessageSeam::clear();
        EXPECT_TRUE(f.facturer(c.contrat, c.origine).facture.isEmpty());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), c.erreur.isEmpty() ? QStringList() : QStringList{c.erreur});
        EXPECT_TRUE(Infos().isEmpty());
        EXPECT_EQ(Contrats::ecrit(), vide);
        EXPECT_EQ(ValeurSql("SELECT DF_VALIDE FROM CONTRATS WHERE DF_NUM_CO = :N", {{"N", c.contrat}}).toString(),
                  c.etat);
    }
    EXPECT_EQ(f.questions.front(),
              "Le contrat est toujours à l'état \"brouillon\", vous devez le valider avant de générer une échéance de "
              "facturation|Voulez vous valider le contrat (attention, cette opération est irréversible) ?");
    // numbers typed for the deposits: the schedule takes them in order
    f.saisis = QStringList{"AC-7", "AC-8", "AC-9"};
    const ResultatFacturation r = f.facturer(Num(1));
    EXPECT_EQ(r.acomptes, 3);
    EXPECT_EQ(ValeurSql("SELECT LIST(DF_NUM, ',') FROM (SELECT DF_NUM FROM FACTACT ORDER BY DF_DATE_ACT)").toString(),
              "AC-7,AC-8,AC-9");
}

// The invoice number typed by hand: cancelled, nothing is written; typed, it is checked inside the
// transaction.
TEST(FacturationContrat, TypedInvoiceNumbers) {
    Contrats f([] { ExecuterSql("UPDATE PREFIXE SET PREF_FACT = 'Manuelle'"); });
    Contrats::contrat(Num(1), "04", "04", QDate(2025, 1, 15));
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE) VALUES ('F-1', 'DV', 1)");
    const QString avant = Contrats::ecrit();
    f.saisis.clear();
    EXPECT_TRUE(f.facturer(Num(1), OrigineFacturation::ListeFacturer).facture.isEmpty());
    EXPECT_EQ(Contrats::ecrit(), avant);
    f.saisis = QStringList{"F-1"};
    MessageSeam::clear();
    EXPECT_TRUE(f.facturer(Num(1), OrigineFacturation::ListeFacturer).facture.isEmpty());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), 1);
    EXPECT_EQ(Contrats::ecrit(), avant);
    f.saisis = QStringList{"F-2"};
    EXPECT_EQ(f.facturer(Num(1), OrigineFacturation::ListeFacturer).facture, "F-2");
}

// A failure in the fifth deposit: the invoice, its term and the four deposits before are undone,
// and the next try takes the same term.
TEST(FacturationContrat, AFailedDepositUndoesTheWholeTerm) {
    Contrats f;
    Contrats::contrat(Num(1), "04", "02", QDate(2025, 1, 15));
    const QString avant = Contrats::ecrit();
    ExecuterSql("CREATE EXCEPTION PANNE_TEST 'panne'");
    ExecuterSql("CREATE TRIGGER PANNE_ACOMPTE FOR FACTACT BEFORE INSERT AS BEGIN IF ((SELECT COUNT(*) FROM FACTACT "
                "WHERE DF_FACT_ASS = NEW.DF_FACT_ASS) >= 4) THEN EXCEPTION PANNE_TEST; END");
    MessageSeam::clear();
    EXPECT_TRUE(f.facturer(Num(1)).facture.isEmpty());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Une erreur s'est produite lors de la création de la facture, facture non créée, si le "
                          "problème persiste contactez le support BREVALIS"});
    EXPECT_TRUE(Infos().isEmpty());
    EXPECT_EQ(Contrats::ecrit(), avant);
    // from the editor's "Valider", its own text
    MessageSeam::clear();
    EXPECT_TRUE(f.facturer(Num(1), OrigineFacturation::EditeurValider).facture.isEmpty());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Une erreur s'est produite lors de la création de la facture, facture non créée, si le "
                          "problème persiste, contactez BREVALIS"});
    ExecuterSql("DROP TRIGGER PANNE_ACOMPTE");
    const ResultatFacturation r = f.facturer(Num(1));
    EXPECT_EQ(r.acomptes, 5);
    EXPECT_EQ(ValeurSql("SELECT INDICE FROM CONTRATS_FACTURE WHERE DF_NUM = :N", {{"N", r.facture}}).toInt(), 1);
    EXPECT_EQ(r.facture, "FA-2025-00001");
}

// A workstation killed between two deposits of a term: nothing of its invoice stays, and the
// term, invoiced again, takes the same INDICE with its whole schedule.
TEST(FacturationContrat, AWorkstationKilledBetweenTwoDepositsLeavesNothing) {
    Contrats f;
    Contrats::contrat(Num(1), "06", "04", QDate(2025, 1, 31));
    const QString avant = Contrats::ecrit();
    {
        DbPeer b(f.base.path());
        ASSERT_EQ(b.run(QStringLiteral("BEGIN")).left(2), "OK");
        ASSERT_EQ(b.run(QStringLiteral("EXECUTE PROCEDURE CONTRAT_EN_FACTURE('CO-1', 'FA-TUE', '2025-01-31', 1, "
                                       "'2025-01-31', '2025-02-10')"))
                      .left(2),
                  "OK");
        QStringList nuls;
        for (int i = 0; i < 14; ++i)
            nuls << QStringLiteral("NULL");
        ASSERT_EQ(b.run(QStringLiteral("EXECUTE PROCEDURE CREATION_ACOMPTE('FA-TUE', 'CL001', 'AC-TUE', "
                                       "'Atelier Lune', 1, NULL, 1, %1, '2025-01-31', 33.33)")
                            .arg(nuls.join(QStringLiteral(", "))))
                      .left(2),
                  "OK");
        b.tuer();
    }
    f.dateFacture = QDate(2025, 1, 31);
    const ResultatFacturation r = f.facturer(Num(1));
    ASSERT_FALSE(r.facture.isEmpty()) << shownTexts(MessageSeam::Kind::Erreur).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(r.acomptes, 3);
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'FA-TUE'"), 0);
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-TUE'"), 0);
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CONTRATS_FACTURE WHERE DF_NUM_CO = 'CO-1'"), 1);
    EXPECT_EQ(ValeurSql("SELECT INDICE FROM CONTRATS_FACTURE WHERE DF_NUM = :N", {{"N", r.facture}}).toInt(), 1);
    EXPECT_NE(Contrats::ecrit(), avant);
}

// Another workstation invoices the announced term first: this one makes no second invoice and
// says why.
TEST(FacturationContrat, ATermInvoicedByAnotherWorkstationIsNotInvoicedAgain) {
    Contrats f;
    Contrats::contrat(Num(1), "04", "04", QDate(2025, 1, 15));
    DbPeer b(f.base.path());
    ASSERT_EQ(b.run(QStringLiteral("EXECUTE PROCEDURE CONTRAT_EN_FACTURE('CO-1', 'FA-B-1', '2025-01-15', 1, "
                                   "'2025-01-15', '2025-01-25')"))
                  .left(2),
              "OK");
    MessageSeam::clear();
    EXPECT_TRUE(f.facturer(Num(1), OrigineFacturation::Demarrage, QDate(2025, 1, 15)).facture.isEmpty());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"L'échéance du 15/01/2025 du contrat CO-1 a déjà été facturée, aucune facture n'a été créée"});
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 1);
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CONTRATS_FACTURE"), 1);
    // the same term twice in one database is refused by the rank's index as well
    EXPECT_NE(b.run(QStringLiteral("INSERT INTO CONTRATS_FACTURE (DF_NUM_CO, DF_NUM, INDICE) VALUES ('CO-1', "
                                   "'FA-B-2', 1)"))
                  .left(2),
              "OK");
    // the term read at the click is the next one
    EXPECT_EQ(ProchainTermeContrat(Num(1))->debut, QDate(2025, 2, 15));
}
