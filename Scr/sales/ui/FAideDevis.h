#pragma once
#include "common/ui/FAideBase.h"

class QCheckBox;

// "Sélection Devis": the quotes, or the quotes and customer orders, a document is made from,
// searched by number, client name and reference.
class TFrmSelDevis : public TFrmAideBase {
    Q_OBJECT
public:
    // bdc: the customer orders are offered beside the quotes, with the two ticks "Devis" and "BdC".
    explicit TFrmSelDevis(bool bdc, QWidget* parent = nullptr);

    QCheckBox* CbxDevis;
    QCheckBox* CbxBdC;

protected:
    void ConditionsSupplementaires(QStringList& conditions, QVariantMap& parametres) override;

private:
    bool bdc_;
};

// The quote (or, with bdc, quote or order) chosen: its number and type; nothing when cancelled.
struct TChoixDevis {
    QString numero;
    QString type;
};
std::optional<TChoixDevis> SelectDevis(bool bdc, QWidget* parent = nullptr);
