// Qt's own dialogs and menus in French, once the window kit is installed.
#include "common/ui/TraductionQt.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
QStringList textes(const QWidget& w) {
    QStringList t;
    for (const QLabel* l : w.findChildren<QLabel*>())
        t << l->text();
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
        t << b->text();
    return t;
}
} // namespace

TEST(TraductionQt, QtsOwnDialogsAndMenusSpeakFrench) {
    QFileDialog fichier(nullptr, QStringLiteral("Choisir"));
    fichier.setOption(QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(fichier.findChild<QLabel*>("lookInLabel")->text(), "Regarder dans :");
    EXPECT_EQ(fichier.findChild<QLabel*>("fileNameLabel")->text(), "&Nom du fichier :");
    EXPECT_EQ(fichier.findChild<QLabel*>("fileTypeLabel")->text(), "Type de fichier :");
    auto* boutons = fichier.findChild<QDialogButtonBox*>("buttonBox");
    EXPECT_EQ(boutons->button(QDialogButtonBox::Open)->text(), "&Ouvrir");
    EXPECT_EQ(boutons->button(QDialogButtonBox::Cancel)->text(), "Annuler");

    QColorDialog couleur;
    couleur.setOption(QColorDialog::DontUseNativeDialog);
    const QStringList c = textes(couleur);
    for (const char* t :
         {"Couleurs de &base", "&Teinte :", "&Rouge :", "&Ajouter aux couleurs personnalisées"})
        EXPECT_TRUE(c.contains(QString::fromUtf8(t))) << t << " in " << c.join(" | ").toStdString();

    QLineEdit champ;
    std::unique_ptr<QMenu> menu(champ.createStandardContextMenu());
    QStringList actions;
    for (const QAction* a : menu->actions())
        actions << a->text().section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(actions.contains("&Copier")) << actions.join(" | ").toStdString();
    EXPECT_TRUE(actions.contains("C&oller"));
    EXPECT_TRUE(actions.contains("Tout sélectionner"));
}
