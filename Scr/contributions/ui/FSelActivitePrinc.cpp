#include "contributions/ui/FSelActivitePrinc.h"

#include "common/core/MessageDlg.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/HTMLabel.h"
#include "contributions/core/ActivitePrincipale.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmSelActivitePrinc::TFrmSelActivitePrinc(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelActivitePrinc"));
    setWindowTitle(QStringLiteral("Sélection de votre activité principale"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { BtnValiderClick(); });

    LblTitre = new THTMLabel(this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setHTMLText(QStringLiteral("Sélection de <B>votre activité principale</B>"));
    auto* libelle = new QLabel(QStringLiteral("Activité principale *"), this);
    libelle->setObjectName(QStringLiteral("LblActivite"));
    CbxActivite = new QComboBox(this);
    CbxActivite->setObjectName(QStringLiteral("CbxActivite"));
    CbxActivite->addItems(LibellesActivitePrincipale());
    CbxActivite->setCurrentIndex(-1);
    CbxActivite->setMinimumWidth(560);
    libelle->setBuddy(CbxActivite);

    BtnValider = new QPushButton(QStringLiteral("Valider"), this);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    for (QPushButton* b : {BtnValider, BtnAnnuler}) {
        b->setAutoDefault(false);
        b->setMinimumSize(110, 30);
    }

    auto* champ = new QHBoxLayout;
    champ->addWidget(libelle);
    champ->addWidget(CbxActivite, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnValider);
    boutons->addWidget(BtnAnnuler);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);
    layout->addWidget(LblTitre);
    layout->addLayout(champ);
    layout->addLayout(boutons);
    setFixedSize(sizeHint());

    setTabOrder(CbxActivite, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    connect(BtnValider, &QPushButton::clicked, this, &TFrmSelActivitePrinc::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmSelActivitePrinc::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    CbxActivite->setFocus();
}

void TFrmSelActivitePrinc::BtnValiderClick() {
    if (CbxActivite->currentIndex() < 0) {
        MessageDlgErreur(QStringLiteral(
            "La sélection de l'activité principale est obligatoire, veuillez vérifier votre saisie"));
        CbxActivite->setFocus();
        return;
    }
    accept();
}
