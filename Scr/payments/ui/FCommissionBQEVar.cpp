/*
 * Edits one band of the variable bank commission through the payment module's QrCommissionBQEVar,
 * to which the input boxes are bound. The module writes the row in EnregistrerBande and can ask
 * this window, through a callback, to focus a box by name. Save, new band and close share
 * Enregistrer, whose false result stops whatever was to follow. Closing by button, Escape or the
 * title bar leads to BtnFermerClick, and ferme_ tells closeEvent that this path has been
 * completed.
 */
#include "payments/ui/FCommissionBQEVar.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "payments/core/MModePaiement.h"
#include "payments/ui/ChampsPaiements.h"
#include "platform/ui/DataAware.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFrmCommissionBQEVar::TFrmCommissionBQEVar(TMdModePaiement& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmCommissionBQEVar"));
    setWindowTitle(QStringLiteral("Paramétrage des commissions bancaires"));
    // Escape takes the same route as the Fermer button, so a band in edit raises the question
    // about saving instead of being dropped.
    EchapAppelle([this] { BtnFermerClick(); });
    TSDataSource* ds = md_->DsCommissionBQEVar;

    EdComVarDe = ChampMontant(this, "EdComVarDe", ds, "COMM_VAR_DE", 9, 2, false);
    EdComVarA = ChampMontant(this, "EdComVarA", ds, "COMM_VAR_A", 9, 2, false);
    EdComVarValeur = ChampMontant(this, "EdComVarValeur", ds, "COMM_VAR_VALEUR", 9, 3, false);
    CbComVarUnite = new TSDBLookupComboBox(this);
    CbComVarUnite->setObjectName(kCbComVarUnite);
    CbComVarUnite->setFixedWidth(110);
    CbComVarUnite->SetListSource(md_->DsUnite, QStringLiteral("DF_TYPE_REMISE"),
                                 QStringLiteral("DF_REMISE_LIB"));
    CbComVarUnite->SetDataField(ds, QStringLiteral("COMM_VAR_UNITE"));
    ChkComFixe =
        ControlesLies::caseLiee(this, "ChkComFixe", QStringLiteral("Commission fixe"), ds, "COMM_FIXE");
    // toggled also fires when the bound value changes the tick, not just on a click, so the amount
    // box follows the current row as well as the user.
    connect(ChkComFixe, &QCheckBox::toggled, this, [this] { EtatChamps(); });
    LblComFixeValeur = new QLabel(QStringLiteral("Montant"), this);
    LblComFixeValeur->setObjectName(QStringLiteral("LblComFixeValeur"));
    EdComFixeValeur = ChampMontant(this, "EdComFixeValeur", ds, "COMM_FIXE_VALEUR", 9, 3, false);

    BtnNouveauTarif = Bouton(this, "BtnNouveauTarif", QStringLiteral("Nouveau Tarif")).taille(120, 34).gris();
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(120, 34).accent();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(120, 34).gris();
    RelierGarde(BtnNouveauTarif, &QPushButton::clicked, this, &TFrmCommissionBQEVar::BtnNouveauTarifClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmCommissionBQEVar::BtnEnregistrerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmCommissionBQEVar::BtnFermerClick);

    auto* grille = new QGridLayout;
    const auto ligne = [&](int rang, const char* nom, const QString& texte, QWidget* champ, QWidget* unite) {
        auto* l = new QLabel(texte, this);
        l->setObjectName(QString::fromLatin1(nom));
        grille->addWidget(l, rang, 0);
        grille->addWidget(champ, rang, 1);
        if (unite)
            grille->addWidget(unite, rang, 2);
    };
    ligne(0, "LblComVarDe", QStringLiteral("A partir de __ € *"), EdComVarDe, nullptr);
    ligne(1, "LblComVarA", QStringLiteral("Jusqu'à __ € *"), EdComVarA, nullptr);
    ligne(2, "LblComVarValeur", QStringLiteral("Commission (€ ou %) *"), EdComVarValeur, CbComVarUnite);
    grille->addWidget(ChkComFixe, 3, 0);
    auto* montant = new QHBoxLayout;
    montant->addWidget(LblComFixeValeur);
    montant->addWidget(EdComFixeValeur);
    auto* euro = new QLabel(QStringLiteral("€"), this);
    euro->setObjectName(QStringLiteral("LblEuro"));
    montant->addWidget(euro);
    montant->addStretch();
    grille->addLayout(montant, 3, 1, 1, 2);
    grille->setColumnStretch(3, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnNouveauTarif);
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnFermer);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 16, 20, 16);
    colonne->addLayout(grille);
    colonne->addStretch();
    colonne->addLayout(bas);

    setTabOrder(EdComVarDe, EdComVarA);
    setTabOrder(EdComVarA, EdComVarValeur);
    setTabOrder(EdComVarValeur, CbComVarUnite);
    setTabOrder(CbComVarUnite, ChkComFixe);
    setTabOrder(ChkComFixe, EdComFixeValeur);
    setTabOrder(EdComFixeValeur, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnNouveauTarif);
    setTabOrder(BtnNouveauTarif, BtnFermer);

    // The module names a control and findChild looks it up by object name, so the names set above
    // must match the ones the module sends. The lambda holds this window's address, hence the
    // reset in the destructor.
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(470, 250);
}

TFrmCommissionBQEVar::~TFrmCommissionBQEVar() {
    md_->MontrerControle = nullptr;
}

void TFrmCommissionBQEVar::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!md_->QrUnite->Active())
        DataAware::Guarded([this] { md_->QrUnite->Open(); });
    CbComVarUnite->RefreshList();
    // Has to come before the focus is set below: on an existing band both bounds are disabled and
    // the focus goes to EdComVarValeur, on a new one to EdComVarDe.
    EtatChamps();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    (EdComVarDe->isEnabled() ? EdComVarDe : EdComVarValeur)->setFocus();
}

void TFrmCommissionBQEVar::EtatChamps() {
    // The bounds are the band's key: typed once, for a new band.
    const bool nouvelle = md_->QrCommissionBQEVar->State() == TDataSetState::dsInsert;
    EdComVarDe->setEnabled(nouvelle);
    EdComVarA->setEnabled(nouvelle);
    LblComFixeValeur->setEnabled(ChkComFixe->isChecked());
    EdComFixeValeur->setEnabled(ChkComFixe->isChecked());
}

void TFrmCommissionBQEVar::MontrerControle(const QString& nom) {
    DonnerFocus(findChild<QWidget*>(nom));
}

bool TFrmCommissionBQEVar::Enregistrer() {
    try {
        // EAbort means the save was refused, so it becomes false and the callers go no further.
        // Other exceptions pass through to the guard around the button's slot.
        md_->EnregistrerBande();
    } catch (const EAbort&) {
        return false;
    }
    EtatChamps();
    return true;
}

void TFrmCommissionBQEVar::BtnEnregistrerClick() {
    Enregistrer();
}

void TFrmCommissionBQEVar::BtnNouveauTarifClick() {
    // A pending band is saved before the next one begins; a refusal leaves it on screen for
    // correction. With no edit under way the save is skipped.
    if (EnEdition(md_->QrCommissionBQEVar) && !Enregistrer())
        return;
    md_->NouvelleBande();
    // Unlocks the bounds of the new row first, since a disabled box cannot take the focus.
    EtatChamps();
    EdComVarDe->setFocus();
}

void TFrmCommissionBQEVar::BtnFermerClick() {
    TDataSet& bande = *md_->QrCommissionBQEVar;
    if (EnEdition(&bande)) {
        // Yes saves, and keeps the window open if the save is refused; no cancels the edit. Either
        // way the edit is settled before the refresh below.
        if (MessageDlgInfoAsk(
                QStringLiteral("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?"),
                QString())) {
            if (!Enregistrer())
                return;
        } else {
            bande.Cancel();
        }
    }
    if (bande.Active())
        Refreshe(bande,
                 {QStringLiteral("CODE"), QStringLiteral("COMM_VAR_DE"), QStringLiteral("COMM_VAR_A")});
    // Set before accept, so that a close event arriving from then on is let through instead of
    // starting this method again.
    ferme_ = true;
    accept();
}

void TFrmCommissionBQEVar::closeEvent(QCloseEvent* e) {
    if (!ferme_) {
        // The event is refused first and BtnFermerClick decides: it closes the window itself
        // through accept, or leaves it open when the save is refused.
        e->ignore();
        DataAware::Guarded([this] { BtnFermerClick(); });
        return;
    }
    TForm::closeEvent(e);
}
