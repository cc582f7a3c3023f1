#pragma once
#include "common/ui/Form.h"

#include <QDate>

class QLabel;
class QPushButton;

// "Information": the reminder that the contributions of a month are due within ten days, with its
// three answers.
class TFrmMessageRgltCharges : public TForm {
    Q_OBJECT
public:
    // The answers, as the caller acts on them.
    enum Reponse { RgltEffectue = 0, RienADeclarer = 1, MeRappeler = 2 };

    explicit TFrmMessageRgltCharges(QWidget* parent = nullptr);

    QDate DateDebut;
    QDate DateFin;
    int Reponse = RgltEffectue;

    QLabel* LblMessage;
    QPushButton* BtnRgltEff;
    QPushButton* BtnPasDeCharges;
    QPushButton* BtnMeRappeler;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void Repondre(int reponse);
};
