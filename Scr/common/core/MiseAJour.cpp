#include "common/core/MiseAJour.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/BibliothequeKelvost.h"
#include "common/core/DemarrageCommun.h"
#include "common/core/MessageDlg.h"
#include "platform/os/WorkFolder.h"
#include "vendorlib/Kelvost.h"

VerificationVersion VerifierVersionPubliee(const std::function<bool()>& telecharger) {
    // The file is written into the work folder: on a machine where nothing ran yet it is made
    // first, or the download could not even start.
    WorkFolder::path();
    if (!telecharger || !telecharger())
        return VerificationVersion::Echec;
    const FichierVersion v = LireFichierVersion();
    if (!v.valide)
        return VerificationVersion::Echec;
    return NouvelleVersionDisponible(v) ? VerificationVersion::NouvelleVersion : VerificationVersion::AJour;
}

bool VerifierMiseAJour() {
    const BibliothequeKelvost::Export e = BibliothequeKelvost::charger("DownLoadHTTPS");
    if (!e.bibliothequeChargee) {
        MessageDlgErreur(BibliothequeKelvost::messageFichierManquant());
        Application::Terminate();
        return false;
    }
    const auto telecharger = reinterpret_cast<DownLoadHTTPSProc>(e.fonction);
    if (VerifierVersionPubliee([telecharger] { return telecharger && telecharger(); }) !=
        VerificationVersion::Echec)
        return true;
    MessageDlgErreur(
        QStringLiteral("Vérification de la mise à jour impossible, veuillez vérifier votre connexion "
                       "internet ou contacter votre administrateur"));
    return false;
}
