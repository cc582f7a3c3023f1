#include "payments/ui/FenetresPaiements.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/ServicesBanques.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/ServicesReglements.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "payments/core/MModePaiement.h"
#include "payments/ui/FAjoutModBanque.h"
#include "payments/ui/FAjoutModPai.h"
#include "payments/ui/FAlerteFactures.h"
#include "payments/ui/FBanque.h"
#include "payments/ui/FBordereau.h"
#include "payments/ui/FControleRecette.h"
#include "payments/ui/FEBordereau.h"
#include "payments/ui/FEncaisFA.h"
#include "payments/ui/FFacturesReglees.h"
#include "payments/ui/FListeAttVal.h"
#include "payments/ui/FListeBanque.h"
#include "payments/ui/FListeReglement.h"
#include "payments/ui/FListeReglementEff.h"
#include "payments/ui/FLstVirement.h"
#include "payments/ui/FModePaiement.h"
#include "payments/ui/FRelance.h"
#include "payments/ui/FRgltAAffecter.h"
#include "payments/ui/FSelBanque.h"

#include <QPointer>

namespace {
QPointer<TFrmModePaiement> FrmModePaiement;
QPointer<TFrmListeBanque> FrmListeBanque;
QPointer<TFrmBanque> FrmBanque;
QPointer<TFrmBordereau> FrmBordereau;
QPointer<TFrmLstVirement> FrmLstVirement;
QPointer<TFrmAjoutModPai> FrmAjoutModPaiSeul;
QPointer<TFrmControleRecette> FrmControleRecette;
QPointer<TFrmListeReglement> FrmListeReglement;
QPointer<TFrmAlerteFactures> FrmAlerteFactures;
QPointer<TFrmListeReglementEff_2> FrmListeReglementEff;
QPointer<TFrmRelance> FrmRelance;
QPointer<TFrmListeAttVal> FrmListeAttVal;
QPointer<TFrmFacturesReglees> FrmFacturesReglees;

// The invoice's payment dialogs that the sales documents' cash-in opens. The deposit's belong to
// the deposits' windows.
class TServicesReglementsFenetres : public IServicesReglements {
public:
    bool FactureDisponible() const override { return true; }
    std::optional<ChoixEncaissement> ChoisirEncaissement() override { return ::ChoixEncaissement(); }
    double EncaisserFacture(bool seul) override {
        const double montant = ::EncaisserFacture(seul);
        RafraichirTableauBordSiModifie();
        return montant;
    }
    void RgltAAffecter(const QString& cliCode, const QString& numFacture, const QString& numAcompte,
                       const QString& type, bool) override {
        {
            TFrmRgltAAffecter f(nullptr, MdBaseFactDev->Cds(QStringLiteral("CdsRecette")),
                                MdBaseFactDev->Cds(QStringLiteral("CdsRgltRecette")),
                                type == QLatin1String("AC") ? 1 : 0, type, numAcompte, numFacture, cliCode);
            f.exec();
        }
        RafraichirTableauBordSiModifie();
    }
};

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
    EnregistrerOuvreur(QStringLiteral("TFrmControleRecette"), [](QWidget* parent) {
        CreerFicheSelect(FrmControleRecette, [parent] {
            return new TFrmControleRecette(MdBaseFactDev->Requete(QStringLiteral("QrControleCoherence")),
                                           parent);
        });
    });
    fpEnregistrer("TFrmListeReglement", FrmListeReglement);
    EnregistrerOuvreur(QStringLiteral("TFrmAlerteFactures"), [](QWidget* parent) {
        CreerFicheSelect(FrmAlerteFactures, [parent] {
            return new TFrmAlerteFactures(MdBaseFactDev->Cds(QStringLiteral("CdsFactures")),
                                          MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDV")),
                                          MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp")), parent);
        });
    });
    fpEnregistrer("TFrmListeReglementEff_2", FrmListeReglementEff);
    fpEnregistrer("TFrmRelance", FrmRelance);
    fpEnregistrer("TFrmListeAttVal", FrmListeAttVal);
    // The wizard's steps come and go within one run that step 1 leads.
    EnregistrerOuvreur(QStringLiteral("TFrmFacturesReglees"),
                       [](QWidget* parent) { TFrmFacturesReglees::Executer(FrmFacturesReglees, parent); });

    // The quick adds: a module of their own for the time of the entry, which inserts the new row
    // itself; the caller then reads its own list again.
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModPai"), [](QWidget* parent) {
        TMdModePaiement md;
        CreerFicheSelect(FrmAjoutModPaiSeul, [&] { return new TFrmAjoutModPai(md, 1, parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModBanque"),
                       [](QWidget* parent) { AjouterPosteTresorerie(parent); });

    InstallerServicesBanques(std::make_shared<TServicesBanquesFenetres>());
    InstallerServicesReglements(std::make_shared<TServicesReglementsFenetres>());
    InstallerEtatsBordereau();
}
