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

const DefRequeteMd* DefinitionRequeteMd(const QString& nom);
QStringList NomsRequetesMd();
