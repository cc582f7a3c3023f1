#include "books/ui/FExercices.h"
#include "books/ui/ColonnesExercice.h"

#include "books/core/MExercice.h"
#include "books/ui/FAjoutModEx.h"
#include "books/ui/FClotureExercice.h"
#include "common/core/ExerciceCloture.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/Bouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A "T"/"F" column drawn as a tick box.
class DelegueCoche : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem fond = option;
        initStyleOption(&fond, index);
        fond.text.clear();
        const QWidget* vue = option.widget;
        QStyle* style = vue ? vue->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &fond, painter, vue);
        QStyleOptionButton coche;
        const QRect indicateur = style->subElementRect(QStyle::SE_CheckBoxIndicator, &coche, vue);
        coche.rect = QRect(QPoint(0, 0), indicateur.size());
        coche.rect.moveCenter(option.rect.center());
        coche.state = QStyle::State_Enabled |
                      (index.data().toString() == QLatin1String("T") ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &coche, painter, vue);
    }
};
} // namespace

TFrmExercices::TFrmExercices(QWidget* parent) : TForm(parent), md_(new TMdExercice(this)) {
    setObjectName(QStringLiteral("FrmExercices"));
    setWindowTitle(QStringLiteral("Exercices comptable"));
    setFixedSize(900, 460);
    EchapFerme(Fermeture::Reject);
    // A list window: only what is saved from here on asks for the dashboard to be refreshed.
    AppContext.principale.WMajTdB = false;

    std::vector<DatasetTableModel::Column> colonnes = ColonnesExercice();
    colonnes.push_back({QStringLiteral("EX_CLOTURE"), QStringLiteral("Cloturé"), Qt::AlignCenter, 120});
    colonnes.push_back({QStringLiteral("EX_DEFAULT"), QStringLiteral("Défaut"), Qt::AlignCenter, 120});
    DbgExercice = CreerGrille(this, "DbgExercice", md_->DsExercice, std::move(colonnes));
    auto* coche = new DelegueCoche(DbgExercice);
    DbgExercice->setItemDelegateForColumn(3, coche);
    DbgExercice->setItemDelegateForColumn(4, coche);

    Navigation = BoutonsNavigation::Creer(this, md_->QrExercice, [this] { EtatBoutons(); });
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer")).taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier")).taille(100, 34);
    BtnCloturer = Bouton(this, "BtnCloturer", QStringLiteral("Clôturer Exercice")).taille(160, 34);
    BtnGenerer = Bouton(this, "BtnGenerer", QStringLiteral("Générer Documents")).taille(170, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);

    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->QrExercice); });
    actions_->Apres = [this] { EtatBoutons(); };
    ActCreer = actions_->Creer([this] { ActCreerExecute(); }, BtnCreer);
    ActModifier = actions_->Modifier([this] { ActModifierExecute(); }, BtnModifier);
    ActCloturer = new QAction(QStringLiteral("Clôturer Exercice"), this);
    ActCloturer->setObjectName(QStringLiteral("ActCloturer"));
    ActCloturer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    ActCloturer->setShortcutContext(Qt::WindowShortcut);
    addAction(ActCloturer);
    connect(BtnCloturer, &QPushButton::clicked, ActCloturer, &QAction::trigger);
    connect(ActCloturer, &QAction::triggered, this, Garde([this] { ActCloturerExecute(); }));
    RelierGarde(BtnGenerer, &QPushButton::clicked, this, &TFrmExercices::BtnGenererDocumentsClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    // A double click anywhere in the grid, an empty one included.
    actions_->DoubleClic(DbgExercice);
    actions_->DoubleClicPersonnel = [this] { DbgExerciceDblClick(); };

    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {Navigation.first, Navigation.prec, Navigation.suiv, Navigation.last})
        bas->addWidget(b);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnCloturer, BtnGenerer, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DbgExercice);
    layout->addLayout(bas);

    setTabOrder(DbgExercice, BtnCreer);
    setTabOrder(BtnCreer, BtnModifier);
    setTabOrder(BtnModifier, BtnFermer);

    md_->QrExercice->AfterScroll = [this](TDataSet&) { EtatBoutons(); };
    md_->QrExercice->AfterCancel = [this](TDataSet&) { EtatBoutons(); };
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

TFrmExercices::~TFrmExercices() {
    // The handlers reach the window: none may run while the module dies with it.
    md_->QrExercice->AfterScroll = nullptr;
    md_->QrExercice->AfterCancel = nullptr;
}

void TFrmExercices::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    md_->QrExercice->Close();
    md_->QrExercice->Open();
    md_->QrExercice->First();
    EtatBoutons();
    DbgExercice->setFocus();
}

void TFrmExercices::EtatBoutons() {
    TDataSet& ds = *md_->QrExercice;
    Navigation.Etat(&ds);
    const bool vide = !ds.Active() || ds.IsEmpty();
    const bool cloture =
        !vide && ds.FieldByName(QStringLiteral("EX_CLOTURE")).AsString() == QLatin1String("T");
    ActModifier->setEnabled(!vide && !cloture);
    BtnModifier->setEnabled(!vide && !cloture);
    // An open period is closed; a closed one has its files written again.
    ActCloturer->setEnabled(!vide && !cloture);
    BtnCloturer->setEnabled(!vide && !cloture);
    BtnGenerer->setEnabled(cloture);
}

void TFrmExercices::travailCloture(bool cloturer) {
    TDataSet& ds = *md_->QrExercice;
    if (!ds.Active() || ds.IsEmpty())
        return;
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate debut = ds.FieldByName(QStringLiteral("DT_DEB_EX")).Value().toDate();
    const QDate fin = ds.FieldByName(QStringLiteral("DT_FIN_EX")).Value().toDate();
    const bool fait = CloturerExercice(this, id, debut, fin, cloturer);
    if (fait && cloturer) {
        // The grid shows the period ticked, still on it.
        ds.Close();
        ds.Open();
        ds.Locate(QStringLiteral("ID"), id);
    }
    EtatBoutons();
}

void TFrmExercices::ActCloturerExecute() {
    if (ActCloturer->isEnabled())
        travailCloture(true);
}

void TFrmExercices::BtnGenererDocumentsClick() {
    travailCloture(false);
}

void TFrmExercices::ouvrirPeriode() {
    CreerFicheSelect(FrmAjoutModEx, [this] { return new TFrmAjoutModEx(md_); });
    EtatBoutons();
}

void TFrmExercices::ActCreerExecute() {
    md_->QrExercice->Insert();
    ouvrirPeriode();
}

void TFrmExercices::ActModifierExecute() {
    if (!ActModifier->isEnabled())
        return;
    md_->QrExercice->Edit();
    ouvrirPeriode();
}

void TFrmExercices::DbgExerciceDblClick() {
    if (md_->QrExercice->IsEmpty())
        ActCreer->trigger();
    else if (BtnModifier->isEnabled())
        ActModifier->trigger();
    else
        MessageDlgErreur(kMessageExerciceCloture);
}

void TFrmExercices::done(int r) {
    if (!md_->PeutFermer())
        return;
    const bool vide = md_->QrExercice->IsEmpty();
    TForm::done(r);
    if (!vide && AppContext.principale.WMajTdB && ParamGene && ParamGene->CalculAuto())
        ServicesPrincipale().ActualiserAccueil();
}
