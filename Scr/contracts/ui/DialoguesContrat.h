#pragma once
#include "common/ui/Form.h"
#include "contracts/core/FacturationContrat.h"
#include "sales/ui/DialogueSaisie.h"

#include <QDate>
#include <optional>

class QTableView;
class TAdvEdit;
class TPlannerDatePicker;
class TSQuery;
class TSDataSource;
struct BoutonsNavigation;

// "Sélection de la date de fin de contrat": the end of the last term invoiced proposed; an empty
// date, or one before the contract's start, refused.
class TFrmSelectionDateFinContrat : public TDialogueSaisie {
    Q_OBJECT
public:
    TFrmSelectionDateFinContrat(const QString& numContrat, const QDate& debut, QWidget* parent = nullptr);
    TPlannerDatePicker* EdDateFin = nullptr;
    QDate Date() const { return date_; }

protected:
    Controle Verifier() override;

private:
    QDate debut_, date_;
};
// The end date chosen; nothing when cancelled.
std::optional<QDate> SaisirDateFinContrat(const QString& numContrat, const QDate& debut,
                                          QWidget* parent = nullptr);

// "Modification numéro de contrat": a new number no contract holds; the contract renumbered
// everywhere (MOD_NUM_CONTRAT) and the user told.
class TFrmModNumContrat : public TDialogueSaisie {
    Q_OBJECT
public:
    explicit TFrmModNumContrat(const QString& numContrat, QWidget* parent = nullptr);
    TAdvEdit* EdNouveauNum = nullptr;

protected:
    Controle Verifier() override;

private:
    QString ancien_;
};
// True when the contract was renumbered.
bool ModifierNumContrat(const QString& numContrat, QWidget* parent = nullptr);

// "Factures associées au contrat": the invoices of the contract's terms, with their periods.
class TFrmFacturesAssociees : public TForm {
    Q_OBJECT
public:
    explicit TFrmFacturesAssociees(const QString& numContrat, QWidget* parent = nullptr);
    ~TFrmFacturesAssociees() override;
    QTableView* GrdFactures = nullptr;
    TSQuery* QrFactures = nullptr;

private:
    TSDataSource* source_ = nullptr;
    std::unique_ptr<BoutonsNavigation> navigation_;
};
bool AfficherFacturesContrat(const QString& numContrat, QWidget* parent = nullptr);

// The questions of a term invoiced from the contract windows: the confirmation, the invoice date
// and a typed invoice number, asked over parent.
DialoguesFacturation DialoguesFacturationContrat(QWidget* parent);
