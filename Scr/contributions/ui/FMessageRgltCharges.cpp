#include "contributions/ui/FMessageRgltCharges.h"

#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "platform/core/DatePicture.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The message as designed; FormShow puts the period in place of its first %S.
const char* const kMessage =
    "<p><span style=\"color:#FF0000; font-weight:bold;\">ATTENTION</span>, il vous reste moins de 10 jours "
    "pour "
    "régler vos cotisations %S, vous pouvez soit  :</p>"
    "<ul>"
    "<li>Valider que le réglement a déjà été effectué en cliquant sur le bouton "
    "<span style=\"color:#0000FF;\">[Réglement effectué]</span>,</li>"
    "<li>Déclarer que vous n'avez pas de cotisations à régler sur la période en cliquant sur le bouton "
    "<span style=\"color:#0000FF;\">[Rien à déclarer]</span></li>"
    "<li>Différer le réglement en cliquant sur le bouton "
    "<span style=\"color:#0000FF;\">[Me le rappeler]</span>,</li>"
    "</ul>"
    "<p align=\"center\"><u>Vous pouvez dans l'application marquer le réglement comme effectué via le menu "
    "'Comptabilité'</u></p>";

} // namespace

TFrmMessageRgltCharges::TFrmMessageRgltCharges(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmMessageRgltCharges"));
    setWindowTitle(QStringLiteral("Information"));
    // A dialog border without title-bar buttons: the box ends through one of its answers.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    EchapAppelle([this] { Repondre(MeRappeler); });

    LblMessage = new QLabel(this);
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setTextFormat(Qt::RichText);
    LblMessage->setWordWrap(true);
    LblMessage->setText(QString::fromUtf8(kMessage));
    BtnRgltEff = Bouton(this, "BtnRgltEff", QStringLiteral("Règlement effectué"))
                     .bulle(QStringLiteral(
                         "Cliquer sur ce bouton si le réglement de vos cotisations a été déjà été effectué"))
                     .minimum(150, 30);
    BtnPasDeCharges =
        Bouton(this, "BtnPasDeCharges", QStringLiteral("Rien à déclarer"))
            .bulle(QStringLiteral("Cliquer sur ce bouton si vous n'avez rien à déclarer sur la période"))
            .minimum(150, 30);
    BtnMeRappeler =
        Bouton(this, "BtnMeRappeler", QStringLiteral("Me le rappeler"))
            .bulle("Cliquer sur ce bouton pour effectuer un rappel - Attention cependant à ne pas "
                   "dépasser la date de déclaration !!")
            .minimum(150, 30);

    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    for (QPushButton* b : {BtnRgltEff, BtnPasDeCharges, BtnMeRappeler})
        boutons->addWidget(b);
    boutons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(14);
    layout->addWidget(LblMessage);
    layout->addLayout(boutons);
    LblMessage->setFixedWidth(560);
    setFixedSize(sizeHint());

    connect(BtnRgltEff, &QPushButton::clicked, this, [this] { Repondre(RgltEffectue); });
    connect(BtnPasDeCharges, &QPushButton::clicked, this, [this] { Repondre(RienADeclarer); });
    connect(BtnMeRappeler, &QPushButton::clicked, this, [this] { Repondre(MeRappeler); });
}

void TFrmMessageRgltCharges::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

void TFrmMessageRgltCharges::FormShow() {
    ColorerBoutonSurvol(BtnRgltEff, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnPasDeCharges, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnMeRappeler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    const QString periode =
        QStringLiteral("(période du ") + core::formatDate(QStringLiteral("dd/mm/yyyy"), DateDebut) +
        QStringLiteral(" au ") + core::formatDate(QStringLiteral("dd/mm/yyyy"), DateFin) + QLatin1Char(')');
    QString texte = QString::fromUtf8(kMessage);
    texte.replace(texte.indexOf(QLatin1String("%S")), 2, periode.toHtmlEscaped());
    LblMessage->setText(texte);
    BtnRgltEff->setFocus();
}

void TFrmMessageRgltCharges::Repondre(int reponse) {
    Reponse = reponse;
    accept();
}
