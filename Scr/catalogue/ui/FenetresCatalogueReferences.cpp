#include "catalogue/ui/FenetresCatalogueReferences.h"

#include "catalogue/core/MArticles.h"
#include "catalogue/core/MSousFamille.h"
#include "catalogue/ui/FAjoutModArticles_2.h"
#include "catalogue/ui/FAjoutModFamille.h"
#include "catalogue/ui/FAjoutModSousFamille.h"
#include "catalogue/ui/FAjoutModUnite.h"
#include "catalogue/ui/FEcoPart.h"
#include "catalogue/ui/FFamille.h"
#include "catalogue/ui/FSousFamille.h"
#include "catalogue/ui/FUnite.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

namespace {
QPointer<TFrmUnite> FrmUnite;
QPointer<TFrmFamille> FrmFamille;
QPointer<TFrmSousFamille> FrmSousFamille;
QPointer<TFrmEcoPart> FrmEcoPart;

template <class T> void enregistrer(const char* nom, QPointer<T>& instance) {
    EnregistrerOuvreur(QString::fromLatin1(nom), [&instance](QWidget* parent) {
        CreerFicheSelect(instance, [parent] { return new T(parent); });
    });
}
} // namespace

void InstallerFenetresCatalogueReferences() {
    enregistrer("TFrmUnite", FrmUnite);
    enregistrer("TFrmFamille", FrmFamille);
    enregistrer("TFrmSousFamille", FrmSousFamille);
    enregistrer("TFrmEcoPart", FrmEcoPart);

    // The quick adds of the article editor.
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModUnite"), [](QWidget* parent) { AjouterUnite(parent); });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFamille"),
                       [](QWidget* parent) { AjouterFamille(parent); });
    EnregistrerOuvreur<TMdArticles>(
        QStringLiteral("TFrmAjoutModSousFamille"), [](QWidget* parent, TMdArticles* article) {
            // A new sub-family of the family the article has (the editor passes its module).
            const QString famille =
                article ? article->TblArticles->FieldByName(QStringLiteral("FAMILLE")).AsString() : QString();
            TMdSousFamille md;
            md.Ouvrir();
            md.Tbl->Insert();
            TFrmAjoutModSousFamille frm(&md, 1, famille, parent);
            frm.exec();
        });
}
