#pragma once
#include "platform/report/PreviewWindow.h"
#include "printing/ui/FEdition.h" // EditionConstruite

#include <QDateTime>
#include <QString>
#include <any>
#include <functional>

class QObject;
class QWidget;

namespace rpt {
class Report;
}

// The preview of every report that is not a sales document (lists, books, statistics,
// certificates), and its PDF: the report's caller builds the layout, previews it here under its
// report code, and the PDF button builds the report's PDF twin through the PDF table, from the
// values the preview keeps, into the results folder.

// What the preview of a report keeps for its PDF button; a value its entry routine does not take
// stays empty, zero or false.
struct TValeursEtat {
    QString CodeEtat;
    QString Texte;                // a list number, a year, a client or article code, an account
    QDateTime DateDebut, DateFin; // the period; invalid without one
    double MontantInitial = 0, MontantTotal = 0;                 // the books
    QString CodeClient, RaisonSociale;                           // the client history
    bool EnAttente = false;                                      // only the invoices awaiting payment
    double Solde = 0;                                            // the client's balance
    double TotalRecettes = 0, TotalDepenses = 0, SoldeFinal = 0; // the treasury book's summary
    QString DateDebutTexte, DateFinTexte, TexteCA;               // the turnover by article or family
    int TypeCA = 0;                                              // 0 to 3
    // What the caller's layout was built on, for the twin (a dataset, a data module), typed by the
    // report's own builder; and the report previewed, for the codes that export it as it stands.
    std::any Donnees;
    rpt::Report* Apercu = nullptr;
};

// The PDF table: how the PDF button of one report code names its file and builds it. A file name
// that is unique takes "(n)" before ".pdf" unless the user lets files be replaced; a fixed one
// always replaces the file of that name; either is made safe for the file system as a whole
// (NomFichierSur: the texts the user typed may hold "/"), the printed texts keeping them. The
// builder gets the values and the black and white of the PDF settings. An empty name or a
// builder that gives no report exports nothing.
enum class NomFichierEtat { Unique, Fixe };
struct TEtatPdf {
    NomFichierEtat Regle = NomFichierEtat::Unique;
    std::function<QString(const TValeursEtat& valeurs)> NomFichier;
    std::function<EditionConstruite(QObject* owner, const TValeursEtat& valeurs, bool noirEtBlanc)>
        Construire;
};
// Registers (an entry without builder removes) the PDF of a report code; the subsystem that owns
// the report's layout does it at start-up.
void EnregistrerEtatPdf(const QString& codeEtat, TEtatPdf etat);
bool EtatPdfDisponible(const QString& codeEtat);
// The report of a PDF export that does not exist, or not yet: the user is told so.
inline const QString kExportPdfIndisponible =
    QStringLiteral("L'export PDF n'est pas disponible pour cet état");

// "Prévisualisation": the prepared pages of a report, page by page, zoomed, printed on the
// printer the print dialog chooses, or written as PDF through the PDF table.
class TFrmEditionOther : public rpt::PreviewWindow {
    Q_OBJECT
public:
    TFrmEditionOther(const rpt::PreparedReport* pages, TValeursEtat valeurs, QWidget* parent = nullptr);
    const TValeursEtat& Valeurs() const { return valeurs_; }
    // Writes the PDF of the report code; the path written, empty (and the user told) when the
    // code has no PDF. A file that cannot be written raises.
    QString ExporterPdf();
    void BtnPDFClick() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TValeursEtat valeurs_;
};

// The entry routines: each prepares the caller's report twice (the first page count to
// WNbPages) under the hourglass, shows the preview modally and gives true once it is closed. The
// caller owns the layout and frees it afterwards; an error of a preparation reaches it.
bool PrevisualiserEtat(rpt::Report& report, const QString& codeEtat, const QString& texte = {},
                       const QDateTime& debut = {}, const QDateTime& fin = {}, std::any donnees = {},
                       QWidget* parent = nullptr);
bool PrevisualiserLivre(rpt::Report& report, const QString& codeEtat, const QString& texte,
                        const QDateTime& debut, const QDateTime& fin, double montantInitial,
                        double montantTotal, std::any donnees = {}, QWidget* parent = nullptr);
bool PrevisualiserEtatCA(rpt::Report& report, const QString& codeEtat, const QString& debutTexte,
                         const QString& finTexte, const QString& texteCA, int typeCA, std::any donnees = {},
                         QWidget* parent = nullptr);
bool PrevisualiserHistoClient(rpt::Report& report, const QString& codeEtat, const QString& texte,
                              const QDateTime& debut, const QDateTime& fin, const QString& codeClient,
                              const QString& raisonSociale, bool enAttente, double solde,
                              std::any donnees = {}, QWidget* parent = nullptr);
// The routine the four share, for a caller with other values to keep (the treasury book's
// totals); the code, the values and the report previewed are taken from `valeurs`, whose
// Apercu is set here.
bool PrevisualiserValeurs(rpt::Report& report, TValeursEtat valeurs, QWidget* parent = nullptr);

// A report's print action after the print choice (ChoixImpression): 0 prints it directly on the
// current printer (ImprimerEdition: counted, then printed), 1 previews it under its code with the
// values given.
void SortirEtat(rpt::Report& report, int choix, TValeursEtat valeurs, QWidget* parent = nullptr);
