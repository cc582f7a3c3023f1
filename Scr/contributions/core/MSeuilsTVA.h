#pragma once
#include "contributions/core/MTableAnnuelle.h"

// The VAT franchise and tolerance thresholds per year, goods and services, with their defaults.
class TMdSeuilsTVA : public TMdTableAnnuelle {
    Q_OBJECT
public:
    explicit TMdSeuilsTVA(QObject* parent = nullptr);
    static const QStringList& Montants();
    // Puts the row into edit and writes the defaults of its year; a year without defaults says so
    // and keeps the amounts.
    void ChargerSeuilsDefaut();

protected:
    void NouvelleLigne(TDataSet& ds) override;
    void ControlerAvantEnvoi(TDataSet& ds) override;
    void LibellesChamps(TDataSet& ds) override;
};
