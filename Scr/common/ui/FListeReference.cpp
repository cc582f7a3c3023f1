#include "common/ui/FListeReference.h"

#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/EtatNavigation.h"
#include "common/ui/FormOpener.h"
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
QPushButton* bouton(QWidget* parent, const char* nom, const QString& texte, int largeur) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    b->setFixedSize(largeur, 34);
    return b;
}

QAction* action(QWidget* parent, const char* nom, const QString& texte, const QKeySequence& touches) {
    auto* a = new QAction(texte, parent);
    a->setObjectName(QString::fromLatin1(nom));
    if (!touches.isEmpty())
        a->setShortcut(touches);
    a->setShortcutContext(Qt::WindowShortcut);
    parent->addAction(a);
    return a;
}

bool bulles() {
    return ParamGene && ParamGene->AppBulleAide();
}
} // namespace

TFrmListeReference::TFrmListeReference(const QString& caption, TSDataSource* source,
                                       std::vector<DatasetTableModel::Column> colonnes,
                                       bool raccourciSupprimer, QWidget* parent)
    : TForm(parent), ds_(source->DataSet()) {
    setWindowTitle(caption);
    setKeyPreview(true);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    model_ = new DatasetTableModel(source, this);
    model_->SetColumns(std::move(colonnes));
    model_->AttachView(DBGrid1);
    // A double click anywhere in the grid, an empty one included.
    DBGrid1->viewport()->installEventFilter(this);
    connect(DBGrid1, &QTableView::clicked, this, [this] { EtatBoutons(); });

    BtnPremier = bouton(this, "BtnPremier", QStringLiteral("|<"), 40);
    BtnPrecedent = bouton(this, "BtnPrecedent", QStringLiteral("<"), 40);
    BtnSuivant = bouton(this, "BtnSuivant", QStringLiteral(">"), 40);
    BtnDernier = bouton(this, "BtnDernier", QStringLiteral(">|"), 40);
    BtnPremier->setToolTip(QStringLiteral("Premier enregistrement"));
    BtnPrecedent->setToolTip(QStringLiteral("Enregistrement précédent"));
    BtnSuivant->setToolTip(QStringLiteral("Enregistrement suivant"));
    BtnDernier->setToolTip(QStringLiteral("Dernier enregistrement"));
    connect(BtnPremier, &QPushButton::clicked, this, [this] { Executer([this] { ds_->First(); }); });
    connect(BtnPrecedent, &QPushButton::clicked, this, [this] { Executer([this] { ds_->Prior(); }); });
    connect(BtnSuivant, &QPushButton::clicked, this, [this] { Executer([this] { ds_->Next(); }); });
    connect(BtnDernier, &QPushButton::clicked, this, [this] { Executer([this] { ds_->Last(); }); });

    BtnCreer = bouton(this, "BtnCreer", QStringLiteral("Créer"), 100);
    BtnModifier = bouton(this, "BtnModifier", QStringLiteral("Modifier"), 100);
    BtnSupprimer = bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"), 100);
    BtnFermer = bouton(this, "BtnFermer", QStringLiteral("Fermer"), 100);
    ActCreer = action(this, "ActCreer", QStringLiteral("Créer"), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    ActModifier = action(this, "ActModifier", QStringLiteral("Modifier"), QKeySequence(Qt::CTRL | Qt::Key_M));
    ActSupprimer = action(this, "ActSupprimer", QStringLiteral("Supprimer"),
                          raccourciSupprimer ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
    connect(ActCreer, &QAction::triggered, this, [this] { Executer([this] { Creer(); }); });
    connect(ActModifier, &QAction::triggered, this, [this] {
        if (ActModifier->isEnabled())
            Executer([this] { Modifier(); });
    });
    connect(ActSupprimer, &QAction::triggered, this, [this] {
        if (ActSupprimer->isEnabled())
            Executer([this] { Supprimer(); });
    });
    connect(BtnCreer, &QPushButton::clicked, ActCreer, &QAction::trigger);
    connect(BtnModifier, &QPushButton::clicked, ActModifier, &QAction::trigger);
    connect(BtnSupprimer, &QPushButton::clicked, ActSupprimer, &QAction::trigger);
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

void TFrmListeReference::Executer(const std::function<void()>& etape) {
    try {
        etape();
    } catch (const EAbort&) {
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message().toHtmlEscaped());
    }
    EtatBoutons();
}

bool TFrmListeReference::ConfirmerSuppression(const QString& question) {
    return !(ParamGene && ParamGene->OpeConfSupp()) || MessageDlgInfoAsk(question, QString());
}

void TFrmListeReference::EtatBoutons() {
    const bool vide = !ds_->Active() || ds_->IsEmpty();
    EtatNavigation(ds_, BtnPremier, BtnPrecedent, BtnSuivant, BtnDernier);
    for (QObject* o : {static_cast<QObject*>(ActModifier), static_cast<QObject*>(BtnModifier),
                       static_cast<QObject*>(ActSupprimer), static_cast<QObject*>(BtnSupprimer)}) {
        if (auto* a = qobject_cast<QAction*>(o))
            a->setEnabled(!vide);
        else if (auto* w = qobject_cast<QWidget*>(o))
            w->setEnabled(!vide);
    }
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

bool TFrmListeReference::eventFilter(QObject* watched, QEvent* e) {
    if (DBGrid1 && watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        if (!ds_->Active() || ds_->IsEmpty())
            ActCreer->trigger();
        else
            ActModifier->trigger();
        return true;
    }
    return TForm::eventFilter(watched, e);
}

bool TFrmListeReference::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

TFrmSaisieReference::TFrmSaisieReference(const QString& caption, TDataSet* ds,
                                         std::function<void()> enregistrer, const QStringList& cles,
                                         QWidget* parent)
    : TForm(parent), ds_(ds), enregistrer_(std::move(enregistrer)), cles_(cles) {
    setWindowTitle(caption);
    setKeyPreview(true);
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
    BtnFermer = bouton(this, "BtnFermer", QStringLiteral("Fermer"), 110);
    BtnAnnuler = bouton(this, "BtnAnnuler", QStringLiteral("Annuler"), 110);
    BtnEnregistrer = bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"), 110);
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

bool TFrmSaisieReference::FormKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (echapFerme_)
            reject();
        else
            BtnAnnulerClick();
        return true;
    }
    return false;
}
