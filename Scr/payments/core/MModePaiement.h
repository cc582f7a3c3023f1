#pragma once
#include "settings/core/MReference.h"

#include <vector>

class TSUpdateSQL;

// Component names of the mode entry, the commission window and the band window that a refused
// check focuses.
inline const QString kEdCodeModPai = QStringLiteral("EdCode");
inline const QString kEdLibelleModPai = QStringLiteral("EdLibelle");
inline const QString kCbPaiement = QStringLiteral("CbPaiement");
inline const QString kEdJours = QStringLiteral("EdJours");
inline const QString kCbTypeDepense = QStringLiteral("CbTypeDepense");
inline const QString kEdComFixeMnt = QStringLiteral("EdComFixeMnt");
inline const QString kCbComFixeUnite = QStringLiteral("CbComFixeUnite");
inline const QString kChkComVariable = QStringLiteral("ChkComVariable");
inline const QString kEdComVarDe = QStringLiteral("EdComVarDe");
inline const QString kEdComVarA = QStringLiteral("EdComVarA");
inline const QString kCbComVarUnite = QStringLiteral("CbComVarUnite");
inline const QString kEdComFixeValeur = QStringLiteral("EdComFixeValeur");

// Payment terms of a mode (CHOIX): on receipt, 30, 60 or 90 days, or a number of days (JOURS,
// counted from the end of the month when FIN_MOIS is "T").
enum class Echeance { Reception = 0, Jours30 = 1, Jours60 = 2, Jours90 = 3, NbJours = 4 };

// One band of a mode's variable commission, as the band window tests a new one against.
struct TStructCommissionVar {
    int Numero = 0; // from 1, in the order of the lower bounds
    double De = 0;  // bounds included, rounded to the cent
    double A = 0;
    double Valeur = 0;
    QString Unite; // "M" euros, "P" percent
    double FixeValeur = 0;
    bool Fixe = false;
};

// The payment modes (TYPE_PAIEMENT) by code, with their entry checks and deletion, and the
// bank-commission settings of one mode: its COMMISSION_BQE row (fixed part, variable part,
// supplier, expense type) and its bands (COMMISSION_BQE_VAR). Posting QrModePai is the save of
// a mode; each band is written as soon as it is posted or deleted; the commission row when it is
// posted. The booking of a commission is CALCULER_COMMISSION's, in the database.
class TMdModePaiement : public TMdReference {
    Q_OBJECT
public:
    explicit TMdModePaiement(QObject* parent = nullptr);

    TSQuery* QrModePai;
    TSUpdateSQL* UpdModPai;
    TSDataSource* DsModPai;
    TSQuery* QrTypePaiement; // the kinds of payment (PARAMS "TYPE_PAIEMENT")
    TSDataSource* DsTypePaiement;
    TSQuery* QrRechModPai; // a mode of that code, whatever its case

    TSQuery* QrCommissionBQE; // the current mode's commission row
    TSDataSource* DsCommissionBQE;
    TSQuery* QrCommissionBQEVar; // its bands by lower bound
    TSDataSource* DsCommissionBQEVar;
    TSQuery* QrUnite; // euros ("M") and percent ("P")
    TSDataSource* DsUnite;
    TSQuery* QrFournisseur;
    TSDataSource* DsFournisseur;
    TSQuery* QrTypeDepense;
    TSDataSource* DsTypeDepense;

    // The bands of the mode shown in the commission window, as last read from the database.
    std::vector<TStructCommissionVar> ListeCommVar;

    // --- modes
    // Code, label and kind required, the days of term 4, and for a new mode no mode already
    // under the code typed whatever its case; the code is then stored trimmed in upper case.
    Controle Controler(TDataSet& ds) override;
    // A term button: the terms 0 to 3 clear the days and the end of month, term 4 keeps them.
    void ChoisirEcheance(Echeance echeance);
    // Deletes the current mode with its commission and bands in one transaction, unless the
    // mode is used (SUPP_MODE_PAIEMENT, then says so); false when refused.
    bool Supprimer();

    // --- commission of the current mode
    // Its row and bands opened, the band list emptied (the list window's "Commission bancaire").
    void OuvrirCommission();
    // What the commission window shows: the lists opened, the row inserted when the mode has
    // none, else put in edit with the band list read when the variable part is on.
    void PreparerCommission();
    bool ComFixe() const;
    bool ComVariable() const;
    // The fixed box ticked or not: unticked clears the amount and the unit.
    void ChangerFixe(bool coche);
    // The variable box ticked or not: unticked deletes every band of the mode at once
    // (SUPP_COM_VAR).
    void ChangerVariable(bool coche);
    // A new band of the mode, in insert, for the band window.
    void NouvelleBande();
    // The band window's save: the checks, then the band posted and written.
    void EnregistrerBande();
    // Deletes the current band and writes the deletion.
    void SupprimerBande();
    // The closing test of the bands: with the variable part off, every band of the mode is
    // deleted; on, the first gap between two bands is the refusal.
    Controle ControleCoherenceComm();
    // The commission window's "Enregistrer": the closing test when the variable part is on, then
    // the row's checks, its post and its write.
    void EnregistrerCommission();
    // Its "Annuler" and "Fermer": the closing test (a gap is shown and aborts), then the row's
    // pending change dropped.
    void QuitterCommission();

protected:
    void ControleAccepte(TDataSet& ds) override;
    void Ecrire() override;

private:
    Controle ControleBande(TDataSet& ds);
    Controle ControleCommission(TDataSet& ds);
    void LireBandes();
    QString CodeMode() const;
};
