#pragma once
#include "common/ui/Navigation.h"

class QAbstractButton;
class QPushButton;
class QTabWidget;
class QWidget;
class TDataSet;
class TPlannerDatePicker;
class QDate;

// The list and detail actions the companion's windows share.
namespace sap {

// The query moved to its first, previous, next or last row.
void ActionBtnFirst(TDataSet& ds);
void ActionBtnPrior(TDataSet& ds);
void ActionBtnNext(TDataSet& ds);
void ActionBtnLast(TDataSet& ds);
// The companion's four navigation buttons (BtnFirst, BtnPrior, BtnNext, BtnLast): 30 × 30, the
// aqua arrows without a caption, their hints.
BoutonsNavigation::Options OptionsNavigation();
// The four navigation buttons by the query's position: the program's one navigation rule
// (common/ui/Navigation.h, EtatNavigation).
void ActionMajBoutons(const TDataSet* ds, QPushButton* first, QPushButton* prior, QPushButton* last,
                      QPushButton* next);
// While the query is being edited, "Etes-vous certain de vouloir annuler cette saisie ?"; yes
// throws away what was typed. Nothing in any other state.
void ActionAnnuler(TDataSet& ds);
// ActionAnnuler, the refused fields' frames cleared, then the list page, whatever the answer.
void ActionBtnAnnuler(TDataSet& ds, QTabWidget* pages, QWidget* fenetre);
// Back to the list page: a new or changed record still being edited asks "Voulez-vous enregistrer
// votre saisie ?" (yes clicks the save button, whose failure stops here; no throws the typing
// away and clears the refused fields' frames); a record not being edited goes back at once.
void ActionRetourListe(QWidget* fenetre, bool nouveau, bool modifie, TDataSet& ds,
                       QAbstractButton* enregistrer, QTabWidget* pages);
// The frames of the refused fields of the window cleared.
void HideValidatorForm(QWidget* fenetre);
// A click in a date field or a look-up list clears its own frame.
void OnClickPlannerDatePicker(QWidget* champ);
void OnClickDBComboBox(QWidget* champ);

// The check of a date typed in a date field of the search and period windows, the rules of
// common/ui/DateSaisie.h: with jour 0 a whole date, shown "dd/MM/yyyy"; with another day a month
// and an optional year ("03/2024", "3"), the date that day of that month (its last day when the
// month is shorter), shown "MM/yyyy". Refused, the field is framed with the balloon "Date saisie
// incorrecte", takes the focus back and the caller's action ends (EAbort); passed, the frame goes.
QDate ControleDate2(const QString& texte, TPlannerDatePicker* picker, int jour);

} // namespace sap
