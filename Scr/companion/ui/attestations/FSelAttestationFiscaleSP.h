#pragma once
#include "companion/ui/FenetreCompagnon.h"
#include "personalservices/core/MAttestationFiscaleSP.h"

class QComboBox;
class QFrame;
class QTreeWidget;
class TRadioGroup;

namespace sap {

// "Attestations fiscales services à la personne": a year and all its clients or those ticked;
// every certificate previewed and printed at once ("IMPRIMER"), or one PDF per client in the
// work folder with a mail queued for each of its contacts with an address ("GENERER ATTESTATIONS
// (PDF)"); every waiting mail sent ("ENVOYER PAR MAIL"); the mails waiting and those sent listed.
class TFrmSelAttestationFiscaleSP : public TFenetreCompagnon {
    Q_OBJECT
public:
    explicit TFrmSelAttestationFiscaleSP(QWidget* parent = nullptr);

    TMdAttestationFiscaleSP& Donnees() const { return *md_; }

    QAction* ActImprimer = nullptr;
    QAction* ActGenerer = nullptr;
    QAction* ActEnvoyerMail = nullptr;
    QAction* ActMailAEnvoyer = nullptr;
    QAction* ActLstAttestationMail = nullptr;
    QAction* ActFermer = nullptr;
    QComboBox* CbxAnnee = nullptr;
    TRadioGroup* RGSelectionClient = nullptr;
    QFrame* PnlSelection = nullptr;
    QTreeWidget* LstClient = nullptr;

    // The clients of the year chosen; false, the message shown, without a year.
    bool InitGrid();
    // The certificate lines of the clients chosen; unitaire: a PDF per client and its mails
    // queued. The number of clients with lines.
    int CalculAttestation(bool unitaire);

    void ActImprimerExecute();
    void ActGenererExecute();
    void ActEnvoyerMailExecute();
    void ActMailAEnvoyerExecute();
    void ActLstAttestationMailExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void InitListView();
    void dimensionner(bool liste);
    QList<ClientAttestation> ClientsChoisis() const;
    TMdAttestationFiscaleSP* md_;
    bool premier_ = true;
};

// Registers the certificates' window (Ouvreurs::AttestationsFiscales) in place of the main
// program's, and the PDF of their preview.
void InstallerFenetresAttestations();

inline const QString kCodeEtatAttestationsSAP = QStringLiteral("AFS");

} // namespace sap
