#pragma once
// Building blocks of the settings window's pages.
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace PagesParametrage {

enum class Filtre { Libre, Chiffres, PlusChiffres, Majuscules, Nombre };

// A bound edit with its maximum length and key filter; Enter moves to the next control.
inline TDBAdvEdit* champ(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int longueur,
                         Filtre filtre = Filtre::Libre, const QString& indication = {}) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    if (longueur > 0)
        e->setMaxLength(longueur);
    switch (filtre) {
    case Filtre::Chiffres:
        e->setEditType(TAdvEditType::etValidChars);
        e->ValidChars = QStringLiteral("0123456789");
        break;
    case Filtre::PlusChiffres:
        e->setEditType(TAdvEditType::etValidChars);
        e->ValidChars = QStringLiteral("+0123456789");
        break;
    case Filtre::Majuscules:
        e->setEditType(TAdvEditType::etUppercase);
        break;
    case Filtre::Nombre:
        e->setEditType(TAdvEditType::etFloat);
        break;
    case Filtre::Libre:
        break;
    }
    if (!indication.isEmpty())
        e->setPlaceholderText(indication);
    e->setProperty("entreeSuivant", true);
    return e;
}

inline QCheckBox* caseChamp(QWidget* parent, const char* nom, const QString& texte, TDataSource* ds,
                            const char* colonne) {
    // "&" is shown as written, not taken as a shortcut mark.
    QCheckBox* c = ControlesLies::caseLiee(
        parent, nom, QString(texte).replace(QLatin1Char('&'), QStringLiteral("&&")), ds, colonne);
    c->setProperty("entreeSuivant", true);
    return c;
}

// A label with a component name, for the labels the page rules enable or rename.
inline QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte) {
    return ControlesLies::libelle(parent, nom, texte);
}

inline QLabel* titre(QWidget* parent, const QString& texte) {
    auto* l = new QLabel(QStringLiteral("<b>%1</b>").arg(texte.toHtmlEscaped()), parent);
    return l;
}

} // namespace PagesParametrage
