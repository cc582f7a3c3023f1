#include "contracts/ui/FTypeContrats.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FormOpener.h"
#include "common/ui/UPaiCom1Controles.h"
#include "contracts/core/MTypeContrats.h"
#include "platform/ui/FieldBinder.h"
#include "settings/objects/TParamGeneraux.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

TFrmTypeContrats::TFrmTypeContrats(QWidget* parent) : TFrmTypeContrats(new TMdTypeContrats, parent) {}

TFrmTypeContrats::TFrmTypeContrats(TMdTypeContrats* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Paramétrage des types de contrat"), md->Ds,
                         {{QStringLiteral("TYPE_CONTRAT"), QStringLiteral("Code"), Qt::AlignLeft, 90},
                          {QStringLiteral("LIBELLE_CONTRAT"), QStringLiteral("Libellé"), Qt::AlignLeft, 240},
                          {QStringLiteral("LIB_PERIODE"), QStringLiteral("Périodicité contrat"), Qt::AlignLeft, 150},
                          {QStringLiteral("LIB_PERIODE_FACT"), QStringLiteral("Périodicité facturation"),
                           Qt::AlignLeft, 150}},
                         true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmTypeContrats"));
    resize(720, 480);
    BtnCreer->setToolTip(QStringLiteral("Créer un nouveau type de contrat"));
    BtnModifier->setToolTip(QStringLiteral("Modifier le type de contrat sélectionné"));
    BtnSupprimer->setToolTip(QStringLiteral("Supprimer le type de contrat sélectionné"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmTypeContrats::Ouvrir() {
    md_->Ouvrir();
}

void TFrmTypeContrats::Creer() {
    md_->TblTypeContrats->Insert();
    CreerFicheSelect(FrmAjoutModTypeContrats, [this] { return new TFrmAjoutModTypeContrats(md_, true, this); });
}

void TFrmTypeContrats::Modifier() {
    if (md_->TblTypeContrats->IsEmpty())
        return;
    md_->TblTypeContrats->Edit();
    CreerFicheSelect(FrmAjoutModTypeContrats, [this] { return new TFrmAjoutModTypeContrats(md_, false, this); });
}

void TFrmTypeContrats::Supprimer() {
    if (!ConfirmerSuppression(
            QStringLiteral("Confirmez-vous la suppression du type de contrat sélectionné dans le tableau ?")))
        return;
    md_->Supprimer();
}

TFrmAjoutModTypeContrats::TFrmAjoutModTypeContrats(TMdTypeContrats* md, bool creation, QWidget* parent)
    : TFrmSaisieReference(QStringLiteral("Ajout/Modification type de contrat"), md->TblTypeContrats,
                          [md] { md->Enregistrer(); }, {QStringLiteral("TYPE_CONTRAT")}, parent),
      md_(md), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModTypeContrats"));
    md_->OuvrirPeriodicites();
    EdTypeContrat = new TAdvEdit(this);
    EdTypeContrat->setObjectName(kEdTypeContrat);
    EdTypeContrat->setMaxLength(7);
    EdTypeContrat->setFixedWidth(110);
    EdTypeContrat->setEnabled(creation); // the code of a type stays once saved
    EdTypeContrat->setToolTip(QStringLiteral("Saisir le code du type de contrat"));
    FieldBinder::Bind(EdTypeContrat, md_->Ds, QStringLiteral("TYPE_CONTRAT"));
    EdLibelleContrat = new TAdvEdit(this);
    EdLibelleContrat->setObjectName(kEdLibelleContrat);
    EdLibelleContrat->setMaxLength(50);
    EdLibelleContrat->setFixedWidth(330);
    EdLibelleContrat->setToolTip(QStringLiteral("Saisir le libellé du type de contrat"));
    FieldBinder::Bind(EdLibelleContrat, md_->Ds, QStringLiteral("LIBELLE_CONTRAT"));
    auto liste = [this](const QString& nom, TSDataSource* source, const char* colonne, const QString& bulle) {
        auto* l = new QComboBox(this);
        l->setObjectName(nom);
        l->setFixedWidth(250);
        l->setToolTip(bulle);
        FieldBinder::BindLookup(l, md_->Ds, QLatin1String(colonne), source, QStringLiteral("PERIODE"),
                                QStringLiteral("LIBELLE"));
        return l;
    };
    LstPeriodicite = liste(kLstPeriodicite, md_->DsPeriodicite, "PERIODICITE",
                           QStringLiteral("Choisir la périodicité du contrat"));
    LstPeriodiciteFact = liste(kLstPeriodiciteFact, md_->DsPeriodiciteFact, "PERIODICITE_FACTURATION",
                               QStringLiteral("Choisir la périodicité de facturation"));
    AjouterChamp(QStringLiteral("Code Contrat *"), EdTypeContrat);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelleContrat);
    AjouterChamp(QStringLiteral("Périodicité du contrat *"), LstPeriodicite);
    AjouterChamp(QStringLiteral("Périodicité de facturation *"), LstPeriodiciteFact);
    Terminer();
    // "Fermer" and Escape close without the question of "Annuler".
    echapFerme_ = true;
    BtnEnregistrer->setToolTip(QStringLiteral("Enregistrer le type de contrat"));
    BtnAnnuler->setToolTip(QStringLiteral("Annuler la saisie"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    setTabOrder(EdTypeContrat, EdLibelleContrat);
    setTabOrder(EdLibelleContrat, LstPeriodicite);
    setTabOrder(LstPeriodicite, LstPeriodiciteFact);
    setTabOrder(LstPeriodiciteFact, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(560, 250);
}

TFrmAjoutModTypeContrats::~TFrmAjoutModTypeContrats() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModTypeContrats::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    if (creation_)
        EdTypeContrat->setFocus();
    else
        EdLibelleContrat->setFocus();
}

bool AjouterTypeContrat(QWidget* parent) {
    TMdTypeContrats md;
    md.Ouvrir();
    md.TblTypeContrats->Insert();
    QPointer<TFrmAjoutModTypeContrats> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModTypeContrats(&md, true, parent); }) ==
           QDialog::Accepted;
}
