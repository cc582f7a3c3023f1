#pragma once
#include "common/ui/FAttenteExportProduit.h"

// "Veuillez patienter quelques instants...": the progress of the exports of the document list
// (their lines) and of the invoices of a period, counted by document.
class TFrmAttenteFactures : public TFrmAttenteExportProduit {
    Q_OBJECT
public:
    explicit TFrmAttenteFactures(QWidget* parent = nullptr);
};
