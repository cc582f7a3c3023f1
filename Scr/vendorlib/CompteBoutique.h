#pragma once
#include <QString>

// The web shop's API account that the end-of-set-up notice logs in with: the keys "UtilisateurApi"
// and "CleApi" of the library's settings group "Kelvost", the delivered account when absent. Only
// this library reads it; it is never shown, logged or written anywhere.
struct CompteBoutique {
    QString utilisateur; // API user name
    QString cle;         // API key

    static CompteBoutique lire();
};
