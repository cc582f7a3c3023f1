#pragma once
#include "platform/data/Database.h"

#include <exception>

// Many small reads in one transaction of the connection. Read on their own, each would start
// and end a transaction, and with forced writes every start is a synchronous write of the
// database header: for the few hundred reads of a year's check or of a client's certificate,
// that write is most of the time. Nothing is written through it, so the end is a plain commit
// (Terminer), or a rollback when the work fails before. Inside a transaction already open it
// does nothing: the reads go into that one.
class TLectureGroupee {
public:
    explicit TLectureGroupee(TDatabase& db) : db_(db), propre_(!db.InTransaction()) {
        if (propre_)
            db_.StartTransaction();
    }
    ~TLectureGroupee() {
        if (propre_ && db_.InTransaction())
            try {
                db_.Rollback();
            } catch (const std::exception&) {
                // the work's own failure is the one the caller sees
            }
    }
    TLectureGroupee(const TLectureGroupee&) = delete;
    TLectureGroupee& operator=(const TLectureGroupee&) = delete;

    void Terminer() {
        if (propre_ && db_.InTransaction())
            db_.Commit();
    }

private:
    TDatabase& db_;
    bool propre_;
};
