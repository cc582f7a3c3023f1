#include "contributions/ui/FAjoutModRetraite.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "common/ui/RelierGarde.h"
#include "contributions/core/MRetraite.h"
#include "contributions/ui/FDetailCalculRetraite.h"
#include "platform/ui/DataAware.h"
#include "settings/core/AccesChamps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QPointer<TFrmAjoutModRetraite> FrmAjoutModRetraite;

TFrmAjoutModRetraite::TFrmAjoutModRetraite(TMdRetraite* md, QWidget* parent)
    : TFrmSaisieAnnuelle(md,
                         {QStringLiteral("FrmAjoutModRetraite"), QStringLiteral("Paramétrage - retraite"),
                          QSize(560, 440), true, false},
                         parent),
      md_(md) {
    auto* haut = new QGridLayout;
    haut->addWidget(new QLabel(QStringLiteral("Année"), this), 0, 0);
    haut->addWidget(ChampAnnee(), 0, 1);
    haut->addWidget(new QLabel(QStringLiteral("Abattement"), this), 1, 0);
    EdAbattement = Champ(QStringLiteral("EdAbattement"), QStringLiteral("ABATTEMENT"), 3, 2);
    EdAbattement->MaxValue = 100;
    haut->addWidget(EdAbattement, 1, 1);
    haut->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    haut->addWidget(
        CaseForcer(QStringLiteral("CbxForcerMontants"), QStringLiteral("Forcer les montants"),
                   QStringLiteral("FORCER_MONTANTS"),
                   QStringLiteral("Cocher cette case pour forcer les montants associés aux trimestres")),
        0, 3, 2, 1, Qt::AlignRight);
    haut->setColumnStretch(3, 1);
    Contenu()->addLayout(haut);

    auto* groupe = new QGroupBox(
        QStringLiteral(
            "Montants de chiffres d'affaires à réaliser pour la validation de trimestres de retraite"),
        this);
    groupe->setObjectName(QStringLiteral("GbMontants"));
    auto* g = new QGridLayout(groupe);
    montants_ << EdAbattement;
    for (int n = 1; n <= 4; ++n) {
        g->addWidget(new QLabel(n == 1 ? QStringLiteral("Validation 1 trimestre")
                                       : QStringLiteral("Validation %1 trimestres").arg(n),
                                groupe),
                     n - 1, 0);
        TDBAdvEdit* e =
            Champ(QStringLiteral("EdVal%1Trim").arg(n), QStringLiteral("VAL_%1_TRIM").arg(n), 7, 2);
        e->setParent(groupe);
        montants_ << e;
        g->addWidget(e, n - 1, 1);
        g->addWidget(new QLabel(QStringLiteral("€"), groupe), n - 1, 2);
    }
    g->setColumnStretch(3, 1);
    Contenu()->addWidget(groupe);
    auto* avis = new QLabel(
        QStringLiteral("* Attention : La validation d'un trimestre d'assurance n'étant pas liée au "
                       "seul chiffre d'affaires, merci de contacter au préalable votre caisse de "
                       "retraite pour confirmer ce montant !"),
        this);
    avis->setObjectName(QStringLiteral("LblAttention"));
    avis->setWordWrap(true);
    Contenu()->addWidget(avis);
    Contenu()->addStretch();

    BtnDetailCalcul = new QPushButton(QStringLiteral("Détail calcul"), this);
    BtnDetailCalcul->setObjectName(QStringLiteral("BtnDetailCalcul"));
    BtnDetailCalcul->setAutoDefault(false);
    BtnDetailCalcul->setMinimumWidth(90);
    if (auto* bas = qobject_cast<QHBoxLayout*>(layout()->itemAt(1)->layout()))
        bas->insertWidget(0, BtnDetailCalcul);
    RelierGarde(BtnDetailCalcul, &QPushButton::clicked, this, &TFrmAjoutModRetraite::BtnDetailCalculClick);

    QWidget* precedent = EdAnnee;
    for (QWidget* w : QList<QWidget*>{EditDe(QStringLiteral("ABATTEMENT")), CbxForcer, montants_[1],
                                      montants_[2], montants_[3], montants_[4], BtnDetailCalcul, BtnFermer,
                                      BtnAnnuler, BtnEnregistrer}) {
        setTabOrder(precedent, w);
        precedent = w;
    }
}

void TFrmAjoutModRetraite::FormShow() {
    ColorerBoutonSurvol(BtnDetailCalcul, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    const bool force = ChampVrai(*Md()->Qr, "FORCER_MONTANTS");
    ActiverMontants(force);
    // A row that is not forced follows the defaults of its year.
    if (!force)
        md_->ChargerValeursDefaut();
    if (!Md()->FCreation)
        montants_[1]->setFocus();
}

void TFrmAjoutModRetraite::ForcerClick(bool coche) {
    ActiverMontants(coche);
    if (!coche)
        md_->ChargerValeursDefaut();
}

void TFrmAjoutModRetraite::BtnDetailCalculClick() {
    const int annee = Md()->AnneeCourante();
    if (annee >= 2017 && annee <= 2020)
        MessageDlgInfo(
            QStringLiteral("Le mode de calcul de la SSI pour l'année ") + QString::number(annee) +
            QStringLiteral(
                " est différent du mode de calcul du régime général (150 fois le SMIC horaire brut à partir "
                "de 2014 et 200 fois avant 2014).") +
            QStringLiteral(
                " ATTENTION, au moment de la liquidation de vos droits à la retraite, il est possible pour "
                "les années 2017, 2018, 2019 et 2020 que") +
            QStringLiteral(
                " le nombre de trimestres validés pris en compte par le régime général soit inférieur au "
                "nombre de trimestres validés selon") +
            QStringLiteral(
                " le calcul de la SSI. Rapprochez-vous de votre caisse de retraite pour confirmer le nombre "
                "de trimestres validés."));
    CreerFicheSelect(FrmDetailCalculRetraite, [this] { return new TFrmDetailCalculRetraite(*Md()->Qr); });
}
