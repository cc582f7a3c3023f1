#pragma once
#include "sales/ui/DialogueSaisie.h"

#include <optional>

class QLabel;
class TAdvEdit;

// "Modification numéro de devis/facture/avoir": a new number for an existing quote, order,
// invoice, credit note, deposit invoice, deposit credit note or supplier order. "Valider" refuses
// an empty number and one that any document already holds (whatever its type, the deposit
// invoices and supplier orders included), then renumbers the document of that type everywhere
// (MOD_NUM_FACT, which commits at once) and tells it; "Annuler" and Escape change nothing.
class TFrmModNumFact : public TDialogueSaisie {
    Q_OBJECT
public:
    TFrmModNumFact(const QString& type, const QString& numeroActuel, QWidget* parent = nullptr);

    QLabel* EdAncCode = nullptr;
    TAdvEdit* EdNumFact = nullptr;
    QString NouveauNumero() const { return nouveau_; }

protected:
    Controle Verifier() override;

private:
    QString type_;
    QString ancien_;
    QString nouveau_;
};

// Renumbers the document of the type that holds numeroActuel (the caller's current document):
// the new number once written, nothing when the user cancelled. A database error of the
// renumbering is shown and keeps the dialog open.
std::optional<QString> ModifNumFact(const QString& type, const QString& numeroActuel,
                                    QWidget* parent = nullptr);
