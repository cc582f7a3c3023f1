#pragma once
#include "common/ui/Attente.h"
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "personalservices/core/MDetailFactureSP.h" // FactureSP

#include <QDateTime>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TFrmDetailFactureSP;
class TMdFacturesSP;
class TPlannerDatePicker;

// "Veuillez patienter quelques instants": shown while the interventions are brought in step with
// the invoices, before the invoice list and the certificates' selection open.
class TFrmAttenteSP : public TFrmAttenteBase {
    Q_OBJECT
public:
    explicit TFrmAttenteSP(QWidget* parent = nullptr);
};

// "Liste des factures avec Service à la Personne": the invoices of a period holding a
// personal-services line, filtered by payment, validation, cancellation and entity; the detail of
// the current invoice's interventions; the check of every listed invoice, its errors in a log.
class TFrmLstFacturesSP : public TForm {
    Q_OBJECT
public:
    explicit TFrmLstFacturesSP(QWidget* parent = nullptr);
    ~TFrmLstFacturesSP() override;

    TMdFacturesSP& Donnees() const { return *md_; }
    // The invoice of the current row, as the detail window reads it.
    FactureSP FactureCourante() const;

    TPlannerDatePicker* EdDateDebut;
    TPlannerDatePicker* EdDateFin;
    QLabel* LblEntite;
    QComboBox* EdEntite;
    QPushButton* BtnNouveau;
    QTableView* DbgFD;
    BoutonsNavigation Navigation;
    QPushButton* BtnVisualiser;
    QLabel* LblVisualiser;
    QPushButton* BtnControler;
    QLabel* LblControler;
    QCheckBox* CbxToutesLesFactures;
    QCheckBox* CbxFacturesReglees;
    QCheckBox* CbxFacturesNonReglees;
    QCheckBox* CbxFacturesValidees;
    QCheckBox* CbxFacturesAnnulees;
    QPushButton* BtnQuitter;

    // The list read again for the period, by the boxes and the entity.
    void FiltrerFactures(const QDate& debut, const QDate& fin);
    void ReglerColonnes();
    void EtatBoutons();
    void EtatNavigation();

    void BtnNouveauClick();
    void BtnControlerClick();
    void BtnVisualiserClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FiltreClique(QCheckBox* box);
    void EdDateDebutExit();
    void EdDateFinExit();
    TMdFacturesSP* md_;
    bool premier_ = true;
    QPointer<TFrmDetailFactureSP> FrmDetailFactureSP;
};
