#pragma once
#include "common/ui/Form.h"

class QPushButton;
class TDBAdvEdit;
class TMdStock;
class TSDBLookupComboBox;
class TSDBText;

// "Saisie manuelle de stock": the entry or exit of the movement the stock module is inserting for
// the current article, its quantity and unit price; its level follows the article's latest.
class TFrmSaisieStock : public TForm {
    Q_OBJECT
public:
    TFrmSaisieStock(TMdStock& md, QWidget* parent = nullptr);

    TSDBText* DBTArtCode = nullptr;
    TSDBText* DBTArtLib = nullptr;
    TSDBLookupComboBox* EdTypeStock = nullptr;
    TDBAdvEdit* EdQuantite = nullptr;
    TSDBText* DBTProvenance = nullptr;
    TSDBText* DBTDateMaj = nullptr;
    TDBAdvEdit* EdPrixUnit = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdStock* md_;
};

// "Initialisation du stock": the first entry of a stock-managed active good that has no movement
// yet, picked in the list of those.
class TFrmInitStock : public TForm {
    Q_OBJECT
public:
    TFrmInitStock(TMdStock& md, QWidget* parent = nullptr);

    TSDBLookupComboBox* EdProduit = nullptr;
    TSDBText* DBTTypeStock = nullptr;
    TDBAdvEdit* EdQuantite = nullptr;
    TDBAdvEdit* EdPrixUnit = nullptr;
    TSDBText* DBTProvenance = nullptr;
    TSDBText* DBTDateMaj = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void done(int r) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdStock* md_;
};

// The two entries, modal, on the movement the module has put in insert; what is left unsaved when
// they close is dropped.
void SaisirMouvementStock(TMdStock& md, QWidget* parent);
void InitialiserStock(TMdStock& md, QWidget* parent);
