#pragma once
#include "sales/core/Programme.h"
#include "settings/core/ControlesSaisie.h"

#include <QDate>
#include <QString>
#include <optional>

// The checks of the dialogs that ask the date of a new document or of a change of state; a date
// left empty is nothing. The picker they focus on a refusal.
inline const QString kEdDateDebut = QStringLiteral("EdDateDebut");

struct TextesDateDocument {
    QString entete;  // the heading (the program's mark-up)
    QString libelle; // the label of the picker
};

// The date of a new document (SelectDateFact): required for every type that has a message, and
// for an invoice within the fiscal year [debutExercice, finExercice].
TextesDateDocument TextesSelectDateFact(const QString& type, Programme programme = Programme::BrevalisME);
Controle ControleDateDocument(const QString& type, const std::optional<QDate>& date,
                              const QDate& debutExercice, const QDate& finExercice);

// The date of a new deposit invoice (SelectDateFactAC): required.
Controle ControleDateAcompte(const std::optional<QDate>& date);

// The date of acceptance of a quote or an order, of the sending or the receipt of a supplier
// order (SelectDateAccept): required, any date.
TextesDateDocument TextesSelectDateAccept(const QString& type);
Controle ControleDateAcceptation(const QString& type, const std::optional<QDate>& date);
