#include "support/PrincipalTestDatabase.h"

#include "common/core/ConfigBDE.h"
#include "settings/core/ObjetsParametres.h"

PrincipalTestDatabase::PrincipalTestDatabase(Parametres parametres) {
    // The test's work folder holds the database where the program looks for it.
    OuvrirBasePrincipale(db_);
    if (parametres == Parametres::Charges)
        CreerObjetsParametres();
}

void ChargerObjetsParametres() {
    TSDataBase db;
    OuvrirBasePrincipale(db);
    CreerObjetsParametres();
}
