#pragma once
#include "settings/core/MReference.h"

class TSDataSource;

// The sub-families of the families (SOUS_FAMILLE), by family, then highest code first.
class TMdSousFamille : public TMdReference {
    Q_OBJECT
public:
    explicit TMdSousFamille(QObject* parent = nullptr);
    TSQuery* TblSousFamille;
    TSQuery* QrFamille; // the families of the editor's drop-down, by code
    TSDataSource* DsFamille;

    // For a new sub-family, no sub-family already under the family and the code; then family,
    // code and label required.
    Controle Controler(TDataSet& ds) override;
};
