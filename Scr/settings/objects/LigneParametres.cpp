/*
 * Opens its query during construction, then answers each column read through a temporary
 * ValeursLigne over that same query, so the conversion rules live there and not here.
 */
#include "settings/objects/LigneParametres.h"

#include "db/BasePrincipale.h"
#include "settings/objects/ValeursLigne.h"

LigneParametres::LigneParametres(const QString& sql,
                                 std::initializer_list<std::pair<const char*, QVariant>> parametres) {
    q_.SetDatabaseName(kNomBasePrincipale);
    q_.SetSQL(sql);
    // Parameters are named in the SQL text, so they are bound after it is set and before the query
    // opens.
    for (const auto& [nom, valeur] : parametres)
        q_.ParamByName(QString::fromLatin1(nom)).SetValue(valeur);
    q_.Open();
}

bool LigneParametres::Flag(const char* colonne) const {
    return ValeursLigne(q_).Flag(colonne);
}

QString LigneParametres::Texte(const char* colonne) const {
    return ValeursLigne(q_).Texte(colonne);
}

int LigneParametres::Entier(const char* colonne) const {
    return ValeursLigne(q_).Entier(colonne);
}

double LigneParametres::Reel(const char* colonne) const {
    return ValeursLigne(q_).Reel(colonne);
}

QDateTime LigneParametres::DateHeure(const char* colonne) const {
    return ValeursLigne(q_).DateHeure(colonne);
}
