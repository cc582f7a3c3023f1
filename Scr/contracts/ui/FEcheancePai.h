#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;
class TSQuery;
class TAdvEdit;
class TDBPlannerDatePicker;
class TFrmAjoutModEcheancePai;
class TFrmDetailEcheance;
class TMdEcheancePai;
struct BoutonsNavigation;

// What runs once the schedules window has closed: the main window gives the generation of the
// expenses that fell due.
std::function<void()>& ApresFermetureEcheancier();

// "Echéancier des paiements": the expense schedules, newest first; created, modified and deleted
// (unless they have generated expenses). Closing it generates the expenses fallen due.
class TFrmEcheancePai : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmEcheancePai(QWidget* parent = nullptr);
    TMdEcheancePai* Module() const { return md_; }

    QPointer<TFrmAjoutModEcheancePai> FrmAjoutModEcheancePai;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;
    void done(int r) override;

private:
    TFrmEcheancePai(TMdEcheancePai* md, QWidget* parent);
    TMdEcheancePai* md_;
};

// "Ajout/Modification d'une échéance de paiement": the row the caller inserted (creation) or put
// in edit (modification: the periodicity and the start stay).
class TFrmAjoutModEcheancePai : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModEcheancePai(TMdEcheancePai* md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModEcheancePai() override;

    QComboBox* LstPeriode = nullptr;
    TDBPlannerDatePicker* EdDateDebut = nullptr;
    TDBPlannerDatePicker* EdDateFin = nullptr;
    QLabel* LblDateDerniere = nullptr;
    QComboBox* LstTypeDepense = nullptr;
    TAdvEdit* EdReference = nullptr;
    QComboBox* LstFournisseur = nullptr;
    TAdvEdit* EdNature = nullptr;
    QComboBox* LstBanque = nullptr;
    QComboBox* LstPaiement = nullptr;
    TAdvEdit* EdMontant = nullptr;
    QCheckBox* CbxEntite = nullptr;
    TAdvEdit* EdEntite = nullptr;
    QPushButton* BtnDetail = nullptr;
    QToolButton* BtnAjoutTypeDepense = nullptr;
    QToolButton* BtnAjoutFournisseur = nullptr;
    QToolButton* BtnAjoutBanque = nullptr;
    QToolButton* BtnAjoutModePaiement = nullptr;
    QToolButton* BtnAideEntite = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // A quick add: the entry of another subsystem, then the look-up read again and the row it
    // gained put in the schedule's column.
    void Ajouter(const QString& fenetre, TSQuery* liste, const char* cle, const char* colonne,
                 QComboBox* boite);

    TMdEcheancePai* md_;
    bool creation_;
};

// "Echéances générées dans le livre des dépenses": the expenses the schedule current in the list
// generated, newest first.
class TFrmDetailEcheance : public TForm {
    Q_OBJECT
public:
    explicit TFrmDetailEcheance(TMdEcheancePai* md, QWidget* parent = nullptr);
    ~TFrmDetailEcheance() override;
    QTableView* GrdDetail = nullptr;

private:
    std::unique_ptr<BoutonsNavigation> navigation_;
};
