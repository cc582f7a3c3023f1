#include "contributions/ui/FSelAnneeRetraite.h"

#include "common/core/MessageDlg.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/HTMLabel.h"
#include "platform/os/Clock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The years offered: the current one and the fourteen before it.
constexpr int kNbAnnees = 15;
} // namespace

TFrmSelAnneeRetraite::TFrmSelAnneeRetraite(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmSelAnneeRetraite"));
    setWindowTitle(QStringLiteral("Selectionnez l'année de visualisation de vos droits à la retraite"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { BtnValiderClick(); });

    LblTitre = new THTMLabel(this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setHTMLText(QStringLiteral("Sélection de <B>l'année de viusalisation</B>"));
    auto* libelle = new QLabel(QStringLiteral("Année *"), this);
    libelle->setObjectName(QStringLiteral("LblAnnee"));
    CbxAnnee = new QComboBox(this);
    CbxAnnee->setObjectName(QStringLiteral("CbxAnnee"));
    CbxAnnee->setEditable(true);
    CbxAnnee->setInsertPolicy(QComboBox::NoInsert);
    // Only a year can be typed: four digits at most.
    CbxAnnee->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), CbxAnnee));
    CbxAnnee->setFixedWidth(110);
    libelle->setBuddy(CbxAnnee);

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
    champ->addWidget(CbxAnnee);
    champ->addStretch();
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
    setFixedSize(sizeHint().expandedTo(QSize(460, 0)));

    setTabOrder(CbxAnnee, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    connect(BtnValider, &QPushButton::clicked, this, &TFrmSelAnneeRetraite::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmSelAnneeRetraite::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    CbxAnnee->clear();
    const int annee = Clock::today().year();
    for (int i = 0; i < kNbAnnees; ++i)
        CbxAnnee->addItem(QString::number(annee - i));
    CbxAnnee->setCurrentIndex(0);
    CbxAnnee->setFocus();
}

int TFrmSelAnneeRetraite::Annee() const {
    return CbxAnnee->currentText().trimmed().toInt();
}

void TFrmSelAnneeRetraite::BtnValiderClick() {
    if (Annee() == 0) {
        MessageDlgErreur(QStringLiteral("L'année est obligatoire, veuillez vérifier votre saisie"));
        CbxAnnee->setFocus();
        return;
    }
    accept();
}
