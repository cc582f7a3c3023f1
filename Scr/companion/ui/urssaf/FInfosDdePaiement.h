#pragma once
#include "common/ui/Navigation.h"
#include "companion/ui/FAjoutDataRef.h"

#include <memory>

class QPushButton;
class QTableView;
class TClientUrssaf;
class TMdInfosDdePaiement;
class TModuleUrssafBase;
class TPlannerDatePicker;
class TSDBText;

// "Obtenir les informations des demandes de paiement": the invoices of a period whose request the
// URSSAF holds, with their details; "METTRE A JOUR" brings their statuses back from the URSSAF,
// ten requests a search; the grid's "Lancer traitement tracer erreurs" makes one search of the
// period alone, its message kept in the log.
namespace sap {
class TFrmInfosDdePaiement : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    explicit TFrmInfosDdePaiement(QWidget* parent = nullptr);
    ~TFrmInfosDdePaiement() override;

    TMdInfosDdePaiement& Donnees() const { return *md_; }
    TClientUrssaf& Client() const { return *client_; }

    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    QPushButton* BtnRechercher;
    QTableView* DbgListe;
    BoutonsNavigation Navigation;
    QAction* ActRechercher;
    QAction* Lancertraitementtracererreurs1;
    QList<TSDBText*> Details;

    void BtnRechercherClick();
    void Recherche();
    // "METTRE A JOUR".
    void ActRechercherExecute();
    void Lancertraitementtracererreurs1Click();
    void EtatNavigation();
    void imgMenuClick() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdInfosDdePaiement* md_;
    std::unique_ptr<TModuleUrssafBase> module_;
    std::unique_ptr<TClientUrssaf> client_;
    bool montre_ = false;
};
} // namespace sap
