#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <vector>

class TClientDataSet;
class TSDataSource;

// One piece of a chosen range: its first and last day.
struct PieceCharges {
    QDate debut;
    QDate fin;
    bool operator==(const PieceCharges&) const = default;
};

// The declaration periods of the current fiscal year from its first one to the first that ends on
// or after fin, never past the year's end.
std::vector<PieceCharges> PeriodesDeclarationJusqua(const QDate& fin);

// The range [debut, fin] cut along the periods, in order: a piece before the first period when the
// range starts before it, then each period met, the first from the range's start and the last to
// its end; a range that runs past the last period ends with one piece from the day after it.
std::vector<PieceCharges> CouperPeriode(const std::vector<PieceCharges>& periodes, const QDate& debut,
                                        const QDate& fin);

// The contributions of a chosen range, one row per piece (CdsChrgImp), all from one call of the
// one-pass procedure; nothing is written to the database.
class TMdCharges : public QObject {
    Q_OBJECT
public:
    explicit TMdCharges(QObject* parent = nullptr);

    TClientDataSet* CdsChrgImp;
    TSDataSource* DsChrgImp;

    // Empties CdsChrgImp and fills it with the pieces of [debut, fin] for the entity (a trading
    // name or "TOUTES"), each quantity rounded to the whole euro, halves to the even neighbour;
    // the first row is current.
    void CalculerCharges(const QDate& debut, const QDate& fin, const QString& entite);
};
