#include "catalogue/core/ExportClasseur.h"

#include "common/core/LogTaches.h"
#include "platform/office/Workbook.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TChemins.h"

#include <QDir>
#include <stdexcept>

TExportClasseur ExportListeArticles() {
    return {QStringLiteral("log_export_articles-"),
            QStringLiteral("export_articles-"),
            QStringLiteral(" DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"),
            QStringLiteral(" FIN DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"),
            {QStringLiteral("Référence"), QStringLiteral("Libellé"), QStringLiteral("Type article"),
             QStringLiteral("Unité"), QStringLiteral("Prix d'achat (TTC)"),
             QStringLiteral("Code fournisseur"), QStringLiteral("Réf. fournisseur"),
             QStringLiteral("Gestion du stock"), QStringLiteral("Stock limite"),
             QStringLiteral("Libellé Tarif"), QStringLiteral("Tarif (prix de vente TTC)"),
             QStringLiteral("Description détaillée")}};
}

TExportClasseur ExportVentesAnnuelles() {
    return {QStringLiteral("log_export_articles-ventes-annuelles-"),
            // no hyphen before the stamp: the name users already know
            QStringLiteral("export_articles-ventes-annuelles"),
            QStringLiteral(" DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES (VENTES ANNUELLES)"),
            QStringLiteral(" FIN DU TRAITEMENT D'EXPORT DES ARTICLES (VENTES ANNUELLES)"),
            {QStringLiteral("Code Article"), QStringLiteral("Libellé"), QStringLiteral("Janvier"),
             QStringLiteral("Février"), QStringLiteral("Mars"), QStringLiteral("Avril"),
             QStringLiteral("Mai"), QStringLiteral("Juin"), QStringLiteral("Juillet"), QStringLiteral("Aout"),
             QStringLiteral("Septembre"), QStringLiteral("Octobre"), QStringLiteral("Novembre"),
             QStringLiteral("Décembre"), QStringLiteral("Cumul"), QStringLiteral("Moyenne")}};
}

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
    r.dossier = DossierExportXls();
    r.log = r.dossier + e.baseLog + stamp + QStringLiteral(".log");
    r.classeur = r.dossier + e.baseClasseur + stamp + QStringLiteral(".xlsx");
    if (chemins)
        chemins(r);
    Encadrer(r.log, debut, e.texteDebut);
    // The closing lines go into the log whatever happens; the error then goes on.
    struct Fin {
        const TExportClasseur& e;
        const TResultatExport& r;
        ~Fin() {
            LogLineArticle(r.log, QString());
            LogLineArticle(r.log, QStringLiteral("Nombre d'articles/prestations exportés         : ") +
                                      QString::number(r.lignes));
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
        for (int c = 0; c < ligne.size(); ++c)
            classeur.setText(r.lignes, c, ligne[c]);
        if (avancement)
            avancement(r.lignes, total);
    }
    classeur.save(r.classeur);
    if (chemins)
        chemins(r);
    return r;
}
