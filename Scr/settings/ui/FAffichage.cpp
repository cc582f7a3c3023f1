/*
 * Lets the user tick the optional icons of the icon bar. The boxes are filled from the settings
 * key each time the window is shown, so choices that were not saved are forgotten. Saving reads
 * the boxes into a TIconesMenu, refuses five icons on a narrow screen, writes the key, has the bar
 * laid out through the application context and closes the window; the other two buttons close it
 * without writing.
 */
#include "settings/ui/FAffichage.h"

#include "common/core/MessageDlg.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "settings/core/IconesMenu.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// Below this width the bar cannot hold every optional icon.
constexpr int kLargeurToutesIcones = 1100;

// A width set in the application context takes precedence over the primary screen's. With no
// screen at all the width is 0, which counts as narrow.
int faLargeurEcran() {
    if (AppContext.screenWidth)
        return *AppContext.screenWidth;
    const QScreen* ecran = QGuiApplication::primaryScreen();
    return ecran ? ecran->geometry().width() : 0;
}

QCheckBox* faCase(QWidget* parent, const char* nom, const char* texte) {
    auto* c = new QCheckBox(QString::fromUtf8(texte), parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

} // namespace

TFrmAffichageMenu::TFrmAffichageMenu(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmAffichageMenu"));
    setWindowTitle(QStringLiteral("Affichage des menus"));

    LblTitre = new QLabel(QStringLiteral("COCHER LES CASES DES MENUS A AFFICHER"), this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    QFont gras = LblTitre->font();
    gras.setBold(true);
    LblTitre->setFont(gras);
    CbxArticles = faCase(this, "CbxArticles", "Articles");
    CbxDevis = faCase(this, "CbxDevis", "Devis");
    CbxBdC = faCase(this, "CbxBdC", "Bons de commande");
    CbxBdCFou = faCase(this, "CbxBdCFou", "Bons de commande founisseurs");
    // Left out of the tab order below as well. It is still filled by FormShow and read by the
    // save, so the stored value comes back unchanged.
    CbxBdCFou->setVisible(false);
    CbxIcoFour = faCase(this, "CbxIcoFour", "Fournisseurs");
    CbxIcoStock = faCase(this, "CbxIcoStock", "Stock");
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer les menus à afficher"))
                         .minimum(100, 28);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler les modifications"))
                     .minimum(100, 28);
    BtnQuitter = Bouton(this, "BtnQuitter", QStringLiteral("Fermer"))
                     .bulle(QStringLiteral("Fermer la fenêtre"))
                     .minimum(100, 28);

    auto* cases = new QVBoxLayout;
    cases->setContentsMargins(24, 4, 0, 4);
    cases->setSpacing(8);
    // The hidden box is in the layout too, but takes no room while it is hidden.
    for (QCheckBox* c : {CbxArticles, CbxDevis, CbxBdC, CbxBdCFou, CbxIcoFour, CbxIcoStock})
        cases->addWidget(c);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnEnregistrer);
    boutons->addWidget(BtnAnnuler);
    boutons->addStretch();
    boutons->addWidget(BtnQuitter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    layout->addWidget(LblTitre);
    layout->addLayout(cases);
    layout->addStretch();
    layout->addLayout(boutons);
    // Done once the layout is complete, since sizeHint comes from it; the window is as high as its
    // content and at least 400 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(400, 0)));

    setTabOrder(CbxArticles, CbxDevis);
    setTabOrder(CbxDevis, CbxBdC);
    setTabOrder(CbxBdC, CbxIcoFour);
    setTabOrder(CbxIcoFour, CbxIcoStock);
    setTabOrder(CbxIcoStock, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnQuitter);

    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAffichageMenu::BtnEnregistrerClick);
    // Both buttons reject the dialog and neither touches the settings key: they differ only in
    // caption and tooltip.
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnQuitter, &QPushButton::clicked, this, &QDialog::reject);
    // FormCreate: the tooltips as the general settings say.
    AfficherHint(*this, ParamGene->AppBulleAide());
}

void TFrmAffichageMenu::showEvent(QShowEvent* e) {
    FormShow();
    TForm::showEvent(e);
}

void TFrmAffichageMenu::FormShow() {
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnQuitter, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    // A settings key that cannot be opened gives no flag: every box stays clear.
    const TIconesMenu icones =
        LireIconesRegistre().value_or(TIconesMenu{false, false, false, false, false, false});
    CbxArticles->setChecked(icones.Article);
    CbxDevis->setChecked(icones.Devis);
    CbxBdC->setChecked(icones.BdC);
    CbxBdCFou->setChecked(icones.BdcFournisseurs);
    CbxIcoFour->setChecked(icones.Fournisseurs);
    CbxIcoStock->setChecked(icones.Stock);
    CbxArticles->setFocus();
}

void TFrmAffichageMenu::BtnEnregistrerClick() {
    // Filled by position: the boxes must stand in the order in which TIconesMenu declares its
    // fields, with the hidden box fourth.
    const TIconesMenu icones{CbxArticles->isChecked(), CbxDevis->isChecked(),   CbxBdC->isChecked(),
                             CbxBdCFou->isChecked(),   CbxIcoFour->isChecked(), CbxIcoStock->isChecked()};
    // The hidden supplier orders flag is not counted, as the user could not clear it. At 1024
    // pixels five ticks are refused and any four pass; from 1100 pixels on five are accepted.
    const bool cinq = icones.Article && icones.Devis && icones.BdC && icones.Fournisseurs && icones.Stock;
    if (cinq && faLargeurEcran() < kLargeurToutesIcones) {
        MessageDlgErreur(
            QStringLiteral("La résolution de votre écran ne vous permet pas d'afficher toutes les "
                           "icônes, veuillez sélectionner au maximum 4 icônes"));
        return; // the window stays open, nothing is written
    }
    // The key and the bar get the same value.
    EcrireIconesRegistre(icones);
    // Laid out for this run even when the settings key took nothing.
    if (AppContext.layoutIconBar)
        AppContext.layoutIconBar(icones);
    accept();
}
