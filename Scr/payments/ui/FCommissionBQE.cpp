#include "payments/ui/FCommissionBQE.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "payments/core/MModePaiement.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FCommissionBQEVar.h"
#include "platform/ui/FieldBinder.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
TSDBLookupComboBox* cbListe(QWidget* parent, const QString& nom, TDataSource* liste, const char* cle,
                            const char* libelle, TDataSource* ds, const char* colonne, int largeur) {
    auto* c = new TSDBLookupComboBox(parent);
    c->setObjectName(nom);
    c->setFixedWidth(largeur);
    c->SetListSource(liste, QString::fromLatin1(cle), QString::fromLatin1(libelle));
    c->SetDataField(ds, QString::fromLatin1(colonne));
    return c;
}
} // namespace

TFrmCommissionBQE::TFrmCommissionBQE(TMdModePaiement& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmCommissionBQE"));
    setWindowTitle(QStringLiteral("Paramétrage des commissions bancaires"));
    EchapAppelle([this] { BtnFermerClick(); });
    TSDataSource* ds = md_->DsCommissionBQE;

    ChkComFixe = ControlesLies::caseLiee(this, "ChkComFixe", QStringLiteral("Commission bancaire (fixe)"), ds,
                                         "COMM_FIXE");
    LblComFixeMnt = new QLabel(QStringLiteral("Montant de la commission"), this);
    LblComFixeMnt->setObjectName(QStringLiteral("LblComFixeMnt"));
    EdComFixeMnt = ChampMontant(this, "EdComFixeMnt", ds, "COMM_FIXE_MNT", 6, 3, false);
    CbComFixeUnite = cbListe(this, kCbComFixeUnite, md_->DsUnite, "DF_TYPE_REMISE", "DF_REMISE_LIB", ds,
                             "COMM_FIXE_UNITE", 110);
    ChkComVariable = ControlesLies::caseLiee(
        this, "ChkComVariable", QStringLiteral("Commission bancaire (variable)"), ds, "COMM_VARIABLE");
    RelierGarde(ChkComFixe, &QCheckBox::clicked, this, [this](bool coche) {
        md_->ChangerFixe(coche);
        EtatBoutons();
    });
    RelierGarde(ChkComVariable, &QCheckBox::clicked, this, [this](bool coche) {
        md_->ChangerVariable(coche);
        EtatBoutons();
    });

    GrdComVar =
        CreerGrille(this, "GrdComVar", md_->DsCommissionBQEVar,
                    {{QStringLiteral("COMM_VAR_DE"), QStringLiteral("A partir de ___ €"), {}, 135},
                     {QStringLiteral("COMM_VAR_A"), QStringLiteral("Jusqu'à ___  € (inclus)"), {}, 180},
                     {QStringLiteral("COMM_VAR_VALEUR"), QStringLiteral("Commission"), {}, 100},
                     {QStringLiteral("COMM_VAR_UNITE"), QStringLiteral("% ou Montant"), {}, 115},
                     {QStringLiteral("COMM_FIXE_VALEUR"), QStringLiteral("Comm. complémentaire"), {}, 140}});
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 30};
    Navigation = BoutonsNavigation::Creer(
        this, md_->QrCommissionBQEVar, [this] { EtatBoutons(); }, nav);
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer")).taille(100, 30).gris();
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier")).taille(100, 30).gris();
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer")).taille(100, 30).gris();
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->QrCommissionBQEVar); });
    actions_->Apres = [this] { EtatBoutons(); };
    actions_->Creer(
        [this] {
            md_->NouvelleBande();
            OuvrirBande();
        },
        BtnCreer);
    actions_->Modifier(
        [this] {
            md_->QrCommissionBQEVar->Edit();
            OuvrirBande();
        },
        BtnModifier);
    actions_->Supprimer([this] { SupprimerBande(); }, BtnSupprimer);
    actions_->DoubleClic(GrdComVar);

    auto* lblFournisseur = new QLabel(QStringLiteral("Fournisseur"), this);
    lblFournisseur->setObjectName(QStringLiteral("LblFournisseur"));
    CbFournisseur = cbListe(this, QStringLiteral("CbFournisseur"), md_->DsFournisseur, "FOU_CODE", "LIBELLE",
                            ds, "FOU_CODE", 300);
    BtnAjoutFournisseur =
        Bouton(this, "BtnAjoutFournisseur", QStringLiteral("Ajouter un fournisseur")).gris();
    auto* lblTypeDepense = new QLabel(QStringLiteral("Type de dépense *"), this);
    lblTypeDepense->setObjectName(QStringLiteral("LblTypeDepense"));
    CbTypeDepense = cbListe(this, kCbTypeDepense, md_->DsTypeDepense, "CODE_TYP_DEP", "LIBELLE", ds,
                            "TYPE_DEPENSE_COMM", 300);
    BtnAjoutTypeDepense =
        Bouton(this, "BtnAjoutTypeDepense", QStringLiteral("Ajouter un type de dépense")).gris();
    // The suppliers' and the expense types' windows belong to a later subsystem.
    BtnAjoutFournisseur->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModFour")));
    BtnAjoutTypeDepense->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModTypDep")));
    RelierGarde(BtnAjoutFournisseur, &QPushButton::clicked, this,
                &TFrmCommissionBQE::BtnAjoutFournisseurClick);
    RelierGarde(BtnAjoutTypeDepense, &QPushButton::clicked, this,
                &TFrmCommissionBQE::BtnAjoutTypeDepenseClick);

    auto* note = new QLabel(QStringLiteral("* champs obligatoires"), this);
    note->setObjectName(QStringLiteral("LblObligatoire"));
    note->setStyleSheet(QStringLiteral("color: #b00000;"));
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(110, 34).accent();
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmCommissionBQE::BtnFermerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmCommissionBQE::BtnAnnulerClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmCommissionBQE::BtnEnregistrerClick);

    auto* fixe = new QHBoxLayout;
    fixe->addWidget(ChkComFixe);
    fixe->addSpacing(20);
    fixe->addWidget(LblComFixeMnt);
    fixe->addWidget(EdComFixeMnt);
    fixe->addWidget(CbComFixeUnite);
    fixe->addStretch();
    auto* bandes = new QHBoxLayout;
    Navigation.AjouterA(bandes);
    bandes->addStretch();
    bandes->addWidget(BtnCreer);
    bandes->addWidget(BtnModifier);
    bandes->addWidget(BtnSupprimer);
    auto* tiers = new QGridLayout;
    tiers->addWidget(lblFournisseur, 0, 0);
    tiers->addWidget(CbFournisseur, 0, 1);
    tiers->addWidget(BtnAjoutFournisseur, 0, 2);
    tiers->addWidget(lblTypeDepense, 1, 0);
    tiers->addWidget(CbTypeDepense, 1, 1);
    tiers->addWidget(BtnAjoutTypeDepense, 1, 2);
    tiers->setColumnStretch(3, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(BtnFermer);
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnEnregistrer);
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(20, 16, 20, 16);
    colonne->addLayout(fixe);
    colonne->addSpacing(8);
    colonne->addWidget(ChkComVariable);
    colonne->addWidget(GrdComVar, 1);
    colonne->addLayout(bandes);
    colonne->addSpacing(8);
    colonne->addLayout(tiers);
    colonne->addWidget(note);
    colonne->addLayout(bas);

    setTabOrder(ChkComFixe, EdComFixeMnt);
    setTabOrder(EdComFixeMnt, CbComFixeUnite);
    setTabOrder(CbComFixeUnite, ChkComVariable);
    setTabOrder(ChkComVariable, GrdComVar);
    setTabOrder(GrdComVar, BtnCreer);
    setTabOrder(BtnCreer, BtnModifier);
    setTabOrder(BtnModifier, BtnSupprimer);
    setTabOrder(BtnSupprimer, CbFournisseur);
    setTabOrder(CbFournisseur, BtnAjoutFournisseur);
    setTabOrder(BtnAjoutFournisseur, CbTypeDepense);
    setTabOrder(CbTypeDepense, BtnAjoutTypeDepense);
    setTabOrder(BtnAjoutTypeDepense, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);

    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    resize(760, 560);
}

TFrmCommissionBQE::~TFrmCommissionBQE() {
    md_->MontrerControle = nullptr;
}

void TFrmCommissionBQE::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    DataAware::Guarded([this] { md_->PreparerCommission(); });
    CbFournisseur->RefreshList();
    CbTypeDepense->RefreshList();
    CbComFixeUnite->RefreshList();
    EtatBoutons();
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    ChkComFixe->setFocus();
}

void TFrmCommissionBQE::EtatBoutons() {
    const bool fixe = md_->ComFixe();
    LblComFixeMnt->setEnabled(fixe);
    EdComFixeMnt->setEnabled(fixe);
    CbComFixeUnite->setEnabled(fixe);
    const bool variable = md_->ComVariable();
    Navigation.Etat(md_->QrCommissionBQEVar);
    actions_->Etat();
    GrdComVar->setEnabled(variable);
    if (!variable) {
        for (QPushButton* b : Navigation.Boutons())
            b->setEnabled(false);
        for (QAction* a : {actions_->ActModifier, actions_->ActSupprimer})
            a->setEnabled(false);
        BtnModifier->setEnabled(false);
        BtnSupprimer->setEnabled(false);
    }
    actions_->ActCreer->setEnabled(variable);
    BtnCreer->setEnabled(variable);
}

void TFrmCommissionBQE::OuvrirBande() {
    FormOpenerDetail::creerFicheSelect(
        TFrmCommissionBQEVar::staticMetaObject, FrmCommissionBQEVar.data(),
        [this] { return new TFrmCommissionBQEVar(*md_, this); },
        [this](QDialog* d) { FrmCommissionBQEVar = d; });
    // the band window's own focus requests are over
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
}

void TFrmCommissionBQE::SupprimerBande() {
    // The setting off deletes without asking, as the lists do.
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cet intervalle ?"), QString()))
        return;
    md_->SupprimerBande();
}

void TFrmCommissionBQE::MontrerControle(const QString& nom) {
    DonnerFocus(findChild<QWidget*>(nom));
}

bool TFrmCommissionBQE::Quitter() {
    try {
        md_->QuitterCommission();
    } catch (const EAbort&) {
        return false;
    }
    quitte_ = true;
    return true;
}

void TFrmCommissionBQE::BtnEnregistrerClick() {
    md_->EnregistrerCommission();
    quitte_ = true;
    accept();
}

void TFrmCommissionBQE::BtnAnnulerClick() {
    if (ParamGene && ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    if (Quitter())
        reject();
}

void TFrmCommissionBQE::BtnFermerClick() {
    if (Quitter())
        reject();
}

void TFrmCommissionBQE::closeEvent(QCloseEvent* e) {
    // The title bar's cross is one more way out: the same test as "Fermer".
    if (!quitte_ && !Quitter()) {
        e->ignore();
        return;
    }
    TForm::closeEvent(e);
}

void TFrmCommissionBQE::BtnAjoutFournisseurClick() {
    if (!OuvrirFenetre(QStringLiteral("TFrmAjoutModFour"), this))
        return;
    md_->QrFournisseur->Close();
    md_->QrFournisseur->Open();
    CbFournisseur->RefreshList();
    CbFournisseur->setFocus();
}

void TFrmCommissionBQE::BtnAjoutTypeDepenseClick() {
    if (!OuvrirFenetre(QStringLiteral("TFrmAjoutModTypDep"), this))
        return;
    md_->QrTypeDepense->Close();
    md_->QrTypeDepense->Open();
    CbTypeDepense->RefreshList();
    CbTypeDepense->setFocus();
}
