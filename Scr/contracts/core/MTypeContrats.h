#pragma once
#include "settings/core/MReference.h"

// The controls of the type entry that a refused check focuses.
inline const QString kEdTypeContrat = QStringLiteral("EdTypeContrat");
inline const QString kEdLibelleContrat = QStringLiteral("EdLibelleContrat");
inline const QString kLstPeriodicite = QStringLiteral("LstPeriodicite");
inline const QString kLstPeriodiciteFact = QStringLiteral("LstPeriodiciteFact");

// The contract types (TYPE_CONTRATS): a code, a label, the contract's periodicity and its billing
// periodicity, which a new contract copies. A new code no type holds; a type a contract uses
// cannot be deleted. Each change is written at once.
class TMdTypeContrats : public TMdReference {
    Q_OBJECT
public:
    explicit TMdTypeContrats(QObject* parent = nullptr);

    TSQuery* TblTypeContrats;  // every type by code, with the labels of its two periodicities
    TSQuery* QrPeriodicite;    // the periodicities by code, for the contract's list
    TSQuery* QrPeriodiciteFact; // the same, for the billing list
    TSDataSource* DsPeriodicite;
    TSDataSource* DsPeriodiciteFact;

    // The periodicity lists read again.
    void OuvrirPeriodicites();
    Controle Controler(TDataSet& ds) override;
    // Deletes the current type unless SUPP_TYPE_CONTRAT says a contract uses it (then says so);
    // the confirmation under OPE_CONF_SUPP is the window's. False when refused.
    bool Supprimer();
};
