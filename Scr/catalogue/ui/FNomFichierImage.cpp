#include "catalogue/ui/FNomFichierImage.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmNomFichierImage::TFrmNomFichierImage(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmNomFichierImage"));
    setWindowTitle(QStringLiteral("Saisir le nom du fichier de l'image article/prestation"));
    EntreeValide([this] { BtnValiderClick(); });
    EchapFerme(Fermeture::Reject);
    EdNomFichier = new TAdvEdit(this);
    EdNomFichier->setObjectName(QStringLiteral("EdNomFichier"));
    EdNomFichier->setMaxLength(7);
    EdNomFichier->setFixedWidth(110);
    // The name becomes a file of the pictures folder: no character that would leave it.
    EdNomFichier->OnKeyPress = [](QChar& key) {
        if (QStringLiteral("/\\:.*?\"<>|").contains(key))
            key = QChar();
    };
    auto* extension = new QLabel(QStringLiteral(".jpg"), this);
    extension->setObjectName(QStringLiteral("LblExtension"));
    BtnValider = new QPushButton(QStringLiteral("Valider"), this);
    BtnValider->setObjectName(QStringLiteral("BtnValider"));
    BtnAnnuler = new QPushButton(QStringLiteral("Annuler"), this);
    BtnAnnuler->setObjectName(QStringLiteral("BtnAnnuler"));
    for (QPushButton* b : {BtnValider, BtnAnnuler}) {
        b->setAutoDefault(false);
        b->setFixedSize(100, 34);
    }
    ColorerBoutonSurvol(BtnValider, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    connect(BtnValider, &QPushButton::clicked, this, &TFrmNomFichierImage::BtnValiderClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);

    auto* ligne = new QHBoxLayout;
    ligne->addStretch();
    ligne->addWidget(EdNomFichier);
    ligne->addWidget(extension);
    ligne->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnValider);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->addLayout(ligne);
    layout->addStretch();
    layout->addLayout(bas);
    setTabOrder(EdNomFichier, BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    setFixedSize(420, 130);
}

void TFrmNomFichierImage::BtnValiderClick() {
    if (EdNomFichier->text().trimmed().isEmpty()) {
        MessageDlgErreur(QStringLiteral("Le nom du fichier est obligatoire"));
        EdNomFichier->setFocus();
        return;
    }
    accept();
}

bool SaisirFichierImageArticle(QString& nom, QWidget* parent) {
    TFrmNomFichierImage frm(parent);
    if (frm.exec() != QDialog::Accepted)
        return false;
    nom = frm.EdNomFichier->text().trimmed();
    return true;
}
