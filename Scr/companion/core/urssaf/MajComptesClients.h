#pragma once
#include "companion/core/urssaf/UClasses.h"

#include <QString>
#include <QStringList>
#include <memory>

// The refresh of the registered clients' account states: the registered-clients window's
// "METTRE A JOUR" and the companion's start-up refresh. One token serves the whole run; the
// calls are made one after the other; a call that refuses ends the run where it stands, the
// states already stored staying stored.

// What the progress window shows of a run (TFrmAttenteAICI), given by the window layer.
class IAttenteComptes {
public:
    virtual ~IAttenteComptes() = default;
    // Shown, its bar at 0 out of 100.
    virtual void Progress(int total) = 0;
    // The bar's position (0 to 100), then the counts in their picture ("-" for none).
    virtual void StepProgress(int position) = 0;
    virtual void Avancement(const QString& traites, const QString& total) = 0;
};

// The bar's position after `traites` clients of `total`: the percentage rounded to the nearest
// whole number, halves to the even neighbour; 100 for an empty run.
int PositionAvancement(int traites, int total);
// A count as the progress window shows it ("### ##0;### ##0;-").
QString TexteCompte(int n);

// The token of a refresh run on the user's credentials: without a client id, or when no token
// comes, the error box and a silent abort (nothing shown, nothing stored).
std::unique_ptr<JetonOperation> JetonMajComptes(TClientUrssaf& client);

// One run over the clients given, in their order: each one's registration read again, no call
// for a client without identifier nor, with the option SAP_COMPTE_KO, for an activated one
// (principale: the companion's start-up routine, else the window's). The log is named when the
// run starts.
RafraichissementStatuts MajComptesClients(TClientUrssaf& client, IModuleUrssaf& module, JetonOperation& jeton,
                                          const QStringList& cliCodes, bool principale,
                                          IAttenteComptes* attente);

// The end of a run: "Aucun changement de statut pour vos clients", or the offer of its log.
void ConclureMajComptes(const RafraichissementStatuts& run, const FenetresUrssaf& fenetres);
