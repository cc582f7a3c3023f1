#pragma once
#include "common/ui/FChoixLigne.h"

#include <optional>

class TAdvEdit;

// "Sélection de la facture": the invoices a cheque of a slip may pay (validated, not cancelled,
// with a receipt), newest first, narrowed at each keystroke by the number, the client's name and
// the reference typed.
class TFrmAideFactBordereau : public TFrmChoixLigne {
    Q_OBJECT
public:
    explicit TFrmAideFactBordereau(QWidget* parent = nullptr);

    TAdvEdit* EdRechNumero;
    TAdvEdit* EdRechClient;
    TAdvEdit* EdRechReference;

    void Rechercher();

protected:
    void showEvent(QShowEvent* e) override;
};

// The invoice chosen for a cheque: its number, its client's name and what it received (the
// cheque paid a part of it, or all).
struct FactureBordereau {
    QString DfNum;
    QString CliRaisoc;
    double MntRegle = 0;
};
// Shows the picker; the invoice chosen, or none when cancelled.
std::optional<FactureBordereau> SelectFactureBordereau(QWidget* parent);
