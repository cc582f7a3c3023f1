#include "catalogue/ui/FenetresCatalogueArticle.h"

#include "catalogue/core/MArticles.h"
#include "catalogue/ui/FAjoutModArticles_2.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

void InstallerFenetresCatalogueArticle() {
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModArticles_2"), [](QWidget*) {
        if (!MdArticles)
            return;
        const int mode = MdArticles->TblArticles->State() == TDataSetState::dsInsert ? 1 : 0;
        CreerFicheSelect(FrmAjoutModArticles_2, [mode] { return new TFrmAjoutModArticles_2(nullptr, mode); });
    });
}
