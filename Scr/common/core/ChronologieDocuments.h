#pragma once
#include <QDate>
#include <QString>
#include <optional>

// French invoices, credit notes included, are numbered in one unbroken chronological sequence:
// within one numbering (the numbers sharing a prefix up to the counter after their last hyphen)
// a document may not be dated before one numbered before it, nor after one numbered after it.
// Numbers typed by hand ("Saisie Manuelle") follow no counter and are not checked.

// The types whose numbers follow that rule: "FA", "AV", "AA".
bool NumerotationChronologique(const QString& type);

// The document that stands in the way of the number `numero` dated `date`.
struct ConflitChronologie {
    QString numero;
    QDate date;
    bool numeroteAvant = false; // numbered before and dated after; else numbered after, dated before
};
// The first in the way, the latest numbered before being told first; none for a number without
// a counter of digits after its last hyphen.
std::optional<ConflitChronologie> ConflitChronologique(const QString& numero, const QDate& date);

// The refusal, naming that document and its date; `numero` empty for a document not numbered yet.
QString MessageConflitChronologie(const QString& type, const QString& numero, const QDate& date,
                                  const ConflitChronologie& conflit);
// Whether the document may take the date `jour` instead: it then stands after what is numbered
// before it and before what is numbered after it, inside the fiscal year [debut, fin] when it is
// given.
bool DatePossible(const QString& numero, const QDate& jour, const QDate& debut, const QDate& fin);
// The question that offers the date of `jour`.
QString QuestionDateDuJour(const QString& type, const QDate& jour);

// The whole check of a document of `type` numbered `numero` (`numerote` false: the number the
// save is about to give it, not told), dated `date`: nothing in the way gives `date` back; a
// refusal is told, and when `jour` fits the user is offered it: "Oui" gives `jour`, "Non"
// nothing (nullopt: the caller writes nothing).
std::optional<QDate> DateChronologique(const QString& type, const QString& numero, bool numerote,
                                       const QDate& date, const QDate& jour, const QDate& debut,
                                       const QDate& fin);
