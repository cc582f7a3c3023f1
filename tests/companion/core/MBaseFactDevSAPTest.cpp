// The companion's routines of the central data module on the real database: a paid request's
// transfer recorded on its invoice through the payments' rules, the requests' statuses and
// identifiers written back, their refusals in French with nothing written.
#include "companion/core/MBaseFactDevSAP.h"

#include "common/core/VclDeriv.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/os/WorkFolder.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

const QString kErreurFacture = QStringLiteral(
    "Une erreur s'est produite lors de la mise à jour de la facture associée à la demande de paiement "
    "(identifiant : %1)");

// A personal-services business in 2024 (its open fiscal year; 2023 closed) with a treasury post,
// and the invoice FA-2024-0007 of 257.35 € of the client CL001 whose request "dp-7" URSSAF paid.
struct Compagnon : ServicesPersonne {
    Compagnon() {
        ExecuterSql(
            "UPDATE OR INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
            "(1, '2024-01-01', '2024-12-31', 'F', 'T') MATCHING (ID)");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES "
                    "(2, '2023-01-01', '2023-12-31', 'T', 'F')");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT, SOLDE_INITIAL, ADR_FORCEE) VALUES "
                    "('Banque', 'Compte courant', 'T', 0, 'F')");
        facture(QStringLiteral("FA-2024-0007"), {.date = QDate(2024, 3, 1), .montant = 257.35});
        ligne(QStringLiteral("FA-2024-0007"), 1, {.qte = 10.294, .pu = 25});
        ExecuterSql("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, "
                    "IDDEMANDEPAIEMENT, STATUTDEMANDE, MNTFACTURETTC) VALUES (1, 1, 'CL001', 'FA-2024-0007', "
                    "'dp-7', 70, 257.35)");
        ScopedMember exercice(WExercice, 1);
        MessageSeam::clear();
    }
    static int recettes() {
        return ValeurSql("SELECT COUNT(*) FROM RECETTE WHERE DF_NUM = 'FA-2024-0007'").toInt();
    }
    static double encaisse() {
        return ValeurSql("SELECT COALESCE(SUM(RC_MONTANT), 0) FROM RECETTE WHERE DF_NUM = 'FA-2024-0007'")
            .toDouble();
    }
    static QString reglee() {
        return ValeurSql("SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'FA-2024-0007'").toString();
    }
    static QByteArray journal() { return contenu(sap::FichierLogPaiementsUrssaf()); }
};

QDateTime le(int jour, int mois, int annee = 2024) {
    return QDateTime(QDate(annee, mois, jour), QTime(0, 0));
}

} // namespace

TEST(MBaseFactDevSAP, APaidRequestSettlesItsInvoiceOnceToTheCent) {
    Compagnon c;
    sap::MAJ_Facture_Payee(QStringLiteral("dp-7"), le(12, 3), 257.35);
    sap::MAJ_Facture_Payee(QStringLiteral("dp-7"), le(12, 3), 257.35); // the next status read
    EXPECT_TRUE(MessageSeam::shown().isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join('\n').toStdString();
    EXPECT_EQ(c.recettes(), 1);
    EXPECT_DOUBLE_EQ(c.encaisse(), 257.35);
    EXPECT_EQ(c.reglee(), QStringLiteral("T"));
    EXPECT_EQ(
        ValeurSql("SELECT RC_PAIEMENT || '|' || RC_REF || '|' || RBA_NOM || '|' || ID_EXERCICE || '|' || "
                  "CAST(RC_DATE AS DATE) FROM RECETTE WHERE DF_NUM = 'FA-2024-0007'")
            .toString(),
        QStringLiteral("VIR-URSSAF|dp-7|Banque|1|2024-03-12"));
}

TEST(MBaseFactDevSAP, ASmallerTransferLeavesTheRestDueALargerOneIsRefusedAndLogged) {
    Compagnon c;
    sap::MAJ_Facture_Payee(QStringLiteral("dp-7"), le(12, 3), 200.00);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(c.recettes(), 1);
    EXPECT_EQ(c.reglee(), QStringLiteral("F"));
    EXPECT_NEAR(ValeurSql("SELECT F.DF_MONTANT - (SELECT SUM(R.RC_MONTANT) FROM RECETTE R WHERE R.DF_NUM = "
                          "F.DF_NUM) FROM FACTDEV F WHERE F.DF_NUM = 'FA-2024-0007'")
                    .toDouble(),
                57.35, 1e-9);

    ExecuterSql("DELETE FROM RECETTE");
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'F', DF_DATE_REGLEE = NULL");
    sap::MAJ_Facture_Payee(QStringLiteral("dp-7"), le(12, 3), 257.36);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kErreurFacture.arg("dp-7")});
    EXPECT_EQ(c.recettes(), 0);
    EXPECT_TRUE(c.journal().contains("dp-7")) << c.journal().toStdString();
    EXPECT_TRUE(c.journal().contains("257.36")) << c.journal().toStdString();
}

// Whatever stops the transfer, the box names the request, the reason goes to the log and nothing
// is written.
TEST(MBaseFactDevSAP, ATransferThatCannotBeRecordedWritesNothing) {
    const struct {
        const char* id;
        QDateTime date;
        double montant;
        const char* raison;
    } cas[] = {
        {"dp-inconnue", le(12, 3), 100, "aucune facture"}, {"dp-7", le(28, 12, 2023), 100, "clôturé"},
        {"dp-7", le(5, 2, 2026), 100, "aucun exercice"},   {"dp-7", QDateTime(), 100, "pas de date"},
        {"dp-7", le(12, 3), 0, "pas de montant"},
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(k.raison);
        Compagnon c;
        sap::MAJ_Facture_Payee(QString::fromLatin1(k.id), k.date, k.montant);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{kErreurFacture.arg(k.id)});
        EXPECT_EQ(c.recettes(), 0);
        EXPECT_EQ(c.reglee(), QStringLiteral("F"));
        EXPECT_TRUE(QString::fromUtf8(c.journal()).contains(QString::fromUtf8(k.raison)))
            << c.journal().toStdString();
    }
}

// A status read back: the row found by its invoice gets the identifier once (and a sending date
// when it had none), then the status, its texts and the transfer; an unknown invoice changes
// nothing.
TEST(MBaseFactDevSAP, AStatusReadBackIsWrittenOnTheInvoicesRequest) {
    Compagnon c;
    ExecuterSql(
        "UPDATE SAP_DDE_PAIEMENT SET IDDEMANDEPAIEMENT = NULL, STATUTDEMANDE = 1, DATE_ENVOI_DEMANDE = NULL");
    const QString avant = ContenuTables({"SAP_DDE_PAIEMENT"});
    sap::MAJ_Dde_Paiement(QStringLiteral("dp-9"), QStringLiteral("Payée"), {}, {},
                          QStringLiteral("FA-2099-0001"), QStringLiteral("u-1"), 70, 10, le(1, 4), le(2, 4));
    EXPECT_EQ(ContenuTables({"SAP_DDE_PAIEMENT"}), avant);

    sap::MAJ_Dde_Paiement(QStringLiteral("dp-7"), QStringLiteral("Refusée"), QStringLiteral("ERR_REFUS"),
                          QStringLiteral("Le particulier a refusé"), QStringLiteral("FA-2024-0007"),
                          QStringLiteral("u-1"), 40, 0, QDateTime(), le(2, 4));
    EXPECT_TRUE(MessageSeam::shown().isEmpty())
        << shownTexts(MessageSeam::Kind::Erreur).join('\n').toStdString();
    EXPECT_EQ(
        ValeurSql("SELECT IDDEMANDEPAIEMENT || '|' || STATUTDEMANDE || '|' || LIBSTATUTDEMANDE || '|' || "
                  "CODEREJET || '|' || CAST(DATE_ENVOI_DEMANDE AS DATE) || '|' || "
                  "COALESCE(CAST(DATEVIREMENT AS VARCHAR(30)), '-') FROM SAP_DDE_PAIEMENT")
            .toString(),
        QStringLiteral("dp-7|40|Refusée|ERR_REFUS|2024-04-02|-"));

    sap::MAJ_Dde_Paiement_Facture(QStringLiteral("dp-autre"), QStringLiteral("Payée"), {}, {},
                                  QStringLiteral("FA-2024-0007"), QStringLiteral("u-1"), 70, 257.35, le(9, 4),
                                  le(9, 4));
    EXPECT_EQ(ValeurSql("SELECT IDDEMANDEPAIEMENT || '|' || STATUTDEMANDE || '|' || CAST(MNTVIREMENT AS "
                        "NUMERIC(9, 2)) || '|' || "
                        "CAST(DATEVIREMENT AS DATE) || '|' || CAST(DATE_ENVOI_DEMANDE AS DATE) FROM "
                        "SAP_DDE_PAIEMENT")
                  .toString(),
              QStringLiteral("dp-7|70|257.35|2024-04-09|2024-04-02"))
        << "the identifier and the sending date stay those written first";
    EXPECT_EQ(sap::RechercheLibStatutDemandeDP(70), QStringLiteral("Payée"));
    EXPECT_EQ(sap::RechercheLibStatutDemandeDP(71), QString());
}

TEST(MBaseFactDevSAP, TheSendersWritesAndTheirRefusals) {
    Compagnon c;
    ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, STATUT_DP) VALUES ('CL001', NULL)");
    EXPECT_TRUE(sap::Maj_ID_Client_URSSAF(QStringLiteral("CL001"), QStringLiteral("u-0001")));
    EXPECT_EQ(ValeurSql("SELECT ID_CLIENT_URSSAF FROM CLI_SAP WHERE CLI_CODE = 'CL001'").toString(),
              QStringLiteral("u-0001"));
    EXPECT_TRUE(sap::Maj_DP_Client(QStringLiteral("CL001"), QStringLiteral("FA-2024-0007"),
                                   QStringLiteral("dp-8"), QStringLiteral("Intégrée"), QStringLiteral("10"),
                                   le(3, 4)));
    EXPECT_EQ(ValeurSql("SELECT IDDEMANDEPAIEMENT || '|' || STATUTDEMANDE || '|' || LIBSTATUTDEMANDE FROM "
                        "SAP_DDE_PAIEMENT")
                  .toString(),
              QStringLiteral("dp-8|10|Intégrée"));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());

    // An identifier longer than its column: refused in French, nothing written.
    const QString avant = ContenuTables({"CLI_SAP", "SAP_DDE_PAIEMENT"});
    EXPECT_FALSE(sap::Maj_ID_Client_URSSAF(QStringLiteral("CL001"), QString(60, QLatin1Char('x'))));
    EXPECT_FALSE(sap::Maj_DP_Client(QStringLiteral("CL001"), QStringLiteral("FA-2024-0007"),
                                    QString(60, QLatin1Char('y')), QStringLiteral("Intégrée"),
                                    QStringLiteral("10"), le(3, 4)));
    EXPECT_EQ(ContenuTables({"CLI_SAP", "SAP_DDE_PAIEMENT"}), avant);
    const QStringList erreurs = shownTexts(MessageSeam::Kind::Erreur);
    ASSERT_EQ(erreurs.size(), 2);
    EXPECT_TRUE(erreurs[0].startsWith(
        "Une erreur s'est produite lors de la mise à jour de l'identifiant de votre client : "));
    EXPECT_TRUE(erreurs[1].startsWith(
        "Une erreur s'est produite lors de la mise à jour de la demande de paiement : "));
    for (const QString& e : erreurs)
        EXPECT_FALSE(e.contains("string") || e.contains("overflow") || e.contains("truncation"))
            << e.toStdString();
}

// The stores of one answer go in one transaction: a step that fails inside it undoes itself
// alone, the others are committed together; outside, each step is a transaction of its own.
TEST(MBaseFactDevSAP, AStepInsideATransactionUnderWayUndoesItselfAlone) {
    Compagnon c;
    const auto ajouter = [](const char* code) {
        ExecuterSql("INSERT INTO INTERVENANT (INT_CODE, INT_NOM) VALUES (:C, 'Essai')",
                    {{"C", QLatin1String(code)}});
    };
    sap::EnTransactionSAP([&] {
        sap::EnTransactionSAP([&] { ajouter("IN-A"); });
        EXPECT_THROW(sap::EnTransactionSAP([&] {
                         ajouter("IN-B");
                         ajouter("IN-A"); // a duplicate key
                     }),
                     std::exception);
        sap::EnTransactionSAP([&] { ajouter("IN-C"); }, true);
    });
    EXPECT_EQ(ValeurSql("SELECT LIST(INT_CODE, ' ') FROM (SELECT INT_CODE FROM INTERVENANT WHERE INT_CODE "
                        "STARTING WITH 'IN-' ORDER BY INT_CODE)")
                  .toString(),
              "IN-A IN-C");
    EXPECT_FALSE(MdBaseFactDev->DbFactDev().InTransaction());
    EXPECT_THROW(sap::EnTransactionSAP([&] {
                     ajouter("IN-D");
                     ajouter("IN-D");
                 }),
                 std::exception);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM INTERVENANT WHERE INT_CODE = 'IN-D'").toInt(), 0);
}
