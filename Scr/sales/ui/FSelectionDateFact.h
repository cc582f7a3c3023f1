#pragma once
#include "sales/core/Programme.h"
#include "sales/ui/DialogueSaisie.h"

#include <QDate>
#include <optional>

class TPlannerDatePicker;

// The date of a new quote, order, invoice, credit note, deposit invoice or deposit credit note.
// "Valider" refuses an empty date and, for an invoice, a date outside the current fiscal year.
class TFrmSelectionDateFact : public TDialogueSaisie {
    Q_OBJECT
public:
    TFrmSelectionDateFact(const QString& type, Programme programme = Programme::BrevalisME,
                          QWidget* parent = nullptr);

    TPlannerDatePicker* EdDateDebut = nullptr;
    QDate Date() const { return date_; }

protected:
    Controle Verifier() override;

private:
    QString type_;
    QDate date_;
};

// The date chosen, nothing when the dialog was left without "Valider". Serves the main program
// and the companion program, each with its own texts.
std::optional<QDate> SelectDateFact(const QString& type, QWidget* parent = nullptr,
                                    Programme programme = Programme::BrevalisME);
