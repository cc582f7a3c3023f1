#pragma once
#include "sales/ui/DialogueSaisie.h"

class TAdvEdit;

// "Saisir le N° de la facture": the number of the invoice a credit note refers to when that
// invoice is not in the file; any non-blank number is taken (the invoice may well be elsewhere).
class TFrmSaiNumFactOrphelin : public TDialogueSaisie {
    Q_OBJECT
public:
    explicit TFrmSaiNumFactOrphelin(QWidget* parent = nullptr);

    TAdvEdit* EdNumFact = nullptr;
    QString Numero() const { return numero_; }

protected:
    Controle Verifier() override;

private:
    QString numero_;
};

// The number typed (trimmed), or an empty text when the dialog was left without "Valider".
QString SaisieNumFactOrphelin(QWidget* parent = nullptr);
