#pragma once
#include "platform/data/Query.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

// The first row of a settings table, as a settings object's constructor reads it: a read-only
// query of its own on the principal connection, opened at once and freed with the reader, also
// when an error escapes. With no row every column reads empty: false flags, zero numbers, empty
// texts, zero dates.
class LigneParametres {
public:
    explicit LigneParametres(const QString& sql,
                             std::initializer_list<std::pair<const char*, QVariant>> parametres = {});
    LigneParametres(const LigneParametres&) = delete;
    LigneParametres& operator=(const LigneParametres&) = delete;

    bool Vide() const { return q_.IsEmpty(); }
    // True only when the column holds exactly "T" (case-sensitive).
    bool Flag(const char* colonne) const;
    QString Texte(const char* colonne) const;
    int Entier(const char* colonne) const;
    double Reel(const char* colonne) const;
    // Invalid (the zero date) when the column is empty or holds the zero date written out.
    QDateTime DateHeure(const char* colonne) const;
    // The query itself, for the readers that go past the first row.
    TQuery& Requete() { return q_; }

private:
    mutable TQuery q_;
};
