#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>

class QPushButton;
class QToolButton;
class TDBAdvEdit;
class TMdInitCAEnt;

// The months of the initial turnover ("Initialisation du chiffre d'affaires (recettes)": goods,
// services and invoices of each month) or of the initial expenses ("Initialisation des
// dépenses": one amount a month), on a row of INIT_CA of the module given. The single screens
// edit the company's row of the first fiscal year's calendar year; the per-entity dialogs the
// list's current row, the entity typed or searched for a new row only.
class TFrmSaisieInitCA : public TFrmSaisieReference {
    Q_OBJECT
public:
    ~TFrmSaisieInitCA() override;
    TDBAdvEdit* EdAnnee = nullptr;
    TDBAdvEdit* EdEntite = nullptr; // the per-entity dialogs
    QToolButton* BtnRechEntite = nullptr;
    // The month edits, January first: goods, services, invoices (turnover) or the amounts
    // (expenses, in Biens).
    QList<TDBAdvEdit*> Biens, Services, Factures;

protected:
    // possede: the window owns the module (the single screens make their own).
    TFrmSaisieInitCA(TMdInitCAEnt& md, bool depenses, bool parEntite, bool creation, bool possede,
                     QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    TMdInitCAEnt* md_;
    bool depenses_, parEntite_, creation_;
    bool ouvert_ = false;
};

class TFrmInitCA : public TFrmSaisieInitCA {
    Q_OBJECT
public:
    explicit TFrmInitCA(QWidget* parent = nullptr);
};
class TFrmInitCADep : public TFrmSaisieInitCA {
    Q_OBJECT
public:
    explicit TFrmInitCADep(QWidget* parent = nullptr);
};
class TFrmAjoutModInitCAEnt : public TFrmSaisieInitCA {
    Q_OBJECT
public:
    TFrmAjoutModInitCAEnt(TMdInitCAEnt& md, bool creation, QWidget* parent = nullptr);
};
class TFrmAjoutModInitCADepEnt : public TFrmSaisieInitCA {
    Q_OBJECT
public:
    TFrmAjoutModInitCADepEnt(TMdInitCAEnt& md, bool creation, QWidget* parent = nullptr);
};

// "Initialisation C.A." and "Initialisation dépenses": the rows per year and entity, created,
// modified and deleted in the dialogs above.
class TFrmInitCAEnt : public TFrmListeReference {
    Q_OBJECT
public:
    explicit TFrmInitCAEnt(QWidget* parent = nullptr);
    ~TFrmInitCAEnt() override;
    TMdInitCAEnt& Md() const { return *md_; }

protected:
    TFrmInitCAEnt(TMdInitCAEnt* md, bool depenses, QWidget* parent);
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;
    void done(int r) override;

private:
    void OuvrirSaisie(bool creation);
    TMdInitCAEnt* md_;
    bool depenses_;
    QPointer<QDialog> saisie_;
};

class TFrmInitCADepEnt : public TFrmInitCAEnt {
    Q_OBJECT
public:
    explicit TFrmInitCADepEnt(QWidget* parent = nullptr);
};
