#pragma once
#include <QDate>
#include <QObject>
#include <vector>

class TClientDataSet;
class TSDataSource;

// One declaration period of a fiscal year and its due date.
struct PeriodeDeclaration {
    QDate debut;
    QDate fin;
    QDate dateRglt;
};

// The declaration periods of the current fiscal year as the declaration list shows them: every
// period up to the first one due after the end of the month of `aujourdhui` (the first one is
// tested by its last day, the later ones by their due date), and never past the year's end.
std::vector<PeriodeDeclaration> PeriodesDeclarationExercice(const QDate& aujourdhui);

// The declaration periods of the current fiscal year with their amounts to declare and what has
// been recorded as paid (CdsPeriode): built at each showing of the declaration list, the
// amounts of every period from one pass of the database.
class TMdSelCharges : public QObject {
    Q_OBJECT
public:
    explicit TMdSelCharges(QObject* parent = nullptr);

    TClientDataSet* CdsPeriode;
    TSDataSource* DsPeriode;

    // Empties CdsPeriode and fills it for the current fiscal year, today's month as the clock
    // tells; the first row is current.
    void Construire();
};
