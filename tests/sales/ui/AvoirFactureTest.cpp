// A new credit note made from a paid invoice in the editor, through its two pickers (the invoice,
// then its lines and fees), kept under "NUM_TEMPORAIRE" until the save writes it and the client's
// credit; the pickers' own rules; the credit note on an invoice outside the database.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "VentesFixture.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/AdvEdit.h"
#include "platform/data/ClientDataSet.h"
#include "sales/ui/FAideFacture.h"
#include "sales/ui/FAideLigFact.h"
#include "sales/ui/InstallationCommandesEditeur.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

// Expected French texts are UTF-8 literals; read as Latin-1, each accented letter would become two
// characters and no comparison with a shown text would hold.
QString avTexte(const char* t) {
    return QString::fromUtf8(t);
}

// The paid invoice FA-2024-00010 of four lines (100.00; 200.00 less 10 %; 50.00; 200.00 less
// 15.00), carriage 20.00 and file fees 5.00: 540.00 received.
void facturePayee() {
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('CL001', 'Dupont et Fils')");
    // The heading has no discount of its own (DF_REMISE and MNT_REMISE are 0), so the totals
    // checked further down come from the lines and the fees alone. With these flags and the
    // receipt below, the invoice picker lists it.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, COD_CIV, CLI_ADR1, CLI_CP, CLI_VILLE, "
        "DF_DATE, ID_EXERCICE, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, "
        "DF_REF) VALUES ('FA-2024-00010', 'FA', 'CL001', 'Dupont et Fils', 'SARL', '3 rue Haute', "
        "'29200', 'BREST', '2024-02-01', 1, 'T', 'T', 'F', 'A', 0, 0, 'Travaux')");
    // "P" makes remise a percentage of the line and "M" an amount taken off it; the "A" lines go
    // with a remise of 0.
    struct Ligne {
        int n;
        const char* designation;
        double pu;
        const char* type;
        double remise;
    };
    const Ligne lignes[] = {{1, "Pose", 100, "A", 0},
                            {2, "Fourniture", 200, "P", 10},
                            {3, "Réglage", 50, "A", 0},
                            {4, "Déplacement", 200, "M", 15}};
    // The quantity is 1 and DF_MNT_LIG receives the unit price, so the stored amount is before
    // discount. The net has to be worked out from DF_TYPE_REMISE and DF_REMISE: 200 less 10 %
    // gives 180, 200 less 15 gives 185.
    for (const Ligne& l : lignes)
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_DESIGNATION_TXT, "
            "ART_QTE, "
            "ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES ('FA-2024-00010', 'FA', :N, "
            ":N, :D, :D, 1, :PU, :PU, :T, :R, 'Services')",
            {{"N", l.n},
             {"D", QString::fromUtf8(l.designation)},
             {"PU", l.pu},
             {"T", QString::fromLatin1(l.type)},
             {"R", l.remise}});
    // The carriage stored here is also the ceiling of what a credit note may refund: the lines
    // picker proposes 20,00 and refuses 25.
    ExecuterSql("INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE, "
                "REM_FDP, REM_FDD) "
                "VALUES ('FA-2024-00010', 'FA', 20, 5, 0, 'F', 'F')");
    // The receipt covers the whole invoice: 100 + 180 + 50 + 185 for the lines, then 20 + 5 for
    // the fees, makes 540.
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, DF_NUM, TYPE_DF, RC_MONTANT) "
                "VALUES (1, 1, 0, 'CL001', 'FA-2024-00010', 'FA', 540)");
}

// The pickers' windows, whichever comes: the invoice chosen first in the list, then the lines
// ticked by their rank (and the carriage when asked).
struct Pickers {
    // Ranks count from 1 in the order of the dataset: {2, 4} ticks "Fourniture" and "Déplacement".
    // They are read when the window opens, so set them before the editor is built.
    QList<int> rangs;
    // Left at 0, the carriage box is not touched at all.
    double port = 0;
    bool vuFacture = false, vuLignes = false;
    QString total;
    // The handlers capture this object's address, so it must stay alive and in place until the
    // editor's constructor has returned.
    std::unique_ptr<ModalNomme> facture, lignes;
    // Must run before the editor is built: both windows open inside its constructor, which does
    // not return until they are closed. Each handler is tied to its window by object name, so
    // neither depends on a count of windows.
    void armer() {
        facture = std::make_unique<ModalNomme>(QStringLiteral("FrmAideFacture"), [this](QWidget* w) {
            vuFacture = true;
            Pilote p{w};
            EXPECT_EQ(p.w<QPushButton>("BtnValider")->text(), QStringLiteral("Suivant"));
            p.clic("BtnValider");
        });
        // Plays the second picker: ticks the asked lines one at a time, adds the carriage if there
        // is one, notes the total, then validates.
        lignes = std::make_unique<ModalNomme>(QStringLiteral("FrmAideLigFact"), [this](QWidget* w) {
            vuLignes = true;
            Pilote p{w};
            // The picker's rows live in a dataset of the central module, reached through the
            // global pointer. Moving its current record chooses the line that the next press of
            // BtnSelection acts on.
            TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsLigFact"));
            for (int r : rangs) {
                cds.SetRecNo(r);
                p.clic("BtnSelection");
            }
            // The box goes first: the amount field is disabled until it is ticked.
            if (port > 0) {
                p.clic("CbxFDP");
                p.taper("EdFDP", QString::number(port));
            }
            // Read before "Valider", while the window is still there to be read.
            total = p.w<QLabel>("LblTotal")->text();
            p.clic("BtnValider");
            attendreFermeture(w);
        });
    }
};

// Reads the database and not the open document, which is how the tests tell a credit note being
// typed from a saved one.
int nombreAvoirs() {
    return ValeurSql("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'AV'").toInt();
}

} // namespace

// Follows one credit note from the pickers to the save, looking first at the datasets in memory
// and then at the tables.
TEST(AvoirDepuisFacture, TheTickedLinesOfAPaidInvoiceMakeTheCreditNoteWrittenAtItsSave) {
    Documents f(QStringLiteral("AV"), facturePayee);
    FenetresEditeur fenetres;
    // The new document must exist before the editor opens, since the editor fills it from the
    // chosen invoice.
    f.md->CreerDocument();
    Pickers choix;
    choix.rangs = {2, 4};
    choix.armer();
    MessageSeam::clear();
    // The answer is queued ahead because the question is asked inside the constructor. "Yes" leads
    // to the invoice picker, "No" to the entry of a number by hand.
    MessageSeam::queueAnswer(true);
    TFrmAjoutModFactures_Light w(*f.md);
    // Stops here if a picker did not open, as the checks below would then fail for a misleading
    // reason.
    ASSERT_TRUE(choix.vuFacture && choix.vuLignes);
    EXPECT_EQ(choix.total, QStringLiteral("365,00"));
    // value(0) gives an empty message when none was shown, so the check fails without reading
    // outside the list.
    EXPECT_EQ(MessageSeam::shown().value(0).text,
              avTexte("Voulez-vous créer un avoir sur la base d'une facture existante ?"));

    TClientDataSet& l = f.md->CdsLigFactAff();
    ASSERT_EQ(l.RecordCount(), 2);
    QStringList vues;
    for (l.First(); !l.Eof(); l.Next())
        vues << QStringLiteral("%1 %2 %3 %4")
                    .arg(Documents::texte(l, "DF_LIG"), Documents::texte(l, "ART_DESIGNATION_TXT"),
                         QString::number(Documents::reel(l, "DF_MNT_LIG_TTC"), 'f', 2),
                         Documents::texte(l, "DF_NUM"));
    EXPECT_EQ(vues, (QStringList{QStringLiteral("1 Fourniture 180.00 NUM_TEMPORAIRE"),
                                 avTexte("2 Déplacement 185.00 NUM_TEMPORAIRE")}));
    TDataSet& doc = f.doc();
    EXPECT_EQ(Documents::texte(doc, "DF_REF"), avTexte("Avoir sur la facture N° FA-2024-00010"));
    EXPECT_EQ(Documents::texte(doc, "DF_NUM"), QStringLiteral("NUM_TEMPORAIRE"));
    // The client's details come from the invoice, and DF_FA_AV_ASS keeps the link to it.
    EXPECT_EQ(Documents::texte(doc, "CLI_CODE") + "|" + Documents::texte(doc, "CLI_VILLE") + "|" +
                  Documents::texte(doc, "DF_FA_AV_ASS"),
              QStringLiteral("CL001|BREST|FA-2024-00010"));
    EXPECT_DOUBLE_EQ(Documents::reel(f.md->TblFactOpt(), "DF_FRAIS_PORT"), 0); // carriage not ticked
    EXPECT_EQ(w.Etat().numFactureOrigine, QStringLiteral("FA-2024-00010"));
    EXPECT_EQ(nombreAvoirs(), 0);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM TAXE_SEJOUR").toInt(), 0);

    // Drops the earlier question, so that the text printed on a failure comes from the save alone.
    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
    EXPECT_EQ(nombreAvoirs(), 1);
    // The client's credit is filed under the invoice's number, not the credit note's. The cast
    // fixes two decimals, so the sum compares as the text "365.00".
    EXPECT_EQ(
        ValeurSql("SELECT COUNT(*) || '|' || MAX(DF_NUM) || '|' || CAST(SUM(MNT_AVOIR) AS NUMERIC(9, 2)) "
                  "FROM CLI_AVOIR")
            .toString(),
        QStringLiteral("1|FA-2024-00010|365.00"));
    // Leaving out the temporary number proves that the lines took the final one together with the
    // heading.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'AV' AND DF_NUM <> 'NUM_TEMPORAIRE'")
                  .toInt(),
              2);
    EXPECT_EQ(
        ValeurSql("SELECT COUNT(*) FROM FACTOPT WHERE DF_TYPE = 'AV' AND DF_NUM <> 'NUM_TEMPORAIRE'").toInt(),
        1);
}

// Each case has its own block, so its editor, handlers and database are gone before the next one
// starts.
TEST(AvoirDepuisFacture, CarriageRefundedPickerCancelledOrNoInvoice) {
    {
        SCOPED_TRACE("carriage refunded, one line");
        Documents f(QStringLiteral("AV"), facturePayee);
        FenetresEditeur fenetres;
        f.md->CreerDocument();
        Pickers choix;
        choix.rangs = {1};
        // Less than the 20 of the invoice: a partial refund is accepted and replaces the invoice's
        // amount in the credit note's options.
        choix.port = 12;
        choix.armer();
        MessageSeam::queueAnswer(true);
        TFrmAjoutModFactures_Light w(*f.md);
        EXPECT_EQ(f.md->CdsLigFactAff().RecordCount(), 1);
        EXPECT_DOUBLE_EQ(Documents::reel(f.md->TblFactOpt(), "DF_FRAIS_PORT"), 12);
    }
    {
        SCOPED_TRACE("lines picker cancelled");
        Documents f(QStringLiteral("AV"), facturePayee);
        FenetresEditeur fenetres;
        f.md->CreerDocument();
        ModalNomme facture(QStringLiteral("FrmAideFacture"),
                           [](QWidget* w) { Pilote{w}.clic("BtnValider"); });
        // Cancelling here comes after the invoice was chosen: the heading keeps the client and the
        // reference while no line is copied.
        ModalNomme lignes(QStringLiteral("FrmAideLigFact"), [](QWidget* w) { Pilote{w}.clic("BtnAnnuler"); });
        MessageSeam::queueAnswer(true);
        TFrmAjoutModFactures_Light w(*f.md);
        EXPECT_TRUE(lignes.vu());
        EXPECT_EQ(f.md->CdsLigFactAff().RecordCount(), 0);
        EXPECT_EQ(Documents::texte(f.doc(), "CLI_CODE"), QStringLiteral("CL001"));
        EXPECT_EQ(Documents::texte(f.doc(), "DF_REF"), avTexte("Avoir sur la facture N° FA-2024-00010"));
    }
    {
        SCOPED_TRACE("no invoice chosen");
        Documents f(QStringLiteral("AV"), facturePayee);
        FenetresEditeur fenetres;
        f.md->CreerDocument();
        // Without an invoice nothing is copied, not even the client; the editor still opens, after
        // a message saying that the invoice will be needed later.
        ModalNomme facture(QStringLiteral("FrmAideFacture"),
                           [](QWidget* w) { Pilote{w}.clic("BtnAnnuler"); });
        MessageSeam::clear();
        MessageSeam::queueAnswer(true);
        TFrmAjoutModFactures_Light w(*f.md);
        EXPECT_TRUE(shownContains(
            MessageSeam::Kind::Info,
            avTexte("Vous devrez sélectionner la facture de référence avant de valider l'avoir")));
        EXPECT_TRUE(Documents::texte(f.doc(), "CLI_CODE").isEmpty());
    }
    {
        SCOPED_TRACE("an invoice outside the database");
        Documents f(QStringLiteral("AV"), facturePayee);
        FenetresEditeur fenetres;
        f.md->CreerDocument();
        // Answering "No" below opens this window instead of the pickers. The number typed need not
        // match an invoice of the database; it is kept as the associated one.
        ModalNomme numero(QStringLiteral("FrmSaiNumFactOrphelin"), [](QWidget* w) {
            Pilote p{w};
            p.taper("EdNumFact", QStringLiteral("F-1999-12"));
            p.clic("BtnValider");
        });
        MessageSeam::queueAnswer(false);
        TFrmAjoutModFactures_Light w(*f.md);
        EXPECT_TRUE(numero.vu());
        EXPECT_TRUE(w.Etat().avoirSansFacture);
        EXPECT_EQ(Documents::texte(f.doc(), "DF_FA_AV_ASS"), QStringLiteral("F-1999-12"));
        EXPECT_EQ(Documents::texte(f.doc(), "DF_NUM"), QStringLiteral("NUM_TEMPORAIRE"));
    }
}

TEST(AideFacture, OnlyValidatedUncancelledInvoicesWithAPaymentSearchedByClient) {
    Documents f(QStringLiteral("FA"), [] {
        facturePayee();
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE, DF_VALIDE, "
            "DF_REGLEE, DF_ANNULEE) VALUES ('FA-2024-00011', 'FA', 'CL002', 'Martin', '2024-02-02', 1, 'T', "
            "'F', 'F')"); // no payment
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE, DF_VALIDE, "
            "DF_REGLEE, DF_ANNULEE) VALUES ('FA-2024-00012', 'FA', 'CL002', 'Martin', '2024-02-03', 1, 'T', "
            "'T', 'T')"); // cancelled
        // This receipt leaves the cancellation as the reason for the invoice's absence; without it
        // the missing payment would explain it just as well.
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, DF_NUM, TYPE_DF, RC_MONTANT) "
            "VALUES (1, 2, 0, 'CL002', 'FA-2024-00012', 'FA', 10)");
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, DF_DATE, ID_EXERCICE, DF_VALIDE, "
            "DF_REGLEE, DF_ANNULEE) VALUES ('FA-2024-00013', 'FA', 'CL003', 'Durand', '2024-02-04', 1, 'T', "
            "'T', 'F')");
        ExecuterSql(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_CLI_CODE, DF_NUM, TYPE_DF, RC_MONTANT) "
            "VALUES (1, 3, 0, 'CL003', 'FA-2024-00013', 'FA', 10)");
    });
    TFrmAideFacture dlg;
    Pilote p{&dlg};
    p.montrer();
    EXPECT_EQ(dlg.Query()->RecordCount(), 2);
    EXPECT_EQ(Documents::texte(*dlg.Query(), "DF_NUM"), QStringLiteral("FA-2024-00013")); // the latest first
    // Typing is enough to filter the list, with no button to press. The search ignores case:
    // "DUPONT" finds "Dupont et Fils".
    p.taper("EdRechRaisoc", QStringLiteral("DUPONT"));
    EXPECT_EQ(dlg.Query()->RecordCount(), 1);
    EXPECT_EQ(Documents::texte(*dlg.Query(), "DF_NUM"), QStringLiteral("FA-2024-00010"));
    p.taper("EdRechRaisoc", QStringLiteral("nobody"));
    // With no row left there is nothing to choose, so the button is disabled.
    EXPECT_FALSE(dlg.BtnValider->isEnabled());
}

TEST(AideLigFact, SelectionTotalsAndTheRefusalsOfValider) {
    Documents f(QStringLiteral("AV"), facturePayee);
    f.md->CreerDocument();
    // Loads the invoice without the editor, so that the lines picker can be tried alone and stay
    // open through several refusals.
    const FactureOrigineAvoir origine = PreparerAvoir(*f.md, QStringLiteral("FA-2024-00010"));
    EXPECT_FALSE(origine.taxeSejour);
    TFrmAideLigFact dlg(origine, EnsemblesAvoirCentraux());
    Pilote p{&dlg};
    p.montrer();
    EXPECT_FALSE(dlg.BtnTaxeSejour->isVisible());
    // The field shows the invoice's carriage from the start but stays closed until its box is
    // ticked.
    EXPECT_FALSE(dlg.EdFDP->isEnabled());
    EXPECT_EQ(dlg.EdFDP->text(), QStringLiteral("20,00"));
    EXPECT_EQ(dlg.LblUniteRemise->text(), QStringLiteral("€"));

    MessageSeam::clear();
    p.clic("BtnValider");
    EXPECT_EQ(erreursMontrees(), avTexte("Vous devez sélectionner au moins un élément pour générer l'avoir"));
    // The button works as a switch, and its caption names what the next press will do. The total
    // is 100 + 180 + 50 + 185 = 515, without the fees, whose boxes are not ticked.
    p.clic("BtnTous");
    EXPECT_EQ(dlg.LblTotal->text(), QStringLiteral("515,00"));
    EXPECT_EQ(dlg.BtnTous->text(), QStringLiteral("Aucun"));
    p.clic("BtnTous");
    EXPECT_EQ(dlg.LblTotal->text(), QStringLiteral("0,00"));
    EXPECT_EQ(dlg.BtnTous->text(), QStringLiteral("Tous"));

    // Fees only: more than the invoice's, then nothing, are refused.
    p.clic("CbxFDP");
    // 25 is above the 20 of the invoice.
    p.taper("EdFDP", QStringLiteral("25"));
    MessageSeam::clear();
    p.clic("BtnValider");
    EXPECT_TRUE(erreursMontrees().startsWith(
        avTexte("Le montant des frais de port saisi sur l'avoir est supérieur")));
    EXPECT_EQ(p.focus(), QStringLiteral("EdFDP"));
    // Zero is refused with its own message: a ticked box calls for an amount.
    p.taper("EdFDP", QStringLiteral("0"));
    MessageSeam::clear();
    p.clic("BtnValider");
    EXPECT_EQ(erreursMontrees(),
              avTexte("La saisie du montant des frais de port à rembourser est obligatoire si vous "
                      "cochez la case \"Frais de port\""));
    // Exactly the invoice's carriage is accepted, and with no line ticked the fees alone are
    // enough for a credit note.
    p.taper("EdFDP", QStringLiteral("20"));
    p.clic("BtnValider");
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.Choix().rembourserPort);
    EXPECT_DOUBLE_EQ(dlg.Choix().fraisPort, 20);
    EXPECT_FALSE(dlg.Choix().rembourserDossier);
}
