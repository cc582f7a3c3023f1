// Quotes of one client merged into one invoice through TFrmSelDevisFusion, as the main menu
// leaves it (CdsListeDevis filled, nothing ticked): the ticking, the refusals, the invoice with
// its discount, deposits, reference and lines written all at once, and nothing at all when the
// copy of a document's lines fails.
#include "sales/ui/FSelDevisFusion.h"

#include "VentesFixture.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/Ouvreurs.h"
#include "platform/data/ClientDataSet.h"
#include "sales/ui/InstallationCommandesEditeur.h"

#include <QPushButton>

namespace {

// One description serves both stores. remise and acompte go into the database header and into the
// list row, entite only into the list and ligne only into LIGNE_DF. ligne is decoded as UTF-8
// because "Réglage" has an accent; the other texts are read as Latin-1 and should stay ASCII.
struct DevisFusion {
    const char* numero;
    const char* typeRemise;
    double remise;
    double acompte;
    const char* entite;
    const char* ligne;
};

// Three quotes of CL001 with 10.00 off each and deposits 100 and 50, one line each.
const DevisFusion kDevisFusion[] = {
    {"DV-2024-00001", "M", 10, 100, "", "Pose"},
    {"DV-2024-00002", "M", 10, 50, "", "Fourniture"},
    {"DV-2024-00003", "M", 10, 0, "", "Réglage"},
};

// Writes one header and its single line under the same DF_NUM and DF_TYPE. The default type makes
// a quote; the orders test passes "BC" to get the same rows under another type.
void ecrireDevisFusion(const DevisFusion& d, const char* type = "DV") {
    // R fills both DF_REMISE and MNT_REMISE, which agrees only when the discount is an amount or
    // zero. A rate written here would need its computed amount in MNT_REMISE.
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, CLI_RAISOC, CLI_ADR1, CLI_CP, CLI_VILLE, DF_DATE, "
        "ID_EXERCICE, DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, DF_ACOMPTE, "
        "DF_TYPE_PAIEMENT, DF_REF) VALUES (:N, :TYPE, 'CL001', 'Dupont et Fils', '3 rue Haute', '29200', "
        "'BREST', '2024-02-01', 1, 'T', 'F', 'F', :T, :R, :R, :A, 'FUS30', 'Travaux')",
        {{"N", QString::fromLatin1(d.numero)},
         {"TYPE", QString::fromLatin1(type)},
         {"T", QString::fromLatin1(d.typeRemise)},
         {"R", d.remise},
         {"A", d.acompte}});
    // One unit at 100 makes each document worth exactly 100.00 before its discount, so merged
    // totals can be worked out by counting documents. D goes into both designation columns, and
    // ART_DESIGNATION_TXT is the one read back from the invoice.
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_DESIGNATION_TXT, "
        "ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES (:N, :TYPE, 1, 1, :D, "
        ":D, 1, 100, 100, 'A', 0, 'Services')",
        {{"N", QString::fromLatin1(d.numero)},
         {"TYPE", QString::fromLatin1(type)},
         {"D", QString::fromUtf8(d.ligne)}});
}

// The list as the main menu fills it: one row per quote, nothing ticked.
void remplirListeFusion(std::initializer_list<DevisFusion> devis, const char* type = "DV") {
    // This is the same dataset the window under test is built on, so calling this function while
    // the window is open changes its rows in place.
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    if (!cds.Active())
        cds.CreateDataSet();
    // Drops the rows of an earlier fill. Without it, a second call in the same test would add to
    // the old list.
    cds.EmptyDataSet();
    for (const DevisFusion& d : devis) {
        cds.Append();
        // DF_REMISE is given as text ("10") while DF_ACOMPTE stays a number. DF_DATE is 15 March,
        // different from the 1 February stored in the database and from the dates typed in the
        // dialogs, so an invoice date taken from the wrong place shows up.
        const std::pair<const char*, QVariant> champs[] = {
            {"DF_NUM", QString::fromLatin1(d.numero)},
            {"DF_TYPE", QString::fromLatin1(type)},
            {"CLI_CODE", QStringLiteral("CL001")},
            {"CLI_RAISOC", QStringLiteral("Dupont et Fils")},
            {"CLI_ADR1", QStringLiteral("3 rue Haute")},
            {"CLI_CP", QStringLiteral("29200")},
            {"CLI_VILLE", QStringLiteral("BREST")},
            {"DF_REF", QStringLiteral("Travaux")},
            {"DF_DATE", QDate(2024, 3, 15)},
            {"DF_SELECTION", QStringLiteral("F")},
            {"DF_REMISE", QString::number(d.remise)},
            {"DF_TYPE_REMISE", QString::fromLatin1(d.typeRemise)},
            {"DF_ACOMPTE", d.acompte},
            {"DF_TYPE_PAIEMENT", QStringLiteral("FUS30")},
            {"ENTITE_RAISOC", QString::fromLatin1(d.entite)},
            {"CLI_ADR_FACT", 0},
        };
        for (const auto& [nom, valeur] : champs)
            cds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
        cds.Post();
    }
    // Appending leaves the cursor on the last row; the window should start from the first.
    cds.First();
}

// The members are initialised before the constructor's body runs, so the period from 1 January to
// 31 December 2024 is in place before any row is inserted. The dates typed in these tests, 20 and
// 25 March 2024, fall inside it.
struct BaseFusion : Documents {
    FenetresEditeur fenetres;
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    BaseFusion() {
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('CL001', 'Dupont et Fils')");
        // Thirty days with FIN_MOIS at 'F' gives due dates that are a plain addition: 20 March
        // plus 30 days is 19 April.
        ExecuterSql("INSERT INTO TYPE_PAIEMENT (CODE, LIBELLE, JOURS, FIN_MOIS, CHOIX) "
                    "VALUES ('FUS30', 'Chèque à 30 jours', 30, 'F', 1)");
        for (const DevisFusion& d : kDevisFusion)
            ecrireDevisFusion(d);
        // Messages recorded during the setup would otherwise be counted by the first check of a
        // test.
        MessageSeam::clear();
    }
};

// toInt() turns a null or unreadable result into 0, so pass only COUNT queries here; otherwise a
// check for 0 could pass on no result at all.
int compterFusion(const char* sql) {
    return ValeurSql(QString::fromLatin1(sql)).toInt();
}

// A date dialog validated on the date typed (ddMMyyyy).
std::unique_ptr<ModalNomme> validerDateFusion(const char* nom, const char* date = "20032024") {
    // The caller must keep the returned pointer in a variable and create it before the click that
    // opens the dialog: a discarded unique_ptr would destroy the handler at the end of its
    // statement. The lambda keeps the bare date pointer, which is fine for string literals.
    return std::make_unique<ModalNomme>(QString::fromLatin1(nom), [date](QWidget* w) {
        Pilote p{w};
        p.montrer();
        p.taper("EdDateDebut", QString::fromLatin1(date));
        p.touche(Qt::Key_Return);
        attendreFermeture(w);
    });
}

} // namespace

TEST(FusionDevis, TickingAndTheRefusalsBeforeAnyQuestion) {
    BaseFusion f;
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmSelDevisFusion")));
    ASSERT_TRUE(OuvreurDisponible(QStringLiteral("TFrmSelBdCFusion")));
    remplirListeFusion({kDevisFusion[0], kDevisFusion[1], kDevisFusion[2]});
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    TFrmSelDevisFusion w(SorteFusionDevis(), liste, MdBaseFactDev->DataSourceOf(liste));
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sélection des devis à fusionner dans une facture"));
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));

    // Nothing is ticked yet, so the merge stops at its first refusal.
    p.clic("BtnOk");
    EXPECT_EQ(erreursMontrees(), QStringLiteral("Aucun devis sélectionné, fusion impossible"));
    p.clic("BtnTous");
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Aucun"));
    // Unticking row 2 means not all rows are ticked, so the caption goes back to "Tous"; ticking
    // it again completes the three and brings back "Aucun". The cursor must stay on row 2, or the
    // second click would act on another row.
    cds.SetRecNo(2);
    p.clic("BtnSelUn");
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Tous"));
    EXPECT_EQ(cds.RecNo(), 2);
    p.clic("BtnSelUn");
    EXPECT_EQ(w.BtnTous->text(), QStringLiteral("Aucun"));

    struct Cas {
        const char* nom;
        DevisFusion autre;
        const char* refus;
    };
    // Each case changes one thing in the third quote: the type with the same 10, the amount with
    // the same type, then the entity with matching discounts. These variants are written only to
    // the list, so the refusals have to come from the list's rows and not from FACTDEV.
    const Cas cas[] = {
        {"a rate among amounts",
         {"DV-2024-00003", "P", 10, 0, "", "Réglage"},
         "Les remises globales sur les devis sélectionnés ne sont pas identiques, fusion impossible"},
        {"another amount",
         {"DV-2024-00003", "M", 12, 0, "", "Réglage"},
         "Les remises globales sur les devis sélectionnés ne sont pas identiques, fusion impossible"},
        {"another entity",
         {"DV-2024-00003", "M", 10, 0, "Atelier Nord", "Réglage"},
         "Les entités (raison sociale) des devis sélectionnés ne sont pas identiques, fusion impossible"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The refill puts DF_SELECTION back to "F" under the open window, whose button may still
        // show the caption of the previous round.
        remplirListeFusion({kDevisFusion[0], kDevisFusion[1], c.autre});
        // A caption of "Aucun" means the next click unticks. This extra click brings the button
        // back to "Tous", so that the one after it ticks all three rows in every round.
        if (w.BtnTous->text() == QStringLiteral("Aucun"))
            p.clic("BtnTous");
        p.clic("BtnTous");
        MessageSeam::clear();
        p.clic("BtnOk");
        EXPECT_EQ(erreursMontrees(), QString::fromUtf8(c.refus));
        // A refusal leaves the window open with the focus in the list, ready for the ticks to be
        // corrected.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(p.focus(), "DbgListe");
    }
    EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 0);
}

// The whole path in one click: invoice date, deposit question, deposit date, then the question
// about the quotes. The checks then read the written rows back from the database.
TEST(FusionDevis, ThreeQuotesMakeOneInvoiceWithTheirDiscountDepositsAndLines) {
    BaseFusion f;
    remplirListeFusion({kDevisFusion[0], kDevisFusion[1], kDevisFusion[2]});
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    TFrmSelDevisFusion w(SorteFusionDevis(), liste, MdBaseFactDev->DataSourceOf(liste));
    Pilote p{&w};
    p.montrer();
    p.clic("BtnTous");
    // The cursor on the last row: the header still comes from the first one ticked.
    MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis")).Last();
    // Both dialogs need their handlers before the click. The two dates differ, 20 and 25 March, so
    // that swapping them would fail the checks on DF_DATE and DF_DATE_ACT.
    const auto date = validerDateFusion("FrmSelectionDateFact");
    const auto dateAcompte = validerDateFusion("FrmSelectionDateFactAC", "25032024");
    // Answers are taken in the order they are queued, so these two lines must follow the order in
    // which the questions are asked.
    MessageSeam::queueAnswer(true);  // a deposit invoice
    MessageSeam::queueAnswer(false); // the quotes kept
    p.clic("BtnOk");
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_TRUE(date->vu());
    EXPECT_TRUE(dateAcompte->vu());
    EXPECT_FALSE(w.isVisible());

    // An ASSERT, because the queries below read a single value and mean something only with
    // exactly one invoice.
    ASSERT_EQ(compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 1);
    const QString numero = ValeurSql("SELECT DF_NUM FROM FACTDEV WHERE DF_TYPE = 'FA'").toString();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info,
                              QStringLiteral("La facture ") + numero + QStringLiteral(" a été créée")));
    const auto colonne = [&](const char* c) {
        return ValeurSql(
            QStringLiteral("SELECT %1 FROM FACTDEV WHERE DF_TYPE = 'FA'").arg(QString::fromLatin1(c)));
    };
    EXPECT_EQ(colonne("DF_TYPE_REMISE").toString(), "M");
    // Three discounts of 10.00 add up to 30, and the deposits 100, 50 and 0 to 150.
    EXPECT_DOUBLE_EQ(colonne("MNT_REMISE").toDouble(), 30);
    EXPECT_DOUBLE_EQ(colonne("DF_REMISE").toDouble(), 30);
    EXPECT_DOUBLE_EQ(colonne("DF_ACOMPTE").toDouble(), 150);
    const QString reference = colonne("DF_REF").toString();
    // The full text has 66 characters: 21 for the prefix, three numbers of 13 and two separators
    // of 3. Cut at 64, it loses the final "03" of the last number.
    EXPECT_EQ(reference.size(), 64);
    EXPECT_EQ(reference,
              QStringLiteral("Facture sur Devis N° DV-2024-00001 - DV-2024-00002 - DV-2024-00003").left(64));
    EXPECT_EQ(colonne("DF_DATE").toDate(), QDate(2024, 3, 20));
    // Thirty days from the invoice's date, not from its deposit's.
    EXPECT_EQ(colonne("DF_DATE_ECHEANCE").toDate(), QDate(2024, 4, 19));
    EXPECT_EQ(colonne("CLI_ADR1").toString(), "3 rue Haute");
    // Three lines at 100.00 less 30.00 off.
    EXPECT_DOUBLE_EQ(colonne("DF_MONTANT").toDouble(), 270);
    // The subquery sorts before LIST joins the texts. Every source line has DF_NB_LIG 1, so this
    // order is certain only if the invoice's lines are numbered afresh.
    EXPECT_EQ(
        ValeurSql("SELECT LIST(ART_DESIGNATION_TXT, '|') FROM (SELECT ART_DESIGNATION_TXT FROM LIGNE_DF "
                  "WHERE DF_TYPE = 'FA' ORDER BY DF_NB_LIG)")
            .toString(),
        QStringLiteral("Pose|Fourniture|Réglage"));
    // The deposit invoice points to the merged invoice through DF_FACT_ASS and has a number of its
    // own, the summed deposits as its amount and the second dialog's date.
    EXPECT_EQ(ValeurSql("SELECT DF_FACT_ASS FROM FACTACT").toString(), numero);
    EXPECT_FALSE(ValeurSql("SELECT DF_NUM FROM FACTACT").toString().isEmpty());
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT DF_MONTANT FROM FACTACT").toDouble(), 150);
    EXPECT_EQ(ValeurSql("SELECT DF_DATE_ACT FROM FACTACT").toDate(), QDate(2024, 3, 25));
    EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'DV'"), 3);
}

TEST(FusionDevis, AFailedCopyOfLinesLeavesNoInvoiceAndTheDeletionIsAsked) {
    BaseFusion f;
    {
        SCOPED_TRACE("a quote deleted on another workstation meanwhile");
        // DV-2024-00099 is in the list but was never written to FACTDEV or LIGNE_DF. The discounts
        // and entities match, so the merge gets past the refusals and fails only later.
        remplirListeFusion({kDevisFusion[0], {"DV-2024-00099", "M", 10, 0, "", "Autre"}});
        TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
        TFrmSelDevisFusion w(SorteFusionDevis(), liste, MdBaseFactDev->DataSourceOf(liste));
        Pilote p{&w};
        p.montrer();
        p.clic("BtnTous");
        const auto date = validerDateFusion("FrmSelectionDateFact");
        MessageSeam::queueAnswer(false); // no deposit invoice
        p.clic("BtnOk");
        EXPECT_TRUE(erreursMontrees().startsWith(QStringLiteral("La facture n'a pas été créée")))
            << erreursMontrees().toStdString();
        EXPECT_TRUE(w.isVisible());
        // The first quote does have a line to copy, so these three counts show that no header,
        // deposit or partial set of lines stays behind.
        EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 0);
        EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTACT"), 0);
        EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'FA'"), 0);
    }
    {
        SCOPED_TRACE("the date dialog left, then two quotes merged and deleted");
        // The deposits here are 50 and 0, so there is still something to ask a deposit invoice
        // for.
        remplirListeFusion({kDevisFusion[1], kDevisFusion[2]});
        TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
        TFrmSelDevisFusion w(SorteFusionDevis(), liste, MdBaseFactDev->DataSourceOf(liste));
        Pilote p{&w};
        p.montrer();
        p.clic("BtnTous");
        {
            // The inner block ends this handler before another is created for the same dialog
            // name. The window and its ticks outlive it, which lets the next BtnOk click retry
            // without ticking again.
            ModalNomme date(QStringLiteral("FrmSelectionDateFact"), [](QWidget* d) {
                Pilote q{d};
                q.montrer();
                q.touche(Qt::Key_Escape);
                attendreFermeture(d);
            });
            MessageSeam::clear();
            p.clic("BtnOk");
            EXPECT_TRUE(
                shownContains(MessageSeam::Kind::Info,
                              QStringLiteral("La facture n'a pas été créée, vous n'avez pas sélectionné "
                                             "de date de facture")));
            EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'FA'"), 0);
        }
        const auto date = validerDateFusion("FrmSelectionDateFact");
        MessageSeam::queueAnswer(false); // no deposit invoice
        MessageSeam::queueAnswer(true);  // the quotes deleted
        p.clic("BtnOk");
        EXPECT_EQ(erreursMontrees(), "");
        // With the deposit invoice declined, the 50 of the second quote is not carried over to
        // DF_ACOMPTE.
        EXPECT_DOUBLE_EQ(ValeurSql("SELECT DF_ACOMPTE FROM FACTDEV WHERE DF_TYPE = 'FA'").toDouble(), 0);
        EXPECT_DOUBLE_EQ(ValeurSql("SELECT MNT_REMISE FROM FACTDEV WHERE DF_TYPE = 'FA'").toDouble(), 20);
        EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTACT"), 0);
        // No filter on DF_TYPE: nothing at all may remain under these numbers. DV-2024-00001,
        // absent from the list, must survive.
        EXPECT_EQ(
            compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM IN ('DV-2024-00002', 'DV-2024-00003')"),
            0);
        EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'DV-2024-00001'"), 1);
    }
}

TEST(FusionBdC, TwoOrdersMergedWithTheirOwnTextsEnterAnywhereAndDeleted) {
    BaseFusion f;
    // Neither discount nor deposit, so a single answer is queued below, the one about deleting the
    // orders.
    const DevisFusion commandes[] = {{"BC-2024-00001", "A", 0, 0, "", "Pose"},
                                     {"BC-2024-00002", "A", 0, 0, "", "Fourniture"}};
    for (const DevisFusion& c : commandes)
        ecrireDevisFusion(c, "BC");
    remplirListeFusion({commandes[0], commandes[1]}, "BC");
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
    TFrmSelBdCFusion w(liste, MdBaseFactDev->DataSourceOf(liste));
    Pilote p{&w};
    p.montrer();
    EXPECT_EQ(w.windowTitle(),
              QStringLiteral("Sélection des Bons de commandes à fusionner dans une facture"));
    EXPECT_FALSE(w.LblNotice->isVisible());
    p.clic("BtnOk");
    EXPECT_EQ(erreursMontrees(), QStringLiteral("Aucun bon de commande sélectionné, fusion impossible"));
    p.clic("BtnTous");
    const auto date = validerDateFusion("FrmSelectionDateFact");
    // Clears the refusal just checked; the answer is queued after this so that the clearing cannot
    // affect it.
    MessageSeam::clear();
    MessageSeam::queueAnswer(true); // the orders deleted
    // With the focus on BtnTous, Return must still run the merge. If it pressed the focused button
    // instead, the rows would be unticked and no invoice made.
    w.BtnTous->setFocus();
    p.touche(Qt::Key_Return);
    EXPECT_TRUE(date->vu());
    EXPECT_EQ(erreursMontrees(), "");
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk,
                      QStringLiteral("Voulez-vous supprimer les bons de commandes ayant permis la création "
                                     "de la facture ?")));
    // At 48 characters this reference is below the 64 limit, so it appears whole.
    EXPECT_EQ(ValeurSql("SELECT DF_REF FROM FACTDEV WHERE DF_TYPE = 'FA'").toString(),
              QStringLiteral("Facture sur BdC N° BC-2024-00001 - BC-2024-00002"));
    EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_TYPE = 'FA'"), 2);
    // Only the orders are deleted; the invoice counted above keeps its two copied lines.
    EXPECT_EQ(compterFusion("SELECT COUNT(*) FROM FACTDEV WHERE DF_TYPE = 'BC'"), 0);
}
