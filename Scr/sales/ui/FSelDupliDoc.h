#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TMdFactures;
class TPlannerDatePicker;
class TSDataSource;
class TSQuery;

// "Sélectionner le document à dupliquer": the quotes, orders and invoices of a period found by
// number, type, client name and entity; "Dupliquer" has the server copy the chosen one as a draft
// of the current year, under a new number and date.
class TFrmSelDupliDoc : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelDupliDoc(QWidget* parent = nullptr);
    ~TFrmSelDupliDoc() override;

    void BtnNouveauClick(); // "Rechercher"
    void BtnOkClick();      // "Dupliquer"
    void BtnFermerClick();

    TSQuery* QrSelect = nullptr;
    QLabel* LblTitre = nullptr;
    TPlannerDatePicker* EdDateDebut = nullptr;
    TPlannerDatePicker* EdDateFin = nullptr;
    TAdvEdit* EdRechNum = nullptr;
    QComboBox* CbxRechDoc = nullptr;
    TAdvEdit* EdRechRaisoc = nullptr;
    QLabel* LblEntite = nullptr;
    QComboBox* EdEntite = nullptr;
    QTableView* DbgListe = nullptr;
    QPushButton* BtnNouveau = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

private:
    void MajBoutons();

    TMdFactures* md_;
    TSDataSource* source_ = nullptr;
};
