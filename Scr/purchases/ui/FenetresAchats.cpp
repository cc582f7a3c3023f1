#include "purchases/ui/FenetresAchats.h"

#include "common/core/QrSigma.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "purchases/ui/FAjoutModFour.h"
#include "purchases/ui/FCatJur.h"
#include "purchases/ui/FFournisseurs.h"

#include <QPointer>

namespace {
QPointer<TFrmCatJur> FrmCatJur;
QPointer<TFrmFournisseurs> FrmFournisseurs;

template <class T> void faEnregistrer(const char* nom, QPointer<T>& instance) {
    EnregistrerOuvreur(QString::fromLatin1(nom), [&instance](QWidget* parent) {
        CreerFicheSelect(instance, [parent] { return new T(parent); });
    });
}
} // namespace

void InstallerFenetresAchats() {
    faEnregistrer("TFrmCatJur", FrmCatJur);
    faEnregistrer("TFrmFournisseurs", FrmFournisseurs);
    // The quick adds of the other windows: a module of their own for the time of the entry; the
    // caller reads its own list again afterwards.
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModCatJur"), [](QWidget* parent) { AjouterCatJur(parent); });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFour"),
                       [](QWidget* parent) { AjouterFournisseur(parent); });
}
