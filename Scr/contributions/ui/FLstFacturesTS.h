#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "sales/ui/ListeFacturesPeriode.h"

#include <memory>

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TMdFactures;
class TPlannerDatePicker;
class TSQuery;

// "Liste des factures avec taxe de séjour associée": the invoices of a period whose tourist tax
// or additional tax is above zero, filtered by state and entity, and the tax of one of them shown
// in the editor's tourist-tax window, read only. The window changes no document.
class TFrmLstFacturesTS : public TForm {
    Q_OBJECT
public:
    explicit TFrmLstFacturesTS(QWidget* parent = nullptr);
    ~TFrmLstFacturesTS() override;

    TMdFactures& Md() const { return *md_; }
    // The list again with the boxes, the entity and the pickers' dates as they stand.
    void Filtrer();
    void BtnRechercherClick();
    void BtnVisualiserClick();

    TPlannerDatePicker* EdDateDebut = nullptr;
    TPlannerDatePicker* EdDateFin = nullptr;
    QCheckBox* CbxToutesLesFactures = nullptr;
    QCheckBox* CbxFacturesReglees = nullptr;
    QCheckBox* CbxFacturesValidees = nullptr;
    QCheckBox* CbxFacturesAnnulees = nullptr;
    QCheckBox* CbxFacturesNonReglees = nullptr;
    QLabel* LblEntite = nullptr;
    QComboBox* EdEntite = nullptr;
    QPushButton* BtnRechercher = nullptr;
    QPushButton* BtnFermerHaut = nullptr;
    QTableView* DbgFD = nullptr;
    QPushButton* BtnVisualiser = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void EtatNavigation();
    void reglerColonnes();

    TMdFactures* md_;
    TSQuery* liste_;
    std::unique_ptr<ListeFacturesPeriode::CasesEtat> cases_;
    bool montree_ = false;
};

// The open list (cleared when it closes).
extern QPointer<TFrmLstFacturesTS> FrmLstFacturesTS;

// The invoices with a tourist tax, dated from :DATE_DEB to :DATE_FIN, with their civility; the
// state and entity conditions at %s, which also closes the date condition; the latest first.
extern const char* const kSqlFacturesTaxeSejour;

void OuvrirLstFacturesTS();
