#pragma once
#include <QString>
#include <QtGlobal>

// Binding of the vendor services library (libKelvost.so; kelvost.dll on Windows) at the moment of
// a call: loaded from the program's own folder by absolute path, never through a library search
// path, looked up by export name, and never unloaded (a later load only raises the count).
namespace BibliothequeKelvost {

struct Export {
    bool bibliothequeChargee = false;
    QFunctionPointer fonction = nullptr; // null when the library lacks the export
};

// The library's absolute path in the program folder (in tests, the application context's
// kelvostFolder when it is set).
QString chemin();
// Loads the library and looks the export up.
Export charger(const char* nomExport);
// "Un fichier système est manquant, veuillez contacter Brevalis à <address>, l'application va se fermer".
QString messageFichierManquant();

} // namespace BibliothequeKelvost
