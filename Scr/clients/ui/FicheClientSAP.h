#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/AdresseRecherche.h"

class QCheckBox;
class QToolButton;
class TDBPlannerDatePicker;
class TRadioGroup;
class TSDBText;

// "Service à la Personne": the data the companion program sends to URSSAF for the immediate
// advance (the client's birth, contact and address), read only once the client is registered.
class TPageClientSAP : public TPageFicheSimple {
    Q_OBJECT
public:
    explicit TPageClientSAP(IFicheClient& fiche);

    void Entrer() override;
    bool Filtrer(QObject* objet, QEvent* e) override;
    QList<QWidget*> OrdreTabulation() const override;

    // The title chosen: -1 nothing, 0 "Mme", 1 "M." (the entry checks read it).
    int Civilite() const;
    // The birth-commune label, entry and help button.
    void ActiverCommuneNaissance(bool actif);

private:
    void ActiverSaisie(bool actif);
    void CbxSAPActifClick();
    void CbxCiviliteClick(int index);
    void BtnSAPPaysNaissClick();
    void BtnSAPCommuneNaissClick();

    TDataSource* dsSAP_;
    TDataSource* dsLettreVoie_;
    TDataSource* dsTypeVoie_;
    AdresseRecherche adresse_;
    bool cpResolu_ = false; // postcode and town resolved from the reference

    QCheckBox* CbxSAPActif;
    QLabel* LblIdUrssaf;
    TRadioGroup* CbxCivilite;
    TDBAdvEdit* EdSAPNomNiass;
    TDBAdvEdit* EdSAPNomUsage;
    TDBAdvEdit* EdSAPPrenoms;
    TDBPlannerDatePicker* EdSAPDateNaiss;
    TDBAdvEdit* EdSAPPaysNaiss;
    QToolButton* BtnSAPPaysNaiss;
    QLabel* LblSAPCommuneNaiss;
    TDBAdvEdit* EdSAPCommuneNaiss;
    QToolButton* BtnSAPCommuneNaiss;
    TDBAdvEdit* EdSAPTelPort;
    TDBAdvEdit* EdSAPMail;
    TDBAdvEdit* EdSAPNumVoie;
    TSDBLookupComboBox* EdSAPLettreVoie;
    TSDBLookupComboBox* EdSAPTypeVoie;
    TDBAdvEdit* EdSAPLibelleVoie;
    TDBAdvEdit* EdSAPComplement;
    TDBAdvEdit* EdSAPLieuDit;
    TDBAdvEdit* EdSAPCP;
    QComboBox* EdSAPListCP;
    TDBAdvEdit* EdSAPCommune;
    QComboBox* EdSAPListCommune;
    TSDBText* DBTStatutDP;
    TSDBText* DBTDateDP;
    TSDBText* DBTStatutCodeDP;
    TSDBText* DBTStatutMessageDP;
};
