#include "personalservices/ui/InstallationServicesPersonne.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "personalservices/ui/FAideDeclaNOVA.h"
#include "personalservices/ui/FEAttestationFiscaleSP.h"
#include "personalservices/ui/FLstFacturesSP.h"
#include "personalservices/ui/FSelAttestationFiscaleSP.h"
#include "printing/ui/FEditionOther.h"

#include <QPointer>

namespace {
QPointer<TFrmLstFacturesSP> FrmLstFacturesSP;
QPointer<TFrmAideDeclaNOVA> FrmAideDeclaNOVA;
QPointer<TFrmSelAttestationFiscaleSP> FrmSelAttestationFiscaleSP;
} // namespace

void InstallerFenetresServicesPersonne() {
    EnregistrerOuvreur(QStringLiteral("TFrmLstFacturesSP"), [](QWidget* parent) {
        CreerFicheSelect(FrmLstFacturesSP, [parent] { return new TFrmLstFacturesSP(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmAideDeclaNOVA"), [](QWidget* parent) {
        CreerFicheSelect(FrmAideDeclaNOVA, [parent] { return new TFrmAideDeclaNOVA(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmSelAttestationFiscaleSP"), [](QWidget* parent) {
        CreerFicheSelect(FrmSelAttestationFiscaleSP,
                         [parent] { return new TFrmSelAttestationFiscaleSP(parent); });
    });
    // The certificates' preview writes the PDF layout of the lines it shows (the year's).
    EnregistrerEtatPdf(
        QStringLiteral("FI"),
        {NomFichierEtat::Unique,
         [](const TValeursEtat& v) { return QStringLiteral("Attestation Fiscale - ") + v.Texte + ".pdf"; },
         [](QObject* owner, const TValeursEtat& v, bool noirEtBlanc) {
             auto etat = std::make_unique<TFrmEAttestationFiscaleSPPDF>(owner, noirEtBlanc, v.Texte);
             rpt::Report* report = etat->QRFactDev;
             return EditionConstruite{std::move(etat), report};
         }});
}
