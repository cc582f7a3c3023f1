#pragma once
#include "common/ui/Form.h"
#include "purchases/core/GenerationBdc.h"

#include <QList>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTreeWidget;
class TDataSet;
class TDataSource;
class TRadioGroup;
struct BoutonsNavigation;

// "Liste des articles à commander (stock inférieur ou égal à la limite définie)": the articles in
// alert of the central module's alert query as it was opened, printed, and the supplier orders
// generated for them. The window never reads the query again.
class TFrmAlerteStock : public TForm {
    Q_OBJECT
public:
    // On the alert query and its data source, as its opener holds them.
    TFrmAlerteStock(TDataSet& alertes, TDataSource* source, QWidget* parent = nullptr);
    ~TFrmAlerteStock() override;

    QTableView* DbgAlerteStock = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnGenererBdc = nullptr;
    QPushButton* BtnFermer = nullptr;

    void EtatNavigation();
    void BtnImprimerClick();
    void BtnGenererBdcClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TDataSet* alertes_;
    std::unique_ptr<BoutonsNavigation> navigation_;
};

// "Sélection": every supplier, or those ticked among the suppliers that have articles in alert,
// then one order generated per supplier under the progress window. Closing only hides it: the next
// generation finds it with its last choice, the ticks emptied.
class TFrmSelFouGen : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelFouGen(QWidget* parent = nullptr);

    QLabel* LblTitre = nullptr;
    TRadioGroup* RgSelectionFournisseur = nullptr;
    QTreeWidget* LstClient = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    void AfficherSelection();
    void RemplirFournisseurs();
    // The suppliers to process: the ticked ones in list order, or every supplier of the file.
    QList<FournisseurGeneration> Selection() const;
    void BtnValiderClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QList<FournisseurGeneration> offerts_;
};

// "Veuillez patienter quelques instants": the supplier being processed of the total, the orders
// written and the bar; it lives for one generation.
class TFrmAttenteGenBdC : public TForm {
    Q_OBJECT
public:
    explicit TFrmAttenteGenBdC(QWidget* parent = nullptr);

    QLabel* LblFournisseurs = nullptr;
    QLabel* LblNbBdc = nullptr;
    QProgressBar* Progression = nullptr;

    void SetupProgress();
    void Progress();
    void StepProgress(const ProgressionGeneration& p);
};

// The selection window kept between generations, made on first use.
TFrmSelFouGen* SelectionFournisseursGeneration(QWidget* parent);
// The alert list over the central module's alert query (opened by its caller), modal.
void AfficherAlerteStock(QWidget* parent = nullptr);
