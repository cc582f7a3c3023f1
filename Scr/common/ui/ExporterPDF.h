#pragma once
#include "common/core/UCommun.h" // NomFichierSur, NomFichierUnique

#include <QDate>
#include <QSet>
#include <QString>

namespace rpt {
class Report;
}

// PDF files of documents and reports made outside the layouts' own print services: the folder
// of the document type (or the results folder), created when missing (one level), a file name
// made unique unless the user lets existing files be replaced, the report prepared and written
// through the engine's PDF output. Names built from a number or a code that the user typed are
// made safe for the file system (NomFichierSur, the extension apart) and the path is checked to
// stay inside its folder; the printed texts keep the real values. A missing number or folder is
// refused and nothing is written, and so is a symbolic link found under the file's name (a file
// is never written through one). Every failure raises rpt::EReportError with its French message.

// The settings read, through the application context: the document folders of ParamChem by type
// code and "RE" for the results, FReplaceFichier of the general settings, the PDF printer of the
// print settings (none while a settings object does not exist). Where the PDF printer is used,
// the user then picks the file it produced (the open-file dialog, or the context's
// pdfFileChoice); an empty result when the user cancels.

// While it lives, the PDF files this module writes are not flushed to the disk one by one: each
// still takes its name only once written whole, and the file systems of the folders they went
// into are flushed once when it ends, so a run of many files (the batch of a year's documents)
// waits for the disk once instead of at every file. A power cut during the run may lose or empty
// files written since its start, which the run, done again, writes anew.
class EcritureGroupeePDF {
public:
    EcritureGroupeePDF();
    ~EcritureGroupeePDF();
    EcritureGroupeePDF(const EcritureGroupeePDF&) = delete;
    EcritureGroupeePDF& operator=(const EcritureGroupeePDF&) = delete;
    void noter(const QString& dossier);

private:
    EcritureGroupeePDF* precedente_;
    QSet<QString> dossiers_;
};

// folder + name, replaced when present.
void ExporterPDF(rpt::Report& report, const QString& dossier, const QString& nomFichier);
// "Suivi-" + code + "-" + number + ".pdf" in the results folder; the path written.
QString ExporterPDFSuivi(int numero, const QString& code, rpt::Report& report);
// "Attestation fiscale-" + code + "-" + number + ".pdf" in the results folder; the path written.
QString ExporterPDFAttestation(int numero, const QString& code, rpt::Report& report);
// "Livre de trésorerie du dd-mm-yyyy au dd-mm-yyyy.pdf" in the results folder.
void ExporterPDFTresorerie(rpt::Report& report, const QDate& debut, const QDate& fin);
// "Recette du … au ….pdf" (revenue) or "Achats du … au ….pdf" in the results folder.
void ExporterPDFLivre(bool recette, rpt::Report& report, const QDate& debut, const QDate& fin);
// A report's PDF in the results folder under the name given (made safe apart from its
// extension): "(n)" added unless existing files may be replaced (unique), or always replacing the
// file of that name (fixed). The path written.
QString ExporterPDFResultat(rpt::Report& report, const QString& nomFichier, bool unique);
// The PDF of a document through the built-in export only, whatever the PDF printer of the print
// settings: number + ".pdf" in the folder of its type, "(n)" added unless files may be replaced.
// The path written.
QString EcrirePDFDocument(const QString& typeDoc, const QString& numero, rpt::Report& report);
// The PDF of a document: number + ".pdf" in the folder of its type (FA, DV, AC, AV, AA, BC, CF,
// CO), or through the configured PDF printer when it is installed, the user then picking the
// file produced. The path of the PDF; empty when the user cancelled that pick.
QString GenererPDFDocument(const QString& typeDoc, const QString& numero, rpt::Report& report);
