#pragma once
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace FbDriver {
class FbConnection;
}

// A database of an older edition as the tests make it: the tables of vintra.sql (and, for the
// upper edition, altora.sql) in a new file whose default character set is WIN1252, filled with a
// business whose texts carry accents, "&" and multi-line footers, with empty values and the
// older editions' zero date (30 December 1899) in some rows. The same options give the same rows.
struct OptionsBaseAncienne {
    bool altora = false;
    int clients = 5;           // CLIENT and each of its tables of one row per client
    int documents = 8;         // FACTDEV, and FACTOPT
    int lignesParDocument = 3; // LIGNE_DF
    int recettes = 6;          // RECETTE
    int lignes = 3;            // every other table, but the settings tables of one row
};

// The company of the older database.
inline const QString kRaisonAncienne = QStringLiteral("Menuiserie Dupré & Fils");
// The mail passwords it keeps in clear.
inline const QString kMotDePasseSmtpAncien = QStringLiteral("mdp-smtp-été&1");
inline const QString kMotDePassePop3Ancien = QStringLiteral("mdp-pop3-Œuvre");

// The application password's digest as the older editions made it (32 hexadecimal digits).
inline const QString kEmpreinteAncienne = QStringLiteral("5F4DCC3B5AA765D61D8327DEB882CF99");

// Creates the database at chemin (which must not exist) and fills it.
void CreerBaseAncienne(const QString& chemin, const OptionsBaseAncienne& options = {});
// Backs the database up into a .fbk file through the engine's services.
void SauvegarderBaseAncienne(const QString& base, const QString& fbk);

// The tables of an older database (views too) and their columns, in the order of the file.
struct TableAncienne {
    QString nom;
    QStringList colonnes;
};
std::vector<TableAncienne> TablesAnciennes(FbDriver::FbConnection& db);

// The rows of a table as texts, sorted, over the columns given: the checksum of a table's
// content, equal for two tables with the same rows whatever their order and their character set.
// On an older database (ancienne), a date of 30 December 1899 reads as no date, as the take-over
// reads it; on the current one it stays a date, which no row taken over may hold.
QStringList ContenuTable(FbDriver::FbConnection& db, const QString& table, const QStringList& colonnes,
                         bool ancienne = true);
