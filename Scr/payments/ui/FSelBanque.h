#pragma once
#include "common/core/ServicesBanques.h"
#include "common/ui/FChoixLigne.h"

// The account pickers of the printed invoices and deposit invoices: the treasury posts by code,
// "Valider", a double click or Enter choosing the post, "Annuler" and Escape choosing none.
// "Liste des comptes bancaires" shows the RIB, "Sélection de la banque" the IBAN and BIC.
class TFrmSelBanque : public TFrmChoixLigne {
    Q_OBJECT
public:
    explicit TFrmSelBanque(QWidget* parent = nullptr);
};

class TFrmSelBanqueIBAN : public TFrmChoixLigne {
    Q_OBJECT
public:
    explicit TFrmSelBanqueIBAN(QWidget* parent = nullptr);
};

// Each shows its picker; the post chosen, or none when cancelled.
std::optional<CompteBancaireRIB> SelectBanque();
std::optional<CompteBancaireIBAN> SelectBanqueIBAN();

// The two pickers as the layouts reach them (common/core/ServicesBanques.h).
class TServicesBanquesFenetres : public IServicesBanques {
public:
    std::optional<CompteBancaireRIB> SelectBanque() override;
    std::optional<CompteBancaireIBAN> SelectBanqueIBAN() override;
};
