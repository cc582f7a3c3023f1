#include "catalogue/ui/FenetresCatalogueArticle.h"

#include "catalogue/core/MArticles.h"
#include "catalogue/ui/FAjoutModArticles_2.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

void InstallerFenetresCatalogueArticle() {
    EnregistrerOuvreur<TMdArticles>(QStringLiteral("TFrmAjoutModArticles_2"), [](QWidget*, TMdArticles* md) {
        if (!md)
            return;
        const int mode = md->TblArticles->State() == TDataSetState::dsInsert ? 1 : 0;
        CreerFicheSelect(FrmAjoutModArticles_2,
                         [md, mode] { return new TFrmAjoutModArticles_2(*md, nullptr, mode); });
    });
}

bool AjoutArticleDisponible() {
    return OuvreurDisponible(QStringLiteral("TFrmAjoutModArticles_2"));
}

void AjouterArticleCatalogue(QWidget* parent) {
    TMdArticles articles;
    articles.OuvrirArticles(QStringLiteral(" Where A.ACTIF = 'T'"));
    articles.TblArticles->Insert();
    OuvrirFenetre(QStringLiteral("TFrmAjoutModArticles_2"), articles, parent);
}
