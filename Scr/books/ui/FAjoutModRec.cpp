/*
 * Edits the current row of TblRecette through bound controls, either as a new receipt or as a
 * saved one with part of its fields frozen. The constructor rereads the lookup lists, creates and
 * lays out the controls, then MajSaisie() sets what can be used from the mode and the tick.
 * showEvent() derives what no field binding supplies: the period labels and the state of the
 * entity box. Buttons act directly on the dataset, putting it in edit first where needed. A
 * successful Post() sets enregistre_, which done() tests to decide whether the pending row is
 * cancelled.
 */
#include "books/ui/FAjoutModRec.h"

#include "books/core/MRecette.h"
#include "books/ui/FAjoutModTypRec.h"
#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FAideClient.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TEntreprise.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Joins two sources: liste supplies the rows to choose from, ds and colonne the field that
// receives the choice. For EdCliCode the list shows CLI_RAISOC, and the CLI_CODE of the chosen row
// goes into RC_CLI_CODE.
TSDBLookupComboBox* lookup(QWidget* parent, const char* nom, TSDataSource* liste, const char* cle,
                           const char* libelle, TSDataSource* ds, const char* colonne) {
    auto* c = new TSDBLookupComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetListSource(liste, QString::fromLatin1(cle), QString::fromLatin1(libelle));
    c->SetDataField(ds, QString::fromLatin1(colonne));
    c->setMinimumWidth(260);
    return c;
}
} // namespace

TFrmAjoutModRec::TFrmAjoutModRec(TMdRecette& md, bool creation, QWidget* parent)
    : TForm(parent), md_(&md), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModRec"));
    setWindowTitle(QStringLiteral("Saisir ou modifier une recette"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Closing before opening reruns each query, so rows added since the last opening appear in the
    // lists.
    md_->QrTypePaiement->Close();
    md_->QrTypePaiement->Open();
    md_->QrClient->Close();
    md_->QrClient->Open();
    md_->QrBanque->Close();
    md_->QrBanque->Open();
    md_->QrTypeRecette->Close();
    // The text of this query depends on whether a receipt is created or modified, so it is
    // replaced while the query is closed. BtnAjoutDepenseClick() later reopens the query with this
    // same text.
    md_->QrTypeRecette->SetSQL(TMdRecette::TexteTypesRecette(creation));
    md_->QrTypeRecette->Open();

    TSDataSource* ds = md_->DsRecette;
    LblDateDeb = ControlesLies::libelle(this, "LblDateDeb");
    LblDateFin = ControlesLies::libelle(this, "LblDateFin");
    EdRcDate = new TDBPlannerDatePicker(this);
    EdRcDate->setObjectName(QStringLiteral("EdRcDate"));
    EdRcDate->SetDataField(ds, QStringLiteral("RC_DATE"));
    EdRcTypRec =
        lookup(this, "EdRcTypRec", md_->DsTypeRecette, "CODE_TYP_REC", "LIB_TYP_REC", ds, "RC_TYP_REC");
    BtnAjoutDepense = Bouton(this, "BtnAjoutDepense", QStringLiteral("+"))
                          .bulle(QStringLiteral("Ajouter un type de recette"))
                          .taille(28, 26);
    EdReference = ControlesLies::edit(this, "EdReference", ds, "RC_REF");
    EdReference->setMaxLength(40);
    EdCliCode = lookup(this, "EdCliCode", md_->DsClient, "CLI_CODE", "CLI_RAISOC", ds, "RC_CLI_CODE");
    BtnAideClient = Bouton(this, "BtnAideClient", QStringLiteral("?"))
                        .bulle(QStringLiteral("Rechercher un client"))
                        .taille(28, 26);
    EdRcNature = ControlesLies::edit(this, "EdRcNature", ds, "RC_NATURE");
    EdRcNature->setMaxLength(60); // the column's width
    EdRbaNom = lookup(this, "EdRbaNom", md_->DsBanque, "RBA_NOM", "RBA_NOM", ds, "RBA_NOM");
    // The bank and payment-mode cards belong to the payments' windows, not reachable from here.
    BtnAjoutBanque = Bouton(this, "BtnAjoutBanque", QStringLiteral("+"))
                         .bulle(QStringLiteral("Ajouter une banque"))
                         .taille(28, 26);
    BtnAjoutBanque->setEnabled(false);
    EdModePaiement =
        lookup(this, "EdModePaiement", md_->DsTypePaiement, "CODE", "LIBELLE", ds, "RC_PAIEMENT");
    BtnAjoutModPaiement = Bouton(this, "BtnAjoutModPaiement", QStringLiteral("+"))
                              .bulle(QStringLiteral("Ajouter un mode de paiement"))
                              .taille(28, 26);
    BtnAjoutModPaiement->setEnabled(false);
    EdReferencePAi = ControlesLies::edit(this, "EdReferencePAi", ds, "RC_NUM_PIECE");
    EdReferencePAi->setMaxLength(20);
    EdReferencePAi->setToolTip(QStringLiteral("ex: si paiement par chèque, saisir le n° du chèque"));
    EdRcMontant = ControlesLies::edit(this, "EdRcMontant", ds, "RC_MONTANT");
    EdRcMontant->setEditType(TAdvEditType::etFloat);
    // Seven integer digits and two decimals: 9999999.99 is the largest amount these limits let in.
    EdRcMontant->NbEntiers = 7;
    EdRcMontant->NbDecimales = 2;
    EdRcMontant->setAlignment(Qt::AlignRight);
    CbxPointe = ControlesLies::caseLiee(this, "CbxPointe", QStringLiteral("Pointé"), ds, "RC_POINTE");
    // This box has no field of its own. Its state is worked out from ENTITE_RAISOC in showEvent(),
    // and EdAideEntite is the control that carries the value.
    CbxEntite = ControlesLies::caseLibre(this, "CbxEntite", QStringLiteral("Autre Entité"));
    EdAideEntite = ControlesLies::edit(this, "EdAideEntite", ds, "ENTITE_RAISOC");
    EdAideEntite->setMaxLength(64);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(100, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(100, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34);

    auto* grille = new QGridLayout;
    int ligne = 0;
    // Adds one row to the grid: caption in column 0, field in column 1, optional helper button in
    // column 2, then moves ligne on. Nine calls fill rows 0 to 8.
    const auto rang = [&](const QString& texte, QWidget* champ, QWidget* aCote = nullptr) {
        grille->addWidget(new QLabel(texte, this), ligne, 0);
        grille->addWidget(champ, ligne, 1);
        if (aCote)
            grille->addWidget(aCote, ligne, 2);
        ++ligne;
    };
    auto* periode = new QHBoxLayout;
    periode->addWidget(new QLabel(QStringLiteral("Exercice du "), this));
    periode->addWidget(LblDateDeb);
    periode->addWidget(new QLabel(QStringLiteral("au"), this));
    periode->addWidget(LblDateFin);
    periode->addStretch();
    rang(QStringLiteral("Date *"), EdRcDate);
    rang(QStringLiteral("Type de recette *"), EdRcTypRec, BtnAjoutDepense);
    rang(QStringLiteral("Référence *"), EdReference);
    rang(QStringLiteral("Client"), EdCliCode, BtnAideClient);
    rang(QStringLiteral("Nature *"), EdRcNature);
    rang(QStringLiteral("Compte bancaire *"), EdRbaNom, BtnAjoutBanque);
    rang(QStringLiteral("Paiement *"), EdModePaiement, BtnAjoutModPaiement);
    rang(QStringLiteral("Réf Paiement"), EdReferencePAi);
    rang(QStringLiteral("Montant *"), EdRcMontant);
    grille->addWidget(CbxPointe, ligne++, 1);
    // ligne is advanced by the second widget, not by this one, so the box and its text field share
    // row 10, below the tick in row 9.
    grille->addWidget(CbxEntite, ligne, 0);
    grille->addWidget(EdAideEntite, ligne++, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(new QLabel(QStringLiteral("* Champs obligatoires"), this));
    bas->addStretch();
    for (QPushButton* b : {BtnFermer, BtnAnnuler, BtnEnregistrer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periode);
    layout->addLayout(grille);
    layout->addStretch();
    layout->addLayout(bas);

    // BtnEnregistrerClick() catches nothing itself: an exception from Post() leaves it before
    // accept(), so the window stays open, and goes on to the wrapper that RelierGarde puts around
    // the slot.
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModRec::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModRec::BtnAnnulerClick);
    RelierGarde(BtnAideClient, &QPushButton::clicked, this, &TFrmAjoutModRec::BtnAideClientClick);
    RelierGarde(BtnAjoutDepense, &QPushButton::clicked, this, &TFrmAjoutModRec::BtnAjoutDepenseClick);
    RelierGarde(CbxEntite, &QCheckBox::clicked, this, &TFrmAjoutModRec::CbxEntiteClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    // clicked answers the user's action, not a setChecked() from the code, which is why the
    // constructor also calls MajSaisie() itself for the initial state.
    connect(CbxPointe, &QCheckBox::clicked, this, [this] { MajSaisie(); });
    md_->MontrerControle = [this](const QString& nom) {
        if (auto* w = findChild<QWidget*>(nom))
            w->setFocus();
    };
    // Must follow the creation of all the controls it enables or disables, CbxPointe included,
    // since it reads that box.
    MajSaisie();
    resize(560, 470);
}

TFrmAjoutModRec::~TFrmAjoutModRec() {
    // The callback captures this window; left in place, the module would call into a destroyed
    // object.
    md_->MontrerControle = nullptr;
}

// Runs at each display. The focus goes to the date when it is usable, as for a new receipt, and
// otherwise to the tick, because a disabled widget cannot take it.
void TFrmAjoutModRec::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    LblDateDeb->setText(WDtDebEx.toString(QStringLiteral("dd/MM/yyyy")));
    LblDateFin->setText(WDtFinEx.toString(QStringLiteral("dd/MM/yyyy")));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    const bool multi = ParamGene && ParamGene->MultiEntites();
    CbxEntite->setVisible(multi);
    EdAideEntite->setVisible(multi);
    const QString entite = TexteChamp(*md_->TblRecette, "ENTITE_RAISOC");
    // The box is ticked when the row names an entity other than the company's own. With "A" as the
    // company, a row holding "A" or nothing leaves it clear and the text field disabled; a row
    // holding "B" ticks it and opens the field. Without the multi-entity setting it stays clear.
    const bool autre = multi && !entite.isEmpty() && entite != ParamEnt->EntRaisoc();
    // setChecked() does not emit clicked, so CbxEntiteClick() does not run here and the stored
    // entity is not overwritten.
    CbxEntite->setChecked(autre);
    EdAideEntite->setEnabled(autre);
    (EdRcDate->isEnabled() ? static_cast<QWidget*>(EdRcDate) : CbxPointe)->setFocus();
}

void TFrmAjoutModRec::MajSaisie() {
    // While a receipt is being created, the tick freezes nothing: the user can set it and go on
    // typing. On a saved receipt it also closes the payment, nature, bank and reference fields.
    const bool pointe = !creation_ && CbxPointe->isChecked();
    const bool fige = !creation_; // a saved receipt keeps its date, client, amount and type
    for (QWidget* w : std::initializer_list<QWidget*>{EdRcDate, EdCliCode, BtnAideClient, EdRcMontant,
                                                      EdRcTypRec, BtnAjoutDepense})
        w->setEnabled(!fige);
    for (QWidget* w : std::initializer_list<QWidget*>{EdModePaiement, EdRcNature, EdRbaNom, EdReferencePAi})
        w->setEnabled(!pointe);
    if (creation_)
        EdReference->setEnabled(true);
    else if (pointe)
        EdReference->setEnabled(false);
    if (pointe)
        BtnAjoutDepense->setEnabled(false);
}

void TFrmAjoutModRec::CbxEntiteClick() {
    EdAideEntite->setEnabled(CbxEntite->isChecked());
    // Clearing the box puts the company's own name back in the row. Ticking it merely opens the
    // field for typing and leaves its text as it is.
    if (!CbxEntite->isChecked()) {
        // A dataset in browse state refuses field writes. A row already in insert or edit must be
        // left in that state.
        if (md_->TblRecette->State() == TDataSetState::dsBrowse)
            md_->TblRecette->Edit();
        EcrireChamp(*md_->TblRecette, "ENTITE_RAISOC", ParamEnt->EntRaisoc());
    }
}

void TFrmAjoutModRec::BtnAideClientClick() {
    // The row goes into edit before the client is chosen. If the choice is cancelled nothing is
    // written, and the pending edit ends with the save or with the Cancel() in done().
    if (md_->TblRecette->State() == TDataSetState::dsBrowse)
        md_->TblRecette->Edit();
    if (const auto choix = SelectClient())
        EcrireChamp(*md_->TblRecette, "RC_CLI_CODE", choix->code);
}

void TFrmAjoutModRec::BtnAjoutDepenseClick() {
    // The result is not used: the list is reread whether or not a type was saved. The new type is
    // not selected for the user, who gets the focus on the list to pick it.
    AjouterTypeRecette(this);
    md_->QrTypeRecette->Close();
    md_->QrTypeRecette->Open();
    // The combo is refilled after the query has been reopened, so that it reads the new rows.
    EdRcTypRec->RefreshList();
    EdRcTypRec->setFocus();
}

void TFrmAjoutModRec::BtnEnregistrerClick() {
    // The order matters. If Post() throws, enregistre_ stays false and the window remains open on
    // the entry. The flag must be set before accept(), which calls done() while it runs.
    md_->TblRecette->Post();
    enregistre_ = true;
    AppContext.principale.WMajTdB = true;
    accept();
}

void TFrmAjoutModRec::BtnAnnulerClick() {
    // Asked when the ConfAnnulation setting is on; answering no keeps the window and the entry.
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    reject();
}

void TFrmAjoutModRec::done(int r) {
    // Whatever closes the window without a save drops the pending entry.
    if (!enregistre_) {
        // The test rests on enregistre_ and not on r. Cancel() is called for a row in insert or
        // edit; in browse state there is nothing to drop.
        const auto etat = md_->TblRecette->State();
        if (etat == TDataSetState::dsInsert || etat == TDataSetState::dsEdit)
            md_->TblRecette->Cancel();
    }
    TForm::done(r);
}
