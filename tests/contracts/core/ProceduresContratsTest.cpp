#include "ContratsFixture.h"

#include "db/procedures/Documents.h"
#include "db/procedures/Montants.h"
#include "db/procedures/Suppressions.h"
#include "support/DbPeer.h"

namespace {

void Intervention(const char* num, int ligne) {
    ExecuterSql("INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, CLI_CODE, INT_CODE, INT_DUREE, "
                "SP_FACTURATION_MENS) VALUES (:N, 'CO', :L, 'MEN', 'CL001', 'IN00001', 2, 'F')",
                {{"N", QString::fromLatin1(num)}, {"L", ligne}});
}
void Options(const char* num) {
    ExecuterSql("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
                "REM_FDD) VALUES (:N, 'CO', 5, 0, 0, 'F', 'F')",
                {{"N", QString::fromLatin1(num)}});
}
int Compte(const char* table, const char* condition) {
    return ValeurSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), QLatin1String(condition)))
        .toInt();
}

} // namespace

// The copy, the renumbering, the deletion and the consistency of the stored contracts: each moves
// the contract with its lines, options and interventions, and nothing else.
TEST(ProceduresContrats, CopyRenumberDeleteAndConsistency) {
    Contrats f;
    Contrats::contrat("CO-1", "04", "04", QDate(2025, 1, 15), {LigneContrat{100, 1}, LigneContrat{20, 3}});
    Options("CO-1");
    Intervention("CO-1", 2);
    ASSERT_TRUE(!f.facturer("CO-1", OrigineFacturation::ListeFacturer).facture.isEmpty());

    // a draft copy, no term invoiced on it
    Bdd::DUPLIQUER_CONTRAT({.DF_NUM_CO = QStringLiteral("CO-1"), .DF_NUM_CO_NEW = QStringLiteral("CO-2")});
    EXPECT_EQ(ValeurSql("SELECT DF_VALIDE || DF_CLOS FROM CONTRATS WHERE DF_NUM_CO = 'CO-2'").toString(), "FF");
    EXPECT_EQ(Compte("LIGNE_CO", "DF_NUM_CO = 'CO-2'"), 2);
    EXPECT_EQ(Compte("FACTOPT", "DF_NUM = 'CO-2' AND DF_TYPE = 'CO'"), 1);
    EXPECT_EQ(Compte("INTERVENTIONS", "DF_NUM = 'CO-2' AND DF_TYPE = 'CO' AND DF_LIG = 2"), 1);
    EXPECT_EQ(Compte("CONTRATS_FACTURE", "DF_NUM_CO = 'CO-2'"), 0);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT CONTRAT_TOTAL('CO-2') FROM RDB$DATABASE").toDouble(), 165);
    EXPECT_THROW(Bdd::DUPLIQUER_CONTRAT({.DF_NUM_CO = QStringLiteral("CO-1"), .DF_NUM_CO_NEW = QStringLiteral("CO-2")}),
                 EDatabaseError);

    // the copy renumbered, its interventions with it
    Bdd::MOD_NUM_CONTRAT({.ANC_NUM_FACT = QStringLiteral("CO-2"), .NEW_NUM_FACT = QStringLiteral("CO-3")});
    EXPECT_EQ(Compte("INTERVENTIONS", "DF_NUM = 'CO-3' AND DF_TYPE = 'CO'"), 1);
    EXPECT_EQ(Compte("INTERVENTIONS", "DF_NUM = 'CO-2'"), 0);
    EXPECT_EQ(Compte("LIGNE_CO", "DF_NUM_CO = 'CO-3'"), 2);

    // an invoiced contract stays; the draft goes whole
    const QString avant = ContenuTables({"CONTRATS", "LIGNE_CO", "FACTOPT", "INTERVENTIONS"});
    EXPECT_THROW(Bdd::SUPP_CONTRAT({.DF_NUM_CO = QStringLiteral("CO-1"), .NUM_CONTRAT = QStringLiteral("CO-1")}),
                 EDatabaseError);
    EXPECT_EQ(ContenuTables({"CONTRATS", "LIGNE_CO", "FACTOPT", "INTERVENTIONS"}), avant);
    Bdd::SUPP_CONTRAT({.DF_NUM_CO = QStringLiteral("CO-3"), .NUM_CONTRAT = QStringLiteral("CO-3")});
    EXPECT_EQ(Compte("CONTRATS", "DF_NUM_CO = 'CO-3'"), 0);
    EXPECT_EQ(Compte("LIGNE_CO", "DF_NUM_CO = 'CO-3'"), 0);
    EXPECT_EQ(Compte("FACTOPT", "DF_NUM = 'CO-3'"), 0);
    EXPECT_EQ(Compte("INTERVENTIONS", "DF_NUM = 'CO-3'"), 0);

    // rows left by no contract go; a document's own rows of the same number stay
    ExecuterSql("INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, ART_PU, ART_QTE) VALUES ('CO-9', 1, 1, 1)");
    Options("CO-9");
    Intervention("CO-9", 1);
    ExecuterSql("INSERT INTO FACTOPT (DF_NUM, DF_TYPE) VALUES ('CO-9', 'FA')");
    Bdd::COHERENCE_CONTRAT();
    EXPECT_EQ(Compte("LIGNE_CO", "DF_NUM_CO = 'CO-9'"), 0);
    EXPECT_EQ(Compte("FACTOPT", "DF_NUM = 'CO-9'"), 1);
    EXPECT_EQ(Compte("INTERVENTIONS", "DF_NUM = 'CO-9'"), 0);
    EXPECT_EQ(Compte("LIGNE_CO", "DF_NUM_CO = 'CO-1'"), 2);
    EXPECT_EQ(Compte("INTERVENTIONS", "DF_NUM = 'CO-1' AND DF_TYPE = 'CO'"), 1);
}

// Two workstations book the same instalment of an expense schedule: the second waits for the
// schedule's row, then finds it booked; an instalment before the last one booked is passed over.
TEST(ProceduresContrats, AnInstalmentIsBookedOnce) {
    Contrats f;
    ExecuterSql("INSERT INTO ECHEANCIER (ID, PERIODE, DATE_DEBUT, AC_TYPE_DEP, AC_REF, AC_NATURE, AC_PAIEMENT, "
                "AC_MONTANT, RBA_NOM) VALUES (7, '04', '2025-01-05', 'DEP', 'Loyer', 'Loyer', 'VIR', 400, 'BQ')");
    const QString appel = QStringLiteral("EXECUTE PROCEDURE AJOUT_ECHEANCE(1, 'DEP', 'Loyer', '', 'Loyer', 'BQ', "
                                         "'VIR', 400, 7, '%1', '04', 'Ech.', 'Atelier Lune')");
    DbPeer b(f.base.path());
    ASSERT_EQ(b.run(QStringLiteral("BEGIN")).left(2), "OK");
    ASSERT_EQ(b.run(appel.arg(QStringLiteral("2025-01-05"))).left(2), "OK");
    // the other workstation holds the schedule: this one cannot book it meanwhile
    EXPECT_THROW(ExecuterSql(appel.arg(QStringLiteral("2025-01-05"))), EDatabaseError);
    ASSERT_EQ(b.run(QStringLiteral("COMMIT")).left(2), "OK");
    ExecuterSql(appel.arg(QStringLiteral("2025-01-05")));
    EXPECT_EQ(Compte("ACHAT", "ID_ECHEANCE = 7"), 1);
    EXPECT_EQ(Compte("ECHEANCIER_DETAIL", "ECHEANCE_ID = 7"), 1);
    ExecuterSql(appel.arg(QStringLiteral("2025-02-05")));
    ExecuterSql(appel.arg(QStringLiteral("2025-01-20")));
    EXPECT_EQ(Compte("ACHAT", "ID_ECHEANCE = 7"), 2);
    EXPECT_EQ(ValeurSql("SELECT DATE_DERN_ECHEANCE FROM ECHEANCIER WHERE ID = 7").toDate(), QDate(2025, 2, 5));
}

// A deposit written alone keeps its invoice's DF_ACOMPTE the sum of its deposits that are not
// cancelled; the amount written is rounded to the cent and returned.
TEST(ProceduresContrats, ADepositAloneKeepsTheInvoicesDepositsSummed) {
    Contrats f;
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, CLI_CODE, DF_ACOMPTE, DF_VALIDE, DF_ANNULEE) "
                "VALUES ('FA-1', 'FA', '2025-01-15', 'CL001', 0, 'F', 'F')");
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_VALIDE, DF_ANNULEE) VALUES "
                "('AC-9', 'FA-1', 'CL001', 500, 'F', 'T')");
    double montants = 0;
    for (const auto& [num, montant] : {std::pair{"AC-1", 40.004}, std::pair{"AC-2", 35.5}}) {
        const auto r = Bdd::CREATION_ACOMPTE({.NUM_FACTURE = QStringLiteral("FA-1"),
                                              .CLI_CODE = QStringLiteral("CL001"),
                                              .DF_FACT_AC = QString::fromLatin1(num),
                                              .DF_DATE = QDateTime(QDate(2025, 1, 15), QTime(0, 0)),
                                              .DF_ACOMPTE = montant});
        montants += r.MONTANT;
        EXPECT_DOUBLE_EQ(ValeurSql("SELECT DF_ACOMPTE FROM FACTDEV WHERE DF_NUM = 'FA-1'").toDouble(), montants);
    }
    EXPECT_DOUBLE_EQ(montants, 75.5);
}
