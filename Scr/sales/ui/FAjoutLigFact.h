#pragma once
#include "common/ui/Form.h"
#include "sales/core/ContexteDocument.h"

#include <QPointer>

class TMdFactures;

// The line entry dialog of a quote, order, invoice or credit note: one line of the document's
// in-memory lines (CdsLigFactAff of the module the editor passes), which the editor has put in
// insert (a new line) or edit (a change) before opening it, with the interventions of a
// personal-services line. Two pages in one pager without tabs, "PcLigne": the goods and ordinary
// services "AdvLigFact" and the personal services "AdvLigFactSP", following SERV_PERS of the
// line. "Enregistrer" (Ctrl+S) posts the line and the window stays open; "Nouvelle ligne" (Ctrl+N)
// saves it and starts another; "Fermer" (Escape) asks whether to save a line still being typed.
// Nothing is written to the database here: the editor's save does it.
//
// The window registers in the module's context (SaisieLigne) while it is open, so that the line
// rules enable its tariff, prices and discount and switch its page.
class TFrmAjoutLigFact : public TForm, public ISaisieLigne {
    Q_OBJECT
public:
    explicit TFrmAjoutLigFact(TMdFactures& md, QWidget* parent = nullptr);
    ~TFrmAjoutLigFact() override;

    // --- what the line rules ask of the window (ISaisieLigne)
    void MontrerControle(const QString& controle) override;
    void ActiverTarif(bool actif) override;
    void ActiverPrix(bool prix, bool typeRemise, bool montantRemise) override;
    void MontrerRemiseLigne(bool actif, const QString& libelle) override;
    void ActualiserDesignation() override;
    void MontrerPageServicesPersonne(bool servicesPersonne) override;
    bool PageServicesPersonne() const override;
    void MontrerPeriode(bool mensuel) override;
    void SaisirInterventions() override;
    void EcrireDesignation(const QString& texte) override;

    // --- handlers
    // "Enregistrer": false when the line was refused (its message shown, the window open on it).
    bool BtnEnregistrerClick();
    void BtnNouvelleLigneClick();
    void BtnFermerClick();
    void BtnRechArticleClick();
    void BtnAjoutArticleClick();
    void BtnAjoutUniteClick();
    void BtnCodeNatureClick();
    void BtnDetailPrestationsClick();
    void CbxGratuitClick();
    void RGChoixFacturationClick(int index);
    void RGUniteSPClick(int index);

protected:
    void showEvent(QShowEvent* e) override;
    // The close box and Escape are "Fermer".
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void FormShow();
    void appliquerOffert(bool offert);
    void activerCatalogue();
    void designationEnTexte();
    void afficherChoixLigne();
    bool catalogueVide();

    struct Controles;
    Controles* c_;
    TMdFactures* md_;
    bool fin_ = false;
};

// The one open line dialog (null while closed).
extern QPointer<TFrmAjoutLigFact> FrmAjoutLigFact;

// Shows the line dialog on the module's current line (CdsLigFactAff in insert or edit); the
// window's modal result once it is closed. Opened by the editor; also registered by name,
// "TFrmAjoutLigFact", as a typed opener on TMdFactures.
int SaisieLigneFacture(TMdFactures& md, QWidget* parent = nullptr);
