#pragma once
#include <QDate>
#include <QString>

class TDataSet;

// A closed fiscal year is frozen: its documents, receipts, expenses and transfers are neither
// created, changed nor deleted. The data modules ask here before they write (so no window can
// forget it); the database's triggers on the books refuse the same writes whoever makes them.

// The refusal's text, the one the database's exception EXERCICE_CLOTURE gives too.
extern const QString kMessageExerciceCloture;

// Whether the fiscal year idExercice is closed, or the date (when valid) falls inside a closed
// fiscal year.
bool ExerciceCloture(int idExercice, const QDate& date = {});
// Refuses a write into a closed fiscal year: the error box, then a silent abort.
void RefuserSiExerciceCloture(int idExercice, const QDate& date = {});
// The same for a row being saved: its fiscal year and date as they were (a row already stored)
// and as they are now.
void RefuserSiLigneExerciceCloture(TDataSet& ds, const char* date);
// The same for a sales document by its number and kind (FACTDEV).
void RefuserSiDocumentExerciceCloture(const QString& numero, const QString& type);
