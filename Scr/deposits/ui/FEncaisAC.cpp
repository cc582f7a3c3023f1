/*
 * Lets the user record the payment of one deposit on the pending receipt, with credit notes to
 * deduct. The window adds its own labels, layout and questions to TFrmEncaissementBase, while the
 * work on the receipt is delegated to a TEncaissementAcompte built on the same two datasets.
 * Saving passes the user's answers to that object as callbacks, then gives its result to the
 * base's Conclure. EncaisserAcompte is the modal entry; the receipt must already be prepared in
 * the central module when it is called.
 */
#include "deposits/ui/FEncaisAC.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "deposits/core/EncaissementAcompte.h"
#include "payments/core/SelectionListe.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FAjoutModBanque.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamGeneraux.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The captions hold accented letters, so the literals are read as UTF-8.
QString en(const char* t) {
    return QString::fromUtf8(t);
}
} // namespace

// The braced list gives the base its object names, captions and credit note columns. EdRcMontant
// and DbgAvoir are second names for widgets the base has already created, not new controls. enc_
// is built last, on the recette_ and avoirs_ of the base, so the window and the payment logic work
// on the same rows.
TFrmEncaisAC::TFrmEncaisAC(TClientDataSet& recette, TClientDataSet& avoirs, bool seul, QWidget* parent)
    : TFrmEncaissementBase(recette, avoirs,
                           {"FrmEncaisAC",
                            en("Encaisser le paiement de l'acompte"),
                            en("Saisir la date de paiement de l'acompte"),
                            "EdRcMontant",
                            5,
                            en("Sélectionner le ou les avoir(s) à déduire pour le paiement de la facture"),
                            "DbgAvoir",
                            {{QStringLiteral("NUM_FACT"), en("Facture"), {}, 130},
                             {QStringLiteral("NUM_AVOIR"), en("Avoir"), {}, 130},
                             {QStringLiteral("MNT_AVOIR"), en("Mnt. Avoir"), {}, 95},
                             {QStringLiteral("MNT_RBT"), en("Mnt. remboursé"), {}, 110},
                             {QStringLiteral("SELECTION"), en("Sélection"), {}, 70, QStringLiteral("T")}},
                            en("Valider l'encaissement de l'acompte"),
                            en("Annuler l'encaissement de l'acompte")},
                           parent),
      EdRcMontant(montant_), DbgAvoir(grilleAvoirs_),
      enc_(std::make_unique<TEncaissementAcompte>(recette_, avoirs_, seul)) {
    // These three amounts exist in this window only, which is why afficherMontants is overridden
    // to fill them. The other labels placed below come from the base.
    LblAcompteRegle = ControlesLies::montant(this, "LblAcompteRegle", 110);
    LblPaiementPartiel = ControlesLies::montant(this, "LblPaiementPartiel", 110);
    LblAvoirClient = ControlesLies::montant(this, "LblAvoirClient", 110);

    auto* entete = new QGroupBox(en("Facture"), this);
    entete->setObjectName(QStringLiteral("GbFacture"));
    auto* ge = new QGridLayout(entete);
    int ligne = 0;
    Rangee(ge, ligne, en("Client"), LblClient);
    Rangee(ge, ligne, en("Facture N°"), LblFacture);
    Rangee(ge, ligne, en("Référence"), LblReference);
    Rangee(ge, ligne, en("Nature"), LblNature);
    Rangee(ge, ligne, en("Montant de la facture"), LblMntFacture);
    ge->setColumnStretch(2, 1);
    auto* resume = new QGroupBox(en("Encaissement de l'acompte"), this);
    resume->setObjectName(QStringLiteral("GbEncaissement"));
    auto* gr = new QGridLayout(resume);
    // The second group has its own grid, so its rows are numbered from 0 again.
    ligne = 0;
    Rangee(gr, ligne, en("Montant acompte demandé"), LblMntAcompte);
    Rangee(gr, ligne, en("Acompte déjà réglé"), LblAcompteRegle);
    Rangee(gr, ligne, en("Paiement partiel sur facture"), LblPaiementPartiel);
    Rangee(gr, ligne, en("Avoir Client"), LblAvoirClient);
    Rangee(gr, ligne, en("Reste à régler sur facture"), LblReste);
    Rangee(gr, ligne, en("Date de paiement *"), EdDatePaiement);
    Rangee(gr, ligne, en("Mode de paiement *"), EdModePaiement);
    Rangee(gr, ligne, en("Poste de trésorerie *"), EdBanque, BtnAjoutBanque);
    Rangee(gr, ligne, en("Montant du règlement"), EdRcMontant, new QLabel(en("€"), resume));
    gr->setColumnStretch(2, 1);

    auto* haut = new QHBoxLayout;
    haut->addWidget(entete, 1);
    haut->addWidget(resume, 1);
    Disposer(haut);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(900, 560);
}

// Defined here because the header only forward-declares TEncaissementAcompte, and the unique_ptr
// needs the complete type to delete it.
TFrmEncaisAC::~TFrmEncaisAC() = default;

void TFrmEncaisAC::PreparerEncaissement() {
    enc_->Preparer();
}

bool TFrmEncaisAC::AvoirsSelectionnables() const {
    return enc_->AvoirsSelectionnables();
}

// The base fills the amounts it owns first; the three labels added here are then read from their
// fields in the same way.
void TFrmEncaisAC::afficherMontants() {
    TFrmEncaissementBase::afficherMontants();
    LblAcompteRegle->setText(Montant("DF_ACPT_REGLE"));
    LblPaiementPartiel->setText(Montant("MNT_PAYE_FACT"));
    LblAvoirClient->setText(Montant("MNT_AVOIR"));
}

// Encaisser receives the two questions as functions, so the payment logic can ask for a
// confirmation without knowing about windows. Each returns the user's yes or no: one for a payment
// date outside the financial year, the other for an amount that, added to the earlier payments,
// settles the whole invoice.
void TFrmEncaisAC::BtnEnregistrerClick() {
    TEncaissementAcompte::Questions q;
    q.horsExercice = [] {
        return MessageDlgInfoAsk(
            en("La date de paiement de l'acompte n'est pas comprise dans la période de l'exercice"),
            en("Confirmez-vous votre saisie ?"));
    };
    q.factureReglee = [] {
        return MessageDlgInfoAsk(
            en("Le montant de l'acompte saisi cumulé aux règlements déjà effectués couvrent "
               "l'intégralité du montant de la facture, cette dernière va basculer au statut "
               "\"REGLEE\""),
            en("Confirmez-vous la saisie de cet acompte ?"));
    };
    // The result is stored before Conclure is called: ControleAFocaliser must be read after
    // Encaisser has run, and C++ does not fix the order in which arguments are evaluated.
    const std::optional<double> encaisse = enc_->Encaisser(q);
    Conclure(encaisse, enc_->ControleAFocaliser());
}

// Answering no keeps the window open and the receipt as it was. Otherwise the receipt is abandoned
// before reject() ends the dialog, and EncaisserAcompte returns 0.
void TFrmEncaisAC::BtnAnnulerClick() {
    if (!MessageDlgInfoAsk(en("Etes-vous certain de vouloir annuler l'encaissement de l'acompte ?"),
                           QString()))
        return;
    enc_->AbandonnerRecette();
    reject();
}

double EncaisserAcompte(bool seul, QWidget* parent) {
    TFrmEncaisAC f(MdBaseFactDev->Cds(QStringLiteral("CdsRecette")),
                   MdBaseFactDev->Cds(QStringLiteral("CdsAvoir")), seul, parent);
    // The amount is read only after an accepted dialog, so leaving the window by any other way
    // gives 0.
    return f.exec() == QDialog::Accepted ? f.MontantEncaisse() : 0;
}
