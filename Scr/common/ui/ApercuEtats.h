#pragma once
#include <QDateTime>
#include <QString>
#include <functional>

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
};
using ApercuDocument = std::function<void(QWidget* parent, const TDocumentApercu& document)>;
// Registers (an empty function removes) the preview of one document type.
void EnregistrerApercuDocument(const QString& dfType, ApercuDocument apercu);
bool ApercuDocumentDisponible(const QString& dfType);
// Shows the preview; false, and nothing shown, when the type has none.
bool AfficherApercuDocument(QWidget* parent, const TDocumentApercu& document);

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
