/*
 * Builds a window that lists credit notes on deposits, with three search fields above a grid and
 * buttons to refund, delete, renumber and print the current row. The rows come from the query
 * mdAA_->TblFactureAA, which the model, the navigation bar and the button handlers share, so its
 * current record decides what an action applies to. Searches and successful changes go back
 * through Filtrer, which reopens the query and then recomputes the buttons. Refunds and deletions
 * also raise a flag in AppContext.principale, and closing the window calls the refresh that goes
 * with it.
 */
#include "sales/ui/FFactures_AA.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DataSource.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/ListeDocuments.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFactures_AA.h"
#include "sales/ui/FenetreListeDocuments.h"
#include "sales/ui/ModeleDocuments.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace FenetreListeDocuments;
using namespace ListeDocuments;

namespace {

// Decodes the literal as UTF-8, which the accented labels and the "N°" captions need to display
// correctly.
QString la(const char* texte) {
    return QString::fromUtf8(texte);
}

// Leaves a query that is already active untouched, so it is not opened a second time.
void ouvrirSiFerme(TSQuery& q) {
    if (!q.Active())
        q.Open();
}

} // namespace

// Creates the data modules first, then the widgets, the connections and the layouts. No search is
// run here: the first one waits for showEvent.
TFrmFactures_AA::TFrmFactures_AA(QWidget* parent)
    : TForm(parent), mdAA_(new TMdFactures_AA(this)), md_(new TMdFactures(this)) {
    setObjectName(QStringLiteral("FrmFactures_AA"));
    setWindowTitle(la("Liste des avoirs d'acompte"));
    resize(1000, 600);
    // Cleared on opening, so that a true value later on comes from a refund or a deletion made
    // since then.
    AppContext.principale.WMajTdB = false;
    EchapAppelle([this] { BtnFermerClick(); });
    // These two lookups belong to md_, the module handed to the refund dialog, and are opened
    // before any refund can start.
    ouvrirSiFerme(md_->Requete(QStringLiteral("QrTypePaiement")));
    ouvrirSiFerme(md_->Requete(QStringLiteral("QrBanque")));

    auto* titre = TitreListe(this, la("Liste des avoirs d'acompte"));

    // The three search fields share this one delay, so it has to exist before the first call to
    // recherche, which reads the member at that moment.
    delaiRecherche_ = DelaiRecherche(this, [this] { Filtrer(); });
    const auto recherche = [this](const char* nom, int longueur, const char* bulle, int largeur) {
        return ChampRecherche(this, delaiRecherche_, nom, longueur, la(bulle), largeur);
    };
    EdRechNum = recherche("EdRechNum", 15, "Saisir le N° de l'avoir ou une partie de celui recherché", 130);
    EdRechAcpt = recherche("EdRechAcpt", 15,
                           "Saisir le N° de la facture d'acompte ou une partie de celui recherché", 130);
    EdRechClient =
        recherche("EdRechClient", 7, "Saisir le code du client ou une partie de celui recherché", 100);

    DbgAcompte = GrilleListe(this, "DbgAcompte");
    auto* modele = new ModeleDocuments(mdAA_->DsFactureAA, &StyleAvoirAcompte, DbgAcompte);
    modele->FormatMontant(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    // Column positions matter: counting from 0, DF_ANNULEE is number 8, the index hidden below.
    // Adding or moving a column before it means changing that index too, otherwise another column
    // disappears.
    modele->SetColumns(
        {{QStringLiteral("DF_NUM"), la("N° Avoir"), {}, 130},
         {QStringLiteral("AC"), la("N° Acompte"), {}, 130},
         {QStringLiteral("CLI_CODE"), la("Client"), {}, 90},
         {QStringLiteral("CLI_RAISOC"), la("Raison Sociale"), {}, 300},
         {QStringLiteral("DF_MONTANT"), la("Montant"), Qt::AlignRight | Qt::AlignVCenter, 100},
         {QStringLiteral("DF_VALIDE"), la("Validé"), Qt::AlignCenter, 60, QStringLiteral("T")},
         {QStringLiteral("DF_REGLEE"), la("Réglé"), Qt::AlignCenter, 60, QStringLiteral("T")},
         {QStringLiteral("DF_DATE_REGLEE"), la("Le..."), {}, 90},
         {QStringLiteral("DF_ANNULEE"), la("Annulé"), Qt::AlignCenter, 0, QStringLiteral("T")}});
    modele->AttachView(DbgAcompte);
    // The cancelled deposit shows in the row's style, not as a column.
    DbgAcompte->setColumnHidden(8, true);
    connect(DbgAcompte, &QTableView::clicked, this, [this] { MajBoutons(); });
    // Catches moves of the current record that do not come from a click in the grid. The lambda
    // holds a bare this, which is why the destructor removes it.
    mdAA_->TblFactureAA->AfterScroll = [this](TDataSet&) { MajBoutons(); };

    BtnEncaisser = Bouton(this, "BtnEncaisser", la("Rembourser"))
                       .bulle(la("Enregistrer le remboursement de l'avoir"))
                       .taille(120, 34)
                       .accent();
    BtnSupprimer =
        Bouton(this, "BtnSupprimer", la("Supprimer")).bulle(la("Supprimer l'avoir")).taille(120, 34).gris();
    BtnModifierNumFact = Bouton(this, "BtnModifierNumFact", la("Modifier Numéro"))
                             .bulle(la("Modifier le numéro de l'avoir"))
                             .taille(130, 34)
                             .gris();
    BtnImprimer = Bouton(this, "BtnImprimer", la("Imprimer"))
                      .bulle(la("Imprimer, visualiser ou envoyer l'avoir par courriel"))
                      .taille(120, 34)
                      .gris();
    BtnFermer = Bouton(this, "BtnFermer", la("Fermer")).bulle(la("Fermer la fenêtre")).taille(120, 34).gris();
    // Holds the enabled state for deletion: the Ctrl+Delete shortcut and the handler both test
    // this action, so MajBoutons must keep it in step with BtnSupprimer.
    ActSupprimer = new QAction(la("Supprimer"), this);
    ActSupprimer->setObjectName(QStringLiteral("ActSupprimer"));
    RelierGarde(ActSupprimer, &QAction::triggered, this, &TFrmFactures_AA::ActSupprimerExecute);
    RelierGarde(BtnSupprimer, &QPushButton::clicked, this, &TFrmFactures_AA::ActSupprimerExecute);
    RelierGarde(BtnEncaisser, &QPushButton::clicked, this, &TFrmFactures_AA::BtnEncaisserClick);
    RelierGarde(BtnModifierNumFact, &QPushButton::clicked, this, &TFrmFactures_AA::BtnModifierNumFactClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmFactures_AA::BtnImprimerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmFactures_AA::BtnFermerClick);
    // The second function is the condition for the shortcut, tied to the action so that the
    // keyboard cannot delete when the button is greyed out.
    Raccourci(
        Qt::Key_Delete, Qt::ControlModifier, [this] { ActSupprimerExecute(); },
        [this] { return ActSupprimer->isEnabled(); });

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    Navigation = BoutonsNavigation::Creer(
        this, mdAA_->TblFactureAA, [this] { MajBoutons(); }, options);

    auto* rech = new QHBoxLayout;
    const auto libelle = [this](const char* nom, const char* texte) { return Libelle(this, nom, la(texte)); };
    rech->addWidget(libelle("LblRechNum", "N° Avoir"));
    rech->addWidget(EdRechNum);
    rech->addSpacing(12);
    rech->addWidget(libelle("LblRechAcpt", "N° Acompte"));
    rech->addWidget(EdRechAcpt);
    rech->addSpacing(12);
    rech->addWidget(libelle("LblRechClient", "Client"));
    rech->addWidget(EdRechClient);
    rech->addStretch();
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnEncaisser, BtnSupprimer, BtnModifierNumFact, BtnImprimer, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titre);
    layout->addLayout(rech);
    layout->addWidget(DbgAcompte, 1);
    layout->addLayout(bas);
    setTabOrder(EdRechNum, EdRechAcpt);
    setTabOrder(EdRechAcpt, EdRechClient);
    setTabOrder(EdRechClient, DbgAcompte);
    // ParamGene may be null, in which case the hints are turned off.
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    // Has to come after Navigation and all the buttons are created, since it touches each of them.
    MajBoutons();
}

// The query and the widgets outlive this body, so a scroll during the rest of the teardown would
// otherwise call MajBoutons on a window already partly destroyed.
TFrmFactures_AA::~TFrmFactures_AA() {
    mdAA_->TblFactureAA->AfterScroll = nullptr;
}

// Loads the list on the first real show only. Spontaneous events come from the window system, for
// example when a minimised window is restored, and must not rerun the search.
void TFrmFactures_AA::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montree_ || e->spontaneous())
        return;
    montree_ = true;
    DataAware::Guarded([this] { Filtrer(); });
}

// Reads the current record as text, so callers first make sure that the query is open and not
// empty.
QString TFrmFactures_AA::champ(const char* nom) const {
    return mdAA_->TblFactureAA->FieldByName(QString::fromLatin1(nom)).AsString();
}

// Reopens the list with the three search texts as they stand. numero carries the credit note a
// caller has just handled; after a deletion none is passed, as that row is gone.
void TFrmFactures_AA::Filtrer(const QString& numero) {
    mdAA_->Ouvrir(EdRechNum->text(), EdRechAcpt->text(), EdRechClient->text(), numero);
    MajBoutons();
}

// Works from the current record. With a closed or empty list, vide is true, champ is not called
// and the rule function receives three empty strings; IsEmpty is asked only once the query is
// known to be active.
void TFrmFactures_AA::MajBoutons() {
    TSQuery* liste = mdAA_->TblFactureAA;
    Navigation.Etat(liste);
    const bool vide = !liste->Active() || liste->IsEmpty();
    const BoutonsAvoirAcompte b = EtatBoutonsAvoirAcompte(vide, vide ? QString() : champ("DF_VALIDE"),
                                                          vide ? QString() : champ("DF_REGLEE"),
                                                          vide ? QString() : champ("DF_ANNULEE"));
    // The refund and renumbering dialogs are reached through hooks that may be null; without its
    // hook the button stays disabled whatever the state of the row.
    BtnEncaisser->setEnabled(b.rembourser && DialoguesListeFenetres().SaisieRbtAvoir != nullptr);
    BtnSupprimer->setEnabled(b.supprimer);
    ActSupprimer->setEnabled(b.supprimer);
    BtnModifierNumFact->setEnabled(b.modifierNumero && DialoguesListeFenetres().ModifNumFact != nullptr);
    // The credit notes on deposits print once their layout is there.
    BtnImprimer->setEnabled(b.imprimer && ChoixImpressionDocumentDisponible(QStringLiteral("AA")));
}

void TFrmFactures_AA::BtnEncaisserClick() {
    TSQuery* liste = mdAA_->TblFactureAA;
    if (!liste->Active() || liste->IsEmpty())
        return;
    // Copied before the dialogs run, because the list is reopened at the end and the number is
    // needed to pass to Filtrer.
    const QString numero = champ("DF_NUM");
    // The question appears only for a draft. Refusing leaves here, before md_ has been prepared;
    // accepting carries on with the refund.
    if (TMdFactures_AA::Brouillon(numero) &&
        !MessageDlgInfoAsk(la("L'avoir est toujours à l'état \"brouillon\", vous devez le valider avant de "
                              "générer le remboursement de l'avoir"),
                           la("Voulez vous valider l'avoir ?")))
        return;
    // Must precede the dialog, which works on the same md_, and needs the list still on the chosen
    // row.
    PreparerRemboursementAA(*md_, *liste);
    // A missing hook or a cancelled entry leaves the flag as it was, yet the list is reloaded in
    // every case once the preparation has run.
    const auto& saisie = DialoguesListeFenetres().SaisieRbtAvoir;
    if (saisie && saisie(*md_, true))
        AppContext.principale.WMajTdB = true;
    Filtrer(numero);
}

// Reached from the button, the action and the shortcut, so it checks the enabled state and the
// list again itself.
void TFrmFactures_AA::ActSupprimerExecute() {
    TSQuery* liste = mdAA_->TblFactureAA;
    if (!ActSupprimer->isEnabled() || !liste->Active() || liste->IsEmpty())
        return;
    // Confirmation depends on a setting: if it is off, or if ParamGene is null, the deletion goes
    // ahead without a question.
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(la("Etes-vous certain de vouloir supprimer cet avoir ?"), {}))
        return;
    // A false result means that nothing is to be refreshed: the message is shown, and both the
    // flag and the list stay unchanged.
    if (!MdBaseFactDev->Supp_Avoir(champ("DF_NUM"))) {
        MessageDlgErreur(
            la("La suppression de l'avoir est impossible, un paiement partiel a été réalisé sur ce dernier"));
        return;
    }
    AppContext.principale.WMajTdB = true;
    Filtrer();
}

// Passes the current row, the document code, the refusal text for a validated credit note and a
// callback that reloads the list with the new number.
void TFrmFactures_AA::BtnModifierNumFactClick() {
    ModifierNumero(*mdAA_->TblFactureAA, QStringLiteral("AA"),
                   la("Vous ne pouvez pas modifier le numéro d'un avoir d'acompte validé"),
                   [this](const QString& nouveau) { Filtrer(nouveau); });
}

// Uses the same "AA" code as the availability test in MajBoutons; the two must stay identical for
// the button state to match what is printed.
void TFrmFactures_AA::BtnImprimerClick() {
    ImprimerDocument(this, *mdAA_->TblFactureAA, QStringLiteral("AA"));
}

// Goes through close() so that the button and the Escape key end in closeEvent like the title bar
// does.
void TFrmFactures_AA::BtnFermerClick() {
    close();
}

// Qt can deliver more than one close event to the same window, so fermee_ limits the refresh to
// the first.
void TFrmFactures_AA::closeEvent(QCloseEvent* e) {
    TForm::closeEvent(e);
    if (fermee_)
        return;
    fermee_ = true;
    RafraichirTableauBordSiModifie();
}
