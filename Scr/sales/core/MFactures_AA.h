#pragma once
#include <QObject>
#include <QString>

class TSDataSource;
class TSQuery;

// The data of the list of the credit notes on deposits (TFrmFactures_AA): the credit notes "AA"
// of the current fiscal year, each with the deposit invoice it cancels (FACTACT, by its
// DF_AC_AV_ASS), the deposit's number in AC and its cancellation in DF_ANNULEE, by deposit number
// descending.
class TMdFactures_AA : public QObject {
    Q_OBJECT
public:
    explicit TMdFactures_AA(QObject* parent = nullptr);

    TSQuery* TblFactureAA;
    TSDataSource* DsFactureAA;

    // The list again with the search fields' texts (contained; the deposit's number and the
    // client's code with their case ignored), on the credit note numero when it is still listed,
    // else on its first row.
    void Ouvrir(const QString& rechNum, const QString& rechAcompte, const QString& rechClient,
                const QString& numero = {});
    // The credit note is still a draft (DF_VALIDE "F").
    static bool Brouillon(const QString& numero);
};
