#include "common/ui/UPaiCom1Controles.h"

#include "common/core/UPaiCom1.h"
#include "platform/data/Dataset.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QLineEdit>
#include <QWidget>

namespace {
// Swallows the tooltips of the widgets whose hints are switched off.
class FiltreBulles final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        return e->type() == QEvent::ToolTip && o->property("ShowHint").isValid() &&
               !o->property("ShowHint").toBool();
    }
};
} // namespace

bool SaisieLongueurMax(const TField& champ, const QLineEdit& edition) {
    return SaisieLongueurMax(champ, edition.text());
}

void AfficherHint(QWidget& fenetre, bool afficher) {
    const QString nomFiltre = QStringLiteral("FiltreBulles");
    QObject* filtre = fenetre.findChild<QObject*>(nomFiltre, Qt::FindDirectChildrenOnly);
    if (!filtre) {
        filtre = new FiltreBulles(&fenetre);
        filtre->setObjectName(nomFiltre);
    }
    fenetre.setProperty("ShowHint", afficher);
    fenetre.installEventFilter(filtre);
    for (QWidget* w : fenetre.findChildren<QWidget*>()) {
        const bool concerne = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                              qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractButton*>(w) ||
                              qobject_cast<QDateTimeEdit*>(w) || qobject_cast<QFrame*>(w);
        if (!concerne)
            continue;
        w->setProperty("ShowHint", afficher);
        w->installEventFilter(filtre);
    }
}
