/*
 * Edits a sales document's fees, discount and carriage in a modal window whose fields are bound to
 * the module's TblFactOpt. While it exists, the window is registered in the module's context as
 * its IOptionsDocument, through which its total and its buttons can be refreshed from outside.
 * miseEnPlace opens or closes the fields by settings and viewing mode, at construction and again
 * at each show. Validating moves the typed text into the dataset, checks it, posts it and
 * refreshes the totals, in that order; leaving without validating cancels a pending edit first.
 */
#include "sales/ui/FFactOptions.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DataSource.h"
#include "platform/ui/FieldBinder.h"
#include "sales/core/CommentaireOptions.h"
#include "sales/core/MFactures.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// True while the options record holds changes not yet posted. Post and Cancel below are called
// only under this test.
bool enSaisieOptions(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
} // namespace

TFrmFactOptions::TFrmFactOptions(TMdFactures& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmFactOptions"));
    setWindowTitle(QStringLiteral("Options factures"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Enter moves to the next field except when a push button has the focus.
    EntreeAvance([](QWidget* focus) { return !qobject_cast<QPushButton*>(focus); });
    // The module's own source: its state changes drive "Valider" and "Annuler".
    dsFactOpt_ = &md_->Source(QStringLiteral("DsFactOpt"));

    // The three amount fields share this set-up: a float editor on one column of the options
    // dataset, two decimals, right-aligned, 100 pixels wide. EdEscompte is narrowed afterwards.
    const auto montant = [this](const char* nom, const char* colonne, int longueur) {
        TDBAdvEdit* e = FicheClient::saisie(this, nom, dsFactOpt_, colonne, longueur, TAdvEditType::etFloat);
        e->NbDecimales = 2;
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(100);
        return e;
    };
    EdFraisDossier = montant("EdFraisDossier", "DF_FRAIS_DOSSIER", 10);
    EdFraisDossier->setToolTip(QStringLiteral("Saisir le montant des frais de dossier"));
    EdEscompte = montant("EdEscompte", "DF_ESCOMPTE", 6);
    EdEscompte->setToolTip(QStringLiteral("Saisir le taux de l'escompte"));
    EdEscompte->setFixedWidth(70);
    LblMntEscompte = new TSDBText(this);
    LblMntEscompte->setObjectName(QStringLiteral("LblMntEscompte"));
    // The member is declared as a plain QLabel, so the cast gives access to the binding. It holds
    // because the object is created as a TSDBText just above.
    static_cast<TSDBText*>(LblMntEscompte)->SetDataField(dsFactOpt_, QStringLiteral("DF_MNT_ESC"));
    LblMntEscompte->setMinimumWidth(80);
    LblMntEscompte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EdFDP = montant("EdFDP", "DF_FRAIS_PORT", 10);
    EdFDP->setToolTip(QStringLiteral("Saisir le montant des frais de port"));
    CbxFDP = ControlesLies::caseLiee(this, "CbxFDP",
                                     QStringLiteral("Inclure les frais de port dans la remise globale"),
                                     dsFactOpt_, "REM_FDP");
    CbxFDD = ControlesLies::caseLiee(this, "CbxFDD",
                                     QStringLiteral("Inclure les frais de dossier dans la remise globale"),
                                     dsFactOpt_, "REM_FDD");
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblTotal->setStyleSheet(QStringLiteral("font-weight: bold;"));

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Valider"))
                         .bulle(QStringLiteral("Valider les options"))
                         .taille(110, 34)
                         .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(110, 34)
                     .gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34)
                    .gris();
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmFactOptions::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmFactOptions::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmFactOptions::BtnFermerClick);

    auto* g = new QGridLayout;
    const auto euro = [this] { return new QLabel(QStringLiteral("€"), this); };
    g->addWidget(new QLabel(QStringLiteral("Frais de dossier"), this), 0, 0);
    g->addWidget(EdFraisDossier, 0, 1);
    g->addWidget(euro(), 0, 2);
    g->addWidget(CbxFDD, 0, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Escompte"), this), 1, 0);
    g->addWidget(EdEscompte, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("% soit :"), this), 1, 2);
    g->addWidget(LblMntEscompte, 1, 3);
    g->addWidget(euro(), 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Frais de port"), this), 2, 0);
    g->addWidget(EdFDP, 2, 1);
    g->addWidget(euro(), 2, 2);
    g->addWidget(CbxFDP, 2, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Total"), this), 3, 0);
    g->addWidget(LblTotal, 3, 1);
    g->addWidget(euro(), 3, 2);
    g->setColumnStretch(5, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addLayout(g);
    v->addStretch();
    v->addLayout(bas);
    resize(640, 230);
    // Tab follows this list and not the order of creation; each pair of neighbours is linked in
    // turn, so a new field has to be inserted at its place here.
    QWidget* ordre[] = {EdFraisDossier, CbxFDD,         EdEscompte, EdFDP,
                        CbxFDP,         BtnEnregistrer, BtnAnnuler, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    // Registered once every widget exists, because the interface's methods write to LblTotal and
    // to the buttons.
    md_->Contexte().Options = this;
    miseEnPlace();
}

// The registration is withdrawn only if it is still this window's, so that one made since by
// another window is left in place.
TFrmFactOptions::~TFrmFactOptions() {
    if (md_->Contexte().Options == this)
        md_->Contexte().Options = nullptr;
}

// Sets what depends on the settings and on the document. For example, with the three settings on
// but an activity without these fees, port and dossier are false and escompte stays true; in
// viewing mode all three are false.
void TFrmFactOptions::miseEnPlace() {
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    const bool consultation = md_->Contexte().ModeConsultation;
    const bool frais = FraisOffertsActivite(ParamEnt->Activite());
    const bool port = ParamGene->AppFraisPort() && !consultation && frais;
    const bool dossier = ParamGene->FraisDossier() && !consultation && frais;
    const bool escompte = ParamGene->Escompte() && !consultation;
    EdFDP->setEnabled(port);
    CbxFDP->setEnabled(port);
    EdFraisDossier->setEnabled(dossier);
    CbxFDD->setEnabled(dossier);
    EdEscompte->setEnabled(escompte);
    AfficherTotalOptions(md_->MontantOptions());
    // The dataset may already be in edit when the window opens, so the buttons take its present
    // state and do not wait for the next change.
    EtatOptionsChange(enSaisieOptions(md_->TblFactOpt()));
}

// A show that comes from the window system, such as a restore, is ignored, so the focus stays
// where the user left it.
void TFrmFactOptions::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    miseEnPlace();
    // The focus goes to the first enabled widget of the list. In viewing mode the three fields are
    // disabled and it falls to BtnFermer.
    for (QWidget* w : {static_cast<QWidget*>(EdFraisDossier), static_cast<QWidget*>(EdEscompte),
                       static_cast<QWidget*>(EdFDP), static_cast<QWidget*>(BtnFermer)})
        if (w->isEnabled()) {
            w->setFocus();
            break;
        }
}

void TFrmFactOptions::AfficherTotalOptions(double total) {
    LblTotal->setText(core::formatFloat(QStringLiteral("### ##0.00"), total));
}

void TFrmFactOptions::EtatOptionsChange(bool enSaisie) {
    // Viewing mode wins over the dataset's state: both buttons stay disabled there even if an edit
    // is reported.
    const bool actif = enSaisie && !md_->Contexte().ModeConsultation;
    BtnEnregistrer->setEnabled(actif);
    BtnAnnuler->setEnabled(actif);
}

void TFrmFactOptions::BtnEnregistrerClick() {
    TSQuery& options = md_->TblFactOpt();
    // Text typed but not yet written to the dataset is committed first; otherwise the check and
    // the Post would work on the previous values. A field without a binder is passed over.
    for (TDBAdvEdit* e : {EdFraisDossier, EdEscompte, EdFDP})
        if (FieldBinder* b = e->Binder())
            b->CommitTyped();
    // A result that tests true is a failure. Its messages are shown one by one, nothing is posted
    // and the window stays open with the edit pending, so the entry can be corrected.
    if (const Controle echec = ControleOptionsDocument(options)) {
        for (const QString& m : echec->messages)
            MessageDlgErreur(m);
        EdEscompte->setFocus();
        return;
    }
    // With nothing changed there is nothing to post, and the window is simply accepted.
    if (enSaisieOptions(options))
        options.Post();
    // Read after the Post, so that the total covers the accepted values; the editor, when there is
    // one, then redraws its own totals.
    AfficherTotalOptions(md_->MontantOptions());
    if (IEditeurDocument* editeur = md_->Contexte().Editeur)
        editeur->AfficherTotaux();
    accept();
}

// The question is asked only when an edit is pending and the document can be changed; in the other
// cases the window closes at once. A refusal leaves the window and the edit as they are.
void TFrmFactOptions::BtnAnnulerClick() {
    if (md_->Contexte().ModeConsultation || !enSaisieOptions(md_->TblFactOpt())) {
        reject();
        return;
    }
    if (!MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    BtnFermerClick();
}

// Also the last step of BtnAnnulerClick once the user has confirmed. The pending edit is cancelled
// before the window closes, so that the shared dataset is not left in edit.
void TFrmFactOptions::BtnFermerClick() {
    TSQuery& options = md_->TblFactOpt();
    if (enSaisieOptions(options))
        options.Cancel();
    reject();
}

// The window lives on the stack: its destructor withdraws it from the context before the caller
// goes on. The module has to outlive the call.
int OuvrirOptionsFacture(TMdFactures& md, QWidget* parent) {
    TFrmFactOptions fenetre(md, parent);
    return fenetre.exec();
}
