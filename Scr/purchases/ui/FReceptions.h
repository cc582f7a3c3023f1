#pragma once
#include "sales/ui/DialogueSaisie.h"

#include <optional>

class QTableView;
class TMdBdcFournisseur;
class TRadioGroup;

// The reception's type: "Réception Partielle" (0) or "Réception Totale" (1), one of them.
class TFrmTypeRecep : public TDialogueSaisie {
    Q_OBJECT
public:
    explicit TFrmTypeRecep(QWidget* parent = nullptr);
    TRadioGroup* RgTypeRecep = nullptr;

protected:
    Controle Verifier() override;
};

// The quantities received, typed in the order's lines: the total received of each line, earlier
// receptions included; "Valider" refuses a line above its ordered quantity.
class TFrmReceptPart : public TDialogueSaisie {
    Q_OBJECT
public:
    explicit TFrmReceptPart(TMdBdcFournisseur& md, QWidget* parent = nullptr);
    QTableView* DbgReception = nullptr;

protected:
    Controle Verifier() override;

private:
    TMdBdcFournisseur* md_;
};

// The type chosen (0 partial, 1 total); nothing when the dialog was left.
std::optional<int> ChoisirTypeReception(QWidget* parent = nullptr);
// True when the quantities typed were validated; left, they stay as typed for the caller to put
// back.
bool SaisirReceptionPartielle(TMdBdcFournisseur& md, QWidget* parent = nullptr);
