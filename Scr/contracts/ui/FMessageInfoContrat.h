#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class QFrame;

// "Question ?": what to do with a contract falling due: "Générer la facture" (Enter), "Clore le
// contrat" (closed at once) or "Me le rappeler" (Escape, nothing written). The box grows with
// the length of its texts.
class TFrmMessageInfoContrat : public TForm {
    Q_OBJECT
public:
    TFrmMessageInfoContrat(const QString& texte1, const QString& texte2, const QString& numContrat,
                           QWidget* parent = nullptr);

    QFrame* PnlMessage = nullptr;
    QLabel* LblMessage1 = nullptr;
    QLabel* LblMessage2 = nullptr;
    QPushButton* BtnGenererFacture = nullptr;
    QPushButton* BtnCloreContrat = nullptr;
    QPushButton* BtnMeRappeler = nullptr;

    void BtnGenererFactureClick();
    void BtnCloreContratClick();
    void BtnMeRappelerClick();

private:
    QString numContrat_;
};

// Shows the box for the contract: true when the invoice of its term is to be generated.
bool QuestionRappelContrat(const QString& texte1, const QString& texte2, const QString& numContrat,
                           QWidget* parent = nullptr);
