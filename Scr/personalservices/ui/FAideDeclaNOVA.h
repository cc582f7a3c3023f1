#pragma once
#include "common/ui/Form.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class THTMLabel;

// The pink heading of the personal-services year windows, and their year list, which takes a typed
// year as well as a listed one.
THTMLabel* EnteteAnneeSP(QWidget* parent, const QString& html);
QComboBox* ListeAnneesSP(QWidget* parent);

// "Aide à la déclaration NOVA (bêta version)": for each month of the chosen year, the four
// figures of the monthly declaration: interveners, hours invoiced, clients and turnover cashed.
// Nothing is written; a text of the year list that is no year changes nothing.
class TFrmAideDeclaNOVA : public TForm {
    Q_OBJECT
public:
    explicit TFrmAideDeclaNOVA(QWidget* parent = nullptr);

    THTMLabel* LblEntete;
    QComboBox* CbxAnnee;
    QPushButton* BtnAnnuler;
    // The month's value label of a column: "Intervenants", "HeuresFacturees", "Clients", "CA".
    QLabel* Valeur(const QString& colonne, int mois) const;

    // The twelve months of the year typed or chosen.
    void CbxAnneeChange();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QList<QLabel*> valeurs_; // month by month, the four columns in order
    bool premier_ = true;
};
