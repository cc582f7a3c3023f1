#include "contributions/ui/SaisiePaiement.h"

#include "common/core/MessageDlg.h"
#include "common/core/MBaseFactDev.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"

#include <QDate>
#include <QLabel>

QLabel* LibellePaiement(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

void FormerMontantPaiement(TAdvEdit* e, const char* nom, const char* bulle) {
    e->setObjectName(QString::fromLatin1(nom));
    e->setEditType(TAdvEditType::etFloat);
    e->NbEntiers = 5;
    e->NbDecimales = 2;
    e->setMaxLength(8);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(110);
    e->setToolTip(QString::fromUtf8(bulle));
}

void FiltrerDatePaiement(TPlannerDatePicker* e) {
    e->OnKeyPress = [e](QChar& key) { DateKey2(key, e); };
    e->OnExit = [e] {
        if (!e->text().isEmpty())
            ControleDate(e->text(), e);
    };
}

bool DatePaiementHorsExercice(const QDate& date) {
    if (date >= WDtDebEx && date <= WDtFinEx)
        return false;
    MessageDlgErreur(
        QStringLiteral("La date de l'opération doit être comprise dans la période de l'exercice "
                       "comptable - veuillez changer d'exercice avant d'effectuer le règlement"));
    return true;
}
