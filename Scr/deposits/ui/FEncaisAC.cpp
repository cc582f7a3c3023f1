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
QString en(const char* t) {
    return QString::fromUtf8(t);
}
TClientDataSet& enOuverte(TClientDataSet& cds) {
    if (!cds.Active())
        cds.CreateDataSet();
    return cds;
}
const QString kEnMontant = QStringLiteral("### ##0.00;-### ##0.00;0.00");
} // namespace

TFrmEncaisAC::TFrmEncaisAC(TClientDataSet& recette, TClientDataSet& avoirs, bool seul, QWidget* parent)
    : TForm(parent), recette_(enOuverte(recette)), avoirs_(enOuverte(avoirs)) {
    setObjectName(QStringLiteral("FrmEncaisAC"));
    setWindowTitle(en("Encaisser le paiement de l'acompte"));
    enc_ = std::make_unique<TEncaissementAcompte>(recette_, avoirs_, seul);
    dsRecette_ = CreerSource(this, "DsRecette", &recette_);
    dsAvoir_ = CreerSource(this, "DsAvoir", &avoirs_);
    QrTypePaiement = CreerRequete(this, "QrTypePaiement",
                                  QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    QrBanque = CreerRequete(this, "QrBanque",
                            QStringLiteral("SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM"));
    auto* dsModes = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    auto* dsBanques = CreerSource(this, "DsBanque", QrBanque);

    LblClient = ControlesLies::libelle(this, "LblClient");
    LblFacture = ControlesLies::libelle(this, "LblFacture");
    LblReference = ControlesLies::libelle(this, "LblReference");
    LblNature = ControlesLies::libelle(this, "LblNature");
    LblNature->setWordWrap(true);
    LblMntFacture = ControlesLies::montant(this, "LblMntFacture", 110);
    LblMntAcompte = ControlesLies::montant(this, "LblMntAcompte", 110);
    LblAcompteRegle = ControlesLies::montant(this, "LblAcompteRegle", 110);
    LblPaiementPartiel = ControlesLies::montant(this, "LblPaiementPartiel", 110);
    LblAvoirClient = ControlesLies::montant(this, "LblAvoirClient", 110);
    LblReste = ControlesLies::montant(this, "LblReste", 110);

    EdDatePaiement = ChampDatePaiement(this, "EdDatePaiement", dsRecette_, "RC_DATE",
                                       en("Saisir la date de paiement de l'acompte"));
    EdModePaiement =
        ControlesLies::liste(this, "EdModePaiement", dsModes, "CODE", dsRecette_, "RC_PAIEMENT", 180);
    EdModePaiement->setToolTip(en("Sélectionner le mode de paiement"));
    EdBanque = ControlesLies::liste(this, "EdBanque", dsBanques, "RBA_NOM", dsRecette_, "RBA_NOM", 180);
    EdBanque->setToolTip(en("Sélectionner le poste de trésorerie"));
    BtnAjoutBanque = Bouton(this, "BtnAjoutBanque", QStringLiteral("+"))
                         .bulle(en("Ajouter un compte bancaire"))
                         .taille(30, 26);
    EdRcMontant = ChampMontant(this, "EdRcMontant", dsRecette_, "RC_MONTANT", 5, 2, true);
    EdRcMontant->setToolTip(en("Saisir le montant du règlement"));

    auto* lblAvoirs = ControlesLies::libelle(
        this, "LblAvoirs", en("Sélectionner le ou les avoir(s) à déduire pour le paiement de la facture"));
    DbgAvoir = CreerGrille(this, "DbgAvoir", dsAvoir_,
                           {{QStringLiteral("NUM_FACT"), en("Facture"), {}, 130},
                            {QStringLiteral("NUM_AVOIR"), en("Avoir"), {}, 130},
                            {QStringLiteral("MNT_AVOIR"), en("Mnt. Avoir"), {}, 95},
                            {QStringLiteral("MNT_RBT"), en("Mnt. remboursé"), {}, 110},
                            {QStringLiteral("SELECTION"), en("Sélection"), {}, 70, QStringLiteral("T")}});
    BtnSelUn = Bouton(this, "BtnSelUn", en("Sélection"))
                   .bulle(en("Cliquer sur ce bouton pour sélectionner l'avoir du tableau"))
                   .taille(100, 30);
    BtnTous = Bouton(this, "BtnTous", en("Tous"))
                  .bulle(en("Cliquer sur ce bouton pour sélectionner tous les avoirs"))
                  .taille(100, 30);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", en("Encaisser"))
                         .bulle(en("Valider l'encaissement de l'acompte"))
                         .taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", en("Annuler"))
                     .bulle(en("Annuler l'encaissement de l'acompte"))
                     .taille(110, 34)
                     .gris();

    int ligne = 0;
    const auto rangee = [&](QGridLayout* g, const QString& texte, QWidget* w, QWidget* apres = nullptr) {
        g->addWidget(new QLabel(texte, w->parentWidget()), ligne, 0);
        if (apres) {
            auto* h = new QHBoxLayout;
            h->addWidget(w);
            h->addWidget(apres);
            h->addStretch();
            g->addLayout(h, ligne, 1);
        } else {
            g->addWidget(w, ligne, 1);
        }
        ++ligne;
    };
    auto* entete = new QGroupBox(en("Facture"), this);
    entete->setObjectName(QStringLiteral("GbFacture"));
    auto* ge = new QGridLayout(entete);
    rangee(ge, en("Client"), LblClient);
    rangee(ge, en("Facture N°"), LblFacture);
    rangee(ge, en("Référence"), LblReference);
    rangee(ge, en("Nature"), LblNature);
    rangee(ge, en("Montant de la facture"), LblMntFacture);
    ge->setColumnStretch(2, 1);
    auto* resume = new QGroupBox(en("Encaissement de l'acompte"), this);
    resume->setObjectName(QStringLiteral("GbEncaissement"));
    auto* gr = new QGridLayout(resume);
    ligne = 0;
    rangee(gr, en("Montant acompte demandé"), LblMntAcompte);
    rangee(gr, en("Acompte déjà réglé"), LblAcompteRegle);
    rangee(gr, en("Paiement partiel sur facture"), LblPaiementPartiel);
    rangee(gr, en("Avoir Client"), LblAvoirClient);
    rangee(gr, en("Reste à régler sur facture"), LblReste);
    rangee(gr, en("Date de paiement *"), EdDatePaiement);
    rangee(gr, en("Mode de paiement *"), EdModePaiement);
    rangee(gr, en("Poste de trésorerie *"), EdBanque, BtnAjoutBanque);
    rangee(gr, en("Montant du règlement"), EdRcMontant, new QLabel(en("€"), resume));
    gr->setColumnStretch(2, 1);

    auto* haut = new QHBoxLayout;
    haut->addWidget(entete, 1);
    haut->addWidget(resume, 1);
    auto* boutonsAvoirs = new QVBoxLayout;
    boutonsAvoirs->addWidget(BtnSelUn);
    boutonsAvoirs->addWidget(BtnTous);
    boutonsAvoirs->addStretch();
    auto* avoirsL = new QHBoxLayout;
    avoirsL->addWidget(DbgAvoir, 1);
    avoirsL->addLayout(boutonsAvoirs);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnEnregistrer);
    boutons->addWidget(BtnAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(lblAvoirs);
    l->addLayout(avoirsL, 1);
    l->addLayout(boutons);

    setTabOrder(EdDatePaiement, EdModePaiement);
    setTabOrder(EdModePaiement, EdBanque);
    setTabOrder(EdBanque, BtnAjoutBanque);
    setTabOrder(BtnAjoutBanque, EdRcMontant);
    setTabOrder(EdRcMontant, DbgAvoir);
    setTabOrder(DbgAvoir, BtnSelUn);
    setTabOrder(BtnSelUn, BtnTous);
    setTabOrder(BtnTous, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);

    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmEncaisAC::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmEncaisAC::BtnAnnulerClick);
    RelierGarde(BtnSelUn, &QPushButton::clicked, this, &TFrmEncaisAC::BtnSelUnClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmEncaisAC::BtnTousClick);
    RelierGarde(BtnAjoutBanque, &QPushButton::clicked, this, &TFrmEncaisAC::BtnAjoutBanqueClick);
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f) && !qobject_cast<QTableView*>(f); });
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(900, 560);
}

TFrmEncaisAC::~TFrmEncaisAC() = default;

void TFrmEncaisAC::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (prepare_)
        return;
    prepare_ = true;
    QrTypePaiement->Open();
    QrBanque->Open();
    EdModePaiement->RefreshList();
    EdBanque->RefreshList();
    enc_->Preparer();
    const bool avoirs = enc_->AvoirsSelectionnables();
    DbgAvoir->setEnabled(avoirs);
    BtnSelUn->setEnabled(avoirs);
    BtnTous->setEnabled(avoirs);
    BtnTous->setText(en("Tous"));
    afficherMontants();
    EdRcMontant->setFocus();
    EdRcMontant->selectAll();
}

void TFrmEncaisAC::afficherMontants() {
    const TClientDataSet& r = recette_;
    const auto montant = [&r](const char* c) {
        return core::formatFloat(kEnMontant, r.FieldByName(QString::fromLatin1(c)).AsFloat());
    };
    LblClient->setText(TexteChamp(r, "RC_CLI_CODE") + QStringLiteral(" - ") + TexteChamp(r, "CLI_RAISOC"));
    LblFacture->setText(TexteChamp(r, "DF_NUM"));
    LblReference->setText(TexteChamp(r, "RC_REF"));
    LblNature->setText(TexteChamp(r, "RC_NATURE"));
    LblMntFacture->setText(montant("MNT_TOT_FACT"));
    LblMntAcompte->setText(montant("MNT_ACPTE"));
    LblAcompteRegle->setText(montant("DF_ACPT_REGLE"));
    LblPaiementPartiel->setText(montant("MNT_PAYE_FACT"));
    LblAvoirClient->setText(montant("MNT_AVOIR"));
    LblReste->setText(montant("DF_RESTE"));
}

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
    const std::optional<double> encaisse = enc_->Encaisser(q);
    if (!encaisse) {
        if (auto* w = findChild<QWidget*>(enc_->ControleAFocaliser()))
            w->setFocus();
        return;
    }
    encaisse_ = *encaisse;
    accept();
}

void TFrmEncaisAC::BtnAnnulerClick() {
    if (!MessageDlgInfoAsk(en("Etes-vous certain de vouloir annuler l'encaissement de l'acompte ?"),
                           QString()))
        return;
    enc_->AbandonnerRecette();
    reject();
}

void TFrmEncaisAC::BtnSelUnClick() {
    SelectionnerUnAvoir(avoirs_, BtnTous);
}

void TFrmEncaisAC::BtnTousClick() {
    SelectionnerTousAvoirs(avoirs_, BtnTous);
}

void TFrmEncaisAC::BtnAjoutBanqueClick() {
    AjouterPosteTresorerie(this);
    QrBanque->Close();
    QrBanque->Open();
    EdBanque->RefreshList();
    EdBanque->setFocus();
}

double EncaisserAcompte(bool seul, QWidget* parent) {
    TFrmEncaisAC f(MdBaseFactDev->Cds(QStringLiteral("CdsRecette")),
                   MdBaseFactDev->Cds(QStringLiteral("CdsAvoir")), seul, parent);
    return f.exec() == QDialog::Accepted ? f.MontantEncaisse() : 0;
}
