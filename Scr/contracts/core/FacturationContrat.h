#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// The invoice of a contract's term, one routine for the five places that make one (the editor's
// "Facturer Echéance" and "Valider", the list's "Fact. échéance" and "Valider", the start of the
// day). Everything is asked first (the draft's validation, stored at once; the invoice date; the
// numbers typed by hand), then one transaction writes the invoice and its deposit schedule: the
// contract's row locked (a second workstation waits, then finds the term invoiced), the invoice
// numbered under the sales numbering's lock, CONTRAT_EN_FACTURE, the deposits by
// CREATION_ACOMPTE, the invoice's DF_ACOMPTE. A failure rolls everything back.

enum class OrigineFacturation {
    EditeurFacturer, // "Facturer Echéance" of the contract editor: schedule
    EditeurValider,  // after "Valider" of the editor: schedule, its own error text
    ListeFacturer,   // "Fact. échéance" of the list: no schedule
    ListeValider,    // after "Valider" of the list: schedule
    Demarrage,       // the start of the day: today's date, no schedule
};

// What the routine asks through windows; an empty one answers "no" or "cancelled".
struct DialoguesFacturation {
    // The draft question (the Part's two texts); true: the contract is validated.
    std::function<bool(const QString& texte, const QString& question)> ConfirmerValidation;
    // The invoice date (SelectDateFact for "FA"); nothing when cancelled.
    std::function<std::optional<QDate>(const QString& type)> SelectDateFact;
    // A number typed by hand (SaisieNumFact for "FA" or "AC"); empty when cancelled.
    std::function<QString(const QString& type)> SaisieNumFact;
};

struct ResultatFacturation {
    QString facture;  // the invoice made, empty when none
    int acomptes = 0; // the deposit invoices made and attached to it
    bool valide = false; // the draft was validated on the way
};

// Invoices the next term of the contract. debutAnnonce: the start of the term the user was shown
// (the start of the day's announcement); read at the call otherwise. A term invoiced meanwhile,
// a contract not in progress or ended are refused with their own text, nothing written.
ResultatFacturation FacturerEcheanceContrat(const QString& numContrat, OrigineFacturation origine,
                                            const DialoguesFacturation& dialogues,
                                            const std::optional<QDate>& debutAnnonce = {});

// The start of the next term to invoice of a contract (its first term's when none was), and the
// term's rank; nothing for a contract without a known period.
struct TermeContrat {
    QDate debut;
    int indice = 0;
};
std::optional<TermeContrat> ProchainTermeContrat(const QString& numContrat);
