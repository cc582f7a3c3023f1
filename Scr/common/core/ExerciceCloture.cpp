#include "common/core/ExerciceCloture.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/DataSetCore.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"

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

void RefuserSiLigneExerciceCloture(TDataSet& ds, const char* date) {
    TField& exercice = ds.FieldByName(QStringLiteral("ID_EXERCICE"));
    TField& jour = ds.FieldByName(QString::fromLatin1(date));
    if (ds.UpdateStatus() != TUpdateStatus::usInserted)
        RefuserSiExerciceCloture(exercice.OldValue().toInt(), jour.OldValue().toDate());
    RefuserSiExerciceCloture(exercice.AsInteger(), jour.IsNull() ? QDate() : jour.AsDateTime().date());
}

void RefuserSiDocumentExerciceCloture(const QString& numero, const QString& type) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ID_EXERCICE, DF_DATE FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = :T"));
    q.ParamByName(QStringLiteral("N")).SetAsString(numero);
    q.ParamByName(QStringLiteral("T")).SetAsString(type);
    q.Open();
    if (!q.IsEmpty())
        RefuserSiExerciceCloture(q.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                                 q.FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date());
}
