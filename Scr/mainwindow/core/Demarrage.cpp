#include "mainwindow/core/Demarrage.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MarqueOuverture.h"
#include "common/core/MessageDlg.h"
#include "common/core/MiseAJour.h"
#include "common/core/QrSigma.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/Sablier.h"
#include "db/CreationBase.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "mainwindow/core/MiseAJourInstalleur.h"
#include "platform/data/DbTypes.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/ProgramLock.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TParamGeneraux.h"

#include <QSettings>
#include <cstdio>

namespace {

const QString kErreurDroits = QStringLiteral("ERR -1004 (Windows),");
const QString kSiPersiste = QStringLiteral(" Si le problème persiste contactez Brevalis.");

void Arreter(const QString& message) {
    WArretAppli = true;
    MessageDlgErreur(kErreurDroits + message + kSiPersiste);
}

bool ValeurInstallation(const QSettings& s, const char* nom) {
    return s.value(QStringLiteral("product_installation/") + QLatin1String(nom), false).toBool();
}

// Step 9: the offer of a newer version, the backup and restore before it, the download and the
// hand-over to the installer. True when the run ends for the installer.
bool OffreMiseAJour(const FenetresDemarrage& f) {
    const FichierVersion v = LireFichierVersion();
    AppContext.demarrage.WDerniereVersion = v.derniereVersion;
    AppContext.demarrage.WNomInstalleur = v.nomInstalleur;
    if (!NouvelleVersionDisponible(v))
        return false;
    if (!MessageDlgInfoAsk(
            QStringLiteral("Une nouvelle version d'Brevalis me plus récente existe, voulez-vous la "
                           "télécharger et l'installer maintenant ?"),
            QString())) {
        MessageDlgInfo(
            QStringLiteral("Attention, les mises à jour peuvent intégrer des évolutions législatives, "
                           "ne tardez pas à les installer."));
        return false;
    }
    try {
        // The installer starts from a database just backed up and rebuilt from that backup; when
        // either fails the download does not happen: the user keeps the current version.
        if (!SauvegardeEtRestaurationAvantMiseAJour())
            return false;
        if (!f.telechargerMiseAJour)
            return false;
        QString installeur;
        if (!f.telechargerMiseAJour(installeur))
            return false;
        if (auto s = UserSettings::open(); s && !s->childGroups().isEmpty()) {
            s->setValue(QStringLiteral("product_installation/Mise A Jour"), true);
            s->sync();
        }
        LancerInstalleur(installeur);
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        MessageDlgErreur(
            QStringLiteral("Téléchargement de la mise à jour impossible, veuillez vérifier votre "
                           "connexion internet ou contacter votre administrateur"));
        return false;
    }
}

// Steps 10 to 14 and 16 to 18; the main window's exit code, or 1 when the run stopped.
int SuiteDemarrage(const FenetresDemarrage& f) {
    const QString location = DatabaseLocation::location();
    try {
        // Before anything opens the database or makes a new one in its place.
        NettoyerRestaurationInterrompue(location);
        VerifierFermetureBase(location);
        if (!CreerBaseDonneesSiAbsente(location))
            MettreAJourBasePrincipale(location);
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
    } catch (const EAbort&) {
        return 1;
    } catch (const EDatabaseError& e) {
        Arreter(e.message());
        return 1;
    } catch (const SecretStore::ESecretError& e) {
        // The server's password cannot be read: the message says how to get it back.
        WArretAppli = true;
        MessageDlgErreur(e.message());
        return 1;
    }
    if (auto s = UserSettings::open()) {
        AppContext.demarrage.WNouveautes = ValeurInstallation(*s, "Nouveautes");
        AppContext.demarrage.WNouveautesSAP = ValeurInstallation(*s, "Nouveautes SAP");
    }
    // Before the settings objects read them: the run never starts with an empty folder.
    CompleterDossiersDocuments(DossiersDocumentsBrevalisME());
    try {
        // A missing settings object would leave every reader without its settings: the start stops.
        CreerObjetsParametres();
    } catch (const EAbort&) {
        WArretAppli = true;
        return 1;
    }
    TSQuery& entreprise = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    entreprise.Close();
    entreprise.Open();
    if (!AppContext.demarrage.WNouveautes && f.nouveautes)
        f.nouveautes();
    if (entreprise.IsEmpty()) {
        if (!f.assistantParametrage) {
            std::printf("Brevalis_ME : base de données %s ouverte, aucune entreprise n'est encore "
                        "paramétrée\n",
                        qPrintable(location));
            return 0;
        }
        if (!f.assistantParametrage() || AppContext.installation.WDonneesImportees)
            return 0; // abandoned, or the user starts again on the restored or imported data
        entreprise.Close();
        entreprise.Open();
        if (entreprise.IsEmpty())
            return 0;
        // The wizard leaves the start of the day's checks to the start-up: they run once.
        ControlesDemarrage();
    } else {
        TSQuery& sp = MdBaseFactDev->Requete(QStringLiteral("QrRechParamSP"));
        sp.Close();
        sp.Open();
        const bool sap = !sp.IsEmpty() && (sp.FieldByName("SP_AGR_SIMPLE").AsString() == "T" ||
                                           sp.FieldByName("SP_AGR_QUALITE").AsString() == "T");
        if (sap && !AppContext.demarrage.WNouveautesSAP && f.messageInfoSAP)
            f.messageInfoSAP();
        if (ParamGene->AppMdp() && f.connexion && !f.connexion())
            return 0;
        ControlesDemarrage();
    }
    if (WArretAppli || Application::Terminated() || !f.fenetrePrincipale)
        return WArretAppli ? 1 : 0;
    return f.fenetrePrincipale();
}

} // namespace

QStringList DossiersDocumentsBrevalisME() {
    return DossiersDocuments() << QStringLiteral("Contrats");
}

void MiseAJourSurDemande() {
    AttenteGuard attente(TFenetreAttente::Maj);
    if (!VerifierMiseAJour())
        return;
    if (NouvelleVersionDisponible(LireFichierVersion()))
        MessageDlgInfo(QStringLiteral("Une nouvelle version d'Brevalis ") + kEditionBrevalis +
                       QStringLiteral(" est disponible, "
                                      "elle sera téléchargée automatiquement à votre prochaine ouverture de "
                                      "l'application"));
    else
        MessageDlgInfo(QStringLiteral("Votre version d'Brevalis ") + kEditionBrevalis +
                       QStringLiteral(" est à jour"));
}

int DemarrerBrevalisME(const FenetresDemarrage& f) {
    WFichierTrace = WorkFolder::file(QStringLiteral("debug.log"));
    WModeTrace = false;
    WArretAppli = false;
    AppContext.installation.WDonneesImportees = false;
    const QSize ecran = f.tailleEcran ? f.tailleEcran() : QSize(1024, 600);
    AppContext.principale.WHauteurEcran = ecran.height();
    AppContext.principale.WLargeurEcran = ecran.width();
    WorkFolder::path(); // made when missing
    if (!EcranSuffisant(ecran)) {
        Application::Terminate();
        return 1;
    }
    // One copy at a time; the lock also tells the companion that this program runs.
    const auto verrou = ProgramLock::acquire(QStringLiteral("Brevalis_ME"));
    if (!verrou) {
        MessageDlgErreur(QStringLiteral(
            "Désolé...,Nous ne parvenons pas à démarrer Brevalis ME. Une seule version d'Brevalis ME peut "
            "être "
            "exécutée à la fois. Vérifiez si une ature version est en cours d'exécution ou essayez de "
            "redémarrer votre ordinateur."));
        return 1;
    }
    {
        AttenteGuard attente(TFenetreAttente::Maj);
        VerifierMiseAJour();
    }
    if (!Application::Terminated() && OffreMiseAJour(f))
        return 0;
    int code = 1;
    if (!Application::Terminated())
        code = SuiteDemarrage(f);
    if (WArretAppli)
        Application::Terminate();
    return WArretAppli ? 1 : code;
}
