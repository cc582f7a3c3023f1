#pragma once
#include "common/ui/Form.h"
#include "sales/core/ContexteDocument.h"
#include "sales/core/EnregistrementDocument.h"
#include "sales/core/FideliteDocument.h"
#include "sales/ui/EditeurFacturePanneau.h"

#include <QPointer>
#include <vector>

class QPushButton;
class TPanneauEntete;
class TPanneauEtat;
class TPanneauFidelite;
class TPanneauLignes;
class TPanneauTotaux;

// The one editor of quotes ("DV"), orders ("BC"), invoices ("FA") and credit notes ("AV"), on the
// document data module of the list, which has handed the document over (CreerDocument,
// ModifierDocument, VisualiserDocument) before it opens the editor. The window owns the action
// buttons and the save; its four panels (header, lines, totals, state; EditeurFacture<Panel>.h)
// have private controls and reach the window through IEditeurFacture. The module tells the
// window what changed through IEditeurDocument while it is open (Contexte().Editeur).
class TFrmAjoutModFactures_Light : public TForm, public IEditeurDocument, public IEditeurFacture {
    Q_OBJECT
public:
    explicit TFrmAjoutModFactures_Light(TMdFactures& md, QWidget* parent = nullptr);
    ~TFrmAjoutModFactures_Light() override;

    // Rebuilds the window for the document's type and state.
    void ActualiserEcran();
    // The save: true once the document is written; false after a refusal or a failure, the window
    // staying in edit with everything typed. Print, cash-in, finalise, contract and close run it
    // first and stop on false.
    bool BtnEnregistrerClick();
    // "Contrat": a quote or an order saved first, then made into a contract; an invoice's contracts.
    void BtnContratClick();
    void BtnAnnulerClick();
    void BtnFermerClick();
    // "Finaliser" (a draft validated, FAjoutModFactures_LightValidation.cpp) and "Encaisser" (an
    // invoice's cash-in; a credit note's "Rembourser l'avoir").
    void BtnFinaliserClick();
    void BtnEncaisserClick();

    // IEditeurDocument
    void MontrerControle(const QString& controle) override;
    void AfficherTotaux() override;
    void EtatDocumentChange() override;
    void EtatLignesChange() override;
    bool AutreEntite() const override;
    void MontrerEntite(bool autreEntite) override;
    void MontrerUniteFidelite(const QString& unite) override;
    void MontrerTypeRemise(TypeRemise type) override;
    void RecalculerFidelite() override;

    // IEditeurFacture
    TMdFactures& Module() const override { return *md_; }
    QString TypeDocument() const override;
    bool Creation() const override;
    bool Consultation() const override;
    void RafraichirTotaux() override;
    void RafraichirLignes() override { EtatLignesChange(); }
    void RafraichirAcompte() override;
    void ClientChange() override;
    void AcompteForceClick() override;
    void AvoirDevisClick() override;
    // The document filled from a quote, or (bdc) a quote or an order (TransformerDocument).
    void SelectionDevisClick(bool bdc) override;

    // The charges added from the editor (FAjoutModFactures_LightActions.cpp): a mileage line,
    // the tourist tax, the fees and options.
    void BtnIKClick();
    void BtnTaxeSejourClick();
    void BtnFDP_Eco_PartClick();
    // The loyalty display and the reward of the document.
    void AfficherFidelite();
    void CalculPointsFidelite();
    void RemiseFideliteFactures();
    const FideliteDocument& Fidelite() const { return fidelite_; }

    // A new credit note (FAjoutModFactures_LightAvoir.cpp): made from an invoice of the database,
    // or on the number of an invoice outside it.
    void AvoirDepuisFacture();
    // "Avoir": the credit note of the whole invoice shown, written at once; the editor closes.
    void BtnAvoirClick();
    // "Avoirs client": the credit notes the document's client holds.
    void BtnVisuAvoirsClick();
    // "Imprimer" (the print choice) and "Aperçu" (FAjoutModFactures_LightEdition.cpp), through the
    // outputs registered for the type (ApercuEtats.h); a document not saved is saved first.
    void BtnImprimerClick();
    void BtnApercuClick();
    void EditerDocument(bool choix);
    bool SortieDisponible(bool choix) const;

    const EtatEditeurDocument& Etat() const { return etat_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void FormCreate();
    void FormShow();
    void AutoriserSaisie();
    void BloquerSaisie();
    void etatBoutonsDocument();
    void brancherValidation();
    void etatBoutonsValidation();
    // After a validation or a cash-in: the editor rebuilt for viewing when the list shows every
    // document, else closed.
    void apresValidation();
    // The question of a document being changed when the window closes: false keeps it open.
    bool quitterAvecModifications();
    // The buttons of the actions above, connected and set for the document's state.
    void brancherActions();
    void etatBoutonsActions();
    // The points again after the lines or the fees changed, for an invoice whose client earns
    // points.
    void pointsApresChangement(bool contrat = false);

    TMdFactures* md_;
    EtatEditeurDocument etat_;
    TPanneauEntete* entete_;
    TPanneauLignes* lignes_;
    TPanneauTotaux* totaux_;
    TPanneauEtat* etatDoc_;
    TPanneauFidelite* fideliteDoc_;
    FideliteDocument fidelite_;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;
    QPushButton* BtnFinaliser;
    QPushButton* BtnImprimer;
    QPushButton* BtnApercu;
    QPushButton* BtnEncaisser;
    QPushButton* BtnAvoir;
    QPushButton* BtnFDP_Eco_Part;
    QPushButton* BtnFactAC;
    QPushButton* BtnVisuAvoirs;
    QPushButton* BtnCommentaire;
    QPushButton* BtnIK;
    QPushButton* BtnContrat;
    QPushButton* BtnTaxeSejour;
    bool fermetureDecidee_ = false; // the close question was answered already
    bool avoirPrepare_ = false;     // a new credit note's invoice was asked already
    bool enregistrement_ = false;   // the totals wait for the end of the save, shown once then
    bool taxeSejourAbsente_ = true; // FTaxeSejourAbsente
};

// The one open editor (cleared when it closes).
extern QPointer<TFrmAjoutModFactures_Light> FrmAjoutModFactures_Light;
