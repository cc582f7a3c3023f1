#pragma once
#include "contributions/core/MTableAnnuelle.h"

// The turnover that validates 1 to 4 pension quarters per year for the company's main activity,
// with the allowance and the income bases it stems from.
class TMdRetraite : public TMdTableAnnuelle {
    Q_OBJECT
public:
    explicit TMdRetraite(QObject* parent = nullptr);
    // Opens the rows of the company's main activity letter.
    void OuvrirActivite();
    // Puts the row into edit and writes the defaults of its year: the income bases, then, for a
    // known main activity, the allowance and the four amounts. Another year changes nothing.
    void ChargerValeursDefaut();

protected:
    void NouvelleLigne(TDataSet& ds) override;
    void ControlerAvantEnvoi(TDataSet& ds) override;
    void LibellesChamps(TDataSet& ds) override;
};
