/*
 * Gives the small information windows their common frame and keeps the "do not show again" choices
 * in the user settings. A derived window calls the protected constructor, fills itself with texte,
 * and places BtnFermer in its own layout.
 */
#include "mainwindow/ui/FInformations.h"

#include "common/ui/ColorerBouton.h"
#include "platform/os/WorkFolder.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>

TFrmInformation::TFrmInformation(QWidget* parent, const char* nom, const QString& caption) : TForm(parent) {
    setObjectName(QLatin1String(nom));
    setWindowTitle(caption);
    // Closing deletes the object, so these windows must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    EchapFerme(Fermeture::Close);
    BtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BtnFermer->setObjectName(QStringLiteral("BtnFermer"));
    BtnFermer->setAutoDefault(false);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::close);
}

QTextBrowser* TFrmInformation::texte(const char* nom, const QString& html) {
    auto* t = new QTextBrowser(this);
    t->setObjectName(QLatin1String(nom));
    t->setOpenLinks(false);
    t->setHtml(html);
    return t;
}

bool LireNePlusAfficher(const QString& valeur) {
    // A missing entry reads as false, which means the notice is still shown.
    return UserSettings::open()->value(QStringLiteral("product_installation/") + valeur, false).toBool();
}

void EcrireNePlusAfficher(const QString& valeur, bool nePlus) {
    UserSettings::open()->setValue(QStringLiteral("product_installation/") + valeur, nePlus);
}
