#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QString>
#include <array>
#include <optional>

// What the settings data modules need of their windows, without knowing them: the state of the
// controls that are bound to no field (read by the checks before a save) and the few things the
// modules make the window do. The general settings window implements IFenetreParametrage, the
// older options window IFenetreOptions; tests give a plain state instead.

// The unbound controls of the general settings window that the company-record checks read.
struct EtatFenetreParametrage {
    CasesActivite activite;      // CbxRSIBiens, CbxRSIServ, CbxRSIAL, CbxCIPAVBiens, CbxCIPAVAL, CbxEntDom
    std::optional<int> civilite; // item index of CbxCivilite; none when it cannot be read
    int rgPrefCli = -1;          // item index of RgPrefCli (-1: none)
    // The colour selectors that report a colour: AdvSelColorFA, AdvSelColorDV, AdvSelColorAC,
    // AdvSelColorAA, AdvSelColorAV, AdvSelColorBC, AdvSelColorCF.
    bool couleurFA = false, couleurDV = false, couleurAC = false, couleurAA = false, couleurAV = false,
         couleurBC = false, couleurCF = false;
    SaisieMotDePasse motDePasse; // EdAncienMdp, EdNewMdp, EdConfMdp
    // Document heights in pixels of the footer editors rvefact, RveDevis, RveBdC, RveContrat.
    int hauteurPiedFact = 0, hauteurPiedDevis = 0, hauteurPiedBdC = 0, hauteurPiedContrat = 0;
    // Whether the postcode and town edits are shown (else their pick lists are).
    bool edEntCPVisible = true, edEntVilleVisible = true, edCAPECPVisible = true, edCAPEVilleVisible = true;
    // The window's working copies of the twelve document folders, in the order of TChemins:
    // quotes, invoices, credit notes, deposit invoices, deposit credit notes, results, contacts,
    // backups, customer orders, supplier orders, Excel exports, contracts.
    std::array<QString, 12> cheminsSaisis;
};

class IFenetreParametrage {
public:
    virtual ~IFenetreParametrage() = default;
    virtual EtatFenetreParametrage Etat() const = 0;
    // A refused save: shows the page (when named) and focuses the control (when named).
    virtual void MontrerControle(const QString& page, const QString& controle) = 0;
    // Enables or disables a control of the window by its component name.
    virtual void ActiverControle(const QString& nom, bool actif) = 0;
    // Draws the activity page again from the company record.
    virtual void AfficherActivite() = 0;
};

// The unbound controls of the older options window that its checks and its save read.
struct EtatFenetreOptions {
    CasesActivite activite;      // CbxRSIBiens, CbxRSIServ, CbxRSIAL, CbxCIPAVBiens, CbxCIPAVAL, CbxEntDom
    int rgPrefCli = -1;          // item index of RgPrefCli
    SaisieMotDePasse motDePasse; // EdAncienMdp, EdNewMdp, EdConfMdp
    // The window's ten document folders (FCheminsSaisis): quotes, invoices, credit notes, deposit
    // invoices, deposit credit notes, results, contacts, backups, customer orders, supplier orders.
    std::array<QString, 10> cheminsSaisis;
};

class IFenetreOptions {
public:
    virtual ~IFenetreOptions() = default;
    virtual EtatFenetreOptions Etat() const = 0;
    virtual void ActiverControle(const QString& nom, bool actif) = 0;
    virtual void AfficherActivite() = 0;
};
