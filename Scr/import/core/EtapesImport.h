#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <span>
#include <vector>

// The steps of the take-over of an older edition's data: one per table, in the fixed order
// (the settings first, the books last), in the seven groups of the wait window's bars. The
// entry edition (Vintra) has 66 steps, the upper edition (Altora) 69.

// The seven groups, in the order of the wait window's rows.
enum class GroupeImport { Parametrage, Articles, Clients, Fournisseurs, Factures, EMonetic, Compta };
inline constexpr int kNbGroupesImport = 7;

// How a step reads and writes.
enum class FormeEtape {
    LigneUnique, // a settings table: its first row only, through the procedure
    Lignes,      // every row, through the procedure or an insert into the target table
    SansSource,  // the loyalty settings: the procedure without parameters
};

// Where one input of a step takes its value.
enum class OrigineEntree {
    Colonne,       // the source column, which the older table must have
    ParNom,        // the source column when the older table has it, else the fall-back
    Constante,     // a fixed value
    RaisonSociale, // the company name of ParamEnt (taken from the older company at step 1)
    OutreMer,      // ENT_MGR: "T" for a company of Guadeloupe, Martinique or La Réunion
};

// How the value is read and passed.
// Empreinte: the application password's digest, kept only in the form this program checks.
enum class TypeEntree { Texte, Entier, Reel, DateHeure, Memo, Secret, Empreinte };

struct EntreeImport {
    QString nom;     // the procedure's input or the target column
    QString colonne; // the source column (the same name unless written NAME<COLUMN)
    TypeEntree type = TypeEntree::Texte;
    OrigineEntree origine = OrigineEntree::Colonne;
    QVariant valeur; // the constant or the fall-back
};

struct EtapeImport {
    int numero;
    const char* libelle;   // shown in LblImportEnCours; nullptr leaves the label as it is
    const char* table;     // the source table; nullptr for the step without source
    const char* procedure; // the import procedure; nullptr for an insert into `cible`
    const char* cible;     // the table of an insert
    FormeEtape forme;
    const char* libelleErreur; // names the table in the messages and the log
    bool protegee;             // a refused row is skipped and logged; otherwise the copy ends
    const char* entrees;       // the inputs, see EtapesImport.cpp

    GroupeImport groupe() const;
    // The inputs parsed (once per run of a step, a few microseconds).
    std::vector<EntreeImport> Entrees() const;
    // The source columns the older table must have.
    QStringList ColonnesExigees() const;
};

std::span<const EtapeImport> EtapesEditionEntree();
std::span<const EtapeImport> EtapesEditionSuperieure();
// The number of steps of each group of a list (25, 3, 12, 6, 9, 5, then 6 or 9).
std::vector<int> TaillesGroupes(std::span<const EtapeImport> etapes);
