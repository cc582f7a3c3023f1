#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include "personalservices/core/MDetailFactureSP.h"

#include <QPointer>

class QPushButton;
class QTableView;
class TFrmModInterSP;
class TFrmModInterSP_M;

// The check of the invoice's every line, its log written and offered to view when it found errors
// (each program asks in its own words); true without error.
bool ControlerDetailFactureSP(QWidget* fenetre, TMdDetailFactureSP& md, Programme programme);

// "Visualisation des interventions pour la facture": the lines of one invoice and the
// interventions of the current line, added, modified (in the editor of the line's kind) and
// deleted, each change written at once. Closing checks the invoice (every line's quantity against
// its interventions' total, in the log) and asks before closing with errors left.
class TFrmDetailFactureSP : public TForm {
    Q_OBJECT
public:
    TFrmDetailFactureSP(const FactureSP& facture, QWidget* parent = nullptr);
    ~TFrmDetailFactureSP() override;

    TMdDetailFactureSP& Donnees() const { return *md_; }

    QTableView* DbgFD;
    BoutonsNavigation NavigationLignes;
    QTableView* DBAdvGrid1;
    QPushButton* BtnAjouter;
    QPushButton* BtnModifier;
    QPushButton* BtnSupprimer;
    BoutonsNavigation NavigationInterventions;
    QPushButton* BtnQuitter;

    // The check of every line: the log written, the errors offered; true without error.
    bool ControleOK();
    void EtatBoutons();

    void BtnAjouterClick();
    void BtnModifierClick();
    void BtnSupprimerClick();
    void BtnQuitterClick();
    // Every other way of closing: the check, or the question, decides.
    void reject() override;

private:
    void OuvrirEditeur(EditeurIntervention editeur);
    bool FermetureAcceptee();
    TMdDetailFactureSP* md_;
    bool fermetureConfirmee_ = false;
    QPointer<TFrmModInterSP> FrmModInterSP;
    QPointer<TFrmModInterSP_M> FrmModInterSP_M;
};
