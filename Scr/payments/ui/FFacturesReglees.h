#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

#include <QPointer>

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

class TFrmFacturesRegleesEtp2;
class TFrmFacturesRegleesEtp3;

// "Encaisser plusieurs factures pour un règlement": three windows, one shown at a time. Step 1
// leads the run: a step goes on by hiding itself and showing the next one, and back by showing
// the one before and hiding itself, each keeping what was typed in it; closing any step closes
// the other two, then itself. None of them runs a modal loop of its own: the one loop is the
// wizard's (Executer), and it ends when step 1 closes.

// Step 1: the validated unpaid invoices and deposit invoices, those the payment covers ticked.
class TFrmFacturesReglees : public TForm {
    Q_OBJECT
public:
    explicit TFrmFacturesReglees(QWidget* parent = nullptr);
    ~TFrmFacturesReglees() override;

    // Opens the wizard (a running one comes forward instead) and returns when it has closed,
    // with step 1's result. The window frees itself when it closes.
    static int Executer(QPointer<TFrmFacturesReglees>& instance, QWidget* parent);

    TMdFacturesReglees* Md() const { return md_; }
    // The later steps, once created; null again once closed.
    TFrmFacturesRegleesEtp2* Etape2() const { return etape2_; }
    TFrmFacturesRegleesEtp3* Etape3() const { return etape3_; }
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
    void preparerEtape(TForm* etape);
    void montrerEtape(TForm* etape);
    void revenir(TForm* precedente, TForm* courante);
    void allerEtape3();
    void fermerAssistant();

    TMdFacturesReglees* md_;
    BoutonsNavigation navigation_;
    QPointer<TFrmFacturesRegleesEtp2> etape2_;
    QPointer<TFrmFacturesRegleesEtp3> etape3_;
    bool charge_ = false;
    bool fermeture_ = false;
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

signals:
    // "Etape précédente".
    void EtapePrecedente();
    // "Etape suivante" once the payment passed its checks and step 3's lines are built.
    void EtapeSuivante();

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

signals:
    // "Etape précédente", the line being typed posted.
    void EtapePrecedente();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdFacturesReglees& md_;
    BoutonsNavigation navigation_;
};
