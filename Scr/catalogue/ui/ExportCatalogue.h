#pragma once
#include <QString>

class QWidget;
class TClientDataSet;
class TMdArticles;

// The catalogue's workbook exports as the user runs them: the progress window while the rows
// are written, then the question to read the task log in the result window, and the folder the
// workbook went to. An error ends the rows, the log is closed all the same, and the error goes
// on to the caller.

// The article list as it is filtered (one row per article and tariff); the list's position and
// display come back afterwards.
void ExporterListeArticles(TMdArticles& md, QWidget* parent);

// The yearly table with the measure shown: "QTE", "MONTANT" or "PANIER".
void ExporterVentesAnnuelles(TClientDataSet& cds, const QString& mesure, QWidget* parent);

// A designation as one line of plain text: the rich text's lines joined with nothing between.
QString DesignationTexte(const QString& designation);
