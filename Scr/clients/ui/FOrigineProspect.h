#pragma once
#include "common/ui/FListeReference.h"

#include <functional>

class TAdvEdit;
class TFrmAttenteExportProduit;
class TMdOrigine;
class TMdProspect;
class TMdRepartition;

// The list of the labels clients carry (origins, prospects) with their figures, recomputed when
// the window opens: a label is created or deleted, its clients detailed, the figures exported.
class TFrmRepartition : public TFrmListeReference {
    Q_OBJECT
public:
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnDetail = nullptr;
    TMdRepartition* Module() const { return md_; }

    void BtnExportClick();
    void BtnDetailClick();

protected:
    struct Textes {
        QString titre, colonne, montant, recalcul, bulleGrille, bulleDetail, confirmation, resultat;
        std::function<TFrmAttenteExportProduit*(QWidget*)> attente;
        std::function<QDialog*(TMdRepartition&, QWidget*)> saisie;
    };
    TFrmRepartition(TMdRepartition* md, Textes textes, QWidget* parent);
    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void Supprimer() override;
    void EtatActions() override;

private:
    TMdRepartition* md_;
    Textes t_;
};

// "Origine de la provenance de mes clients".
class TFrmOrigine : public TFrmRepartition {
    Q_OBJECT
public:
    explicit TFrmOrigine(QWidget* parent = nullptr);
};

// "Prospects".
class TFrmProspect : public TFrmRepartition {
    Q_OBJECT
public:
    explicit TFrmProspect(QWidget* parent = nullptr);
};

// The entry of a new label, the row the list (or the caller) appended.
class TFrmAjoutModRepartition : public TFrmSaisieReference {
    Q_OBJECT
public:
    TAdvEdit* EdLibelle = nullptr;

protected:
    TFrmAjoutModRepartition(TMdRepartition& md, const char* nom, const QString& titre, const QString& libelle,
                            const QString& bulle, QWidget* parent);
    ~TFrmAjoutModRepartition() override;
    void showEvent(QShowEvent* e) override;

private:
    TMdRepartition* md_;
};

// "Ajout / modification d'une origine client".
class TFrmAjoutModOrigine : public TFrmAjoutModRepartition {
    Q_OBJECT
public:
    explicit TFrmAjoutModOrigine(TMdOrigine& md, QWidget* parent = nullptr);
};

// "Ajout / Modification d'un prospect".
class TFrmAjoutModProspect : public TFrmAjoutModRepartition {
    Q_OBJECT
public:
    explicit TFrmAjoutModProspect(TMdProspect& md, QWidget* parent = nullptr);
};

// "Détail": the clients of one label with their receipts and documents.
class TFrmDetailRepartition : public TForm {
    Q_OBJECT
public:
    QTableView* GrdDetail = nullptr;
    QPushButton* BtnFermer = nullptr;

protected:
    TFrmDetailRepartition(TMdRepartition& md, const char* nom, std::function<void()> apresMouvement,
                          QWidget* parent);
};

class TFrmDetailOrigine : public TFrmDetailRepartition {
    Q_OBJECT
public:
    TFrmDetailOrigine(TMdOrigine& md, std::function<void()> apresMouvement = {}, QWidget* parent = nullptr);
};

class TFrmDetailProspect : public TFrmDetailRepartition {
    Q_OBJECT
public:
    TFrmDetailProspect(TMdProspect& md, std::function<void()> apresMouvement = {}, QWidget* parent = nullptr);
};

// The card's "+" beside the origin: a module of its own, a new origin entered, the module freed.
bool AjouterOrigine(QWidget* parent);
