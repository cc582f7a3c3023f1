#pragma once
#include "common/core/VclDeriv.h"
#include "support/TestDatabase.h"

// A test database opened as the program opens its own: the principal connection DbFactDev
// (OuvrirBasePrincipale), which every TSQuery binds to, then the ten settings objects loaded from
// it into the test's context (CreerObjetsParametres), as the start-up loads them. A test that
// writes settings rows first asks for Parametres::Absents and loads them itself afterwards.
class PrincipalTestDatabase : public TestDatabase {
public:
    enum class Parametres { Charges, Absents };
    explicit PrincipalTestDatabase(Parametres parametres = Parametres::Charges);
    TSDataBase& db() { return db_; }

private:
    TSDataBase db_;
};

// For a test whose database is not kept open (backups, restores): opens the database of the work
// folder for the time it takes to load the ten settings objects into the test's context.
void ChargerObjetsParametres();
