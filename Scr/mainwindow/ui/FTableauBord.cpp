// The dashboard of the main window: its period strip, its detailed and summary pages with the
// figures of CdsTablBord, the top lists, and the fills of a view.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "mainwindow/core/TableauBord.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "platform/data/StoredProc.h"
#include "platform/os/Clock.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// In the grid, blue marks forecast figures and green the money cashed, as the legend under it
// tells the user, so a change of colour here must keep that legend true. Red is kept for the
// losses column and the profit and loss line.
const QColor kBleu(24, 90, 156);
const QColor kVert(0, 128, 0);
const QColor kRougePerte(231, 18, 0);

// The parts between semicolons serve positive, negative and zero values in that order. A zero
// count or amount therefore shows as a dash, which keeps the empty cells of the grid easy to skip
// over.
const QString kNombre = QStringLiteral("### ##0;-### ##0;-");
const QString kMontant = QStringLiteral("### ##0.00;-### ##0.00;-");
const QString kMarge = QStringLiteral("### ##0.00%;-### ##0.00%;-%");
// Unlike the pictures above, these two spell a zero out as 0.00 €, and carry the euro sign
// themselves, so the labels that use them add no suffix.
const QString kMontantTop = QStringLiteral("### ##0.00 €;- ### ##0.00 €;0.00 €");
const QString kMontantEcheance = QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €");

// A QLabel paints its text with the WindowText role. The palette is copied, changed in that one
// role and set back, so the label's other colours stay as they were.
void tbCouleur(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

// The name is optional, but a label that is filled later needs one: the top lists and the due
// dates are reached through findChild by object name. The parent owns the label.
QLabel* tbTexte(QWidget* parent, const QString& texte, const char* nom = nullptr) {
    auto* l = new QLabel(texte, parent);
    if (nom)
        l->setObjectName(QLatin1String(nom));
    return l;
}

// A label showing one field of the dashboard row through its picture ("" for a plain count),
// followed by the suffix.
QLabel* tbChamp(QWidget* parent, const QString& nom, const char* champ, const QString& picture,
                const QColor& couleur, const QString& suffixe = {}) {
    auto* l = new QLabel(parent);
    l->setObjectName(nom);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    tbCouleur(l, couleur);
    // Both pages bind to this one data source. That is why RemplirTableauBord has no code to copy
    // the figures into the labels of either page.
    TDataSource& ds = MdBaseFactDev->DataSourceOf(MdBaseFactDev->Cds(QStringLiteral("CdsTablBord")));
    // The lambda holds its own copies of the picture and the suffix, since it can run after
    // tbChamp has returned, when references to the arguments would dangle.
    FieldBinder::BindCustom(
        l, &ds, QString::fromLatin1(champ), [l, picture, suffixe](FieldBinder&, TField* f) {
            // With no field the label is emptied altogether, so that a lone " €" is not left on
            // the page.
            if (!f) {
                l->clear();
                return;
            }
            const QString texte = picture.isEmpty() ? QString::number(f->AsInteger())
                                                    : core::formatFloat(picture, f->AsFloat());
            // The suffix is added whatever the value: with kMontant and " €", a zero reads "- €".
            l->setText(texte + suffixe);
        });
    return l;
}

// The last argument is an output: it receives the layout of the new frame, whatever it pointed to
// before. The frame owns that layout. An empty title adds no label, so the content starts at the
// top of the box.
QFrame* tbBoite(QWidget* parent, const char* nom, const QString& titre, QVBoxLayout*& contenu) {
    auto* b = new QFrame(parent);
    b->setObjectName(QLatin1String(nom));
    b->setFrameShape(QFrame::StyledPanel);
    contenu = new QVBoxLayout(b);
    contenu->setContentsMargins(8, 6, 8, 6);
    if (!titre.isEmpty()) {
        auto* t = tbTexte(b, titre);
        QFont f = t->font();
        f.setBold(true);
        t->setFont(f);
        contenu->addWidget(t);
    }
    return b;
}

// Qt keeps radio buttons exclusive only among children of one parent, and RBPers lives in a panel
// of its own. The automatic rule would therefore let it stay checked beside another choice;
// cocherSeul does the work for the five buttons instead.
QRadioButton* tbChoix(QWidget* parent, const char* nom, const QString& texte) {
    auto* r = new QRadioButton(texte, parent);
    r->setObjectName(QLatin1String(nom));
    r->setAutoExclusive(false); // one checked choice, kept by code across the two panels
    return r;
}

// Gives an invalid date when the text does not fit the format, so callers that read user input
// must test isValid. The format is the one RemplirTableauBord writes in the period labels, which
// lets ActualiserTableauBord read them back.
QDate tbLireDate(const QString& texte) {
    return QDate::fromString(texte.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// The mouse over "Afficher" recolours it as the program's buttons.
class SurvolBouton : public QObject {
public:
    using QObject::QObject;
    // The cast is unchecked, so this filter may be installed only on a button. Returning false
    // lets the event go on to the button, which still needs it for its own hover state.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Enter || e->type() == QEvent::Leave)
            ColorerBouton(static_cast<QAbstractButton*>(o), 0xFFFFFFu);
        return false;
    }
};

// A date field's key filter and exit check.
class FiltreDate : public QObject {
public:
    using QObject::QObject;
    // The cast is unchecked, so the filter belongs on a TPlannerDatePicker only. An empty field is
    // let go without a message, so the user can leave it; BtnOKClick is where a missing date is
    // refused.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* champ = static_cast<TPlannerDatePicker*>(o);
        if (e->type() == QEvent::FocusOut && !champ->text().isEmpty()) {
            // The exception has to stop here, because Qt does not support exceptions thrown out of
            // an event handler.
            try {
                ControleDate(champ->text(), champ);
            } catch (const std::exception&) {
                // the check told the user and put the focus back
            }
        }
        return false;
    }
};

} // namespace

// The search goes through all descendants and gives null when no label has the name.
// AfficherEcheances uses the result without a test, so the names it builds must match those given
// in construireSynthese.
QLabel* TFrmPrincipale::Etiquette(const QString& nom) const {
    return findChild<QLabel*>(nom);
}

// Builds the controls first, then the two menus, and connects the signals last, so that setting up
// the controls cannot start a fill of the dashboard.
void TFrmPrincipale::construireBandeau() {
    RBMens = tbChoix(PnlRadio, "RBMens", QStringLiteral("Données mensuelles"));
    RBTrim = tbChoix(PnlRadio, "RBTrim", QStringLiteral("Données trimestrielles"));
    RBAnn = tbChoix(PnlRadio, "RBAnn", QStringLiteral("Données annuelles"));
    RBExercice = tbChoix(PnlRadio, "RBExercice", QStringLiteral("Exercice"));
    // The free period has its own panel so that its button, its two dates and "Afficher" stay
    // together as one block in the strip.
    auto* pnlPers = new QWidget(PnlRadio);
    pnlPers->setObjectName(QStringLiteral("PnlPeriode"));
    RBPers = tbChoix(pnlPers, "RBPers", QStringLiteral("Période du"));
    EdDateDebut = new TPlannerDatePicker(pnlPers);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateDebut->setToolTip(QStringLiteral("Sélectionner la date de début de période à visualiser"));
    EdDateFin = new TPlannerDatePicker(pnlPers);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    EdDateFin->setToolTip(QStringLiteral("Sélectionner la date de fin de période à visualiser"));
    for (TPlannerDatePicker* d : {EdDateDebut, EdDateFin}) {
        d->setFixedWidth(100);
        // Each field gets its own filter and is also its parent, so the filter is deleted with the
        // field.
        d->installEventFilter(new FiltreDate(d));
    }
    BtnOK = new QPushButton(QStringLiteral("Afficher"), pnlPers);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setAutoDefault(false);
    BtnOK->installEventFilter(new SurvolBouton(BtnOK));
    auto* pers = new QHBoxLayout(pnlPers);
    pers->setContentsMargins(0, 0, 0, 0);
    pnlPers->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred); // the strip's room is left free
    pers->addWidget(RBPers);
    pers->addWidget(EdDateDebut);
    pers->addWidget(tbTexte(pnlPers, QStringLiteral("au"), "LblAu"));
    pers->addWidget(EdDateFin);
    pers->addWidget(BtnOK);
    LblEntite = tbTexte(PnlRadio, QStringLiteral("Entité"), "LblEntite");
    EdEntite = new QComboBox(PnlRadio);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    // as wide as a name of some twenty characters, whatever the names: the strip's lay-out does
    // not change with them
    EdEntite->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    EdEntite->setMinimumContentsLength(20);
    // RemplirTableauBord falls back on this same word when the box is empty, so the two must stay
    // identical. The item is added before the signal is connected below and so triggers nothing.
    EdEntite->addItem(QStringLiteral("TOUTES"));

    auto* bande = new QHBoxLayout(PnlRadio);
    bande->setContentsMargins(8, 2, 8, 2);
    // The casts give the list a single element type; a braced list that mixes QRadioButton and
    // QWidget pointers would not compile in this loop.
    for (QWidget* w : {static_cast<QWidget*>(RBMens), static_cast<QWidget*>(RBTrim),
                       static_cast<QWidget*>(RBAnn), static_cast<QWidget*>(RBExercice), pnlPers})
        bande->addWidget(w);
    bande->addStretch();

    PopupMois = new QMenu(this);
    PopupMois->setObjectName(QStringLiteral("PopupMois"));
    const char* mois[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                          "Juillet", "Aout",    "Septembre", "Octobre", "Novembre", "Décembre"};
    // The index is captured by value and counts from 0, while MoisClick expects 1 to 12: "Mars" is
    // entry 2 and calls MoisClick(3).
    for (int m = 0; m < 12; ++m) {
        QAction* a = PopupMois->addAction(QString::fromUtf8(mois[m]));
        connect(a, &QAction::triggered, this, [this, m] { MoisClick(m + 1); });
    }
    PopupTrim = new QMenu(this);
    PopupTrim->setObjectName(QStringLiteral("PopupTrim"));
    const char* trimestres[] = {"1er Trimestre (Janvier - Mars)", "2ième trimestre (Avril - Juin)",
                                "3ième trimestre (Juillet - Septembre)",
                                "4ième trimestre (Octobre - Décembre)"};
    // Same shift as for the months: the second entry has t = 1 and calls TrimestreClick(2), April
    // to June.
    for (int t = 0; t < 4; ++t) {
        QAction* a = PopupTrim->addAction(QString::fromUtf8(trimestres[t]));
        connect(a, &QAction::triggered, this, [this, t] { TrimestreClick(t + 1); });
    }
    // A right click on the monthly or quarterly choice opens its menu, to pick another month or
    // quarter than the current one. The signal gives the position within the button, hence the
    // mapping to screen coordinates before the menu pops up.
    for (auto [choix, menu] : {std::pair{RBMens, PopupMois}, std::pair{RBTrim, PopupTrim}}) {
        choix->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(choix, &QWidget::customContextMenuRequested, this,
                [choix, menu](const QPoint& p) { menu->popup(choix->mapToGlobal(p)); });
    }

    // The signal is clicked and not toggled on purpose of use: setChecked does not emit clicked,
    // so cocherSeul can change the five buttons without calling these handlers again.
    connect(RBMens, &QRadioButton::clicked, this, &TFrmPrincipale::RBMensClick);
    connect(RBTrim, &QRadioButton::clicked, this, &TFrmPrincipale::RBTrimClick);
    connect(RBAnn, &QRadioButton::clicked, this, &TFrmPrincipale::RBAnnClick);
    connect(RBExercice, &QRadioButton::clicked, this, &TFrmPrincipale::RBExerciceClick);
    connect(RBPers, &QRadioButton::clicked, this, &TFrmPrincipale::RBPersClick);
    connect(BtnOK, &QPushButton::clicked, this, &TFrmPrincipale::BtnOKClick);
    // While remplissageEntites_ is set, the box is being filled by code, and its text changes must
    // not each recompute the dashboard.
    connect(EdEntite, &QComboBox::currentTextChanged, this, [this] {
        if (!remplissageEntites_)
            EdEntiteChange();
    });
    // The strip starts with the free period closed, the same state FermerPeriodeSaisie restores;
    // RBPersClick opens it.
    EdDateDebut->setEnabled(false);
    EdDateFin->setEnabled(false);
    BtnOK->hide();
}

// The order matters: the width ratio must be known and the summary page must have its layout
// before appliquerLargeurs runs at the end.
void TFrmPrincipale::construireTableauBord() {
    // A width given by the application context wins over the real screen. The ratio is 1 at 1024
    // pixels, so a 1920 pixel screen gives 1.875; the decimal divisor avoids an integer division,
    // which would give 1. With neither a given width nor a screen, the ratio keeps the value it
    // had.
    if (AppContext.screenWidth)
        WRatioLargeur = *AppContext.screenWidth / 1024.0;
    else if (QScreen* ecran = QGuiApplication::primaryScreen())
        WRatioLargeur = ecran->geometry().width() / 1024.0;
    construireClassique();
    construireSynthese();
    construireGraphiques();
    // Both buttons of a pair lead to the same handler, since the handlers show one of the two and
    // hide the other.
    connect(BtnTdBClassique, &QPushButton::clicked, this, &TFrmPrincipale::BtnTdBClassiqueClick);
    connect(BtnTdBClassiqueIna, &QPushButton::clicked, this, &TFrmPrincipale::BtnTdBClassiqueClick);
    connect(BtnTdBDetaille, &QPushButton::clicked, this, &TFrmPrincipale::BtnTdBDetailleClick);
    connect(BtnTdbDetailleIna, &QPushButton::clicked, this, &TFrmPrincipale::BtnTdBDetailleClick);
    connect(BtnRecyclage, &QPushButton::clicked, this, &TFrmPrincipale::BtnRecyclageClick);
    appliquerLargeurs();
}

void TFrmPrincipale::construireClassique() {
    // The grid with its legend and the summary block side by side, then the gauges band across
    // the page, then the result chart, which takes the height left.
    auto* page = new QVBoxLayout(AdvClassique);
    page->setContentsMargins(8, 4, 8, 4);
    page->setSpacing(4);
    auto* haut = new QHBoxLayout;
    page->addLayout(haut);
    auto* gauche = new QVBoxLayout;
    gauche->setSpacing(2);
    // The stretch of 1 here, against 0 for the summary block added at the end, gives the grid the
    // width that is left over.
    haut->addLayout(gauche, 1);

    auto* grilleW = new QFrame(AdvClassique);
    grilleW->setObjectName(QStringLiteral("GrdTableauBord"));
    grilleW->setFrameShape(QFrame::StyledPanel);
    auto* grille = new QGridLayout(grilleW);
    grille->setHorizontalSpacing(10);
    grille->setVerticalSpacing(1);
    const char* entetes[] = {"Nombre",          "Montant",          "Biens",      "Services",
                             "Profits\ndivers", "Pertes\ndiverses", "Taxe Séjour"};
    // Column 0 holds the line captions, so heading c goes to column c + 1; the values below use
    // the same shift.
    for (int c = 0; c < 7; ++c) {
        auto* e = tbTexte(grilleW, QString::fromUtf8(entetes[c]));
        e->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        QFont f = e->font();
        f.setBold(true);
        e->setFont(f);
        if (c == 6)
            e->setObjectName(QStringLiteral("LblEnteteTS"));
        grille->addWidget(e, 0, c + 1);
    }
    // One line of the grid. The position in champs is also the column, so the fields must follow
    // the order of the headings; a null leaves its cell empty. encaisse chooses green over blue.
    struct Ligne {
        const char* libelle;
        const char* champs[7]; // count, amount, goods, services, profits, losses, tourist tax
        bool encaisse;
    };
    // The order of these lines is the order on screen, and the last two are totals that the loop
    // below prints in bold by their row number. Each field name serves twice: to bind the value
    // and, after "Db", to name its label.
    const Ligne lignes[] = {
        {"Devis en cours ou acceptés",
         {"DEVIS", "MNT_DEVIS", "MNT_BIENS_DEVIS", "MNT_SERV_DEVIS", nullptr, nullptr, "MNT_TS_DEVIS"},
         false},
        {"BdC en cours ou acceptés",
         {"BDC", "MNT_BDC", "MNT_BIENS_BDC", "MNT_SERV_BDC", nullptr, nullptr, "MNT_TS_BDC"},
         false},
        {"Factures en attente de paiement",
         {"FACT_VAL", "MNT_FACT_VAL", "MNT_BIENS_VAL", "MNT_SERV_VAL", nullptr, nullptr, "MNT_TS_FA_ATT_PAI"},
         false},
        {"Factures réglées",
         {"FACT_REGLEE", "MNT_FACT_REGLEE", "MNT_BIENS_REGLEE", "MNT_SERV_REGLEE", "MNT_GAINS", "MNT_PERTE",
          "MNT_TS_FA_REGLEE"},
         true},
        {"Acomptes ou paiements partiels",
         {"ACPT_PP", "ACPT_PP_MNT", "ACPT_PP_BIENS", "ACPT_PP_SERV", nullptr, nullptr, nullptr},
         true},
        {"Avoirs remboursés",
         {"NB_AVOIR_RBT", "MNT_AVOIR_RBT", "AVOIR_RBT_BIENS", "AVOIR_RBT_SERV", nullptr, nullptr,
          "MNT_TS_AV_RBT"},
         true},
        {"Factures en attente de validation",
         {"FACT_BROU", "MNT_FACT_BROU", "MNT_BIENS_BROU", "MNT_SERV_BROU", nullptr, nullptr,
          "MNT_TS_FA_ATT_VAL"},
         false},
        {"Avoirs non remboursés",
         {"NB_AVOIR_NRBT", "MNT_AVOIR_NRBT", "AVOIR_PP_BIENS", "AVOIR_PP_SERV", nullptr, nullptr,
          "MNT_TS_AV_NRBT"},
         false},
        {"Prévisionnel (Hors réglements)",
         {"MNT_NBR_FACT", "MNT_TOT_FACT", "MNT_TOT_BIENS", "MNT_TOT_SERV", nullptr, nullptr, "MNT_TS_PREV"},
         false},
        {"Totaux encaissés",
         {"MNT_NBR_FACT_R", "MNT_TOT_FACT_R", "MNT_TOT_BIENS_R", "MNT_TOT_SERV_R", "MNT_TOT_GAINS",
          "MNT_TOT_PERTE", "MNT_TS_RGLT"},
         true},
    };
    // Row 0 is taken by the headings.
    int r = 1;
    for (const Ligne& l : lignes) {
        const QColor couleur = l.encaisse ? kVert : kBleu;
        auto* libelle = tbTexte(grilleW, QString::fromUtf8(l.libelle));
        tbCouleur(libelle, couleur);
        // Rows 9 and 10 are the two totals, "Prévisionnel" and "Totaux encaissés". A line added
        // above them moves them down, and this limit must move with them.
        if (r >= 9) {
            QFont f = libelle->font();
            f.setBold(true);
            libelle->setFont(f);
        }
        grille->addWidget(libelle, r, 0);
        for (int c = 0; c < 7; ++c) {
            if (!l.champs[c])
                continue;
            // Losses are red whatever the colour of their line. The picture depends on the column
            // too, so MNT_NBR_FACT, which stands first in its line, is shown as a count without
            // decimals in spite of its prefix.
            const QColor cc = c == 5 ? kRougePerte : couleur;
            QLabel* v = tbChamp(grilleW, QStringLiteral("Db") + QLatin1String(l.champs[c]), l.champs[c],
                                c == 0 ? kNombre : kMontant, cc);
            // This mark tells the tourist tax values apart from the others. With the name given to
            // their heading, it lets the column be picked out while the program runs.
            if (c == 6)
                v->setProperty("taxeSejour", true);
            grille->addWidget(v, r, c + 1);
        }
        ++r;
    }
    gauche->addWidget(grilleW);
    auto* legende = new QHBoxLayout;
    auto* bleu = tbTexte(AdvClassique, QStringLiteral("Bleu : CA prévisionnel"), "LblLegendeBleu");
    tbCouleur(bleu, kBleu);
    auto* vert = tbTexte(AdvClassique, QStringLiteral("Vert : CA encaissé"), "LblLegendeVert");
    tbCouleur(vert, kVert);
    legende->addWidget(bleu);
    legende->addSpacing(20);
    legende->addWidget(vert);
    legende->addStretch();
    gauche->addLayout(legende);
    gauche->addStretch();

    auto* jauges = new QFrame(AdvClassique);
    jauges->setObjectName(QStringLiteral("PnlJauges"));
    jauges->setFrameShape(QFrame::StyledPanel);
    auto* gj = new QGridLayout(jauges);
    construireJauges(jauges, gj);
    page->addWidget(jauges);
    // Only an empty, named holder is laid out here. construireTableauBord calls
    // construireGraphiques once both pages exist.
    auto* graphe = new QWidget(AdvClassique);
    graphe->setObjectName(QStringLiteral("PnlGraphique"));
    page->addWidget(graphe, 1);

    // The summary block beside the grid.
    QVBoxLayout* contenu = nullptr;
    QFrame* bloc = tbBoite(AdvClassique, "AdvResume", {}, contenu);
    auto* g = new QGridLayout;
    g->setVerticalSpacing(1);
    contenu->addLayout(g);
    int ligne = 0;
    // Adds one caption and value pair and moves to the next row. The lambda changes ligne by
    // reference, so the order of the calls is the order of the block.
    auto ajouter = [&](QLabel* libelle, QLabel* valeur) {
        g->addWidget(libelle, ligne, 0);
        if (valeur)
            g->addWidget(valeur, ligne, 1);
        ++ligne;
    };
    // These two labels are not bound to the dataset: RemplirTableauBord writes them. They start
    // empty, and ActualiserTableauBord takes that emptiness as the sign that no period has been
    // shown yet, so no placeholder text may be put here.
    LblDateDu = tbTexte(bloc, {}, "LblDateDu");
    LblDateAu = tbTexte(bloc, {}, "LblDateAu");
    LblDateDu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblDateAu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ajouter(tbTexte(bloc, QStringLiteral("Période du")), LblDateDu);
    ajouter(tbTexte(bloc, QStringLiteral("Période au")), LblDateAu);
    ajouter(tbTexte(bloc, QStringLiteral("Chiffre d'affaires")),
            tbChamp(bloc, "DbMNT_CA", "MNT_CA", kMontant, kVert));
    auto* charges = tbTexte(bloc, QStringLiteral("Cotisations sociales"), "LblTdbCharges");
    charges->setToolTip(QStringLiteral("Cotisations sociales déclarées et estimées sur la période"));
    ajouter(charges, tbChamp(bloc, "DbMNT_CHARGES_SOC", "MNT_CHARGES_SOC", kMontant, kBleu));
    ajouter(tbTexte(bloc, QStringLiteral("Contribution For. Prof.")),
            tbChamp(bloc, "DbCONT_FORM_PRO", "CONT_FORM_PRO", kMontant, kBleu));
    ajouter(tbTexte(bloc, QStringLiteral("Frais de Chambre")),
            tbChamp(bloc, "DbFRAIS_CHAMBRE", "FRAIS_CHAMBRE", kMontant, kBleu));
    ajouter(tbTexte(bloc, QStringLiteral("Résultats après prélèvements")),
            tbChamp(bloc, "DbRESULTAT", "RESULTAT", kMontant, kBleu));
    auto* autres = tbTexte(bloc, QStringLiteral("Recette hors CA"));
    autres->setToolTip(QStringLiteral("Autres recettes n'entrant pas dans le CA (Exemple : Débours)"));
    ajouter(autres, tbChamp(bloc, "DbMNT_AUT_REC", "MNT_AUT_REC", kMontant, kBleu));
    ajouter(tbTexte(bloc, QStringLiteral("Dépenses / Achats *")),
            tbChamp(bloc, "DbMNT_ACHAT", "MNT_ACHAT", kMontant, kBleu));
    auto* net = tbTexte(bloc, QStringLiteral("Résultat NET"));
    tbCouleur(net, kVert);
    ajouter(net, tbChamp(bloc, "DbRESULTAT_NET", "RESULTAT_NET", kMontant, kVert));
    auto* marge = tbTexte(bloc, QStringLiteral("Marge"));
    tbCouleur(marge, kVert);
    ajouter(marge, tbChamp(bloc, "DbMARGE", "MARGE", kMarge, kVert));
    auto* gp = tbTexte(bloc, QStringLiteral("Profits / Pertes"));
    tbCouleur(gp, kRougePerte);
    ajouter(gp, tbChamp(bloc, "DbGAINS_PERTES", "GAINS_PERTES", kMontant, kRougePerte));
    contenu->addStretch();
    auto* note = tbTexte(bloc, QStringLiteral("* hors règlement des cotisations"));
    contenu->addWidget(note);
    // With a stretch of 0 the block gets no share of the spare width, so this minimum keeps its
    // captions and amounts readable beside the grid.
    bloc->setMinimumWidth(260);
    haut->addWidget(bloc, 0);
}

// Lays the page out on four columns: figures in row 0, top lists in row 1, counters in row 2,
// charts in row 3. Many fields also appear on the detailed page, so the labels here begin with
// "DbS" to keep names distinct: MNT_CA is DbMNT_CA there and DbSMNT_CA here.
void TFrmPrincipale::construireSynthese() {
    auto* page = new QGridLayout(AdvSynthese);
    page->setContentsMargins(8, 4, 8, 4);
    QVBoxLayout* c = nullptr;
    // The stretch between caption and value pushes the value to the right edge of the box. The
    // caption is returned so that the caller can give it a tooltip.
    auto ligne = [](QVBoxLayout* contenu, QWidget* parent, const QString& libelle, QLabel* valeur,
                    const char* nomLibelle = nullptr) {
        auto* h = new QHBoxLayout;
        QLabel* l = tbTexte(parent, libelle, nomLibelle);
        h->addWidget(l);
        h->addStretch();
        h->addWidget(valeur);
        contenu->addLayout(h);
        return l;
    };
    const QString euro = QStringLiteral(" €");

    QFrame* panier = tbBoite(AdvSynthese, "AdvPanierMoyen", {}, c);
    ligne(c, panier, QStringLiteral("Panier moyen"),
          tbChamp(panier, "DbSPANIER_MOYEN", "PANIER_MOYEN", kMontant, kBleu, euro));
    QLabel* charges = ligne(c, panier, QStringLiteral("Cotisations sociales"),
                            tbChamp(panier, "DbSMNT_CHARGES_SOC", "MNT_CHARGES_SOC", kMontant, kBleu, euro),
                            "LblSyntheseCharges");
    charges->setToolTip(QStringLiteral("Cotisations sociales déclarées et estimées sur la période"));
    ligne(c, panier, QStringLiteral("Cont. Form. Prof."),
          tbChamp(panier, "DbSCONT_FORM_PRO", "CONT_FORM_PRO", kMontant, kBleu, euro));
    ligne(c, panier, QStringLiteral("Frais Chambre"),
          tbChamp(panier, "DbSFRAIS_CHAMBRE", "FRAIS_CHAMBRE", kMontant, kBleu, euro));
    page->addWidget(panier, 0, 0);

    QFrame* ca = tbBoite(AdvSynthese, "AdvCA", {}, c);
    ligne(c, ca, QStringLiteral("CA total encaissé"),
          tbChamp(ca, "DbSMNT_CA", "MNT_CA", kMontant, kVert, euro));
    QLabel* encours = ligne(c, ca, QStringLiteral("En cours de facturation"),
                            tbChamp(ca, "DbSMNT_ENCOURS_FACT", "MNT_ENCOURS_FACT", kMontant, kBleu, euro));
    encours->setToolTip(QStringLiteral("Factures validées et en attente de paiement par le client"));
    ligne(c, ca, QStringLiteral("Total dépenses"),
          tbChamp(ca, "DbSMNT_ACHAT", "MNT_ACHAT", kMontant, kBleu, euro));
    ligne(c, ca, QStringLiteral("Ventes de prestations"),
          tbChamp(ca, "DbSMNT_TOT_SERV_R", "MNT_TOT_SERV_R", kMontant, kVert, euro));
    ligne(c, ca, QStringLiteral("Ventes de biens"),
          tbChamp(ca, "DbSMNT_TOT_BIENS_R", "MNT_TOT_BIENS_R", kMontant, kVert, euro));
    page->addWidget(ca, 0, 1);

    QFrame* nombre = tbBoite(AdvSynthese, "AdvNombre", {}, c);
    // The empty picture makes this a plain integer: with no invoice it reads 0, where the counts
    // below, shown through kNombre, read a dash.
    ligne(c, nombre, QStringLiteral("Factures"), tbChamp(nombre, "DbSFACTURES", "FACTURES", {}, kBleu));
    ligne(c, nombre, QStringLiteral("Devis"), tbChamp(nombre, "DbSDEVIS", "DEVIS", kNombre, kBleu));
    ligne(c, nombre, QStringLiteral("BdC"), tbChamp(nombre, "DbSBDC", "BDC", kNombre, kBleu));
    ligne(c, nombre, QStringLiteral("Avoirs"),
          tbChamp(nombre, "DbSNB_AVOIR_RBT", "NB_AVOIR_RBT", kNombre, kBleu));
    page->addWidget(nombre, 0, 2);

    QFrame* resultat = tbBoite(AdvSynthese, "AdvResultat", {}, c);
    ligne(c, resultat, QStringLiteral("Résultat"),
          tbChamp(resultat, "DbSRESULTAT_NET", "RESULTAT_NET", kMontant, kVert, euro));
    ligne(c, resultat, QStringLiteral("Marge"), tbChamp(resultat, "DbSMARGE", "MARGE", kMarge, kVert));
    c->addStretch();
    page->addWidget(resultat, 0, 3);

    // The top lists: five numbered lines each, their columns aligned; a name too long for its
    // column is cut, the amounts and the dates always show whole.
    auto top = [&](const char* nom, const QString& titre, const char* noms, const char* montants,
                   const char* dates) {
        // tbBoite redirects c, captured by reference, to the new box, so the spacing read below
        // and the layout added at the end are those of this list.
        QFrame* b = tbBoite(AdvSynthese, nom, titre, c);
        auto* g = new QGridLayout;
        g->setVerticalSpacing(c->spacing());
        g->setColumnStretch(1, 1);
        // a label of the design width (by the screen's ratio), never narrower than its text
        const auto largeur = [](QLabel* l, int conception, const QString& exemple) {
            // The width is only noted on the label, as two properties. appliquerLargeurs turns
            // them into a real minimum width later, from the ratio and the font.
            l->setProperty("largeurConception", conception);
            l->setProperty("exemple", exemple);
        };
        // The numbers run from 1 to 5 because they end the object names: prefix "LblClientN" gives
        // LblClientN1 to LblClientN5, the names tbTop looks for. The prefixes passed here and
        // there must stay the same.
        for (int k = 1; k <= 5; ++k) {
            g->addWidget(tbTexte(b, QStringLiteral("%1 -").arg(k)), k, 0);
            auto* n = tbTexte(b, {}, nullptr);
            n->setObjectName(QLatin1String(noms) + QString::number(k));
            // Ignored makes the layout disregard the length of the text, so a long name cannot
            // widen its column and push the amounts out. The column has the stretch instead and
            // takes the room that remains.
            n->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            // The empty example adds no lower limit from the text, so the design width alone sets
            // the minimum for names.
            largeur(n, 140, {});
            g->addWidget(n, k, 1);
            auto* m = tbTexte(b, {}, nullptr);
            m->setObjectName(QLatin1String(montants) + QString::number(k));
            m->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            largeur(m, 64, QStringLiteral("000 000,00 €"));
            g->addWidget(m, k, 2);
            // Only the due date list passes a prefix for dates; the client and sales lists stop at
            // three columns.
            if (dates) {
                auto* le = tbTexte(b, QStringLiteral("échéance le"));
                // The caption does not change, so it serves as its own example and its column is
                // at least as wide as the words.
                largeur(le, 72, le->text());
                g->addWidget(le, k, 3);
                auto* d = tbTexte(b, {}, nullptr);
                d->setObjectName(QLatin1String(dates) + QString::number(k));
                largeur(d, 64, QStringLiteral("00/00/0000"));
                g->addWidget(d, k, 4);
            }
        }
        c->addLayout(g);
        c->addStretch();
        return b;
    };
    page->addWidget(top("AdvTopClient", QStringLiteral("TOP 5 - Clients"), "LblClientN", "LblMntCA", nullptr),
                    1, 0);
    page->addWidget(top("AdvTopVentes", QStringLiteral("TOP 5 - Ventes"), "LblVentesN", "LblVMntCA", nullptr),
                    1, 1);
    // The due dates have five columns where the other lists have three, so this box spans page
    // columns 2 and 3.
    page->addWidget(top("AdvTopEcheance", QStringLiteral("Prochaines échéances"), "LblEcheanceCli",
                        "LblEcheanceMnt", "LblEcheanceDate"),
                    1, 2, 1, 2);

    QFrame* compteurs = tbBoite(AdvSynthese, "AdvCompteurs", {}, c);
    auto* hc = new QHBoxLayout;
    for (auto [libelle, nom] :
         {std::pair{"Nb. de clients", "LblNbClient"}, std::pair{"Nb. produits", "LblNbProduits"},
          std::pair{"Nb. prestations", "LblNbPrestation"}}) {
        hc->addWidget(tbTexte(compteurs, QString::fromUtf8(libelle)));
        // The counters read 0 until a value is written to them through their names.
        auto* v = tbTexte(compteurs, QStringLiteral("0"), nom);
        QFont f = v->font();
        f.setBold(true);
        v->setFont(f);
        hc->addWidget(v);
        hc->addSpacing(24);
    }
    hc->addStretch();
    c->addLayout(hc);
    page->addWidget(compteurs, 2, 0, 1, 4);

    auto* graphes = new QHBoxLayout;
    // the small charts in the proportions of their design widths
    for (auto [nom, largeur] :
         {std::pair{"AdvNbVentes", 335}, std::pair{"AdvNbFactures", 348}, std::pair{"AdvPanier", 348}}) {
        auto* w = new QWidget(AdvSynthese);
        w->setObjectName(QLatin1String(nom));
        // The width is used as a stretch factor, not as pixels: out of 335 + 348 + 348 = 1031, the
        // first chart gets about 32.5% of the row and each of the others about 33.8%.
        graphes->addWidget(w, largeur);
    }
    page->addLayout(graphes, 3, 0, 1, 4);
    // Row 3 is the only one that stretches, so extra height goes to the charts and the boxes above
    // keep their natural height.
    page->setRowStretch(3, 1);
}

void TFrmPrincipale::appliquerLargeurs() {
    // The summary boxes share the page's width in the proportions of their design widths, so
    // that the page fits the screen it is shown on.
    auto* page = static_cast<QGridLayout*>(AdvSynthese->layout());
    // These are shares of their sum, 1155: the first column aims at 292 / 1155, about 25% of the
    // width, as far as the minimum widths of its content allow.
    const int colonnes[] = {292, 374, 366, 123};
    for (int c = 0; c < 4; ++c)
        page->setColumnStretch(c, colonnes[c]);
    for (QLabel* l : AdvSynthese->findChildren<QLabel*>()) {
        // Only the labels marked by the top lists carry this property; for the others the value is
        // invalid and their width is left to the layout.
        const QVariant v = l->property("largeurConception");
        // The larger of two widths wins. An amount designed at 64 pixels gets 120 at a ratio of
        // 1.875, but on a small screen or with a large font the measured width of its example
        // takes over, so the figures are not cut.
        if (v.isValid())
            l->setMinimumWidth(
                std::max(int(v.toInt() * WRatioLargeur),
                         l->fontMetrics().horizontalAdvance(l->property("exemple").toString())));
    }
}

// Since the buttons are not exclusive, a click on one that is already checked unchecks it. Setting
// all five here puts it back and clears the others, so handlers must call this after each click.
void TFrmPrincipale::cocherSeul(QRadioButton* choix) {
    for (QRadioButton* r : {RBMens, RBTrim, RBAnn, RBExercice, RBPers})
        r->setChecked(r == choix);
}

// Called first by the month, quarter, year and fiscal year choices. The dates are emptied as well
// as disabled, so that the strip does not show a span other than the one on the page.
void TFrmPrincipale::FermerPeriodeSaisie() {
    EdDateDebut->setEnabled(false);
    EdDateFin->setEnabled(false);
    BtnOK->hide();
    EdDateDebut->clear();
    EdDateFin->clear();
}

// Both the click on the button and the month menu end here, with mois from 1 to 12 in the current
// year. The choice is checked even when WTdbActif is false; only the fill is then skipped.
void TFrmPrincipale::MoisClick(int mois) {
    FermerPeriodeSaisie();
    cocherSeul(RBMens);
    const QDate debut(Clock::today().year(), mois, 1);
    // daysInMonth finds the last day, leap years included: month 2 runs to the 29th in 2024 and to
    // the 28th in 2025.
    if (WTdbActif)
        RemplirTableauBord(QStringLiteral("M"), debut, QDate(debut.year(), mois, debut.daysInMonth()));
}

void TFrmPrincipale::TrimestreClick(int trimestre) {
    FermerPeriodeSaisie();
    cocherSeul(RBTrim);
    const int annee = Clock::today().year();
    // Quarter 2 starts in month 2 * 3 - 2 = 4 and ends in month 2 * 3 = 6, so it runs from 1 April
    // to 30 June.
    const QDate debut(annee, trimestre * 3 - 2, 1);
    const QDate fin(annee, trimestre * 3, QDate(annee, trimestre * 3, 1).daysInMonth());
    if (WTdbActif)
        RemplirTableauBord(QStringLiteral("T"), debut, fin);
}

// A plain click means the current month; other months come from the menu, which calls MoisClick
// directly.
void TFrmPrincipale::RBMensClick() {
    MoisClick(Clock::today().month());
}

void TFrmPrincipale::RBTrimClick() {
    // The integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2 and December
    // gives 11 / 3 + 1 = 4.
    TrimestreClick((Clock::today().month() - 1) / 3 + 1);
}

// The dates are left empty because RemplirTableauBord works out the span of views "A" and "E" by
// itself.
void TFrmPrincipale::RBAnnClick() {
    FermerPeriodeSaisie();
    cocherSeul(RBAnn);
    if (WTdbActif)
        RemplirTableauBord(QStringLiteral("A"), {}, {});
}

void TFrmPrincipale::RBExerciceClick() {
    FermerPeriodeSaisie();
    cocherSeul(RBExercice);
    if (WTdbActif)
        RemplirTableauBord(QStringLiteral("E"), {}, {});
}

// Unlike the other choices, this one fills nothing: it opens the date fields and proposes the
// fiscal year, and the dashboard changes only when BtnOKClick accepts the dates.
void TFrmPrincipale::RBPersClick() {
    EdDateDebut->setEnabled(true);
    EdDateFin->setEnabled(true);
    BtnOK->show();
    cocherSeul(RBPers);
    TSQuery& ex = MdBaseFactDev->Requete(QStringLiteral("QrExercice"));
    // The query is opened at the first use and left open, so later clicks reuse its row. If it has
    // no row, the fields keep their content for the user to fill in.
    if (!ex.Active())
        ex.Open();
    if (!ex.IsEmpty()) {
        EdDateDebut->setDate(ex.FieldByName(QStringLiteral("DT_DEB_EX")).AsDateTime().date());
        EdDateFin->setDate(ex.FieldByName(QStringLiteral("DT_FIN_EX")).AsDateTime().date());
    }
}

// Checks presence, then format, then order, and stops at the first failure with a message and the
// focus on the field to correct. Only a span that passes them all reaches RemplirTableauBord.
void TFrmPrincipale::BtnOKClick() {
    // The lambda returns nothing, which allows "return refus(...)" to report the error and leave
    // the handler in one statement.
    const auto refus = [](const QString& texte, QWidget* champ) {
        MessageDlgErreur(texte);
        champ->setFocus();
    };
    const QString du = EdDateDebut->text().trimmed(), au = EdDateFin->text().trimmed();
    if (du.isEmpty())
        return refus(
            QStringLiteral(
                "<B>La date de début de période</B> est obligatoire, veuillez vérifier votre saisie"),
            EdDateDebut);
    if (au.isEmpty())
        return refus(QStringLiteral(
                         "<B>La date de fin de période</B> est obligatoire, veuillez vérifier votre saisie"),
                     EdDateFin);
    // The texts are parsed only after the tests for empty fields; otherwise an empty field would
    // be reported as a wrong format rather than as missing.
    const QDate debut = tbLireDate(du), fin = tbLireDate(au);
    if (!debut.isValid())
        return refus(
            QStringLiteral(
                "Le format de la date de début doit être jj/mm/yyyy, veuillez vérifier votre saisie"),
            EdDateDebut);
    if (!fin.isValid())
        return refus(QStringLiteral(
                         "Le format de la date de fin doit être jj/mm/yyyy, veuillez vérifier votre saisie"),
                     EdDateFin);
    // Equal dates are accepted and give a period of one day.
    if (fin < debut)
        return refus(QStringLiteral(
                         "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"),
                     EdDateDebut);
    RemplirTableauBord(QStringLiteral("P"), debut, fin);
}

// Replays the handler of the checked view; the new entity is not passed along, since
// RemplirTableauBord reads it from the box. A free period goes through BtnOKClick, so its dates
// are checked again. With no view checked, nothing happens.
void TFrmPrincipale::EdEntiteChange() {
    if (RBMens->isChecked())
        RBMensClick();
    else if (RBTrim->isChecked())
        RBTrimClick();
    else if (RBAnn->isChecked())
        RBAnnClick();
    else if (RBExercice->isChecked())
        RBExerciceClick();
    else if (RBPers->isChecked())
        BtnOKClick();
}

// Shows the detailed page and swaps the buttons so that one of each pair is visible. The menu
// entry that brings the dashboard back also uses it, so it must set all four buttons whatever
// their state.
void TFrmPrincipale::BtnTdBClassiqueClick() {
    AdvTdB->setCurrentWidget(AdvClassique);
    BtnTdBClassique->hide();
    BtnTdBClassiqueIna->show();
    BtnTdBDetaille->show();
    BtnTdbDetailleIna->hide();
}

// The mirror of BtnTdBClassiqueClick: a change to the buttons in one must be made in the other.
void TFrmPrincipale::BtnTdBDetailleClick() {
    AdvTdB->setCurrentWidget(AdvSynthese);
    BtnTdBDetaille->hide();
    BtnTdbDetailleIna->show();
    BtnTdBClassique->show();
    BtnTdBClassiqueIna->hide();
}

void TFrmPrincipale::BtnRecyclageClick() {
    // Declared before both steps so that the thresholds and the refill run within its lifetime. It
    // must keep a name: an unnamed temporary would be destroyed at the end of this line.
    const ReleveTableauBord releve;
    CalculSeuilsCA();
    ActualiserTableauBord();
}

void TFrmPrincipale::Masquerletableaudebord1Click() {
    // The entry may be absent; the page is then still switched and only the change of its text is
    // skipped.
    QAction* entree = Entree(QStringLiteral("Masquerletableaudebord1"));
    if (WTdbMasque) {
        // Showing the dashboard again returns to the detailed page, even if the summary page was
        // the one in view when it was hidden.
        BtnTdBClassiqueClick();
        if (entree)
            entree->setText(QStringLiteral("Masquer le tableau de bord"));
        WTdbMasque = false;
    } else {
        AdvTdB->setCurrentWidget(AdvMasquerTdB);
        if (entree)
            entree->setText(QStringLiteral("Afficher le tableau de bord"));
        WTdbMasque = true;
    }
}

// Refills the dashboard for the period already on screen. The view comes from the checked button
// and the dates from the labels, so a month picked in the menu survives: with March shown, 01/03
// and 31/03 are read back rather than the current month.
void TFrmPrincipale::ActualiserTableauBord() {
    QDate debut, fin;
    // Empty labels mean that nothing has been shown yet. The current year is then taken, and RBAnn
    // is checked so that the test below finds view "A".
    if (!LblDateDu->text().isEmpty()) {
        debut = tbLireDate(LblDateDu->text());
        fin = tbLireDate(LblDateAu->text());
    } else {
        const int annee = Clock::today().year();
        debut = QDate(annee, 1, 1);
        fin = QDate(annee, 12, 31);
        cocherSeul(RBAnn);
    }
    QString vue;
    if (RBMens->isChecked())
        vue = QStringLiteral("M");
    else if (RBTrim->isChecked())
        vue = QStringLiteral("T");
    else if (RBAnn->isChecked())
        vue = QStringLiteral("A");
    else if (RBPers->isChecked())
        vue = QStringLiteral("P");
    else if (RBExercice->isChecked())
        vue = QStringLiteral("E");
    else
        return;
    RemplirTableauBord(vue, debut, fin);
}

// The common end of all the choices: it settles the span, writes it in the labels, computes the
// figures for the entity, then draws the result chart and the three lists. The dates passed count
// for views "M", "T" and "P"; "A" and "E" replace them.
void TFrmPrincipale::RemplirTableauBord(const QString& vue, QDate debut, QDate fin) {
    // The figures, the estimate and the charts read the span's movements once.
    const ReleveTableauBord releve;
    // The year is taken afresh at each fill, so a dashboard left open over New Year moves to the
    // new year at the next refresh.
    if (vue == QLatin1String("A")) {
        const int annee = Clock::today().year();
        debut = QDate(annee, 1, 1);
        fin = QDate(annee, 12, 31);
    } else if (vue == QLatin1String("E")) {
        debut = WDtDebEx;
        fin = WDtFinEx;
    }
    const QString format = QStringLiteral("dd/MM/yyyy");
    // These labels are more than display: ActualiserTableauBord reads the period back from them,
    // so their format must stay the one tbLireDate expects.
    LblDateDu->setText(debut.toString(format));
    LblDateAu->setText(fin.toString(format));
    ligneRetraite(vue, debut, fin);
    const QString entite =
        EdEntite->currentText().isEmpty() ? QStringLiteral("TOUTES") : EdEntite->currentText();
    CalculTableauBord(vue, debut, fin, entite);
    GraphResultat(vue, debut, fin);
    AfficherTopClients(debut, fin);
    AfficherTopVentes(debut, fin);
    // No span is passed: the due dates do not follow the period chosen in the strip.
    AfficherEcheances();
}

namespace {

// Fills one top list from its query, which must yield the column named by colonne and one called
// MONTANT. The labels are found by prefix and number under f, and must exist for 1 to 5, as they
// are used without a test.
void tbTop(QWidget* f, const char* requete, const char* colonne, const char* noms, const char* montants,
           const QDate& debut, const QDate& fin) {
    TSQuery& q = MdBaseFactDev->Requete(QLatin1String(requete));
    // The query may still be open from the last fill; it is closed first so that Open runs it with
    // the new dates.
    q.Close();
    q.ParamByName(QStringLiteral("DATE_DEB")).SetValue(WallClock(debut));
    q.ParamByName(QStringLiteral("DATE_FIN")).SetValue(WallClock(fin));
    q.Open();
    for (int k = 1; k <= 5; ++k) {
        QLabel* n = f->findChild<QLabel*>(QLatin1String(noms) + QString::number(k));
        n->clear();
        n->setToolTip({});
        f->findChild<QLabel*>(QLatin1String(montants) + QString::number(k))->clear();
    }
    // Stops at five lines or at the end of the result, whichever comes first, so a query that
    // yields more rows is simply cut.
    for (int k = 1; k <= 5 && !q.Eof(); ++k, q.Next()) {
        // the whole name in the hint, for a name cut by its column
        QLabel* n = f->findChild<QLabel*>(QLatin1String(noms) + QString::number(k));
        n->setText(q.FieldByName(QLatin1String(colonne)).AsString());
        n->setToolTip(n->text());
        f->findChild<QLabel*>(QLatin1String(montants) + QString::number(k))
            ->setText(core::formatFloat(kMontantTop, q.FieldByName(QStringLiteral("MONTANT")).AsFloat()));
    }
}

} // namespace

void TFrmPrincipale::AfficherTopClients(const QDate& debut, const QDate& fin) {
    tbTop(this, "QrTopClients", "CLI_RAISOC", "LblClientN", "LblMntCA", debut, fin);
}

// Differs from the client list only in the query, the name column and the label prefixes; clearing
// and filling are shared in tbTop.
void TFrmPrincipale::AfficherTopVentes(const QDate& debut, const QDate& fin) {
    tbTop(this, "QrTopVentes", "ART_LIBCOURT", "LblVentesN", "LblVMntCA", debut, fin);
}

// Kept apart from tbTop because this list takes no dates as parameters, has a third column, and
// must compute its amounts.
void TFrmPrincipale::AfficherEcheances() {
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrTopEcheance"));
    q.Close();
    q.Open();
    // As in tbTop, the old lines go first, so that a shorter list leaves no stale client, amount
    // or date behind.
    for (int k = 1; k <= 5; ++k)
        for (const char* n : {"LblEcheanceCli", "LblEcheanceMnt", "LblEcheanceDate"}) {
            Etiquette(QLatin1String(n) + QString::number(k))->clear();
            Etiquette(QLatin1String(n) + QString::number(k))->setToolTip({});
        }
    for (int k = 1; k <= 5 && !q.Eof(); ++k, q.Next()) {
        const QString num = q.FieldByName(QStringLiteral("DF_NUM")).AsString();
        const QString type = q.FieldByName(QStringLiteral("DF_TYPE")).AsString();
        const QString i = QString::number(k);
        QLabel* client = Etiquette(QStringLiteral("LblEcheanceCli") + i);
        client->setText(q.FieldByName(QStringLiteral("CLI_RAISOC")).AsString());
        client->setToolTip(client->text());
        // The amount does not come from a column of this query: Calcul_Montant_Fact is called for
        // each line with the document's number and type, at most five times per fill.
        Etiquette(QStringLiteral("LblEcheanceMnt") + i)
            ->setText(core::formatFloat(kMontantEcheance, MdBaseFactDev->Calcul_Montant_Fact(num, type)));
        Etiquette(QStringLiteral("LblEcheanceDate") + i)
            ->setText(q.FieldByName(QStringLiteral("DF_DATE_ECHEANCE"))
                          .AsDateTime()
                          .date()
                          .toString(QStringLiteral("dd/MM/yyyy")));
    }
}
