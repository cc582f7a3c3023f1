#include "common/core/VclDeriv.h"

TSDataBase::TSDataBase(QObject* parent) : TDatabase(parent) {}

void TSDataBase::Commit() {
    if (BeforeCommit)
        BeforeCommit(*this);
    TDatabase::Commit();
}

void TSDataBase::Rollback() {
    if (BeforeCommit) {
        try {
            BeforeCommit(*this);
        } catch (...) {
            if (InTransaction())
                TDatabase::Rollback();
            throw;
        }
    }
    TDatabase::Rollback();
}
