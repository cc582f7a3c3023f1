#pragma once
#include "common/ui/AdresseRecherche.h"
#include "common/ui/Form.h"

class ActionsListe;
class QCheckBox;
class QComboBox;
class QPushButton;
class QTableView;
class QToolButton;
class TDBAdvEdit;
class TMdFournisseur;
class TSDBLookupComboBox;
class TSDBText;
struct BoutonsNavigation;

// "Fournisseurs": one supplier of the module, put in insert or edit by its opener, with its
// address, telephones and contacts. "Enregistrer" checks and saves the four together; "Annuler"
// and "Fermer" drop them, as any other way of closing does while the supplier is being edited.
class TFrmAjoutModFour : public TForm {
    Q_OBJECT
public:
    explicit TFrmAjoutModFour(TMdFournisseur& md, QWidget* parent = nullptr);
    ~TFrmAjoutModFour() override;

    TSDBText* DBTCode = nullptr;
    TSDBLookupComboBox* CbCatJur = nullptr;
    QToolButton* BtnAjoutCatJur = nullptr;
    TDBAdvEdit* EdRaisoc = nullptr;
    TDBAdvEdit* EdAdr1 = nullptr;
    TDBAdvEdit* EdAdr2 = nullptr;
    TDBAdvEdit* EdLieuDit = nullptr;
    TDBAdvEdit* EdBP = nullptr;
    TDBAdvEdit* EdCP = nullptr;
    QComboBox* EdListCP = nullptr;
    TDBAdvEdit* EdVille = nullptr;
    QComboBox* EdListVille = nullptr;
    TSDBLookupComboBox* CbPays = nullptr;
    TDBAdvEdit* EdActivite = nullptr;
    TDBAdvEdit* EdPrefTel = nullptr;
    TDBAdvEdit* EdTelFixe = nullptr;
    TDBAdvEdit* EdPrefFax = nullptr;
    TDBAdvEdit* EdFax = nullptr;
    TDBAdvEdit* EdPrefPort = nullptr;
    TDBAdvEdit* EdPort = nullptr;
    TDBAdvEdit* EdSiteWeb = nullptr;
    TSDBLookupComboBox* CbModePaiement = nullptr;
    QToolButton* BtnAjoutModePaiement = nullptr;
    QCheckBox* ChkAdrInconnue = nullptr;
    QCheckBox* ChkAdrForcee = nullptr;
    QTableView* GrdContacts = nullptr;
    QPushButton* BtnCreerContact = nullptr;
    QPushButton* BtnModifierContact = nullptr;
    QPushButton* BtnSupprimerContact = nullptr;
    QPushButton* BtnEnregistrer = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    QPushButton* BtnFermer = nullptr;

    void BtnEnregistrerClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    void MajBoutonsContacts();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void done(int r) override;

private:
    void BtnAjoutCatJurClick();
    void BtnAjoutModePaiementClick();
    void ChkAdrInconnueClick();
    void activerAdresse(bool actif);
    void creerContact();
    void modifierContact();
    void supprimerContact();
    void ouvrirContact();

    TMdFournisseur* md_;
    ActionsListe* contacts_ = nullptr;
    std::unique_ptr<BoutonsNavigation> navigation_;
    AdresseRecherche adresse_;
    bool choixListe_ = false;
    bool enregistre_ = false;
};

// Shows the editor on the module's current supplier (in insert or edit); true when it was saved.
bool OuvrirEditeurFournisseur(TMdFournisseur& md, QWidget* parent);
// The quick add of a supplier from another window: a module of its own, a new supplier in the
// editor; true when one was saved.
bool AjouterFournisseur(QWidget* parent);
