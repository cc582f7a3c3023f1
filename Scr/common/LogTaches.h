#pragma once
#include <QDateTime>
#include <QString>

// Task logs (one plain text file per run of a batch job) and the trace log.

// Trace switch: off at start-up and never switched on by the program.
extern bool WModeTrace;
// The trace log, "debug.log" in the work folder.
extern QString WFichierTrace;

// Appends one line to the file, creating it when missing. A log never stops the job it
// records: a failed write is reported by the result only.
bool LogLineArticle(const QString& fichier, const QString& ligne);
// Appends "[yyyyMMdd-hhmmss] - " followed by the message.
bool LogLineDate(const QString& message, const QString& fichier);
// Deletes the file when it exists; a failed deletion is ignored.
void SupprimerFichier(const QString& fichier);
// A traced point: writes to the trace log only when tracing is on.
void Trace(const QString& message);

// The path of a task log in the work folder: the job's name, "-", yyyyMMdd, "-", hhmmss, ".log",
// stamped with the moment given (the clock's now by default).
QString NomLogTache(const QString& nomTache, const QDateTime& moment = QDateTime());
