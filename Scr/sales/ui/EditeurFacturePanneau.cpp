#include "sales/ui/EditeurFacturePanneau.h"

#include "common/core/QrSigma.h"
#include "sales/core/MFactures.h"

#include <QLabel>

TPanneauEditeur::TPanneauEditeur(const char* nom, IEditeurFacture& editeur, QWidget* parent)
    : QWidget(parent), editeur_(editeur) {
    setObjectName(QString::fromLatin1(nom));
}

namespace EditeurFacture {
QLabel* libelle(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}
QString champ(TMdFactures& md, const char* nom) {
    return md.TblFactures().FieldByName(QString::fromLatin1(nom)).AsString();
}
void montrer(std::initializer_list<QWidget*> controles, bool visible) {
    for (QWidget* w : controles)
        if (w)
            w->setVisible(visible);
}
void activer(std::initializer_list<QWidget*> controles, bool actif) {
    for (QWidget* w : controles)
        if (w)
            w->setEnabled(actif);
}
} // namespace EditeurFacture
