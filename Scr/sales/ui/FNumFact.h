#pragma once
#include "sales/core/Programme.h"
#include "sales/ui/DialogueSaisie.h"

class TAdvEdit;

// The number of a new document when the numbering of its type is typed by hand ("DV", "BC",
// "CF", "RT", "FA", "AA", "AC", "AV", "CO"). "Valider" refuses an empty number, a number any
// document, deposit invoice, contract or supplier order already holds, and '/' or '\'. It has no
// cancel button; Escape leaves it without a number.
class TFrmNumFact : public TDialogueSaisie {
    Q_OBJECT
public:
    TFrmNumFact(const QString& type, Programme programme = Programme::BrevalisME, QWidget* parent = nullptr);

    TAdvEdit* EdNumFact = nullptr;
    // The number validated, trimmed; empty until "Valider" accepted one.
    QString Numero() const { return numero_; }

protected:
    Controle Verifier() override;

private:
    QString type_;
    Programme programme_;
    QString numero_;
};

// Shows the dialog for the type: the number validated (trimmed), or an empty text when the
// dialog was left without "Valider" (the caller then stops its action and says so). Serves the
// main program and the companion program, each with its own texts.
QString SaisieNumFact(const QString& type, QWidget* parent = nullptr,
                      Programme programme = Programme::BrevalisME);
