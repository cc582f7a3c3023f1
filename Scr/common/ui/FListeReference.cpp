#include "common/ui/FListeReference.h"

#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Navigation.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/DbTypes.h"
#include "settings/objects/TParamGeneraux.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
bool bulles() {
    return ParamGene && ParamGene->AppBulleAide();
}
} // namespace

TFrmListeReference::TFrmListeReference(const QString& caption, TSDataSource* source,
                                       std::vector<DatasetTableModel::Column> colonnes,
                                       bool raccourciSupprimer, QWidget* parent)
    : TForm(parent), ds_(source->DataSet()) {
    setWindowTitle(caption);
    EchapFerme(Fermeture::Reject);

    DBGrid1 = CreerGrille(this, "DBGrid1", source, std::move(colonnes));
    model_ = static_cast<DatasetTableModel*>(DBGrid1->model());
    connect(DBGrid1, &QTableView::clicked, this, [this] { EtatBoutons(); });

    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    nav.garde = [this](const std::function<void()>& pas) { Garde(pas); };
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, ds_, [this] { EtatBoutons(); }, nav);
    BtnPremier = n.first;
    BtnPrecedent = n.prec;
    BtnSuivant = n.suiv;
    BtnDernier = n.last;

    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer")).taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier")).taille(100, 34);
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer")).taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);
    actions_ = new ActionsListe(this, [this] { return ds_; });
    actions_->Garde = [this](const std::function<void()>& etape) { Garde(etape); };
    actions_->Apres = [this] { EtatBoutons(); };
    ActCreer = actions_->Creer([this] { Creer(); }, BtnCreer);
    ActModifier = actions_->Modifier([this] { Modifier(); }, BtnModifier);
    ActSupprimer = actions_->Supprimer([this] { Supprimer(); }, BtnSupprimer,
                                       raccourciSupprimer ? ActionsListe::ToucheSupprimer() : QKeySequence());
    // A double click anywhere in the grid, an empty one included.
    actions_->DoubleClic(DBGrid1);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    recherches_ = new QHBoxLayout;
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier})
        bas->addWidget(b);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(recherches_);
    layout->addWidget(DBGrid1);
    layout->addLayout(bas);

    setTabOrder(DBGrid1, BtnCreer);
    setTabOrder(BtnCreer, BtnModifier);
    setTabOrder(BtnModifier, BtnSupprimer);
    setTabOrder(BtnSupprimer, BtnFermer);
    boutons_ = bas;
    dernierBouton_ = BtnSupprimer;

    ds_->AfterScroll = [this](TDataSet&) { EtatBoutons(); };
    ds_->AfterCancel = [this](TDataSet&) { EtatBoutons(); };
}

TFrmListeReference::~TFrmListeReference() {
    // The handlers reach the window: none may run while the module dies with it.
    ds_->AfterScroll = nullptr;
    ds_->AfterCancel = nullptr;
    DBGrid1->setModel(nullptr);
}

TAdvEdit* TFrmListeReference::AjouterRecherche(const char* nom, const QString& libelle, int longueur,
                                               const QString& bulle) {
    auto* l = new QLabel(libelle, this);
    l->setObjectName(QStringLiteral("Lbl") + QString::fromLatin1(nom).mid(2));
    auto* e = new TAdvEdit(this);
    e->setObjectName(QString::fromLatin1(nom));
    e->setMaxLength(longueur);
    e->setToolTip(bulle);
    e->setFixedWidth(std::clamp(longueur * 9, 90, 260));
    if (edits_.isEmpty()) {
        recherches_->addWidget(l);
        recherches_->addWidget(e);
        recherches_->addStretch();
    } else {
        // before the stretch that closes the row
        recherches_->insertSpacing(recherches_->count() - 1, 16);
        recherches_->insertWidget(recherches_->count() - 1, l);
        recherches_->insertWidget(recherches_->count() - 1, e);
        setTabOrder(edits_.last(), e);
    }
    setTabOrder(e, DBGrid1);
    edits_.append(e);
    connect(e, &QLineEdit::textChanged, this, [this] {
        if (attente_)
            attente_->start();
        else
            Executer([this] { Rechercher(); });
    });
    return e;
}

void TFrmListeReference::DifferRecherche(int ms) {
    if (!attente_) {
        attente_ = new QTimer(this);
        attente_->setSingleShot(true);
        connect(attente_, &QTimer::timeout, this, [this] { Executer([this] { Rechercher(); }); });
    }
    attente_->setInterval(ms);
}

void TFrmListeReference::AppliquerRecherche() {
    if (attente_ && attente_->isActive()) {
        attente_->stop();
        Executer([this] { Rechercher(); });
    }
}

void TFrmListeReference::Garde(const std::function<void()>& etape) {
    try {
        etape();
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message().toHtmlEscaped());
    }
}

void TFrmListeReference::Executer(const std::function<void()>& etape) {
    actions_->Executer(etape);
}

bool TFrmListeReference::ConfirmerSuppression(const QString& question) {
    return !(ParamGene && ParamGene->OpeConfSupp()) || MessageDlgInfoAsk(question, QString());
}

void TFrmListeReference::AjouterBouton(QPushButton* bouton) {
    boutons_->insertWidget(boutons_->indexOf(BtnFermer), bouton);
    setTabOrder(dernierBouton_, bouton);
    setTabOrder(bouton, BtnFermer);
    dernierBouton_ = bouton;
}

void TFrmListeReference::EtatBoutons() {
    EtatNavigation(ds_, BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier);
    actions_->Etat();
    EtatActions();
}

void TFrmListeReference::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (attente_)
        attente_->stop();
    Executer([this] { Ouvrir(); });
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnFermer})
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    AfficherHint(*this, bulles());
    (edits_.isEmpty() ? static_cast<QWidget*>(DBGrid1) : edits_.first())->setFocus();
}

TFrmSaisieReference::TFrmSaisieReference(const QString& caption, TDataSet* ds,
                                         std::function<void()> enregistrer, const QStringList& cles,
                                         QWidget* parent)
    : TForm(parent), ds_(ds), enregistrer_(std::move(enregistrer)), cles_(cles) {
    setWindowTitle(caption);
    EchapAppelle([this] {
        if (echapFerme_)
            reject();
        else
            BtnAnnulerClick();
    });
    champs_ = new QGridLayout;
    champs_->setHorizontalSpacing(12);
    champs_->setVerticalSpacing(8);
    champs_->setColumnStretch(1, 1);
}

QLabel* TFrmSaisieReference::AjouterChamp(const QString& libelle, QWidget* champ, QWidget* aCote) {
    auto* l = new QLabel(libelle, this);
    l->setObjectName(QStringLiteral("Lbl") + champ->objectName().mid(2));
    l->setBuddy(champ);
    champs_->addWidget(l, lignes_, 0);
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(champ);
    if (aCote)
        ligne->addWidget(aCote);
    ligne->addStretch();
    champs_->addLayout(ligne, lignes_, 1);
    ++lignes_;
    return l;
}

void TFrmSaisieReference::Terminer() {
    auto* note = new QLabel(QStringLiteral("* Champs obligatoires"), this);
    note->setObjectName(QStringLiteral("LblObligatoire"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmSaisieReference::BtnAnnulerClick);
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmSaisieReference::BtnEnregistrerClick);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);

    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnFermer);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->addLayout(champs_);
    layout->addSpacing(6);
    layout->addWidget(note);
    layout->addStretch();
    layout->addLayout(bas);
    AfficherHint(*this, bulles());
}

void TFrmSaisieReference::MontrerControle(const QString& nom) {
    DonnerFocus(findChild<QWidget*>(nom));
}

void TFrmSaisieReference::BtnEnregistrerClick() {
    try {
        enregistrer_();
        Refreshe(*ds_, cles_);
    } catch (const EAbort&) {
        return;
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message().toHtmlEscaped());
        return;
    }
    accept();
}

void TFrmSaisieReference::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    reject();
}

void TFrmSaisieReference::done(int r) {
    if (r != QDialog::Accepted) {
        if (ds_->State() == TDataSetState::dsInsert || ds_->State() == TDataSetState::dsEdit)
            ds_->Cancel();
        // a row posted but not written (a failed save) goes too
        if (ds_->UpdatesPending())
            ds_->CancelUpdates();
    }
    TForm::done(r);
}
