#pragma once
#include "common/ui/Form.h"
#include "contracts/core/EditionContrat.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QRadioButton;
class QTableWidget;
class TAdvEdit;
class TEditeurDesignation;
class TPlannerDatePicker;

// "Ajout / Modification d'une ligne de contrat": one line of the contract held in memory: article
// or free text, rich designation, short label, tariff, kind, unit, quantity, price, "Offert" and
// discount; for a personal service its billing (monthly over a period, or detailed), unit, worker
// and interventions. "Enregistrer" (Ctrl+S) posts the line into the contract and keeps the window
// open; "Nouvelle ligne" (Ctrl+N) posts it and starts the next; "Fermer" (Escape) asks whether to
// post what was changed since. Nothing is written to the database.
class TFrmAjoutLigContrat : public TForm {
    Q_OBJECT
public:
    // index: the line modified; nothing for a new one.
    TFrmAjoutLigContrat(TContratEdition& contrat, std::optional<int> index, QWidget* parent = nullptr);
    ~TFrmAjoutLigContrat() override;

    const LigneContratEdition& Ligne() const { return l_; }
    // The position of the line last posted; nothing when none was.
    std::optional<int> Index() const { return index_; }

    TAdvEdit* EdArtCode;
    QToolButton* BtnAideArtCode;
    QPushButton* BtnAjoutArticle;
    TEditeurDesignation* EdDesignation;
    QLineEdit* EdLibCourt;
    QComboBox* EdTarif;
    QComboBox* EdTypeArt;
    QLabel* LblUnite;
    QComboBox* EdUnite;
    QPushButton* BtnAjoutUnite;
    TAdvEdit* EdQuantite;
    TAdvEdit* EdPrixUnitaire;
    QCheckBox* CbxGratuit;
    QComboBox* EdTypeRemiseLigne;
    QLabel* LblRemise;
    TAdvEdit* EdRemiseLigne;
    QLabel *LblTotalAvantRemise, *LblTotalBrut;
    // Personal services
    QGroupBox* PnlServicesPersonne;
    QRadioButton *RbMensuelle, *RbDetaillee, *RbHeure, *RbForfait;
    QComboBox* EdIntervenant;
    TPlannerDatePicker *EdDateDebutPerFact, *EdDateFinPerFact;
    QPushButton *BtnDetailPrestations, *BtnCodeNature;
    QLabel* LblCodeNature;
    QPushButton *BtnEnregistrer, *BtnNouveau, *BtnFermer;

    // False when a check refused the line (its message shown, its field focused).
    bool BtnEnregistrerClick();
    void BtnNouveauClick();
    void BtnFermerClick();
    void BtnAideArtCodeClick();
    void BtnAjoutArticleClick();
    void BtnAjoutUniteClick();
    void BtnDetailPrestationsClick();
    // The article code typed, left: the line filled from it, or refused.
    bool ValiderArticle();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void Afficher();
    void Lire();
    void ActiverPrix();
    void AfficherTotaux();
    void MontrerControle(const QString& nom);
    void ReconstruireDesignation();

    TContratEdition& c_;
    std::optional<int> index_;
    LigneContratEdition l_;
    LigneContratEdition poste_; // as last posted (or opened): closing asks only after a change
    bool affichage_ = false;
    bool fin_ = false;
};

// "Interventions": the interventions of a detailed personal-services line (worker, date, hours
// or flat amount). "Valider" checks each row and that their sum is not above the line's quantity.
class TFrmInterventionContrat : public TForm {
    Q_OBJECT
public:
    TFrmInterventionContrat(const LigneContratEdition& ligne, QWidget* parent = nullptr);
    ~TFrmInterventionContrat() override;
    QTableWidget* DbgInterventions;
    QPushButton *BtnAjouter, *BtnSupprimer, *BtnValider, *BtnAnnuler;
    std::vector<InterventionContrat> Interventions() const;
    void BtnAjouterClick();
    void BtnValiderClick();

private:
    void AjouterLigne(const InterventionContrat& i);
    LigneContratEdition l_;
    int unite_ = 0;
};
// The interventions checked; nothing when cancelled.
std::optional<std::vector<InterventionContrat>> SaisirInterventionsContrat(const LigneContratEdition& ligne,
                                                                           QWidget* parent = nullptr);
