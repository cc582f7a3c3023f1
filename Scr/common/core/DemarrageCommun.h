#pragma once
#include <QSize>
#include <QString>
#include <QStringList>

// The start-up steps both programs run the same way: the least screen, the version file the
// vendor's site publishes, the document folders of the user settings.

// The screen is at least 1024 × 600; otherwise the message is shown and false comes back.
bool EcranSuffisant(const QSize& taille);

// The version file "version2.txt" of the work folder, as the last check downloaded it: line 1 the
// label of the latest version, line 2 the installer's base name (the main program's). Only a file
// of at most 64 KB whose first line, trimmed (a carriage return included), is shaped like a
// version label counts: anything else (an empty body, a web page, an error page served as a
// success, random bytes, a body past the size) is no version at all (valide false, both lines
// empty), which the callers take as a failed check.
struct FichierVersion {
    bool valide = false;
    QString derniereVersion;
    QString nomInstalleur;
};
FichierVersion LireFichierVersion();
// Four digits, "-Update-" and a dotted number: "2024-Update-3.08".
bool LibelleVersionValide(const QString& ligne);
// A version other than this build's is published: the file is valid and its first line differs
// from kVersionBrevalis.
bool NouvelleVersionDisponible(const FichierVersion& version);

// The document folders of the "Chemins" section both programs fill: the eleven the companion
// knows; the main program adds "Contrats".
QStringList DossiersDocuments();
// The "Chemins" section of the user settings: each folder named gets the work folder when the
// section is empty; when it does not hold exactly as many values as names, each missing or empty
// one is filled; otherwise nothing is written. Values of other names are left alone.
void CompleterDossiersDocuments(const QStringList& noms);
