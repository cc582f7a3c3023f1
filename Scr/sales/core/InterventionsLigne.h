#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>

class TDataSet;
class TMdFactures;

// The interventions of one personal-services line billed in detail (TFrmIntervention): the
// module's CdsInterventions filtered on the current line by the line dialog.

// The unit of the interventions added in the window: hours (0) when the line's current
// intervention counts hours, days (1) for days and flat rates alike.
int UniteNouvellesInterventions(int uniteCourante);
// The window's heading over the grid for that unit.
QString EnTeteInterventions(int unite);
// The worker of a new intervention: the default one of the personal-services settings when they
// are one row, else none.
QString IntervenantParDefaut();
// "Ajouter Intervenants": a new row for the current line, left in insert.
void AjouterIntervention(TMdFactures& md, int unite);
// "Valider": every row has its worker and date (each row's start date takes its date), a line
// of some quantity has no row without duration and their durations make the line's quantity.
// The first failure; the rows walked keep their start dates.
Controle ControleInterventions(TDataSet& interventions, double quantiteLigne);
