#pragma once
#include "db/BasePrincipale.h"
#include "platform/data/FirebirdDriver.h"

#include <QString>

class TSDataBase;

// The database location under the name the program's routines know it by (the location
// itself is kept by DatabaseLocation, shared with the companion program), and the one way the
// program attaches to its database.

// The database file, or "host:path" on a server: the one the program's principal connection
// has open, else the stored location.
QString CheminBaseAlias();
// The stored value (a folder, or the database file), empty when none.
QString LireEmplacementBase();
// Writes the stored value; raises EDatabaseError when the settings cannot be written.
void EcrireEmplacementBase(const QString& emplacement);
// Writes the administrator's password given to a database server, sealed (SecretStore);
// raises SecretStore::ESecretError when it cannot be sealed.
void EcrireMotDePasseServeur(const QString& motDePasse);

// How the program attaches to its database at that location: the administrator account, with its
// password when the database is on a server (the embedded engine checks none). Raises
// SecretStore::ESecretError when a server's sealed password cannot be read.
FbDriver::ConnectParams ParametresConnexionBase(const QString& location);

// Opens the principal connection DbFactDev: the logical name kNomBasePrincipale, flagged DatabasePrincipal,
// at the configured database location (ParametresConnexionBase). Raises EDatabaseError when it does not open,
// and SecretStore::ESecretError as above.
void OuvrirBasePrincipale(TSDataBase& db);

// Brings the database at that location, made by an earlier version of the program, up to this
// version's tables and procedures (db/MiseAJourBase.h) behind a waiting window, and computes the
// document totals an earlier version left noted; nothing when it is not one of this program's
// databases (the opening then says so). Raises EDatabaseError when the bringing up to date
// cannot be done.
void MettreAJourBasePrincipale(const QString& location);
