#include "payments/ui/FenetresPaiements.h"

#include "common/core/ServicesBanques.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "payments/core/MModePaiement.h"
#include "payments/ui/FAjoutModBanque.h"
#include "payments/ui/FAjoutModPai.h"
#include "payments/ui/FBanque.h"
#include "payments/ui/FBordereau.h"
#include "payments/ui/FEBordereau.h"
#include "payments/ui/FListeBanque.h"
#include "payments/ui/FLstVirement.h"
#include "payments/ui/FModePaiement.h"
#include "payments/ui/FSelBanque.h"

#include <QPointer>

namespace {
QPointer<TFrmModePaiement> FrmModePaiement;
QPointer<TFrmListeBanque> FrmListeBanque;
QPointer<TFrmBanque> FrmBanque;
QPointer<TFrmBordereau> FrmBordereau;
QPointer<TFrmLstVirement> FrmLstVirement;
QPointer<TFrmAjoutModPai> FrmAjoutModPaiSeul;

template <class T> void fpEnregistrer(const char* nom, QPointer<T>& instance) {
    EnregistrerOuvreur(QString::fromLatin1(nom), [&instance](QWidget* parent) {
        CreerFicheSelect(instance, [parent] { return new T(parent); });
    });
}
} // namespace

void InstallerFenetresPaiements() {
    fpEnregistrer("TFrmModePaiement", FrmModePaiement);
    fpEnregistrer("TFrmListeBanque", FrmListeBanque);
    fpEnregistrer("TFrmBanque", FrmBanque);
    fpEnregistrer("TFrmBordereau", FrmBordereau);
    fpEnregistrer("TFrmLstVirement", FrmLstVirement);

    // The quick adds: a module of their own for the time of the entry, which inserts the new row
    // itself; the caller then reads its own list again.
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModPai"), [](QWidget* parent) {
        TMdModePaiement md;
        CreerFicheSelect(FrmAjoutModPaiSeul, [&] { return new TFrmAjoutModPai(md, 1, parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModBanque"),
                       [](QWidget* parent) { AjouterPosteTresorerie(parent); });

    InstallerServicesBanques(std::make_shared<TServicesBanquesFenetres>());
    InstallerEtatsBordereau();
}
