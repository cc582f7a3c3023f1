#pragma once
#include "common/ui/Form.h"

#include <QDateTime>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TPlannerDatePicker;

// The period a client history covers: the whole history (01/01/2009 to now) or two dates, and
// whether only the invoices awaiting payment are shown.
struct TPeriodeHistoClient {
    QDateTime Debut;
    QDateTime Fin;
    bool NonReglees = false;
};

// "Sélection de la période de visualisation de l'historique client", shown before every history.
class TFrmSelHistoClient : public TForm {
    Q_OBJECT
public:
    explicit TFrmSelHistoClient(QWidget* parent = nullptr);

    QRadioButton* RbToutHistorique = nullptr;
    QRadioButton* RbPeriode = nullptr;
    QLabel* LblDateDebut = nullptr;
    QLabel* LblDateFin = nullptr;
    TPlannerDatePicker* EdDateDebut = nullptr;
    TPlannerDatePicker* EdDateFin = nullptr;
    QCheckBox* CbNonReglees = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    // The choice once "Valider" accepted it.
    TPeriodeHistoClient Periode() const { return periode_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void ChoixPeriodeClick();
    void BtnValiderClick();

    TPeriodeHistoClient periode_;
};

// Shows the period dialog; nothing when the user cancels.
std::optional<TPeriodeHistoClient> SelectPeriodeHistoClient(QWidget* parent = nullptr);
