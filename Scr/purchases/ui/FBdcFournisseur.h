#pragma once
#include "common/ui/Form.h"

#include <memory>

class ActionsListe;
class QAction;
class QPushButton;
class QTableView;
class TAdvEdit;
class TMdBdcFournisseur;
class TPlannerDatePicker;
struct BoutonsNavigation;

// "Liste de vos bons de commandes à vos fournisseurs": the supplier orders of a period, searched
// by number, supplier and reference; each is created, modified or viewed in the order editor,
// marked sent, received in part or in full, cancelled, duplicated, renumbered, deleted, printed and
// mailed. An order received in full and sent opens read-only.
class TFrmBdcFournisseur : public TForm {
    Q_OBJECT
public:
    explicit TFrmBdcFournisseur(QWidget* parent = nullptr);
    ~TFrmBdcFournisseur() override;
    TMdBdcFournisseur* Module() const { return md_; }

    TPlannerDatePicker* EdDateDebut = nullptr;
    TPlannerDatePicker* EdDateFin = nullptr;
    TAdvEdit* EdRechNum = nullptr;
    TAdvEdit* EdRechNom = nullptr;
    TAdvEdit* EdRechRef = nullptr;
    QPushButton* BtnRechercher = nullptr;
    QTableView* DbgBdc = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnVisualiser = nullptr;
    QPushButton* BtnDupliquer = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnModifNum = nullptr;
    QPushButton* BtnConfirmer = nullptr;
    QPushButton* BtnReceptionner = nullptr;
    QPushButton* BtnAnnulerBdc = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnEnvoiMail = nullptr;
    QPushButton* BtnNumeriser = nullptr;
    QPushButton* BtnRattacher = nullptr;
    QPushButton* BtnVisuDoc = nullptr;
    QPushButton* BtnFermer = nullptr;
    QAction* ActVisualiser = nullptr;
    QAction* ActDupliquer = nullptr;

    void BtnRechercherClick();
    void MajBoutons();
    void EtatNavigation();
    void ReglerColonnes();

    void Creer();
    void Modifier();
    void Visualiser();
    void Dupliquer();
    void Supprimer();
    void ModifierNumero();
    void Confirmer();
    void Receptionner();
    void AnnulerCommande();
    void Imprimer();
    void EnvoiMail();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void ouvrirEditeur(int mode);
    TMdBdcFournisseur* md_;
    ActionsListe* actions_ = nullptr;
    std::unique_ptr<BoutonsNavigation> navigation_;
};
