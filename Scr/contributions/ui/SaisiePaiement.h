#pragma once
#include <QString>

class QDate;
class QLabel;
class QWidget;
class TAdvEdit;
class TPlannerDatePicker;

// What the two windows recording a payment of contributions share: their captions, their amount
// edits, their payment date and its check against the fiscal year.
QLabel* LibellePaiement(QWidget* parent, const char* nom, const QString& texte);
// An amount paid: numbers only, 2 decimals and at most 5 integer digits, right-aligned.
void FormerMontantPaiement(TAdvEdit* e, const char* nom, const char* bulle);
// The payment date's keys filtered as a date, its text checked when it is left.
void FiltrerDatePaiement(TPlannerDatePicker* e);
// True, after the message, when the payment date lies outside the current fiscal year: the
// expense would be booked into another year.
bool DatePaiementHorsExercice(const QDate& date);
