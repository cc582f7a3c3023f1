#include "companion/core/urssaf/MajComptesClients.h"

#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "companion/core/urssaf/ModuleUrssaf.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/DbTypes.h"

#include <QHash>
#include <cfenv>
#include <cmath>

int PositionAvancement(int traites, int total) {
    if (total <= 0)
        return 100;
    // A half is exact in binary: the current rounding mode, to nearest, takes it to the even side.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const long p = std::lrint(double(traites) * 100.0 / double(total));
    std::fesetround(mode);
    return int(p);
}

QString TexteCompte(int n) {
    return core::formatFloat(QStringLiteral("### ##0;### ##0;-"), n);
}

std::unique_ptr<JetonOperation> JetonMajComptes(TClientUrssaf& client) {
    return client.JetonUrssafOuAbandon(
        QStringLiteral("Vous devez renseigner dans le paramétrage des services à la personne "
                       "votre client-id et client-secret fournis par l'Urssaf"),
        QStringLiteral(" ERR-SAPMAJCPT-CLI Abandon de la mise à jour des comptes client"));
}

RafraichissementStatuts MajComptesClients(TClientUrssaf& client, IModuleUrssaf& module, JetonOperation& jeton,
                                          const QStringList& cliCodes, bool principale,
                                          IAttenteComptes* attente) {
    RafraichissementStatuts run;
    run.fichierLog = NomLogTache(QLatin1String(NomsLogTaches::MajStatutClient));
    const int total = int(cliCodes.size());
    if (attente) {
        attente->Progress(total);
        attente->Avancement(TexteCompte(0), TexteCompte(total));
    }
    const bool seulementKO = module.CompteKO();
    // The registrations read once; a client whose state a call wrote is read again.
    QHash<QString, EtatInscription> stockes;
    for (const EtatInscription& e : module.ClientsInscrits())
        stockes.insert(e.cliCode, e);
    int traites = 0;
    for (const QString& code : cliCodes) {
        const auto e = stockes.constFind(code);
        const QString etat = e != stockes.constEnd() ? e->etat.trimmed() : QString();
        const bool inscrit = e != stockes.constEnd() && !e->idClient.trimmed().isEmpty();
        const bool aRafraichir = !seulementKO || etat == QLatin1String("KO") || etat.isEmpty();
        if (inscrit && aRafraichir) {
            const EtatInscription stocke = *e;
            const int ecritures = run.ecritures;
            if (principale)
                client.ObtenirStatutClientPrincipale(jeton, stocke.idClient, stocke.etat, run, code, &stocke);
            else
                client.ObtenirStatutClient(jeton, stocke.idClient, stocke.etat, run, code, &stocke);
            if (run.ecritures != ecritures) {
                if (const std::optional<EtatInscription> relu = module.EtatClient(code))
                    stockes.insert(code, *relu);
                else
                    stockes.remove(code);
            }
        }
        ++traites;
        if (attente) {
            attente->StepProgress(PositionAvancement(traites, total));
            attente->Avancement(TexteCompte(traites), TexteCompte(total));
        }
    }
    return run;
}

void ConclureMajComptes(const RafraichissementStatuts& run, const FenetresUrssaf& fenetres) {
    if (run.xCompteurMajCompte < 1) {
        MessageDlgInfo(QStringLiteral("Aucun changement de statut pour vos clients"));
        return;
    }
    if (MessageDlgInfoAsk(QStringLiteral("Voulez-vous afficher les résultats du traitement ?"), QString()) &&
        fenetres.memoImport)
        fenetres.memoImport(QStringLiteral("résultat de la mise à jour de vos comptes clients"),
                            run.fichierLog);
}
