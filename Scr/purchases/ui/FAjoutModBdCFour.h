#pragma once
#include "common/ui/Form.h"

#include <QDate>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TDBAdvEdit;
class TDBPlannerDatePicker;
class TMdBdcFournisseur;
class TRadioGroup;
class TSDBLookupComboBox;
class TSDBText;
struct BoutonsNavigation;

// How the list opens the order editor.
enum class ModeBdc { Creation, Modification, Visualisation };

// "Bon de commande fournisseur": one supplier order of the list's module, its header, lines,
// global discount, delivery and stamps; its lines are typed in the line editor; it is marked
// sent, paid, received in part or in full, exported for the supplier's ordering site, printed and
// mailed. Nothing reaches the database before "Enregistrer" (or a command that saves first);
// then the order, its lines, its address, its payment and what its receptions enter into the
// stock are written together. A viewed order changes nothing but its reception.
class TFrmAjoutModBdCFour : public TForm {
    Q_OBJECT
public:
    TFrmAjoutModBdCFour(TMdBdcFournisseur& md, ModeBdc mode, QWidget* parent = nullptr);
    ~TFrmAjoutModBdCFour() override;

    TSDBText* DBTNumero = nullptr;
    TSDBText* DBTFournisseur = nullptr;
    QPushButton* BtnSelectFour = nullptr;
    TSDBText* DBTNumClient = nullptr;
    TDBAdvEdit* EdReference = nullptr;
    TDBPlannerDatePicker* EdDateFacture = nullptr;
    QTableView* DbgFactDev = nullptr;
    QPushButton* BtnAjoutLigne = nullptr;
    QPushButton* BtnModifLigne = nullptr;
    QPushButton* BtnSuppLigne = nullptr;
    QPushButton* BtnMonter = nullptr;
    QPushButton* BtnDescendre = nullptr;
    QAction* ActCreer = nullptr;
    QAction* ActModifier = nullptr;
    QAction* ActSupprimer = nullptr;
    QAction* ActMonter = nullptr;
    QAction* ActDescendre = nullptr;
    QLabel* HCMntTotHT = nullptr;
    QLabel* HCMntTot = nullptr;
    TSDBLookupComboBox* EdTypeRemPrinc = nullptr;
    TDBAdvEdit* EdRemise = nullptr;
    QLabel* LblUTRemise = nullptr;
    TRadioGroup* RgLivraison = nullptr;
    QLabel* LblAdresseLivraison = nullptr;
    QCheckBox* ChkEnvoye = nullptr;
    QCheckBox* ChkRecepPart = nullptr;
    QCheckBox* ChkRecepTot = nullptr;
    QCheckBox* ChkReglee = nullptr;
    TSDBText* DBTDateConf = nullptr;
    TSDBText* DBTDateRecepTot = nullptr;
    TSDBText* DBTDateReglee = nullptr;
    QLabel* LblAnnulation = nullptr;
    QPushButton* BtnCommentaire = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnApercu = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnEnvoyer = nullptr;
    QPushButton* BtnReglement = nullptr;
    QPushButton* BtnReception = nullptr;
    QPushButton* BtnB2B = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    void BtnSelectFourClick();
    void RgLivraisonClick(int index);
    void BtnCommentaireClick();
    void BtnEnvoyerClick();
    void BtnReglementClick();
    void BtnReceptionClick();
    void BtnImprimerClick();
    void BtnApercuClick();
    void BtnB2BClick();
    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();
    // The line actions and the navigation by the order's state and the line's position.
    void EtatLignes();
    void AfficherTotaux();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void done(int r) override;

private:
    void AfficherBdc();
    void EtatConsultation();
    void EtatModification();
    void ControlerReception();
    void AfficherLivraison();
    void MontrerTypeRemise();
    void editer(bool avecChoix);
    bool visualisation() const { return mode_ == ModeBdc::Visualisation; }

    TMdBdcFournisseur* md_;
    ModeBdc mode_;
    std::unique_ptr<BoutonsNavigation> navigation_;
    bool fermeture_ = false;
};

// Shows the editor on the module's current order, prepared by the list; its modal result.
int OuvrirEditeurBdc(TMdBdcFournisseur& md, ModeBdc mode, QWidget* parent = nullptr);
