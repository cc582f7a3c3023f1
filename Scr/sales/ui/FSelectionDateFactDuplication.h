#pragma once
#include "sales/ui/DialogueSaisie.h"

#include <QDate>
#include <optional>

class TPlannerDatePicker;

// The date of the copy of a quote, an order or an invoice; the picker starts empty and
// "Valider" refuses it empty.
class TFrmSelectionDateFactDuplication : public TDialogueSaisie {
    Q_OBJECT
public:
    explicit TFrmSelectionDateFactDuplication(const QString& type, QWidget* parent = nullptr);

    TPlannerDatePicker* EdDateDebut = nullptr;
    QDate Date() const { return date_; }

protected:
    Controle Verifier() override;

private:
    QString type_;
    QDate date_;
};

std::optional<QDate> SelectDateFactDuplication(const QString& type, QWidget* parent = nullptr);
