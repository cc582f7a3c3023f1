#include "mainwindow/ui/FPrincipale.h"

#include "common/core/AdressesEditeur.h"
#include "common/core/MessageDlg.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/StyleMenu.h"
#include "mainwindow/core/BarreIcones.h"
#include "mainwindow/core/ExerciceCourant.h"
#include "mainwindow/core/FermeturePrincipale.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/IconesMenu.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TParamTailleLogo.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <QSvgRenderer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

// What the other windows ask of the main window while it exists.
class ServicesFenetrePrincipale : public IServicesPrincipale {
public:
    explicit ServicesFenetrePrincipale(TFrmPrincipale* f) : fenetre(f) {}
    void ActualiserAccueil() override {
        if (fenetre)
            fenetre->ActualiserAccueil();
    }
    void CalculSeuilsCA() override {
        if (fenetre)
            fenetre->CalculSeuilsCA();
    }
    void ActualiserTableauBord() override {
        if (fenetre)
            fenetre->ActualiserTableauBord();
    }
    QString EntiteCourante() override;
    TFrmPrincipale* fenetre;
};

QString ServicesFenetrePrincipale::EntiteCourante() {
    if (!fenetre || !fenetre->EdEntite || fenetre->EdEntite->currentText().isEmpty())
        return QStringLiteral("TOUTES");
    return fenetre->EdEntite->currentText();
}

namespace {

constexpr int kTailleIcone = 78;

struct DefIcone {
    const char* inactif;
    const char* actif;
    const char* libelle;
    const char* texte;
    const char* image; // the picture of the program's resources (icones/)
};
// In the bar's order (mainwindow/core/BarreIcones.h).
const DefIcone kIcones[NbIconesBarre] = {
    {"ImgArtInactif", "ImgArtActif", "LblIcoArt", "Articles / Prestat.", "package-x-generic.svg"},
    {"ImgStockInactif", "ImgStockActif", "LblIcoStock", "Stock", "folder-database.svg"},
    {"ImgClientInactif", "ImgClientActif", "LblIcoCli", "Clients", "system-users.svg"},
    {"ImgCCInactif", "ImgCCActif", "LblIcoCC", "Contacts Clients", "office-address-book.svg"},
    {"ImgFourInactif", "ImgFourActif", "LblIcoFou", "Fournisseurs", "muondiscover.svg"},
    {"ImgDevisInactif", "ImgDevisActif", "LblIcoDevis", "Devis", "x-office-document.svg"},
    {"ImgBdcInactif", "ImgBdcActif", "LblIcoBdC", "Bon de Commande", "x-office-spreadsheet.svg"},
    {"ImgFactInactif", "ImgFactActif", "LblIcoFact", "Factures", "application-x-kmymoney.svg"},
    {"ImgDepenseInactif", "ImgDepenseActif", "LblIcoLDP", "Livre des\nDépenses", "kwalletmanager.svg"},
    {"ImgTacheInactif", "ImgTacheActif", "LblIcoTaches", "Tâches", "korg-todo.svg"},
    {"ImgDeclarInactif", "ImgDeclarActif", "LblIcoDecla", "Déclaration de cotisations",
     "accessories-calculator.svg"},
    {"ImgAide", nullptr, "LblIcoAide", "Aide /  Support", "system-help.svg"},
};
constexpr const char* kImageParametrage = "systemsettings.svg";

// The picture of an icon, drawn from its vector image; the highlighted one on a lit tile, as
// long as its window is open.
QIcon fpImage(const char* image, bool actif) {
    const int cote = kTailleIcone - 14;
    QPixmap pm(cote * 2, cote * 2); // drawn twice as fine, for screens of higher density
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (actif) {
        p.setBrush(QColor(255, 236, 179));
        p.setPen(QPen(QColor(255, 160, 0), 2));
        p.drawRoundedRect(QRectF(1, 1, cote - 2, cote - 2), 10, 10);
    }
    QSvgRenderer svg(QStringLiteral(":/icones/") + QLatin1String(image));
    svg.render(&p, QRectF(7, 7, cote - 14, cote - 14));
    return QIcon(pm);
}

QToolButton* fpBouton(QWidget* parent, const char* nom, const char* image, bool actif) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nom));
    b->setIcon(fpImage(image, actif));
    b->setIconSize(QSize(kTailleIcone - 14, kTailleIcone - 14));
    b->setFixedSize(kTailleIcone, kTailleIcone);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* fpLibelle(QWidget* parent, const char* nom, const char* texte) {
    auto* l = new QLabel(QString::fromUtf8(texte), parent);
    l->setObjectName(QLatin1String(nom));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    l->setFixedWidth(kTailleIcone);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    return l;
}

// A dashboard button with its picture; a greyed twin (grise) shows the picture greyed.
QPushButton* fpBoutonTdB(QWidget* parent, const char* nom, const QString& texte, const QString& bulle,
                         const char* image, bool grise = false) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setToolTip(bulle);
    b->setAutoDefault(false);
    const QIcon icone(QStringLiteral(":/icones/") + QLatin1String(image));
    b->setIcon(grise ? QIcon(icone.pixmap(QSize(20, 20), QIcon::Disabled)) : icone);
    b->setIconSize(QSize(20, 20));
    return b;
}

QString fpFichierProgramme(const char* nom) {
    return WorkFolder::file(QLatin1String(nom));
}

} // namespace

TFrmPrincipale::TFrmPrincipale(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmPrincipale"));
    setWindowTitle(TitreFenetrePrincipale());
    AdvMainMenu1 = new QMenuBar(this);
    AdvMainMenu1->setObjectName(QStringLiteral("AdvMainMenu1"));
    setMenuBar(AdvMainMenu1);

    auto* centre = new QWidget(this);
    centre->setObjectName(QStringLiteral("PnlCentre"));
    auto* colonne = new QVBoxLayout(centre);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);
    construireBarre();
    colonne->addWidget(PnlIcone);

    PnlRadio = new QWidget(centre);
    PnlRadio->setObjectName(QStringLiteral("PnlRadio"));
    PnlRadio->setFixedHeight(35);
    colonne->addWidget(PnlRadio);
    construireBandeau();

    AdvPanel2 = new QWidget(centre);
    AdvPanel2->setObjectName(QStringLiteral("AdvPanel2"));
    AdvPanel2->setFixedHeight(47);
    const QString afficher = QStringLiteral("Afficher le tableau de bord ");
    BtnRecyclage =
        fpBoutonTdB(AdvPanel2, "BtnRecyclage", QStringLiteral("Rafraichir"),
                    QStringLiteral("Rafraichir les données du tableau de bord"), "view-refresh.svg");
    BtnTdBClassique = fpBoutonTdB(AdvPanel2, "BtnTdBClassique", QStringLiteral("Synthèse"),
                                  afficher + QStringLiteral("\"Synthèse\""), "view-list-icons.svg");
    BtnTdBClassiqueIna = fpBoutonTdB(AdvPanel2, "BtnTdBClassiqueIna", QStringLiteral("Synthèse"),
                                     afficher + QStringLiteral("\"Synthèse\""), "view-list-icons.svg", true);
    BtnTdBDetaille = fpBoutonTdB(AdvPanel2, "BtnTdBDetaille", QStringLiteral("Détaillé"),
                                 afficher + QStringLiteral("\"Détaillé\""), "view-list-details.svg");
    BtnTdbDetailleIna = fpBoutonTdB(AdvPanel2, "BtnTdbDetailleIna", QStringLiteral("Détaillé"),
                                    afficher + QStringLiteral("\"Détaillé\""), "view-list-details.svg", true);
    auto* boutons = new QHBoxLayout(AdvPanel2);
    boutons->setContentsMargins(8, 6, 8, 6);
    for (QPushButton* b :
         {BtnRecyclage, BtnTdBClassique, BtnTdBClassiqueIna, BtnTdBDetaille, BtnTdbDetailleIna}) {
        b->setProperty("libelle", b->text());
        boutons->addWidget(b);
    }
    boutons->addStretch();
    // The entity list above the dashboard, at the right of its buttons.
    boutons->addWidget(LblEntite);
    boutons->addWidget(EdEntite);
    colonne->addWidget(AdvPanel2);
    AdvPanel2->installEventFilter(this);

    AdvTdB = new QStackedWidget(centre);
    AdvTdB->setObjectName(QStringLiteral("AdvTdB"));
    AdvClassique = new QWidget(AdvTdB);
    AdvClassique->setObjectName(QStringLiteral("AdvClassique"));
    AdvSynthese = new QWidget(AdvTdB);
    AdvSynthese->setObjectName(QStringLiteral("AdvSynthese"));
    AdvMasquerTdB = new QWidget(AdvTdB);
    AdvMasquerTdB->setObjectName(QStringLiteral("AdvMasquerTdB"));
    AdvPictureFD = new QLabel(AdvMasquerTdB);
    AdvPictureFD->setObjectName(QStringLiteral("AdvPictureFD"));
    AdvPictureFD->setAlignment(Qt::AlignCenter);
    auto* fond = new QVBoxLayout(AdvMasquerTdB);
    fond->addWidget(AdvPictureFD);
    AdvTdB->addWidget(AdvClassique);
    AdvTdB->addWidget(AdvSynthese);
    AdvTdB->addWidget(AdvMasquerTdB);
    // The dashboard takes the height left under the bars; on a screen too low for its least
    // height (1024 × 600) it scrolls, the bars staying in place.
    auto* defilement = new QScrollArea(centre);
    defilement->setObjectName(QStringLiteral("ScrTdB"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setWidget(AdvTdB);
    colonne->addWidget(defilement, 1);
    setCentralWidget(centre);
    construireTableauBord();

    construireMenu();

    services_ = std::make_shared<ServicesFenetrePrincipale>(this);
    InstallerServicesPrincipale(services_);
    AppContext.layoutIconBar = [this](const TIconesMenu& icones) { AfficherBarreIcones(icones); };
    AppContext.applyMenuStyle = [this](int style) {
        AppliquerStyleMenu(AdvMainMenu1, style);
        AjusterMenuALargeur(AdvMainMenu1, width());
    };
    FormCreate();
}

TFrmPrincipale::~TFrmPrincipale() {
    services_->fenetre = nullptr;
    if (AppContext.servicesPrincipale == services_)
        InstallerServicesPrincipale(nullptr);
    AppContext.layoutIconBar = nullptr;
    AppContext.applyMenuStyle = nullptr;
}

void TFrmPrincipale::construireBarre() {
    PnlIcone = new QWidget(this);
    PnlIcone->setObjectName(QStringLiteral("PnlIcone"));
    PnlIcone->setFixedHeight(120);
    PnlIcone->setAutoFillBackground(true);
    ImgParamInactif = fpBouton(PnlIcone, "ImgParamInactif", kImageParametrage, false);
    ImgParamActif = fpBouton(PnlIcone, "ImgParamActif", kImageParametrage, true);
    ImgParamActif->hide();
    LblParam = fpLibelle(PnlIcone, "LblParam", "Paramétrage");
    for (QWidget* w : {static_cast<QWidget*>(ImgParamInactif), static_cast<QWidget*>(ImgParamActif)})
        w->move(10, 8);
    LblParam->move(10, 8 + kTailleIcone + 2);
    connect(ImgParamInactif, &QToolButton::clicked, this, [this] { OuvrirParametrage(0); });

    PnlIcone->installEventFilter(this); // the icon panel keeps to the bar's right edge
    AdvPanel1 = new QWidget(PnlIcone);
    AdvPanel1->setObjectName(QStringLiteral("AdvPanel1"));
    AdvPanel1->setFixedHeight(120);
    for (int i = 0; i < NbIconesBarre; ++i) {
        const DefIcone& d = kIcones[i];
        Icone& ico = Icones[size_t(i)];
        ico.inactif = fpBouton(AdvPanel1, d.inactif, d.image, false);
        if (d.actif) {
            ico.actif = fpBouton(AdvPanel1, d.actif, d.image, true);
            ico.actif->hide();
        }
        ico.libelle = fpLibelle(AdvPanel1, d.libelle, d.texte);
        ico.inactif->setToolTip(QString::fromUtf8(d.texte).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
    InitialiserPositionsIcones();
}

void TFrmPrincipale::InitialiserPositionsIcones() {
    for (int i = 0; i < NbIconesBarre; ++i) {
        Icone& ico = Icones[size_t(i)];
        const int gauche = GaucheBaseIcone(i);
        ico.inactif->move(gauche, 8);
        if (ico.actif)
            ico.actif->move(gauche, 8);
        ico.libelle->move(gauche, 8 + kTailleIcone + 2);
    }
    AdvPanel1->setFixedWidth(950);
}

void TFrmPrincipale::AfficherBarreIcones(const TIconesMenu& icones) {
    if (QAction* a = Entree(QStringLiteral("BonsdecommandesFounisseurs1")))
        a->setVisible(icones.BdcFournisseurs);
    InitialiserPositionsIcones();
    const DispositionBarre d = DisposerBarreIcones(icones);
    for (int i = 0; i < NbIconesBarre; ++i) {
        Icone& ico = Icones[size_t(i)];
        const bool visible = d.visible[size_t(i)];
        ico.inactif->setVisible(visible && !(ico.actif && ico.actif->isVisibleTo(AdvPanel1)));
        if (ico.actif && !visible)
            ico.actif->hide();
        ico.libelle->setVisible(visible);
    }
    disposition_ = d;
    placerBarre();
    const std::pair<const char*, bool> entrees[] = {
        {"ArticlesPrestations1", icones.Article},
        {"Gestiondustock1", icones.Stock},
        {"Fournisseurs1", icones.Fournisseurs},
        {"Devis1", icones.Devis},
        {"SepDevis", icones.Devis},
        {"Bonsdecommandes1", icones.BdC},
        {"SepBdC", icones.BdC},
    };
    for (const auto& [nom, visible] : entrees)
        if (QAction* a = Entree(QLatin1String(nom)))
            a->setVisible(visible);
    MenuArticles->setTitle(d.titreMenuArticles);
    MenuDocuments->setTitle(d.titreMenuDocuments);
    AjusterMenuALargeur(AdvMainMenu1, width());
}

void TFrmPrincipale::placerBarre() {
    if (!disposition_)
        return;
    const DispositionBarre& d = *disposition_;
    // Right-aligned at its design width; on a screen too narrow for it beside the settings icon
    // (1024 pixels with every module shown) the icons come closer, all of them still in view.
    const int libre = PnlIcone->width() - (ImgParamInactif->geometry().right() + 8);
    const double facteur = libre > 0 && libre < d.largeurPanneau ? double(libre) / d.largeurPanneau : 1.0;
    const int largeur = int(d.largeurPanneau * facteur);
    const int pas = std::min(kTailleIcone, int(80 * facteur));
    for (int i = 0; i < NbIconesBarre; ++i) {
        Icone& ico = Icones[size_t(i)];
        const int gauche = int(d.gauche[size_t(i)] * facteur);
        ico.inactif->move(gauche, 8);
        if (ico.actif)
            ico.actif->move(gauche, 8);
        ico.libelle->setFixedWidth(pas);
        ico.libelle->move(gauche + (kTailleIcone - pas) / 2, 8 + kTailleIcone + 2);
    }
    AdvPanel1->setFixedWidth(largeur);
    AdvPanel1->move(PnlIcone->width() - largeur, 0);
}

namespace {

// The width of a dashboard button with its picture and, or not, its caption (as the button
// measures itself).
int fpLargeurBouton(QPushButton* b, bool libelle) {
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QSize contenu(b->iconSize().width() + 4, b->iconSize().height());
    if (libelle) {
        opt.text = b->property("libelle").toString();
        const QSize texte = b->fontMetrics().size(Qt::TextShowMnemonic, opt.text);
        contenu = QSize(contenu.width() + texte.width(), std::max(contenu.height(), texte.height()));
    }
    return b->style()->sizeFromContents(QStyle::CT_PushButton, &opt, contenu, b).width();
}

} // namespace

void TFrmPrincipale::disposerBandeau() {
    auto* bande = static_cast<QBoxLayout*>(PnlRadio->layout());
    auto* colonne = static_cast<QBoxLayout*>(centralWidget()->layout());
    // The period choices' width, "Afficher" counted even while hidden so that choosing "Période
    // du" never moves the buttons.
    int choix = bande->contentsMargins().left() + bande->contentsMargins().right();
    QWidget* periode = EdDateDebut->parentWidget();
    for (QWidget* w : {static_cast<QWidget*>(RBMens), static_cast<QWidget*>(RBTrim),
                       static_cast<QWidget*>(RBAnn), static_cast<QWidget*>(RBExercice), periode})
        choix += w->sizeHint().width() + bande->spacing();
    if (BtnOK->isHidden())
        choix += BtnOK->sizeHint().width() + periode->layout()->spacing();
    // The buttons' and the entity list's width, with the buttons' captions and without.
    const QMargins m = AdvPanel2->layout()->contentsMargins();
    QPushButton* const boutons[] = {BtnRecyclage, BtnTdBClassique, BtnTdBClassiqueIna, BtnTdBDetaille,
                                    BtnTdbDetailleIna};
    int avecLibelles = AdvPanel2->layout()->sizeHint().width() - m.left() - m.right();
    int sansLibelles = avecLibelles;
    for (QPushButton* b : boutons) {
        if (b->isHidden())
            continue;
        avecLibelles += fpLargeurBouton(b, true) - b->sizeHint().width();
        sansLibelles += fpLargeurBouton(b, false) - b->sizeHint().width();
    }
    const int largeur = width();
    const bool enLigne = choix + avecLibelles <= largeur || choix + sansLibelles <= largeur;
    const bool libelles = !enLigne || choix + avecLibelles <= largeur;
    if (libelles != libellesTdB_) {
        libellesTdB_ = libelles;
        for (QPushButton* b : boutons)
            b->setText(libelles ? b->property("libelle").toString() : QString());
    }
    if (enLigne == (AdvPanel2->parentWidget() == PnlRadio))
        return;
    if (enLigne) {
        colonne->removeWidget(AdvPanel2);
        bande->addWidget(AdvPanel2);
        AdvPanel2->layout()->setContentsMargins(0, 0, 0, 0);
        AdvPanel2->setMinimumHeight(0);
        AdvPanel2->setMaximumHeight(QWIDGETSIZE_MAX);
        // on the row it leaves the window free to narrow: the band goes back under the strip
        AdvPanel2->setMinimumWidth(1);
    } else {
        bande->removeWidget(AdvPanel2);
        colonne->insertWidget(colonne->indexOf(PnlRadio) + 1, AdvPanel2);
        AdvPanel2->layout()->setContentsMargins(8, 6, 8, 6);
        AdvPanel2->setFixedHeight(47);
        AdvPanel2->setMinimumWidth(0);
    }
    AdvPanel2->show();
}

void TFrmPrincipale::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    AjusterMenuALargeur(AdvMainMenu1, width());
    disposerBandeau();
}

bool TFrmPrincipale::eventFilter(QObject* o, QEvent* e) {
    if (o == PnlIcone && e->type() == QEvent::Resize)
        placerBarre();
    // a button or the entity list shown or hidden
    if (o == AdvPanel2 && e->type() == QEvent::LayoutRequest)
        disposerBandeau();
    return QMainWindow::eventFilter(o, e);
}

void TFrmPrincipale::ReinitialiserIcones() {
    const auto remettre = [](QToolButton* actif, QToolButton* inactif) {
        if (actif && !actif->isHidden()) {
            actif->hide();
            inactif->show();
        }
    };
    remettre(ImgParamActif, ImgParamInactif);
    for (Icone& ico : Icones)
        remettre(ico.actif, ico.inactif);
}

void TFrmPrincipale::avecIcone(int icone, const std::function<void()>& action) {
    if (icone < 0) {
        action();
        return;
    }
    Icone& ico = Icones[size_t(icone)];
    const auto allumer = [&](bool actif) {
        ReinitialiserIcones();
        if (ico.actif) {
            ico.actif->setVisible(actif);
            ico.inactif->setVisible(!actif);
        }
        repaint();
    };
    allumer(true);
    struct Eteindre {
        std::function<void()> f;
        ~Eteindre() { f(); }
    } eteindre{[&] { allumer(false); }};
    action();
}

void TFrmPrincipale::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (premierAffichage_) {
        premierAffichage_ = false;
        FormShow();
    }
}

void TFrmPrincipale::closeEvent(QCloseEvent* e) {
    FormClose();
    e->accept();
}

void TFrmPrincipale::FormCreate() {
    move(0, 0);
    ReinitialiserIcones();
    ActualiserAccueil();
    // The logo as the program shows it, scaled down once; a failed resize puts it back.
    const QString logo = fpFichierProgramme("logo.jpg");
    if (QFile::exists(logo)) {
        const QString copie = fpFichierProgramme("logo.tmp");
        QFile::remove(copie);
        QFile::copy(logo, copie);
        int largeur = 150, hauteur = 300;
        if (ParamTailleLogo->ForcerTaille()) {
            largeur = ParamTailleLogo->LogoWidth();
            hauteur = ParamTailleLogo->LogoHeight();
        }
        if (RedimensionnerLogo(logo, largeur, hauteur)) {
            QFile::remove(copie);
        } else {
            QFile::remove(logo);
            QFile::rename(copie, logo);
        }
    }
}

void TFrmPrincipale::FormShow() {
    BtnTdBDetaille->setVisible(true);
    BtnTdBClassiqueIna->setVisible(true);
    BtnTdbDetailleIna->setVisible(false);
    BtnTdBClassique->setVisible(false);
    // The window opens on the grid page, or on its background picture when the user asked the
    // dashboard hidden at start.
    WTdbMasque = ParamGene->MasquerTdbOuverture();
    AdvTdB->setCurrentWidget(WTdbMasque ? AdvMasquerTdB : AdvClassique);
    if (QAction* a = Entree(QStringLiteral("Masquerletableaudebord1")))
        a->setText(WTdbMasque ? QStringLiteral("Afficher le tableau de bord")
                              : QStringLiteral("Masquer le tableau de bord"));
    AppliquerStyleMenu(AdvMainMenu1, ParamGene->MenuStyle());
    AjusterMenuALargeur(AdvMainMenu1, width());
    AfficherBarreIcones(LireIconesRegistre().value_or(TIconesMenu{false, false, false, false, false, false}));
    const QString fond = fpFichierProgramme("logo_FD.jpg");
    QPixmap image;
    if (QFile::exists(fond) && image.load(fond)) {
        AdvPictureFD->setPixmap(image);
        AdvPictureFD->show();
    } else {
        AdvPictureFD->hide();
    }
}

void TFrmPrincipale::FormClose() {
    try {
        switch (RappelFermeture(ParamGene->SvgAuto(), ParamGene->SvgAutoFerme(), ParamGene->SvgAutoRappel(),
                                ParamGene->SvgAutoNbJours(), ParamGene->SvgDateDernSvg(), Clock::now())) {
        case RappelSauvegarde::SansQuestion:
            SauvegarderDonnees();
            break;
        case RappelSauvegarde::Question:
            if (MessageDlgInfoAsk(QStringLiteral("RAPPEL : La dernière sauvegarde est ancienne"),
                                  QStringLiteral("voulez-vous effectuer une sauvegarde des données ?")))
                SauvegarderDonnees();
            break;
        case RappelSauvegarde::Aucun:
            break;
        }
        EcrireParamGraphiques();
        if (QuestionEnqueteSatisfaction())
            OuvrirAdresseWeb(Adresse(AdresseEditeur::Enquete));
    } catch (const std::exception& e) {
        // The program closes in any case; the user is told what could not be kept.
        MessageDlgErreur(QString::fromUtf8(e.what()));
    }
}

void TFrmPrincipale::FermetureSansQuestions() {
    try {
        EcrireParamGraphiques();
    } catch (const std::exception&) {
        // the end goes on: the chart settings of this run are lost, nothing else
    }
}

void TFrmPrincipale::SauvegarderDonnees() {
    ::SauvegarderDonnees();
}

QAction* TFrmPrincipale::Entree(const QString& nom) const {
    return AdvMainMenu1->findChild<QAction*>(nom);
}

std::unique_ptr<TFrmPrincipale> CreerFenetrePrincipale() {
    auto f = std::make_unique<TFrmPrincipale>();
    f->showMaximized();
    return f;
}

bool OuvrirAdresseWeb(const QString& adresse) {
    const QUrl url = AdresseDepuisTexte(adresse);
    if (!AdresseAutorisee(url)) {
        MessageDlgErreur(
            QStringLiteral("Ce lien ne peut pas être ouvert : seules les adresses de sites internet "
                           "(http, https) et de messagerie (mailto) sont acceptées"));
        return false;
    }
    return QDesktopServices::openUrl(url);
}
