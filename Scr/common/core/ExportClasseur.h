#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;

// A workbook export (the catalogue's, the origins', the prospects', the loyalty programme's) with
// its task log, both in one folder and named with one date-time stamp taken when the export
// starts (a counter added when an export of the same second holds them). The log opens and closes with a
// line of 75 hyphens around the date and time and the start or end text, and its closing lines
// are written in every case, even after an error, which then goes on to the caller; a log that
// could not be written whole (a full disk) is removed.

struct TExportClasseur {
    QString baseLog;      // "log_export_articles-"
    QString baseClasseur; // "export_articles-"
    QString texteDebut;   // " DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"
    QString texteFin;
    QStringList entetes; // row 0
    // The summary line before the count of rows written.
    QString texteNombre = QStringLiteral("Nombre d'articles/prestations exportés         : ");
    // The columns written as numbers (their text read as a decimal number); the others as texts.
    QList<int> nombres;
    // The folder of both files: empty, the Excel-export folder (DossierExportXls).
    QString dossier;
    // The count the summary line tells (the documents of an export of their lines); unset: the
    // rows written.
    std::function<int()> compte;
};

// "yyyyMMdd-hhmmss"
QString HorodatageExport(const QDateTime& moment);
// The Excel-export folder of the settings (the work folder when none is set), created when
// missing; raises a French error when it cannot be.
QString DossierExportXls();

struct TResultatExport {
    QString dossier;
    QString log;
    QString classeur;
    int lignes = 0;          // data rows written
    int cellulesCoupees = 0; // texts longer than a cell holds, written cut to its limit
};

// What the end message of an export adds when cells were cut: empty when none was.
QString MentionCellulesCoupees(int cellulesCoupees);

// Fills the next data row; false when there is none left.
using LigneSuivante = std::function<bool(QStringList& ligne)>;
// After each row: the rows written and the total.
using Avancement = std::function<void(int faits, int total)>;

// Writes the log's head, the header row and the `total` data rows that `suivante` gives, the
// workbook, then the log's tail. `chemins` (optional) learns the folder and the two paths as soon
// as they are known, so that a caller can still show the log of an export that failed.
TResultatExport ExporterClasseur(const TExportClasseur& export_, int total, const LigneSuivante& suivante,
                                 const Avancement& avancement = {},
                                 const std::function<void(const TResultatExport&)>& chemins = {});

// The rows of a dataset from its first, each filled by `ligne` on the current row; the dataset's
// display links are suspended meanwhile and its current row comes back afterwards, whatever
// happens.
TResultatExport ExporterJeu(const TExportClasseur& export_, TDataSet& ds,
                            const std::function<void(QStringList& ligne)>& ligne,
                            const Avancement& avancement = {},
                            const std::function<void(const TResultatExport&)>& chemins = {});
