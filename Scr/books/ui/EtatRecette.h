#pragma once
#include "printing/ui/FEListe.h"

#include <QDate>

class QWidget;
struct FiltreLivreRecettes;

// "Livre des recettes": the rows of a revenue book (its query stays open while the report
// prints), then the initial turnover of the range and the total. A4 landscape, report QrRecette;
// the column titles on every page, on a light grey bar (white in black and white).
class TFrmERecette : public TFrmEListe {
    Q_OBJECT
public:
    TFrmERecette(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& debut,
                 const QDate& fin, TDataSet& livre);
    rpt::Report* QrRecette;
    double FMontantTotal, FMontantInitial;
    QDate FDateDebut, FDateFin;

protected:
    TFrmERecette(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& debut,
                 const QDate& fin, TDataSet& livre, bool pdf);
    void remplir() override; // QrRecetteBeforePrint
};

class TFrmERecettePDF : public TFrmERecette {
    Q_OBJECT
public:
    TFrmERecettePDF(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& debut,
                    const QDate& fin, TDataSet& livre);
};

// The printed book of that filter: "Aucune recette pour la période définie" when it has no row,
// else the print choice, then the print or the preview (code "R"). total = the rows' sum plus the
// initial turnover, rounded to the cent. False when nothing printed.
bool ImprimerLivreRecettes(QWidget* parent, const FiltreLivreRecettes& filtre);
// The PDF file name of the book of that range.
QString NomFichierLivreRecettes(const QDate& debut, const QDate& fin);
// Registers the book's PDF (code "R").
void InstallerEtatRecette();
