#pragma once
#include "support/TempHome.h"

#include <QString>
#include <functional>
#include <memory>

namespace FbDriver {
class FbConnection;
}

// A fresh embedded database for one test, in the test's temporary work folder (BRV_HOME and
// BRV_SETTINGS_DIR point into it, message boxes go through their seam). The first use in a test
// binary builds a template database: a new database of the program (CreerBaseDonnees: every
// table, procedure and reference row) plus the tests' own tables of createTestSchema(); every
// test gets a copy of it, so the schema is built once per binary.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The database file (FACTDEV.GDB in the temporary work folder).
    QString path() const { return path_; }
    TempHome& home() { return home_; }
    // A new attachment to the test's database: a second workstation for lock tests.
    std::unique_ptr<FbDriver::FbConnection> attach() const;

    // What the template holds besides the program's database: by default the tests' small
    // tables; a test binary may replace it before its first TestDatabase.
    using Creator = std::function<void(FbDriver::FbConnection&)>;
    static void setCreator(Creator creator);

private:
    TempHome home_;
    QString path_;
};

// The tests' own tables (prefix TST_), made in every template.
void createTestSchema(FbDriver::FbConnection& db);
