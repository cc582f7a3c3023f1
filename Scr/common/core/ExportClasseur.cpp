#include "common/core/ExportClasseur.h"

#include "common/core/LogTaches.h"
#include "platform/data/Dataset.h"
#include "platform/office/Workbook.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TChemins.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

QString HorodatageExport(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyyMMdd-hhmmss"));
}

QString DossierExportXls() {
    QString dossier = ParamChem ? ParamChem->WChemExportXls().trimmed() : QString();
    if (dossier.isEmpty())
        dossier = WorkFolder::path();
    if (!QDir().mkpath(dossier))
        throw std::runtime_error(QStringLiteral("Le répertoire %1 ne peut être créé")
                                     .arg(QDir::toNativeSeparators(dossier))
                                     .toStdString());
    return QDir(dossier).absolutePath() + QLatin1Char('/');
}

namespace {

bool Encadrer(const QString& log, const QDateTime& moment, const QString& texte) {
    const QString tirets(75, u'-');
    bool ecrit = LogLineArticle(log, tirets);
    ecrit = LogLineArticle(log, moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + texte) && ecrit;
    return LogLineArticle(log, tirets) && ecrit;
}

} // namespace

QString MentionCellulesCoupees(int cellulesCoupees) {
    if (cellulesCoupees <= 0)
        return {};
    return QStringLiteral(
               "<BR>%1 cellule(s) dépassai(en)t la limite d'Excel de 32 767 caractères : leur texte a "
               "été coupé à cette limite.")
        .arg(cellulesCoupees);
}

TResultatExport ExporterClasseur(const TExportClasseur& e, int total, const LigneSuivante& suivante,
                                 const Avancement& avancement,
                                 const std::function<void(const TResultatExport&)>& chemins) {
    const QDateTime debut = Clock::now();
    const QString stamp = HorodatageExport(debut);
    TResultatExport r;
    if (e.dossier.isEmpty()) {
        r.dossier = DossierExportXls();
    } else {
        if (!QDir().mkpath(e.dossier))
            throw std::runtime_error(QStringLiteral("Le répertoire %1 ne peut être créé")
                                         .arg(QDir::toNativeSeparators(e.dossier))
                                         .toStdString());
        r.dossier = QDir(e.dossier).absolutePath() + QLatin1Char('/');
    }
    // Two exports in the same second would share their names: the later one takes a counter,
    // so that neither the workbook nor the log of the first is overwritten.
    QString marque = stamp;
    for (int n = 2;; ++n) {
        r.log = r.dossier + e.baseLog + marque + QStringLiteral(".log");
        r.classeur = r.dossier + e.baseClasseur + marque + QStringLiteral(".xlsx");
        if (!QFileInfo::exists(r.log) && !QFileInfo::exists(r.classeur))
            break;
        marque = stamp + QLatin1Char('-') + QString::number(n);
    }
    if (chemins)
        chemins(r);
    const bool debutEcrit = Encadrer(r.log, debut, e.texteDebut);
    // The closing lines go into the log whatever happens; the error then goes on.
    struct Fin {
        const TExportClasseur& e;
        const TResultatExport& r;
        bool ecrit;
        ~Fin() {
            ecrit = LogLineArticle(r.log, QString()) && ecrit;
            ecrit =
                LogLineArticle(r.log, e.texteNombre + QString::number(e.compte ? e.compte() : r.lignes)) &&
                ecrit;
            ecrit = LogLineArticle(r.log, QString()) && ecrit;
            ecrit = Encadrer(r.log, Clock::now(), e.texteFin) && ecrit;
            if (!ecrit)
                QFile::remove(r.log); // no log cut short
        }
    } fin{e, r, debutEcrit};
    office::WorkbookWriter classeur;
    for (int c = 0; c < e.entetes.size(); ++c)
        classeur.setText(0, c, e.entetes[c]);
    QStringList ligne;
    while (r.lignes < total) {
        ligne.clear();
        if (!suivante(ligne))
            break;
        ++r.lignes;
        for (int c = 0; c < ligne.size(); ++c) {
            bool nombre = false;
            const double v = e.nombres.contains(c) ? ligne[c].toDouble(&nombre) : 0;
            if (nombre)
                classeur.setNumber(r.lignes, c, v);
            else
                classeur.setText(r.lignes, c, ligne[c]);
        }
        if (avancement)
            avancement(r.lignes, total);
    }
    classeur.save(r.classeur);
    r.cellulesCoupees = classeur.truncatedCells();
    if (chemins)
        chemins(r);
    return r;
}

namespace {

class ecParcours {
public:
    explicit ecParcours(TDataSet& ds) : ds_(ds), marque_(ds.GetBookmark()) { ds_.DisableControls(); }
    ~ecParcours() {
        if (ds_.BookmarkValid(marque_))
            ds_.GotoBookmark(marque_);
        ds_.EnableControls();
    }
    ecParcours(const ecParcours&) = delete;
    ecParcours& operator=(const ecParcours&) = delete;

private:
    TDataSet& ds_;
    TBookmark marque_;
};

} // namespace

TResultatExport ExporterJeu(const TExportClasseur& e, TDataSet& ds,
                            const std::function<void(QStringList&)>& ligne, const Avancement& avancement,
                            const std::function<void(const TResultatExport&)>& chemins) {
    ecParcours parcours(ds);
    const int total = ds.RecordCount();
    ds.First();
    return ExporterClasseur(
        e, total,
        [&](QStringList& l) {
            if (ds.Eof())
                return false;
            ligne(l);
            ds.Next();
            return true;
        },
        avancement, chemins);
}
