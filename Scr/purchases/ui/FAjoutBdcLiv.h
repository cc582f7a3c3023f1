#pragma once
#include "common/ui/AdresseRecherche.h"
#include "common/ui/Form.h"

#include <QVariant>
#include <array>

class QComboBox;
class QPushButton;
class TDBAdvEdit;
class TMdBdcFournisseur;
class TSDBLookupComboBox;

// "Saisir l'adresse pour le bon de commande": the order's delivery address of the choice
// "Autres", with the postcode and town look-up. "Valider" checks it (the row stays in edit for
// the order's save); "Annuler" (Escape) puts back what it held when the dialog opened; "Effacer
// Adresse" empties it.
class TFrmAjoutBdcLiv : public TForm {
    Q_OBJECT
public:
    explicit TFrmAjoutBdcLiv(TMdBdcFournisseur& md, QWidget* parent = nullptr);
    ~TFrmAjoutBdcLiv() override;

    TDBAdvEdit* EdCliRaisoc = nullptr;
    TDBAdvEdit* EdAdresseLig1 = nullptr;
    TDBAdvEdit* EdAdresseLig2 = nullptr;
    TDBAdvEdit* EdLieuDit = nullptr;
    TDBAdvEdit* EdBP = nullptr;
    TDBAdvEdit* EdCodePostal = nullptr;
    QComboBox* EdListCP = nullptr;
    TDBAdvEdit* EdVille = nullptr;
    QComboBox* EdListVille = nullptr;
    TSDBLookupComboBox* EdPays = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnRazClient = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnRazClientClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void ActiverSaisie();
    TMdBdcFournisseur* md_;
    AdresseRecherche adresse_;
    bool choixListe_ = false;
    std::array<QVariant, 8> copie_;
};
