#pragma once
#include "common/core/ServicesCotisations.h"
#include "common/ui/Form.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QPushButton;
class TDBAdvEdit;
class TDataSet;
class TSDataSource;

// "Paramétrage des indemnités kilométriques": one band of the mileage scale, on the settings
// module's band query which the caller put into insert or edit. A new band may not share a
// kilometre with a band of the scale list; each save posts the row, "Nouveau Tarif" saves and
// starts the next band.
class TFrmParamIK : public TForm {
    Q_OBJECT
public:
    TFrmParamIK(TDataSet& qrParamIK, const BaremeIK& bareme, QWidget* parent = nullptr);

    TDBAdvEdit* EdIndDe;
    TDBAdvEdit* EdIndA;
    TDBAdvEdit* EdMontantKm;
    QLabel* LblUnite;
    QCheckBox* CbxIndForf;
    QPushButton* BtnNouveauTarif;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnFermer;

    // The scale list as this window keeps it: the bands given, those added and tariffs changed.
    const BaremeIK& Bareme() const { return bareme_; }

    // False when a check refused the band (its message shown).
    bool BtnEnregistrerClick();
    void BtnNouveauTarifClick();
    void BtnFermerClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    bool enregistrer();
    void etatBornes();
    TDataSet& qr_;
    TSDataSource* ds_;
    BaremeIK bareme_;
};

extern QPointer<TFrmParamIK> FrmParamIK;
