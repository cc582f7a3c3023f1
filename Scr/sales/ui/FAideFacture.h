#pragma once
#include "common/ui/FAideDevBdcFact.h"

// The invoice a credit note is made from: the validated, not cancelled invoices that received a
// payment, searched by number, client and reference. "Suivant" goes on with the one chosen.
class TFrmAideFacture : public TFrmAideDocument {
    Q_OBJECT
public:
    explicit TFrmAideFacture(QWidget* parent = nullptr);

protected:
    void ConditionsSupplementaires(QStringList& conditions, QVariantMap& parametres) override;
};

// The picker: true with the chosen invoice's number once "Suivant" (or a double click, or Enter
// on the list) closed it.
bool SelectFactureAvoir(QString& numero, QWidget* parent = nullptr);
