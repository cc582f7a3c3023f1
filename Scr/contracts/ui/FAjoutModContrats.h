#pragma once
#include "common/ui/Form.h"
#include "contracts/core/EditionContrat.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTableWidget;
class TAdvEdit;
class TPlannerDatePicker;

// "Contrats": one subscription contract created, modified or looked at. The window works on the
// contract held in memory (TContratEdition): its client, entity, fields, lines and options change
// nothing in the database until "Enregistrer", which stores the whole contract in one
// transaction; "Annuler" and "Fermer" without saving leave the database as it was. A validated or
// closed contract shows read-only. "Valider", "Facturer Echéance" and "Clôturer" save first.
class TFrmAjoutModContrats_Light : public TForm {
    Q_OBJECT
public:
    enum class Mode { Creation, Modification, Visualisation };
    TFrmAjoutModContrats_Light(TContratEdition contrat, Mode mode, QWidget* parent = nullptr);
    ~TFrmAjoutModContrats_Light() override;

    const TContratEdition& Contrat() const { return c_; }
    bool LectureSeule() const { return lectureSeule_; }
    // The contract's number once stored (NUM_TEMPORAIRE before); empty when it was deleted.
    QString Numero() const { return c_.entete.num; }
    // Something was stored (the list refreshes on it).
    bool MajTableauBord() const { return majTableauBord_; }

    // Header
    QLineEdit* EdRaisoc;
    QLineEdit* EdNumero;
    QPushButton *BtnSelectClient, *BtnAjoutClient, *BtnSelectDevisBdc;
    QCheckBox* CbxEntite;
    QLineEdit* EdAideEntite;
    QToolButton* BtnAideEntite;
    QLabel* LblReference;
    TAdvEdit* EdReference;
    QLabel* LblDateFacture;
    TPlannerDatePicker* EdDateFacture;
    QComboBox* EdTypeRemPrinc;
    TAdvEdit* EdRemise;
    QLabel* LblUTRemise;
    TPlannerDatePicker* EdDateDebutContrat;
    TPlannerDatePicker* EdDateFinContrat;
    QComboBox* EdTypeContrat;
    QToolButton* BtnAjoutTypeContrat;
    QComboBox* EdPeriodicite;
    QComboBox* EdPeriodiciteFacturation;
    QComboBox* EdModePaiement;
    QToolButton* BtnAjoutModePaiement;
    QCheckBox* CbxFactureFinalisee;
    QCheckBox* CbxClos;
    // Lines
    QTableWidget* DbgFactDev;
    QPushButton *BtnAjout, *BtnModif, *BtnSupp, *BtnUp, *BtnDown;
    QToolButton *BtnFirst, *BtnPrec, *BtnSuiv, *BtnLast;
    // Totals
    QLabel *HCMntTotHT, *LblEcoPart, *LblMntFactOpt, *HCMntTot;
    // Commands
    QPushButton *BtnFDP_Eco_Part, *BtnCommentaire, *BtnFacturesAssociees;
    QPushButton *BtnValider, *BtnFacturer, *BtnCloturer, *BtnImprimer, *BtnApercu, *BtnEnregistrer,
        *BtnAnnuler, *BtnFermer;

    // The five line actions and the commands, as the buttons run them.
    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    void ActMonterExecute();
    void ActDescendreExecute();
    void BtnSelectClientClick();
    // "Créer Client": the client typed into the contract (AjoutClientContrat).
    void BtnAjoutClientClick();
    void BtnSelectDevisBdcClick();
    void BtnAjoutModePaiementClick();
    void BtnFDPClick();
    void BtnCommentaireClick();
    // "Enregistrer": false when a check refused it (its message shown, its field focused) or the
    // number was not given.
    bool BtnEnregistrerClick();
    void BtnValiderClick();
    void BtnFacturerClick();
    void BtnCloturerClick();
    bool EnregistrePourSortie();
    void BtnApercuClick();
    void BtnImprimerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();

    // The line current in the grid; -1 without lines.
    int LigneCourante() const;
    void SelectionnerLigne(int index);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void AfficherContrat();
    void AfficherLignes();
    void AfficherTotaux();
    void EtatLignes();
    void LireEntete();
    void MontrerControle(const QString& nom);
    bool Modifie() const;
    // A save asked by another command; false when refused or declined.
    bool EnregistrerAvant();
    void OuvrirLigne(std::optional<int> index);

    TContratEdition c_;
    TContratEdition stocke_; // as it was stored (or opened): what "Annuler" goes back to
    bool lectureSeule_ = false;
    bool majTableauBord_ = false;
    bool affichage_ = false; // controls being filled: their change handlers do nothing
    bool ferme_ = false;
    bool premiereSaisieClient_ = true; // the first "Créer Client" starts from an empty client
};
