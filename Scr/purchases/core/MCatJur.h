#pragma once
#include "settings/core/MReference.h"

// Component names of the category editor that a refused check focuses.
inline const QString kEdCodeCiv = QStringLiteral("EdCodeCiv");
inline const QString kEdLibCiv = QStringLiteral("EdLibCiv");

// The legal categories of clients and suppliers (CIVILITES), by code: whether their members owe
// the fixed compensation for late payment (CIV_PRO 0 yes, 1 no), whether their clients take part
// in the loyalty programme, whether the user may delete them (SUPP_POSS: the rows shipped with
// the database carry "F"). Posting TblCatJur is the save; a change of the loyalty flag that the
// user asked to pass on to the category's clients goes with it, in its transaction, after its
// checks: a refused save changes no client.
class TMdCatJur : public TMdReference {
    Q_OBJECT
public:
    explicit TMdCatJur(QObject* parent = nullptr);

    TSQuery* TblCatJur;
    TSQuery* QrTestCatJur; // the category of :CODE_CIV

    // For a new row, no category under that code; then code and label required.
    Controle Controler(TDataSet& ds) override;
    // The loyalty flag of the row being edited differs from the one stored (a new row: ticked).
    bool FideliteModifiee() const;
    // The next save also sets the loyalty of the category's clients to the row's flag
    // (MAJ_CLIENT_FID), or not.
    void MajClientsFidelite(bool oui) { FMajClients = oui; }
    bool MajClientsDemandee() const { return FMajClients; }
    // The deletion guard (before-delete): a shipped category, or one that the application uses
    // (SUPP_CAT_JUR), is refused with its message and a silent abort.
    void ControlerSuppression(TDataSet& ds);
    // Deletes the current category through the guard; false when refused.
    bool Supprimer();
    // Drops the pending change of the row.
    void AnnulerSaisie();

protected:
    void Ecrire() override;

private:
    bool FMajClients = false;
};
