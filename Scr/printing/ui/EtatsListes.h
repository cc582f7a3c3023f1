#pragma once
#include <QDate>

class QWidget;
class TDataSet;

// The list reports' print actions, for the screens that print them: the print choice (direct
// print or preview, black and white), then the print layout printed or previewed under its report
// code, whose PDF button writes the PDF twin. The datasets stay open and positioned as the screen
// left them until the action returns.

// The articles to reorder (AS): the central module's QrAlerteStock, or its twin of one supplier.
void EditerAlerteStock(QWidget* parent, TDataSet& articles);
// The quotes and invoices past their due date (AF): the central module's CdsFacturesDVFAImp.
void EditerAlerteFactures(QWidget* parent, TDataSet& liste);
// The invoices and credit notes between two dates (DF): the invoice-period screen's list.
void EditerDatesFactures(QWidget* parent, TDataSet& factures, const QDate& debut, const QDate& fin);

// Registers the list reports of the printing: their PDF table entries (AS, DF, AF, AT, TA, HC),
// the client history's print (ApercuEtats.h) and the article list's two reports, the card of the
// article selected (TFrmEArticles) and the list of the articles chosen (TFrmEArticles_Tous), each
// opened on the list's article module.
void InstallerEtatsListes();
