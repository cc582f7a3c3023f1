#include "companion/core/DemarrageCompagnon.h"

#include "common/core/AccesChamps.h"
#include "common/core/ApplicationTerminate.h"
#include "common/core/ConfigBDE.h"
#include "common/core/DemarrageCommun.h"
#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MarqueOuverture.h"
#include "common/core/MessageDlg.h"
#include "common/core/MiseAJour.h"
#include "common/core/QrSigma.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesSysteme.h"
#include "platform/data/DbTypes.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "vendorlib/download/TelechargementVersion.h"

#include <QFileInfo>

namespace sap {
namespace {

const QString kParametrageAbsent = QStringLiteral(
    "Vous devez effectuer le paramétrage de votre entreprie dans l'application Brevalis ME Altora + avant "
    "de pouvoir utiliser l'add-on Service à la Personne - Avance immédiate de crédit d'impôt");

// The run stops here: the step has told why (or had nothing to tell).
int dcArret() {
    AppContext.compagnon.WErreur = true;
    return 1;
}

TSQuery& dcRouvrir(const char* nom) {
    TSQuery& q = MdBaseFactDev->Requete(QLatin1String(nom));
    q.Close();
    q.Open();
    return q;
}

// Steps 6 to 15: the database and what it holds, the password, the main window.
int dcSuite(const FenetresDemarrageCompagnon& f) {
    try {
        const QString location = cheminBDD();
        // The database the main program made, brought up to this version when it is older; the
        // companion never makes one.
        if (location.contains(QLatin1Char(':')) || QFileInfo::exists(location)) {
            VerifierFermetureBase(location);
            MettreAJourBasePrincipale(location);
        }
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
    } catch (const EAbort&) {
        return dcArret(); // the connection message is shown
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message());
        return dcArret();
    } catch (const SecretStore::ESecretError& e) {
        MessageDlgErreur(e.message());
        return dcArret();
    }
    dcRouvrir("QrEntreprise");
    // Before the settings objects read them: the run never starts with an empty folder.
    CompleterDossiersDocuments(DossiersDocuments());
    if (MdBaseFactDev->Requete(QStringLiteral("QrEntreprise")).IsEmpty()) {
        MessageDlgErreur(kParametrageAbsent);
        return dcArret();
    }
    TSQuery& parametres = dcRouvrir("QrParamGene");
    if (parametres.IsEmpty()) {
        MessageDlgErreur(kParametrageAbsent);
        return dcArret();
    }
    const bool motDePasse = TexteChamp(parametres, "APP_MDP") == QLatin1String("T");
    try {
        // The document folders and the other settings the shared screens read.
        CreerObjetsParametres();
    } catch (const EAbort&) {
        return dcArret();
    }
    if (motDePasse && f.connexion && !f.connexion())
        return dcArret();
    OuvertureApplication();
    if (Application::Terminated() || !f.fenetrePrincipale)
        return 0;
    return f.fenetrePrincipale();
}

} // namespace

void OuvertureApplication() {
    try {
        dcRouvrir("QrEntreprise");
    } catch (const EAbort&) {
        throw;
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message());
    }
}

QString cheminBDD() {
    return DatabaseLocation::location();
}

bool GestionEnCours(const QString& refus) {
    if (!processExists(QStringLiteral("Brevalis_ME.exe")))
        return false;
    MessageDlgErreur(refus);
    return true;
}

int DemarrerBrevalisSAP(const FenetresDemarrageCompagnon& f) {
    // With the embedded engine there is no service to start; a server's answer is not waited for.
    ServiceStart(QString(), QStringLiteral("FirebirdServerDefaultInstance"));
    auto& c = AppContext.compagnon;
    c.WErreur = false;
    c.WTestConn = false;
    c.Version.clear();
    WArretAppli = false;
    WFichierTrace = WorkFolder::file(QStringLiteral("debug.log"));
    const QSize ecran = f.tailleEcran ? f.tailleEcran() : QSize(1024, 600);
    AppContext.principale.WLargeurEcran = ecran.width();
    AppContext.principale.WHauteurEcran = ecran.height();
    int code = 1;
    if (!EcranSuffisant(ecran)) {
        code = dcArret();
    } else if (const auto verrou = ProgramLock::acquire(QStringLiteral("Brevalis_SAP")); !verrou) {
        MessageDlgErreur(QStringLiteral(
            "Brevalis SAP est déjà en cours d'exécution, une seule version peut être exécutée à la fois"));
        code = dcArret();
    } else {
        VerificationVersion v = VerificationVersion::Echec;
        {
            AttenteGuard attente(TFenetreAttente::Maj);
            v = VerifierVersionPubliee([] { return TelechargerVersion(); });
        }
        // A failed check says nothing here: the companion goes on with the version it has.
        c.WTestConn = v != VerificationVersion::Echec;
        if (c.WTestConn)
            c.Version = LireFichierVersion().derniereVersion;
        if (v == VerificationVersion::NouvelleVersion) {
            // The update is made by the main program; the companion never installs anything.
            MessageDlgInfo(
                QStringLiteral("Une mise à jour est disponible, vous devez lancer l'application Brevalis "
                               "ME Altora + pour la réaliser avant de continuer"));
            code = 0;
        } else {
            code = dcSuite(f);
        }
    }
    if (c.WErreur)
        Application::Terminate();
    return code;
}

} // namespace sap
