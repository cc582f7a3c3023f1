// The catalogue's windows.
#include "catalogue/core/MArticles.h"
#include "catalogue/core/VentesAnnuelles.h"
#include "catalogue/ui/FArtVentesAnn.h"
#include "catalogue/ui/FArticles.h"
#include "catalogue/ui/FAttenteExportProduit.h"
#include "catalogue/ui/FMemoImport.h"
#include "catalogue/ui/FSelArticles.h"
#include "common/core/LogTaches.h"
#include "gallery/Galerie.h"
#include "platform/os/WorkFolder.h"

#include <QDate>

BRV_GALERIE(TFrmArticles, [] { return std::make_unique<TFrmArticles>(); });
BRV_GALERIE(TFrmSelArticles, [] { return std::make_unique<TFrmSelArticles>(false, QString()); });
BRV_GALERIE(TFrmAttenteExportProduit, [] {
    auto w = std::make_unique<TFrmAttenteExportProduit>();
    w->Compteurs(1250, 2400);
    w->StepProgress(52);
    return w;
});
BRV_GALERIE(TFrmAttenteExportCalculTarif, [] {
    auto w = std::make_unique<TFrmAttenteExportCalculTarif>();
    w->Compteurs(12, 40);
    w->StepProgress(30);
    return w;
});
BRV_GALERIE(TFrmMemoImport, [] {
    const QString log = WorkFolder::file(QStringLiteral("log_export_articles-galerie.log"));
    SupprimerFichier(log);
    const QString tirets(75, u'-');
    for (const QString& l :
         {tirets,
          QStringLiteral("14/03/2025 09:15:02 DEBUT DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"),
          tirets, QString(), QStringLiteral("Nombre d'articles/prestations exportés         : 42"), QString(),
          tirets, QStringLiteral("14/03/2025 09:15:03 FIN DU TRAITEMENT D'EXPORT DES ARTICLES / PRESTATIONS"),
          tirets})
        LogLineArticle(log, l);
    return std::make_unique<TFrmMemoImport>(
        nullptr, QStringLiteral("Résultat de l'exportation des articles/prestations"), log);
});
BRV_GALERIE(TFrmArtVentesAnn, [] {
    // the module goes with the window, after it
    auto* md = new TMdArticles;
    CalculerVentesAnnuelles(*md->CdsArtVentesAnn, QDate(2024, 1, 1), QDate(2024, 12, 31));
    auto w = std::make_unique<TFrmArtVentesAnn>(md);
    md->setParent(w.get());
    return w;
});
