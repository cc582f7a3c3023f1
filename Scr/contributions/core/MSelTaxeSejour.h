#pragma once
#include <QDate>
#include <QObject>

class TClientDataSet;
class TSDataSource;

// The nights and taxes of a tourist-tax period.
struct ChiffresTaxeSejour {
    int nuitees = 0, moins18 = 0, saisonniers = 0, urgences = 0, autresExo = 0;
    double taxeSejour = 0, taxeAdd = 0;
};

// What the documents paid in [du, au] collected: invoices ("FA") add, credit notes ("AV")
// subtract; a document not paid, paid outside the period or without tax counts for nothing.
ChiffresTaxeSejour CalculerPeriodeTaxeSejour(const QDate& du, const QDate& au);

// The tourist-tax declarations (CdsDeclarationTS): the recorded ones, each with its declared
// numbers, or those its documents give when it has none.
class TMdSelTaxeSejour : public QObject {
    Q_OBJECT
public:
    explicit TMdSelTaxeSejour(QObject* parent = nullptr);

    TClientDataSet* CdsDeclarationTS;
    TSDataSource* DsCdsDeclarationTS;

    // Empties CdsDeclarationTS and fills it with the recorded declarations in period order.
    void ConstruireDeclarations();
    // Empties CdsDeclarationTS and puts in the one row of a new declaration of [du, au]: the
    // computed numbers, the forced ones equal to them, no payment date.
    void NouvelleDeclaration(const QDate& du, const QDate& au);
};
