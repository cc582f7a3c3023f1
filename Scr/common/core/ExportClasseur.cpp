#include "common/core/ExportClasseur.h"

#include "common/core/LogTaches.h"
#include "platform/data/Dataset.h"
#include "platform/office/Workbook.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TChemins.h"

#include <QDir>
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

void Encadrer(const QString& log, const QDateTime& moment, const QString& texte) {
    const QString tirets(75, u'-');
    LogLineArticle(log, tirets);
    LogLineArticle(log, moment.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + texte);
    LogLineArticle(log, tirets);
}

} // namespace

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
    Encadrer(r.log, debut, e.texteDebut);
    // The closing lines go into the log whatever happens; the error then goes on.
    struct Fin {
        const TExportClasseur& e;
        const TResultatExport& r;
        ~Fin() {
            LogLineArticle(r.log, QString());
            LogLineArticle(r.log, e.texteNombre + QString::number(e.compte ? e.compte() : r.lignes));
            LogLineArticle(r.log, QString());
            Encadrer(r.log, Clock::now(), e.texteFin);
        }
    } fin{e, r};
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
