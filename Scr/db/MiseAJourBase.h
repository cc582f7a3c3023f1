#pragma once
#include <QtGlobal>

namespace FbDriver {
class FbConnection;
}

// The bringing up to date of a database made by an earlier version of this program, so that a
// user who installs a new version keeps working on the same file (and a backup of an earlier
// version restores into one this version can use).
//
// SCHEMA_VERSION's row 2 holds the fingerprint of the table and procedure scripts that made or
// last brought up to date the database. When it is not the fingerprint of the scripts compiled
// into the program, the scripts are applied again, each statement in its idempotent form:
// - a table, index, sequence or temporary table that is missing is created, and the reference
//   data of a table created so is loaded; a table that exists gets the columns it lacks and its
//   text columns widened to the scripts' widths (nothing is ever dropped, narrowed or retyped,
//   so no stored value is lost);
// - procedures, triggers, views and exceptions are created or replaced;
// - then every document's total is computed again by the amount procedures of this version.
// The new fingerprint is recorded last: a bringing up to date cut short is done again, whole, at
// the next opening.

// (The fingerprint itself: EmpreinteScriptsBase, db/CreationBase.h.)

// True when the attached database holds the fingerprint of this program's scripts.
bool BaseAJour(FbDriver::FbConnection& db);
// Brings the attached database up to date when its fingerprint differs; true when it did. The
// caller has checked that the database is one of this program's. Raises EDatabaseError with a
// French message naming the script and the line that failed.
bool MettreAJourBase(FbDriver::FbConnection& db);
