#pragma once
#include "common/ui/Navigation.h"
#include "companion/core/planning/FacturationPlanning.h"
#include "companion/ui/FAjoutDataRef.h"

class QPushButton;
class QTableView;
class TSDataSource;
class TSQuery;

namespace sap {

// "Facturation depuis le planning": the review rows of the period, selected or not one by one
// (a double click, "Sélection") or all at once ("Tous"/"Aucun"), each change stored at once; the
// rows found invoiced already in red; "GENERER FACTURES" makes one invoice a client of the rows
// selected.
class TFrmSAPDataFact : public TFenetreCompagnon {
    Q_OBJECT
public:
    TFrmSAPDataFact(const PeriodeFacturation& periode, const DialoguesFacturationPlanning& dialogues,
                    QWidget* parent = nullptr);

    QAction* ActSauvegarder = nullptr; // GENERER FACTURES
    QAction* ActImprimer = nullptr;
    QAction* ActAnnuler = nullptr;
    TSQuery* QrSAPDataFactTemp = nullptr;
    TSDataSource* DsSAPDataFactTemp = nullptr;
    QTableView* DbgListe = nullptr;
    QPushButton* BtnSelection = nullptr;
    QPushButton* BtnTous = nullptr;
    BoutonsNavigation Navigation;

    void ActSauvegarderExecute();
    // "IMPRIMER": the list of the rows previewed, printed or written as PDF; nothing for none.
    void ActImprimerExecute();
    // The current row's selection turned over, the row kept current.
    void BasculerLigne();
    void BtnTousClick();
    void Rouvrir(int id = -1);

private:
    void majTous();
    PeriodeFacturation periode_;
    DialoguesFacturationPlanning dialogues_;
};

// The review window on the rows prepared for the period.
void RevueFacturationPlanning(QWidget* parent, const PeriodeFacturation& periode,
                              const DialoguesFacturationPlanning& dialogues);

} // namespace sap
