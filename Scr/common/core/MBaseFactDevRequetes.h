#pragma once
#include <QString>
#include <QStringList>

// One shared query of the central data module.
struct DefRequeteMd {
    const char* nom;
    const char* sql;
    const char* tableMaj = nullptr;    // table written by its update object; null: read-only
    const char* cles = nullptr;        // key columns of that table, "A;B"
    const char* colonnesMaj = nullptr; // columns the update object writes back; null: every column
};

// One stored-procedure component of the central data module and its procedure.
struct DefProcedureMd {
    const char* composant;
    const char* procedure;
};

// The definition of a shared query; its text is the designed one, "%s" slots included.
const DefRequeteMd* DefinitionRequeteMd(const QString& nom);
QStringList NomsRequetesMd();
// The procedure a stored-procedure component was designed for; empty for an unknown component.
QString ProcedureComposantMd(const QString& composant);
QStringList NomsComposantsSpMd();
