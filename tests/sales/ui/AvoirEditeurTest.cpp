// "Avoir" in the editor of a stored invoice: the total credit note of a paid invoice, the
// cancelling one of a validated unpaid invoice, each with its stock put back when asked, all in
// one transaction; a failure of the credit note leaves neither credit note nor stock movement.
// The client's credit notes shown from the editor.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "VentesFixture.h"
#include "sales/ui/FAideAvoir.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// The validated invoice FA-2024-00020 of two LAMPE (stock-managed) at 50.00, taken out of stock.
void factureStock(bool reglee) {
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('CL001', 'Dupont et Fils')");
    ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, UNITE, ACTIF, ART_GESTION_STOCK) "
                "VALUES ('LAMPE', 'Lampe', 'Biens', 'U', 'T', 'T')");
    // Payment shows in two places, the DF_REGLEE flag here and the receipt inserted at the end,
    // and both follow reglee so that they cannot disagree.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE, DF_VALIDE, "
        "DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, DF_REF) VALUES ('FA-2024-00020', "
        "'FA', 'CL001', 'Dupont et Fils', '2024-02-01', 1, 'T', :R, 'F', 'A', 0, 0, 'Lampes')",
        {{"R", reglee ? QStringLiteral("T") : QStringLiteral("F")}});
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, "
        "ART_DESIGNATION_TXT, ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES "
        "('FA-2024-00020', 'FA', 1, 1, 'LAMPE', 'Lampe', 'Lampe', 2, 50, 100, 'A', 0, 'Biens')");
    // The charges and the cash discount are all 0, so the invoice is worth its single line, 2 x 50
    // = 100, the amount expected on the credit note.
    ExecuterSql(
        "INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, REM_FDP, "
        "REM_FDD) VALUES ('FA-2024-00020', 'FA', 0, 0, 0, 'F', 'F')");
    // The database keeps the running level: ten in stock before the invoice.
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ) "
                "VALUES ('LAMPE', 'Entree', 10, 'Inventaire')");
    // Only the quantity taken out is given. The level of 8 that the test reads in SUIVI_STOCK is
    // worked out by the database from the 10 before it.
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ, DF_NUM) "
                "VALUES ('LAMPE', 'Sortie', 2, 'Facture', 'FA-2024-00020')");
    // The receipt covers the full 100, so the invoice is entirely paid.
    if (reglee)
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, DF_NUM, TYPE_DF, RC_MONTANT) "
            "VALUES (1, 1, 0, 'CL001', 'FA-2024-00020', 'FA', 100)");
}

// A NULL comes back as an empty text, so a missing value fails the comparison with the expected
// one instead of stopping the test.
QString valeurAvoir(const char* sql) {
    return ValeurSql(QString::fromLatin1(sql)).toString();
}

} // namespace

TEST(AvoirEditeur, PaidAndUnpaidInvoicesTheirStockAndAFailureThatWritesNothing) {
    struct Cas {
        const char* nom;
        bool reglee;
        bool panne; // CLI_AVOIR refuses its row
        const char* question;
        const char* annulee; // the invoice's DF_ANNULEE after
        const char* avoirs;  // CLI_AVOIR: count|amount
        const char* stock;   // the invoice's movements, last first
        int documentsAvoir;
    };
    // Paid: the client is owed 100, which goes into CLI_AVOIR, and the invoice is not cancelled.
    // Unpaid: nothing is owed, so CLI_AVOIR stays empty, "0|", although a credit note document
    // exists and the invoice is marked cancelled. In both, the level goes from 8 back to 10. In
    // the failed case everything must read as before the click.
    const Cas cas[] = {
        {"paid: a total credit note", true, false,
         "Confirmez-vous la création d'un avoir total pour cette facture ?", "F", "1|100",
         "Avoir sur facture reglee 10|Facture 8|Inventaire 10", 1},
        {"validated, unpaid: a cancelling credit note", false, false,
         "Confirmez-vous la création d'un avoir pour annuler cette facture ?", "T", "0|",
         "Annulation facture 10|Facture 8|Inventaire 10", 1},
        {"the credit note fails", true, true,
         "Confirmez-vous la création d'un avoir total pour cette facture ?", "F", "0|",
         "Facture 8|Inventaire 10", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new set-up for each case, because the credit note changes the invoice, the stock and
        // the client's account.
        Documents f(QStringLiteral("FA"), [&c] { factureStock(c.reglee); });
        FenetresEditeur fenetres;
        // The trigger makes the insertion into CLI_AVOIR fail, a table written only for a paid
        // invoice, hence the paid invoice in this case. It is created after the set-up data, just
        // before the editor is opened.
        if (c.panne)
            ExecuterSql("CREATE TRIGGER PANNE_AVOIR FOR CLI_AVOIR BEFORE INSERT AS BEGIN "
                        "EXCEPTION DOCUMENT_INTROUVABLE 'panne'; END");
        f.md->ModifierDocument();
        TFrmAjoutModFactures_Light w(*f.md);
        Pilote p{&w};
        p.montrer();
        ASSERT_TRUE(p.w<QPushButton>("BtnAvoir")->isEnabled());
        // Prepared before the click, which does not return while the date dialog is open. The
        // handler types 20 March 2024 as bare digits, confirms with Return and waits for the
        // dialog to close.
        ModalNomme date(QStringLiteral("FrmSelectionDateFact"), [](QWidget* d) {
            Pilote q{d};
            q.montrer();
            q.taper("EdDateDebut", QStringLiteral("20032024"));
            q.touche(Qt::Key_Return);
            attendreFermeture(d);
        });
        MessageSeam::clear();
        // Answers are used in the order they are queued, which has to be the order of the
        // questions: the credit note, then the stock.
        MessageSeam::queueAnswer(true); // the credit note
        MessageSeam::queueAnswer(true); // the stock put back
        p.clic("BtnAvoir");
        EXPECT_TRUE(date.vu());
        // Guards the two reads by index below. More boxes are allowed, since the failed case also
        // shows its error.
        ASSERT_GE(MessageSeam::shown().size(), 2);
        EXPECT_EQ(MessageSeam::shown().at(0).question, QString::fromUtf8(c.question));
        EXPECT_EQ(MessageSeam::shown().at(1).question,
                  QStringLiteral("Voulez-vous re-stocker ces articles ?"));
        EXPECT_EQ(valeurAvoir("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AV'").toInt(), c.documentsAvoir);
        EXPECT_EQ(valeurAvoir("SELECT DF_ANNULEE FROM FACTDEV WHERE DF_NUM = 'FA-2024-00020'"),
                  QString::fromLatin1(c.annulee));
        // SUM over no row is NULL, and COALESCE turns it into an empty text; without it the whole
        // concatenation would be NULL and the "0|" cases could not match.
        EXPECT_EQ(
            valeurAvoir(
                "SELECT COUNT(*) || '|' || COALESCE(CAST(SUM(MNT_AVOIR) AS INTEGER), '') FROM CLI_AVOIR"),
            QString::fromLatin1(c.avoirs));
        // The movements are sorted by falling ID inside the subquery and then joined, each as its
        // type and the level after it, so one text checks their number, order and levels.
        EXPECT_EQ(valeurAvoir(
                      "SELECT LIST(M, '|') FROM (SELECT TYPE_MAJ || ' ' || CAST(SUIVI_STOCK AS INTEGER) AS M "
                      "FROM STOCK WHERE ART_CODE = 'LAMPE' ORDER BY ID DESC)"),
                  QString::fromUtf8(c.stock));
        // After a failure the editor stays open with the error shown; after a success it closes,
        // and the credit note must refer to the invoice it comes from.
        if (c.panne) {
            EXPECT_TRUE(erreursMontrees().contains(QStringLiteral("panne")))
                << erreursMontrees().toStdString();
            EXPECT_TRUE(w.isVisible());
        } else {
            EXPECT_EQ(erreursMontrees(), "");
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(valeurAvoir("SELECT DF_FA_AV_ASS FROM FACTDEV WHERE DF_TYPE = 'AV'"),
                      QStringLiteral("FA-2024-00020"));
        }
    }
}

TEST(AvoirsClient, TheClientsCreditNotesWithTheirTotalsAndNoneWithoutClient) {
    // One credit note refunded in full, 120 of 120, and one in part, 30 of 80.50. The totals are
    // then 200.50 issued, 150.00 refunded and 50.50 still to refund.
    Documents f(QStringLiteral("FA"), [] {
        ExecuterSql(
            "INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES "
            "('CL001', 'FA-1', 'AV-1', 120, 120, 'T')");
        ExecuterSql(
            "INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES "
            "('CL001', 'FA-2', 'AV-2', 80.5, 30, 'F')");
    });
    struct Cas {
        const char* client;
        int lignes;
        const char* totaux;
    };
    // The second client has no credit note: the list is empty and the totals must still read 0,00
    // instead of being blank.
    for (const Cas& c : {Cas{"CL001", 2, "200,50|150,00|50,50"}, Cas{"CL002", 0, "0,00|0,00|0,00"}}) {
        SCOPED_TRACE(c.client);
        TFrmAideAvoirClient w(QString::fromLatin1(c.client), QStringLiteral("Dupont et Fils"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Visualisation des avoirs client"));
        EXPECT_EQ(w.DBGrid1->model()->rowCount(), c.lignes);
        EXPECT_EQ(QStringList({w.LblTotAvoir->text(), w.LblTotRembourse->text(), w.LblTotARembourser->text()})
                      .join(QLatin1Char('|')),
                  QString::fromLatin1(c.totaux));
    }
    f.md->CreerDocument();
    TFrmAjoutModFactures_Light w(*f.md);
    // Spaces alone count as no client, so the button has to answer with the message and not open
    // an empty list.
    Documents::champ(f.doc(), "CLI_CODE", QStringLiteral("   "));
    MessageSeam::clear();
    Pilote{&w}.clic("BtnVisuAvoirs");
    EXPECT_EQ(erreursMontrees(),
              QStringLiteral(
                  "Vous devez sélectionner un client afin de pouvoir visualiser les avoirs de ce dernier."));
}
