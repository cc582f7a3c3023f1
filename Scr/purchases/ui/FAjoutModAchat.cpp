/*
 * Shows the entry window for one expense, bound to the current row of the module's TblAchat, which
 * the caller has already put in insert or edit. The creation flag picks the expense types offered
 * and, with the reconciliation tick, decides through MajSaisie which controls stay usable. Saving
 * posts the row and sets enregistre_; any other way out ends in done, which cancels what is
 * pending. The quick-add buttons open windows by name and then reload the list they belong to. The
 * module's MontrerControle hook points at this window from construction to destruction.
 */
#include "purchases/ui/FAjoutModAchat.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAideFournisseur.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "payments/ui/ChampsPaiements.h"
#include "platform/context/ApplicationContext.h"
#include "purchases/core/MAchat.h"
#include "purchases/ui/ChampsAchats.h"
#include "sales/ui/FSelEntite.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FicheClient;
using namespace ChampsAchats;

// Expects the row to be in insert or edit already. Queries are opened before the bound controls
// are built on them, and the final state of the controls is left to showEvent.
TFrmAjoutModAchat::TFrmAjoutModAchat(TMdAchat& md, bool creation, QWidget* parent)
    : TForm(parent), md_(&md), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModAchat"));
    setWindowTitle(QStringLiteral("Saisie des dépenses"));
    // Escape rejects at once, without the question that "Annuler" may ask; done then drops the
    // entry.
    EchapAppelle([this] { reject(); });
    // The query is closed before its text is replaced, since the types offered depend on whether
    // an expense is being created. The loop below then opens it with the others.
    md_->QrTypDepense->Close();
    md_->QrTypDepense->SetSQL(TMdAchat::TexteTypesDepense(creation));
    for (TSQuery* q : {md_->QrTypePaiement, md_->QrFournisseur, md_->QrBanque, md_->QrTypDepense}) {
        q->Close();
        q->Open();
    }

    QWidget* p = this;
    TDataSource* ds = md_->DsAchat;
    LblDateDeb = ControlesLies::libelle(p, "LblDateDeb");
    LblDateFin = ControlesLies::libelle(p, "LblDateFin");
    EdAcDate = ChampDate(p, "EdAcDate", ds, "AC_DATE");
    EdTypeDepense =
        listeLiee(p, "EdTypeDepense", ds, "AC_TYPE_DEP", md_->DsTypDepense, "CODE_TYP_DEP", "LIB_TYP_DEP");
    BtnAjoutTypeDepense = BoutonOutil(p, "BtnAjoutTypeDepense", QStringLiteral("+"),
                                      QStringLiteral("Ajouter un type de dépense"));
    EdAcRef = saisie(p, "EdAcRef", ds, "AC_REF", 40);
    EdFournisseur =
        listeLiee(p, "EdFournisseur", ds, "AC_FOU_CODE", md_->DsFournisseur, "FOU_CODE", "FOU_RAISOC");
    BtnAideFournisseur = BoutonOutil(p, "BtnAideFournisseur", QStringLiteral("?"),
                                     QStringLiteral("Rechercher un fournisseur"));
    BtnAjoutFournisseur =
        BoutonOutil(p, "BtnAjoutFournisseur", QStringLiteral("+"), QStringLiteral("Ajouter un fournisseur"));
    EdAcNature = saisie(p, "EdAcNature", ds, "AC_NATURE", 60);
    EdRbaNom = listeLiee(p, "EdRbaNom", ds, "RBA_NOM", md_->DsBanque, "RBA_NOM", "RBA_NOM");
    BtnAjoutBanque =
        BoutonOutil(p, "BtnAjoutBanque", QStringLiteral("+"), QStringLiteral("Ajouter un compte bancaire"));
    EdAcPaiement = listeLiee(p, "EdAcPaiement", ds, "AC_PAIEMENT", md_->DsTypePaiement, "CODE", "LIBELLE");
    BtnAjoutModePaiement = BoutonOutil(p, "BtnAjoutModePaiement", QStringLiteral("+"),
                                       QStringLiteral("Ajouter un mode de paiement"));
    EdAcNumPiece = saisie(p, "EdAcNumPiece", ds, "AC_NUM_PIECE", 20);
    EdAcNumPiece->setToolTip(QStringLiteral("ex: si paiement par chèque, saisir le n° du chèque"));
    EdAcMontant = ChampMontant(p, "EdAcMontant", ds, "AC_MONTANT", 6, 2, true);
    CbxPointe = ControlesLies::caseLiee(p, "CbxPointe", QStringLiteral("Pointé"), ds, "AC_POINTE");
    CbxGenAuto = ControlesLies::caseLiee(p, "CbxGenAuto", QStringLiteral("Dépense générée automatiquement"),
                                         ds, "GEN_AUTO_ECH");
    // Shows whether the expense was generated automatically; it stays bound to the row but the
    // user cannot change it.
    CbxGenAuto->setEnabled(false);
    // A free box, bound to no column: showEvent works out its tick from the entity name held by
    // the row.
    CbxEntite = ControlesLies::caseLibre(p, "CbxEntite", QStringLiteral("Autre Entité"));
    EdEntite = saisie(p, "EdEntite", ds, "ENTITE_RAISOC", 64);
    BtnAideEntite =
        BoutonOutil(p, "BtnAideEntite", QStringLiteral("?"), QStringLiteral("Rechercher une entité"));
    for (QWidget* w : std::initializer_list<QWidget*>{EdTypeDepense, EdFournisseur, EdRbaNom, EdAcPaiement})
        w->setMinimumWidth(280);
    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34).accent();
    BtnAnnuler = Bouton(p, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnFermer = Bouton(p, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();

    auto* periode = new QHBoxLayout;
    periode->addWidget(new QLabel(QStringLiteral("Exercice du"), p));
    periode->addWidget(LblDateDeb);
    periode->addWidget(new QLabel(QStringLiteral("au"), p));
    periode->addWidget(LblDateFin);
    periode->addStretch();
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Date *"), ligne({EdAcDate}, true));
    f->addRow(QStringLiteral("Type de dépense *"), ligne({EdTypeDepense, BtnAjoutTypeDepense}, true));
    f->addRow(QStringLiteral("Référence *"), EdAcRef);
    f->addRow(QStringLiteral("Fournisseur"),
              ligne({EdFournisseur, BtnAideFournisseur, BtnAjoutFournisseur}, true));
    f->addRow(QStringLiteral("Nature *"), EdAcNature);
    f->addRow(QStringLiteral("Compte bancaire *"), ligne({EdRbaNom, BtnAjoutBanque}, true));
    f->addRow(QStringLiteral("Paiement *"), ligne({EdAcPaiement, BtnAjoutModePaiement}, true));
    f->addRow(QStringLiteral("Réf Paiement"), EdAcNumPiece);
    f->addRow(QStringLiteral("Montant *"), ligne({EdAcMontant, new QLabel(QStringLiteral("€"), p)}, true));
    f->addRow(QString(), ligne({CbxPointe, CbxGenAuto}, true));
    f->addRow(CbxEntite, ligne({EdEntite, BtnAideEntite}));
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(p));
    bas->addStretch();
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(p);
    v->addLayout(periode);
    v->addLayout(f);
    v->addStretch();
    v->addLayout(bas);
    Tabulation({EdAcDate,      EdTypeDepense,      BtnAjoutTypeDepense, EdAcRef,
                EdFournisseur, BtnAideFournisseur, BtnAjoutFournisseur, EdAcNature,
                EdRbaNom,      BtnAjoutBanque,     EdAcPaiement,        BtnAjoutModePaiement,
                EdAcNumPiece,  EdAcMontant,        CbxPointe,           CbxEntite,
                EdEntite,      BtnAideEntite,      BtnEnregistrer,      BtnAnnuler,
                BtnFermer});

    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModAchat::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModAchat::BtnAnnulerClick);
    RelierGarde(BtnAideFournisseur, &QToolButton::clicked, this, &TFrmAjoutModAchat::BtnAideFournisseurClick);
    RelierGarde(BtnAideEntite, &QToolButton::clicked, this, &TFrmAjoutModAchat::BtnAideEntiteClick);
    RelierGarde(CbxEntite, &QCheckBox::clicked, this, &TFrmAjoutModAchat::CbxEntiteClick);
    // "Fermer" rejects without a question; the pending entry is dropped in done.
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    // Ticking or unticking takes effect on the other controls at once, before any save. The signal
    // is clicked, so a tick set by code does not come through here.
    connect(CbxPointe, &QCheckBox::clicked, this, [this] { MajSaisie(); });
    // Each quick add opens the window of its own subsystem, when the program has it.
    const struct {
        QToolButton* bouton;
        const char* fenetre;
        TSDBLookupComboBox* liste;
        TSQuery* requete;
    } ajouts[] = {{BtnAjoutTypeDepense, "TFrmAjoutModTypDep", EdTypeDepense, md_->QrTypDepense},
                  {BtnAjoutFournisseur, "TFrmAjoutModFour", EdFournisseur, md_->QrFournisseur},
                  {BtnAjoutBanque, "TFrmAjoutModBanque", EdRbaNom, md_->QrBanque},
                  {BtnAjoutModePaiement, "TFrmAjoutModPai", EdAcPaiement, md_->QrTypePaiement}};
    for (const auto& a : ajouts) {
        const QString fenetre = QString::fromLatin1(a.fenetre);
        // Whether the window can be opened is kept on the button itself. MajSaisie reads it back
        // each time it enables a button, so it has to be set before the first show.
        a.bouton->setProperty("ouvreur", OuvreurDisponible(fenetre));
        // The lambda copies the name and the pointers, because the local table and its entries are
        // gone once the constructor returns.
        connect(a.bouton, &QToolButton::clicked, this,
                Garde([this, fenetre, liste = a.liste, requete = a.requete] {
                    ajouter(fenetre, liste, requete);
                }));
    }
    // Lets the module bring the user to the control at fault by its name; the lambda holds this
    // window, hence the reset in the destructor.
    md_->MontrerControle = [this](const QString& nom) { Montrer(this, nom); };
    AfficherHint(*this, Bulles());
    resize(640, 520);
}

TFrmAjoutModAchat::~TFrmAjoutModAchat() {
    // The module is not owned here and can live longer than the window, so the hook must not keep
    // pointing at it.
    md_->MontrerControle = nullptr;
}

// Fills in what depends on the row and the settings at the time of showing: period, lists, entity
// and locks.
void TFrmAjoutModAchat::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Shows sent by the window system, such as a restore after minimising, must not recompute the
    // entity box or move the focus during typing.
    if (e->spontaneous())
        return;
    LblDateDeb->setText(WDtDebEx.toString(QStringLiteral("dd/MM/yyyy")));
    LblDateFin->setText(WDtFinEx.toString(QStringLiteral("dd/MM/yyyy")));
    for (TSDBLookupComboBox* c : {EdTypeDepense, EdFournisseur, EdRbaNom, EdAcPaiement})
        c->RefreshList();
    // Without ParamGene the program is treated as having a single entity, and the whole entity row
    // is hidden.
    const bool multi = ParamGene && ParamGene->MultiEntites();
    for (QWidget* w : std::initializer_list<QWidget*>{CbxEntite, EdEntite, BtnAideEntite})
        w->setVisible(multi);
    const QString entite = TexteChamp(*md_->TblAchat, "ENTITE_RAISOC");
    // The box is ticked for a name that is neither empty nor the company's own. A row holding the
    // company's own name, or none, opens unticked with the entity field locked.
    const bool autre = multi && !entite.isEmpty() && entite != ParamEnt->EntRaisoc();
    // setChecked does not emit clicked, so CbxEntiteClick does not run and opening the window
    // writes nothing to the row.
    CbxEntite->setChecked(autre);
    EdEntite->setEnabled(autre);
    BtnAideEntite->setEnabled(autre);
    // Has to come before the focus line, which relies on the date being enabled or not: a
    // reconciled expense starts on its tick, any other on its date.
    MajSaisie();
    (EdAcDate->isEnabled() ? static_cast<QWidget*>(EdAcDate) : CbxPointe)->setFocus();
}

// Works out the locks from creation_ and the tick. A new expense has everything open; a saved one
// keeps its amount and type fixed; a reconciled one also loses its date, supplier, nature, account
// and payment fields.
void TFrmAjoutModAchat::MajSaisie() {
    const auto disponible = [](QToolButton* b) { return b->property("ouvreur").toBool(); };
    // The tick counts only for a saved expense: ticking it while creating locks nothing, so the
    // entry can still be completed.
    const bool pointe = !creation_ && CbxPointe->isChecked();
    const bool modification = !creation_ && !pointe;
    for (QWidget* w : std::initializer_list<QWidget*>{EdAcDate, EdFournisseur, BtnAideFournisseur, EdAcNature,
                                                      EdAcPaiement, EdRbaNom, EdAcNumPiece})
        w->setEnabled(!pointe);
    // Amount and type are entered at creation and stay locked afterwards, ticked or not.
    for (QWidget* w : std::initializer_list<QWidget*>{EdAcMontant, EdTypeDepense})
        w->setEnabled(creation_);
    if (creation_)
        EdAcRef->setEnabled(true);
    else if (pointe)
        EdAcRef->setEnabled(false);
    // Two conditions for each quick add: the mode must allow it and its window must exist.
    // Supplier and bank can be added until the expense is reconciled, payment modes and expense
    // types only during creation.
    BtnAjoutFournisseur->setEnabled(!pointe && disponible(BtnAjoutFournisseur));
    BtnAjoutBanque->setEnabled(!pointe && disponible(BtnAjoutBanque));
    BtnAjoutModePaiement->setEnabled(creation_ && disponible(BtnAjoutModePaiement));
    BtnAjoutTypeDepense->setEnabled(creation_ && disponible(BtnAjoutTypeDepense));
    (void)modification;
}

// Opens the quick-add window, then reloads its list whatever the user did there. The query must be
// run again before RefreshList, or the combo would be refilled with the old rows.
void TFrmAjoutModAchat::ajouter(const QString& fenetre, TSDBLookupComboBox* liste, TSQuery* requete) {
    OuvrirFenetre(fenetre, this);
    requete->Close();
    requete->Open();
    liste->RefreshList();
    liste->setFocus();
}

// Unticking puts the company's own name back in the row. Ticking writes nothing: it opens the
// field and its picker, and the name stays as it was until one is typed or chosen.
void TFrmAjoutModAchat::CbxEntiteClick() {
    EdEntite->setEnabled(CbxEntite->isChecked());
    BtnAideEntite->setEnabled(CbxEntite->isChecked());
    if (!CbxEntite->isChecked())
        ecrire(*md_->TblAchat, "ENTITE_RAISOC", ParamEnt->EntRaisoc());
}

// Leaving the picker without a choice is not neutral: it writes the company's own name over the
// entity held so far.
void TFrmAjoutModAchat::BtnAideEntiteClick() {
    const std::optional<QString> choix = SelectEntite(this);
    ecrire(*md_->TblAchat, "ENTITE_RAISOC", choix ? *choix : ParamEnt->EntRaisoc());
}

// Here leaving the picker changes nothing; the supplier of the row is kept.
void TFrmAjoutModAchat::BtnAideFournisseurClick() {
    if (const auto choix = SelectFournisseur())
        ecrire(*md_->TblAchat, "AC_FOU_CODE", choix->code);
}

// Posts the row and closes. If the post throws, enregistre_ stays false and the window stays open
// on the entry; closing it later still drops it.
void TFrmAjoutModAchat::BtnEnregistrerClick() {
    // Makes the bound controls hand over text that is still being typed. Without it, a value whose
    // field has kept the focus could miss the post.
    md_->TblAchat->UpdateRecord();
    md_->TblAchat->Post();
    // Must be true before accept, which ends in done: there a false value would cancel the updates
    // still pending.
    enregistre_ = true;
    AppContext.principale.WMajTdB = true;
    accept();
}

// Asks for confirmation only if the setting wants it; without ParamGene it rejects straight away.
// Answering no returns to the entry with nothing changed.
void TFrmAjoutModAchat::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    reject();
}

// Common exit of accept and reject, which is why the clean-up sits here and not in the buttons'
// handlers.
void TFrmAjoutModAchat::done(int r) {
    // Whatever closes the window without a save drops the pending entry.
    if (!enregistre_) {
        // Two layers to undo, in this order: Cancel leaves the row being typed, then CancelUpdates
        // drops changes already posted to the dataset but still pending. A row in neither state
        // and without pending updates is left alone.
        const auto etat = md_->TblAchat->State();
        if (etat == TDataSetState::dsInsert || etat == TDataSetState::dsEdit)
            md_->TblAchat->Cancel();
        if (md_->TblAchat->UpdatesPending())
            md_->TblAchat->CancelUpdates();
    }
    TForm::done(r);
}
