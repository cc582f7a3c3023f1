/*
 * Runs the window of a supplier order: heading, status stamps, lines, global discount, delivery
 * and the commands that save, send, receive, pay, print or export it. The data lives in the module
 * passed in; the window binds controls to it, calls its operations and is told through
 * Observateurs when totals, lines or discount must be redrawn. AfficherBdc redraws the whole state
 * after a save, choosing between view and edit mode. Commands on lines go through shared actions
 * that open the line editor on a row already in insert or edit. fermeture_ marks a closing already
 * settled by a button; otherwise done drops the pending changes.
 */
#include "purchases/ui/FAjoutModBdCFour.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FAideFournisseur.h"
#include "common/ui/FAttenteExportProduit.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "payments/ui/ChampsPaiements.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataAware.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/ui/ChampsAchats.h"
#include "purchases/ui/FAchatBdCFour.h"
#include "purchases/ui/FAjoutBdcLiv.h"
#include "purchases/ui/FAjoutLigBdcFour.h"
#include "purchases/ui/FCommentBdCFou.h"
#include "purchases/ui/FReceptions.h"
#include "sales/ui/FSelDateAccept.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

using namespace FicheClient;
using namespace ChampsAchats;

namespace {
const QString kFormatTotal = QStringLiteral("### ##0.00");
// The delivery choices in the order of the radio group.
const char* const kLivraisons[] = {"E", "C", "S", "A"};

QCheckBox* tampon(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
                  const char* colonne) {
    QCheckBox* c = ControlesLies::caseLiee(parent, nom, texte, ds, colonne);
    // A stamp shows what the order is; the commands set it.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Both settings are needed: the attribute lets mouse clicks pass through, and having no focus
    // keeps the space bar from toggling the box. It stays enabled, so it is not greyed out.
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}
TSDBText* texteLie(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne) {
    auto* t = new TSDBText(parent);
    t->setObjectName(QString::fromLatin1(nom));
    t->SetDataField(ds, QString::fromLatin1(colonne));
    return t;
}
} // namespace

// Builds the controls, then the actions, then the module's hooks, and ends with AfficherBdc, which
// touches nearly all of them and so cannot run earlier.
TFrmAjoutModBdCFour::TFrmAjoutModBdCFour(TMdBdcFournisseur& md, ModeBdc mode, QWidget* parent)
    : TForm(parent), md_(&md), mode_(mode) {
    setObjectName(QStringLiteral("FrmAjoutModBdCFour"));
    setWindowTitle(QStringLiteral("Bon de commande fournisseur"));
    // Escape rejects and lands in done with fermeture_ still false, so pending changes are dropped
    // without a question.
    EchapFerme(Fermeture::Reject);
    // The module is told of view mode too; the destructor puts the flag back to false, as the
    // module can serve again afterwards.
    md_->FVisualisation = visualisation();
    QWidget* p = this;
    TDataSource* dsB = md_->DsBdc;

    // The heading.
    DBTNumero = texteLie(p, "DBTNumero", dsB, "DF_NUM");
    DBTNumero->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt;"));
    DBTFournisseur = texteLie(p, "DBTFournisseur", dsB, "FOU_RAISOC");
    DBTFournisseur->setStyleSheet(QStringLiteral("font-weight: bold;"));
    BtnSelectFour = Bouton(p, "BtnSelectFour", QStringLiteral("Sélectionner Fournisseur"))
                        .bulle(QStringLiteral("Sélectionner un fournisseur"))
                        .taille(180, 30)
                        .gris();
    DBTNumClient = texteLie(p, "DBTNumClient", dsB, "NUM_CLIENT");
    EdReference = saisie(p, "EdReference", dsB, "DF_REF", 60);
    EdDateFacture = ChampDate(p, "EdDateFacture", dsB, "DF_DATE");
    LblAnnulation = new QLabel(QStringLiteral("BON DE COMMANDE ANNULE"), p);
    LblAnnulation->setObjectName(QStringLiteral("LblAnnulation"));
    LblAnnulation->setStyleSheet(
        QStringLiteral("color: rgb(24, 90, 156); font-weight: bold; font-size: 14pt;"));
    auto* entete = new QFormLayout;
    entete->addRow(QStringLiteral("BdC N°"), ligne({DBTNumero, LblAnnulation}, true));
    entete->addRow(QStringLiteral("Fournisseur *"), ligne({DBTFournisseur, BtnSelectFour}, true));
    entete->addRow(QStringLiteral("N° de Client"), DBTNumClient);
    entete->addRow(QStringLiteral("Référence *"), EdReference);
    entete->addRow(QStringLiteral("Date *"), ligne({EdDateFacture}, true));

    // The stamps.
    auto* gbEtat = new QGroupBox(QStringLiteral("Etat de la commande"), p);
    gbEtat->setObjectName(QStringLiteral("GbEtat"));
    ChkEnvoye = tampon(gbEtat, "ChkEnvoye", QStringLiteral("Commande envoyée"), dsB, "DF_CONFIRME");
    ChkRecepPart = tampon(gbEtat, "ChkRecepPart", QStringLiteral("Commande réceptionnée (partielle)"), dsB,
                          "DF_RECEP_PART");
    ChkRecepTot =
        tampon(gbEtat, "ChkRecepTot", QStringLiteral("Commande réceptionnée (totale)"), dsB, "DF_RECEP_TOT");
    ChkReglee = tampon(gbEtat, "ChkReglee", QStringLiteral("Règlement global effectué"), dsB, "DF_REGLEE");
    DBTDateConf = texteLie(gbEtat, "DBTDateConf", dsB, "DF_DATE_CONF");
    DBTDateRecepTot = texteLie(gbEtat, "DBTDateRecepTot", dsB, "DF_DATE_RECEP_TOT");
    DBTDateReglee = texteLie(gbEtat, "DBTDateReglee", dsB, "DF_DATE_REGLEE");
    auto* etat = new QGridLayout(gbEtat);
    etat->addWidget(ChkEnvoye, 0, 0);
    etat->addWidget(DBTDateConf, 0, 1);
    etat->addWidget(ChkRecepPart, 1, 0);
    etat->addWidget(ChkRecepTot, 2, 0);
    etat->addWidget(DBTDateRecepTot, 2, 1);
    etat->addWidget(ChkReglee, 3, 0);
    etat->addWidget(DBTDateReglee, 3, 1);

    // The lines.
    DbgFactDev =
        CreerGrille(p, "DbgFactDev", md_->DsLigFactAff,
                    {{QStringLiteral("ART_REF_FOURNISSEUR"), QStringLiteral("Réf. fournisseur"), {}, 120},
                     {QStringLiteral("ART_DESIGNATION_TXT"), QStringLiteral("Désignation"), {}, 300},
                     {QStringLiteral("ARt_QTE"), QStringLiteral("Qté ou Hr."), {}, 80},
                     {QStringLiteral("ART_UNITE"), QStringLiteral("Unité"), {}, 60},
                     {QStringLiteral("ART_PU"), QStringLiteral("P.U."), {}, 80},
                     {QStringLiteral("ART_NB_RECU"), QStringLiteral("Reçus"), {}, 70},
                     {QStringLiteral("DF_MNT_LIG"), QStringLiteral("Total Brut"), {}, 90},
                     {QStringLiteral("DF_TYPE_REMISE"), QStringLiteral("Type Remise"), {}, 90},
                     {QStringLiteral("DF_REMISE"), QStringLiteral("Remise"), {}, 70},
                     {QStringLiteral("DF_MNT_LIG_TTC"), QStringLiteral("Total Net"), {}, 90}});
    // The tooltip events of a table view arrive at its viewport, not at the view, so the filter
    // that shows the rich designation is installed there.
    DbgFactDev->viewport()->installEventFilter(this);
    BtnAjoutLigne =
        Bouton(p, "BtnAjoutLigne", QStringLiteral("Ajouter ligne de commande")).minimum(190, 30).gris();
    BtnModifLigne =
        Bouton(p, "BtnModifLigne", QStringLiteral("Modifier ligne de commande")).minimum(190, 30).gris();
    BtnSuppLigne =
        Bouton(p, "BtnSuppLigne", QStringLiteral("Supprimer ligne de commande")).minimum(190, 30).gris();
    BtnMonter = Bouton(p, "BtnMonter", QStringLiteral("Monter la ligne de commande")).minimum(190, 30).gris();
    BtnDescendre =
        Bouton(p, "BtnDescendre", QStringLiteral("Descendre la ligne de commande")).minimum(190, 30).gris();
    // Ties a shortcut and a button to one action. The button triggers the action instead of
    // running the command itself, so disabling the action blocks both ways, and the line state is
    // worked out again after each run.
    const auto action = [this](const char* nom, const QKeySequence& touche, QPushButton* bouton,
                               std::function<void()> faire) {
        auto* a = new QAction(this);
        a->setObjectName(QString::fromLatin1(nom));
        a->setShortcut(touche);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, faire] {
            // The command runs inside Guarded, and EtatLignes comes after it, so the buttons are
            // brought back in line with the rows even when the command was refused.
            DataAware::Guarded(faire);
            EtatLignes();
        });
        connect(bouton, &QPushButton::clicked, a, &QAction::trigger);
        return a;
    };
    ActCreer = action("ActCreer", ActionsListe::ToucheCreer(), BtnAjoutLigne, [this] { ActCreerExecute(); });
    ActModifier = action("ActModifier", ActionsListe::ToucheModifier(), BtnModifLigne,
                         [this] { ActModifierExecute(); });
    ActSupprimer = action("ActSupprimer", ActionsListe::ToucheSupprimer(), BtnSuppLigne,
                          [this] { ActSupprimerExecute(); });
    // Moves the current line one place up; the matching action below uses +1 for down. EtatLignes
    // disables them at the two ends of the list.
    ActMonter = action("ActMonter", QKeySequence(Qt::CTRL | Qt::Key_U), BtnMonter,
                       [this] { md_->DeplacerLigne(-1); });
    ActDescendre = action("ActDescendre", QKeySequence(Qt::CTRL | Qt::Key_D), BtnDescendre,
                          [this] { md_->DeplacerLigne(1); });
    // A double click goes through the actions, so it obeys the same locks as the buttons: in view
    // mode, where EtatLignes disables both, it does nothing.
    connect(DbgFactDev, &QTableView::doubleClicked, this,
            [this] { (md_->CdsLigFactAff->IsEmpty() ? ActCreer : ActModifier)->trigger(); });
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    // Moving with the navigation buttons runs EtatLignes, since the rank of the current line
    // decides whether it can go up or down.
    navigation_ = std::make_unique<BoutonsNavigation>(BoutonsNavigation::Creer(
        p, md_->CdsLigFactAff, [this] { EtatLignes(); }, nav));
    auto* barreLignes = new QHBoxLayout;
    navigation_->AjouterA(barreLignes);
    barreLignes->addStretch();
    // On a narrow screen the window scrolls rather than cutting the captions.
    for (QPushButton* b : {BtnAjoutLigne, BtnModifLigne, BtnSuppLigne, BtnMonter, BtnDescendre}) {
        b->setMinimumWidth(b->sizeHint().width());
        barreLignes->addWidget(b);
    }

    // The totals and the global discount.
    HCMntTotHT = ControlesLies::libelle(p, "HCMntTotHT");
    HCMntTot = ControlesLies::libelle(p, "HCMntTot");
    // Right-aligned with a common minimum width, so that the two amounts line up under each other.
    for (QLabel* l : {HCMntTotHT, HCMntTot}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
        l->setMinimumWidth(120);
    }
    EdTypeRemPrinc = listeLiee(p, "EdTypeRemPrinc", dsB, "DF_TYPE_REMISE", md_->DsTypeRemise,
                               "DF_TYPE_REMISE", "DF_REMISE_LIB");
    EdRemise = ChampMontant(p, "EdRemise", dsB, "DF_REMISE", 9, 2, false);
    EdRemise->setToolTip(QStringLiteral("Remise sur le montant de la facture "));
    LblUTRemise = ControlesLies::libelle(p, "LblUTRemise");
    auto* totaux = new QFormLayout;
    totaux->addRow(QStringLiteral("Total"), ligne({HCMntTotHT, new QLabel(QStringLiteral("€"), p)}, true));
    totaux->addRow(QStringLiteral("Remise"), ligne({EdTypeRemPrinc, EdRemise, LblUTRemise}, true));
    totaux->addRow(QStringLiteral("Net à payer"),
                   ligne({HCMntTot, new QLabel(QStringLiteral("€"), p)}, true));

    // The delivery.
    RgLivraison =
        new TRadioGroup(QStringLiteral("RgLivraison"), QStringLiteral("Livraison *"),
                        {QStringLiteral("Entreprise"), QStringLiteral("Client"),
                         QStringLiteral("Enlèvement direct par nos soins"), QStringLiteral("Autres")},
                        p, 2);
    RgLivraison->setToolTip(QStringLiteral("Sélectionner l'adresse de livraison de vos produits"));
    LblAdresseLivraison = ControlesLies::libelle(p, "LblAdresseLivraison");
    LblAdresseLivraison->setWordWrap(true);
    auto* livraison = new QVBoxLayout;
    livraison->addWidget(RgLivraison);
    livraison->addWidget(new QLabel(QStringLiteral("Adresse de livraison :"), p));
    livraison->addWidget(LblAdresseLivraison);

    // The commands.
    const auto commande = [p](const char* nom, const QString& texte, const QString& bulle) {
        return static_cast<QPushButton*>(Bouton(p, nom, texte).bulle(bulle).minimum(100, 34).gris());
    };
    BtnCommentaire = commande("BtnCommentaire", QStringLiteral("Commentaire"),
                              QStringLiteral("Cliquer sur ce bouton pour ajouter un commentaire"));
    BtnImprimer = commande("BtnImprimer", QStringLiteral("Imprimer"),
                           QStringLiteral("Imprimer le bon de commande fournisseur"));
    BtnApercu = commande("BtnApercu", QStringLiteral("Aperçu"), QString());
    BtnFermer = commande("BtnFermer", QStringLiteral("Fermer"), QString());
    BtnAnnuler = commande("BtnAnnuler", QStringLiteral("Annuler"), QString());
    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Enregistrer")).minimum(100, 34).accent();
    BtnEnvoyer =
        commande("BtnEnvoyer", QStringLiteral("Envoyé"),
                 QStringLiteral("Cliquer sur ce bouton pour indiquer que le bon de commande a été envoyé à "
                                "votre fournisseur"));
    BtnReglement = commande(
        "BtnReglement", QStringLiteral("Régler"),
        QStringLiteral("Cliquez sur ce bouton pour générer le réglement dans le registre des achats"));
    BtnReception =
        commande("BtnReception", QStringLiteral("Réception"),
                 QStringLiteral("Cliquer sur ce bouton pour indiquer que vos produits ont été réceptionnés "
                                "(reception partielle ou totale)"));
    BtnB2B = commande("BtnB2B", QStringLiteral("Export B2B"),
                      QStringLiteral("Exporter la référence de l'article et la quantité sous Excel - permet "
                                     "l'importation de données pour vos fournisseurs en B2B"));
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnFermerClick);
    RelierGarde(BtnSelectFour, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnSelectFourClick);
    RelierGarde(BtnCommentaire, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnCommentaireClick);
    RelierGarde(BtnEnvoyer, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnEnvoyerClick);
    RelierGarde(BtnReglement, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnReglementClick);
    RelierGarde(BtnReception, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnReceptionClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnImprimerClick);
    RelierGarde(BtnApercu, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnApercuClick);
    RelierGarde(BtnB2B, &QPushButton::clicked, this, &TFrmAjoutModBdCFour::BtnB2BClick);
    // Connected by hand because the group has its own Click signal with an index; Guarded gives it
    // the protection that RelierGarde gives the buttons.
    connect(RgLivraison, &TRadioGroup::Click, this,
            [this](int i) { DataAware::Guarded([&] { RgLivraisonClick(i); }); });
    auto* commandes = new QHBoxLayout;
    for (QPushButton* b : {BtnCommentaire, BtnImprimer, BtnApercu, BtnB2B})
        commandes->addWidget(b);
    commandes->addStretch();
    for (QPushButton* b : {BtnEnvoyer, BtnReglement, BtnReception})
        commandes->addWidget(b);
    commandes->addSpacing(16);
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer})
        commandes->addWidget(b);

    auto* haut = new QHBoxLayout;
    haut->addLayout(entete, 3);
    haut->addWidget(gbEtat, 2, Qt::AlignTop);
    auto* milieu = new QHBoxLayout;
    milieu->addLayout(livraison, 3);
    milieu->addStretch();
    milieu->addLayout(totaux, 2);
    auto* v = new QVBoxLayout(p);
    v->addLayout(haut);
    v->addWidget(DbgFactDev, 1);
    v->addLayout(barreLignes);
    v->addLayout(milieu);
    v->addWidget(noteObligatoires(p));
    v->addLayout(commandes);
    resize(1280, 720);
    // The line's navigation under the grid, the delivery's four choices together.
    Tabulation({BtnSelectFour,
                EdReference,
                EdDateFacture,
                DbgFactDev,
                navigation_->first,
                navigation_->prec,
                navigation_->suiv,
                navigation_->last,
                BtnAjoutLigne,
                BtnModifLigne,
                BtnSuppLigne,
                BtnMonter,
                BtnDescendre,
                RgLivraison->Item(0),
                RgLivraison->Item(1),
                RgLivraison->Item(2),
                RgLivraison->Item(3),
                EdTypeRemPrinc,
                EdRemise,
                BtnCommentaire,
                BtnImprimer,
                BtnApercu,
                BtnB2B,
                BtnEnvoyer,
                BtnReglement,
                BtnReception,
                BtnEnregistrer,
                BtnAnnuler,
                BtnFermer});

    // Set once the controls exist, just before the first display. The lambdas hold this window and
    // are cleared in the destructor.
    ObservateursBdc& o = md_->Observateurs;
    o.AfficherTotaux = [this] { AfficherTotaux(); };
    o.EtatLignes = [this] { EtatLignes(); };
    o.MontrerTypeRemise = [this](TypeRemise) { MontrerTypeRemise(); };
    o.MontrerControle = [this](const QString& nom) { Montrer(this, nom); };
    AfficherBdc();
}

// The module goes on living after the window: its hooks must no longer reach destroyed controls,
// and the view flag must not leak into its next use.
TFrmAjoutModBdCFour::~TFrmAjoutModBdCFour() {
    ObservateursBdc& o = md_->Observateurs;
    o.AfficherTotaux = nullptr;
    o.EtatLignes = nullptr;
    o.MontrerTypeRemise = nullptr;
    o.MontrerControle = nullptr;
    md_->FVisualisation = false;
}

// Brings the whole window in line with the order. Used at construction and after each save through
// BtnEnregistrerClick, as a save can change what is allowed.
void TFrmAjoutModBdCFour::AfficherBdc() {
    TDataSet& b = *md_->TblBdc;
    LblAnnulation->setVisible(ChampVrai(b, "DF_ANNULEE"));
    if (visualisation())
        EtatConsultation();
    else
        EtatModification();
    AfficherLivraison();
    // The queries are run again before EdTypeRemPrinc is refilled from one of them. The unit and
    // article type queries serve the line editor.
    for (TSQuery* q : {md_->QrTypeRemise, md_->QrUnite, md_->QrTypeArt}) {
        q->Close();
        q->Open();
    }
    EdTypeRemPrinc->RefreshList();
    AfficherTotaux();
    // Decides alone whether the discount amount can be typed when editing: EtatModification leaves
    // EdRemise out, so this call has to follow it.
    MontrerTypeRemise();
    // Print and preview follow the supplier order's layout, when the program has it.
    BtnImprimer->setEnabled(ImpressionDocumentDisponible(QStringLiteral("CF")) ||
                            ChoixImpressionDocumentDisponible(QStringLiteral("CF")));
    BtnApercu->setEnabled(ApercuDocumentDisponible(QStringLiteral("CF")));
    AfficherHint(*this, Bulles());
}

// Shows the delivery choice and the address stored for it. Both are read from the datasets, so it
// must be called after a change of supplier or delivery has been written there.
void TFrmAjoutModBdCFour::AfficherLivraison() {
    TDataSet& b = *md_->TblBdc;
    const QString choix = TexteChamp(b, "BDC_LIV");
    // Stays at -1 for an empty or unknown code, which leaves all four choices unselected.
    int index = -1;
    for (int i = 0; i < 4; ++i)
        if (choix == QLatin1String(kLivraisons[i]))
            index = i;
    {
        // Without the blocker, setting the index could run RgLivraisonClick, which rewrites the
        // delivery and may open a picker or the address dialog.
        const QSignalBlocker bloque(RgLivraison);
        RgLivraison->SetItemIndex(index);
    }
    TDataSet& a = *md_->TblBdcLIV;
    QStringList lignes;
    // Blank fields are skipped, so an address without a second line or a post box shows no gap.
    if (a.Active())
        for (const char* c :
             {"BDC_LIV_RAISOC", "BDC_LIV_ADR1", "BDC_LIV_ADR2", "BDC_LIV_LIEU_DIT", "BDC_LIV_BP"})
            if (!TexteChamp(a, c).trimmed().isEmpty())
                lignes << TexteChamp(a, c);
    // Postcode and town share a line, trimmed so that a missing one leaves no stray space: an
    // empty postcode with "Lyon" gives "Lyon". If the address dataset is closed, the label ends up
    // empty.
    if (a.Active())
        lignes << (TexteChamp(a, "BDC_LIV_CP") + QLatin1Char(' ') + TexteChamp(a, "BDC_LIV_VILLE")).trimmed();
    LblAdresseLivraison->setText(lignes.join(QLatin1Char('\n')));
}

// View mode: everything is locked first, then what a viewed order still allows is opened again.
// BtnEnregistrer and BtnAnnuler are in both lists, so the order of the two loops matters.
void TFrmAjoutModBdCFour::EtatConsultation() {
    TDataSet& b = *md_->TblBdc;
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtnSelectFour, EdReference, EdDateFacture, EdTypeRemPrinc, EdRemise,
                                         BtnEnregistrer, BtnAnnuler, RgLivraison, BtnEnvoyer})
        w->setEnabled(false);
    // A viewed order may still be received, and saved with its reception.
    const bool aRecevoir = !ChampVrai(b, "DF_RECEP_TOT");
    for (QWidget* w : std::initializer_list<QWidget*>{BtnReception, BtnEnregistrer, BtnAnnuler})
        w->setEnabled(aRecevoir);
    // Payment remains possible from view mode until the order is marked as paid.
    BtnReglement->setEnabled(!ChampVrai(b, "DF_REGLEE"));
    EtatLignes();
}

// Edit mode: the heading, discount type and delivery are open, while sending and receiving depend
// on how far the order has gone.
void TFrmAjoutModBdCFour::EtatModification() {
    TDataSet& b = *md_->TblBdc;
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtnSelectFour, EdTypeRemPrinc, EdReference, EdDateFacture,
                                         BtnEnregistrer, BtnAnnuler, RgLivraison, BtnReglement})
        w->setEnabled(true);
    // Sending is offered once: not for an order already confirmed, nor for one fully received
    // without having been marked as sent. A partial reception does not block it.
    BtnEnvoyer->setEnabled(!ChampVrai(b, "DF_CONFIRME") && !ChampVrai(b, "DF_RECEP_TOT"));
    // A partly received order can still be received; only a total reception closes the button.
    BtnReception->setEnabled(!ChampVrai(b, "DF_RECEP_TOT"));
    EtatLignes();
}

// Works out which line commands are possible from the number of rows shown, the rank of the
// current line and the mode. It runs after each line command, on navigation and whenever the
// module asks.
void TFrmAjoutModBdCFour::EtatLignes() {
    TClientDataSet& l = *md_->CdsLigFactAff;
    const int n = l.Active() ? l.DisplayRowCount() : 0;
    // DF_NB_LIG is used as the line's rank, counted from 1. With no rows it is taken as 0 and the
    // field is not read.
    const int rang = n > 0 ? l.FieldByName(QStringLiteral("DF_NB_LIG")).AsInteger() : 0;
    const bool deplacer = !visualisation() && n > 1;
    // With 3 lines, rank 1 can only go down, rank 2 both ways and rank 3 only up. A single line
    // cannot move, as n > 1 fails.
    const bool monter = deplacer && rang > 1;
    const bool descendre = deplacer && rang < n;
    // Action and button are set together: the action carries the shortcut, while the button shows
    // the state to the user.
    ActMonter->setEnabled(monter);
    BtnMonter->setEnabled(monter);
    ActDescendre->setEnabled(descendre);
    BtnDescendre->setEnabled(descendre);
    const bool ligne = !visualisation() && n > 0;
    for (QAction* a : {ActModifier, ActSupprimer})
        a->setEnabled(ligne);
    BtnModifLigne->setEnabled(ligne);
    BtnSuppLigne->setEnabled(ligne);
    ActCreer->setEnabled(!visualisation());
    BtnAjoutLigne->setEnabled(!visualisation());
    navigation_->Etat(&l);
}

// Both figures are computed by the module; the first is the total of the lines, the second the net
// amount to pay. Called by AfficherBdc and through the module's hook.
void TFrmAjoutModBdCFour::AfficherTotaux() {
    HCMntTotHT->setText(core::formatFloat(kFormatTotal, md_->TotalLignes()));
    HCMntTot->setText(core::formatFloat(kFormatTotal, md_->MontantNetBdc()));
}

// Shows the unit of the global discount: "%" for type "P", the euro sign for "M", nothing for
// other types. The amount can be typed when a type other than "A" is set and the order is not
// being viewed.
void TFrmAjoutModBdCFour::MontrerTypeRemise() {
    const QString type = TexteChamp(*md_->TblBdc, "DF_TYPE_REMISE");
    LblUTRemise->setText(type == QLatin1String("P")   ? QStringLiteral("%")
                         : type == QLatin1String("M") ? QStringLiteral("€")
                                                      : QString());
    EdRemise->setEnabled(!visualisation() && !type.isEmpty() && type != QLatin1String("A"));
}

void TFrmAjoutModBdCFour::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A show that comes from the window system, such as a restore, must not take the focus away
    // from where the user was.
    if (e->spontaneous())
        return;
    (EdReference->isEnabled() ? static_cast<QWidget*>(EdReference) : DbgFactDev)->setFocus();
}

bool TFrmAjoutModBdCFour::eventFilter(QObject* objet, QEvent* e) {
    // The rich designation of the line under the mouse, over the designation column.
    if (DbgFactDev && objet == DbgFactDev->viewport() && e->type() == QEvent::ToolTip) {
        auto* aide = static_cast<QHelpEvent*>(e);
        const QModelIndex i = DbgFactDev->indexAt(aide->pos());
        TClientDataSet& l = *md_->CdsLigFactAff;
        // Column 1 is the designation in the order given to CreerGrille. Elsewhere the tip is
        // hidden and the event is consumed, so no other tip appears over the grid.
        if (!i.isValid() || i.column() != 1 || l.IsEmpty()) {
            QToolTip::hideText();
            return true;
        }
        QString riche;
        {
            // Reading another row means moving the dataset. The guard cuts the bound controls and
            // AfterScroll off for that time, so the grid does not jump and the line handlers do
            // not run for a mere hover.
            THandlerGuard garde;
            garde.DisableControls(l);
            garde.Detach(l.AfterScroll);
            const int avant = l.RecNo();
            // Grid rows count from 0 and records from 1: the fifth row shown, index 4, is record
            // 5.
            l.SetRecNo(i.row() + 1);
            riche = TexteChamp(l, "ART_DESIGNATION");
            // The current line must be the same as before the hover, since the line commands act
            // on it. The guard is still in force during this move back.
            l.SetRecNo(avant);
        }
        QToolTip::showText(aide->globalPos(), TexteRiche().EnHtml(riche), DbgFactDev);
        return true;
    }
    return TForm::eventFilter(objet, e);
}

// Two checks surround the picker: the first refuses before it opens if the supplier may not
// change, the second applies to the supplier chosen. Leaving the picker changes nothing.
void TFrmAjoutModBdCFour::BtnSelectFourClick() {
    AppliquerControle(md_->ControleChangementFournisseur(), md_->Observateurs.MontrerControle);
    const auto choix = SelectFournisseur();
    if (!choix)
        return;
    AppliquerControle(md_->ChoisirFournisseur(choix->code), md_->Observateurs.MontrerControle);
    // With "S", collection by the company itself, the delivery depends on the supplier, so the
    // choice is made again for the new one. The other choices are left as they are.
    if (TexteChamp(*md_->TblBdc, "BDC_LIV") == QLatin1String("S"))
        md_->ChoisirLivraison(QStringLiteral("S"));
    AfficherLivraison();
}

// Writes the choice to the order and asks for what it needs: a client for "C", a typed address for
// "A". The other two need nothing more.
void TFrmAjoutModBdCFour::RgLivraisonClick(int index) {
    // Indexes outside the four choices, such as -1 for no selection, would read beyond
    // kLivraisons.
    if (index < 0 || index > 3)
        return;
    const QString choix = QString::fromLatin1(kLivraisons[index]);
    if (choix == QLatin1String("C")) {
        const auto client = SelectClient();
        // When the client picker is left, the choice is still recorded, but without a client code.
        md_->ChoisirLivraison(choix, client ? std::optional<QString>(client->code) : std::nullopt);
    } else {
        // Runs before the address dialog, so that the module already knows the choice "A" when the
        // dialog opens on the delivery address.
        md_->ChoisirLivraison(choix);
        if (choix == QLatin1String("A")) {
            TFrmAjoutBdcLiv dlg(*md_, this);
            dlg.exec();
        }
    }
    AfficherLivraison();
    // The choice stays on "Client" when the picker was left.
    const QSignalBlocker bloque(RgLivraison);
    RgLivraison->SetItemIndex(index);
}

void TFrmAjoutModBdCFour::BtnCommentaireClick() {
    TDataSet& b = *md_->TblBdc;
    // The order is put in edit before the comment window opens, so that a typed comment can be
    // kept with it. A viewed order is left untouched.
    if (!visualisation() && !EnSaisie(b))
        b.Edit();
    TFrmCommentBdCFou dlg(*md_, this);
    dlg.exec();
}

// Saves first, then asks for the date. Cancelling the date leaves the order saved but not marked
// as sent; a save that throws stops before the date is asked.
void TFrmAjoutModBdCFour::BtnEnvoyerClick() {
    BtnEnregistrerClick();
    const auto date = SelectDateAccept(QStringLiteral("CF"), this);
    if (!date)
        return;
    md_->MarquerEnvoye(*date);
    BtnEnvoyer->setEnabled(false);
}

void TFrmAjoutModBdCFour::BtnReglementClick() {
    // Pending changes of the order are saved before a payment is prepared from it.
    if (EnSaisie(*md_->TblBdc))
        BtnEnregistrerClick();
    // Tested after the save, on the stored state. It is needed because EtatModification leaves the
    // button enabled even for a paid order.
    if (ChampVrai(*md_->TblBdc, "DF_REGLEE")) {
        MessageDlgErreur(QStringLiteral("Le règlement de ce bon de commande a déjà été effectué"));
        return;
    }
    if (!md_->NouveauReglement())
        return;
    AppContext.principale.WMajTdB = true;
    TFrmAchatBdCFour dlg(*md_, this);
    dlg.exec();
    // The payment may have changed the order, so the state is set again. In view mode both calls
    // run, and EtatConsultation must be the last, as it takes back what EtatModification opened.
    EtatModification();
    if (visualisation())
        EtatConsultation();
}

// Takes a partial reception in two steps, quantities then date. Leaving either one calls
// AnnulerReception, so quantities typed in the first step do not remain when the date is refused.
void TFrmAjoutModBdCFour::ControlerReception() {
    if (!SaisirReceptionPartielle(*md_, this)) {
        md_->AnnulerReception();
        return;
    }
    const auto date = SelectDateAccept(QStringLiteral("RT"), this);
    if (!date) {
        md_->AnnulerReception();
        return;
    }
    md_->ReceptionPartielle(*date);
}

// Chooses between total and partial reception. An order with a partial reception goes straight to
// the quantities; otherwise the user picks the type.
void TFrmAjoutModBdCFour::BtnReceptionClick() {
    TDataSet& b = *md_->TblBdc;
    // Saved first, so that the reception starts from the stored order and the flags below are read
    // after the save.
    if (EnSaisie(b))
        BtnEnregistrerClick();
    if (ChampVrai(b, "DF_RECEP_TOT")) {
        MessageDlgErreur(QStringLiteral("La réception des articles a déjà été réalisée"));
        return;
    }
    if (ChampVrai(b, "DF_RECEP_PART")) {
        ControlerReception();
        return;
    }
    const auto type = ChoisirTypeReception(this);
    if (!type)
        return;
    // Type 1 is the total reception: it needs a date but no quantities, and closes the button
    // since nothing is left to receive. Leaving the date picker changes nothing.
    if (*type == 1) {
        const auto date = SelectDateAccept(QStringLiteral("RT"), this);
        if (!date)
            return;
        md_->ReceptionTotale(*date);
        BtnReception->setEnabled(false);
    } else {
        ControlerReception();
    }
    EtatLignes();
}

// Saves and redraws. Sending, printing and previewing call it first, payment and reception when
// the order is in edit; an exception from the save stops them too.
void TFrmAjoutModBdCFour::BtnEnregistrerClick() {
    md_->EnregistrerBdc();
    AfficherBdc();
}

// Drops the changes and closes, after a confirmation if the setting asks for one. Without
// ParamGene there is no question.
void TFrmAjoutModBdCFour::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    md_->AnnulerBdc();
    // Marks the closing as settled, so that done does not cancel a second time.
    fermeture_ = true;
    reject();
}

// Offers to save when an order being edited has changes pending: yes saves them, no drops them.
// Either way the window then closes as accepted.
void TFrmAjoutModBdCFour::BtnFermerClick() {
    if (!visualisation() && md_->ModificationsEnCours()) {
        if (MessageDlgInfoAsk(QStringLiteral("Attention, des modifications sont en cours"),
                              QStringLiteral("Voulez-vous les enregistrer avant de quitter ?")))
            md_->EnregistrerBdc(); // a refused save keeps the window open
        else
            md_->AnnulerBdc();
    }
    // Set after the save on purpose of order: if the save throws, the flag stays false and a later
    // close by another way still cleans up in done.
    fermeture_ = true;
    accept();
}

// Common end of every way of closing. Cancelling comes before the refresh, because an order still
// in edit is not refreshed, nor is an empty or closed dataset.
void TFrmAjoutModBdCFour::done(int r) {
    // Closed any other way: nothing of the order stays pending.
    if (!fermeture_ && md_->ModificationsEnCours())
        md_->AnnulerBdc();
    if (md_->TblBdc->Active() && !md_->TblBdc->IsEmpty() && !EnSaisie(*md_->TblBdc))
        md_->Rafraichir();
    TForm::done(r);
}

// Adds a line: checks that it is allowed, warns if the supplier has no article, then appends the
// row and opens the line editor on it. Answering no to the warning leaves the list untouched.
void TFrmAjoutModBdCFour::ActCreerExecute() {
    AppliquerControle(md_->ControleActionLigne(TMdBdcFournisseur::ActionLigne::Ajout),
                      md_->Observateurs.MontrerControle);
    if (!md_->FournisseurAArticles() &&
        !MessageDlgInfoAsk(
            QStringLiteral(
                "Aucun article n'est référencé pour le fournisseur sélectionné dans votre base articles"),
            QStringLiteral("Voulez-vous continuer ?")))
        return;
    // The row is in insert before the editor is built, because the editor reads that state to tell
    // a new line from a changed one. It settles the row itself, by post or cancel.
    md_->CdsLigFactAff->Append();
    SaisieLigneBdcFournisseur(*md_, this);
}

// Same path for an existing line: the check comes before Edit, so a refused change leaves the row
// out of edit.
void TFrmAjoutModBdCFour::ActModifierExecute() {
    AppliquerControle(md_->ControleActionLigne(TMdBdcFournisseur::ActionLigne::Modification),
                      md_->Observateurs.MontrerControle);
    md_->CdsLigFactAff->Edit();
    SaisieLigneBdcFournisseur(*md_, this);
}

// The module's check comes before the confirmation, so the user is not asked about a deletion that
// would be refused. The question itself depends on the setting.
void TFrmAjoutModBdCFour::ActSupprimerExecute() {
    AppliquerControle(md_->ControleActionLigne(TMdBdcFournisseur::ActionLigne::Suppression),
                      md_->Observateurs.MontrerControle);
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(
            QStringLiteral(
                "Etes-vous certain de vouloir supprimer cet article du bon de commande fournisseur ?"),
            QString()))
        return;
    md_->SupprimerLigne();
}

// Shared by print and preview; avecChoix selects the route with options, otherwise the preview is
// shown. The order is saved first so that the document matches what is on screen.
void TFrmAjoutModBdCFour::editer(bool avecChoix) {
    BtnEnregistrerClick();
    // An order without a heading or without lines stops here, before any edition lines are loaded.
    if (md_->TblBdc->IsEmpty() || md_->CdsLigFactAff->IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Il n'y a rien à editer, le bon de commande n'est pas correctement renseigné"));
        return;
    }
    // Loaded before either output is started, since the document is designated by its number, type
    // and year.
    md_->ChargerLignesEdition();
    const TDocumentApercu document{.DfNum = md_->NumeroCourant(),
                                   .DfType = QStringLiteral("CF"),
                                   .IdExercice = WExercice,
                                   .CliCode = TexteChamp(*md_->TblBdc, "FOU_CODE")};
    if (avecChoix)
        ImprimerDocumentAvecChoix(this, document);
    else
        AfficherApercuDocument(this, document);
}

void TFrmAjoutModBdCFour::BtnImprimerClick() {
    editer(true);
    AppContext.principale.WMajTdB = true;
}

void TFrmAjoutModBdCFour::BtnApercuClick() {
    editer(false);
}

void TFrmAjoutModBdCFour::BtnB2BClick() {
    // Refused on an empty list, so neither the folder nor the progress window is created for
    // nothing.
    if (md_->CdsLigFactAff->IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Vous devez saisir des lignes dans votre bon de commande fournisseur pour "
                           "pouvoir générer votre fichier B2B"));
        return;
    }
    // Read once and handed to the export, which thus works with a single moment from start to end.
    const QDateTime moment = Clock::now();
    const QString dossier = ParamChem ? ParamChem->WChemExportXls() : QDir::homePath();
    // Creates the folder with its missing parents; an existing one is no error.
    QDir().mkpath(dossier);
    const bool titres =
        MessageDlgInfoAsk(QStringLiteral("Voulez-vous exporter les titres de colonnes ?"), QString());
    TFrmAttenteExportProduit attente(this);
    attente.Progress();
    // Shows 0 out of the number of lines until the export reports its first step.
    attente.Compteurs(0, md_->CdsLigFactAff->DisplayRowCount());
    md_->ExporterB2B(dossier, titres, moment, [&attente](int fait, int total) {
        attente.Compteurs(fait, total);
        // Spreads the steps from 0 to 100: with 5 lines, the first gives 0, the third (3 - 1) *
        // 100 / 4 = 50 and the fifth 100. A single line gives 100 directly, which avoids a
        // division by zero.
        attente.StepProgress(total <= 1 ? 100 : int(std::lround((fait - 1) * 100.0 / (total - 1))));
    });
    // Closed before the final message, so that the progress window does not stay on screen behind
    // it.
    attente.close();
    MessageDlgInfo(QStringLiteral("Votre fichier Excel a été exporté dans le répertoire ") + dossier);
}

// Modal, with the window living on the stack: when this returns, the destructor has already
// released the module's hooks and its view flag.
int OuvrirEditeurBdc(TMdBdcFournisseur& md, ModeBdc mode, QWidget* parent) {
    TFrmAjoutModBdCFour dlg(md, mode, parent);
    return dlg.exec();
}
