#pragma once
#include "sales/ui/DialogueSaisie.h"

#include <QDate>
#include <optional>

class TPlannerDatePicker;

// The date a quote ("DV") or an order ("BC") was accepted, a supplier order ("CF") sent or its
// articles received ("RT"): any date, but one.
class TFrmSelDateAccept : public TDialogueSaisie {
    Q_OBJECT
public:
    explicit TFrmSelDateAccept(const QString& type, QWidget* parent = nullptr);

    TPlannerDatePicker* EdDateDebut = nullptr;
    QDate Date() const { return date_; }

protected:
    Controle Verifier() override;

private:
    QString type_;
    QDate date_;
};

// The date chosen, nothing when the dialog was cancelled.
std::optional<QDate> SelectDateAccept(const QString& type, QWidget* parent = nullptr);
