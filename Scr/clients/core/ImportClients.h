#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>
#include <optional>

// The import of clients from the first sheet of a workbook (TFrmImpData_2, TMdImpData): the
// columns the user chose, the start checks, then every row checked, corrected or refused and
// handed to IMPORT_CLIENTS, each call whole or undone, committed by batches, with a task log.

// Column numbers counted from 1 (column A = 1); 0: the field is not imported.
struct ColonnesImport {
    bool entete = false;   // "Le fichier contient une entête"
    int premiereLigne = 0; // "1ière ligne du fichier", a grid row from 0
    int code = 0, civilite = 0, catJur = 0, siret = 0, tva = 0, raisoc = 0, nom = 0, prenom = 0;
    int activite = 0, siteWeb = 0, telFixe = 0, fax = 0, portable = 0, prospect = 0;
    struct Bloc {
        int adr1 = 0, adr2 = 0, lieuDit = 0, bp = 0, cp = 0, ville = 0, pays = 0;
        bool aucune() const { return !(adr1 || adr2 || lieuDit || bp || cp || ville || pays); }
    };
    Bloc fact, liv;
    struct Contact {
        int civilite = 0, nom = 0, fonction = 0, mail = 0, tel = 0, fax = 0, portable = 0;
    };
    std::array<Contact, 4> contacts;
};

// A refused start: the message and the component to focus; `question` when it is the question of
// the automatic codes (a "no" stops silently, a "yes" goes on with automatic codes).
struct DepartImport {
    QStringList messages;
    QString focus;
    bool question = false;
};
// The start checks in their order; nothing when the import may start.
std::optional<DepartImport> ControleDepartImport(const ColonnesImport& colonnes, bool codeAutomatiqueAccepte);

struct CompteursImport {
    int crees = 0, majs = 0, erreurs = 0, infos = 0, traites = 0, total = 0;
};

// What the run shows while it goes: the counters and the bar position (0 to 100).
using SuiviImport = std::function<void(const CompteursImport& compteurs, int progression)>;

// Runs the import of the sheet's rows into the database, writing the log at cheminLog; returns
// the counters. A row the procedure refuses is logged by its line number and the next one
// follows. An error outside the rows ends the loop after the summary lines and is raised again.
CompteursImport ImporterClients(const ColonnesImport& colonnes, const QVector<QStringList>& feuille,
                                const QString& cheminLog, const SuiviImport& suivi = {});

// The statement of the closing box: "Traitement Terminé avec succès " or the error count.
QString BilanImportClients(int erreurs);
