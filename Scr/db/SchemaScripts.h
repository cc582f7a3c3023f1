#pragma once
#include <QString>
#include <QStringList>

// The scripts that build a new database, compiled into the programs as resources under
// ":/db/" (Scr/db/CMakeLists.txt collects every file of schema/, procedures/ and seed/).
//
// Apply order: every schema/*.sql, then every procedures/*.sql, then every seed/*.sql and
// seed/*.tsv, each folder in file-name order; name files "NN_family.sql" (two digits, then the
// family) so the order is plain. A later file may rely on everything of an earlier one.
//
// Statement separation follows isql: a statement ends with the current terminator, ";" at
// the start of each file; "SET TERM ^ ;" makes "^" the terminator (for PSQL bodies, which
// hold ";") and "SET TERM ; ^" brings ";" back. Terminators inside '…' literals, "…"
// identifiers, "--" line comments and "/* */" comments do not count. A script therefore also
// runs unchanged in isql-fb. "COMMIT" (or "COMMIT WORK") commits; no other isql command is
// allowed, nor CREATE DATABASE or CONNECT: the creation code makes and attaches the database.
//
// Transactions: each file runs in one transaction, committed at its end. Data definitions
// (CREATE, ALTER, RECREATE, DROP, DECLARE, COMMENT, GRANT, REVOKE) that follow one another run
// together and are committed before the next statement that is not one, so that it can use
// what they made; write "COMMIT;" between two definitions when the second needs the first
// committed.

// Data files (seed/*.tsv), for reference data of thousands of rows: "#" comment lines first
// (the source of the data), then one line with the table and its columns, then one line per
// row; fields are separated by tabs, an empty field is NULL. The rows go in through one
// prepared INSERT.

// Version of the schema that these scripts build; recorded in SCHEMA_VERSION.
inline constexpr int kSchemaVersion = 1;

// The resource paths of the scripts, in apply order.
QStringList schemaScriptFiles();

// One statement of a script: its text without the terminator, and the line it starts on.
struct SqlScriptStatement {
    QString text;
    int line = 0;
};

// Splits a script into its statements (SET TERM handled here and not returned). Raises
// EDatabaseError on an unterminated literal, comment or last statement.
QList<SqlScriptStatement> splitSqlScript(const QString& script, const QString& scriptName);

// A data file: the table, its columns and the rows (each as many fields as columns; a null
// QString is NULL).
struct SeedData {
    QString table;
    QStringList columns;
    QList<QStringList> rows;
};

// True for a data file (".tsv") rather than a script.
bool isSeedDataFile(const QString& path);
// Reads a data file. Raises EDatabaseError on a missing header or a row whose field count
// differs from the header's.
SeedData parseSeedData(const QString& text, const QString& fileName);

// True for a statement that defines or changes the schema (committed at once).
bool isDataDefinition(const QString& statement);
// True for "COMMIT" / "COMMIT WORK".
bool isCommitStatement(const QString& statement);

// The items between the outer parentheses of a CREATE TABLE (columns and constraints), split at
// the commas that are not inside parentheses (NUMERIC(15, 2)), each trimmed.
QStringList tableDefinitionItems(const QString& createTable);
