#include "contributions/ui/FAjoutContFormPro.h"

#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/ui/AdvEdit.h"
#include "contributions/core/MTableAnnuelle.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

QPointer<TFrmAjoutContFormPro> FrmAjoutContFormPro;

TFrmAjoutContFormPro::TFrmAjoutContFormPro(TMdTableAnnuelle* md, QWidget* parent)
    : TFrmSaisieAnnuelle(
          md,
          {QStringLiteral("FrmAjoutContFormPro"),
           QStringLiteral(
               "Ajout / Modification du taux de la Contribution à la Formation Professionnelle (C.F.P.)"),
           QSize(720, 240)},
          parent) {
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Année *"), this), 0, 0);
    g->addWidget(ChampAnnee(), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Taux de contribution"), this), 1, 0);
    EdTaux = Champ(QStringLiteral("EdTaux"), QStringLiteral("TX_CONT_FORM"), 3, 3);
    montants_ << EdTaux;
    g->addWidget(EdTaux, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    g->addWidget(CaseForcer(QStringLiteral("CbxForcerTaux"), QStringLiteral("Forcer les taux "),
                            QStringLiteral("FORCER_TAUX"), {}),
                 1, 3);
    g->setColumnStretch(4, 1);
    Contenu()->addLayout(g);
    Contenu()->addStretch();
    auto* obligatoires = new QLabel(QStringLiteral("* Champs obligatoires"), this);
    obligatoires->setObjectName(QStringLiteral("LblObligatoires"));
    Contenu()->addWidget(obligatoires);
    setTabOrder(EdAnnee, EdTaux);
    setTabOrder(EdTaux, CbxForcer);
    setTabOrder(CbxForcer, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
}

void TFrmAjoutContFormPro::FormShow() {
    // An existing year keeps its year; its rate opens with the force box.
    EdTaux->setEnabled(Md()->FCreation);
}

void TFrmAjoutContFormPro::ApresEnregistrement() {
    Refreshe(*Md()->Qr, {QStringLiteral("ANNEE")});
}
