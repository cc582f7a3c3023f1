#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TMdFactures;
class TMdFactures_AC;

// The deposits of the invoice open in the sales editor. "Sélectionner l'acompte"
// (TFrmSelAcompte, the invoice may change): its deposits and the client's deposits of no invoice,
// a stand-alone one attached or detached again, a deposit opened or printed.
// "Sélectionner l'acompte à imprimer" (TFrmImpAcompte, the invoice viewed): its deposits, one
// printed. One class, the differences in its table.
class TFrmAcomptesFacture : public TForm {
    Q_OBJECT
public:
    void BtnLierFactureClick();
    void BtnDetacherClick();
    void BtnSuivantClick();
    void BtnImprimerClick();
    void EtatNavigation();
    void MajRattachement();

    QTableView* DbgAcompte = nullptr;
    QPushButton* BtnLierFacture = nullptr;
    QLabel* LblLierFacture = nullptr;
    QPushButton* BtnDetacher = nullptr;
    QLabel* LblDetacher = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnSuivant = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

protected:
    // selection: TFrmSelAcompte, else TFrmImpAcompte.
    TFrmAcomptesFacture(TMdFactures_AC& md, TMdFactures& mdFactures, bool selection, QWidget* parent);
    ~TFrmAcomptesFacture() override;

private:
    void rattacher(const QString& facture);
    bool courant() const;

    TMdFactures_AC& md_;
    TMdFactures& mdFactures_;
    bool selection_;
};

class TFrmSelAcompte : public TFrmAcomptesFacture {
    Q_OBJECT
public:
    TFrmSelAcompte(TMdFactures_AC& md, TMdFactures& mdFactures, QWidget* parent = nullptr);
};

class TFrmImpAcompte : public TFrmAcomptesFacture {
    Q_OBJECT
public:
    TFrmImpAcompte(TMdFactures_AC& md, TMdFactures& mdFactures, QWidget* parent = nullptr);
};

// "Acomptes client" of the sales editor on its invoice (the module's current document): the
// deposits window for a change (TFrmSelAcompte) or, viewed, the print window (TFrmImpAcompte).
// Without any deposit (none requested, none to attach) the user is told so and nothing opens;
// an invoice with unsaved changes is saved first through enregistrer when the user agrees.
void AfficherAcomptesFacture(TMdFactures& mdFactures, bool consultation,
                             const std::function<bool()>& enregistrer, QWidget* parent);
