#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <optional>

// What the typed procedure calls (db/procedures/<Family>.h, written by gen_procedures.py) take
// and give, kept to the few headers every one of them needs.
namespace Bdd {

// A TIMESTAMP input: a day, which the database reads as its midnight, or a moment.
class Instant {
public:
    Instant(const QDate& jour) : valeur_(jour) {}
    Instant(const QDateTime& moment) : valeur_(moment) {}
    const QVariant& valeur() const { return valeur_; }

private:
    QVariant valeur_;
};

} // namespace Bdd
