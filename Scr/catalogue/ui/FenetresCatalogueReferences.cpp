#include "catalogue/ui/FenetresCatalogueReferences.h"

#include "catalogue/ui/FEcoPart.h"
#include "catalogue/ui/FFamille.h"
#include "catalogue/ui/FSousFamille.h"
#include "catalogue/ui/FUnite.h"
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
}
