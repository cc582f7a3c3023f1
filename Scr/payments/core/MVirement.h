#pragma once
#include "settings/core/MReference.h"

#include <functional>

class TSUpdateSQL;

// Component names of the transfer window that a refused check focuses.
inline const QString kDtpDateVir = QStringLiteral("DtpDateVir");
inline const QString kCbCompteDeb = QStringLiteral("CbCompteDeb");
inline const QString kCbCompteCred = QStringLiteral("CbCompteCred");
inline const QString kEdMontantVir = QStringLiteral("EdMontant");
inline const QString kEdNatureVir = QStringLiteral("EdNature");

// The transfers between the user's treasury posts (VIREMENT) of the fiscal year current when the
// module is made, numbered within that year (ID_VIREMENT). Posting TblVirement is the save, one transaction,
// which writes the transfer alone: no book and no post changes.
class TMdVirement : public TMdReference {
    Q_OBJECT
public:
    explicit TMdVirement(QObject* parent = nullptr);

    TSQuery* TblVirement;
    TSUpdateSQL* UpdVirement;
    TSQuery* QrBanque; // the posts offered as debited and credited post
    TSDataSource* DsBanque;

    // The text of the window's date box, read by the first check; unset: the date field alone.
    std::function<QString()> TexteDateVirement;

    // The date (as typed, then inside the fiscal year), both posts, different, the amount and the
    // nature.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current transfer and writes the deletion.
    bool Supprimer();
    int Exercice() const { return FExercice; }

private:
    int FExercice;
    QDate FDebut;
    QDate FFin;
};
