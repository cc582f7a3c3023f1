#pragma once
#include "contributions/core/MTableAnnuelle.h"

// The training contribution rate per year.
class TMdContFormPro : public TMdTableAnnuelle {
    Q_OBJECT
public:
    explicit TMdContFormPro(QObject* parent = nullptr);
    TSQuery* TblContFormPro() const { return Qr; }

protected:
    void NouvelleLigne(TDataSet& ds) override;
    void ControlerAvantEnvoi(TDataSet& ds) override;
    void LibellesChamps(TDataSet& ds) override;
};
