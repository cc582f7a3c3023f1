#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TSQuery;

// The yearly fiscal certificates of personal services: for each client, one line per group of
// interventions (same invoice line, date, intervener and service) of the validated invoices
// settled during the year, and of the year's services paid through the URSSAF immediate advance
// whose transfer came between 1 and 15 January of the next year; services of earlier years whose
// URSSAF payment came between 1 and 15 January of the year stay on those years' certificates.

// A client of the certificates: its code and name.
struct ClientAttestation {
    QString code;
    QString raisonSociale;
};

// What a group of interventions cost the client: its duration by its rate (per hour or flat
// unit), less the line's discount (a percentage, or an amount over the line's total) and the
// invoice's (a percentage, or an amount over its total before tax). An amount discount over a
// total of 0 counts as none.
struct GroupeIntervention {
    QString typeRemiseFacture; // "A", "M", "P"
    double remiseFacture = 0;
    double montantHTFacture = 0; // the base of an invoice discount in euros
    QString typeRemiseLigne;
    double remiseLigne = 0;
    double montantLigne = 0; // the base of a line discount in euros
    double duree = 0;
    double tauxHoraire = 0;
};
double MontantGroupe(const GroupeIntervention& g);

// The opening of the certificate's text by the manager's civility (its index in "Mme", "Mle",
// "M.", "Maître", "Docteur"): "Je soussignée" for "0" and "1", "Je soussigné" otherwise.
QString DebutAttestation(const QString& civiliteDirigeant);

// TMdAttestationFiscaleSP: the clients of a year and the build of the certificate lines into the
// central module's CdsClientAttestation, which the layouts print.
class TMdAttestationFiscaleSP : public QObject {
    Q_OBJECT
public:
    explicit TMdAttestationFiscaleSP(QObject* parent = nullptr);

    TSQuery* TblClient;
    TSQuery* TblClientAdr;
    TSQuery* TblRechIntervention;
    TSQuery* TblRechIntervention_SAP;
    TSQuery* QrRechSAP;
    TSQuery* QrRechCodeNature;
    TSQuery* TblLigneDF;
    TSQuery* QrMontant;

    // The certificate lines (the central module's dataset).
    static TDataSet& Attestations();

    // The clients offered for the year: a validated invoice with a personal-services line, and a
    // receipt of the year of their own by a mode that counts, or an immediate-advance request
    // transferred between 1 and 15 January of the next year.
    void ChargerClients(int annee);
    QList<ClientAttestation> Clients() const;

    // The lines of every client given, in order, into the certificate dataset (emptied first).
    // parClient, when set, runs after each client that has lines, the client's lines then being
    // the dataset's content (a file per client); it may empty the dataset. The number of clients
    // with lines.
    int Calculer(int annee, const QList<ClientAttestation>& clients,
                 const std::function<void(const ClientAttestation&)>& parClient = {});

private:
    bool AjouterClient(int annee, const ClientAttestation& c);
    bool Ignorer(int annee, const ClientAttestation& c);
    void AjouterLigne(TSQuery& groupe, const ClientAttestation& c, const QString& texte, double cesu,
                      double cesuP);
    QString Rubrique(TSQuery& groupe);
    QString debut_;
};
