#include "catalogue/ui/FAjoutModArticles_2.h"

#include "catalogue/ui/FSAPSelCodeActivite.h"
#include "common/ui/Navigation.h"

#include "catalogue/ui/FArtTarif.h"
#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Images.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/core/NumberPicture.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

QPointer<TFrmAjoutModArticles_2> FrmAjoutModArticles_2;

namespace {

const QString kTitre = QStringLiteral("Article / Prestation");
const QString kBiens = QStringLiteral("Biens");
const QString kServices = QStringLiteral("Services");
const QString kLibellePrixBiens = QStringLiteral("Prix d'achat ou Prix unitaire *");
const QString kLibellePrixServices = QStringLiteral("Frais associés à la prestation");
const QString kConfirmAnnulation = QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?");

// Tree nodes in their order, with the page each shows and the caption it gives the window.
struct NoeudMenu {
    const char* texte;
    int page;
    const char* titre;
};
const NoeudMenu kNoeuds[] = {
    {"Généralités", kPageArtGeneral, "Article / Prestation - Généralités"},
    {"Famille / Sous-Famille", kPageArtFamille, "Famille / Sous-famille"},
    {"Tarifs", kPageArtTarifs, "Article / Prestation - Tarifs"},
    {"Fournisseur", kPageArtFournisseur, "Article / Prestation - Fournisseur"},
    {"Gestion de stock", kPageArtStock, "Article / Prestation - Gestion de stock"},
    {"Serv. à la personne", kPageArtServPers, "Services à la personne"},
    {"Image", kPageArtImage, "Image produit"},
};

// Activity codes of the company whose articles are goods only, or services only.
bool CodeBiens(int a) {
    for (int c : {0, 5, 10, 15, 20, 30, 45, 55, 65})
        if (a == c)
            return true;
    return false;
}
bool CodeServices(int a) {
    for (int c : {3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67})
        if (a == c)
            return true;
    return false;
}
bool CodeMixte(int a) {
    for (int c : {1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66})
        if (a == c)
            return true;
    return false;
}

TDBAdvEdit* Saisie(TMdArticles* md_, QWidget* parent, const char* nom, const QString& champ,
                   const QString& bulle, TAdvEditType type = TAdvEditType::etString) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setEditType(type);
    e->setToolTip(bulle);
    e->SetDataField(md_ ? md_->DsArticles : nullptr, champ);
    return e;
}

TSDBLookupComboBox* Liste(TMdArticles* md_, QWidget* parent, const char* nom, const QString& champ,
                          TDataSource* liste, const QString& cle, const QString& texte,
                          const QString& bulle) {
    auto* c = new TSDBLookupComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->setToolTip(bulle);
    if (md_) {
        c->SetListSource(liste, cle, texte);
        c->SetDataField(md_->DsArticles, champ);
    }
    return c;
}

QCheckBox* Case(TMdArticles* md_, QWidget* parent, const char* nom, const QString& texte,
                const QString& champ, const QString& bulle) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->setToolTip(bulle);
    if (md_)
        FieldBinder::Bind(c, md_->DsArticles, champ);
    return c;
}

QLabel* Obligatoires(QWidget* parent, const char* nom) {
    auto* l = ControlesLies::libelle(parent, nom, QStringLiteral("* champs obligatoires"));
    QFont f = l->font();
    f.setItalic(true);
    l->setFont(f);
    return l;
}
} // namespace

TFrmAjoutModArticles_2::TFrmAjoutModArticles_2(TMdArticles& md, QWidget* parent, int mode,
                                               const QString& fouImpose, const QString& typeImpose)
    : TForm(parent), md_(&md), FMode(mode), FFouImpose(fouImpose), FTypeImpose(typeImpose) {
    setObjectName(QStringLiteral("FrmAjoutModArticles_2"));
    setWindowTitle(kTitre);
    EchapFerme(Fermeture::Reject);
    // The tariffs page's shortcuts.
    const auto tarifs = [this] { return AdvPrincipale->currentIndex() == kPageArtTarifs; };
    Raccourci(
        Qt::Key_Insert, Qt::ControlModifier, [this] { BtnCreerTarifClick(); }, tarifs);
    Raccourci(
        Qt::Key_M, Qt::ControlModifier, [this] { BtnModifierTarifClick(); },
        [this, tarifs] { return tarifs() && BtnModifierTarif->isEnabled(); });
    Raccourci(
        Qt::Key_Delete, Qt::ControlModifier, [this] { BtnSupprimerTarifClick(); },
        [this, tarifs] { return tarifs() && BtnSupprimerTarif->isEnabled(); });
    FrmAjoutModArticles_2 = this;
    if (md_) {
        md_->Editeur = this;
        // Before the controls are bound, so that they show the pictures from the start.
        AppliquerFormatsTarif(*md_);
        if (TField* f = md_->TblArticles->FindField(QStringLiteral("ART_PRIX_ACHAT")))
            f->SetDisplayFormat(FormatPrix());
    }
    ChoisirFichierImage = [this](const QString& titre) {
        return QFileDialog::getOpenFileName(this, titre, QString(),
                                            QStringLiteral("Images JPEG (*.jpg *.jpeg)"));
    };

    TvMenu = new QTreeWidget(this);
    TvMenu->setObjectName(QStringLiteral("TvMenu"));
    TvMenu->setHeaderHidden(true);
    TvMenu->setRootIsDecorated(false);
    TvMenu->setFixedWidth(180);
    TvMenu->setToolTip(QStringLiteral("Choisissez la rubrique à afficher"));
    for (const NoeudMenu& n : kNoeuds) {
        auto* item = new QTreeWidgetItem(TvMenu, {QString::fromUtf8(n.texte)});
        item->setData(0, Qt::UserRole, n.page);
    }

    AdvPrincipale = new QStackedWidget(this);
    AdvPrincipale->setObjectName(QStringLiteral("AdvPrincipale"));
    // Pages by their index in the pager.
    PageGeneral = ConstruirePageGeneral();
    PageTarifs = ConstruirePageTarifs();
    PageFournisseur = ConstruirePageFournisseur();
    PageStock = ConstruirePageStock();
    PageImage = ConstruirePageImage();
    PageServPers = ConstruirePageServPers();
    PageFamille = ConstruirePageFamille();
    for (QWidget* p :
         {PageGeneral, PageTarifs, PageFournisseur, PageStock, PageImage, PageServPers, PageFamille})
        AdvPrincipale->addWidget(p);

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer l'article / la prestation"));
    BtnAnnuler =
        Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).bulle(QStringLiteral("Annuler la saisie"));
    BtnFermer =
        Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer la fenêtre"));

    auto* corps = new QHBoxLayout;
    corps->addWidget(TvMenu);
    corps->addWidget(AdvPrincipale, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corps, 1);
    layout->addLayout(bas);
    resize(900, 600);
    OrdreTabulation();

    connect(TvMenu, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* n) { TvMenuClick(n); });
    RelierGarde(AdvPrincipale, &QStackedWidget::currentChanged, this, &TFrmAjoutModArticles_2::AfficherPage);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModArticles_2::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModArticles_2::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutModArticles_2::BtnFermerClick);
}

TFrmAjoutModArticles_2::~TFrmAjoutModArticles_2() {
    if (md_ && md_->Editeur == this)
        md_->Editeur = nullptr;
    if (FrmAjoutModArticles_2 == this)
        FrmAjoutModArticles_2 = nullptr;
}

// --- construction of the pages

QWidget* TFrmAjoutModArticles_2::ConstruirePageGeneral() {
    auto* page = new QWidget;
    page->setObjectName(kPageGeneral);
    EdCodeArticle = new QLineEdit(page);
    EdCodeArticle->setObjectName(kEdCodeArticle);
    EdCodeArticle->setMaxLength(15);
    EdCodeArticle->setToolTip(QStringLiteral("Référence de l'article ou de la prestation"));
    EdLibCourt =
        Saisie(md_, page, "EdLibCourt", QStringLiteral("ART_LIBCOURT"), QStringLiteral("Libellé court"));
    EdDesignation = new TEditeurDesignation(page);
    EdDesignation->setObjectName(kEdDesignation);
    EdDesignation->setToolTip(QStringLiteral("Description de l'article ou de la prestation"));
    if (md_)
        EdDesignation->Lier(md_->DsArticles, QStringLiteral("ART_DESIGNATION"));
    if (ParamGene)
        EdDesignation->FixerPoliceDocument(ParamGene->FontName());
    CbTypeArt =
        Liste(md_, page, "CbTypeArt", QStringLiteral("TYPE_ART"), md_ ? md_->DsTypeArt : nullptr,
              QStringLiteral("DIF_LIB"), QStringLiteral("DIF_LIB"), QStringLiteral("Type de produit"));
    CbEcoPart =
        Liste(md_, page, "CbEcoPart", QStringLiteral("ECO_PART"), md_ ? md_->DsEcoPart : nullptr,
              QStringLiteral("CODE"), QStringLiteral("CODE"), QStringLiteral("Code éco-participation"));
    CbUnite = Liste(md_, page, "CbUnite", QStringLiteral("UNITE"), md_ ? md_->DsUnite : nullptr,
                    QStringLiteral("CODE"), QStringLiteral("CODE"), QStringLiteral("Unité de l'article"));
    BtnAjoutUnite =
        BoutonOutil(page, "BtnAjoutUnite", QStringLiteral("+"), QStringLiteral("Créer une unité"));
    LblPrixAchat = ControlesLies::libelle(page, "LblPrixAchat", kLibellePrixBiens);
    LblPrixAchat->setToolTip(QStringLiteral(
        "Le prix d'achat ou prix unitaire est obligatoire pour les articles de type \"Biens\""));
    EdPrixAchat = Saisie(md_, page, "EdPrixAchat", QStringLiteral("ART_PRIX_ACHAT"),
                         QStringLiteral("Prix d'achat ou prix unitaire"), TAdvEditType::etFloat);
    EdPrixAchat->setObjectName(kEdPrixAchat);
    EdPrixAchat->setAlignment(Qt::AlignRight);
    LblEuro = ControlesLies::libelle(page, "LblEuro", QStringLiteral("€"));
    EdLienWeb =
        Saisie(md_, page, "EdLienWeb", QStringLiteral("ART_LIEN_WEB"), QStringLiteral("Lien internet"));
    ChkFacturable =
        Case(md_, page, "ChkFacturable", QStringLiteral("Article facturable au client"),
             QStringLiteral("ART_FACTURABLE"), QStringLiteral("L'article peut être facturé au client"));
    ChkActif = Case(md_, page, "ChkActif", QStringLiteral("Article / Prestation actif"),
                    QStringLiteral("ACTIF"), QStringLiteral("L'article est proposé dans les documents"));

    auto* g = new QGridLayout(page);
    g->addWidget(ControlesLies::libelle(page, "LblCodeArticle", QStringLiteral("Réf. Produit/Prestation *")),
                 0, 0);
    g->addWidget(EdCodeArticle, 0, 1, 1, 2);
    g->addWidget(ControlesLies::libelle(page, "LblLibCourt", QStringLiteral("Libellé court *")), 1, 0);
    g->addWidget(EdLibCourt, 1, 1, 1, 4);
    auto* lblDesc = ControlesLies::libelle(page, "LblDesignation", QStringLiteral("Description *"));
    g->addWidget(lblDesc, 2, 0, Qt::AlignTop);
    g->addWidget(EdDesignation, 2, 1, 1, 4);
    g->addWidget(ControlesLies::libelle(page, "LblTypeArt", QStringLiteral("Type produit *")), 3, 0);
    g->addWidget(CbTypeArt, 3, 1, 1, 2);
    g->addWidget(ControlesLies::libelle(page, "LblEcoPart", QStringLiteral("Eco-participation")), 4, 0);
    g->addWidget(CbEcoPart, 4, 1, 1, 2);
    g->addWidget(ControlesLies::libelle(page, "LblUnite", QStringLiteral("Unité")), 5, 0);
    g->addWidget(CbUnite, 5, 1, 1, 2);
    g->addWidget(BtnAjoutUnite, 5, 3, Qt::AlignLeft);
    g->addWidget(LblPrixAchat, 6, 0);
    g->addWidget(EdPrixAchat, 6, 1);
    g->addWidget(LblEuro, 6, 2, Qt::AlignLeft);
    g->addWidget(ControlesLies::libelle(page, "LblLienWeb", QStringLiteral("Lien internet")), 7, 0);
    g->addWidget(EdLienWeb, 7, 1, 1, 4);
    g->addWidget(ChkFacturable, 8, 1, 1, 2);
    g->addWidget(ChkActif, 8, 3, 1, 2);
    g->addWidget(Obligatoires(page, "LblObligatoires"), 9, 0, 1, 2);
    g->setColumnStretch(4, 1);
    g->setRowStretch(2, 1);
    g->setColumnMinimumWidth(1, 150);
    return page;
}

QWidget* TFrmAjoutModArticles_2::ConstruirePageTarifs() {
    auto* page = new QWidget;
    page->setObjectName(kPageTarifs);
    GrdTarifs = new QTableView(page);
    GrdTarifs->setObjectName(QStringLiteral("GrdTarifs"));
    GrdTarifs->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdTarifs->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdTarifs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdTarifs->verticalHeader()->hide();
    GrdTarifs->setToolTip(QStringLiteral("Liste des tarifs"));
    if (md_) {
        auto* modele = new DatasetTableModel(md_->DsArtTarif, GrdTarifs);
        modele->SetColumns({{QStringLiteral("ART_TAR_LIB"), QStringLiteral("Libellé"), {}, 150},
                            {QStringLiteral("PRIX_REVIENT"), QStringLiteral("Prix Achat"), {}, 75},
                            {QStringLiteral("ART_MARGE_BRUT"), QStringLiteral("Marge Brute (%)"), {}, 110},
                            {QStringLiteral("ART_PRIX_BRUT"), QStringLiteral("Prix Brut"), {}, 75},
                            {QStringLiteral("MNT_CHARGES"), QStringLiteral("Cotis. Soc."), {}, 75},
                            {QStringLiteral("ART_PRIX_VENTE"), QStringLiteral("Prix Net"), {}, 75},
                            {QStringLiteral("MARGE_NETTE"), QStringLiteral("Marge (%)"), {}, 70},
                            {QStringLiteral("MARGE_NET_EUROS"), QStringLiteral("Marge (€)"), {}, 70}});
        modele->AttachView(GrdTarifs);
    }
    GrdTarifs->horizontalHeader()->setStretchLastSection(true);
    // The blanks break the captions over two lines, as on the original buttons.
    BtnCreerTarif = Bouton(page, "BtnCreerTarif", QStringLiteral("Créer\nTarif"))
                        .bulle(QStringLiteral("Créer un tarif (Ctrl+Inser)"));
    BtnModifierTarif = Bouton(page, "BtnModifierTarif", QStringLiteral("Modifier\nTarif"))
                           .bulle(QStringLiteral("Modifier le tarif (Ctrl+M)"));
    BtnSupprimerTarif = Bouton(page, "BtnSupprimerTarif", QStringLiteral("Supprimer"))
                            .bulle(QStringLiteral("Supprimer le tarif (Ctrl+Suppr)"));
    for (QPushButton* b : {BtnCreerTarif, BtnModifierTarif, BtnSupprimerTarif})
        b->setMinimumHeight(44);
    BoutonsNavigation::Options nav;
    nav.bulles = {QStringLiteral("Premier tarif"), QStringLiteral("Tarif précédent"),
                  QStringLiteral("Tarif suivant"), QStringLiteral("Dernier tarif")};
    nav.taille = {};
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        page, [this] { return md_ ? static_cast<TDataSet*>(md_->TblArtTarif) : nullptr; },
        [this] { ActualiserTarifs(); }, nav);
    BtnFirst = n.first;
    BtnPrec = n.prec;
    BtnSuiv = n.suiv;
    BtnLast = n.last;

    auto* v = new QVBoxLayout(page);
    v->addWidget(ControlesLies::libelle(page, "LblListeTarifs", QStringLiteral("Liste des tarifs")));
    v->addWidget(GrdTarifs, 1);
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(BtnCreerTarif);
    bas->addWidget(BtnModifierTarif);
    bas->addWidget(BtnSupprimerTarif);
    v->addLayout(bas);

    RelierGarde(BtnCreerTarif, &QPushButton::clicked, this, &TFrmAjoutModArticles_2::BtnCreerTarifClick);
    RelierGarde(BtnModifierTarif, &QPushButton::clicked, this,
                &TFrmAjoutModArticles_2::BtnModifierTarifClick);
    RelierGarde(BtnSupprimerTarif, &QPushButton::clicked, this,
                &TFrmAjoutModArticles_2::BtnSupprimerTarifClick);
    connect(GrdTarifs, &QTableView::clicked, this, [this] { ActualiserTarifs(); });
    RelierGarde(GrdTarifs, &QTableView::doubleClicked, this, [this] {
        if (md_->TblArtTarif->IsEmpty())
            BtnCreerTarifClick();
        else
            BtnModifierTarifClick();
    });
    return page;
}

QWidget* TFrmAjoutModArticles_2::ConstruirePageFournisseur() {
    auto* page = new QWidget;
    page->setObjectName(kPageFournisseur);
    CbFournisseur =
        Liste(md_, page, "CbFournisseur", QStringLiteral("FOU_CODE"), md_ ? md_->DsFournisseur : nullptr,
              QStringLiteral("FOU_CODE"), QStringLiteral("FOU_CODE"), QStringLiteral("Code fournisseur"));
    BtnAjoutFournisseur =
        BoutonOutil(page, "BtnAjoutFournisseur", QStringLiteral("+"), QStringLiteral("Créer un fournisseur"));
    EdRefFournisseur = Saisie(md_, page, "EdRefFournisseur", QStringLiteral("ART_REF_FOURNISSEUR"),
                              QStringLiteral("Référence de l'article chez le fournisseur"));
    auto* g = new QGridLayout(page);
    g->addWidget(ControlesLies::libelle(page, "LblFournisseur", QStringLiteral("Fournisseur")), 0, 0);
    g->addWidget(CbFournisseur, 0, 1);
    g->addWidget(BtnAjoutFournisseur, 0, 2, Qt::AlignLeft);
    g->addWidget(ControlesLies::libelle(page, "LblRefFournisseur", QStringLiteral("Référence fournisseur")),
                 1, 0);
    g->addWidget(EdRefFournisseur, 1, 1, 1, 3);
    g->setColumnMinimumWidth(1, 200);
    g->setColumnStretch(3, 1);
    g->setRowStretch(2, 1);
    return page;
}

QWidget* TFrmAjoutModArticles_2::ConstruirePageStock() {
    auto* page = new QWidget;
    page->setObjectName(kPageStock);
    LblAvertStock = ControlesLies::libelle(
        page, "LblAvertStock",
        QStringLiteral("Pour accéder au paramétrage de la gestion de stock, votre type de produit "
                       "doit être \"Biens\""));
    LblAvertStock->setWordWrap(true);
    ChkGestionStock =
        Case(md_, page, "ChkGestionStock", QStringLiteral("Gestion de stock"),
             QStringLiteral("ART_GESTION_STOCK"), QStringLiteral("Suivre le stock de l'article"));
    ChkAlerteStock =
        Case(md_, page, "ChkAlerteStock", QStringLiteral("Alerte Stock"), QStringLiteral("ART_ALERTE_STOCK"),
             QStringLiteral("Alerter quand le stock passe sous le seuil"));
    LblStockLimite = ControlesLies::libelle(page, "LblStockLimite", QStringLiteral("Seuil limite de stock"));
    EdStockLimite = Saisie(md_, page, "EdStockLimite", QStringLiteral("ART_STOCK_LIMITE"),
                           QStringLiteral("Seuil limite de stock"), TAdvEditType::etFloat);
    EdStockLimite->setAlignment(Qt::AlignRight);
    LblQteInit = ControlesLies::libelle(page, "LblQteInit", QStringLiteral("Quantité initiale du stock"));
    EdQteInit = new TAdvEdit(page);
    EdQteInit->setObjectName(QStringLiteral("EdQteInit"));
    EdQteInit->setEditType(TAdvEditType::etFloat);
    EdQteInit->NbDecimales = 2;
    EdQteInit->setAlignment(Qt::AlignRight);
    EdQteInit->setText(QStringLiteral("0,0"));
    EdQteInit->setToolTip(QStringLiteral("Quantité en stock à l'enregistrement de l'article"));
    auto* g = new QGridLayout(page);
    g->addWidget(LblAvertStock, 0, 0, 1, 3);
    g->addWidget(ChkGestionStock, 1, 0, 1, 2);
    g->addWidget(ChkAlerteStock, 2, 0, 1, 2);
    g->addWidget(LblStockLimite, 3, 0);
    g->addWidget(EdStockLimite, 3, 1);
    g->addWidget(LblQteInit, 4, 0);
    g->addWidget(EdQteInit, 4, 1);
    g->setColumnMinimumWidth(1, 120);
    g->setColumnStretch(2, 1);
    g->setRowStretch(5, 1);
    RelierGarde(ChkGestionStock, &QCheckBox::clicked, this, &TFrmAjoutModArticles_2::ChkGestionStockClick);
    RelierGarde(ChkAlerteStock, &QCheckBox::clicked, this, &TFrmAjoutModArticles_2::ChkAlerteStockClick);
    return page;
}

QWidget* TFrmAjoutModArticles_2::ConstruirePageImage() {
    auto* page = new QWidget;
    page->setObjectName(kPageImage);
    // The preview lies in a frame that stays when the preview is hidden.
    auto* cadre = new QFrame(page);
    cadre->setObjectName(QStringLiteral("PnlImage"));
    cadre->setFrameShape(QFrame::StyledPanel);
    ImgArticle = new QLabel(cadre);
    ImgArticle->setObjectName(QStringLiteral("ImgArticle"));
    ImgArticle->setAlignment(Qt::AlignCenter);
    auto* dansCadre = new QVBoxLayout(cadre);
    dansCadre->addWidget(ImgArticle, 1);
    BtnChargerImage = Bouton(page, "BtnChargerImage", QStringLiteral("Charger"))
                          .bulle(QStringLiteral("Charger l'image du produit"));
    BtnSupprimerImage = Bouton(page, "BtnSupprimerImage", QStringLiteral("Supprimer"))
                            .bulle(QStringLiteral("Supprimer l'image du produit"));
    auto* v = new QVBoxLayout(page);
    v->addWidget(cadre, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnChargerImage);
    bas->addWidget(BtnSupprimerImage);
    v->addLayout(bas);
    RelierGarde(BtnChargerImage, &QPushButton::clicked, this, &TFrmAjoutModArticles_2::BtnChargerImageClick);
    RelierGarde(BtnSupprimerImage, &QPushButton::clicked, this,
                &TFrmAjoutModArticles_2::BtnSupprimerImageClick);
    RelierGarde(EdDesignation, &TEditeurDesignation::InsertionImageDemandee, this,
                &TFrmAjoutModArticles_2::InsererImageDesignation);
    return page;
}

QWidget* TFrmAjoutModArticles_2::ConstruirePageServPers() {
    auto* page = new QWidget;
    page->setObjectName(kPageServPers);
    LblAvertSAP = ControlesLies::libelle(
        page, "LblAvertSAP",
        QStringLiteral("Pour accéder au paramétrage du Service à la Personne, votre type de produit "
                       "doit être \"Services\""));
    LblAvertSAP->setWordWrap(true);
    ChkServPers = Case(md_, page, "ChkServPers", QStringLiteral("Service à la Pers."),
                       QStringLiteral("SERV_PERS"), QStringLiteral("Prestation de service à la personne"));
    ChkServPers->setObjectName(kChkServPers);
    LblIntervenant = ControlesLies::libelle(page, "LblIntervenant", QStringLiteral("Intervenant * "));
    CbIntervenant = Liste(md_, page, "CbIntervenant", QStringLiteral("INT_CODE"),
                          md_ ? md_->DsIntervenant : nullptr, QStringLiteral("INT_CODE"),
                          QStringLiteral("PRENOM_NOM"), QStringLiteral("Intervenant Services à la Personne"));
    CbIntervenant->setObjectName(kCbIntervenant);
    BtnAjoutIntervenant =
        BoutonOutil(page, "BtnAjoutIntervenant", QStringLiteral("+"), QStringLiteral("Créer un intervenant"));
    LblUniteSAP =
        ControlesLies::libelle(page, "LblUniteSAP", QStringLiteral("Unité prestation Serv. Pers\n. *"));
    RgUniteSAP = new TRadioGroup(
        kRgUniteSAP, QString(),
        {QStringLiteral("Heure"), QStringLiteral("Journée"), QStringLiteral("Forfait")}, page, 3);
    RgUniteSAP->setToolTip(QStringLiteral("Unité de la prestation"));
    LblNbHeures = ControlesLies::libelle(page, "LblNbHeures", QStringLiteral("Nombre d'heures du forfait"));
    EdNbHeuresForfait = Saisie(md_, page, "EdNbHeuresForfait", QStringLiteral("NB_HEURES_FORFAIT"),
                               QStringLiteral("Équivalent en heures du forfait"), TAdvEditType::etFloat);
    EdNbHeuresForfait->setObjectName(kEdNbHeuresForfait);
    EdNbHeuresForfait->setAlignment(Qt::AlignRight);
    ChkSapApiTiers =
        Case(md_, page, "ChkSapApiTiers",
             QStringLiteral("Prestation éligible à l'avance immédiate de crédit d'impôt"),
             QStringLiteral("SAP_API_TIERS"), QStringLiteral("Avance immédiate de crédit d'impôt"));
    LblCodeNature = ControlesLies::libelle(page, "LblCodeNature", QStringLiteral("Code Nature"));
    EdCodeNature = Saisie(md_, page, "EdCodeNature", QStringLiteral("SAP_CODE_NATURE"),
                          QStringLiteral("Code Nature Service à la personne"));
    EdCodeNature->setObjectName(kEdCodeNature);
    BtnAideNature = new QToolButton(page);
    BtnAideNature->setObjectName(QStringLiteral("BtnAideNature"));
    BtnAideNature->setText(QStringLiteral("..."));
    BtnAideNature->setToolTip(QStringLiteral("Rechercher le code nature"));
    LblCodeActivite = ControlesLies::libelle(page, "LblCodeActivite", QStringLiteral("Code Activité"));
    EdCodeActivite = Saisie(md_, page, "EdCodeActivite", QStringLiteral("SAP_CODE_ACTIVITE"),
                            QStringLiteral("Code Activité Service à la personne"));
    EdCodeActivite->setObjectName(kEdCodeActivite);
    BtnAideActivite = new QToolButton(page);
    BtnAideActivite->setObjectName(QStringLiteral("BtnAideActivite"));
    BtnAideActivite->setText(QStringLiteral("..."));
    BtnAideActivite->setToolTip(QStringLiteral("Rechercher le code activité"));
    ChkDescriptionSAP = Case(md_, page, "ChkDescriptionSAP",
                             QStringLiteral("Description automatique dans les documents "
                                            "(Contrats/Devis/Bons de commande/Factures)"),
                             QStringLiteral("SP_DESCRIPTION_SAP"),
                             QStringLiteral("Décrire automatiquement les interventions dans les documents"));

    auto* g = new QGridLayout(page);
    g->addWidget(LblAvertSAP, 0, 0, 1, 4);
    g->addWidget(ChkServPers, 1, 0, 1, 2);
    g->addWidget(LblIntervenant, 2, 0);
    g->addWidget(CbIntervenant, 2, 1);
    g->addWidget(BtnAjoutIntervenant, 2, 2, Qt::AlignLeft);
    g->addWidget(LblUniteSAP, 3, 0);
    g->addWidget(RgUniteSAP, 3, 1, 1, 2);
    g->addWidget(LblNbHeures, 4, 0);
    g->addWidget(EdNbHeuresForfait, 4, 1);
    g->addWidget(ChkSapApiTiers, 5, 0, 1, 4);
    g->addWidget(LblCodeNature, 6, 0);
    g->addWidget(EdCodeNature, 6, 1);
    g->addWidget(BtnAideNature, 6, 2, Qt::AlignLeft);
    g->addWidget(LblCodeActivite, 7, 0);
    g->addWidget(EdCodeActivite, 7, 1);
    g->addWidget(BtnAideActivite, 7, 2, Qt::AlignLeft);
    g->addWidget(ChkDescriptionSAP, 8, 0, 1, 4);
    g->addWidget(Obligatoires(page, "LblObligatoiresSAP"), 9, 0, 1, 2);
    g->setColumnMinimumWidth(1, 220);
    g->setColumnStretch(3, 1);
    g->setRowStretch(10, 1);

    RelierGarde(ChkServPers, &QCheckBox::clicked, this, &TFrmAjoutModArticles_2::ChkServPersClick);
    RelierGarde(RgUniteSAP, &TRadioGroup::Click, this, &TFrmAjoutModArticles_2::RgUniteSAPClick);
    RelierGarde(ChkSapApiTiers, &QCheckBox::clicked, this, &TFrmAjoutModArticles_2::ChkSapApiTiersClick);
    RelierGarde(BtnAideNature, &QToolButton::clicked, this, &TFrmAjoutModArticles_2::BtnAideNatureClick);
    RelierGarde(BtnAideActivite, &QToolButton::clicked, this, &TFrmAjoutModArticles_2::BtnAideActiviteClick);
    RelierGarde(BtnAjoutIntervenant, &QToolButton::clicked, this,
                &TFrmAjoutModArticles_2::BtnAjoutIntervenantClick);
    return page;
}

QWidget* TFrmAjoutModArticles_2::ConstruirePageFamille() {
    auto* page = new QWidget;
    page->setObjectName(kPageFamille);
    CbFamille = Liste(md_, page, "CbFamille", QStringLiteral("FAMILLE"), md_ ? md_->DsFamille : nullptr,
                      QStringLiteral("CODE_FAMILLE"), QStringLiteral("CODE_FAMILLE"),
                      QStringLiteral("Famille de l'article"));
    BtnAjoutFamille =
        BoutonOutil(page, "BtnAjoutFamille", QStringLiteral("+"), QStringLiteral("Créer une famille"));
    CbSousFamille = Liste(md_, page, "CbSousFamille", QStringLiteral("SOUS_FAMILLE"),
                          md_ ? md_->DsSousFamille : nullptr, QStringLiteral("CODE_SOUS_FAMILLE"),
                          QStringLiteral("CODE_SOUS_FAMILLE"), QStringLiteral("Sous-famille de l'article"));
    BtnAjoutSousFamille = BoutonOutil(page, "BtnAjoutSousFamille", QStringLiteral("+"),
                                      QStringLiteral("Créer une sous-famille"));
    auto* g = new QGridLayout(page);
    g->addWidget(ControlesLies::libelle(page, "LblFamille", QStringLiteral("Famille")), 0, 0);
    g->addWidget(CbFamille, 0, 1);
    g->addWidget(BtnAjoutFamille, 0, 2, Qt::AlignLeft);
    g->addWidget(ControlesLies::libelle(page, "LblSousFamille", QStringLiteral("Sous-famille")), 1, 0);
    g->addWidget(CbSousFamille, 1, 1);
    g->addWidget(BtnAjoutSousFamille, 1, 2, Qt::AlignLeft);
    g->setColumnMinimumWidth(1, 200);
    g->setColumnStretch(3, 1);
    g->setRowStretch(2, 1);
    CbSousFamille->installEventFilter(this);
    RelierGarde(BtnAjoutUnite, &QToolButton::clicked, this, &TFrmAjoutModArticles_2::BtnAjoutUniteClick);
    RelierGarde(BtnAjoutFamille, &QToolButton::clicked, this, &TFrmAjoutModArticles_2::BtnAjoutFamilleClick);
    RelierGarde(BtnAjoutSousFamille, &QToolButton::clicked, this,
                &TFrmAjoutModArticles_2::BtnAjoutSousFamilleClick);
    RelierGarde(BtnAjoutFournisseur, &QToolButton::clicked, this,
                &TFrmAjoutModArticles_2::BtnAjoutFournisseurClick);
    return page;
}

void TFrmAjoutModArticles_2::OrdreTabulation() {
    // The general page in the order of its fields, then the other pages' own orders.
    const QList<QWidget*> ordre = {EdCodeArticle,
                                   EdLibCourt,
                                   EdDesignation->Texte(),
                                   CbTypeArt,
                                   CbEcoPart,
                                   CbUnite,
                                   BtnAjoutUnite,
                                   EdPrixAchat,
                                   EdLienWeb,
                                   ChkFacturable,
                                   ChkActif,
                                   GrdTarifs,
                                   BtnCreerTarif,
                                   BtnModifierTarif,
                                   BtnSupprimerTarif,
                                   CbFournisseur,
                                   BtnAjoutFournisseur,
                                   EdRefFournisseur,
                                   ChkGestionStock,
                                   ChkAlerteStock,
                                   EdStockLimite,
                                   EdQteInit,
                                   BtnChargerImage,
                                   BtnSupprimerImage,
                                   ChkServPers,
                                   CbIntervenant,
                                   BtnAjoutIntervenant,
                                   RgUniteSAP->Item(0),
                                   EdNbHeuresForfait,
                                   ChkSapApiTiers,
                                   EdCodeNature,
                                   BtnAideNature,
                                   EdCodeActivite,
                                   BtnAideActivite,
                                   ChkDescriptionSAP,
                                   CbFamille,
                                   BtnAjoutFamille,
                                   CbSousFamille,
                                   BtnAjoutSousFamille,
                                   BtnEnregistrer,
                                   BtnAnnuler,
                                   BtnFermer};
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
}

// --- helpers

TField& TFrmAjoutModArticles_2::Champ(const QString& nom) const {
    return md_->TblArticles->FieldByName(nom);
}

bool TFrmAjoutModArticles_2::EnSaisie() const {
    if (!md_ || !md_->TblArticles->Active())
        return false;
    const TDataSetState s = md_->TblArticles->State();
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert;
}

void TFrmAjoutModArticles_2::Editer() const {
    if (!EnSaisie())
        md_->TblArticles->Edit();
}

QString TFrmAjoutModArticles_2::CodeSaisi() const {
    return EdCodeArticle->text();
}

double TFrmAjoutModArticles_2::QuantiteStockInitiale() const {
    double v = 0;
    return TAdvEdit::LireNombre(EdQteInit->text(), &v) ? v : 0;
}

// --- showing

void TFrmAjoutModArticles_2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    DataAware::Guarded([this] { FormShow(); });
}

void TFrmAjoutModArticles_2::FormShow() {
    // 1. General page, colours, price precision, tooltips.
    AdvPrincipale->setCurrentIndex(kPageArtGeneral);
    TvMenu->setCurrentItem(TvMenu->topLevelItem(0));
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    for (QPushButton* b : {BtnAnnuler, BtnFermer, BtnCreerTarif, BtnModifierTarif, BtnSupprimerTarif,
                           BtnChargerImage, BtnSupprimerImage, BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    const bool troisDec = ParamGene && ParamGene->Get3Dec();
    EdPrixAchat->NbDecimales = troisDec ? 3 : 2;
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    if (!md_)
        return;

    // 2. Look-ups, tariffs and their price formats.
    md_->OuvrirListes();
    for (TSDBLookupComboBox* c :
         {CbTypeArt, CbEcoPart, CbUnite, CbFournisseur, CbIntervenant, CbFamille, CbSousFamille})
        c->RefreshList();
    md_->OuvrirTarifs();
    AppliquerFormatsTarif(*md_);
    if (TField* f = md_->TblArticles->FindField(QStringLiteral("ART_PRIX_ACHAT")))
        f->SetDisplayFormat(FormatPrix());
    ActualiserTarifs();

    // The references' editors belong to other windows: their buttons wait for them.
    BtnAjoutUnite->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModUnite")));
    BtnAjoutFamille->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModFamille")));
    BtnAjoutSousFamille->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModSousFamille")));
    BtnAjoutFournisseur->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModFour")));

    // 3. An imposed supplier.
    if (!FFouImpose.isEmpty()) {
        Editer();
        Champ(QStringLiteral("FOU_CODE")).SetAsString(FFouImpose);
        CbFournisseur->setEnabled(false);
        BtnAjoutFournisseur->hide();
    }

    // 4. The type box by the company's activity, or the imposed type.
    if (FTypeImpose.isEmpty()) {
        ReglerTypeParActivite();
        if (Champ(QStringLiteral("SERV_PERS")).AsString() == QLatin1String("T"))
            FUniteSAPInitiale = Champ(QStringLiteral("UNIT_J_H")).AsInteger();
    } else if (FTypeImpose == kBiens) {
        Editer();
        Champ(QStringLiteral("TYPE_ART")).SetAsString(kBiens);
        CbTypeArt->setEnabled(false);
    }

    // 5. The controls by the type, 6. the code box by the mode.
    AppliquerReglesType(false);
    if (FMode == 1) {
        EdCodeArticle->setEnabled(true);
        EdCodeArticle->clear();
        EdCodeArticle->setFocus();
    } else {
        EdCodeArticle->setEnabled(false);
        EdCodeArticle->setText(Champ(QStringLiteral("ART_CODE")).AsString());
        EdLibCourt->setFocus();
    }
}

void TFrmAjoutModArticles_2::ReglerTypeParActivite() {
    const int activite = ParamEnt ? ParamEnt->Activite() : -1;
    if (CodeBiens(activite) || CodeServices(activite))
        CbTypeArt->setEnabled(false);
    else if (CodeMixte(activite))
        CbTypeArt->setEnabled(true);
}

// --- control rules

void TFrmAjoutModArticles_2::ActualiserControles() {
    AppliquerReglesType(false);
}

void TFrmAjoutModArticles_2::ActiverStock(bool actif) {
    for (QWidget* w : {static_cast<QWidget*>(ChkGestionStock), static_cast<QWidget*>(ChkAlerteStock),
                       static_cast<QWidget*>(LblStockLimite), static_cast<QWidget*>(EdStockLimite),
                       static_cast<QWidget*>(LblQteInit), static_cast<QWidget*>(EdQteInit)})
        w->setEnabled(actif);
}

void TFrmAjoutModArticles_2::ActiverServPers(bool actif) {
    for (QWidget* w : {static_cast<QWidget*>(ChkServPers), static_cast<QWidget*>(LblIntervenant),
                       static_cast<QWidget*>(CbIntervenant), static_cast<QWidget*>(BtnAjoutIntervenant),
                       static_cast<QWidget*>(LblUniteSAP), static_cast<QWidget*>(RgUniteSAP),
                       static_cast<QWidget*>(LblNbHeures), static_cast<QWidget*>(EdNbHeuresForfait),
                       static_cast<QWidget*>(ChkSapApiTiers), static_cast<QWidget*>(LblCodeNature),
                       static_cast<QWidget*>(EdCodeNature), static_cast<QWidget*>(BtnAideNature),
                       static_cast<QWidget*>(LblCodeActivite), static_cast<QWidget*>(EdCodeActivite),
                       static_cast<QWidget*>(BtnAideActivite), static_cast<QWidget*>(ChkDescriptionSAP)})
        w->setEnabled(actif);
}

void TFrmAjoutModArticles_2::AppliquerReglesType(bool apresDefilement) {
    if (!md_ || !md_->TblArticles->Active() || (md_->TblArticles->IsEmpty() && !EnSaisie()))
        return;
    const QString type = Champ(QStringLiteral("TYPE_ART")).AsString();
    const int unite =
        Champ(QStringLiteral("UNIT_J_H")).IsNull() ? -1 : Champ(QStringLiteral("UNIT_J_H")).AsInteger();
    RgUniteSAP->SetItemIndex(unite >= 0 && unite <= 2 ? unite : -1);
    if (type == kBiens) {
        LblPrixAchat->setText(kLibellePrixBiens);
        if (!apresDefilement)
            CbEcoPart->setEnabled(true);
        ChkGestionStock->setEnabled(true);
        const bool gere = Champ(QStringLiteral("ART_GESTION_STOCK")).AsString() == QLatin1String("T");
        const bool alerte = Champ(QStringLiteral("ART_ALERTE_STOCK")).AsString() == QLatin1String("T");
        ChkAlerteStock->setEnabled(apresDefilement || gere);
        LblStockLimite->setEnabled(gere && alerte);
        EdStockLimite->setEnabled(gere && alerte);
        if (!gere) {
            LblQteInit->setEnabled(false);
            EdQteInit->setEnabled(false);
        }
        ChkFacturable->setEnabled(true);
        ChkFacturable->setVisible(true);
        ActiverServPers(false);
    } else if (type == kServices) {
        LblPrixAchat->setText(kLibellePrixServices);
        if (!apresDefilement)
            CbEcoPart->setEnabled(false);
        ActiverStock(false);
        ChkFacturable->setEnabled(false);
        ChkFacturable->setVisible(false);
        ReglesServicesPersonne();
    } else {
        if (!apresDefilement)
            CbEcoPart->setEnabled(false);
        ActiverStock(false);
        ChkFacturable->setEnabled(true);
        ChkFacturable->setVisible(true);
        ActiverServPers(false);
    }
    if (!FFouImpose.isEmpty())
        CbFournisseur->setEnabled(false);
}

void TFrmAjoutModArticles_2::ReglesServicesPersonne() {
    ChkServPers->setEnabled(true);
    const bool sap = Champ(QStringLiteral("SERV_PERS")).AsString() == QLatin1String("T");
    if (!sap) {
        ActiverServPers(false);
        ChkServPers->setEnabled(true);
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(LblIntervenant), static_cast<QWidget*>(CbIntervenant),
                       static_cast<QWidget*>(BtnAjoutIntervenant), static_cast<QWidget*>(LblUniteSAP),
                       static_cast<QWidget*>(RgUniteSAP)})
        w->setEnabled(true);
    BtnAjoutIntervenant->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModIntervenant")));
    const bool forfait = Champ(QStringLiteral("UNIT_J_H")).AsInteger() == 2;
    LblNbHeures->setEnabled(forfait);
    EdNbHeuresForfait->setEnabled(forfait);
    ChkSapApiTiers->setEnabled(true);
    const bool api = Champ(QStringLiteral("SAP_API_TIERS")).AsString() == QLatin1String("T");
    LblCodeNature->setEnabled(api);
    EdCodeNature->setEnabled(api);
    BtnAideNature->setEnabled(api);
    const bool activiteLibre =
        api && !md_->ChargerActiviteSAP(Champ(QStringLiteral("SAP_CODE_NATURE")).AsString()).has_value();
    ActiverActiviteSAP(activiteLibre);
    ChkDescriptionSAP->setEnabled(ParamEnt && ParamEnt->SpDescriptionSap());
}

void TFrmAjoutModArticles_2::ActiverActiviteSAP(bool actif) {
    LblCodeActivite->setEnabled(actif);
    EdCodeActivite->setEnabled(actif);
    BtnAideActivite->setEnabled(actif);
}

// --- pages

void TFrmAjoutModArticles_2::TvMenuClick(QTreeWidgetItem* noeud) {
    if (!noeud)
        return;
    const int page = noeud->data(0, Qt::UserRole).toInt();
    for (const NoeudMenu& n : kNoeuds)
        if (n.page == page)
            setWindowTitle(QString::fromUtf8(n.titre));
    AdvPrincipale->setCurrentIndex(page);
}

void TFrmAjoutModArticles_2::AfficherPage(int index) {
    for (int i = 0; i < TvMenu->topLevelItemCount(); ++i)
        if (TvMenu->topLevelItem(i)->data(0, Qt::UserRole).toInt() == index)
            TvMenu->setCurrentItem(TvMenu->topLevelItem(i));
    if (!md_ || !md_->TblArticles->Active())
        return;
    switch (index) {
    case kPageArtGeneral:
        AfficherLibellePrix();
        break;
    case kPageArtTarifs:
        AfficherTarifs();
        break;
    case kPageArtStock:
        AfficherStock();
        break;
    case kPageArtServPers:
        AfficherServicesPersonne();
        break;
    case kPageArtImage:
        AfficherImage();
        break;
    case kPageArtFamille:
        ChargerSousFamilles();
        break;
    default:
        break;
    }
}

void TFrmAjoutModArticles_2::MontrerControle(const QString& page, const QString& controle) {
    if (const int index = IndexPageArticle(page); index >= 0)
        AdvPrincipale->setCurrentIndex(index);
    if (controle.isEmpty())
        return;
    QWidget* w = findChild<QWidget*>(controle);
    if (controle == kRgUniteSAP && RgUniteSAP->Item(0))
        w = RgUniteSAP->Item(qMax(0, RgUniteSAP->ItemIndex()));
    if (controle == kEdDesignation)
        w = EdDesignation->Texte();
    if (w && w->isEnabled())
        w->setFocus();
}

void TFrmAjoutModArticles_2::AfficherLibellePrix() {
    const QString type = Champ(QStringLiteral("TYPE_ART")).AsString();
    if (type == kBiens)
        LblPrixAchat->setText(kLibellePrixBiens);
    else if (type == kServices)
        LblPrixAchat->setText(kLibellePrixServices);
}

void TFrmAjoutModArticles_2::AfficherTarifs() {
    ActualiserTarifs();
}

void TFrmAjoutModArticles_2::AfficherStock() {
    // 1. Stock not managed.
    if (Champ(QStringLiteral("ART_GESTION_STOCK")).AsString() != QLatin1String("T")) {
        for (QWidget* w : {static_cast<QWidget*>(ChkAlerteStock), static_cast<QWidget*>(LblStockLimite),
                           static_cast<QWidget*>(EdStockLimite), static_cast<QWidget*>(LblQteInit),
                           static_cast<QWidget*>(EdQteInit)})
            w->setEnabled(false);
        return;
    }
    // 2. The article's initialisation entry; the article in edit.
    TSQuery* init = md_->TblDetailStock;
    init->Close();
    init->ParamByName(QStringLiteral("ART_CODE")).SetValue(Champ(QStringLiteral("ART_CODE")).AsString());
    init->Open();
    Editer();
    // 3. Typed while there is none, shown read-only once it exists.
    if (init->IsEmpty()) {
        EdQteInit->setText(QStringLiteral("0,0"));
        EdQteInit->setEnabled(true);
        LblQteInit->setEnabled(true);
    } else {
        init->First();
        EdQteInit->setText(core::formatFloat(QStringLiteral("### ##0.00"),
                                             init->FieldByName(QStringLiteral("STOCK_QTE")).AsFloat()));
        EdQteInit->setEnabled(false);
        LblQteInit->setEnabled(false);
    }
    // 4. The threshold with the alert.
    const bool alerte = Champ(QStringLiteral("ART_ALERTE_STOCK")).AsString() == QLatin1String("T");
    LblStockLimite->setEnabled(alerte);
    EdStockLimite->setEnabled(alerte);
    ChkAlerteStock->setEnabled(true);
}

void TFrmAjoutModArticles_2::AfficherServicesPersonne() {
    LblAvertSAP->setVisible(Champ(QStringLiteral("TYPE_ART")).AsString() != kServices);
    if (ParamEnt && ParamEnt->SpDescriptionSap()) {
        ChkDescriptionSAP->setEnabled(Champ(QStringLiteral("SERV_PERS")).AsString() == QLatin1String("T"));
    } else {
        if (Champ(QStringLiteral("SP_DESCRIPTION_SAP")).AsString() != QLatin1String("F")) {
            Editer();
            Champ(QStringLiteral("SP_DESCRIPTION_SAP")).SetAsString(QStringLiteral("F"));
        }
        ChkDescriptionSAP->setEnabled(false);
    }
}

void TFrmAjoutModArticles_2::AfficherFichierImage() {
    const QString chemin = Champ(QStringLiteral("ART_CHEM_IMAGE")).AsString().trimmed();
    if (chemin.isEmpty() || !QFileInfo::exists(chemin)) {
        ImgArticle->clear();
        ImgArticle->hide();
        return;
    }
    const QPixmap image(chemin);
    if (image.isNull()) {
        ImgArticle->hide();
        MessageDlgErreur(QStringLiteral("Une erreur s'est produite lors du chargement de l'image"));
        return;
    }
    ImgArticle->setPixmap(image);
    ImgArticle->show();
}

void TFrmAjoutModArticles_2::AfficherImage() {
    if (!FImageACharger)
        return;
    AfficherFichierImage();
}

void TFrmAjoutModArticles_2::ChargerSousFamilles() {
    const QString famille = Champ(QStringLiteral("FAMILLE")).AsString();
    if (famille.trimmed().isEmpty())
        return;
    md_->QrSousFamille->Close();
    md_->QrSousFamille->ParamByName(QStringLiteral("CODE_FAMILLE")).SetValue(famille);
    md_->QrSousFamille->Open();
    CbSousFamille->RefreshList();
}

// --- tariffs

void TFrmAjoutModArticles_2::ActualiserTarifs() {
    EtatBoutonsTarif();
    EtatNavigation();
}

void TFrmAjoutModArticles_2::EtatBoutonsTarif() {
    const bool tarifs = md_ && md_->TblArtTarif->Active() && !md_->TblArtTarif->IsEmpty();
    BtnModifierTarif->setEnabled(tarifs);
    BtnSupprimerTarif->setEnabled(tarifs);
}

void TFrmAjoutModArticles_2::EtatNavigation() {
    ::EtatNavigation(md_ ? md_->TblArtTarif : nullptr, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
}

void TFrmAjoutModArticles_2::OuvrirFenetreTarif() {
    DataAware::Guarded([this] { CreerFicheSelect(FrmArtTarif, [this] { return new TFrmArtTarif(*md_); }); });
    ActualiserTarifs();
}

void TFrmAjoutModArticles_2::BtnCreerTarifClick() {
    if (Champ(QStringLiteral("TYPE_ART")).AsString().trimmed().isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Vous devez renseigner le type de l'article avant de mettre en place le tarif"));
        MontrerControle(kPageGeneral, kCbTypeArt);
        throw EAbort();
    }
    md_->TblArtTarif->Append();
    OuvrirFenetreTarif();
}

void TFrmAjoutModArticles_2::BtnModifierTarifClick() {
    if (md_->TblArtTarif->IsEmpty())
        return;
    md_->TblArtTarif->Edit();
    OuvrirFenetreTarif();
}

void TFrmAjoutModArticles_2::BtnSupprimerTarifClick() {
    if (md_->TblArtTarif->IsEmpty())
        return;
    if (!ParamGene || !ParamGene->OpeConfSupp() ||
        MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de ce tarif ?"), QString()))
        md_->TblArtTarif->Delete();
    ActualiserTarifs();
}

// --- check boxes and choices

void TFrmAjoutModArticles_2::ChkGestionStockClick() {
    if (ChkGestionStock->isChecked()) {
        AfficherStock();
        ChkAlerteStock->setEnabled(true);
        return;
    }
    Editer();
    Champ(QStringLiteral("ART_ALERTE_STOCK")).SetAsString(QStringLiteral("F"));
    Champ(QStringLiteral("ART_STOCK")).SetAsFloat(0);
    Champ(QStringLiteral("ART_STOCK_LIMITE")).SetAsFloat(0);
    for (QWidget* w : {static_cast<QWidget*>(ChkAlerteStock), static_cast<QWidget*>(LblStockLimite),
                       static_cast<QWidget*>(EdStockLimite), static_cast<QWidget*>(LblQteInit),
                       static_cast<QWidget*>(EdQteInit)})
        w->setEnabled(false);
}

void TFrmAjoutModArticles_2::ChkAlerteStockClick() {
    const bool alerte = ChkAlerteStock->isChecked();
    LblStockLimite->setEnabled(alerte);
    EdStockLimite->setEnabled(alerte);
    if (!alerte) {
        Editer();
        Champ(QStringLiteral("ART_STOCK")).SetAsFloat(0);
        Champ(QStringLiteral("ART_STOCK_LIMITE")).SetAsFloat(0);
    }
}

void TFrmAjoutModArticles_2::ChkServPersClick() {
    Editer();
    if (ChkServPers->isChecked()) {
        TField& unite = Champ(QStringLiteral("UNIT_J_H"));
        if (unite.IsNull() || unite.AsInteger() == -1)
            unite.SetAsInteger(0);
    } else {
        Champ(QStringLiteral("INT_CODE")).SetAsString(QString());
        Champ(QStringLiteral("UNIT_J_H")).SetAsInteger(-1);
        Champ(QStringLiteral("SAP_CODE_NATURE")).SetAsString(QString());
        Champ(QStringLiteral("SAP_CODE_ACTIVITE")).SetAsString(QString());
    }
    RgUniteSAP->SetItemIndex(qBound(-1, Champ(QStringLiteral("UNIT_J_H")).AsInteger(), 2));
    ReglesServicesPersonne();
}

void TFrmAjoutModArticles_2::RgUniteSAPClick(int index) {
    Editer();
    Champ(QStringLiteral("UNIT_J_H")).SetAsInteger(index);
    const bool forfait = index == 2;
    LblNbHeures->setEnabled(forfait);
    EdNbHeuresForfait->setEnabled(forfait);
    if (!forfait)
        Champ(QStringLiteral("NB_HEURES_FORFAIT")).SetAsFloat(0);
}

void TFrmAjoutModArticles_2::ChkSapApiTiersClick() {
    if (ChkSapApiTiers->isChecked()) {
        LblCodeNature->setEnabled(true);
        EdCodeNature->setEnabled(true);
        BtnAideNature->setEnabled(true);
        ActiverActiviteSAP(
            !md_->ChargerActiviteSAP(Champ(QStringLiteral("SAP_CODE_NATURE")).AsString()).has_value());
        return;
    }
    Editer();
    Champ(QStringLiteral("SAP_CODE_NATURE")).SetAsString(QString());
    Champ(QStringLiteral("SAP_CODE_ACTIVITE")).SetAsString(QString());
    LblCodeNature->setEnabled(false);
    EdCodeNature->setEnabled(false);
    BtnAideNature->setEnabled(false);
    ActiverActiviteSAP(false);
}

void TFrmAjoutModArticles_2::BtnAideNatureClick() {
    QString nature, activite;
    if (!SelectCodeActiviteSAP(nature, activite, false, this))
        return;
    Editer();
    Champ(QStringLiteral("SAP_CODE_NATURE")).SetAsString(nature);
    Champ(QStringLiteral("SAP_CODE_ACTIVITE")).SetAsString(activite);
}

void TFrmAjoutModArticles_2::BtnAideActiviteClick() {
    QString nature = Champ(QStringLiteral("SAP_CODE_NATURE")).AsString(), activite;
    if (!SelectCodeActiviteSAP(nature, activite, true, this))
        return;
    Editer();
    Champ(QStringLiteral("SAP_CODE_NATURE")).SetAsString(nature);
    Champ(QStringLiteral("SAP_CODE_ACTIVITE")).SetAsString(activite);
}

// --- quick add of the references

// The reference's editor is another subsystem's window, opened by its name; the look-up is read
// again afterwards and focused.
void TFrmAjoutModArticles_2::AjoutReference(const QString& fenetre, TSDBLookupComboBox* liste) {
    if (!OuvrirFenetre(fenetre, *md_, this))
        return;
    md_->OuvrirListes();
    if (liste == CbSousFamille)
        ChargerSousFamilles();
    for (TSDBLookupComboBox* c :
         {CbTypeArt, CbEcoPart, CbUnite, CbFournisseur, CbIntervenant, CbFamille, CbSousFamille})
        c->RefreshList();
    liste->setFocus();
}

void TFrmAjoutModArticles_2::BtnAjoutUniteClick() {
    AjoutReference(QStringLiteral("TFrmAjoutModUnite"), CbUnite);
}

void TFrmAjoutModArticles_2::BtnAjoutFamilleClick() {
    AjoutReference(QStringLiteral("TFrmAjoutModFamille"), CbFamille);
}

void TFrmAjoutModArticles_2::BtnAjoutSousFamilleClick() {
    if (Champ(QStringLiteral("FAMILLE")).AsString().trimmed().isEmpty()) {
        MessageDlgErreur(QStringLiteral(
            "Pour créer une sous-famille, vous devez avoir renseigné la famille de rattachement"));
        CbFamille->setFocus();
        return;
    }
    AjoutReference(QStringLiteral("TFrmAjoutModSousFamille"), CbSousFamille);
}

void TFrmAjoutModArticles_2::BtnAjoutFournisseurClick() {
    AjoutReference(QStringLiteral("TFrmAjoutModFour"), CbFournisseur);
}

void TFrmAjoutModArticles_2::BtnAjoutIntervenantClick() {
    AjoutReference(QStringLiteral("TFrmAjoutModIntervenant"), CbIntervenant);
}

// --- pictures

void TFrmAjoutModArticles_2::BtnChargerImageClick() {
    const QString source =
        ChoisirFichierImage ? ChoisirFichierImage(QStringLiteral("Charger une image")) : QString();
    if (source.isEmpty())
        return;
    ImgArticle->hide();
    Editer();
    TField& chemin = Champ(QStringLiteral("ART_CHEM_IMAGE"));
    const QVariant ancien = chemin.Value();
    const QString fichier = md_->EnregistrerImageArticle(source);
    if (fichier.isEmpty() || !RedimensionnerLogo(fichier, 150, 0)) {
        chemin.SetValue(ancien);
        return;
    }
    FImageACharger = false;
    AfficherFichierImage();
}

void TFrmAjoutModArticles_2::BtnSupprimerImageClick() {
    const QString chemin = Champ(QStringLiteral("ART_CHEM_IMAGE")).AsString().trimmed();
    if (!chemin.isEmpty() && QFileInfo::exists(chemin) &&
        MessageDlgInfoAsk(QStringLiteral("Voulez-vous supprimer le fichier ") + chemin, QString()))
        QFile::remove(chemin);
    Editer();
    Champ(QStringLiteral("ART_CHEM_IMAGE")).SetAsString(QString());
    ImgArticle->clear();
    ImgArticle->hide();
}

void TFrmAjoutModArticles_2::InsererImageDesignation() {
    const QString chemin = Champ(QStringLiteral("ART_CHEM_IMAGE")).AsString().trimmed();
    if (!chemin.isEmpty() &&
        MessageDlgInfoAsk(QStringLiteral("Voulez-vous insérer l'image du produit ?"), QString())) {
        if (QFileInfo::exists(chemin)) {
            EdDesignation->InsererImage(chemin);
            return;
        }
        MessageDlgErreur(QStringLiteral("Impossible de trouver le fichier ") + chemin);
    }
    const QString fichier = ChoisirFichierImage ? ChoisirFichierImage(QStringLiteral("Ajouter")) : QString();
    if (!fichier.isEmpty())
        EdDesignation->InsererImage(fichier);
}

// --- save and leave

void TFrmAjoutModArticles_2::BtnEnregistrerClick() {
    // Whatever a bound control still holds goes into the record first.
    if (QWidget* w = focusWidget())
        if (FieldBinder* b = FieldBinder::Of(w))
            b->UpdateRecord();
    md_->AppliquerCodeArticle();
    TSQuery* tarifs = md_->TblArtTarif;
    if (tarifs->Active() &&
        (tarifs->State() == TDataSetState::dsInsert || tarifs->State() == TDataSetState::dsEdit))
        tarifs->Post();
    if (CbFournisseur->currentText().trimmed().isEmpty() &&
        !Champ(QStringLiteral("FOU_CODE")).AsString().isEmpty())
        Champ(QStringLiteral("FOU_CODE")).SetAsString(QString());
    // After a save that failed the article is posted in the cache, its changes still pending:
    // it is put in edit again so that this save runs the checks and the transaction once more.
    Editer();
    md_->TblArticles->Post(); // a refused check aborts here, the window stays open
    Refreshe(*md_->TblArticles, {QStringLiteral("ART_CODE")});
    FFermetureTraitee = true;
    accept();
}

void TFrmAjoutModArticles_2::AbandonnerSaisie(bool repositionner) {
    const QString code =
        md_->TblArticles->Active() ? Champ(QStringLiteral("ART_CODE")).AsString() : QString();
    md_->AnnulerSaisie();
    if (repositionner && md_->TblArticles->Active()) {
        md_->TblArticles->Close();
        md_->TblArticles->Open();
        if (!code.isEmpty())
            md_->TblArticles->Locate(QStringLiteral("ART_CODE"), code);
    }
}

void TFrmAjoutModArticles_2::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() && !MessageDlgInfoAsk(kConfirmAnnulation, QString()))
        return;
    AbandonnerSaisie(true);
    FFermetureTraitee = true;
    QDialog::reject();
}

void TFrmAjoutModArticles_2::BtnFermerClick() {
    if (EnSaisie()) {
        if (!MessageDlgInfoAsk(kConfirmAnnulation, QString()))
            return;
        AbandonnerSaisie(false);
    }
    FFermetureTraitee = true;
    QDialog::reject();
}

void TFrmAjoutModArticles_2::reject() {
    // Escape and the window's close button: an entry still open is dropped.
    if (!FFermetureTraitee && EnSaisie())
        DataAware::Guarded([this] { AbandonnerSaisie(false); });
    FFermetureTraitee = true;
    QDialog::reject();
}

void TFrmAjoutModArticles_2::closeEvent(QCloseEvent* e) {
    if (!FFermetureTraitee && EnSaisie())
        DataAware::Guarded([this] { AbandonnerSaisie(false); });
    FFermetureTraitee = true;
    TForm::closeEvent(e);
}

bool TFrmAjoutModArticles_2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == CbSousFamille && event->type() == QEvent::FocusIn && md_ && md_->TblArticles->Active()) {
        DataAware::Guarded([this] {
            if (Champ(QStringLiteral("FAMILLE")).AsString().trimmed().isEmpty()) {
                MessageDlgErreur(QStringLiteral("La sélection de la famille est obligatoire avant de pouvoir "
                                                "sélectionner une sous-famille"));
                CbFamille->setFocus();
            } else {
                ChargerSousFamilles();
            }
        });
    }
    return TForm::eventFilter(watched, event);
}
