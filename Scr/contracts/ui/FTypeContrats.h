#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class QComboBox;
class TAdvEdit;
class TFrmAjoutModTypeContrats;
class TMdTypeContrats;

// "Paramétrage des types de contrat": the contract types by code with the labels of their two
// periodicities; created, modified and deleted (unless a contract uses the type).
class TFrmTypeContrats : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmTypeContrats(QWidget* parent = nullptr);
    TMdTypeContrats* Module() const { return md_; }

    QPointer<TFrmAjoutModTypeContrats> FrmAjoutModTypeContrats;

protected:
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;

private:
    TFrmTypeContrats(TMdTypeContrats* md, QWidget* parent);
    TMdTypeContrats* md_;
};

// "Ajout/Modification type de contrat": the row the caller inserted (creation: the code is typed)
// or put in edit (modification: the code stays).
class TFrmAjoutModTypeContrats : public TFrmSaisieReference {
    Q_OBJECT
public:
    TFrmAjoutModTypeContrats(TMdTypeContrats* md, bool creation, QWidget* parent = nullptr);
    ~TFrmAjoutModTypeContrats() override;

    TAdvEdit* EdTypeContrat = nullptr;
    TAdvEdit* EdLibelleContrat = nullptr;
    QComboBox* LstPeriodicite = nullptr;
    QComboBox* LstPeriodiciteFact = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdTypeContrats* md_;
    bool creation_;
};

// "Ajouter un type de contrat" of the contract editor: a module of its own, a new type entered,
// the module freed. True when a type was saved.
bool AjouterTypeContrat(QWidget* parent);
