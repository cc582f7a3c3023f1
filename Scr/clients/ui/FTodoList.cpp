/*
 * Lists the tasks and edits one of them in a card. The list creates the data module and lends it
 * to the card, and both work on its QrNotes query: the list puts the query in insert or edit
 * state, runs the card on that record, then reloads whatever the outcome. The card has the module
 * save the task, or undoes the entry as it closes. Ticking the completion box or choosing a status
 * goes through the module, after which the card reads the record again to set the box and the end
 * date.
 */
#include "clients/ui/FTodoList.h"

#include "clients/core/MTodoList.h"
#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FListeReference.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/data/Dataset.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace FicheClient;

namespace {

// Also false while ParamGene is null, so both windows can be built without the general settings.
bool tlBulles() {
    return ParamGene && ParamGene->AppBulleAide();
}

// A cell's whole text as its hint: the detail and the subject are often longer than the column.
class ModeleTaches : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    // Only the tooltip is redirected, to the display text; every other role keeps the base model's
    // answer.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole)
            return DatasetTableModel::data(index, Qt::DisplayRole);
        return DatasetTableModel::data(index, role);
    }
};

} // namespace

TFrmTodoList::TFrmTodoList(QWidget* parent) : TForm(parent), md_(new TMdTodoList(this)) {
    setObjectName(QStringLiteral("FrmTodoList"));
    setWindowTitle(QStringLiteral("Liste des tâches"));
    EchapFerme(Fermeture::Reject);
    GrdTaches = CreerGrille(
        this, "GrdTaches", md_->Ds,
        {{QStringLiteral("TERMINEE"), QStringLiteral("OK"), Qt::AlignCenter, 40, QStringLiteral("T")},
         {QStringLiteral("DATE_CREATION"), QStringLiteral("Création"), {}, 90},
         {QStringLiteral("DATE_ECHEANCE"), QStringLiteral("Echéance"), {}, 90},
         {QStringLiteral("SUJET"), QStringLiteral("Objet"), {}, 220},
         {QStringLiteral("LIB_NOTE"), QStringLiteral("Détail"), {}, 300},
         {QStringLiteral("LIB_PRIORITE"), QStringLiteral("Priorité"), {}, 90},
         {QStringLiteral("LIB_STATUT"), QStringLiteral("Status"), {}, 100},
         {QStringLiteral("DATE_FIN"), QStringLiteral("Terminée le"), {}, 90}});
    // CreerGrille has already given the grid a model, which is replaced here by one with tooltips.
    // The old model must be fetched before AttachView changes it and deleted last, since its
    // columns are copied and Qt does not delete a view's former model. The cast relies on
    // CreerGrille installing a DatasetTableModel.
    auto* modele = new ModeleTaches(md_->Ds, this);
    auto* ancien = GrdTaches->model();
    modele->SetColumns(static_cast<DatasetTableModel*>(ancien)->Columns());
    modele->AttachView(GrdTaches);
    delete ancien;
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer"))
                   .bulle(QStringLiteral("Créer une nouvelle tâche (Ctrl+Inser)"))
                   .taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier"))
                      .bulle(QStringLiteral("Modifier la tâche sélectionnée (Ctrl+M)"))
                      .taille(100, 34);
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer la tâche sélectionnée (Ctrl+Suppr)"))
                       .taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(100, 34);
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->QrNotes); });
    // Runs after the actions, so the buttons follow the record that has become current.
    actions_->Apres = [this] { EtatBoutons(); };
    actions_->Creer([this] { BtnCreerClick(); }, BtnCreer);
    actions_->Modifier([this] { BtnModifierClick(); }, BtnModifier);
    actions_->Supprimer([this] { BtnSupprimerClick(); }, BtnSupprimer);
    actions_->DoubleClic(GrdTaches);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GrdTaches, 1);
    layout->addLayout(bas);
    setTabOrder(GrdTaches, BtnCreer);
    setTabOrder(BtnCreer, BtnModifier);
    setTabOrder(BtnModifier, BtnSupprimer);
    setTabOrder(BtnSupprimer, BtnFermer);
    resize(1100, 560);
    AfficherHint(*this, tlBulles());
}

// The tasks are loaded on the first display rather than in the constructor; ouvert_ keeps later
// show events from loading them again. The load goes through Guarded because it is not started by
// a user's click.
void TFrmTodoList::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (ouvert_)
        return;
    ouvert_ = true;
    DataAware::Guarded([this] { Recharger(); });
}

// Reopens the tasks and returns to the one that was current. Its ID must be read before Ouvrir(),
// which renews the rows. With task 12 selected, the cursor goes back to 12 if it is still listed;
// otherwise it stays where the reopening left it. On the first call the query is closed, the ID is
// null and no search is made.
void TFrmTodoList::Recharger() {
    const QVariant id = md_->QrNotes->Active() && !md_->QrNotes->IsEmpty()
                            ? md_->QrNotes->FieldByName(QStringLiteral("ID")).Value()
                            : QVariant();
    md_->Ouvrir();
    if (!id.isNull())
        md_->QrNotes->Locate(QStringLiteral("ID"), id);
    EtatBoutons();
}

void TFrmTodoList::EtatBoutons() {
    actions_->Etat();
}

// Expects QrNotes to be in insert or edit state already. The list is reloaded after a cancelled
// entry too, so it shows the stored rows in both cases.
void TFrmTodoList::saisir() {
    TFrmAjoutModTodoList(*md_, this).exec();
    Recharger();
}

void TFrmTodoList::BtnCreerClick() {
    md_->QrNotes->Insert();
    saisir();
}

void TFrmTodoList::BtnModifierClick() {
    md_->QrNotes->Edit();
    saisir();
}

// A null ParamGene or a disabled option skips the question and deletes directly. A refusal leaves
// before both the deletion and the reload.
void TFrmTodoList::BtnSupprimerClick() {
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cette tâche ?"), QString()))
        return;
    md_->Supprimer();
    Recharger();
}

TFrmAjoutModTodoList::TFrmAjoutModTodoList(TMdTodoList& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutModTodoList"));
    setWindowTitle(QStringLiteral("Ajout/Modification d'une tâche"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    dsTache_ = Source(this, md_->QrNotes);
    const auto texte = [this](const char* nom, const char* champ) {
        auto* t = new TSDBText(this);
        t->setObjectName(QString::fromLatin1(nom));
        t->setFrameShape(QFrame::StyledPanel);
        t->setMinimumWidth(140);
        t->SetDataField(dsTache_, QString::fromLatin1(champ));
        return t;
    };
    DBTxtNumero = texte("DBTxtNumero", "ID");
    DBTxtDateCreation = texte("DBTxtDateCreation", "DATE_CREATION");
    // Shared by the due date and the end date. The key and exit handlers run long after this
    // function has returned, so they capture the pointer d by value; capturing it by reference
    // would leave them with a dead local variable.
    const auto date = [this](const QString& nom, const char* champ, const QString& bulle) {
        auto* d = new TDBPlannerDatePicker(this);
        d->setObjectName(nom);
        d->SetDataField(dsTache_, QString::fromLatin1(champ));
        d->setFixedWidth(120);
        d->setToolTip(bulle);
        d->OnKeyPress = [d](QChar& key) { DateKey(key, d); };
        d->OnExit = [d] { ControleDate(d->text(), d); };
        return d;
    };
    // Both date boxes take their object name from a constant, because the MontrerControle callback
    // finds controls by that name.
    EdDateEcheance =
        date(kEdDateEcheanceTache, "DATE_ECHEANCE", QStringLiteral("Saisir la date d'échéance de la tâche"));
    EdSujet = saisie(this, "EdSujet", dsTache_, "SUJET", 50);
    EdSujet->setToolTip(QStringLiteral("Saisir l'objet de la tâche"));
    EdDetail = saisie(this, "EdDetail", dsTache_, "LIB_NOTE", 255);
    EdDetail->setToolTip(QStringLiteral("Saisir le détail de la tâche"));
    EdDetail->setMinimumWidth(460);
    // Runs both lookup queries again before the lists are bound, so they offer the current
    // priorities and statuses.
    for (TSQuery* q : {md_->QrPriorite, md_->QrStatut}) {
        q->Close();
        q->Open();
    }
    CbPriorite = listeLiee(this, "CbPriorite", dsTache_, "PRIORITE", md_->DsPriorite, "ID", "PRIORITE");
    CbPriorite->setToolTip(QStringLiteral("Sélectionner la priorité de la tâche"));
    CbStatut = listeLiee(this, "CbStatut", dsTache_, "STATUS", md_->DsStatut, "ID", "STATUT");
    CbStatut->setToolTip(QStringLiteral("Sélectionner le statut de la tâche"));
    // This box is not bound to the record: its clicks are passed to the module, and etatDateFin()
    // sets it from TERMINEE.
    CbxTerminee = new QCheckBox(QStringLiteral("Terminé"), this);
    CbxTerminee->setObjectName(QStringLiteral("CbxTerminee"));
    CbxTerminee->setToolTip(QStringLiteral("Cochez cette case lorsque la tâche est terminée"));
    EdDateFin = date(kEdDateFinTache, "DATE_FIN", QStringLiteral("Saisir la date de fin de la tâche"));
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(110, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer la tâche"))
                         .taille(110, 34);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModTodoList::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModTodoList::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes only from the user, not from setChecked(), so the refresh that follows cannot
    // start this handler again.
    RelierGarde(CbxTerminee, &QCheckBox::clicked, this, [this](bool coche) {
        md_->CocherTerminee(coche);
        etatDateFin();
    });
    // activated also comes only from a choice by the user. Without a valid key the module is not
    // called, but the box and the end date are still brought back in line with the record.
    RelierGarde(CbStatut, &QComboBox::activated, this, [this](int) {
        const QVariant statut = CbStatut->KeyValue();
        if (statut.isValid())
            md_->ChoisirStatut(statut.toInt());
        etatDateFin();
    });

    auto* g = new QGridLayout;
    int l = 0;
    // Places a label, a control and possibly a second control beside it, then moves to the next
    // row through l, captured by reference. The detail is placed by hand because it spans two
    // columns: it takes row 4, after the four calls above it, and the priority follows on row 5.
    const auto rangee = [&](const QString& libelle, QWidget* w, QWidget* aCote = nullptr) {
        g->addWidget(new QLabel(libelle, this), l, 0);
        g->addWidget(w, l, 1, Qt::AlignLeft);
        if (aCote)
            g->addWidget(aCote, l, 2, Qt::AlignLeft);
        ++l;
    };
    rangee(QStringLiteral("Numéro de la tâche"), DBTxtNumero);
    rangee(QStringLiteral("Date création"), DBTxtDateCreation);
    rangee(QStringLiteral("Date échéance *"), EdDateEcheance);
    rangee(QStringLiteral("Objet *"), EdSujet);
    g->addWidget(new QLabel(QStringLiteral("Détail *"), this), l, 0);
    g->addWidget(EdDetail, l++, 1, 1, 2);
    rangee(QStringLiteral("Priorité *"), CbPriorite);
    rangee(QStringLiteral("Statut *"), CbStatut, CbxTerminee);
    rangee(QStringLiteral("Date de fin"), EdDateFin);
    g->setColumnStretch(2, 1);
    EdSujet->setMinimumWidth(360);
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(this));
    bas->addStretch();
    for (QPushButton* b : {BtnFermer, BtnAnnuler, BtnEnregistrer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addStretch();
    layout->addLayout(bas);
    QWidget* ordre[] = {EdDateEcheance, EdSujet,   EdDetail,       CbPriorite, CbStatut,
                        CbxTerminee,    EdDateFin, BtnEnregistrer, BtnAnnuler, BtnFermer};
    // Links each control to the one before it, so ten controls give nine calls. To change the
    // keyboard order, change the array alone. Qt skips the end date while it is disabled.
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    resize(640, 380);
    // Lets the module put the focus on a control by its object name; a name not found in the card
    // does nothing.
    md_->MontrerControle = [this](const QString& nom) {
        if (auto* w = findChild<QWidget*>(nom))
            w->setFocus();
    };
    AfficherHint(*this, tlBulles());
}

// The callback captures this card, while the module belongs to the list and lives on; it must be
// cleared before the card disappears.
TFrmAjoutModTodoList::~TFrmAjoutModTodoList() {
    md_->MontrerControle = nullptr;
}

// The record decides, not the controls: TERMINEE true ticks the box and opens the end date, false
// unticks the box and disables the date. It must be called after each change the module makes to
// the completion or the status.
void TFrmAjoutModTodoList::etatDateFin() {
    const bool terminee = ChampVrai(*md_->QrNotes, "TERMINEE");
    CbxTerminee->setChecked(terminee);
    EdDateFin->setEnabled(terminee);
}

// Waits for the first display to read TERMINEE and place the focus; montre_ keeps a later show
// event from moving the focus during the entry.
void TFrmAjoutModTodoList::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montre_)
        return;
    montre_ = true;
    etatDateFin();
    EdDateEcheance->setFocus();
}

// accept() is reached only if the save returns normally, so an exception leaves the card open with
// its entry.
void TFrmAjoutModTodoList::BtnEnregistrerClick() {
    md_->Enregistrer();
    accept();
}

void TFrmAjoutModTodoList::BtnAnnulerClick() {
    if (AnnulationConfirmee())
        reject();
}

// Every way of closing the dialog passes here, and anything but Accepted undoes the entry in two
// steps. Cancel() drops the record still being edited, then CancelUpdates() drops changes already
// posted to the query's cache but not yet applied. The second step is needed because Cancel() has
// no effect on a record that is already posted.
void TFrmAjoutModTodoList::done(int r) {
    if (r != QDialog::Accepted) {
        TDataSet& t = *md_->QrNotes;
        if (EnEdition(&t))
            t.Cancel();
        if (t.UpdatesPending())
            t.CancelUpdates();
    }
    TForm::done(r);
}
