#pragma once
#include "platform/data/DbTypes.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace FbDriver {
class FbConnection;
}

// What the table and procedure scripts make besides the tables, read from the scripts compiled
// into the program: the keys, the columns that take no NULL, the indexes, the procedures,
// functions, triggers, views, exceptions and sequences. A restore cut short (a backup whose end
// is missing, a write that failed) builds the tables and their rows, then stops before the keys
// and indexes, which the engine makes last: the database it leaves opens and reads, yet takes
// duplicate numbers and empty keys.
struct StructureBase {
    QSet<QString> clesPrimaires; // the tables that have one
    QHash<QString, QSet<QString>> nonNuls;
    QSet<QString> index, procedures, fonctions, triggers, vues, exceptions, sequences;
};
const StructureBase& StructureScripts();

// A database that lacks part of what the scripts make, or holds an index the engine left
// inactive.
class EBaseIncomplete : public EDatabaseError {
public:
    using EDatabaseError::EDatabaseError;
};

// Checks that every index of the attached database is active: the engine builds and activates
// the indexes once a restore has read every row, so a restore cut short leaves them all
// inactive, whatever database it was. Raises EBaseIncomplete.
void VerifierIndexActifs(FbDriver::FbConnection& db);

// True when the attached database holds every table of TablesProgramme(): a database of this
// program, though maybe one a restore cut short left without its rows.
bool TablesProgrammePresentes(FbDriver::FbConnection& db);

// Checks that the attached database holds all of StructureScripts(), its indexes active; the
// columns that take no NULL only with nonNuls (a database made by an earlier version has the
// columns added since without it). Raises EBaseIncomplete naming, in French, what is missing.
void VerifierStructureBase(FbDriver::FbConnection& db, bool nonNuls = true);
