#pragma once
#include <QDate>
#include <QList>

// The one automatic choice of the current fiscal year among the open ones (EX_CLOTURE 'F', by
// start date). The start-of-day checks, the document openers and the fiscal-year commands all
// choose with it, so that one database always gives the same current year.

// An open fiscal year as QrExercice reads it.
struct ExerciceOuvert {
    int id = 0;
    QDate debut;            // DT_DEB_EX
    QDate fin;              // DT_FIN_EX
    bool parDefaut = false; // EX_DEFAULT 'T'
};

// The open years, QrExercice closed and reopened, in its order (by start date).
QList<ExerciceOuvert> ExercicesOuverts();

enum class IssueChoixExercice {
    Choisi,      // WExercice, WDtDebEx and WDtFinEx hold the chosen year
    AucunOuvert, // no open year: nothing changed
    Annule,      // the user cancelled the selection dialog: nothing changed
};

// One open year: it is taken, then the end-date check. Several: the first flagged EX_DEFAULT
// is taken without the check; none flagged, the user picks one in the selection dialog of the
// books. No open year or a cancelled selection leave the current year as it was: each caller
// says what that means for it.
IssueChoixExercice ChoisirExerciceOuvert();

// The start of the day's choice: with no open year the user is told and the fiscal-years window
// opens, then the choice is made again; no year in the end, or a cancelled selection, leaves
// WExercice at 0 (and the two dates empty).
void ChoixExercice();

// The information shown when the chosen year's end has passed by more than one day: a year ending
// on 31 December (at midnight) gives it from 1 January.
void ControleFinExercice();
