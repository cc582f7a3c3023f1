#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;
class TMdSelCharges;

// "Déclaration des cotisations sociales et fiscales": the declaration periods of the current
// fiscal year with their amounts to declare beside what has been recorded as paid. "Déclarer"
// ("Modifier" on a declared period), a double click and Enter open the payment of the selected
// period; "Détail Calcul" its calculation detail.
class TFrmSelCharges : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelCharges(QWidget* parent = nullptr);
    ~TFrmSelCharges() override;

    TMdSelCharges* Md() const { return md_; }

    QTableView* DbgModePaiement;
    QLabel* LblADeclarer;
    QLabel* LblDeclarees;
    QPushButton* BtnFirst;
    QPushButton* BtnPrec;
    QPushButton* BtnSuiv;
    QPushButton* BtnLast;
    QPushButton* BtnDeclarer;
    QPushButton* BtnAfficherDetail;
    QPushButton* BtnFermer;

    void FormShow();
    void ActualiserBoutons();
    void BtnDeclarerClick();
    void BtnAfficherDetailClick();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placerTitres();
    void suivreLigne();

    TMdSelCharges* md_;
    bool montre_ = false;
};

extern QPointer<TFrmSelCharges> FrmSelCharges;

void OuvrirSelCharges();
