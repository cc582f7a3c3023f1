/*
 * Lists the deposits, filters them by four search texts and launches what can be done on the
 * current one. The list is md_->TblFactureAC; the editor works on a separate query of the same
 * module, QrFactureAC, and mdFactures_ serves the steps that touch the invoice. Most actions
 * follow the same path: check the current row, copy its number, ask the user, call the deposit
 * logic, then FiltrerAcomptes reloads the list with that number. MajBoutons follows each reload
 * and row change. Actions that validate, correct, cash or credit a deposit also raise WMajTdB, in
 * view of the dashboard refresh on closing.
 */
#include "deposits/ui/FFactures_AC.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/ServicesReglements.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAideClient.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "deposits/core/MFactures_AC.h"
#include "deposits/ui/FAjoutModFacture_AC.h"
#include "deposits/ui/FConfCorrection.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DataSource.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataAware.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DispositionFluide.h"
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

#include <algorithm>

using namespace FenetreListeDocuments;

namespace {
// Plain literals, including those handed to the lambdas of the constructor, are converted here as
// UTF-8 because of their accents.
QString fl(const char* texte) {
    return QString::fromUtf8(texte);
}
} // namespace

// Both modules are created with the window as parent, so Qt deletes them with it. No list is
// loaded here: the rows come with the first showEvent, once every widget that MajBoutons touches
// exists.
TFrmFactures_AC::TFrmFactures_AC(QWidget* parent)
    : TForm(parent), md_(new TMdFactures_AC(this)), mdFactures_(new TMdFactures(this)) {
    setObjectName(QStringLiteral("FrmFactures_AC"));
    setWindowTitle(fl("Liste des factures d'acomptes"));
    resize(1180, 640);
    // Lowered on opening, so that only changes made from this window raise it again before
    // closeEvent.
    AppContext.principale.WMajTdB = false;
    EchapAppelle([this] { close(); });
    md_->OuvrirListesChoix();

    auto* titre = TitreListe(this, fl("Liste des factures d'acomptes"));

    // The four search fields share this one delay. When it fires, FiltrerAcomptes reads all four
    // texts together, whichever field was typed in.
    delaiRecherche_ = DelaiRecherche(this, [this] { FiltrerAcomptes(); });
    const auto recherche = [this](const char* nom, int longueur, const char* bulle, int largeur) {
        return ChampRecherche(this, delaiRecherche_, nom, longueur, fl(bulle), largeur);
    };
    EdRechNum = recherche("EdRechNum", 15, "Saisir le N° de l'acompte ou une partie de celui recherché", 130);
    EdFactAss =
        recherche("EdFactAss", 15, "Saisir le N° de la facture ou une partie de celui recherché", 130);
    EdRechClient =
        recherche("EdRechClient", 7, "Saisir le code du client ou une partie de celui recherché", 100);
    EdRechRaisoc = recherche("EdRechRaisoc", 64,
                             "Saisir la raison sociale du client ou une partie de celle recherchée", 220);

    DbgAcompte = GrilleListe(this, "DbgAcompte");
    // Only DF_FACT_ASS gets a text of its own, through the same TexteFactureAssociee that
    // BtnCorrigerClick uses to find out whether an invoice is attached.
    auto* modele = new ModeleDocuments(
        md_->DsTblFactureAC, &StyleAcompte, DbgAcompte, [](const QString& champ, const QVariant& v) {
            return champ == QLatin1String("DF_FACT_ASS") ? TexteFactureAssociee(v.toString()) : QString();
        });
    // The three parts of the picture are for positive, negative and zero amounts: a zero shows as
    // a single dash.
    modele->FormatMontant(QStringLiteral("### ##0.00;-### ##0.00;-"));
    modele->SetColumns(
        {{QStringLiteral("DF_NUM"), fl("N° Acompte"), {}, 130},
         {QStringLiteral("DF_FACT_ASS"), fl("N° Facture"), {}, 130},
         {QStringLiteral("CLI_CODE"), fl("Client"), {}, 80},
         {QStringLiteral("CLI_RAISOC"), fl("Raison Sociale"), {}, 260},
         {QStringLiteral("DF_MONTANT"), fl("Montant"), Qt::AlignRight | Qt::AlignVCenter, 100},
         {QStringLiteral("DF_VALIDE"), fl("Validé"), Qt::AlignCenter, 60, QStringLiteral("T")},
         {QStringLiteral("DF_REGLEE"), fl("Réglé"), Qt::AlignCenter, 60, QStringLiteral("T")},
         {QStringLiteral("DF_ANNULEE"), fl("Annulé"), Qt::AlignCenter, 60, QStringLiteral("T")},
         {QStringLiteral("DF_DATE_REGLEE"), fl("le..."), {}, 90},
         {QStringLiteral("DF_AC_AV_ASS"), fl("N° Avoir"), {}, 120}});
    modele->AttachView(DbgAcompte);
    connect(DbgAcompte, &QTableView::clicked, this, [this] { MajBoutons(); });
    // Double-clicking picks the action from the row: no row creates a deposit, a validated one is
    // viewed, a draft is edited. The last two still do nothing when MajBoutons has disabled their
    // action.
    RelierGarde(DbgAcompte, &QTableView::doubleClicked, this, [this] {
        if (!courant())
            ActCreerExecute();
        else if (champ("DF_VALIDE") == QLatin1String("T"))
            ActVisualiserExecute();
        else
            ActModifierExecute();
    });
    // Moving by keyboard or by the navigation buttons does not emit clicked, so the buttons also
    // follow the dataset itself. The handler uses Navigation and buttons created further down; the
    // list must therefore stay closed until the constructor is done.
    md_->TblFactureAC->AfterScroll = [this](TDataSet&) { MajBoutons(); };

    // The width is the larger of the one asked for and the caption plus 28 pixels: with 140 asked
    // and a caption measuring 150, the button is 178 wide.
    const auto bouton = [this](const char* nom, const char* texte, const char* bulle, int largeur) {
        auto* b = static_cast<QPushButton*>(
            Bouton(this, nom, fl(texte)).bulle(fl(bulle)).taille(largeur, 34).gris());
        // Never narrower than its caption in the current font.
        b->setFixedWidth(std::max(largeur, b->fontMetrics().horizontalAdvance(b->text()) + 28));
        return b;
    };
    BtnNouveau = bouton("BtnNouveau", "Créer", "Créer une nouvelle facture d'acompte", 90);
    BtnModifier = bouton("BtnModifier", "Modifier", "Modifier la facture d'acompte sélectionnée", 90);
    BtnVisualiser = bouton("BtnVisualiser", "Visualiser", "Visualiser la facture d'acompte sélectionnée", 90);
    BtnSupprimer = bouton("BtnSupprimer", "Supprimer", "Annuler la facture d'acompte sélectionnée", 90);
    BtnConfirmer = bouton("BtnConfirmer", "Valider l'acompte", "Valider la facture d'acompte", 130);
    BtnCorriger = bouton("BtnCorriger", "Corriger la facture", "Corriger la facture d'acompte validée", 140);
    BtnEncaisser = bouton("BtnEncaisser", "Encaisser l'acompte", "Enregistrer le paiement de l'acompte", 140);
    BtnAvoir =
        bouton("BtnAvoir", "Générer un avoir de l'acompte", "Créer l'avoir de la facture d'acompte", 200);
    BtnImprimer =
        bouton("BtnImprimer", "Imprimer le document", "Imprimer ou envoyer la facture d'acompte", 150);
    BtnModifierNumFact =
        bouton("BtnModifierNumFact", "Modifier Numéro", "Modifier le numéro de la facture d'acompte", 130);
    BtnQuitter = bouton("BtnQuitter", "Fermer", "Fermer la fenêtre", 90);

    // The shortcut and the button are both connected to the same handler, so they behave alike.
    // The button does not take its enabled state from the action, which is why MajBoutons sets the
    // two separately.
    const auto action = [this](const char* nom, const char* texte, QKeySequence touche,
                               void (TFrmFactures_AC::*h)(), QPushButton* b) {
        auto* a = new QAction(fl(texte), this);
        a->setObjectName(QString::fromLatin1(nom));
        a->setShortcut(touche);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        RelierGarde(a, &QAction::triggered, this, h);
        RelierGarde(b, &QPushButton::clicked, this, h);
        return a;
    };
    ActCreer = action("ActCreer", "Créer", QKeySequence(Qt::CTRL | Qt::Key_Insert),
                      &TFrmFactures_AC::ActCreerExecute, BtnNouveau);
    ActModifier = action("ActModifier", "Modifier", QKeySequence(Qt::CTRL | Qt::Key_M),
                         &TFrmFactures_AC::ActModifierExecute, BtnModifier);
    ActVisualiser = action("ActVisualiser", "Visualiser", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                           &TFrmFactures_AC::ActVisualiserExecute, BtnVisualiser);
    ActSupprimer = action("ActSupprimer", "Supprimer", QKeySequence(Qt::CTRL | Qt::Key_Delete),
                          &TFrmFactures_AC::ActSupprimerExecute, BtnSupprimer);
    RelierGarde(BtnConfirmer, &QPushButton::clicked, this, &TFrmFactures_AC::BtnConfirmerClick);
    RelierGarde(BtnCorriger, &QPushButton::clicked, this, &TFrmFactures_AC::BtnCorrigerClick);
    RelierGarde(BtnEncaisser, &QPushButton::clicked, this, &TFrmFactures_AC::BtnEncaisserClick);
    RelierGarde(BtnAvoir, &QPushButton::clicked, this, &TFrmFactures_AC::BtnAvoirClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmFactures_AC::BtnImprimerClick);
    RelierGarde(BtnModifierNumFact, &QPushButton::clicked, this, &TFrmFactures_AC::BtnModifierNumFactClick);
    RelierGarde(BtnQuitter, &QPushButton::clicked, this, [this] { close(); });

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    // Navigation gets MajBoutons as its callback, so moving through the list with these buttons
    // also updates the commands.
    Navigation = BoutonsNavigation::Creer(
        this, md_->TblFactureAC, [this] { MajBoutons(); }, options);

    auto* rech = new QHBoxLayout;
    const auto libelle = [this](const char* nom, const char* texte) { return Libelle(this, nom, fl(texte)); };
    rech->addWidget(libelle("LblRechNum", "N° Acompte"));
    rech->addWidget(EdRechNum);
    rech->addSpacing(10);
    rech->addWidget(libelle("LblFactAss", "N° Facture"));
    rech->addWidget(EdFactAss);
    rech->addSpacing(10);
    rech->addWidget(libelle("LblRechClient", "Client"));
    rech->addWidget(EdRechClient);
    rech->addSpacing(10);
    rech->addWidget(libelle("LblRechRaisoc", "Raison Sociale"));
    rech->addWidget(EdRechRaisoc);
    rech->addStretch();
    // The buttons wrap onto a second row on a narrow screen.
    auto* commandes = new DispositionFluide;
    for (QPushButton* b : {BtnNouveau, BtnModifier, BtnVisualiser, BtnSupprimer, BtnConfirmer, BtnCorriger,
                           BtnEncaisser, BtnAvoir, BtnModifierNumFact, BtnImprimer})
        commandes->addWidget(b);
    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnQuitter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titre);
    layout->addLayout(rech);
    layout->addWidget(DbgAcompte, 1);
    layout->addLayout(commandes);
    layout->addLayout(bas);
    setTabOrder(EdRechNum, EdFactAss);
    setTabOrder(EdFactAss, EdRechClient);
    setTabOrder(EdRechClient, EdRechRaisoc);
    setTabOrder(EdRechRaisoc, DbgAcompte);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    // First call, with the list not yet loaded: it sets the buttons for the case where there is no
    // current deposit.
    MajBoutons();
}

// md_ is a child object and is destroyed after this destructor, by the QObject base. Without the
// reset, a scroll raised while the dataset closes would call MajBoutons on a window already partly
// destroyed.
TFrmFactures_AC::~TFrmFactures_AC() {
    md_->TblFactureAC->AfterScroll = nullptr;
}

// Loads the list on the first show only. Spontaneous events come from the window system, for
// example when a minimised window is restored, and must not reload it.
void TFrmFactures_AC::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montree_ || e->spontaneous())
        return;
    montree_ = true;
    DataAware::Guarded([this] { FiltrerAcomptes(); });
}

// fermee_ keeps the dashboard refresh to a single run, even if the window receives more than one
// close event.
void TFrmFactures_AC::closeEvent(QCloseEvent* e) {
    TForm::closeEvent(e);
    if (fermee_)
        return;
    fermee_ = true;
    RafraichirTableauBordSiModifie();
}

// Reads the current row of the list, not the deposit open in the editor. Callers check courant()
// first.
QString TFrmFactures_AC::champ(const char* nom) const {
    return md_->TblFactureAC->FieldByName(QString::fromLatin1(nom)).AsString();
}

// Active is tested first, so IsEmpty is asked only of an open dataset.
bool TFrmFactures_AC::courant() const {
    return md_->TblFactureAC->Active() && !md_->TblFactureAC->IsEmpty();
}

// The texts go in the order deposit number, invoice number, client code, client name. numero is
// the deposit an action has just handled; the search delay and the first show pass none.
// MajBoutons is called here as well, so the buttons are right even when the reload triggers no
// AfterScroll.
void TFrmFactures_AC::FiltrerAcomptes(const QString& numero) {
    md_->OuvrirListe({EdRechNum->text(), EdFactAss->text(), EdRechClient->text(), EdRechRaisoc->text()},
                     numero);
    MajBoutons();
}

// Turns the state of the current deposit into button states. EtatBoutonsAcompte holds the business
// rules and accepts nullopt for "no row"; this method adds what depends on the application, such
// as a dialog, a payment service or a print layout being available. Handlers test these enabled
// states again, so a rule changed here also changes what they accept.
void TFrmFactures_AC::MajBoutons() {
    Navigation.Etat(md_->TblFactureAC);
    const std::optional<EtatAcompte> e =
        courant() ? std::optional<EtatAcompte>(LireEtatAcompte(*md_->TblFactureAC)) : std::nullopt;
    const BoutonsAcompte b = EtatBoutonsAcompte(e);
    const DialoguesListe& d = DialoguesListeFenetres();
    BtnConfirmer->setEnabled(b.valider);
    BtnCorriger->setEnabled(b.corriger);
    BtnModifier->setEnabled(b.modifier);
    // Modifying and viewing have a visibility of their own besides the enabled state, so a button
    // can be hidden rather than greyed.
    BtnModifier->setVisible(b.modifierVisible);
    ActModifier->setEnabled(b.modifier);
    BtnVisualiser->setEnabled(b.visualiser);
    BtnVisualiser->setVisible(b.visualiserVisible);
    ActVisualiser->setEnabled(b.visualiser);
    // Needs both the rule on the deposit and a registered number dialog; with ModifNumFact null
    // the button stays disabled.
    BtnModifierNumFact->setEnabled(b.modifierNumero && d.ModifNumFact != nullptr);
    BtnEncaisser->setEnabled(b.encaisser && ServicesReglements().AcompteDisponible());
    BtnAvoir->setEnabled(b.avoir);
    BtnSupprimer->setEnabled(b.supprimer);
    ActSupprimer->setEnabled(b.supprimer);
    // The deposits print once their layout is registered.
    BtnImprimer->setEnabled(b.imprimer && ChoixImpressionDocumentDisponible(QStringLiteral("AC")));
}

// Creates a deposit either attached to an unpaid invoice or for a client alone. Each choice the
// user leaves, and each NouvelAcompte that returns false, ends the method before the editor opens
// and without reloading the list.
void TFrmFactures_AC::ActCreerExecute() {
    const bool attache =
        MessageDlgInfoAsk(fl("Voulez-vous créer un acompte en attachement d'une facture existante ?"), {});
    // Gives the date of the new deposit: the one chosen through SelectDateFactAC, or today when
    // that function is not set or returns nothing. It is called only in the arguments of
    // NouvelAcompte, so the date is asked after the invoice or client is known.
    const auto dateEtNumero = [this]() {
        const auto& d = mdFactures_->Contexte().SelectDateFactAC;
        return (d ? d() : std::nullopt).value_or(Clock::today());
    };
    if (attache) {
        // Checked before the picker opens, so the user gets an explanation rather than an empty
        // selection.
        if (!md_->FacturesDisponibles()) {
            MessageDlgErreur(
                fl("La saisie d'un nouvel acompte est impossible, aucune facture permettant de réaliser "
                   "un acompte n'existe"));
            return;
        }
        const std::optional<FactureAcompte> f = SelectionnerFactureAcompte(this);
        if (!f)
            return;
        // A second unpaid deposit on the same invoice is allowed, but only after a confirmation.
        if (md_->AcompteNonRegle(f->numero) &&
            !MessageDlgInfoAsk(fl("Un acompte non réglé existe déjà pour cette facture"),
                               fl("Voulez-vous créer un nouvel acompte ?")))
            return;
        if (!md_->NouvelAcompte(f, f->cliCode, f->raisonSociale, dateEtNumero(),
                                mdFactures_->Contexte().SaisieNumFact))
            return;
    } else {
        const std::optional<TChoixTiers> c = SelectClient();
        if (!c || c->code.isEmpty())
            return;
        // nullopt in place of the invoice makes the deposit a stand-alone one; the client then
        // comes from the client picker.
        if (!md_->NouvelAcompte(std::nullopt, c->code, c->raisonSociale, dateEtNumero(),
                                mdFactures_->Contexte().SaisieNumFact))
            return;
    }
    // Read before the editor runs, since the number can be replaced there. If NumeroRemplace is
    // not empty afterwards, the list is reloaded with it; otherwise the number read here is used.
    const QString numero = md_->QrFactureAC->FieldByName(QStringLiteral("DF_NUM")).AsString();
    EditerAcompte(*md_, *mdFactures_, {OrigineAcompte::Liste, false}, this);
    const QString enregistre = md_->NumeroRemplace().isEmpty() ? numero : md_->NumeroRemplace();
    FiltrerAcomptes(enregistre);
}

// Shared by editing and viewing, which differ only by the flag passed to the editor. The number is
// copied first, as it serves to open the deposit in the module and then to reload the list.
void TFrmFactures_AC::ouvrirEditeur(bool visualisation) {
    if (!courant())
        return;
    const QString numero = champ("DF_NUM");
    // The list may show a deposit that can no longer be opened by its number; the editor is then
    // not shown.
    if (!md_->OuvrirAcompte(numero)) {
        MessageDlgErreur(fl("Facture d'acompte non trouvée"));
        return;
    }
    EditerAcompte(*md_, *mdFactures_, {OrigineAcompte::Liste, visualisation}, this);
    FiltrerAcomptes(numero);
}

// The action's state is tested here because a double-click on the grid calls this method directly,
// without going through the action.
void TFrmFactures_AC::ActModifierExecute() {
    if (ActModifier->isEnabled())
        ouvrirEditeur(false);
}

void TFrmFactures_AC::ActVisualiserExecute() {
    if (ActVisualiser->isEnabled())
        ouvrirEditeur(true);
}

// Validates the deposit alone when it has no invoice or when its invoice is already validated. If
// the invoice is still a draft, the user must agree to validate both; a refusal, or false from
// ValiderFactureEtAcompte, leaves the method without reloading.
void TFrmFactures_AC::BtnConfirmerClick() {
    if (!courant())
        return;
    const QString numero = champ("DF_NUM");
    const std::optional<FactureDeLAcompte> f = FactureAssociee(numero);
    if (!f || f->valide) {
        EnUneTransaction([&] { ValiderAcompte(numero); });
    } else {
        if (!MessageDlgInfoAsk(
                fl("La facture d'origine de l'acompte n'est pas validée, pour valider la facture "
                   "d'acompte vous devez la valider"),
                fl("Souhaitez-vous la valider ?")))
            return;
        if (!ValiderFactureEtAcompte(*mdFactures_, f->numero, numero))
            return;
    }
    AppContext.principale.WMajTdB = true;
    FiltrerAcomptes(numero);
}

// Takes a validated deposit back to a draft. The path depends on what has been paid on the
// attached invoice: with 300 paid, the dialog that warns of the release is shown and
// DevaliderAcompte gets true; with 0, a simple question is enough and it gets false. Both paths
// then reload the list.
void TFrmFactures_AC::BtnCorrigerClick() {
    if (!courant() || !BtnCorriger->isEnabled())
        return;
    const QString numero = champ("DF_NUM");
    const QString facture = TexteFactureAssociee(champ("DF_FACT_ASS"));
    // A deposit without an invoice has no invoice payments to look up, so it counts as 0 and takes
    // the simple path.
    const double paye = facture.isEmpty() ? 0 : MdBaseFactDev->Calcul_Montant_Regle(facture);
    if (paye != 0) {
        if (!ConfirmerCorrectionAcompte(this)) {
            MessageDlgInfo(fl("La correction de la facture d'acompte a été abandonnée"));
            return;
        }
        try {
            DevaliderAcompte(numero, facture, true);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception&) {
            MessageDlgErreur(
                fl("Une erreur s'est produite lors de la désaffectation du règlement sur cette facture "
                   "d'acompte et de la facture associée"));
            // After a failure the list is reloaded to show the stored state, and the dashboard
            // flag is not raised.
            FiltrerAcomptes(numero);
            return;
        }
        MessageDlgInfo(
            fl("Le(s) règlement(s) affecté(s) à cette facture d'acompte et de la facture associée ont été "
               "désaffectés"));
    } else {
        if (!MessageDlgInfoAsk(fl("Voulez-vous dévalider la facture ?"), {}))
            return;
        DevaliderAcompte(numero, facture, false);
    }
    AppContext.principale.WMajTdB = true;
    FiltrerAcomptes(numero);
}

// Checks the invoice, then the deposit, before any payment is prepared. The client's waiting
// payments are offered next: if there are some and the user accepts, they are handed to the
// payment service for allocation; with none, or after a no, the second call of
// PreparerEncaissementAcompte is used.
void TFrmFactures_AC::BtnEncaisserClick() {
    if (!courant() || !BtnEncaisser->isEnabled())
        return;
    const QString numero = champ("DF_NUM");
    const EtatAcompte e = LireEtatAcompte(*md_->TblFactureAC);
    const std::optional<FactureDeLAcompte> f = FactureAssociee(numero);
    // An attached deposit cannot be cashed while its invoice is a draft. The message names the
    // invoice, and nothing is changed.
    if (e.attache && !e.libre && f && !f->valide) {
        MessageDlgErreur(
            fl("La facture d'origine de l'acompte n'est pas validé, il est nécessaire de valider la "
               "facture N°") +
            f->numero + fl(" avant d'encaisser cet acompte."));
        return;
    }
    if (!e.valide &&
        !MessageDlgInfoAsk(fl("La facture d'acompte est toujours à l'état \"brouillon\", vous devez la "
                              "valider avant de générer l'encaissement de la facture"),
                           fl("Voulez vous valider la facture ?")))
        return;
    // The deposit's details are copied from the list row now, because the list is reloaded at the
    // end.
    const AcompteAEncaisser a = AcompteCourant(*md_->TblFactureAC);
    if (ReglementsEnAttente(a.cliCode) > 0 &&
        MessageDlgInfoAsk(fl("Des règlements de votre client sont en attente d’affectation"),
                          fl("Voulez-vous les affecter au règlement de cette facture ?"))) {
        PreparerEncaissementAcompte(*mdFactures_, a, false);
        ServicesReglements().RgltAAffecter(a.cliCode, a.facture, a.numero, QStringLiteral("AC"), false);
    } else {
        PreparerEncaissementAcompte(*mdFactures_, a, true);
    }
    // Reached whether or not an amount was cashed: the calls above return nothing that is tested
    // here.
    AppContext.principale.WMajTdB = true;
    FiltrerAcomptes(numero);
}

// Cancels the current deposit by a credit note, for both "Générer un avoir" and "Supprimer". It
// does not check that a row exists; its two callers do. The order is confirmation, date, number,
// then AvoirAcompte, so a refusal at any step creates nothing.
void TFrmFactures_AC::creerAvoir() {
    const QString numero = champ("DF_NUM");
    const bool paye = champ("DF_REGLEE") == QLatin1String("T");
    const QDate dateAcompte = md_->TblFactureAC->FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate();
    if (paye) {
        if (!MessageDlgInfoAsk(fl("L'acompte N°") + numero + fl(" a été réglé"),
                               fl("Confirmez-vous la création d'un avoir total pour cet acompte ?")))
            return;
    } else if (!MessageDlgInfoAsk(
                   fl("L'acompte N°") + numero + fl(" n'a pas été réglé"),
                   fl("Confirmez-vous la création d'un avoir d'annulation pour cet acompte ?"))) {
        return;
    }
    const auto& choisir = DialoguesListeFenetres().SelectDateFact;
    // A missing date dialog and one left without a choice both give nullopt, and today's date is
    // used.
    const std::optional<QDate> choisie = choisir ? choisir(QStringLiteral("AA")) : std::nullopt;
    const QDate date = choisie.value_or(Clock::today());
    // Only a date really chosen for a paid deposit is compared. For a deposit of 15 March, 10
    // March is refused, while 15 March itself is accepted since the comparison is strict.
    if (paye && choisie && dateAcompte > *choisie) {
        MessageDlgErreur(
            fl("La date de l'avoir ne peut être antérieure à la date de la facture, création de l'avoir "
               "impossible"));
        return;
    }
    // Asked last, once the date is accepted, because the number is requested for that date.
    // Without a number there is no credit note.
    const std::optional<NumeroNouveau> n = DemanderNumero(*mdFactures_, QStringLiteral("AA"), date);
    if (!n) {
        MessageDlgErreur(fl("L'avoir n'a pas été créé, aucun numéro ne lui a été donné"));
        return;
    }
    AvoirAcompte(numero, date, *n);
    AppContext.principale.WMajTdB = true;
    FiltrerAcomptes(numero);
}

void TFrmFactures_AC::BtnAvoirClick() {
    if (courant() && BtnAvoir->isEnabled())
        creerAvoir();
}

// RefusSuppressionAcompte returns the reason for a refusal, or an empty text when cancelling is
// possible. The confirmation here depends on the OpeConfSupp setting; creerAvoir then asks its own
// question in either case, so the user may have to confirm twice.
void TFrmFactures_AC::ActSupprimerExecute() {
    if (!courant() || !ActSupprimer->isEnabled())
        return;
    const QString refus = RefusSuppressionAcompte(LireEtatAcompte(*md_->TblFactureAC));
    if (!refus.isEmpty()) {
        MessageDlgErreur(refus);
        return;
    }
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(fl("Etes-vous certain de vouloir annuler cet acompte ?"), {}))
        return;
    // No deposit row is ever removed: it is cancelled by a credit note.
    creerAvoir();
}

// The refusal text and the reload are handed over to ModifierNumero. Its callback receives the new
// number, as the old one would no longer find the deposit in the list.
void TFrmFactures_AC::BtnModifierNumFactClick() {
    ModifierNumero(*md_->TblFactureAC, QStringLiteral("AC"),
                   fl("Vous ne pouvez pas modifier le numéro d'un acompte validé"),
                   [this](const QString& nouveau) { FiltrerAcomptes(nouveau); });
}

// Uses the same "AC" code that MajBoutons checks when it decides whether the print button is
// enabled.
void TFrmFactures_AC::BtnImprimerClick() {
    ImprimerDocument(this, *md_->TblFactureAC, QStringLiteral("AC"));
}
