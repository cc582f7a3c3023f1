#include "common/core/ExerciceCloture.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/DbTypes.h"

#include <QDateTime>

const QString kMessageExerciceCloture =
    QStringLiteral("Vous ne pouvez pas modifier les éléments d'un exercice clôturé");

bool ExerciceCloture(int idExercice, const QDate& date) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT EXERCICE_CLOS(:ID, :JOUR) AS CLOS FROM RDB$DATABASE"));
    q.ParamByName(QStringLiteral("ID")).SetValue(idExercice);
    q.ParamByName(QStringLiteral("JOUR"))
        .SetValue(date.isValid() ? QVariant(QDateTime(date, QTime(0, 0))) : QVariant());
    q.Open();
    return q.FieldByName(QStringLiteral("CLOS")).AsInteger() == 1;
}

void RefuserSiExerciceCloture(int idExercice, const QDate& date) {
    if (!ExerciceCloture(idExercice, date))
        return;
    MessageDlgErreur(kMessageExerciceCloture);
    throw EAbort();
}
