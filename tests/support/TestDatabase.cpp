/*
 * Builds one template database per process and copies its file for each test object. The
 * constructor calls tdbTemplate(), whose first call creates the database, runs the function held
 * by tdbCreator() on it and closes it. A later setCreator() therefore no longer changes the
 * template.
 */
#include "support/TestDatabase.h"

#include "db/CreationBase.h"
#include "platform/data/FirebirdDriver.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

TestDatabase::Creator& tdbCreator() {
    // Being local to the function, the static is ready even when setCreator() is called during the
    // static initialisation of another source file.
    static TestDatabase::Creator creator = createTestSchema;
    return creator;
}

// The template of this binary, made on first use and removed with the process.
const QString& tdbTemplate() {
    static QTemporaryDir dir;
    // If the lambda throws, the static stays uninitialised and the next call runs it again.
    static const QString file = [] {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder for the template database");
        const QString path = dir.path() + QStringLiteral("/template.fdb");
        CreerBaseDonnees(path); // the program's own tables, procedures and reference data
        auto db = FbDriver::FbConnection::attach({path});
        tdbCreator()(*db);
        // The file must be closed before the constructor copies it byte for byte.
        db->close();
        return path;
    }();
    return file;
}

} // namespace

void TestDatabase::setCreator(Creator creator) {
    tdbCreator() = std::move(creator);
}

// home_ is declared before path_, so its folders exist by now; home() ends with a slash, so the
// file name follows directly.
TestDatabase::TestDatabase() : path_(home_.home() + QStringLiteral("FACTDEV.GDB")) {
    if (!QFile::copy(tdbTemplate(), path_))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
}

TestDatabase::~TestDatabase() = default;

std::unique_ptr<FbDriver::FbConnection> TestDatabase::attach() const {
    return FbDriver::FbConnection::attach({path_});
}

void createTestSchema(FbDriver::FbConnection& db) {
    // SET TERM makes ^ the end of a statement, so the semicolons inside the procedure do not cut
    // it. TST_DOUBLE gives 6 and 'a!' for 3 and 'a', and raises TST_REFUS for -1. It has no
    // SUSPEND, so its results come through EXECUTE PROCEDURE, not as rows of a SELECT.
    db.executeScript(QStringLiteral(R"sql(
CREATE TABLE TST_ARTICLE (
  ART_CODE VARCHAR(15) NOT NULL PRIMARY KEY,
  ART_DESIGNATION VARCHAR(60),
  ART_PRIX DOUBLE PRECISION,
  ART_QTE INTEGER,
  ART_STOCK SMALLINT,
  ART_ACTIF VARCHAR(1),
  ART_DATE TIMESTAMP,
  ART_NOTE BLOB SUB_TYPE TEXT,
  ART_IMAGE BLOB SUB_TYPE BINARY,
  ART_TAUX NUMERIC(15,4),
  ART_BOOL BOOLEAN,
  ART_JOUR DATE,
  ART_HEURE TIME);
CREATE TABLE TST_LIGNE (
  DF_NUM VARCHAR(15) NOT NULL,
  DF_TYPE VARCHAR(2) NOT NULL,
  NUM_LIGNE INTEGER NOT NULL,
  ART_CODE VARCHAR(15),
  QTE DOUBLE PRECISION,
  CONSTRAINT PK_TST_LIGNE PRIMARY KEY (DF_NUM, DF_TYPE, NUM_LIGNE));
CREATE TABLE TST_CHECK (
  ID INTEGER NOT NULL PRIMARY KEY,
  MONTANT DOUBLE PRECISION CHECK (MONTANT >= 0));
CREATE EXCEPTION TST_REFUS 'Refus de la procédure';
SET TERM ^ ;
CREATE PROCEDURE TST_DOUBLE (X INTEGER, LIBELLE VARCHAR(20))
RETURNS (Y INTEGER, TEXTE VARCHAR(40))
AS
BEGIN
  IF (:X < 0) THEN EXCEPTION TST_REFUS 'Valeur négative refusée';
  Y = :X * 2;
  TEXTE = :LIBELLE || '!';
END^
SET TERM ; ^
)sql"));
}
