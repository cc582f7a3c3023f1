#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TDataSet;

// The printed layouts that the windows of one subsystem show before the subsystem that draws
// them is built: that subsystem registers each layout at start-up, the caller asks whether it is
// there (its button or document type stays disabled otherwise, never a blank preview) and hands
// it what it prints.

// One sales document to preview: "FA", "DV", "BC", "AV", "AC" (deposit invoice) or "AA" (credit
// note on a deposit), by its number and accounting year, for the client shown.
struct TDocumentApercu {
    QString DfNum;
    QString DfType;
    int IdExercice = 0;
    QString CliCode;
    // The print choice of a window that only prints or previews: its mail tick is disabled.
    bool SansMail = false;
};
using ApercuDocument = std::function<void(QWidget* parent, const TDocumentApercu& document)>;

// What a document's print action may ask of its type, each registered with the layouts that
// draw it: the preview (with its own print and PDF buttons); the print on the current printer, in
// black and white or not; the PDF in the folder of the type (the path written, empty when the
// user cancelled the pick of the file a PDF printer made); the PDF handed to the mail program for
// the client; the print choice, then what it says (print or preview, and the mail). A missing
// function leaves that output disabled.
struct TSortiesDocument {
    ApercuDocument Apercu;
    std::function<void(QWidget* parent, const TDocumentApercu& document, bool noirEtBlanc)> Impression;
    std::function<QString(const TDocumentApercu& document)> Pdf;
    std::function<void(QWidget* parent, const TDocumentApercu& document)> Mail;
    std::function<void(QWidget* parent, const TDocumentApercu& document)> Choix;
};
// Registers (empty outputs remove) the outputs of one document type.
void EnregistrerSortiesDocument(const QString& dfType, TSortiesDocument sorties);
// Registers (an empty function removes) the preview of one document type alone.
void EnregistrerApercuDocument(const QString& dfType, ApercuDocument apercu);

bool ApercuDocumentDisponible(const QString& dfType);
bool ImpressionDocumentDisponible(const QString& dfType);
bool PdfDocumentDisponible(const QString& dfType);
bool MailDocumentDisponible(const QString& dfType);
bool ChoixImpressionDocumentDisponible(const QString& dfType);
// Each runs the output registered; false, and nothing done, when the type has none.
bool AfficherApercuDocument(QWidget* parent, const TDocumentApercu& document);
bool ImprimerDocument(QWidget* parent, const TDocumentApercu& document, bool noirEtBlanc);
// The path of the PDF written; empty when the type has none or the user cancelled.
QString EcrirePdfDocument(const TDocumentApercu& document);
bool EnvoyerDocumentParMail(QWidget* parent, const TDocumentApercu& document);
bool ImprimerDocumentAvecChoix(QWidget* parent, const TDocumentApercu& document);

// The client-history report: the period, the unpaid-only choice and the balance of the history
// window, over its document list and dashboard row.
struct THistoClientImpression {
    QString CliCode;
    QString RaisonSociale;
    QDateTime Debut;
    QDateTime Fin;
    bool NonReglees = false;
    double Solde = 0;
    TDataSet* Documents = nullptr;
    TDataSet* TableauBord = nullptr;
};
using ImpressionHistoClient = std::function<void(QWidget* parent, const THistoClientImpression& etat)>;
void EnregistrerImpressionHistoClient(ImpressionHistoClient impression);
bool ImpressionHistoClientDisponible();
// Asks the print choice and prints or previews; false, and nothing shown, without the report.
bool ImprimerHistoClient(QWidget* parent, const THistoClientImpression& etat);

// The customer-relation reports, each over its print rows: one follow-up "RI" (its title, its
// number for the PDF a mailing attaches), one note "NO" (the client's) or "NO2" (the notes
// list's), the notes of several clients "N2". The preview keeps the client's code as its text.
struct TEtatRelationClient {
    QString Code;
    TDataSet* Lignes = nullptr;
    QString Titre;
    QString Texte;
    int NumeroSuivi = 0;
};
// What the print gave: the mail asked (RI only) and the PDF written for it.
struct TSortieRelationClient {
    bool EnvoiMail = false;
    QString Pdf;
};
// Asks the print choice (with the mail for RI), then prints or previews; nothing when the user
// cancelled.
using ImpressionRelationClient =
    std::function<std::optional<TSortieRelationClient>(QWidget* parent, const TEtatRelationClient& etat)>;
void EnregistrerImpressionRelationClient(ImpressionRelationClient impression);
bool ImpressionRelationClientDisponible();
// Nothing, and nothing shown, without the reports or when the user cancelled.
std::optional<TSortieRelationClient> ImprimerRelationClient(QWidget* parent, const TEtatRelationClient& etat);

// The list of the invoices and credit notes between two dates (report "DF"), over the period
// window's list, positioned as the window left it.
using ImpressionDatesFactures =
    std::function<void(QWidget* parent, TDataSet& factures, const QDate& debut, const QDate& fin)>;
void EnregistrerImpressionDatesFactures(ImpressionDatesFactures impression);
bool ImpressionDatesFacturesDisponible();
// Asks the print choice and prints or previews; false, and nothing shown, without the report.
bool ImprimerDatesFactures(QWidget* parent, TDataSet& factures, const QDate& debut, const QDate& fin);
