#include "companion/ui/ProgrammeBrevalisSAP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/TFrmLoginAE.h"
#include "companion/core/MBaseFactDevSAP.h"
#include "companion/core/MEnvoyerMail.h"
#include "companion/core/OuvreursCompagnon.h"
#include "companion/core/SauvegardeCompagnon.h"
#include "companion/ui/FEnvoyerMailUrssaf.h"
#include "companion/ui/FParametrageSAP.h"
#include "companion/ui/FPrincipale.h"
#include "companion/ui/FTableauDeBord.h"
#include "documents/ui/InstallationDocuments.h"
#include "personalservices/ui/InstallationServicesPersonne.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/FinSurSignal.h"
#include "platform/ui/Application.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSelectionDateFact.h"
#include "settings/objects/TParamGeneraux.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

namespace sap {
namespace {
QPointer<TFrmParametrageSAP> FrmParametrageSAP;
QPointer<TFrmTableauDeBord> FrmTableauDeBord;
QPointer<TFrmEnvoyerMailUrssaf> FrmEnvoyerMailUrssaf;
} // namespace

void InstallerFenetresBrevalisSAP() {
    InstallerFenetresDocuments();
    InstallerFenetresServicesPersonne();
    EnregistrerOuvreur(Ouvreurs::ParametrageSAP, [](QWidget* parent) {
        CreerFicheSelect(FrmParametrageSAP, [parent] { return new TFrmParametrageSAP(parent); });
    });
    EnregistrerOuvreur(Ouvreurs::TableauDeBord, [](QWidget* parent) {
        CreerFicheSelect(FrmTableauDeBord, [parent] { return new TFrmTableauDeBord(parent); });
    });
    EnregistrerOuvreur<MailUrssafClient>(
        Ouvreurs::EnvoyerMailUrssaf, [](QWidget* parent, MailUrssafClient* mail) {
            if (!mail || mail->cliCode.isEmpty())
                return;
            CreerFicheSelect(FrmEnvoyerMailUrssaf, [&] {
                return new TFrmEnvoyerMailUrssaf(
                    mail->cliCode, mail->objet.isEmpty() ? kObjetMailUrssaf : mail->objet,
                    mail->typeDocument.isEmpty() ? kTypeMailUrssaf : mail->typeDocument, parent);
            });
        });
    // The credit notes of a cancelled request's invoice: the sales dialogs with the companion's texts.
    DialoguesAnnulationFenetres() = {
        .SelectDateFact =
            [](const QString& type) {
                return ::SelectDateFact(type, QApplication::activeWindow(), Programme::BrevalisSAP);
            },
        .SaisieNumFact =
            [](const QString& type) {
                return ::SaisieNumFact(type, QApplication::activeWindow(), Programme::BrevalisSAP);
            },
    };
}

FenetresDemarrageCompagnon PreparerFenetresBrevalisSAP() {
    InstallerFenetresBrevalisSAP();
    FenetresDemarrageCompagnon f;
    f.tailleEcran = [] {
        const QScreen* ecran = QGuiApplication::primaryScreen();
        return ecran ? ecran->size() : QSize();
    };
    f.connexion = [] {
        return Connexion(
            [] {
                TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrParamGene"));
                return q.Active() && !q.IsEmpty() ? TexteChamp(q, "PWD") : QString();
            },
            ParamGene->AppBulleAide());
    };
    // Each close of the main window backs the database up.
    AppContext.compagnon.fermeturePrincipale = [] { SauvegarderCompagnon(); };
    f.fenetrePrincipale = [] {
        QPointer<TFrmPrincipale> principale = new TFrmPrincipale;
        principale->show();
        const int code = QApplication::exec();
        delete principale.data();
        return code;
    };
    return f;
}

int ExecuterBrevalisSAP(const FenetresDemarrageCompagnon& fenetres) {
    int code = 1;
    if (!TApplication::Deliver([&] {
            code = DemarrerBrevalisSAP(fenetres);
            return true;
        }))
        return 1;
    return code;
}

namespace {
[[noreturn]] void psTerminer(int) {
    FbDriver::shutdownEngine();
    std::fflush(nullptr);
    std::_Exit(0);
}
} // namespace

void InstallerFinSurSignalCompagnon() {
    FinSurSignal::installer(psTerminer);
    FbDriver::setEngineStartedHook(&FinSurSignal::reprendre);
}

} // namespace sap
