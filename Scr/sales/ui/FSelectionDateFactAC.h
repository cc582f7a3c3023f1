#pragma once
#include "sales/ui/DialogueSaisie.h"

#include <QDate>
#include <optional>

class TPlannerDatePicker;

// The date of a new deposit invoice: any date, but one.
class TFrmSelectionDateFactAC : public TDialogueSaisie {
    Q_OBJECT
public:
    explicit TFrmSelectionDateFactAC(QWidget* parent = nullptr);

    TPlannerDatePicker* EdDateDebut = nullptr;
    QDate Date() const { return date_; }

protected:
    Controle Verifier() override;

private:
    QDate date_;
};

// The date chosen, nothing when the dialog was left without "Valider". The type does not change
// the dialog.
std::optional<QDate> SelectDateFactAC(const QString& type = QStringLiteral("AC"), QWidget* parent = nullptr);
