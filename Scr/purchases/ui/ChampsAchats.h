#pragma once
#include <QString>
#include <initializer_list>

class QDialog;
class QPushButton;
class QWidget;
class TDataSet;
class TDataSource;
class TDBPlannerDatePicker;

// What the purchases' windows build the same way.
namespace ChampsAchats {
// A date picker bound to a column: its keys filtered and its text checked on leaving.
TDBPlannerDatePicker* ChampDate(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne);
// The control of that name in the window, focused (a radio group: its chosen item, else its first).
void Montrer(QWidget* fenetre, const QString& nom);
// Whether the dataset's current row is being inserted or edited.
bool EnSaisie(const TDataSet& ds);
// The tab order of the controls, in turn.
void Tabulation(std::initializer_list<QWidget*> ordre);
// The hint setting of the general settings.
bool Bulles();
} // namespace ChampsAchats
