#pragma once
#include <QString>
#include <memory>
#include <optional>

// The treasury post a printed document names, chosen by the user when the company has more than
// one: its bank name and RIB, or its bank name, bank code, IBAN and BIC.
struct CompteBancaireRIB {
    QString Banque;        // BANQUE: the bank's name
    QString CodeBanque;    // RBA_BANQUE
    QString CodeGuichet;   // RBA_GUICHET
    QString NumeroCompte;  // RBA_COMPTE
    QString CleRIB;        // RBA_CLERIB
    QString Domiciliation; // RBA_DOMICI
    bool operator==(const CompteBancaireRIB&) const = default;
};
struct CompteBancaireIBAN {
    QString Banque;     // BANQUE
    QString CodeBanque; // RBA_BANQUE
    QString IBAN;       // RBA_IBAN
    QString BIC;        // RBA_BIC
    bool operator==(const CompteBancaireIBAN&) const = default;
};

// What the layouts use of the payments: the two account pickers. The payments register them at
// start-up (InstallerServicesBanques); until then nothing is asked and no account is chosen.
class IServicesBanques {
public:
    virtual ~IServicesBanques() = default;

    // "Liste des comptes bancaires" over the treasury posts; none when cancelled.
    virtual std::optional<CompteBancaireRIB> SelectBanque() { return std::nullopt; }
    // "Sélection de la banque" over the treasury posts; none when cancelled.
    virtual std::optional<CompteBancaireIBAN> SelectBanqueIBAN() { return std::nullopt; }
};

// The registered services, or the one that does nothing.
IServicesBanques& ServicesBanques();
// Registers the payments' pickers in the application context (an empty pointer puts the one that
// does nothing back).
void InstallerServicesBanques(std::shared_ptr<IServicesBanques> services);
