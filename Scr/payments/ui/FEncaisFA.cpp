/*
 * Takes the payment of an invoice, with small dialogs that return a choice and a main screen that
 * works on client datasets of MdBaseFactDev. ChoixEncaissement asks what to cash in;
 * EncaisserFacture runs TFrmEncaisFA, which builds on TFrmEncaissementBase and leaves the cashing
 * in to TEncaissementFacture. For a gap between the amount typed and the amount due, Encaisser is
 * given two dialogs to call back, which answer with a number: 0 to correct, otherwise the way to
 * settle the gap. Leaving a gap dialog without choosing counts as 0.
 */
#include "payments/ui/FEncaisFA.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/EncaissementFacture.h"
#include "payments/core/SelectionListe.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FAjoutModBanque.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// --- step 1

TFrmChoixEncais::TFrmChoixEncais(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmChoixEncais"));
    setWindowTitle(QStringLiteral("Encaissement [Etape 1]"));
    auto* titre = ControlesLies::libelle(
        this, "LblTitre", QStringLiteral("Sélection du paiement de cette facture <b>[Etape N°1]</b>"));
    titre->setAlignment(Qt::AlignCenter);
    auto* groupe = new QGroupBox(this);
    groupe->setObjectName(QStringLiteral("GbChoix"));
    groupe->setToolTip(
        QStringLiteral("Cocher \"Acompte\" pour encaisser l'acompte de la facture, \"Réglement "
                       "global ou partiel\" pour encaisser tout ou partie de son montant"));
    ChkAcompte = new QCheckBox(QStringLiteral("Acompte"), groupe);
    ChkAcompte->setObjectName(QStringLiteral("ChkAcompte"));
    // The deposit's cash-in belongs to the deposits' windows: without them the tick cannot work.
    ChkAcompte->setEnabled(ServicesReglements().AcompteDisponible());
    ChkReglement = new QCheckBox(QStringLiteral("Réglement global ou partiel"), groupe);
    ChkReglement->setObjectName(QStringLiteral("ChkReglement"));
    auto* lg = new QVBoxLayout(groupe);
    lg->addWidget(ChkAcompte);
    lg->addWidget(ChkReglement);
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).taille(100, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(100, 34).gris();
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnValider);
    boutons->addWidget(BtnAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addWidget(titre);
    l->addWidget(groupe);
    l->addLayout(boutons);
    setTabOrder(ChkAcompte, ChkReglement);
    setTabOrder(ChkReglement, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmChoixEncais::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    // Enter runs the same check as Valider, so it cannot accept the dialog with no box ticked.
    EntreeValide([this] { BtnValiderClick(); });
    EchapFerme(Fermeture::Reject);
    resize(380, 190);
}

// Both boxes may be ticked together: one is the minimum, and the pair goes back to the caller as
// it stands. With neither, the message is shown and the dialog stays open.
void TFrmChoixEncais::BtnValiderClick() {
    if (!ChkAcompte->isChecked() && !ChkReglement->isChecked()) {
        MessageDlgErreur(QStringLiteral(
            "Vous devez au moins sélectionner un mode d'encaissement avant de pouvoir continuer"));
        return;
    }
    accept();
}

// No value means the step was cancelled, which a caller must keep apart from a choice. A value
// holds at least one true flag: the deposit alone gives {true, false}.
std::optional<IServicesReglements::ChoixEncaissement> ChoixEncaissement(QWidget* parent) {
    TFrmChoixEncais f(parent);
    if (f.exec() != QDialog::Accepted)
        return std::nullopt;
    return IServicesReglements::ChoixEncaissement{f.ChkAcompte->isChecked(), f.ChkReglement->isChecked()};
}

// --- the gap dialogs

TFrmMessageRglt::TFrmMessageRglt(const QString& numero, QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmMessageRglt"));
    setWindowTitle(QStringLiteral("Information - Facture N°") + numero);
    LblMessage = ControlesLies::libelle(
        this, "LblMessage",
        QStringLiteral(
            "<p><font color=\"red\"><b>ATTENTION</b></font>, le montant est inférieur au montant "
            "restant à régler, vous pouvez soit :</p><ul><li>corriger le montant saisi "
            "[CORRIGER],</li><li>enregistrer un paiement partiel [PAIEMENT PARTIEL],</li><li>encaisser "
            "et générer une remise globale de l'écart [GENERER REMISE],</li><li>encaisser et générer "
            "un escompte de l'écart [GENERER ESCOMPTE].</li></ul><p><i>Le fait de générer une remise ou "
            "un escompte valide définitivement l'écriture</i></p>"));
    LblMessage->setWordWrap(true);
    BtnCorriger = Bouton(this, "BtnCorriger", QStringLiteral("Corriger"))
                      .bulle(QStringLiteral("Cliquer sur ce bouton pour corriger la saisie"))
                      .taille(150, 34);
    BtnPartiel = Bouton(this, "BtnPartiel", QStringLiteral("Paiement partiel"))
                     .bulle(QStringLiteral("Cliquer sur ce bouton pour générer un paiement partiel"))
                     .taille(150, 34);
    BtnRemise =
        Bouton(this, "BtnRemise", QStringLiteral("Encaisser et générer une remise"))
            .bulle(QStringLiteral("Cliquez sur ce bouton pour générer une remise globale sur la facture"))
            .taille(230, 34);
    BtnEscompte = Bouton(this, "BtnEscompte", QStringLiteral("Encaisser et générer un escompte"))
                      .bulle(QStringLiteral("Cliquez sur ce bouton pour générer un escompte"))
                      .taille(230, 34);
    // The escompte can be chosen only if the settings allow it; with no ParamGene the button stays
    // disabled.
    BtnEscompte->setEnabled(ParamGene && ParamGene->Escompte());
    auto* grille = new QGridLayout;
    grille->addWidget(BtnCorriger, 0, 0);
    grille->addWidget(BtnPartiel, 1, 0);
    grille->addWidget(BtnRemise, 0, 1);
    grille->addWidget(BtnEscompte, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LblMessage);
    l->addLayout(grille);
    // These numbers are the contract with the code that asked: 0 to correct, 1 for a partial
    // payment, 2 for a remise, 3 for an escompte. Renumbering them here changes what gets settled.
    connect(BtnCorriger, &QPushButton::clicked, this, [this] { choisir(0); });
    connect(BtnPartiel, &QPushButton::clicked, this, [this] { choisir(1); });
    connect(BtnRemise, &QPushButton::clicked, this, [this] { choisir(2); });
    connect(BtnEscompte, &QPushButton::clicked, this, [this] { choisir(3); });
    EchapFerme(Fermeture::Reject);
    resize(520, 300);
}

// The choice is stored before accept, since the function that opened the dialog reads it as soon
// as exec returns.
void TFrmMessageRglt::choisir(int choix) {
    choix_ = choix;
    accept();
}

TFrmMessageRglt2::TFrmMessageRglt2(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmMessageRglt2"));
    setWindowTitle(QStringLiteral("Information"));
    LblMessage = ControlesLies::libelle(
        this, "LblMessage",
        QStringLiteral(
            "<p><font color=\"red\"><b>ATTENTION</b></font>, le montant est supérieur au montant "
            "restant à régler, vous pouvez soit :</p><ul><li>corriger le montant saisi "
            "[CORRIGER],</li><li>générer un avoir de l'écart [GENERER AVOIR].</li></ul><p><i>Le fait de "
            "générer un avoir valide définitivement l'écriture</i></p>"));
    LblMessage->setWordWrap(true);
    BtnCorriger = Bouton(this, "BtnCorriger", QStringLiteral("Corriger"))
                      .bulle(QStringLiteral("Cliquer sur ce bouton pour corriger la saisie"))
                      .taille(150, 34);
    BtnAvoir = Bouton(this, "BtnAvoir", QStringLiteral("Encaisser et générer un avoir"))
                   .bulle(QStringLiteral("Générer un écart de réglement - Aucune modification ne pourra être "
                                         "ensuite apportée sur la facture"))
                   .taille(230, 34);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnCorriger);
    boutons->addWidget(BtnAvoir);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LblMessage);
    l->addLayout(boutons);
    connect(BtnCorriger, &QPushButton::clicked, this, [this] {
        choix_ = 0;
        accept();
    });
    connect(BtnAvoir, &QPushButton::clicked, this, [this] {
        // 2, not 1: in this dialog 2 stands for the credit note, while in TFrmMessageRglt it
        // stands for a remise. 1, the partial payment there, has no counterpart when too much was
        // typed. The code that reads the number must therefore know which dialog answered.
        choix_ = 2;
        accept();
    });
    EchapFerme(Fermeture::Reject);
    resize(480, 220);
}

int ChoixEcartReglement(const QString& numero, const QString&, QWidget* parent) {
    TFrmMessageRglt f(numero, parent);
    // Closing the dialog without a button gives 0, the same answer as Corriger, so a mere Escape
    // does not choose a way to settle the gap.
    return f.exec() == QDialog::Accepted ? f.Choix() : 0;
}

int ChoixEcartReglement2(QWidget* parent) {
    TFrmMessageRglt2 f(parent);
    return f.exec() == QDialog::Accepted ? f.Choix() : 0;
}

// --- the payment screen

TFrmEncaisFA::TFrmEncaisFA(TClientDataSet& recette, TClientDataSet& avoirs, bool seulReglement,
                           QWidget* parent)
    : TFrmEncaissementBase(
          recette, avoirs,
          {"FrmEncaisFA",
           QStringLiteral("Encaisser le paiement de la facture"),
           QStringLiteral("Saisir la date de paiement de la facture"),
           "EdMontant",
           9,
           QStringLiteral("Sélectionner le ou les avoir(s) à déduire pour le paiement de la facture,."),
           "GrdAvoir",
           {{QStringLiteral("NUM_FACT"), QStringLiteral("Facture"), {}, 130},
            {QStringLiteral("NUM_AVOIR"), QStringLiteral("Avoir"), {}, 130},
            {QStringLiteral("MNT_AVOIR"), QStringLiteral("Mnt. Avoir"), {}, 95},
            {QStringLiteral("MNT_RBT"), QStringLiteral("Mnt. remboursé"), {}, 120},
            {QStringLiteral("MNT_A_REGLER"), QStringLiteral("A rembourser"), {}, 110},
            {QStringLiteral("SELECTION"), QStringLiteral("Sélection"), {}, 70, QStringLiteral("T")}},
           QStringLiteral("Valider l'encaissement de la facture"),
           QStringLiteral("Annuler l'encaissement de la facture")},
          parent),
      EdMontant(montant_), LblAvoirs(lblAvoirs_), GrdAvoir(grilleAvoirs_),
      enc_(std::make_unique<TEncaissementFacture>(recette_, avoirs_, seulReglement)) {
    // By now the base class has been set up with the captions and grid columns above, and enc_
    // works on its recette_ and avoirs_. EdMontant, LblAvoirs and GrdAvoir are further names for
    // the base's controls, so what is done to them here reaches those same controls. The two
    // credit note figures are created by this class, which also fills them in afficherMontants.
    LblMntAvoirRbt = ControlesLies::montant(this, "LblMntAvoirRbt", 110);
    LblMntAvoir = ControlesLies::montant(this, "LblMntAvoir", 110);
    GrdAvoir->setToolTip(QStringLiteral("Liste des avoirs non remboursés de votre client"));

    // Layout: the invoice's figures on the left, the payment typed on the right, the credit notes
    // under both.
    auto* facture = new QGroupBox(QStringLiteral("Facture"), this);
    facture->setObjectName(QStringLiteral("GbFacture"));
    auto* gf = new QGridLayout(facture);
    // Rangee moves ligne on as it adds a row, so the seven calls fill rows 0 to 6 in the order
    // written; the second grid starts again from 0.
    int ligne = 0;
    Rangee(gf, ligne, QStringLiteral("Client"), LblClient);
    Rangee(gf, ligne, QStringLiteral("Facture N°"), LblFacture);
    Rangee(gf, ligne, QStringLiteral("Montant de la facture"), LblMntFacture);
    Rangee(gf, ligne, QStringLiteral("Acompte / Paiement Partiel"), LblMntAcompte);
    Rangee(gf, ligne, QStringLiteral("Avoir remboursé"), LblMntAvoirRbt);
    Rangee(gf, ligne, QStringLiteral("Avoir non remboursé"), LblMntAvoir);
    Rangee(gf, ligne, QStringLiteral("Reste à régler sur facture"), LblReste);
    gf->setColumnStretch(3, 1);

    auto* paiement = new QGroupBox(QStringLiteral("Règlement"), this);
    paiement->setObjectName(QStringLiteral("GbReglement"));
    auto* gp = new QGridLayout(paiement);
    ligne = 0;
    Rangee(gp, ligne, QStringLiteral("Nature"), LblNature);
    Rangee(gp, ligne, QStringLiteral("Référence"), LblReference);
    Rangee(gp, ligne, QStringLiteral("Date de paiement *"), EdDatePaiement);
    Rangee(gp, ligne, QStringLiteral("Mode de paiement *"), EdModePaiement);
    Rangee(gp, ligne, QStringLiteral("Poste de trésorerie *"), EdBanque, BtnAjoutBanque);
    Rangee(gp, ligne, QStringLiteral("Montant du règlement"), EdMontant,
           new QLabel(QStringLiteral("€"), paiement));
    gp->setColumnStretch(3, 1);

    auto* haut = new QHBoxLayout;
    haut->addWidget(facture);
    haut->addWidget(paiement, 1);
    // The base arranges the window around this row: the credit note grid is its own, so this class
    // supplies just the upper part.
    Disposer(haut);
    resize(860, 520);
}

// Defined here, where TEncaissementFacture is a complete type, as the unique_ptr holding it needs
// that to delete it.
TFrmEncaisFA::~TFrmEncaisFA() = default;

// This method and AvoirsSelectionnables hold no rule of their own: both hand over to enc_, the
// same object that later cashes in, so a change of rule belongs there.
void TFrmEncaisFA::PreparerEncaissement() {
    enc_->Preparer();
}

bool TFrmEncaisFA::AvoirsSelectionnables() const {
    return enc_->AvoirsSelectionnables();
}

void TFrmEncaisFA::afficherMontants() {
    TFrmEncaissementBase::afficherMontants();
    // Added after the base has shown its own figures. MNT_AVOIR goes beside the caption "Avoir non
    // remboursé", so it is presented as the part still open rather than as a total of the credit
    // notes.
    LblMntAvoirRbt->setText(Montant("MNT_AVOIR_RBT"));
    LblMntAvoir->setText(Montant("MNT_AVOIR"));
}

void TFrmEncaisFA::BtnEnregistrerClick() {
    // Both texts are read before Encaisser, which works on the same recette_ row, and are captured
    // by value, so the gap dialog names the invoice the user confirmed whatever happens to the row
    // meanwhile.
    const QString numero = TexteChamp(recette_, "DF_NUM");
    const QString type = TexteChamp(recette_, "TYPE_DF");
    // Encaisser receives the two gap questions as functions, so it can ask midway and go on with
    // the answer; the first serves an amount below what is due, the second an amount above. The
    // optional keeps "no amount" apart from an amount of 0.
    const std::optional<double> encaisse =
        enc_->Encaisser({[this, numero, type] { return ChoixEcartReglement(numero, type, this); },
                         [this] { return ChoixEcartReglement2(this); }});
    Conclure(encaisse, enc_->ControleAFocaliser());
}

void TFrmEncaisFA::BtnAnnulerClick() {
    if (!MessageDlgInfoAsk(
            QStringLiteral("Etes-vous certain de vouloir annuler l'encaissement de la facture ?"), QString()))
        return;
    // The pending edit is dropped before the dialog is rejected, so that CdsRecette, which
    // outlives this window, does not keep what was typed.
    recette_.Cancel();
    reject();
}

double EncaisserFacture(bool seulReglement, QWidget* parent) {
    // The dialog works directly on CdsRecette and CdsAvoir, not on copies made here, so
    // MdBaseFactDev must exist before the call and the invoice be in place: this function loads
    // nothing itself.
    TFrmEncaisFA f(MdBaseFactDev->Cds(QStringLiteral("CdsRecette")),
                   MdBaseFactDev->Cds(QStringLiteral("CdsAvoir")), seulReglement, parent);
    // The amount is read while f is still alive; a cancelled payment gives 0.
    return f.exec() == QDialog::Accepted ? f.MontantEncaisse() : 0;
}
