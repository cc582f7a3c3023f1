#pragma once
#include <QDateTime>
#include <QString>

class TDataSet;
class TField;

// The values of a dataset's current row as the settings objects take them: a flag is true only
// on exactly "T" (case-sensitive), an empty column (or no row at all) reads as false, 0, an empty
// text or the zero date. The column is looked up even with no row, so that a misspelt name fails
// on an empty table too. Serves the objects' constructors and the settings saves that refresh them.
class ValeursLigne {
public:
    explicit ValeursLigne(const TDataSet& dataSet) : ds_(dataSet) {}

    bool Flag(const char* colonne) const;
    QString Texte(const char* colonne) const;
    int Entier(const char* colonne) const;
    double Reel(const char* colonne) const;
    // Invalid (the zero date) when the column is empty or holds the zero date written out.
    QDateTime DateHeure(const char* colonne) const;

private:
    TField* Champ(const char* colonne) const;
    const TDataSet& ds_;
};
