#pragma once
#include "sales/ui/EditeurFacturePanneau.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TDataSource;

// The editor's header (PnlEntete): the client's name and the client buttons, the document's
// number, reference, date, client order number, the entity box and the quote/order pickers.
class TPanneauEntete : public TPanneauEditeur {
    Q_OBJECT
public:
    TPanneauEntete(IEditeurFacture& editeur, QWidget* parent);

    void Presenter(const EditeurDocument::PresentationType& p);
    // The header opened for entry, or locked for viewing.
    void Autoriser();
    void Bloquer();
    // The quote/order pickers shown for the type (AfficherSelectionDevis), all hidden
    // (MasquerSelectionDevis), or shown for a new order.
    void AfficherSelectionDevis();
    void MasquerSelectionDevis();
    void SelectionDevisCommande(bool creation);
    // After a client selection that found none: the pickers again and the focus on the entry.
    void PreparerSaisieDocument();
    // The reference shown with SAISIE_REFERENCE, the entity controls with MULTI_ENTITES.
    void Afficher();

    bool AutreEntite() const;
    void MontrerEntite(bool autre);
    QList<QWidget*> OrdreTabulation() const override;

private:
    void entites(bool saisie);
    void afficherAdresse();
    void placerReferenceEtDate(bool reference);
    void CbxEntiteClick(bool coche);
    void BtnAideEntiteClick();
    void BtnSelectClientClick();
    void BtnAjoutClientClick();

    TDataSource* ds_;
    QGridLayout* document_;
    QLabel* SDBText1;
    QLabel* LblAdresseClient;
    QLabel* LblFactDev;
    QLabel* SDBText2;
    QLabel* LblReference;
    TDBAdvEdit* EdReference;
    QLabel* LblDateFacture;
    TDBPlannerDatePicker* EdDateFacture;
    QLabel* LblNumBdCClient;
    TDBAdvEdit* EdNumBdCClient;
    QCheckBox* CbxEntite;
    TDBAdvEdit* EdAideEntite;
    QToolButton* BtnAideEntite;
    QPushButton* BtnSelectClient;
    QLabel* LblSelectClient;
    QPushButton* BtnAjoutClient;
    QLabel* LblAjoutClient;
    QPushButton* BtnSelectDevisBdc;
    QPushButton* BtnSelectDevis;
    QLabel* LblSelectDevisBdC;
    bool premiereSaisieClient_ = true; // FPremiereSaisieClient
};
