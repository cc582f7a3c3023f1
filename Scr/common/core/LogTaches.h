#pragma once
#include "platform/context/ApplicationContext.h"

#include <QDateTime>
#include <QString>

// Task logs (one plain text file per run of a batch job) and the trace log.

// Trace switch: off at start-up and never switched on by the program.
inline bool& WModeTrace = AppContext.commun.WModeTrace;
// The trace log, "debug.log" in the work folder.
inline QString& WFichierTrace = AppContext.commun.WFichierTrace;

// Appends one line to the file, creating it when missing. A log never stops the job it
// records: a failed write is reported by the result only.
bool LogLineArticle(const QString& fichier, const QString& ligne);
// Appends "[yyyyMMdd-hhmmss] - " followed by the message.
bool LogLineDate(const QString& message, const QString& fichier);
// Deletes the file when it exists; a failed deletion is ignored.
void SupprimerFichier(const QString& fichier);
// A traced point: writes to the trace log only when tracing is on.
void Trace(const QString& message);

// The fixed names of the task logs of the batch jobs of both programs, before the stamp.
namespace NomsLogTaches {
inline constexpr const char* ImportArticles = "log_import_articles";
inline constexpr const char* ExportArticles = "log_export_articles";
inline constexpr const char* ExportArticlesVentesAnnuelles = "log_export_articles-ventes-annuelles";
inline constexpr const char* ExportLignes = "log_export_lignes";
inline constexpr const char* ExportFactures = "log_export_factures";
inline constexpr const char* ExportOrigine = "log_export_origine";
inline constexpr const char* ExportProspect = "log_export_prospect";
inline constexpr const char* ImportClient = "log_import_client";
inline constexpr const char* CalculDistances = "log_calcul_distances";
inline constexpr const char* ExportFideliteClient = "log_export_fidelite_client";
inline constexpr const char* ImportAltora = "log_import_altora";
inline constexpr const char* ImportVintra = "log_import_vintra";
inline constexpr const char* ErreursSP = "log_erreurs_SP";
inline constexpr const char* ImportEcheance = "log_import_echeance";
// The companion's URSSAF operations.
inline constexpr const char* InscriptionClient = "log_inscription_client";
inline constexpr const char* EnvoiDemandes = "log_Envoi_demandes";
inline constexpr const char* SearchDemandes = "log_search_demandes";
inline constexpr const char* MajStatutClient = "log_maj_statut_client";
} // namespace NomsLogTaches

// The path of a task log in the work folder: the job's name, "-", yyyyMMdd, "-", hhmmss, ".log",
// stamped with the moment given (the clock's now by default).
QString NomLogTache(const QString& nomTache, const QDateTime& moment = QDateTime());
