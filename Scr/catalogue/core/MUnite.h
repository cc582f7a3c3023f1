#pragma once
#include "settings/core/MReference.h"

// The units of sale (UNITE), by code. The unit editor works on the row this module's query
// holds in insert or edit state; the sales, contract and supplier-order lines create one on the
// fly through it.
class TMdUnite : public TMdReference {
    Q_OBJECT
public:
    explicit TMdUnite(QObject* parent = nullptr);
    TSQuery* TblUnite; // the list, by code

    // Code and label required, then, for a new unit, no unit already under the typed code
    // whatever its case.
    Controle Controler(TDataSet& ds) override;
    // Deletes the current unit unless it is used somewhere (then says so); false when refused.
    bool Supprimer();
};
