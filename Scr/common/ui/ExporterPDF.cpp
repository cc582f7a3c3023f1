/*
 * Names, places and writes the PDF files of reports. Exports to the results folder go through
 * epResultat and documents through epDocument; both then use epPreparerDossier for the folder,
 * epChemin for the checked path and epEcrire for the file. GenererPDFDocument leaves this path
 * when the configured PDF printer is installed. Living EcritureGroupeePDF objects form a stack
 * whose top is held by epGroupe: while there is one, epEcrire skips its own flush and notes the
 * folder for the end of the run.
 */
#include "common/ui/ExporterPDF.h"

#include "common/core/MessageDlg.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/PrinterPort.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The number is appended directly to mots, which is why each ends with a blank.
struct EpType {
    const char* code;
    const char* mots;  // words of the information text
    const char* titre; // title of the file dialog
};
// A code absent from this table is refused by epDocument before any folder is looked up, so a new
// document type needs its row here.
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
    return ParamChem->CheminCode(code);
}
bool epRemplacer() {
    return ParamGene->ReplaceFichier();
}

// The folder, created when missing (one level); refused when no folder is set.
QString epPreparerDossier(const QString& dossier, const QString& quoi) {
    if (dossier.trimmed().isEmpty())
        throw rpt::EReportError(
            QStringLiteral("Aucun dossier n'est renseigné pour %1 : choisissez-le dans les "
                           "paramètres (onglet Répertoires) avant de générer le fichier PDF.")
                .arg(quoi));
    // mkdir, unlike mkpath, fails when the parent is missing, so a wrong path raises an error
    // instead of creating a whole tree.
    QDir dir(dossier);
    if (!dir.exists() && !QDir().mkdir(dir.absolutePath()))
        throw rpt::EReportError(QStringLiteral("Impossible de créer le dossier %1").arg(dossier));
    return dossier;
}

// folder + the safe name, checked to stay inside the folder. The name is made safe apart from
// its extension, so that a number ending in "." keeps its ".pdf".
QString epChemin(const QString& dossier, const QString& nom, bool unique) {
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z0-9]{1,5}$"));
    const QRegularExpressionMatch m = extension.match(nom);
    // "12..pdf" is cut at 3: "12." is made safe and ".pdf" is put back. A name that is only ".pdf"
    // starts at 0 and is treated as having no extension.
    const qsizetype point = m.hasMatch() && m.capturedStart() > 0 ? m.capturedStart() : nom.size();
    const QString sur = NomFichierSur(nom.left(point)) + nom.mid(point);
    const QString chemin =
        unique ? NomFichierUnique(dossier, sur, epRemplacer()) : QDir(dossier).absoluteFilePath(sur);
    // canonicalFilePath resolves links and "..", and is empty for a folder that does not exist.
    // The parent of the path is compared, not the path itself, because the file may not exist yet.
    const QString racine = QFileInfo(dossier).canonicalFilePath();
    if (racine.isEmpty() || QFileInfo(QFileInfo(chemin).absolutePath()).canonicalFilePath() != racine)
        throw rpt::EReportError(QStringLiteral("Le nom de fichier %1 n'est pas valide.").arg(nom));
    return chemin;
}

// The run of many files under way, which flushes their folders once at its end.
EcritureGroupeePDF*& epGroupe() {
    // Null outside any run. Returned by reference so that the group's constructor and destructor
    // can replace it.
    static EcritureGroupeePDF* groupe = nullptr;
    return groupe;
}

// The PDF written at once or not at all. A symbolic link found under that name in the folder
// is refused, and the file is never opened through one: the document goes into the folder or
// nowhere.
void epEcrire(rpt::Report& report, const QString& chemin) {
    if (QFileInfo(chemin).isSymLink())
        throw rpt::EReportError(
            QStringLiteral("Le fichier %1 est un lien symbolique : le fichier PDF n'est pas écrit.")
                .arg(chemin));
#ifndef Q_OS_WIN
    // The whole PDF is made in memory first, so a report that fails leaves no working file behind.
    const QByteArray octets = rpt::pdfBytes(report.prepare());
    auto echec = [&](const QString& pourquoi) {
        throw rpt::EReportError(
            QStringLiteral("Impossible d'écrire le fichier %1 : %2").arg(chemin, pourquoi));
    };
    // A new file of our own beside it (O_EXCL never follows a link), then a rename, which
    // replaces whatever has the name by then without following it.
    QByteArray travail;
    int fd = -1;
    // Only a name already taken is worth another draw, up to 100; any other error is raised at
    // once. The working file sits in the target's folder because rename cannot cross file systems.
    for (int essai = 0; fd < 0 && essai < 100; ++essai) {
        travail = QFile::encodeName(chemin) + ".tmp" +
                  QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(travail.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            echec(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (fd < 0)
        echec(QStringLiteral("aucun nom de fichier de travail libre"));
    qsizetype ecrit = 0;
    // write may take only a part: of 100000 bytes, 60000 may go first and the other 40000 on the
    // next turn. An error ends the loop and shows as a total that is too small.
    while (ecrit < octets.size()) {
        const ssize_t n = ::write(fd, octets.constData() + ecrit, size_t(octets.size() - ecrit));
        if (n <= 0)
            break;
        ecrit += n;
    }
    EcritureGroupeePDF* groupe = epGroupe();
    // The flush comes before the rename, so that the final name does not reach the disk ahead of
    // its content.
    const bool ok = ecrit == octets.size() && (groupe || ::fsync(fd) == 0);
    // Kept now, because close may change errno. For the same reason raison is taken before unlink;
    // it comes from rename when the writing itself succeeded.
    const int erreur = errno;
    ::close(fd);
    if (!ok || ::rename(travail.constData(), QFile::encodeName(chemin).constData()) != 0) {
        const int raison = ok ? errno : erreur;
        ::unlink(travail.constData());
        echec(QString::fromLocal8Bit(std::strerror(raison)));
    }
    // Reached only after the rename: a failed file adds no folder to flush.
    if (groupe)
        groupe->noter(QFileInfo(chemin).absolutePath());
#else
    rpt::writePdf(report.prepare(), chemin);
#endif
}

QString epResultat(rpt::Report& report, const QString& nom, bool unique = true) {
    const QString dossier =
        epPreparerDossier(epDossier(QStringLiteral("RE")), QStringLiteral("les résultats"));
    const QString chemin = epChemin(dossier, nom, unique);
    epEcrire(report, chemin);
    return chemin;
}

// Dashes, since a slash in a file name would be read as a folder separator.
QString epDate(const QDate& d) {
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace

void ExporterPDF(rpt::Report& report, const QString& dossier, const QString& nomFichier) {
    const QString d = epPreparerDossier(dossier, QStringLiteral("ce fichier"));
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

QString ExporterPDFResultat(rpt::Report& report, const QString& nomFichier, bool unique) {
    return epResultat(report, nomFichier, unique);
}

namespace {

// The document's type, checked, and its folder made; refused without a number.
const EpType& epDocument(const QString& typeDoc, const QString& numero, QString& dossier) {
    // The number and the type are checked before the folder is prepared, so a refused document
    // creates none.
    if (numero.trimmed().isEmpty())
        throw rpt::EReportError(
            QStringLiteral("Le document n'a pas de numéro : son fichier PDF ne peut pas être généré."));
    const EpType* type = epType(typeDoc);
    if (!type)
        throw rpt::EReportError(
            QStringLiteral(
                "Le type de document %1 n'a pas de dossier : son fichier PDF ne peut pas être généré.")
                .arg(typeDoc));
    dossier = epPreparerDossier(epDossier(typeDoc), QStringLiteral("les documents de type %1").arg(typeDoc));
    return *type;
}

} // namespace

QString EcrirePDFDocument(const QString& typeDoc, const QString& numero, rpt::Report& report) {
    QString dossier;
    // Called for its checks and for the folder it fills in; the type returned is not needed here.
    epDocument(typeDoc, numero, dossier);
    const QString chemin = epChemin(dossier, numero + QStringLiteral(".pdf"), true);
    epEcrire(report, chemin);
    return chemin;
}

QString GenererPDFDocument(const QString& typeDoc, const QString& numero, rpt::Report& report) {
    QString dossier;
    // Runs before the choice of the printer, so a document without a number or a known type is
    // refused on both routes.
    const EpType* type = &epDocument(typeDoc, numero, dossier);

    // A PDF printer named in the print settings and installed: the printer makes the file.
    const QString imprimante = ParamEdt->ImprimantePdf();
    rpt::PrinterPort& port = rpt::PrinterPort::current();
    // A printer that is named but not installed falls through to the built-in export.
    if (!imprimante.isEmpty() && port.printerNames().contains(imprimante)) {
        port.setCurrentPrinterName(imprimante);
        MessageDlgInfo(QStringLiteral("Vous allez générer le fichier PDF ") + QString::fromUtf8(type->mots) +
                       numero);
        const rpt::PreparedReport& pages = report.prepare();
        port.print(pages, rpt::PrintJob{imprimante, 1, report.title()});
        const QString titre = QString::fromUtf8(type->titre);
        // The printer settles where its file goes, so the path has to come from the user, or from
        // pdfFileChoice when the context sets one.
        if (AppContext.pdfFileChoice)
            return AppContext.pdfFileChoice(titre, WorkFolder::path());
        return QFileDialog::getOpenFileName(nullptr, titre, WorkFolder::path(),
                                            QStringLiteral("Fichiers PDF (*.pdf)"));
    }
    return EcrirePDFDocument(typeDoc, numero, report);
}

// Remembers the group already under way, which the destructor puts back: groups must therefore end
// in the reverse order of their start.
EcritureGroupeePDF::EcritureGroupeePDF() : precedente_(epGroupe()) {
    epGroupe() = this;
}

EcritureGroupeePDF::~EcritureGroupeePDF() {
    epGroupe() = precedente_;
    // An inner group passes its folders to the outer one and flushes nothing, so only the
    // outermost waits for the disk.
    if (precedente_) {
        for (const QString& d : dossiers_)
            precedente_->noter(d);
        return;
    }
#ifndef Q_OS_WIN
    // One flush of each folder's file system for all the files written into it.
    for (const QString& d : dossiers_) {
        const int fd = ::open(QFile::encodeName(d).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
#ifdef __linux__
        ::syncfs(fd);
#else
        ::fsync(fd);
#endif
        ::close(fd);
    }
#endif
}

void EcritureGroupeePDF::noter(const QString& dossier) {
    dossiers_.insert(dossier);
}
