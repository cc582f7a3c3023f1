#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdFacturesReglees;
class TRadioGroup;
class TSDBLookupComboBox;
class TSDataSource;
class TSQuery;

// "Encaisser plusieurs factures pour un règlement": three windows, each opened over the one
// before it. A step's result says where the wizard goes on.
enum ResultatEtape { kEtapeFermer = 0, kEtapePrecedente = 2, kEtapeTerminee = 3 };

// Step 1: the validated unpaid invoices and deposit invoices, those the payment covers ticked.
class TFrmFacturesReglees : public TForm {
    Q_OBJECT
public:
    explicit TFrmFacturesReglees(QWidget* parent = nullptr);
    ~TFrmFacturesReglees() override;

    TMdFacturesReglees* Md() const { return md_; }
    QLabel* LblTitre;
    QTableView* DbgFD;
    QLabel* LblTotMontant;
    QLabel* LblTotRegle;
    QLabel* LblTotAvoir;
    QLabel* LblTotReste;
    QLabel* LblEntite;
    QComboBox* CbEntite;
    QPushButton* BtnTous;
    QPushButton* BtnSelection;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnFermer;
    QPushButton* BtnEtapeSuivante;

    void ChargerFactures();
    void BtnSelectionClick();
    void BtnTousClick();
    void BtnEtapeSuivanteClick();
    void EtatNavigation();
    void ReglerColonnes();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TMdFacturesReglees* md_;
    BoutonsNavigation navigation_;
    bool charge_ = false;
};

// Step 2: the payment received, its date, mode, post, nature and reference, a commission, and the
// way it is spread.
class TFrmFacturesRegleesEtp2 : public TForm {
    Q_OBJECT
public:
    TFrmFacturesRegleesEtp2(TMdFacturesReglees& md, QWidget* parent = nullptr);

    TDBAdvEdit* EdMntTotal;
    TRadioGroup* RgRepartition;
    TDBPlannerDatePicker* EdDatePaiement;
    TSDBLookupComboBox* EdModePaiement;
    TSDBLookupComboBox* EdBanque;
    QPushButton* BtnAjoutBanque;
    TDBAdvEdit* EdNatureRglt;
    TDBAdvEdit* EdRefRglt;
    QCheckBox* ChkCommission;
    QLabel* LblMntCommission;
    QLabel* LblNatureComm;
    QLabel* LblRefComm;
    QLabel* LblTypeDepense;
    TDBAdvEdit* EdMntCommission;
    TDBAdvEdit* EdNatureComm;
    TDBAdvEdit* EdRefComm;
    TSDBLookupComboBox* EdTypeDepense;
    QPushButton* BtnAjoutTypeDepense;
    QPushButton* BtnEtapePrecedente;
    QPushButton* BtnEtapeSuivante;
    QPushButton* BtnFermer;

    void EtatCommission();
    void BtnAjoutBanqueClick();
    void BtnEtapeSuivanteClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdFacturesReglees& md_;
    TSQuery* QrTypePaiement;
    TSQuery* QrBanque;
    TSQuery* QrTypeDepense;
};

// Step 3: the amount cashed on each ticked invoice, corrected where needed, then recorded.
class TFrmFacturesRegleesEtp3 : public TForm {
    Q_OBJECT
public:
    TFrmFacturesRegleesEtp3(TMdFacturesReglees& md, QWidget* parent = nullptr);

    QLabel* LblMntAEncaisser;
    QTableView* DbgFD;
    TDBAdvEdit* EdRcMontant;
    QPushButton* BtnPremier;
    QPushButton* BtnPrecedent;
    QPushButton* BtnSuivant;
    QPushButton* BtnDernier;
    QPushButton* BtnEtapePrecedente;
    QPushButton* BtnTerminer;
    QPushButton* BtnFermer;

    void BtnTerminerClick();
    void EtatNavigation();
    void AfficherMontant();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdFacturesReglees& md_;
    BoutonsNavigation navigation_;
};
