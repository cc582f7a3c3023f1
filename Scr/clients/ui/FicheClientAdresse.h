#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/AdresseRecherche.h"

class QCheckBox;
class QToolButton;
class TRadioGroup;
class TSDBText;

// "Adresse", the client card's first page: the client's identity (code and balance, legal
// category, title, prospect, name, SIRET, VAT number, origin, year of creation, active flag) and
// its head office with the postcode and town look-up; an unknown address empties and locks it.
class TPageClientAdresse : public TPageFicheSimple {
    Q_OBJECT
public:
    explicit TPageClientAdresse(IFicheClient& fiche);

    void Ouvrir() override;
    void Afficher() override;
    bool Filtrer(QObject* objet, QEvent* e) override;
    QList<QWidget*> OrdreTabulation() const override;

    // The title chosen (0 "Aucune" to 3 "M.").
    int Civilite() const;
    // The focus on the first field, as the card opens.
    void PremierChamp();

private:
    void AfficherSolde();
    void ActiverAdresseSiege(bool actif);
    void CbxAdrInconnueClick();
    void CbxForcerCPClick();
    void BtnAideSiretClick();
    void BtnAjoutOrigineClick();

    TDataSource* dsClient_;
    TDataSource* dsSiege_;
    TDataSource* dsAdr_;
    TDataSource* dsCatJur_;
    TDataSource* dsProspect_;
    TDataSource* dsOrigine_;
    TDataSource* dsPays_;
    AdresseRecherche adresse_;
    bool cpResolu_ = false; // postcode and town resolved from the reference

    TSDBText* DBTCodeClient;
    QLabel* LblSolde;
    TSDBLookupComboBox* EdCatJur;
    QToolButton* BtnAjoutCatJur;
    TRadioGroup* RgCivilite;
    TSDBLookupComboBox* EdProspect;
    TDBAdvEdit* EdRaisoc;
    TDBAdvEdit* EdAdresseLig1;
    TDBAdvEdit* EdAdresseLig2;
    TDBAdvEdit* EdLieuDit;
    TDBAdvEdit* EdBP;
    TDBAdvEdit* EdCodePostal;
    QComboBox* EdListCP;
    TDBAdvEdit* EdVille;
    QComboBox* EdListVille;
    TSDBLookupComboBox* EdPays;
    QCheckBox* CbxAdrInconnue;
    QCheckBox* CbxForcerCP;
    TDBAdvEdit* EdSiret;
    QToolButton* BtnAideSiret;
    TDBAdvEdit* EdTVAIntra;
    TSDBLookupComboBox* EdOrigine;
    QToolButton* BtnAjoutOrigine;
    TDBAdvEdit* EdAnneeCreation;
    QCheckBox* CbxActif;
    TSDBText* DBTKms;
    TSDBText* DBTTempsTrajet;
};
