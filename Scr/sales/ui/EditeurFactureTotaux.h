#pragma once
#include "common/core/MontantsDocument.h"
#include "sales/ui/EditeurFacturePanneau.h"

class QCheckBox;
class QFrame;
class QLabel;
class TDBAdvEdit;
class TSDBLookupComboBox;

// The editor's totals (PnlTotaux): the lines total, the options (carriage, file fees, tourist
// tax) with their caption LblFdP, the eco-participation, the global discount, the total, the
// requested deposit, and the panels of what was paid, the client's credit, what was refunded and
// the balance.
class TPanneauTotaux : public TPanneauEditeur {
    Q_OBJECT
public:
    TPanneauTotaux(IEditeurFacture& editeur, QWidget* parent);

    void Presenter(const EditeurDocument::PresentationType& p);
    // The figures of the module (AfficherTotaux).
    void AfficherTotaux();
    // LblFdP by the carriage, file fees and tourist-tax settings.
    void LibelleOptions();
    // The discount's unit and whether its value is typed.
    void MontrerTypeRemise(TypeRemise type);
    void Autoriser();
    void Bloquer();
    // The requested deposit open for entry (a validated document's only when it is forced).
    void ActiverAcompte(bool actif);
    // The discount types read again (their list was reopened).
    void RafraichirListes();
    QList<QWidget*> OrdreTabulation() const override;

private:
    QLabel* libelle(const char* nom, const QString& texte, bool montant = false);

    QLabel* LblTotal;
    QLabel* HCMntTotHT;
    QLabel* LblFdP;
    QLabel* LblMntFactOpt;
    QLabel* LblDontEcoPart;
    QLabel* LblEcoPart;
    QLabel* LblRemise;
    TSDBLookupComboBox* EdTypeRemPrinc;
    TDBAdvEdit* EdRemise;
    QLabel* LblUTRemise;
    QLabel* LblTotalNet;
    QLabel* HCMntTot;
    QLabel* LblAcompteDemande;
    TDBAdvEdit* EdAcompte;
    QLabel* SLabel4;
    QCheckBox* CbxAcompteForce;
    QFrame* PnlVersement;
    QLabel* LblVersement;
    QLabel* HCVersement;
    QLabel* Label34;
    QFrame* PnlAvoir;
    QLabel* HCAvoir;
    QLabel* Label31;
    QFrame* PnlAvoirRembourse;
    QLabel* HCAvoirRembourse;
    QLabel* Label28;
    QFrame* PnlARegler;
    QLabel* LblARegler;
    QLabel* HCARegler;
    QLabel* Label25;
    EditeurDocument::PresentationType presentation_;
};
