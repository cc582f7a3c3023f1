#include "payments/ui/ChampsPaiements.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/ControlesLies.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>

namespace {
// A click into an amount selects it whole, as Tab does: the digits typed replace the amount
// instead of joining the 0 of a new row.
class CpSelectionEntiere : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* e) override {
        if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            if (auto* edit = qobject_cast<QLineEdit*>(objet))
                QTimer::singleShot(0, edit, [edit] { edit->selectAll(); });
        return false;
    }
};
} // namespace

TDBAdvEdit* ChampMontant(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int entiers,
                         int decimales, bool signe) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    e->setEditType(decimales > 0 ? TAdvEditType::etFloat : TAdvEditType::etNumeric);
    e->setTypeSaisie(TSaisie::fsMonetaire);
    e->NbEntiers = entiers;
    e->NbDecimales = decimales;
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->installEventFilter(new CpSelectionEntiere(e));
    if (!signe)
        e->OnKeyPress = [](QChar& touche) {
            if (touche == QLatin1Char('-'))
                touche = QChar();
        };
    return e;
}
