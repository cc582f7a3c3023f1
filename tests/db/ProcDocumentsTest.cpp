// Identifiers, renumbering, in-use checks and the small business procedures of the database.
#include "ProcTestSupport.h"

#include "platform/data/DbTypes.h"
#include "platform/data/DbValues.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <iterator>

namespace {

int docInt(ProcDb& t, const QString& sql, const QVariantMap& p = {}) {
    return t.scalar(sql, p).toInt();
}

} // namespace

// Receipts are numbered within their fiscal year: the first receipt of each year gets 1,
// and the rows of one payment share the ID and take the next ORDER_ID.
TEST(ProcIdentifiants, ReceiptsAreNumberedWithinTheirYear) {
    ProcDb t;
    auto idRecette = [&](int ex) { return t.call("ID_RECETTE", {{"ID_EXERCICE", ex}}).value("X").toInt(); };
    EXPECT_EQ(idRecette(1), 1);
    EXPECT_EQ(idRecette(2), 1);
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_MONTANT) VALUES (1, 1, 1, 10)");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_MONTANT) VALUES (1, 1, 2, 10)");
    EXPECT_EQ(idRecette(1), 2);
    EXPECT_EQ(idRecette(2), 1); // another year's receipts do not count
    EXPECT_EQ(t.call("ID_REC_ENCA", {{"ID_EXERCICE", 1}, {"ID_RECETTE", 1}}).value("Y").toInt(), 3);
    EXPECT_EQ(t.call("ID_REC_ENCA", {{"ID_EXERCICE", 2}, {"ID_RECETTE", 1}}).value("Y").toInt(), 1);
}

TEST(ProcIdentifiants, EachIdentifierIsTheNextFreeOneOfItsScope) {
    ProcDb t;
    t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID) VALUES (3, 7)");
    t.exec("INSERT INTO VIREMENT (ID_EXERCICE, ID_VIREMENT) VALUES (3, 4)");
    t.exec("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID) VALUES ('A1', 2)");
    t.exec("INSERT INTO LIEN_DEV_FACT (ID, NUM_DEVIS, NUM_FACT) VALUES (5, 'D', 'F')");
    t.exec("INSERT INTO EXERCICES (ID) VALUES (9)");
    // task and supplier numbers are written as seven digits; other codes do not count
    t.exec("INSERT INTO NOTES (ID) VALUES ('0000041')");
    t.exec("INSERT INTO NOTES (ID) VALUES ('RELANCE')");
    t.exec("INSERT INTO FOURNISSEUR (FOU_CODE) VALUES ('0000011')");
    t.exec("INSERT INTO FOURNISSEUR (FOU_CODE) VALUES ('DUPONT')");
    struct Cas {
        const char* proc;
        QVariantMap in;
        int attendu;
    } cas[] = {
        {"ID_ACHAT", {{"ID_EXERCICE", 3}}, 8},
        {"ID_ACHAT", {{"ID_EXERCICE", 4}}, 1},
        {"ID_VIREMENT", {{"ID_EXERCICE", 3}}, 5},
        {"ID_TARIF", {{"ART_CODE", "A1"}}, 3},
        {"ID_TARIF", {{"ART_CODE", "A2"}}, 1},
        {"ID_LIEN_DEV_FACT", {}, 6},
        {"ID_LIEN_DEV_BDC", {}, 1},
        {"ID_NEW_BORDEREAU", {}, 1},
        {"NUM_EXERCICE", {}, 10},
        {"NUM_TACHE", {}, 42},
        {"NUM_FOUR", {}, 12},
    };
    for (const auto& c : cas)
        EXPECT_EQ(t.call(c.proc, c.in).value("X").toInt(), c.attendu) << c.proc;
}

TEST(ProcIdentifiants, LookUpsOfOneRecord) {
    ProcDb t;
    t.exec("INSERT INTO CLIENT (CLI_CODE, DF_TYPE_PAIEMENT) VALUES ('C1', 'Chèque')");
    t.exec("INSERT INTO LIEN_DEV_FACT (ID, NUM_DEVIS, NUM_FACT) VALUES (1, 'DV1', 'FA1')");
    t.exec("INSERT INTO LIEN_DEV_FACT (ID, NUM_DEVIS, NUM_FACT) VALUES (2, 'DV1', 'FA2')");
    EXPECT_EQ(t.call("REC_CLIENT", {{"CLI_CODE", "C1"}}).value("X").toString(), "T");
    EXPECT_EQ(t.call("REC_CLIENT", {{"CLI_CODE", "C2"}}).value("X").toString(), "F");
    EXPECT_EQ(t.call("MDP_CLIENT", {{"CLI_CODE", "C1"}}).value("X").toString(), QStringLiteral("Chèque"));
    EXPECT_EQ(t.call("RECH_NB_DEVIS_FACT", {{"NUM_DEVIS", "DV1"}}).value("X").toInt(), 2);
    EXPECT_EQ(t.call("RECH_NB_DEVIS_FACT", {{"NUM_DEVIS", "DV2"}}).value("X").toInt(), 0);
}

// One call gives an invoice its new number in its lines, options, links, deposits and
// receipts; a number already given to another document is refused and nothing moves.
TEST(ProcDocuments, RenumberingMovesEverythingThatHangsOnTheInvoice) {
    ProcDb t;
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_MONTANT) VALUES ('NUM_TEMPORAIRE', 'FA', 0)");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE) VALUES ('NUM_TEMPORAIRE', 'FA', "
           "1, 10, 1)");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE) VALUES ('NUM_TEMPORAIRE', 'FA', "
           "2, 5, 1)");
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT) VALUES ('NUM_TEMPORAIRE', 'FA', 3)");
    t.exec("INSERT INTO LIEN_DEV_FACT (ID, NUM_DEVIS, NUM_FACT) VALUES (1, 'DV-1', 'NUM_TEMPORAIRE')");
    t.exec("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS) VALUES ('AC-1', 'NUM_TEMPORAIRE')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_MONTANT) "
           "VALUES (1, 1, 1, 'NUM_TEMPORAIRE', 'FA', 18)");
    t.exec("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS) VALUES ('NUM_TEMPORAIRE', "
           "'FA', 1, 2)");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES ('FA-0002', 'FA')");

    t.call("MOD_NUM_FACT", {{"ANC_NUM_FACT", "NUM_TEMPORAIRE"}, {"NEW_NUM_FACT", "FA-0001"}});
    const char* where[] = {
        "SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = :N",
        "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = :N",
        "SELECT COUNT(*) FROM FACTOPT WHERE DF_NUM = :N",
        "SELECT COUNT(*) FROM LIEN_DEV_FACT WHERE NUM_FACT = :N",
        "SELECT COUNT(*) FROM FACTACT WHERE DF_FACT_ASS = :N",
        "SELECT COUNT(*) FROM RECETTE WHERE DF_NUM = :N",
        "SELECT COUNT(*) FROM TAXE_SEJOUR WHERE DF_NUM = :N",
    };
    const int attendu[] = {1, 2, 1, 1, 1, 1, 1};
    for (size_t i = 0; i < std::size(where); ++i) {
        EXPECT_EQ(docInt(t, where[i], {{"N", "FA-0001"}}), attendu[i]) << where[i];
        EXPECT_EQ(docInt(t, where[i], {{"N", "NUM_TEMPORAIRE"}}), 0) << where[i];
    }
    EXPECT_EQ(t.call("CALCUL_MONTANT_REGLE", {{"DF_NUM", "FA-0001"}}).value("MONTANT").toDouble(), 18.0);

    EXPECT_THROW(t.call("MOD_NUM_FACT", {{"ANC_NUM_FACT", "FA-0001"}, {"NEW_NUM_FACT", "FA-0002"}}),
                 EDatabaseError);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-0001'"), 2);
}

// The renumbering dialog serves deposit invoices and supplier orders too: their own rows move
// with them, and a number that no document bears is refused instead of being reported done.
TEST(ProcDocuments, RenumberingADepositInvoiceOrASupplierOrderMovesItsRows) {
    ProcDb t;
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES ('FA-1', 'FA')");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_FA_AV_ASS) VALUES ('AA-1', 'AA', 'AC-1')");
    t.exec("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS) VALUES ('AC-1', 'FA-1')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_MONTANT) "
           "VALUES (1, 1, 1, 'AC-1', 'AC', 30)");
    t.exec("INSERT INTO BORDEREAU (ID, FACTURE_1, FACTURE_2) VALUES (1, 'FA-1', 'AC-1')");
    t.exec("INSERT INTO FOU_BDC (DF_NUM, DF_TYPE) VALUES ('CF-1', 'CF')");
    t.exec("INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE) VALUES ('CF-1', 'CF', 1, 'A1')");
    t.exec("INSERT INTO BDC_LIV (DF_NUM) VALUES ('CF-1')");

    t.call("MOD_NUM_FACT", {{"ANC_NUM_FACT", "AC-1"}, {"NEW_NUM_FACT", "AC-9"}});
    t.call("MOD_NUM_FACT", {{"ANC_NUM_FACT", "CF-1"}, {"NEW_NUM_FACT", "CF-9"}});
    struct Cas {
        const char* sql;
        int attendu;
    } cas[] = {
        {"SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-9' AND DF_FACT_ASS = 'FA-1'", 1},
        {"SELECT COUNT(*) FROM RECETTE WHERE DF_NUM = 'AC-9' AND TYPE_DF = 'AC'", 1},
        {"SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'AA-1' AND DF_FA_AV_ASS = 'AC-9'", 1},
        {"SELECT COUNT(*) FROM BORDEREAU WHERE FACTURE_1 = 'FA-1' AND FACTURE_2 = 'AC-9'", 1},
        {"SELECT COUNT(*) FROM FOU_BDC WHERE DF_NUM = 'CF-9'", 1},
        {"SELECT COUNT(*) FROM LIGNE_CF WHERE DF_NUM = 'CF-9'", 1},
        {"SELECT COUNT(*) FROM BDC_LIV WHERE DF_NUM = 'CF-9'", 1},
        {"SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-1'", 0},
        {"SELECT COUNT(*) FROM FOU_BDC WHERE DF_NUM = 'CF-1'", 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(docInt(t, c.sql), c.attendu) << c.sql;

    EXPECT_THROW(t.call("MOD_NUM_FACT", {{"ANC_NUM_FACT", "FA-404"}, {"NEW_NUM_FACT", "FA-405"}}),
                 EDatabaseError);
    EXPECT_THROW(t.call("MOD_NUM_FACT", {{"ANC_NUM_FACT", "AC-9"}, {"NEW_NUM_FACT", "CF-9"}}),
                 EDatabaseError);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM FACTACT WHERE DF_NUM = 'AC-9'"), 1);
}

TEST(ProcDocuments, RecodingAClientFollowsItEverywhere) {
    ProcDb t;
    t.exec("INSERT INTO CLIENT (CLI_CODE) VALUES ('C1')");
    t.exec("INSERT INTO CLIENT (CLI_CODE) VALUES ('C3')");
    t.exec("INSERT INTO CLI_ADR_SIEGE (CLI_CODE) VALUES ('C1')");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE) VALUES ('F1', 'FA', 'C1')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE) VALUES (1, 1, 1, 'C1')");
    t.call("MOD_CODE_CLI", {{"ANC_CLI_CODE", "C1"}, {"NEW_CLI_CODE", "C2"}});
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM CLIENT WHERE CLI_CODE = 'C2'"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM CLI_ADR_SIEGE WHERE CLI_CODE = 'C2'"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM FACTDEV WHERE CLI_CODE = 'C2'"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM RECETTE WHERE RC_CLI_CODE = 'C2'"), 1);
    EXPECT_THROW(t.call("MOD_CODE_CLI", {{"ANC_CLI_CODE", "C2"}, {"NEW_CLI_CODE", "C3"}}), EDatabaseError);
}

// A row used elsewhere is refused by its in-use check ("F"); a free one may go ("T").
TEST(ProcDocuments, InUseChecksRefuseWhatIsUsed) {
    ProcDb t;
    t.exec("INSERT INTO TYPE_PAIEMENT (CODE, PAIEMENT) VALUES ('CHQ_TEST', 'Chèque bancaire')");
    t.exec("INSERT INTO TYPE_PAIEMENT (CODE, PAIEMENT) VALUES ('TRT_TEST', 'Traite')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_PAIEMENT, RBA_NOM, RC_TYP_REC) "
           "VALUES (1, 1, 1, 'Chèque bancaire', 'Compte pro', 'RECETTE')");
    t.exec("INSERT INTO BANQUE (RBA_NOM) VALUES ('Compte pro')");
    t.exec("INSERT INTO BANQUE (RBA_NOM) VALUES ('Caisse')");
    t.exec("INSERT INTO ECO_PART (CODE) VALUES ('EP1')");
    t.exec("INSERT INTO ECO_PART (CODE) VALUES ('EP2')");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, CODE_EP) VALUES ('F1', 'FA', 1, 'EP1')");
    t.exec("INSERT INTO SUIVI (ID, SUIVI) VALUES (101, 'Appel test')");
    t.exec("INSERT INTO SUIVI (ID, SUIVI) VALUES (102, 'Visite test')");
    t.exec("INSERT INTO CLI_SUIV (CLI_CODE, CLI_TYPE_SUIVI) VALUES ('C1', 101)");
    t.exec("INSERT INTO CLIENT (CLI_CODE, COD_CIV, CODE_PROSPECT, CLI_ORIGINE) VALUES ('C1', 'SARL', "
           "'Salon', 'Web')");
    t.exec("INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_CP, CLI_VILLE) VALUES ('C1', '35000', 'RENNES')");
    t.exec("INSERT INTO DOCUMENTS (ID, TYPE_DOC) VALUES (1, 'Facture fournisseur')");
    struct Cas {
        const char* proc;
        QVariantMap in;
        const char* attendu;
    } cas[] = {
        {"SUPP_MODE_PAIEMENT", {{"CODE", "CHQ_TEST"}}, "F"},
        {"SUPP_MODE_PAIEMENT", {{"CODE", "TRT_TEST"}}, "T"},
        {"SUPP_BANQUE", {{"RBA_NOM", "Compte pro"}}, "F"},
        {"SUPP_BANQUE", {{"RBA_NOM", "Caisse"}}, "T"},
        {"SUPP_ECO_PART", {{"CODE", "EP1"}}, "F"},
        {"SUPP_ECO_PART", {{"CODE", "EP2"}}, "T"},
        {"SUPP_SUIVI", {{"SUIVI", "Appel test"}}, "F"},
        {"SUPP_SUIVI", {{"SUIVI", "Visite test"}}, "T"},
        {"SUPP_CAT_JUR", {{"CODE_CIV", "SARL"}}, "F"},
        {"SUPP_CAT_JUR", {{"CODE_CIV", "PP"}}, "F"}, // a row the program itself relies on
        {"SUPP_CAT_JUR", {{"CODE_CIV", "SCOP"}}, "T"},
        {"SUPP_PROSPECT", {{"LIB", "Salon"}}, "F"},
        {"SUPP_PROSPECT", {{"LIB", "Radio"}}, "T"},
        {"SUPP_ORIGINE", {{"LIB", "Web"}}, "F"},
        {"SUPP_CODE_POSTAL", {{"CODE_POSTAL", "35000"}, {"VILLE", "RENNES"}}, "F"},
        {"SUPP_CODE_POSTAL", {{"CODE_POSTAL", "35200"}, {"VILLE", "RENNES"}}, "T"},
        {"SUPP_TYPE_REC", {{"CODE_TYP_REC", "RECETTE"}}, "F"},
        {"SUPP_TYPE_DOC", {{"TYPE_DOC", "Facture fournisseur"}}, "F"},
        {"SUPP_TYPE_DOC", {{"TYPE_DOC", "Devis"}}, "T"},
        {"SUPP_TYPE_CONTRAT", {{"TYPE_CONTRAT", "MAINT"}}, "T"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(t.call(c.proc, c.in).value("SUPP_POSSIBLE").toString(), QLatin1String(c.attendu))
            << c.proc << " " << c.in.first().toString().toStdString();
}

// A credit note is deleted with its lines and credit only while nothing was refunded on it.
TEST(ProcDocuments, CreditNoteDeletedOnlyWhileNothingWasRefunded) {
    ProcDb t;
    for (const char* n : {"AV-1", "AV-2"}) {
        t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES (:N, 'AV')", {{"N", n}});
        t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG) VALUES (:N, 'AV', 1)", {{"N", n}});
    }
    t.exec("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE) VALUES ('C1', "
           "'FA-1', 'AV-1', 50, 0)");
    t.exec("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE) VALUES ('C1', "
           "'FA-2', 'AV-2', 50, 20)");
    EXPECT_EQ(t.call("SUPP_AVOIR", {{"NUM_FACT", "AV-2"}}).value("SUPP_POSSIBLE").toString(), "F");
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'AV-2'"), 1);
    EXPECT_EQ(t.call("SUPP_AVOIR", {{"NUM_FACT", "AV-1"}}).value("SUPP_POSSIBLE").toString(), "T");
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'AV-1'"), 0);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'AV-1'"), 0);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM CLI_AVOIR WHERE DF_AVOIR = 'AV-1'"), 0);
    // the credit the client still holds: 30.00 on AV-2, as a negative amount
    EXPECT_DOUBLE_EQ(
        t.call("MNT_AVOIR_CLIENT", {{"CLI_CODE", "C1"}, {"NUM_FACT", "FA-9"}}).value("MONTANT").toDouble(),
        -30.0);
}

// Initial turnover counts the months whose first day the period holds, for one entity or for all.
TEST(ProcDocuments, InitialTurnoverByMonthsOfThePeriod) {
    ProcDb t;
    t.exec("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_01, SERV_02, BIENS_12, DEP_03) "
           "VALUES (2024, 'Atelier', 100, 50, 7, 3)");
    t.exec("INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_01) VALUES (2024, 'Boutique', 1000)");
    auto ca = [&](const char* deb, const char* fin, const char* ent) {
        const QVariantMap r = t.call("CALCUL_CA_INIT", {{"DATE_DEB", QDateTime::fromString(deb, Qt::ISODate)},
                                                        {"DATE_FIN", QDateTime::fromString(fin, Qt::ISODate)},
                                                        {"ENTITE_RAISOC", ent}});
        return std::make_pair(r.value("MNT_CA_INIT_BIENS").toDouble(),
                              r.value("MNT_CA_INIT_SERV").toDouble());
    };
    EXPECT_EQ(ca("2024-01-15T00:00:00", "2024-02-10T00:00:00", "TOUTES"), std::make_pair(0.0, 50.0));
    EXPECT_EQ(ca("2024-01-01T00:00:00", "2024-02-10T00:00:00", "TOUTES"), std::make_pair(1100.0, 50.0));
    EXPECT_EQ(ca("2024-01-01T00:00:00", "2024-12-31T00:00:00", "Atelier"), std::make_pair(107.0, 50.0));
    EXPECT_EQ(ca("2024-03-01T00:00:00", "2024-11-30T00:00:00", "TOUTES"), std::make_pair(0.0, 0.0));
    EXPECT_EQ(t.call("CALCUL_CA_INIT_DEP", {{"DATE_DEB", QDateTime(QDate(2024, 1, 1), QTime())},
                                            {"DATE_FIN", QDateTime(QDate(2024, 3, 31), QTime())}})
                  .value("MNT_CA_INIT_DEP")
                  .toDouble(),
              3.0);
    t.call("CALCUL_CA_REINIT", {{"BIENS_SERV", "S"}});
    EXPECT_EQ(ca("2024-01-01T00:00:00", "2024-12-31T00:00:00", ""), std::make_pair(1107.0, 0.0));
}

// A contribution payment records its period and the expenses it points to; a second
// recording of the period replaces them.
TEST(ProcDocuments, ContributionPaymentWritesItsExpenses) {
    ProcDb t;
    t.exec("INSERT INTO BANQUE (RBA_NOM, RBA_DEFAUT) VALUES ('Compte pro', 'T')");
    const QDateTime du(QDate(2024, 1, 1), QTime()), au(QDate(2024, 3, 31), QTime()),
        r(QDate(2024, 4, 30), QTime());
    t.call("RGLT_CHRG", {{"DATE_DU", du},
                         {"DATE_AU", au},
                         {"DATE_R", r},
                         {"ID_EXERCICE", 1},
                         {"MNT_CHRG", 512.0},
                         {"MNT_CONT_FORM", 4.5},
                         {"MNT_FRAIS_CHAMBRE", 0.0}});
    const auto rg = t.rows("SELECT ID_AC_CHRG, ID_AC_CONT_FORM, ID_AC_FRAIS_CHAMBRE FROM RGLT_CHARGES");
    ASSERT_EQ(rg.size(), 1u);
    EXPECT_EQ(
        t.scalar(
             "SELECT AC_MONTANT FROM ACHAT WHERE ID_EXERCICE = 1 AND ID = :I AND AC_TYPE_DEP = 'CHRGES SOC'",
             {{"I", rg[0][0]}})
            .toDouble(),
        512.0);
    EXPECT_EQ(
        t.scalar(
             "SELECT AC_MONTANT FROM ACHAT WHERE ID_EXERCICE = 1 AND ID = :I AND AC_TYPE_DEP = 'CONT FORM'",
             {{"I", rg[0][1]}})
            .toDouble(),
        4.5);
    EXPECT_EQ(rg[0][2].toInt(), 0);
    EXPECT_EQ(t.scalar("SELECT RBA_NOM FROM ACHAT WHERE ID = :I", {{"I", rg[0][0]}}).toString(),
              "Compte pro");

    t.call("RGLT_CHRG_MAJ", {{"DATE_DU", du},
                             {"DATE_AU", au},
                             {"DATE_R", r},
                             {"ID_EXERCICE", 1},
                             {"MNT_CHRG", 500.0},
                             {"MNT_CONT_FORM", 0.0},
                             {"MNT_FRAIS_CHAMBRE", 12.0}});
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM RGLT_CHARGES"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM ACHAT"), 2);
    EXPECT_EQ(t.scalar("SELECT SUM(AC_MONTANT) FROM ACHAT").toDouble(), 512.0);

    // paid again on a date of the next year: the expenses of the first payment go, and those
    // of the next year that share their identifiers stay
    t.exec("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX) VALUES (1, '2024-01-01', '2024-12-31')");
    t.exec("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX) VALUES (2, '2025-01-01', '2025-12-31')");
    t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_TYPE_DEP, AC_MONTANT) VALUES (2, 1, 'CHRGES SOC', 99)");
    t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_TYPE_DEP, AC_MONTANT) VALUES (2, 2, 'TAXE_FC', 7)");
    t.call("RGLT_CHRG_MAJ", {{"DATE_DU", du},
                             {"DATE_AU", au},
                             {"DATE_R", QDateTime(QDate(2025, 1, 15), QTime())},
                             {"ID_EXERCICE", 2},
                             {"MNT_CHRG", 480.0},
                             {"MNT_CONT_FORM", 0.0},
                             {"MNT_FRAIS_CHAMBRE", 0.0}});
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM ACHAT WHERE ID_EXERCICE = 1"), 0);
    EXPECT_EQ(t.scalar("SELECT SUM(AC_MONTANT) FROM ACHAT WHERE ID_EXERCICE = 2").toDouble(), 99.0 + 7 + 480);
}

// The settings save of a renamed company runs the rename with the name the window was opened
// with, after every save: a second run finds nothing left to do and does not fail.
TEST(ProcDocuments, RenamingTheCompanyCarriesItsNameOverAndMayRunAgain) {
    ProcDb t;
    t.exec("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Atelier A')");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ENTITE_RAISOC) VALUES ('FA-1', 'FA', 'Atelier A')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, ENTITE_RAISOC) VALUES (1, 1, 1, 'Atelier A')");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        t.call("MAJ_ENTITE_RAISOC", {{"ENTITE_RAISOC", "Atelier A"}, {"NEW_ENTITE_RAISOC", "Atelier B"}});
        EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM ENTITE WHERE ENTITE_RAISOC = 'Atelier B'"), 1);
        EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM ENTITE"), 1);
        EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM FACTDEV WHERE ENTITE_RAISOC = 'Atelier B'"), 1);
        EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM RECETTE WHERE ENTITE_RAISOC = 'Atelier B'"), 1);
    }
}

// At start: what an interrupted session left numbered "NUM_TEMPORAIRE" goes with its rows;
// saved documents, deposits waiting for their invoice and waiting payments stay.
TEST(ProcDocuments, StartOfDayRemovesOnlyDocumentsNeverSaved) {
    ProcDb t;
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES ('NUM_TEMPORAIRE', 'FA')");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE) VALUES ('NUM_TEMPORAIRE', 'FA', "
           "1, 9, "
           "1)");
    t.exec("INSERT INTO FACTOPT (DF_NUM, DF_TYPE) VALUES ('NUM_TEMPORAIRE', 'FA')");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE) VALUES ('FA-1', 'FA')");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_PU, ART_QTE) VALUES ('FA-1', 'FA', 1, 9, 1)");
    t.exec("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS) VALUES ('AC-1', 'NUM_TEMPO')");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_MONTANT) "
           "VALUES (1, 1, 1, 'TEMPO', 'FA', 40)");
    t.call("DELETE_FACTURE");
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM FACTDEV"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = 'FA-1'"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM LIGNE_DF"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM FACTOPT"), 0);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM FACTACT"), 1);
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM RECETTE"), 1);
}

// A due instalment of an expense schedule becomes the next expense of its year, marked as
// generated, and the schedule remembers the instalment date.
TEST(ProcDocuments, DueInstalmentIsBookedAndRemembered) {
    ProcDb t;
    t.exec("INSERT INTO ECHEANCIER (ID, AC_REF, PERIODE) VALUES (0, 'Loyer', '04')");
    const int echeance = docInt(t, "SELECT ID FROM ECHEANCIER");
    t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_MONTANT) VALUES (3, 4, 10)");
    const QDateTime le = WallClock(QDate(2025, 3, 1));
    t.call("AJOUT_ECHEANCE", {{"EXERCICE", 3},
                              {"AC_TYPE_DEP", "LOYER"},
                              {"AC_REF", "Loyer"},
                              {"AC_FOU_CODE", "0000012"},
                              {"AC_NATURE", "Loyer du local"},
                              {"RBA_NOM", "Compte pro"},
                              {"AC_PAIEMENT", "Prélèvement"},
                              {"AC_MONTANT", 450.0},
                              {"ID_ECHEANCE", echeance},
                              {"DATE_ECHEANCE", le},
                              {"PERIODE", "04"},
                              {"AC_NUM_PIECE", "Ech. du 01/03/2025"},
                              {"ENTITE_RAISOC", "Atelier"}});
    const auto r =
        t.rows("SELECT ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, AC_NUM_PIECE, GEN_AUTO_ECH, ID_ECHEANCE, "
               "RBA_NOM FROM ACHAT WHERE ID_EXERCICE = 3 AND ID <> 4");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toInt(), 5);
    EXPECT_EQ(r[0][1].toDateTime(), le);
    EXPECT_EQ(r[0][2].toDouble(), 450.0);
    EXPECT_EQ(r[0][3].toString(), "LOYER");
    EXPECT_EQ(r[0][4].toString(), "Ech. du 01/03/2025");
    EXPECT_EQ(r[0][5].toString(), "T");
    EXPECT_EQ(r[0][6].toInt(), echeance);
    EXPECT_EQ(r[0][7].toString(), "Compte pro");
    EXPECT_EQ(t.scalar("SELECT DATE_DERN_ECHEANCE FROM ECHEANCIER").toDateTime(), le);
}

// Releasing the payments of an invoice (its correction) sends its own receipts back to the
// client's payments waiting for allocation and leaves it unpaid; its deposit invoices stay paid
// and attached to it. A deposit's own release frees its receipt alone.
TEST(ProcDocuments, ReleasingAnInvoicesPaymentsKeepsItsCashedDeposits) {
    ProcDb t;
    t.exec(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_REGLEE, DF_DATE_REGLEE, RECETTE_ID, DF_VALIDE) "
        "VALUES ('FA-1', 'FA', 'C1', 'T', '2025-03-10', 2, 'T')");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_REGLEE, RECETTE_ID) "
           "VALUES ('FA-2', 'FA', 'C1', 'F', 0)");
    const char* acompte = "INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_REGLEE, "
                          "DF_DATE_REGLEE, RECETTE_ID, DF_VALIDE, DF_ANNULEE) "
                          "VALUES (:N, :F, 'C1', :M, 'T', '2025-02-01', :R, 'T', :A)";
    t.exec(acompte, {{"N", "AC-1"}, {"F", "FA-1"}, {"M", 100.0}, {"R", 1}, {"A", "F"}});
    t.exec(acompte, {{"N", "AC-3"}, {"F", "FA-2"}, {"M", 50.0}, {"R", 4}, {"A", "F"}});
    const char* recette = "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_CLI_CODE, "
                          "RC_MONTANT, RC_TYP_REC) VALUES (1, :I, 1, :N, :T, 'C1', :M, :K)";
    t.exec(recette, {{"I", 1}, {"N", "AC-1"}, {"T", "AC"}, {"M", 100.0}, {"K", "RECETTE"}});
    t.exec(recette, {{"I", 2}, {"N", "FA-1"}, {"T", "FA"}, {"M", 200.0}, {"K", "RECETTE"}});
    t.exec(recette, {{"I", 4}, {"N", "AC-3"}, {"T", "AC"}, {"M", 50.0}, {"K", "RECETTE"}});
    t.exec(recette, {{"I", 5}, {"N", "FA-1"}, {"T", "FA"}, {"M", 0.5}, {"K", "PERTE"}});
    auto regle = [&](const char* n) {
        return t.call("CALCUL_MONTANT_REGLE", {{"DF_NUM", n}}).value("MONTANT").toDouble();
    };
    ASSERT_EQ(regle("FA-1"), 300.0);

    t.call("DESAFFECTER_RGLT", {{"DF_NUM", "FA-1"}});

    const auto numeros = [&] {
        QStringList l;
        for (const auto& r : t.rows("SELECT DF_NUM FROM RECETTE ORDER BY ID"))
            l << r[0].toString();
        return l.join(QLatin1Char(' '));
    };
    EXPECT_EQ(numeros(), "AC-1 TEMPO AC-3 FA-1"); // the deposit's stays; a loss is not a payment
    EXPECT_EQ(regle("FA-1"), 100.0);
    const auto f = t.rows("SELECT DF_REGLEE, DF_DATE_REGLEE, RECETTE_ID FROM FACTDEV WHERE DF_NUM = 'FA-1'");
    EXPECT_EQ(f[0][0].toString(), "F");
    EXPECT_TRUE(f[0][1].isNull());
    EXPECT_EQ(f[0][2].toInt(), 0);
    const auto etatAcomptes = [&] {
        QStringList l;
        for (const auto& r : t.rows("SELECT DF_NUM, DF_REGLEE, RECETTE_ID FROM FACTACT ORDER BY DF_NUM"))
            l << r[0].toString() + QLatin1Char(':') + r[1].toString() + QLatin1Char(':') + r[2].toString();
        return l.join(QLatin1Char(' '));
    };
    EXPECT_EQ(etatAcomptes(), "AC-1:T:1 AC-3:T:4");
    EXPECT_EQ(t.scalar("SELECT SUM(RC_MONTANT) FROM RECETTE WHERE RC_CLI_CODE = 'C1' "
                       "AND TYPE_DF IN ('FA', 'AC') AND DF_NUM IN ('TEMPO', 'TEMPO_ACPT')")
                  .toDouble(),
              200.0);

    t.call("DESAFFECTER_RGLT", {{"DF_NUM", "AC-1"}});
    EXPECT_EQ(numeros(), "TEMPO_ACPT TEMPO AC-3 FA-1");
    EXPECT_EQ(etatAcomptes(), "AC-1:F:0 AC-3:T:4");
    EXPECT_EQ(regle("FA-1"), 0.0);
}

// Each instalment booked by a schedule leaves one detail row naming its expense and the
// expense's fiscal year, which the list of generated expenses joins on.
TEST(ProcDocuments, EachBookedInstalmentHasItsOwnDetailRow) {
    ProcDb t;
    t.exec("INSERT INTO ECHEANCIER (ID, AC_REF, PERIODE) VALUES (0, 'Assurance', '07')");
    const int echeance = docInt(t, "SELECT ID FROM ECHEANCIER");
    t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_MONTANT) VALUES (3, 4, 10)");
    auto reserver = [&](int exercice, const QDate& le) {
        t.call("AJOUT_ECHEANCE", {{"EXERCICE", exercice},
                                  {"AC_TYPE_DEP", "ASSUR"},
                                  {"AC_REF", "Assurance"},
                                  {"AC_NATURE", "Assurance du local"},
                                  {"RBA_NOM", "Compte pro"},
                                  {"AC_PAIEMENT", "Prélèvement"},
                                  {"AC_MONTANT", 120.0},
                                  {"ID_ECHEANCE", echeance},
                                  {"DATE_ECHEANCE", QDateTime(le, QTime())},
                                  {"PERIODE", "07"},
                                  {"AC_NUM_PIECE", le.toString("'Ech. du 'dd/MM/yyyy")}});
    };
    reserver(3, QDate(2024, 7, 1));
    reserver(4, QDate(2025, 1, 1));
    const auto d =
        t.rows("SELECT ECHEANCE_ID, EXERCICE, AC_ID, PERIODE FROM ECHEANCIER_DETAIL ORDER BY EXERCICE");
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0][0].toInt(), echeance);
    EXPECT_EQ(d[0][1].toInt(), 3);
    EXPECT_EQ(d[0][2].toInt(), 5); // after the year's expense 4
    EXPECT_EQ(d[0][3].toString(), "07");
    EXPECT_EQ(d[1][0].toInt(), echeance);
    EXPECT_EQ(d[1][1].toInt(), 4);
    EXPECT_EQ(d[1][2].toInt(), 1); // the first expense of the next year
    // the generated expenses of the schedule, newest first
    const auto g = t.rows("SELECT A.ID_EXERCICE, A.AC_DATE, A.AC_MONTANT FROM ACHAT A "
                          "JOIN ECHEANCIER_DETAIL E ON A.ID = E.AC_ID AND E.EXERCICE = A.ID_EXERCICE "
                          "WHERE E.ECHEANCE_ID = :E ORDER BY A.ID_EXERCICE DESC, A.AC_DATE DESC",
                          {{"E", echeance}});
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0][1].toDateTime(), WallClock(QDate(2025, 1, 1)));
    EXPECT_EQ(g[1][1].toDateTime(), WallClock(QDate(2024, 7, 1)));
    EXPECT_EQ(g[1][2].toDouble(), 120.0);
}

TEST(ProcDocuments, StockResetLeavesNoMovementAndNoQuantity) {
    ProcDb t;
    t.exec("INSERT INTO ARTICLES (ART_CODE, ART_STOCK) VALUES ('A1', 12)");
    t.exec("INSERT INTO STOCK (ID, ART_CODE, STOCK_QTE, TYPE_STOCK) VALUES (0, 'A1', 12, 'Entree')");
    t.call("SUPP_STOCK");
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM STOCK"), 0);
    EXPECT_EQ(t.scalar("SELECT ART_STOCK FROM ARTICLES WHERE ART_CODE = 'A1'").toDouble(), 0.0);
}

// The settings switch the mileage scale between its two methods ("F" per kilometre, "T" lump
// sum) and keep its rows, or empty it for the plain amount per kilometre.
TEST(ProcDocuments, MileageScaleChangesMethodOrEmpties) {
    ProcDb t;
    t.exec("INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (0, 5000, 'F', 0.5)");
    t.exec("INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (5000, 20000, 'F', 0.3)");
    t.call("UPDATE_PARAM_IK", {{"FORFAIT", "T"}});
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM PARAM_IK WHERE IND_FORF = 'T'"), 2);
    t.call("SUPP_PARAM_IK");
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM PARAM_IK"), 0);
}

TEST(ProcDocuments, PrinterListIsRefilled) {
    ProcDb t;
    t.call("ADD_IMPRIMANTE", {{"IMPRIMANTE", "Bureau"}});
    t.call("ADD_IMPRIMANTE", {{"IMPRIMANTE", "PDF"}});
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM LISTE_IMPRIMANTES"), 2);
    t.call("SUPP_LISTE_IMPRIMANTE");
    EXPECT_EQ(docInt(t, "SELECT COUNT(*) FROM LISTE_IMPRIMANTES"), 0);
}

// The purge of the sales documents takes the documents and everything hanging on them, and leaves
// clients, articles, expenses, contracts and fiscal years.
TEST(ProcPurge, SalesDocumentsGoWithWhatHangsOnThemAndNothingElse) {
    ProcDb t;
    const auto compte = [&](const char* table) {
        return docInt(t, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table));
    };
    const int exercices = compte("EXERCICES");
    t.exec("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C000001', 'L''Atelier')");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE) VALUES ('FA-2024-1', 'FA', 'C000001')");
    t.exec("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE) VALUES ('DV-2024-1', 'DV', 'C000001')");
    t.exec("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG) VALUES ('FA-2024-1', 'FA', 1)");
    t.exec("INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI) VALUES ('FA-2024-1', 1)");
    t.exec("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_MONTANT, DF_NUM) VALUES (1, 1, 1, 10, "
           "'FA-2024-1')");
    t.exec("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_MONTANT) VALUES (1, 1, 25)");
    t.call("PURGE_DATA", {});
    for (const char* table : {"FACTDEV", "LIGNE_DF", "RELANCE", "RECETTE"})
        EXPECT_EQ(compte(table), 0) << table;
    EXPECT_EQ(compte("CLIENT"), 1);
    EXPECT_EQ(compte("ACHAT"), 1);
    EXPECT_EQ(compte("EXERCICES"), exercices);
}
