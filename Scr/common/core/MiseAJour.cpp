#include "common/core/MiseAJour.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/BibliothequeKelvost.h"
#include "common/core/MessageDlg.h"
#include "vendorlib/Kelvost.h"

bool VerifierMiseAJour() {
    const BibliothequeKelvost::Export e = BibliothequeKelvost::charger("DownLoadHTTPS");
    if (!e.bibliothequeChargee) {
        MessageDlgErreur(BibliothequeKelvost::messageFichierManquant());
        Application::Terminate();
        return false;
    }
    const auto telecharger = reinterpret_cast<DownLoadHTTPSProc>(e.fonction);
    if (telecharger && telecharger())
        return true;
    MessageDlgErreur(
        QStringLiteral("Vérification de la mise à jour impossible, veuillez vérifier votre connexion "
                       "internet ou contacter votre administrateur"));
    return false;
}
