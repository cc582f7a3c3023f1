#pragma once
#include "common/core/MBaseFactDev.h"
#include "common/core/VclDeriv.h"

// Runs travail inside one transaction of the principal connection: committed at its end, rolled
// back as a whole when it throws (the exception goes on to the caller).
template <typename F> void EnTransactionPrincipale(F&& travail) {
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    db.StartTransaction();
    try {
        travail();
        db.Commit();
    } catch (...) {
        db.Rollback();
        throw;
    }
}
