#include "mainwindow/ui/FNews.h"

#include "common/core/AdressesEditeur.h"
#include "common/ui/ColorerBouton.h"
#include "mainwindow/ui/FPrincipale.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
const char* const kNouveautes =
    "<p><b>Cette version de Brevalis ME ne gère pas la TVA</b> : elle s'adresse aux micro-entrepreneurs "
    "en franchise en base de TVA.</p>"
    "<h3>2024</h3>"
    "<p><b>2024-Update-3.08</b><br>- Nouveaux taux de cotisations sociales au 1er janvier 2024.<br>"
    "- Seuils de chiffre d'affaires et de TVA 2024.<br>- Corrections diverses.</p>"
    "<p><b>2024-Update-3.07</b><br>- Avance immédiate de crédit d'impôt : suivi des demandes de paiement.</p>"
    "<h3>2023</h3>"
    "<p><b>2023-Update-3.06</b><br>- Taux de cotisations 2023.<br>- Amélioration du tableau de bord.</p>"
    "<p><b>2023-Update-3.05</b><br>- Multi-entités : une raison sociale par document.</p>";
const char* const kMessageSAP =
    "<p>Depuis avril 2022, vous pouvez proposer à vos clients l'<b>avance immédiate de crédit d'impôt</b> "
    "pour les services à la personne. Nous vous conseillons de vous inscrire sur la plateforme de "
    "l'administration ; pour vous aider, cliquez sur « Plus d'informations » ou écrivez-nous.</p>"
    "<p style=\"color:#C00000\">Pour connaître les conditions tarifaires de ce service, écrivez-nous.</p>";

QCheckBox* fnCase(QWidget* parent) {
    auto* c = new QCheckBox(QStringLiteral("Ne plus afficher à l'ouverture de l'application"), parent);
    c->setObjectName(QStringLiteral("CbxAfficher"));
    return c;
}
} // namespace

TFrmNews::TFrmNews(QWidget* parent) : TFrmInformation(parent, "FrmNews", QStringLiteral("What's new ?")) {
    HtmNouveautes = texte("HtmNouveautes", QString::fromUtf8(kNouveautes));
    CbxAfficher = fnCase(this);
    auto* bas = new QHBoxLayout;
    bas->addWidget(CbxAfficher);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addWidget(HtmNouveautes, 1);
    l->addLayout(bas);
    resize(620, 480);
    setTabOrder(HtmNouveautes, CbxAfficher);
    setTabOrder(CbxAfficher, BtnFermer);
    connect(CbxAfficher, &QCheckBox::clicked, this, &TFrmNews::CbxAfficherClick);
}

void TFrmNews::showEvent(QShowEvent* e) {
    CbxAfficher->setChecked(LireNePlusAfficher(QStringLiteral("Nouveautes")));
    TFrmInformation::showEvent(e);
}

void TFrmNews::CbxAfficherClick() {
    EcrireNePlusAfficher(QStringLiteral("Nouveautes"), CbxAfficher->isChecked());
}

TFrmMessageInfoSAP::TFrmMessageInfoSAP(QWidget* parent)
    : TFrmInformation(parent, "FrmMessageInfoSAP", QStringLiteral("Information Service à la Personne")) {
    HtmMessage = texte("HtmMessage", QString::fromUtf8(kMessageSAP));
    BtnOui = new QPushButton(QStringLiteral("Plus d'informations"), this);
    BtnOui->setObjectName(QStringLiteral("BtnOui"));
    BtnOui->setAutoDefault(false);
    ColorerBoutonSurvol(BtnOui, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    CbxAfficher = fnCase(this);
    CbxAfficher->setToolTip(QStringLiteral(
        "Cocher cette case pour ne plus afficher cette information à l'ouverture de l'application"));
    auto* bas = new QHBoxLayout;
    bas->addWidget(CbxAfficher);
    bas->addStretch();
    bas->addWidget(BtnOui);
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addWidget(HtmMessage, 1);
    l->addLayout(bas);
    resize(560, 300);
    setTabOrder(CbxAfficher, BtnOui);
    setTabOrder(BtnOui, BtnFermer);
    connect(BtnOui, &QPushButton::clicked, this, &TFrmMessageInfoSAP::BtnOuiClick);
    connect(CbxAfficher, &QCheckBox::clicked, this, &TFrmMessageInfoSAP::CbxAfficherClick);
}

void TFrmMessageInfoSAP::BtnOuiClick() {
    OuvrirAdresseWeb(Adresse(AdresseEditeur::ArticleSAP));
}

void TFrmMessageInfoSAP::CbxAfficherClick() {
    EcrireNePlusAfficher(QStringLiteral("Nouveautes SAP"), CbxAfficher->isChecked());
}
