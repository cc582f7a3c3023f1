/*
 * Edits the interventions of one invoice line in a modal grid, working directly on the invoice
 * module's dataset rather than on a copy. Three delegates supply the cell editors and convert
 * between what the grid shows and what the dataset is given. Showing the window reloads the
 * workers and fixes the unit that new rows receive; adding, deleting and validating then act on
 * the current row of the shared dataset. The flag fin_ links the two buttons that end the dialog
 * to closeEvent, which asks about an unfinished row only when neither was used.
 */
#include "sales/ui/FIntervention.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataAware.h"
#include "sales/core/InterventionsLigne.h"
#include "sales/core/MFactures.h"
#include "settings/core/TParamGeneraux.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The worker column: a list of the workers, the code kept.
class DelegueIntervenant : public QStyledItemDelegate {
public:
    // The query is borrowed: the window owns it and opens it on show, and the delegate merely
    // reads it.
    DelegueIntervenant(TSQuery* intervenants, QObject* parent)
        : QStyledItemDelegate(parent), intervenants_(intervenants) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("EdIntervenant"));
        // Filling the list moves the query's cursor to the end, so nothing else should count on
        // its current row. With the query closed the list is simply empty.
        if (intervenants_->Active())
            for (intervenants_->First(); !intervenants_->Eof(); intervenants_->Next()) {
                const QString code = intervenants_->FieldByName(QStringLiteral("INT_CODE")).AsString();
                // The text shows code, first name and name, while the code alone travels as item
                // data; that data is what setEditorData looks up and setModelData writes.
                c->addItem(code + QStringLiteral(" - ") +
                               intervenants_->FieldByName(QStringLiteral("INT_PRENOM")).AsString() +
                               QLatin1Char(' ') +
                               intervenants_->FieldByName(QStringLiteral("INT_NOM")).AsString(),
                           code);
            }
        return c;
    }
    void setEditorData(QWidget* editeur, const QModelIndex& index) const override {
        auto* c = static_cast<QComboBox*>(editeur);
        // findData gives -1 for an empty or unknown code, which leaves the list with nothing
        // selected instead of falling on the first worker.
        c->setCurrentIndex(c->findData(index.data(Qt::EditRole).toString()));
    }
    void setModelData(QWidget* editeur, QAbstractItemModel* model, const QModelIndex& index) const override {
        // With nothing selected the data is invalid and the cell is left alone, so opening and
        // leaving the editor does not wipe a code missing from the list.
        const QVariant code = static_cast<QComboBox*>(editeur)->currentData();
        if (code.isValid())
            model->setData(index, code.toString());
    }

private:
    TSQuery* intervenants_;
};

// The date of the service.
class DelegueDate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QDateEdit(parent);
        e->setObjectName(QStringLiteral("EdDatePresta"));
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        return e;
    }
    void setEditorData(QWidget* editeur, const QModelIndex& index) const override {
        // The date is parsed back from the text the grid displays, so this format must match the
        // grid's. An empty or unreadable cell starts on today's date.
        const QDate d =
            QDate::fromString(index.data(Qt::DisplayRole).toString(), QStringLiteral("dd/MM/yyyy"));
        static_cast<QDateEdit*>(editeur)->setDate(d.isValid() ? d : Clock::today());
    }
    void setModelData(QWidget* editeur, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Written in ISO form, unlike the text read: a cell showing 05/03/2024 is written back as
        // 2024-03-05.
        model->setData(index, static_cast<QDateEdit*>(editeur)->date().toString(Qt::ISODate));
    }
};

// The duration: a signed number with two decimals.
class DelegueDuree : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* e = new QDoubleSpinBox(parent);
        e->setObjectName(QStringLiteral("EdDuree"));
        e->setDecimals(2);
        // Negative durations are accepted, so the range is symmetrical around zero.
        e->setRange(-99999.99, 99999.99);
        e->setButtonSymbols(QAbstractSpinBox::NoButtons);
        e->setLocale(QLocale(QLocale::French, QLocale::France));
        return e;
    }
    void setEditorData(QWidget* editeur, const QModelIndex& index) const override {
        const QString t = index.data(Qt::DisplayRole).toString();
        // The displayed text uses the French decimal comma: "1,50" is read as 1.5. Text that is
        // not a number, an empty cell included, gives 0.
        static_cast<QDoubleSpinBox*>(editeur)->setValue(QLocale(QLocale::French).toDouble(t));
    }
    void setModelData(QWidget* editeur, QAbstractItemModel* model, const QModelIndex& index) const override {
        // Written with a point and two decimals whatever the locale, so 1.5 goes to the model as
        // "1.50".
        model->setData(index, QString::number(static_cast<QDoubleSpinBox*>(editeur)->value(), 'f', 2));
    }
};

} // namespace

TFrmIntervention::TFrmIntervention(TMdFactures& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmIntervention"));
    setWindowTitle(QStringLiteral("Interventions"));
    // Escape takes the same path as the cancel button, so the row being typed is dropped and fin_
    // is set.
    EchapAppelle([this] { BtnAnnulerClick(); });
    ds_ = &md_->Source(QStringLiteral("DsCdsInterventions"));
    QrIntervenants = new TSQuery(this);
    QrIntervenants->setObjectName(QStringLiteral("QrIntervenant"));
    // Only the text of the query is set here; FormShow opens it, so the list of workers is read
    // again at each showing.
    QrIntervenants->SetSQL(
        QStringLiteral("SELECT INT_CODE, INT_PRENOM, INT_NOM FROM INTERVENANT ORDER BY INT_NOM, INT_PRENOM"));

    LblEntete = new THTMLabel(this);
    LblEntete->setObjectName(QStringLiteral("LblEntete"));
    LblEntete->setHTMLText(QStringLiteral("Renseigner pour chaque prestation <B>l'intervenant, la date, et "
                                          "la quantité (heure ou forfait)</B>"));
    LblSaisie = new THTMLabel(this);
    LblSaisie->setObjectName(QStringLiteral("LblSaisie"));
    LblSaisie->setHTMLText(QStringLiteral("La somme des durées dans le tableau <B>doit être égale à la "
                                          "quantité saisie dans la ligne de facture</B>"));

    DbgFactDev =
        CreerGrille(this, "DbgFactDev", ds_,
                    {{QStringLiteral("INT_CODE"), QStringLiteral("Intervenant"), {}, 240},
                     {QStringLiteral("DATE_PRESTA"), QStringLiteral("Date prestation"), Qt::AlignCenter, 130},
                     {QStringLiteral("INT_DUREE"), QStringLiteral("Heure/Forfait"), {}, 110}});
    // The grid's model has to be made editable explicitly, otherwise the delegates below would
    // never be asked for an editor.
    if (auto* modele = qobject_cast<DatasetTableModel*>(DbgFactDev->model()))
        modele->SetEditable(true);
    DbgFactDev->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Cells are selected rather than whole rows, because each one is edited in place.
    DbgFactDev->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The column numbers follow the order of the grid's columns above: 0 worker, 1 date, 2
    // duration. A view does not own its delegates, hence the window as parent.
    DbgFactDev->setItemDelegateForColumn(0, new DelegueIntervenant(QrIntervenants, this));
    DbgFactDev->setItemDelegateForColumn(1, new DelegueDate(this));
    DbgFactDev->setItemDelegateForColumn(2, new DelegueDuree(this));

    BtnAjouter = Bouton(this, "BtnAjouter", QStringLiteral("Ajouter Intervenants"))
                     .bulle(QStringLiteral("Ajouter un intervenant (Ctrl+Inser)"))
                     .taille(170, 34)
                     .accent();
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer l'intervention sélectionnée (Ctrl+Suppr)"))
                       .taille(110, 34)
                       .gris();
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).taille(110, 34).accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    navigation_ = BoutonsNavigation::Creer(
        this, &md_->CdsInterventions(), [this] { ActiverNavigation(); }, nav);
    // The shortcuts call the same methods as the buttons, wrapped in Guarded because they do not
    // go through RelierGarde.
    Raccourci(Qt::Key_Insert, Qt::ControlModifier,
              [this] { DataAware::Guarded([this] { BtnAjouterClick(); }); });
    Raccourci(Qt::Key_Delete, Qt::ControlModifier,
              [this] { DataAware::Guarded([this] { BtnSupprimerClick(); }); });
    RelierGarde(BtnAjouter, &QPushButton::clicked, this, &TFrmIntervention::BtnAjouterClick);
    RelierGarde(BtnSupprimer, &QPushButton::clicked, this, &TFrmIntervention::BtnSupprimerClick);
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmIntervention::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmIntervention::BtnAnnulerClick);
    // A click can change the current row without using the navigation buttons, so their state is
    // worked out again.
    connect(DbgFactDev, &QTableView::clicked, this, [this] { ActiverNavigation(); });

    auto* haut = new QHBoxLayout;
    haut->addWidget(BtnAjouter);
    haut->addWidget(BtnSupprimer);
    haut->addStretch();
    navigation_.AjouterA(haut);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    auto* v = new QVBoxLayout(this);
    v->addWidget(LblEntete);
    v->addWidget(LblSaisie);
    v->addLayout(haut);
    v->addWidget(DbgFactDev, 1);
    v->addLayout(bas);
    resize(620, 420);
    setTabOrder(DbgFactDev, BtnAjouter);
    setTabOrder(BtnAjouter, BtnSupprimer);
    setTabOrder(BtnSupprimer, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
}

TFrmIntervention::~TFrmIntervention() {
    // The dataset belongs to the module and outlives this window. The grid lets go of its model
    // before Qt destroys the child widgets.
    DbgFactDev->setModel(nullptr);
}

void TFrmIntervention::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps FormShow from running again in the middle of an entry.
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

void TFrmIntervention::FormShow() {
    // Closing before opening forces a fresh read, so workers created since the last showing appear
    // in the list.
    QrIntervenants->Close();
    QrIntervenants->Open();
    TClientDataSet& cds = md_->CdsInterventions();
    // The unit comes from the current row when there are interventions already, and from 1 when
    // there are none. It must be settled before the first row is added below, as BtnAjouterClick
    // passes it on.
    unite_ = UniteNouvellesInterventions(
        cds.IsEmpty() ? 1 : cds.FieldByName(QStringLiteral("UNIT_J_H")).AsInteger());
    LblSaisie->setHTMLText(EnTeteInterventions(unite_));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    // An empty list opens with a row ready to be filled in.
    if (cds.IsEmpty())
        BtnAjouterClick();
    ActiverNavigation();
}

void TFrmIntervention::ActiverNavigation() {
    navigation_.Etat(&md_->CdsInterventions());
}

void TFrmIntervention::BtnAjouterClick() {
    TClientDataSet& cds = md_->CdsInterventions();
    // A row still being typed is posted first, so that adding another does not lose it. If Post
    // throws, no new row is added.
    if (cds.State() == TDataSetState::dsInsert || cds.State() == TDataSetState::dsEdit)
        cds.Post();
    AjouterIntervention(*md_, unite_);
    DbgFactDev->setFocus();
    ActiverNavigation();
}

void TFrmIntervention::BtnSupprimerClick() {
    TClientDataSet& cds = md_->CdsInterventions();
    // A row in insert state has never been posted, so it is cancelled; Delete is kept for rows the
    // dataset already holds. On an empty dataset nothing happens.
    if (cds.State() == TDataSetState::dsInsert) {
        cds.Cancel();
    } else if (!cds.IsEmpty()) {
        cds.Delete();
    }
    ActiverNavigation();
}

// The rows are checked against the quantity of the current invoice line. A refusal shows its first
// message and leaves the window open with the focus in the grid; otherwise the dialog is accepted.
void TFrmIntervention::BtnValiderClick() {
    TClientDataSet& cds = md_->CdsInterventions();
    const double quantite = md_->CdsLigFactAff().FieldByName(QStringLiteral("ARt_QTE")).AsFloat();
    Controle refus;
    {
        // The rows are walked with the grid held still, and it comes back to where it was.
        const TBookmark ici = cds.State() == TDataSetState::dsInsert ? TBookmark() : cds.GetBookmark();
        cds.DisableControls();
        try {
            refus = ControleInterventions(cds, quantite);
        } catch (...) {
            // DisableControls must be matched by EnableControls on the error path too, or the grid
            // would stay frozen once the exception has been reported.
            cds.EnableControls();
            throw;
        }
        // The check walks the dataset and may leave it elsewhere, so the bookmark is tested before
        // use.
        if (ici && cds.BookmarkValid(ici))
            cds.GotoBookmark(ici);
        cds.EnableControls();
    }
    if (refus) {
        MessageDlgErreur(refus->messages.value(0));
        DbgFactDev->setFocus();
        return;
    }
    // Set before accept, so that closeEvent does not ask about saving after the user has decided.
    fin_ = true;
    accept();
}

void TFrmIntervention::BtnAnnulerClick() {
    TClientDataSet& cds = md_->CdsInterventions();
    // Cancel undoes just the row in insert or edit state; rows posted earlier in this window
    // remain in the module's dataset.
    if (cds.State() == TDataSetState::dsInsert || cds.State() == TDataSetState::dsEdit)
        cds.Cancel();
    fin_ = true;
    reject();
}

void TFrmIntervention::closeEvent(QCloseEvent* e) {
    TClientDataSet& cds = md_->CdsInterventions();
    // Reached with fin_ still false when the window is closed by other means than the two buttons
    // or Escape. Yes posts the unfinished row and no cancels it; with no row being typed, nothing
    // is asked.
    if (!fin_ && (cds.State() == TDataSetState::dsInsert || cds.State() == TDataSetState::dsEdit)) {
        DataAware::Guarded([&] {
            if (MessageDlgInfoAsk(
                    QStringLiteral("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?"),
                    QString()))
                cds.Post();
            else
                cds.Cancel();
        });
    }
    TForm::closeEvent(e);
}

// The dialog lives on the stack for the length of exec. The interventions themselves are not
// returned: they stay in the module, and the caller gets only the accepted or rejected result.
int SaisieInterventions(TMdFactures& md, QWidget* parent) {
    TFrmIntervention fenetre(md, parent);
    return fenetre.exec();
}
