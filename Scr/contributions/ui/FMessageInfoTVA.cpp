#include "contributions/ui/FMessageInfoTVA.h"

#include "common/ui/ColorerBouton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

QPointer<TFrmMessageInfoTVA> FrmMessageInfoTVA;

namespace {
// The public service's page on the end of the franchise, and the maker's page of the edition
// that handles VAT.
const char* const kLienBasculeTva = "https://entreprendre.service-public.fr/vosdroits/F21746";
const char* const kLienAltoraTva = "https://www.brevalis.fr/altora-tva";
} // namespace

TFrmMessageInfoTVA::TFrmMessageInfoTVA(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmMessageInfoTVA"));
    setWindowTitle(QStringLiteral("Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(520, 250);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop);
    HTMLabel1 = new QLabel(this);
    HTMLabel1->setObjectName(QStringLiteral("HTMLabel1"));
    HTMLabel1->setWordWrap(true);
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setOpenExternalLinks(true);
    HTMLabel1->setText(
        QStringLiteral(
            "<span style=\"font-size:11pt\"><b>INFORMATION IMPORTANTE</b><br>Vous approchez du seuil de "
            "franchise en base de TVA au delà duquel vous devrez facturer de la TVA. En savoir plus sur la "
            "bascule de TVA en suivant ce <a href=\"%1\">lien</a></span><br><br><span "
            "style=\"font-size:8pt\"><i>La version Altora + ne gère pas la TVA, pour gérer la TVA vous "
            "devez utiliser la version <a href=\"%2\">Altora TVA</a></i></span>")
            .arg(QString::fromLatin1(kLienBasculeTva), QString::fromLatin1(kLienAltoraTva)));
    CbxNePlusAfficher = new QCheckBox(QStringLiteral("Ne plus afficher "), this);
    CbxNePlusAfficher->setObjectName(QStringLiteral("CbxNePlusAfficher"));
    CbxNePlusAfficher->setToolTip(QStringLiteral("Cocher cette case pour ne plus afficher ce message"));
    BtnOK = new QPushButton(QStringLiteral("OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnOK->setMinimumWidth(90);
    ColorerBoutonSurvol(BtnOK, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);

    auto* haut = new QHBoxLayout;
    haut->addWidget(Image1);
    haut->addWidget(HTMLabel1, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(CbxNePlusAfficher);
    bas->addStretch();
    bas->addWidget(BtnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut, 1);
    layout->addLayout(bas);
    // "OK" is the box's answer "yes".
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    BtnOK->setFocus();
}

bool InfoSeuilTVA() {
    auto boite = std::make_unique<TFrmMessageInfoTVA>();
    FrmMessageInfoTVA = boite.get();
    const bool oui = boite->exec() == QDialog::Accepted;
    const bool nePlusAfficher = oui && boite->CbxNePlusAfficher->isChecked();
    boite.reset();
    return nePlusAfficher;
}
