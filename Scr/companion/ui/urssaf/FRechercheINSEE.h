#pragma once
#include "common/ui/Navigation.h"
#include "companion/ui/FAjoutDataRef.h"

class QCheckBox;
class QLineEdit;
class QTableView;
class TClientUrssaf;
class TMdInscrireClient;
class TPlannerDatePicker;

// "Rechercher le code INSEE d'une commune à une date donnée": the INSEE communes of a name at a
// date (every date, overseas collectivities or not); "AFFECTER" gives the one chosen to the client
// being registered and adds it to the local reference of communes.
namespace sap {
class TFrmRechercheINSEE : public TFrmAjoutDataRef {
    Q_OBJECT
public:
    TFrmRechercheINSEE(TMdInscrireClient& inscription, TClientUrssaf& client, QWidget* parent = nullptr);

    TPlannerDatePicker* EdDateDebut;
    QLineEdit* EdRechCommune;
    QCheckBox* CbxCOM;
    QCheckBox* CbxToutesDates;
    QTableView* DbgListe;
    BoutonsNavigation Navigation;
    QAction* ActRechercher;

    void ActRechercherExecute();
    // "AFFECTER".
    void ActSauvegarderExecute() override;
    void imgMenuClick() override;
    void EtatNavigation();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdInscrireClient& md_;
    TClientUrssaf& client_;
    bool montre_ = false;
};
} // namespace sap
