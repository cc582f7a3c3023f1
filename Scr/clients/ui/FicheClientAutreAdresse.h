#pragma once
#include "clients/ui/FicheClientPage.h"
#include "common/ui/AdresseRecherche.h"

class QCheckBox;
class TRadioGroup;

// "Adr. Facturation" and "Adr. livraison", one layout for both: the head office ("Adresse
// principale", copied but for its post-office box) or another address with its postcode and town
// look-up.
class TPageClientAutreAdresse : public TPageFicheSimple {
    Q_OBJECT
public:
    enum class Bloc { Facturation, Livraison };
    TPageClientAutreAdresse(IFicheClient& fiche, Bloc bloc);

    void Ouvrir() override;
    void Afficher() override;
    void Entrer() override;
    bool Filtrer(QObject* objet, QEvent* e) override;
    QList<QWidget*> OrdreTabulation() const override;

private:
    void AppliquerChoixAdresse(int index);
    void CbxForcerClick();

    bool facturation_;
    TDataSet* ds_;
    TDataSource* dsAdresse_;
    TDataSource* dsPays_;
    AdresseRecherche adresse_;
    bool cpResolu_ = false; // postcode and town resolved from the reference

    TRadioGroup* RgAdr;
    TDBAdvEdit* EdLig1;
    TDBAdvEdit* EdLig2;
    TDBAdvEdit* EdLieuDit;
    TDBAdvEdit* EdBP;
    TDBAdvEdit* EdCP;
    QComboBox* EdListCP;
    TDBAdvEdit* EdVille;
    QComboBox* EdListVille;
    TSDBLookupComboBox* EdPays;
    QCheckBox* CbxForcerCP;
};
