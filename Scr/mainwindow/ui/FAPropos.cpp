#include "mainwindow/ui/FAPropos.h"

#include "common/core/AdressesEditeur.h"
#include "common/core/MessageDlg.h"
#include "common/core/ParamEditeur.h"
#include "common/core/ServicesMessagerie.h"
#include "common/core/VersionBrevalis.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/HTMLabel.h"
#include "mainwindow/ui/FPrincipale.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* apLien(QWidget* parent, const char* nom, const QString& texte) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QLatin1String(nom));
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    ColorerBoutonSurvol(b, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    return b;
}
} // namespace

TFrmAPropos::TFrmAPropos(QWidget* parent) : TFrmInformation(parent, "FrmAPropos", QString()) {
    HTMLabelVersion = new THTMLabel(this);
    HTMLabelVersion->setObjectName(QStringLiteral("HTMLabelVersion"));
    HTMLabelVersion->setAlignment(Qt::AlignCenter);
    HTMLabel1 = apLien(this, "HTMLabel1", QStringLiteral("Nous contacter"));
    HTMLabel5 = apLien(this, "HTMLabel5", QStringLiteral("Site internet"));
    HTMLabel6 = apLien(this, "HTMLabel6", QStringLiteral("Blog"));
    AdvGlowButton1 = apLien(this, "AdvGlowButton1", QStringLiteral("Facebook"));
    AdvGlowButton2 = apLien(this, "AdvGlowButton2", QStringLiteral("LinkedIn"));
    auto* liens = new QGridLayout;
    liens->addWidget(HTMLabel1, 0, 0);
    liens->addWidget(HTMLabel5, 0, 1);
    liens->addWidget(HTMLabel6, 0, 2);
    liens->addWidget(AdvGlowButton1, 1, 0);
    liens->addWidget(AdvGlowButton2, 1, 1);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 16);
    lay->setSpacing(16);
    lay->addWidget(HTMLabelVersion);
    lay->addLayout(liens);
    lay->addStretch();
    lay->addLayout(bas);
    resize(460, 240);
    connect(HTMLabel1, &QPushButton::clicked, this, &TFrmAPropos::HTMLabel1Click);
    connect(HTMLabel5, &QPushButton::clicked, this, &TFrmAPropos::HTMLabel5Click);
    connect(HTMLabel6, &QPushButton::clicked, this, &TFrmAPropos::HTMLabel6Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &TFrmAPropos::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &TFrmAPropos::AdvGlowButton2Click);
}

void TFrmAPropos::showEvent(QShowEvent* e) {
    setWindowTitle(QStringLiteral("A propos d'") + kProduitBrevalis);
    HTMLabelVersion->setHTMLText(QStringLiteral("<P align=\"center\"><FONT size=\"11\"><B>") +
                                 kProduitBrevalis + QStringLiteral("</B></FONT></P>"));
    TFrmInformation::showEvent(e);
}

void TFrmAPropos::HTMLabel1Click() {
    MailSortant contact;
    contact.destinataires = AdresseContactBrevalis();
    contact.sujet = QStringLiteral("Contact");
    if (!ServicesMessagerie().EnvoyerMail(contact))
        MessageDlgErreur(
            QStringLiteral("Le message n'a pas pu être transmis à votre logiciel de messagerie"));
}

void TFrmAPropos::HTMLabel5Click() {
    OuvrirAdresseWeb(Adresse(AdresseEditeur::SiteWeb));
}
void TFrmAPropos::HTMLabel6Click() {
    OuvrirAdresseWeb(Adresse(AdresseEditeur::Blog));
}
void TFrmAPropos::AdvGlowButton1Click() {
    OuvrirAdresseWeb(Adresse(AdresseEditeur::ReseauSocial1));
}
void TFrmAPropos::AdvGlowButton2Click() {
    OuvrirAdresseWeb(Adresse(AdresseEditeur::ReseauSocial2));
}
