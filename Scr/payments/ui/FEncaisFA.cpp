#include "payments/ui/FEncaisFA.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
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

namespace {
const QString kEfMontant = QStringLiteral("### ##0.00;-### ##0.00;0.00");




TClientDataSet& efOuverte(TClientDataSet& cds) {
    if (!cds.Active())
        cds.CreateDataSet();
    return cds;
}
} // namespace

// --- step 1

TFrmChoixEncais::TFrmChoixEncais(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmChoixEncais"));
    setWindowTitle(QStringLiteral("Encaissement [Etape 1]"));
    auto* titre = ControlesLies::libelle(this, "LblTitre",
                            QStringLiteral("Sélection du paiement de cette facture <b>[Etape N°1]</b>"));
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
    EntreeValide([this] { BtnValiderClick(); });
    EchapFerme(Fermeture::Reject);
    resize(380, 190);
}

void TFrmChoixEncais::BtnValiderClick() {
    if (!ChkAcompte->isChecked() && !ChkReglement->isChecked()) {
        MessageDlgErreur(QStringLiteral(
            "Vous devez au moins sélectionner un mode d'encaissement avant de pouvoir continuer"));
        return;
    }
    accept();
}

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
    BtnEscompte->setEnabled(ParamGene && ParamGene->Escompte());
    auto* grille = new QGridLayout;
    grille->addWidget(BtnCorriger, 0, 0);
    grille->addWidget(BtnPartiel, 1, 0);
    grille->addWidget(BtnRemise, 0, 1);
    grille->addWidget(BtnEscompte, 1, 1);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LblMessage);
    l->addLayout(grille);
    connect(BtnCorriger, &QPushButton::clicked, this, [this] { choisir(0); });
    connect(BtnPartiel, &QPushButton::clicked, this, [this] { choisir(1); });
    connect(BtnRemise, &QPushButton::clicked, this, [this] { choisir(2); });
    connect(BtnEscompte, &QPushButton::clicked, this, [this] { choisir(3); });
    EchapFerme(Fermeture::Reject);
    resize(520, 300);
}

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
        choix_ = 2;
        accept();
    });
    EchapFerme(Fermeture::Reject);
    resize(480, 220);
}

int ChoixEcartReglement(const QString& numero, const QString&, QWidget* parent) {
    TFrmMessageRglt f(numero, parent);
    return f.exec() == QDialog::Accepted ? f.Choix() : 0;
}

int ChoixEcartReglement2(QWidget* parent) {
    TFrmMessageRglt2 f(parent);
    return f.exec() == QDialog::Accepted ? f.Choix() : 0;
}

// --- the payment screen

TFrmEncaisFA::TFrmEncaisFA(TClientDataSet& recette, TClientDataSet& avoirs, bool seulReglement,
                           QWidget* parent)
    : TForm(parent), recette_(efOuverte(recette)), avoirs_(efOuverte(avoirs)) {
    setObjectName(QStringLiteral("FrmEncaisFA"));
    setWindowTitle(QStringLiteral("Encaisser le paiement de la facture"));
    enc_ = std::make_unique<TEncaissementFacture>(recette_, avoirs_, seulReglement);
    dsRecette_ = CreerSource(this, "DsRecette", &recette_);
    dsAvoir_ = CreerSource(this, "DsAvoir", &avoirs_);
    QrTypePaiement = CreerRequete(this, "QrTypePaiement",
                                  QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    QrBanque = CreerRequete(this, "QrBanque",
                            QStringLiteral("SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM"));
    dsModes_ = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    dsBanques_ = CreerSource(this, "DsBanque", QrBanque);

    LblClient = ControlesLies::libelle(this, "LblClient");
    LblFacture = ControlesLies::libelle(this, "LblFacture");
    LblNature = ControlesLies::libelle(this, "LblNature");
    LblReference = ControlesLies::libelle(this, "LblReference");
    LblMntFacture = ControlesLies::montant(this, "LblMntFacture", 110);
    LblMntAcompte = ControlesLies::montant(this, "LblMntAcompte", 110);
    LblMntAvoirRbt = ControlesLies::montant(this, "LblMntAvoirRbt", 110);
    LblMntAvoir = ControlesLies::montant(this, "LblMntAvoir", 110);
    LblReste = ControlesLies::montant(this, "LblReste", 110);

    EdDatePaiement = new TDBPlannerDatePicker(this);
    EdDatePaiement->setObjectName(QStringLiteral("EdDatePaiement"));
    EdDatePaiement->setFixedWidth(120);
    EdDatePaiement->setToolTip(QStringLiteral("Saisir la date de paiement de la facture"));
    EdDatePaiement->SetDataField(dsRecette_, QStringLiteral("RC_DATE"));
    EdDatePaiement->OnKeyPress = [p = EdDatePaiement](QChar& key) {
        if (key.unicode() >= 32)
            DateKey(key, p);
    };
    EdDatePaiement->OnExit = [p = EdDatePaiement] {
        if (!p->text().trimmed().isEmpty())
            ControleDate(p->text(), p);
    };
    EdModePaiement = ControlesLies::liste(this, "EdModePaiement", dsModes_, "CODE", dsRecette_, "RC_PAIEMENT", 180);
    EdModePaiement->setToolTip(QStringLiteral("Sélectionner le mode de paiement"));
    EdBanque = ControlesLies::liste(this, "EdBanque", dsBanques_, "RBA_NOM", dsRecette_, "RBA_NOM", 180);
    EdBanque->setToolTip(QStringLiteral("Sélectionner le poste de trésorerie"));
    BtnAjoutBanque = Bouton(this, "BtnAjoutBanque", QStringLiteral("+"))
                         .bulle(QStringLiteral("Ajouter un compte bancaire"))
                         .taille(30, 26);
    EdMontant = ChampMontant(this, "EdMontant", dsRecette_, "RC_MONTANT", 9, 2, true);
    EdMontant->setToolTip(QStringLiteral("Saisir le montant du règlement"));

    LblAvoirs = ControlesLies::libelle(
        this, "LblAvoirs",
        QStringLiteral("Sélectionner le ou les avoir(s) à déduire pour le paiement de la facture,."));
    GrdAvoir = CreerGrille(
        this, "GrdAvoir", dsAvoir_,
        {{QStringLiteral("NUM_FACT"), QStringLiteral("Facture"), {}, 130},
         {QStringLiteral("NUM_AVOIR"), QStringLiteral("Avoir"), {}, 130},
         {QStringLiteral("MNT_AVOIR"), QStringLiteral("Mnt. Avoir"), {}, 95},
         {QStringLiteral("MNT_RBT"), QStringLiteral("Mnt. remboursé"), {}, 120},
         {QStringLiteral("MNT_A_REGLER"), QStringLiteral("A rembourser"), {}, 110},
         {QStringLiteral("SELECTION"), QStringLiteral("Sélection"), {}, 70, QStringLiteral("T")}});
    GrdAvoir->setToolTip(QStringLiteral("Liste des avoirs non remboursés de votre client"));
    BtnSelUn = Bouton(this, "BtnSelUn", QStringLiteral("Sélection"))
                   .bulle(QStringLiteral("Cliquer sur ce bouton pour sélectionner l'avoir du tableau"))
                   .taille(100, 30);
    BtnTous = Bouton(this, "BtnTous", QStringLiteral("Tous"))
                  .bulle(QStringLiteral("Cliquer sur ce bouton pour sélectionner tous les avoirs"))
                  .taille(100, 30);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Encaisser"))
                         .bulle(QStringLiteral("Valider l'encaissement de la facture"))
                         .taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler l'encaissement de la facture"))
                     .taille(110, 34)
                     .gris();

    // Layout: the invoice's figures on the left, the payment typed on the right, the credit notes
    // under both.
    auto* facture = new QGroupBox(QStringLiteral("Facture"), this);
    facture->setObjectName(QStringLiteral("GbFacture"));
    auto* gf = new QGridLayout(facture);
    int ligne = 0;
    const auto rangee = [&](QGridLayout* g, const QString& texte, QWidget* w, QWidget* apres = nullptr) {
        g->addWidget(new QLabel(texte, w->parentWidget()), ligne, 0);
        if (apres) {
            // the button or the unit right beside its field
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
    rangee(gf, QStringLiteral("Client"), LblClient);
    rangee(gf, QStringLiteral("Facture N°"), LblFacture);
    rangee(gf, QStringLiteral("Montant de la facture"), LblMntFacture);
    rangee(gf, QStringLiteral("Acompte / Paiement Partiel"), LblMntAcompte);
    rangee(gf, QStringLiteral("Avoir remboursé"), LblMntAvoirRbt);
    rangee(gf, QStringLiteral("Avoir non remboursé"), LblMntAvoir);
    rangee(gf, QStringLiteral("Reste à régler sur facture"), LblReste);
    gf->setColumnStretch(3, 1);

    auto* paiement = new QGroupBox(QStringLiteral("Règlement"), this);
    paiement->setObjectName(QStringLiteral("GbReglement"));
    auto* gp = new QGridLayout(paiement);
    ligne = 0;
    rangee(gp, QStringLiteral("Nature"), LblNature);
    rangee(gp, QStringLiteral("Référence"), LblReference);
    rangee(gp, QStringLiteral("Date de paiement *"), EdDatePaiement);
    rangee(gp, QStringLiteral("Mode de paiement *"), EdModePaiement);
    rangee(gp, QStringLiteral("Poste de trésorerie *"), EdBanque, BtnAjoutBanque);
    rangee(gp, QStringLiteral("Montant du règlement"), EdMontant, new QLabel(QStringLiteral("€"), paiement));
    gp->setColumnStretch(3, 1);
    LblNature->setWordWrap(true);

    auto* haut = new QHBoxLayout;
    haut->addWidget(facture);
    haut->addWidget(paiement, 1);
    auto* boutonsAvoirs = new QVBoxLayout;
    boutonsAvoirs->addWidget(BtnSelUn);
    boutonsAvoirs->addWidget(BtnTous);
    boutonsAvoirs->addStretch();
    auto* ligneAvoirs = new QHBoxLayout;
    ligneAvoirs->addWidget(GrdAvoir, 1);
    ligneAvoirs->addLayout(boutonsAvoirs);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnEnregistrer);
    boutons->addWidget(BtnAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(LblAvoirs);
    l->addLayout(ligneAvoirs, 1);
    l->addLayout(boutons);

    setTabOrder(EdDatePaiement, EdModePaiement);
    setTabOrder(EdModePaiement, EdBanque);
    setTabOrder(EdBanque, BtnAjoutBanque);
    setTabOrder(BtnAjoutBanque, EdMontant);
    setTabOrder(EdMontant, GrdAvoir);
    setTabOrder(GrdAvoir, BtnSelUn);
    setTabOrder(BtnSelUn, BtnTous);
    setTabOrder(BtnTous, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);

    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmEncaisFA::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmEncaisFA::BtnAnnulerClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmEncaisFA::BtnTousClick);
    RelierGarde(BtnSelUn, &QPushButton::clicked, this, &TFrmEncaisFA::BtnSelUnClick);
    RelierGarde(BtnAjoutBanque, &QPushButton::clicked, this, &TFrmEncaisFA::BtnAjoutBanqueClick);
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Enter moves on from field to field; on a button it presses it.
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f) && !qobject_cast<QTableView*>(f); });
    resize(860, 520);
}

TFrmEncaisFA::~TFrmEncaisFA() = default;

void TFrmEncaisFA::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (property("brvPrepare").toBool())
        return;
    setProperty("brvPrepare", true);
    QrTypePaiement->Open();
    QrBanque->Open();
    EdModePaiement->RefreshList();
    EdBanque->RefreshList();
    enc_->Preparer();
    const bool avoirs = enc_->AvoirsSelectionnables();
    GrdAvoir->setEnabled(avoirs);
    BtnSelUn->setEnabled(avoirs);
    BtnTous->setEnabled(avoirs);
    BtnTous->setText(QStringLiteral("Tous"));
    afficherMontants();
    EdMontant->setFocus();
    EdMontant->selectAll();
}

void TFrmEncaisFA::afficherMontants() {
    const TClientDataSet& r = recette_;
    const auto montant = [&r](const char* c) {
        return core::formatFloat(kEfMontant, r.FieldByName(QString::fromLatin1(c)).AsFloat());
    };
    LblClient->setText(TexteChamp(r, "RC_CLI_CODE") + QStringLiteral(" - ") + TexteChamp(r, "CLI_RAISOC"));
    LblFacture->setText(TexteChamp(r, "DF_NUM"));
    LblNature->setText(TexteChamp(r, "RC_NATURE"));
    LblReference->setText(TexteChamp(r, "RC_REF"));
    LblMntFacture->setText(montant("MNT_TOT_FACT"));
    LblMntAcompte->setText(montant("MNT_ACPTE"));
    LblMntAvoirRbt->setText(montant("MNT_AVOIR_RBT"));
    LblMntAvoir->setText(montant("MNT_AVOIR"));
    LblReste->setText(montant("DF_RESTE"));
}

void TFrmEncaisFA::BtnEnregistrerClick() {
    const QString numero = TexteChamp(recette_, "DF_NUM");
    const QString type = TexteChamp(recette_, "TYPE_DF");
    const std::optional<double> encaisse =
        enc_->Encaisser({[this, numero, type] { return ChoixEcartReglement(numero, type, this); },
                         [this] { return ChoixEcartReglement2(this); }});
    if (!encaisse) {
        if (auto* w = findChild<QWidget*>(enc_->ControleAFocaliser()))
            w->setFocus();
        return;
    }
    encaisse_ = *encaisse;
    accept();
}

void TFrmEncaisFA::BtnAnnulerClick() {
    if (!MessageDlgInfoAsk(
            QStringLiteral("Etes-vous certain de vouloir annuler l'encaissement de la facture ?"), QString()))
        return;
    recette_.Cancel();
    reject();
}

void TFrmEncaisFA::BtnSelUnClick() {
    BasculerSelection(avoirs_);
    BtnTous->setText(ResteNonSelectionne(avoirs_) ? QStringLiteral("Tous") : QStringLiteral("Aucun"));
}

void TFrmEncaisFA::BtnTousClick() {
    const bool tous = BtnTous->text() == QLatin1String("Tous");
    SelectionnerTout(avoirs_, tous);
    BtnTous->setText(tous ? QStringLiteral("Aucun") : QStringLiteral("Tous"));
}

void TFrmEncaisFA::BtnAjoutBanqueClick() {
    AjouterPosteTresorerie(this);
    QrBanque->Close();
    QrBanque->Open();
    EdBanque->RefreshList();
    EdBanque->setFocus();
}

double EncaisserFacture(bool seulReglement, QWidget* parent) {
    TFrmEncaisFA f(MdBaseFactDev->Cds(QStringLiteral("CdsRecette")),
                   MdBaseFactDev->Cds(QStringLiteral("CdsAvoir")), seulReglement, parent);
    return f.exec() == QDialog::Accepted ? f.MontantEncaisse() : 0;
}
