#pragma once
#include "common/core/VclDeriv.h"
#include "support/TestDatabase.h"

// A test database opened as the program opens its own: the principal connection DbFactDev
// (OuvrirBasePrincipale), which every TSQuery binds to.
class PrincipalTestDatabase : public TestDatabase {
public:
    PrincipalTestDatabase();
    TSDataBase& db() { return db_; }

private:
    TSDataBase db_;
};
