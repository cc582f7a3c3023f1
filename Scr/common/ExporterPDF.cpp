/*
 * Turns reports into PDF files, in a folder given by the caller or looked up by code. A direct
 * export prepares the folder, cleans the file name, checks that the path stays in that folder and
 * only then renders the report. The folder look-up, overwrite rule and PDF printer come from
 * callbacks shared by the whole process and read at each export, so they must be installed first.
 * A document may instead go through a PDF printer, after which the resulting file is picked by
 * hand. Refusals are raised as EReportError.
 */
#include "common/ExporterPDF.h"

#include "common/MessageDlg.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/PrinterPort.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Each callback may be empty: without the folder look-up the exports by code are refused, without
// the overwrite rule existing files are kept, and without a printer name documents are written
// directly.
ParametresPdf gEpParametres;
// When set, replaces the file dialog that follows printing to a PDF printer.
ChoixFichierPdf gEpChoix;

struct EpType {
    const char* code;
    const char* mots;  // words of the information text
    const char* titre; // title of the file dialog
};
// GenererPDFDocument refuses a code that has no row here. The results code "RE" names a folder
// only, so it is not listed.
const EpType kEpTypes[] = {
    {"FA", "de la facture ", "Sélectionner la facture à joindre à votre e-mail"},
    {"DV", "du devis ", "Sélectionner le devis à joindre à votre e-mail"},
    {"BC", "du bon de commande ", "Sélectionner le bon de commande à joindre à votre e-mail"},
    {"CO", "du contrat ", "Sélectionner le contrat à joindre à votre e-mail"},
    {"AC", "de l'acompte ", "Sélectionner l'acompte à joindre à votre e-mail"},
    {"AV", "de l'avoir ", "Sélectionner l'avoir à joindre à votre e-mail"},
    {"AA", "de l'avoir d'acompte ", "Sélectionner l'avoir d'acompte à joindre à votre e-mail"},
    {"CF", "du bon de commande fournisseur ",
     "Sélectionner le bon de commande fournisseur à joindre à votre e-mail"},
};

const EpType* epType(const QString& code) {
    for (const EpType& t : kEpTypes)
        if (code == QLatin1String(t.code))
            return &t;
    return nullptr;
}

QString epDossier(const QString& code) {
    return gEpParametres.dossier ? gEpParametres.dossier(code) : QString();
}
bool epRemplacer() {
    return gEpParametres.remplacerFichier && gEpParametres.remplacerFichier();
}

// The folder, created when missing (one level); refused when no folder is set.
QString epPreparerDossier(const QString& dossier, const QString& quoi) {
    if (dossier.trimmed().isEmpty())
        throw rpt::EReportError(
            QStringLiteral("Aucun dossier n'est renseigné pour %1 : choisissez-le dans les "
                           "paramètres (onglet Répertoires) avant de générer le fichier PDF.")
                .arg(quoi));
    QDir dir(dossier);
    // mkdir creates the last level only, so a missing parent folder ends in this exception.
    if (!dir.exists() && !QDir().mkdir(dir.absolutePath()))
        throw rpt::EReportError(QStringLiteral("Impossible de créer le dossier %1").arg(dossier));
    return dossier;
}

// folder + the safe name, checked to stay inside the folder.
QString epChemin(const QString& dossier, const QString& nom, bool unique) {
    const QString sur = NomFichierSur(nom);
    // With unique set, a taken name gets a number unless the overwrite rule is on; without it, the
    // plain name is returned even if the file exists.
    const QString chemin =
        unique ? NomFichierUnique(dossier, sur, epRemplacer()) : QDir(dossier).absoluteFilePath(sur);
    const QString racine = QFileInfo(dossier).canonicalFilePath();
    // Both sides are canonical paths, with links resolved, so equal strings mean the same real
    // folder. The canonical path is empty for a folder that does not exist, which is refused too.
    if (racine.isEmpty() || QFileInfo(QFileInfo(chemin).absolutePath()).canonicalFilePath() != racine)
        throw rpt::EReportError(QStringLiteral("Le nom de fichier %1 n'est pas valide.").arg(nom));
    return chemin;
}

void epEcrire(rpt::Report& report, const QString& chemin) {
    rpt::writePdf(report.prepare(), chemin);
}

// The path returned can differ from the name asked for, because of cleaning or numbering.
QString epResultat(rpt::Report& report, const QString& nom) {
    const QString dossier =
        epPreparerDossier(epDossier(QStringLiteral("RE")), QStringLiteral("les résultats"));
    const QString chemin = epChemin(dossier, nom, true);
    epEcrire(report, chemin);
    return chemin;
}

// Dashes pass through NomFichierSur unchanged, whereas slashes would become underscores.
QString epDate(const QDate& d) {
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace

void InstallerParametresPdf(ParametresPdf parametres) {
    gEpParametres = std::move(parametres);
}

void InstallerChoixFichierPdf(ChoixFichierPdf choix) {
    gEpChoix = std::move(choix);
}

// Replaces each refused character by an underscore instead of dropping it: "FA/12..pdf" becomes
// "FA_12_pdf", the slash in the loop and the pair of dots in the pattern below. A single dot
// inside the name is kept, so extensions survive.
QString NomFichierSur(const QString& nom) {
    static const QString interdits = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(nom.size());
    for (QChar c : nom) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format || interdits.contains(c))
            out += u'_';
        else
            out += c;
    }
    // ".." in any run of dots, and a leading dot (a hidden file)
    static const QRegularExpression points(QStringLiteral("\\.{2,}"));
    out.replace(points, QStringLiteral("_"));
    if (out.startsWith(u'.'))
        out[0] = u'_';
    return out;
}

QString NomFichierUnique(const QString& dossier, const QString& nom, bool ecraser) {
    const QDir dir(dossier);
    const QString chemin = dir.absoluteFilePath(nom);
    if (ecraser || !QFileInfo::exists(chemin))
        return chemin;
    // The number goes before the last dot: if "Devis.pdf" is taken, "Devis(1).pdf" is tried, then
    // "Devis(2).pdf". With no dot, or only a leading one, the whole name is the base and the
    // number goes at the end.
    const int point = int(nom.lastIndexOf(u'.'));
    const QString base = point > 0 ? nom.left(point) : nom;
    const QString ext = point > 0 ? nom.mid(point) : QString();
    for (int n = 1; n < 100000; ++n) {
        const QString essai = dir.absoluteFilePath(QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(ext));
        if (!QFileInfo::exists(essai))
            return essai;
    }
    // Reached once the numbers 1 to 99999 are all taken.
    throw rpt::EReportError(QStringLiteral("Impossible de trouver un nom libre pour le fichier %1").arg(nom));
}

void ExporterPDF(rpt::Report& report, const QString& dossier, const QString& nomFichier) {
    const QString d = epPreparerDossier(dossier, QStringLiteral("ce fichier"));
    // Passing false keeps the caller's file name whatever the overwrite rule says, unlike the
    // exports that return or build a numbered name.
    epEcrire(report, epChemin(d, nomFichier, false));
}

QString ExporterPDFSuivi(int numero, const QString& code, rpt::Report& report) {
    return epResultat(report, QStringLiteral("Suivi-%1-%2.pdf").arg(code).arg(numero));
}

QString ExporterPDFAttestation(int numero, const QString& code, rpt::Report& report) {
    return epResultat(report, QStringLiteral("Attestation fiscale-%1-%2.pdf").arg(code).arg(numero));
}

void ExporterPDFTresorerie(rpt::Report& report, const QDate& debut, const QDate& fin) {
    epResultat(report, QStringLiteral("Livre de trésorerie du %1 au %2.pdf").arg(epDate(debut), epDate(fin)));
}

void ExporterPDFLivre(bool recette, rpt::Report& report, const QDate& debut, const QDate& fin) {
    epResultat(report, QStringLiteral("%1 du %2 au %3.pdf")
                           .arg(recette ? QStringLiteral("Recette") : QStringLiteral("Achats"), epDate(debut),
                                epDate(fin)));
}

QString GenererPDFDocument(const QString& typeDoc, const QString& numero, rpt::Report& report) {
    if (numero.trimmed().isEmpty())
        throw rpt::EReportError(
            QStringLiteral("Le document n'a pas de numéro : son fichier PDF ne peut pas être généré."));
    const EpType* type = epType(typeDoc);
    if (!type)
        throw rpt::EReportError(
            QStringLiteral(
                "Le type de document %1 n'a pas de dossier : son fichier PDF ne peut pas être généré.")
                .arg(typeDoc));
    // Done before the printer is considered, so a document needs a usable folder even when the
    // printer makes the file.
    const QString dossier =
        epPreparerDossier(epDossier(typeDoc), QStringLiteral("les documents de type %1").arg(typeDoc));

    // A PDF printer named in the print settings and installed: the printer makes the file.
    const QString imprimante = gEpParametres.imprimantePdf ? gEpParametres.imprimantePdf() : QString();
    rpt::PrinterPort& port = rpt::PrinterPort::current();
    // A printer that is named but not installed leads to the direct export below, without a
    // message.
    if (!imprimante.isEmpty() && port.printerNames().contains(imprimante)) {
        port.setCurrentPrinterName(imprimante);
        MessageDlgInfo(QStringLiteral("Vous allez générer le fichier PDF ") + QString::fromUtf8(type->mots) +
                       numero);
        const rpt::PreparedReport& pages = report.prepare();
        port.print(pages, rpt::PrintJob{imprimante, 1, report.title()});
        const QString titre = QString::fromUtf8(type->titre);
        // The printer does not report where it saved the file, so the path comes from this choice.
        // The Qt dialog returns an empty string on cancel, and the caller receives it as it is.
        if (gEpChoix)
            return gEpChoix(titre, WorkFolder::path());
        return QFileDialog::getOpenFileName(nullptr, titre, WorkFolder::path(),
                                            QStringLiteral("Fichiers PDF (*.pdf)"));
    }

    // The number is cleaned like any name: "2024/15" gives "2024_15.pdf".
    const QString chemin = epChemin(dossier, numero + QStringLiteral(".pdf"), true);
    epEcrire(report, chemin);
    return chemin;
}
