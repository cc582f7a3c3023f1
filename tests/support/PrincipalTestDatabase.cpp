#include "support/PrincipalTestDatabase.h"

#include "common/core/ConfigBDE.h"

PrincipalTestDatabase::PrincipalTestDatabase() {
    // The test's work folder holds the database where the program looks for it.
    OuvrirBasePrincipale(db_);
}
