#pragma once
#include "common/ui/Form.h"
#include "personalservices/core/MAttestationFiscaleSP.h"

class QComboBox;
class QFrame;
class QPushButton;
class QTreeWidget;
class THTMLabel;
class TRadioGroup;

// The certificates' list of clients, each with a box to tick (all cleared), and the clients
// ticked in it, in its order.
void RemplirListeClientsSP(QTreeWidget* liste, const QList<ClientAttestation>& clients);
QList<ClientAttestation> ClientsCochesSP(const QTreeWidget* liste);

// "Attestation fiscale - Services à la Personne": the year and all or some of its clients, then
// every certificate printed or previewed at once ("Valider"), or one PDF file per client in the
// results folder ("Générer attestations").
class TFrmSelAttestationFiscaleSP : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelAttestationFiscaleSP(QWidget* parent = nullptr);

    TMdAttestationFiscaleSP& Donnees() const { return *md_; }

    THTMLabel* LblEntete;
    QComboBox* CbxAnnee;
    TRadioGroup* RGSelectionClient;
    QFrame* PnlSel;
    QTreeWidget* LstClient;
    QPushButton* BtnGenerer;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;

    // The clients of the year chosen; false (the message shown) for a year typed by hand.
    bool ChargerClients();
    // The certificate lines of the clients chosen; with generer, one PDF file per client. The
    // number of clients with lines.
    int CalculAttestation(bool generer);

    void BtnEnregistrerClick();
    void BtnGenererClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void InitListView();
    QList<ClientAttestation> ClientsChoisis() const;
    TMdAttestationFiscaleSP* md_;
    bool premier_ = true;
};
