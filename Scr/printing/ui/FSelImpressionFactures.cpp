/*
 * Generates in one batch the PDF files of a year's invoices, deposits, credit notes and deposit
 * credit notes, client by client. BtnEnregistrerClick reads the year and the clients, counts the
 * documents to size the bar, then calls genererClient for each code. That method walks four
 * queries in turn and calls suivant after each document, where pending events are processed and a
 * cancel is noticed. Bilan carries the counters, the stop flag and the read transaction through
 * these calls. The guards of the run live in one block, so the state is given back before the
 * closing messages appear.
 */
#include "printing/ui/FSelImpressionFactures.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/VclDeriv.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ExporterPDF.h"
#include "common/ui/FormOpener.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlacementFenetres.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Database.h"
#include "platform/os/Clock.h"
#include "platform/report/Report.h"
#include "printing/core/LotFactures.h"
#include "printing/ui/ChoixEditionDocument.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "printing/ui/FEFacture.h"
#include "printing/ui/ReponsesEdition.h"
#include "settings/objects/TChemins.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <utility>

namespace {

constexpr int kFsLargeur = 600;
// The window and the panel without and with the client list.
constexpr int kFsHauteur = 350, kFsHauteurListe = 505;
constexpr int kFsPanneau = 150, kFsPanneauListe = 305;

QString fsTexte(const TDataSet& ds, const char* champ) {
    return ds.FieldByName(QString::fromLatin1(champ)).AsString();
}

// What a run changes of the program's state and gives back: the current document type, and the
// window's controls, which stay disabled meanwhile (the waiting window above it stays usable).
class FsRun {
public:
    // The type is copied in the initialiser list, before genererClient overwrites WTypeDoc. The
    // flag is held by reference, so it must outlive this object.
    FsRun(bool& enCours, std::initializer_list<QWidget*> controles)
        : enCours_(enCours), type_(WTypeDoc), controles_(controles) {
        enCours_ = true;
        for (QWidget* w : controles_)
            w->setEnabled(false);
    }
    ~FsRun() {
        WTypeDoc = type_;
        // Enabling PnlSel again does not enable a child that was disabled on its own: the client
        // list stays off when all clients are chosen.
        for (QWidget* w : controles_)
            w->setEnabled(true);
        enCours_ = false;
    }
    // A copy would give the state back a first time while the run still goes on.
    FsRun(const FsRun&) = delete;
    FsRun& operator=(const FsRun&) = delete;

private:
    bool& enCours_;
    QString type_;
    std::vector<QWidget*> controles_;
};

void fsOuvrirDossier(const QString& dossier) {
    if (AppContext.openFolder)
        AppContext.openFolder(dossier);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(dossier));
}

// The connection the program's queries go through (the first one flagged principal).
TDatabase* fsBasePrincipale() {
    // Null when no connection is flagged; Lectures then opens nothing and each query keeps its own
    // transaction.
    for (TDatabase* db : Session::Databases())
        if (auto* sdb = qobject_cast<TSDataBase*>(db); sdb && sdb->DatabasePrincipal())
            return sdb;
    return nullptr;
}

} // namespace

// The run's reads between two of its pauses in one transaction of the connection: each query
// would otherwise start and end its own, and on a database with forced writes every start waits
// for the disk, about a hundred times per invoice. The transaction ends at each pause, where the
// program hears other events, so that nothing else ever finds it open. Nothing of the run writes;
// it ends in a commit, as the queries' own did.
class TFrmSelImpressionFactures::Lectures {
public:
    explicit Lectures(TDatabase* base) : base_(base) { reprendre(); }
    ~Lectures() { suspendre(); }
    Lectures(const Lectures&) = delete;
    Lectures& operator=(const Lectures&) = delete;

    void reprendre() {
        // A transaction already open on the connection is left to its owner: ouverte_ marks only
        // one started here, so suspendre cannot end another's.
        if (!ouverte_ && base_ && base_->Connected() && !base_->InTransaction()) {
            base_->StartTransaction();
            ouverte_ = true;
        }
    }
    void suspendre() {
        // The flag is cleared before anything else, so a second call, such as the destructor's
        // after a pause, returns at once. It also comes before base_ is touched, which may be null
        // when nothing was opened.
        if (!std::exchange(ouverte_, false) || !base_->InTransaction())
            return;
        try {
            // The qualified name calls TDatabase's own Commit, bypassing any override in the
            // connection's class.
            base_->TDatabase::Commit();
        } catch (...) {
            // Both failures are swallowed because the destructor comes through here, and an
            // exception leaving a destructor would end the program.
            try {
                base_->TDatabase::Rollback();
            } catch (...) {
            }
        }
    }

private:
    TDatabase* base_;
    bool ouverte_ = false;
};

TFrmSelImpressionFactures::TFrmSelImpressionFactures(TMdBaseFactDev& central, QWidget* parent)
    : TForm(parent), central_(central), donnees_(new TDonneesLot(this)) {
    setObjectName(QStringLiteral("FrmSelImpressionFactures"));
    setWindowTitle(QStringLiteral("Sélection des critères pour impression des factures"));
    setFixedSize(kFsLargeur, kFsHauteur);
    EchapAppelle([this] { BtnAnnulerClick(); });

    LblEntete = new THTMLabel(this);
    LblEntete->setObjectName(QStringLiteral("LblEntete"));
    LblEntete->setGeometry(10, 8, 580, 50);
    LblEntete->setWordWrap(true);
    LblEntete->setHTMLText(
        QStringLiteral("Sélectionner <B>l'année</B> et <B>le ou les clients</B> pour "
                       "l'impression des factures, acomptes et avoirs <P align=\"center\"></P>"));

    PnlSel = new QFrame(this);
    PnlSel->setObjectName(QStringLiteral("PnlSel"));
    PnlSel->setFrameShape(QFrame::StyledPanel);
    PnlSel->setGeometry(10, 62, 580, kFsPanneau);

    LblAnnee = new QLabel(QStringLiteral("Année"), PnlSel);
    LblAnnee->setObjectName(QStringLiteral("LblAnnee"));
    LblAnnee->setGeometry(16, 16, 60, 22);
    CbxAnnee = new QComboBox(PnlSel);
    CbxAnnee->setObjectName(QStringLiteral("CbxAnnee"));
    // The user may type a year beyond the six offered; NoInsert keeps it out of the list. The text
    // is checked by AnneeLot when the run starts.
    CbxAnnee->setEditable(true);
    CbxAnnee->setInsertPolicy(QComboBox::NoInsert);
    CbxAnnee->setMaxVisibleItems(6);
    CbxAnnee->setGeometry(80, 14, 110, 24);
    LblAnnee->setBuddy(CbxAnnee);

    RGSelectionClient = new TRadioGroup(
        QStringLiteral("RGSelectionClient"), QStringLiteral("Sélection Clients"),
        {QStringLiteral("Tous les clients"), QStringLiteral("Sélectionner les clients")}, PnlSel, 2);
    RGSelectionClient->setGeometry(16, 50, 548, 70);
    RGSelectionClient->SetItemIndex(0);

    LstClient = new QTreeWidget(PnlSel);
    LstClient->setObjectName(QStringLiteral("LstClient"));
    LstClient->setGeometry(16, 130, 548, 162);
    LstClient->setColumnCount(2);
    LstClient->setHeaderLabels({QStringLiteral("Code Client"), QStringLiteral("Raison Sociale")});
    LstClient->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    LstClient->setColumnWidth(0, 150);
    LstClient->setColumnWidth(1, 393);
    LstClient->setRootIsDecorated(false);
    LstClient->setUniformRowHeights(true);
    LstClient->setSelectionMode(QAbstractItemView::MultiSelection);
    LstClient->setSelectionBehavior(QAbstractItemView::SelectRows);
    LstClient->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid lines; an item's style sheet drops the selection's own painting, so it is given back.
    LstClient->setStyleSheet(QStringLiteral(
        "QTreeWidget::item { border: 1px solid #d0d0d0; } "
        "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
    // Matches the initial choice, "Tous les clients"; AppliquerSelectionClients shows the list
    // when the second choice is taken.
    LstClient->setVisible(false);
    LstClient->setEnabled(false);

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Générer factures"))
                         .bulle(QStringLiteral("Générer les factures pour l'année et la sélection client"))
                         .taille(160, 36);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler"))
                     .taille(110, 36);
    ColorerBouton(BtnEnregistrer, CouleursBouton::kAccent);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);

    setTabOrder(CbxAnnee, RGSelectionClient);
    setTabOrder(RGSelectionClient, LstClient);
    setTabOrder(LstClient, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);

    TblClient = new TSQuery(this);
    TblClient->setObjectName(QStringLiteral("TblClient"));
    TblClient->SetSQL(
        QStringLiteral("SELECT DISTINCT CLI_CODE, CLI_RAISOC, CIVILITE FROM CLIENT ORDER BY CLI_CODE"));

    // A change of year, even one typed character, takes the same path as the radio group: if the
    // list is shown, it is refilled and its ticks are cleared.
    RelierGarde(CbxAnnee, &QComboBox::currentTextChanged, this, [this] { AppliquerSelectionClients(); });
    RelierGarde(RGSelectionClient, &TRadioGroup::Click, this, [this] { AppliquerSelectionClients(); });
    // This signal also fires for changes of text or flags, not just for ticks, so code that fills
    // rows must block it.
    RelierGarde(LstClient, &QTreeWidget::itemChanged, this,
                [this](QTreeWidgetItem* item) { LstClientCheckboxClick(item); });
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmSelImpressionFactures::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmSelImpressionFactures::BtnAnnulerClick);
    // Gives the two buttons their first position, so it must come after their creation.
    tailler(false);
}

TFrmSelImpressionFactures::~TFrmSelImpressionFactures() = default;

void TFrmSelImpressionFactures::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A window can be shown several times, but the loading is done at the first show. The flag is
    // set before the call, so a failed load is not tried again at the next show.
    if (!montre_) {
        montre_ = true;
        DataAware::Guarded([this] { FormShow(); });
    }
}

void TFrmSelImpressionFactures::FormShow() {
    TblClient->Close();
    TblClient->Open();
    {
        // Clearing and filling the box would change its text and run AppliquerSelectionClients in
        // between; the call after this block does it once, with the box complete.
        const QSignalBlocker bloque(CbxAnnee);
        CbxAnnee->clear();
        const int annee = Clock::today().year();
        // The current year comes first: in 2024 the box offers 2024, 2023, 2022, 2021, 2020 and
        // 2019.
        for (int i = 0; i < 6; ++i)
            CbxAnnee->addItem(QString::number(annee - i));
        CbxAnnee->setCurrentIndex(0);
    }
    AppliquerSelectionClients();
    CbxAnnee->setFocus();
}

// Sizes the panel and the window together and keeps the buttons at a fixed distance from the
// bottom right corner. Without the list the buttons sit at y = 350 - 52 = 298, with it at 505 - 52
// = 453; their x stays at 300 and 470.
void TFrmSelImpressionFactures::tailler(bool liste) {
    const int hauteur = liste ? kFsHauteurListe : kFsHauteur;
    PnlSel->resize(PnlSel->width(), liste ? kFsPanneauListe : kFsPanneau);
    // The size is fixed, so the user cannot resize the window; each change of layout has to set it
    // again here.
    setFixedSize(kFsLargeur, hauteur);
    BtnEnregistrer->move(kFsLargeur - 300, hauteur - 52);
    BtnAnnuler->move(kFsLargeur - 130, hauteur - 52);
    // Grown with its list, the window is placed again so that it stays within a small screen.
    if (isVisible())
        PlacerDansEcran(this);
}

void TFrmSelImpressionFactures::AppliquerSelectionClients() {
    // Index 1 is the second caption given to the radio group; clientsChoisis relies on the same
    // order when it tests for 0.
    const bool liste = RGSelectionClient->ItemIndex() == 1;
    LstClient->setVisible(liste);
    LstClient->setEnabled(liste);
    tailler(liste);
    if (liste)
        RemplirListeClients();
}

void TFrmSelImpressionFactures::RemplirListeClients() {
    // Each setText, setFlags and setCheckState below would otherwise raise itemChanged and call
    // LstClientCheckboxClick for a row still being built.
    const QSignalBlocker bloque(LstClient);
    LstClient->clear();
    // With the query closed the list stays empty rather than keeping old rows.
    if (!TblClient->Active())
        return;
    // The cursor of TblClient is shared with clientsChoisis, so both start from First and neither
    // may count on the position it finds.
    for (TblClient->First(); !TblClient->Eof(); TblClient->Next()) {
        auto* item = new QTreeWidgetItem(LstClient);
        item->setText(0, fsTexte(*TblClient, "CLI_CODE"));
        item->setText(1, fsTexte(*TblClient, "CLI_RAISOC"));
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsEditable);
        // Setting a state is also what makes the box appear: Qt draws none for an item that is
        // checkable but has no check state.
        item->setCheckState(0, Qt::Unchecked);
    }
}

void TFrmSelImpressionFactures::LstClientCheckboxClick(QTreeWidgetItem* item) {
    // The tick and the selection of a row go together.
    const QSignalBlocker bloque(LstClient);
    // The tick drives the highlight here; clientsChoisis then reads the ticks, not the selection.
    item->setSelected(item->checkState(0) == Qt::Checked);
}

// Also reached by Escape. During a run it does nothing; the stop is asked for in the waiting
// window.
void TFrmSelImpressionFactures::BtnAnnulerClick() {
    if (!enCours_)
        close();
}

void TFrmSelImpressionFactures::closeEvent(QCloseEvent* e) {
    // A run in progress finishes (or is stopped from its waiting window) before the window goes.
    if (enCours_) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

// The dialog's reject path needs the same refusal as closeEvent, because genererClient still uses
// this window and its queries.
void TFrmSelImpressionFactures::reject() {
    if (!enCours_)
        TForm::reject();
}

// Returns the codes in the order of CLI_CODE, which is the order in which the run treats the
// clients. With nothing ticked the result is empty, and the run goes straight to its closing
// message with 0 documents.
QStringList TFrmSelImpressionFactures::clientsChoisis() const {
    QStringList codes;
    // All clients are read from the query and not from the list, which is filled only in selection
    // mode.
    if (RGSelectionClient->ItemIndex() == 0) {
        if (TblClient->Active())
            for (TblClient->First(); !TblClient->Eof(); TblClient->Next())
                codes << fsTexte(*TblClient, "CLI_CODE");
        return codes;
    }
    for (int i = 0; i < LstClient->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* item = LstClient->topLevelItem(i); item->checkState(0) == Qt::Checked)
            codes << item->text(0);
    return codes;
}

void TFrmSelImpressionFactures::BtnEnregistrerClick() {
    // suivant processes events during the run, so a click could come back in here; the flag
    // refuses a second run inside the first.
    if (enCours_)
        return;
    const std::optional<int> annee = AnneeLot(CbxAnnee->currentText());
    if (!annee) {
        MessageDlgErreur(kAnneeLotInvalide);
        CbxAnnee->setFocus();
        return;
    }
    const PeriodeLot periode = PeriodeAnnee(*annee);
    const QStringList clients = clientsChoisis();

    // Declared outside the block because the counts are read after the guards are gone. Its
    // lectures pointer is no longer valid by then.
    Bilan bilan;
    {
        // First in, last out: the objects below are destroyed in reverse order, so the waiting
        // window goes first, then the read transaction ends, and the controls come back last.
        FsRun run(enCours_, {PnlSel, BtnEnregistrer, BtnAnnuler});
        // No document of the run is a duplicate or a reminder, and a question the layouts ask
        // (the print language, the account of a transfer) is asked once for the whole run.
        WDuplicata = false;
        WPremiereRelance = WSecondeRelance = WDerniereRelance = false;
        TReponsesUniques reponses;
        // Hundreds of files: the disk is flushed once for the run, not at every file.
        EcritureGroupeePDF groupe;
        // Opened before the count, so that those queries share the transaction too.
        Lectures lectures(fsBasePrincipale());
        bilan.lectures = &lectures;

        int total = 0;
        {
            // The waiting window needs the total when it is created, so the hourglass covers the
            // count. Two clients with 12 and 3 documents give a bar of 15.
            HourglassGuard sablier;
            for (const QString& code : clients)
                total += donnees_->Compter(code, periode).Total();
        }
        AttenteGuard attente(TFenetreAttente::Validation, QString(), {total, true, 600});
        for (const QString& code : clients) {
            genererClient(code, periode, attente, bilan);
            // genererClient has already left its own loops on a stop; this keeps the following
            // clients from being opened.
            if (bilan.arret)
                break;
        }
    }
    const QString dossier = ParamChem ? ParamChem->WChemFacture() : QString();
    // Shown after a stop as well, with the number of files written up to then.
    MessageDlgInfo(QString::number(bilan.ecrits) +
                   QStringLiteral(" documents, les factures ont été générés dans le répertoire : ") +
                   dossier);
    if (bilan.absents > 0)
        MessageDlgInfo(
            QString::number(bilan.absents) +
            QStringLiteral(" acomptes et avoirs de la période n'ont pas été générés : leur mise en "
                           "page n'est pas encore disponible."));
    fsOuvrirDossier(dossier);
}

void TFrmSelImpressionFactures::afficher(AttenteGuard& attente, Bilan& bilan, const QString& texte) {
    // The timer is invalid until the first start, so the first call passes. Later, a call 40 ms
    // after the last repaint is dropped and one at 120 ms goes through. Nothing is lost for the
    // bar, since fait is a running total and not a step.
    if (bilan.affiche.isValid() && bilan.affiche.elapsed() < 100)
        return;
    attente.setTexte(texte);
    attente.setProgression(bilan.fait);
    bilan.affiche.start();
}

void TFrmSelImpressionFactures::suivant(AttenteGuard& attente, Bilan& bilan) {
    // Counted whether or not a file was written, because the bar's total includes the documents
    // without a layout.
    ++bilan.fait;
    // The one moment of the run where the user's click on "Annuler" is heard.
    if (bilan.lectures)
        bilan.lectures->suspendre();
    // The order around this call matters: the transaction is closed before events run and opened
    // again after them, and annulee is read last, once a click has had its chance to be handled.
    QCoreApplication::processEvents();
    if (bilan.lectures)
        bilan.lectures->reprendre();
    if (attente.annulee())
        bilan.arret = true;
}

void TFrmSelImpressionFactures::genererClient(const QString& cliCode, const PeriodeLot& periode,
                                              AttenteGuard& attente, Bilan& bilan) {
    TDonneesLot& d = *donnees_;
    // Must come before everything else: QrClient gives the name shown in the texts and is handed
    // to the invoice layout.
    d.OuvrirClient(cliCode);
    const QString pour = QStringLiteral(" pour le client ") + fsTexte(*d.QrClient, "CLI_RAISOC");
    afficher(attente, bilan, QStringLiteral("Génération des documents") + pour);
    TClientDataSet& lignes = central_.Cds(QStringLiteral("CdsLigFact"));

    // Each of the four parts sets the program-wide type before it opens its query; FsRun puts the
    // former value back at the end of the run.
    WTypeDoc = QStringLiteral("FA");
    d.OuvrirFactures(cliCode, periode);
    // The current row of q is itself the header given to the layout, so the query must not move or
    // be reopened before the file is written.
    for (TSQuery& q = *d.QrFactures; !q.Eof() && !bilan.arret; q.Next()) {
        const QString num = fsTexte(q, "DF_NUM");
        afficher(attente, bilan, QStringLiteral("Génération de la facture ") + num + pour);
        // The lines and options are loaded for this number before the layout is created over them.
        central_.ChargerLignesEdition(num, QStringLiteral("FA"));
        d.OuvrirOptions(num, QStringLiteral("FA"), q.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger());
        {
            // The inner block frees the layout before suivant pauses the transaction and lets
            // other events run.
            const std::unique_ptr<TFrmEFacture> edition = CreerEditionDocument(
                SortieEdition::PdfLot, q, *d.TblFactOpt, *d.TblTaxeSejour, *d.QrClient, false, this);
            EcrirePDFDocument(QStringLiteral("FA"), num, *edition->QRFactDev);
        }
        ++bilan.ecrits;
        suivant(attente, bilan);
    }

    // The deposits, the credit notes and the credit notes on a deposit, through the layouts their
    // subsystems register.
    auto autre = [&](const QString& type, const QString& num, const QString& texte,
                     const std::function<TDonneesEditionPdf()>& preparer) {
        afficher(attente, bilan, texte + pour);
        EditionConstruite edition;
        // preparer runs its queries only when a layout is registered for the type; otherwise they
        // would be read for nothing.
        if (EditionPdfDisponible(type)) {
            TDonneesEditionPdf donnees = preparer();
            // Filled in here for the three types, so the preparer functions give only their
            // datasets.
            donnees.DfType = type;
            donnees.DfNum = num;
            edition = CreerEditionPdf(this, donnees);
        }
        // The report is null when the type has no layout, and also when the creation returned
        // none; both count as absent.
        if (edition.report) {
            EcrirePDFDocument(type, num, *edition.report);
            ++bilan.ecrits;
        } else {
            ++bilan.absents;
        }
        // Frees the layout before events are processed, as the inner block does for invoices.
        edition = {};
        suivant(attente, bilan);
    };

    if (!bilan.arret) {
        WTypeDoc = QStringLiteral("AC");
        d.OuvrirAcomptes(cliCode, periode);
    }
    // The stop is tested before Eof: after a stop the query was not opened for this client and may
    // not be read. The same holds for the two loops below.
    for (TSQuery& q = *d.QrAcomptes; !bilan.arret && !q.Eof(); q.Next()) {
        const QString num = fsTexte(q, "DF_NUM"), facture = fsTexte(q, "DF_FACT_ASS");
        // The lambda captures by reference, which is sound because autre calls it before
        // returning, while num, facture and the row are still current.
        autre(QStringLiteral("AC"), num, QStringLiteral("Génération de l'acompte ") + num, [&] {
            d.OuvrirAcompte(num, facture, cliCode);
            TDonneesEditionPdf p;
            // The header comes from the query OuvrirAcompte has just opened for this number; the
            // loop's own query gives only the number and the associated invoice.
            p.Entete = d.QrFacture;
            p.Acompte = d.QrFactureAC;
            return p;
        });
    }

    if (!bilan.arret) {
        WTypeDoc = QStringLiteral("AV");
        d.OuvrirAvoirs(cliCode, periode);
    }
    for (TSQuery& q = *d.QrAvoirs; !bilan.arret && !q.Eof(); q.Next()) {
        const QString num = fsTexte(q, "DF_NUM");
        autre(QStringLiteral("AV"), num, QStringLiteral("Génération de l'avoir sur facture ") + num, [&] {
            central_.ChargerLignesEdition(num, QStringLiteral("AV"));
            // Selected after the load, so that the layout reads the lines in the order of this
            // index.
            lignes.SetIndexName(QStringLiteral("Ligne"));
            d.OuvrirOptions(num, QStringLiteral("AV"),
                            q.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger());
            d.OuvrirRemboursements(num);
            TDonneesEditionPdf p;
            // Here the loop's own row serves as header, so q has to stay on it until autre has
            // written the file.
            p.Entete = &q;
            p.Options = d.TblFactOpt;
            p.TaxeSejour = d.TblTaxeSejour;
            p.Remboursements = d.QrAvoirRbt_Edt;
            return p;
        });
    }

    if (!bilan.arret) {
        WTypeDoc = QStringLiteral("AA");
        d.OuvrirAvoirsAcomptes(cliCode, periode);
    }
    for (TSQuery& q = *d.QRAvoirsAcpt; !bilan.arret && !q.Eof(); q.Next()) {
        const QString num = fsTexte(q, "DF_NUM");
        autre(QStringLiteral("AA"), num, QStringLiteral("Génération de l'avoir d'acompte ") + num, [&] {
            // The header is opened apart, as for deposits. No lines or options are loaded for this
            // type.
            d.OuvrirDocument(num, QStringLiteral("AA"));
            d.OuvrirRemboursements(num);
            TDonneesEditionPdf p;
            p.Entete = d.QrFacture;
            p.Remboursements = d.QrAvoirRbt_Edt;
            return p;
        });
    }
}

void InstallerImpressionFactures() {
    EnregistrerOuvreur(QStringLiteral("TFrmSelImpressionFactures"), [](QWidget*) {
        // Tested when the window is asked for, not at registration, so the central module may be
        // created later; without it nothing opens.
        if (!MdBaseFactDev)
            return;
        // The widget passed to the opener is ignored: the window is created without a parent.
        CreerFicheSelect(FrmSelImpressionFactures,
                         [] { return new TFrmSelImpressionFactures(*MdBaseFactDev); });
    });
}
