#pragma once
#include "printing/ui/FEListe.h"

#include <QDate>

class QWidget;
struct FiltreDepenses;

// "Livre des achats": the rows of a purchase book (its query stays open while the report
// prints), then the initial expenses of the range and the total. A4 landscape, report QrAchats;
// the column titles on every page, on a light grey bar (white in black and white).
class TFrmEAchat : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEAchat(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& fin,
               const QDate& debut, TDataSet& livre);
    rpt::Report* QrAchats;
    double FMontantTotal, FMontantInitial;
    QDate FDateDebut, FDateFin;

protected:
    TFrmEAchat(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& fin,
               const QDate& debut, TDataSet& livre, bool pdf);
    void remplir() override; // QrAchatsBeforePrint
};

class TFrmEAchatsPDF : public TFrmEAchat {
    Q_OBJECT
public:
    TFrmEAchatsPDF(QObject* owner, double total, double initial, bool noirEtBlanc, const QDate& fin,
                   const QDate& debut, TDataSet& livre);
};

// "Statistiques achats": the expenses of the statistics query grouped by expense type, and by
// fiscal year first with its subtotals when asked (TFrmEStatAchat), else each type's group once
// per year (TFrmEStatAchat_2); "TOTAL DEPENSES" = the initial amount + the sum. A4 portrait.
class TFrmEStatAchat : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEStatAchat(QObject* owner, double initial, double somme, const QString& fournisseur,
                   const QString& type, TDataSet& stats, bool pdf = false);
    rpt::Report* QrStatAchat;

protected:
    TFrmEStatAchat(QObject* owner, double initial, double somme, const QString& fournisseur,
                   const QString& type, TDataSet& stats, bool pdf, bool sousTotal);
    void remplir() override;

private:
    double initial_, somme_;
    QString fournisseur_, type_;
};

class TFrmEStatAchat_2 : public TFrmEStatAchat {
    Q_OBJECT
public:
    TFrmEStatAchat_2(QObject* owner, double initial, double somme, const QString& fournisseur,
                     const QString& type, TDataSet& stats, bool pdf = false);
};

// The printed purchase book of that filter: "Aucun achat réalisé sur la période définie" when
// it has no row, else the print choice, then the print or the preview (code "A"). The total is
// the rows' sum plus the initial expenses of the range, rounded to the cent. False when nothing
// printed.
bool ImprimerLivreAchats(QWidget* parent, const FiltreDepenses& filtre);
// The PDF file name of the purchase book of that range.
QString NomFichierLivreAchats(const QDate& debut, const QDate& fin);
// The statistics' values as the PDF twin needs them.
struct DonneesStatAchat {
    TDataSet* stats = nullptr;
    QString fournisseur, type;
    bool sousTotal = false;
};
// Registers the purchase book's PDF (code "A") and the statistics' (code "SA1").
void InstallerEtatsAchats();
