#pragma once
#include "common/ui/FSelection.h"
#include "common/ui/Form.h"

#include <QPointer>
#include <map>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableView;
class TMdCharges;

// "Cotisations sociales / Impôts": a range of dates, then its contributions cut along the
// declaration periods of the current year, shown in the window of the company's activity group.
class TFrmSelectionChrg : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelectionChrg(QWidget* parent = nullptr);
    TMdCharges* Md() const { return md_; }

protected:
    void BtnOuiClick() override;

private:
    TMdCharges* md_;
};

// The contributions of the range, piece by piece, with their totals and a reminder of the
// company's contribution profile; three layouts by activity group (goods and services, goods
// only, services only). "Détail Calcul" shows the detail of the selected piece.
class TFrmChargeImp : public TForm {
    Q_OBJECT
public:
    enum class Disposition { BiensServices, Biens, Services };
    // The layout of an activity code; none for a code of no group.
    static std::optional<Disposition> DispositionActivite(int activite);

    TFrmChargeImp(TMdCharges* md, Disposition disposition, const QDate& debut, const QDate& fin,
                  QWidget* parent = nullptr);

    QTableView* DbgChrgImp;
    // Under each amount column, by field name; and the summary.
    std::map<QString, QLabel*> Totaux;
    QLabel* LblTotCotis;
    QLabel* LblTotCfp;
    QLabel* LblTotFc;
    QLabel* LblTotal;
    QCheckBox* CbAccre;
    QCheckBox* CbPrevLib;
    QCheckBox* CbDom;
    QLabel* LblDateAccre;
    QRadioButton* RbCaisse[3]; // Artisan "A", Commerçant "T", Prof. libérale "C"
    QGroupBox* GbActivites;    // artisans and traders
    QCheckBox* CbBiens;
    QCheckBox* CbServices;
    QCheckBox* CbLiberal;
    QGroupBox* GbActivitesLib; // liberal professions
    QCheckBox* CbBiensLib;
    QCheckBox* CbLiberalLib;
    QGroupBox* GbPrincipale;
    QRadioButton* RbPrincipaleOui;
    QRadioButton* RbPrincipaleNon;
    QCheckBox* CbReglementee;
    QPushButton* BtnAfficherDetail;
    QPushButton* BtnFermer;

    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void profil();

    TMdCharges* md_;
    Disposition disposition_;
    bool montre_ = false;
};

extern QPointer<TFrmSelectionChrg> FrmSelectionChrg;
extern QPointer<TFrmChargeImp> FrmChargeImp;

void OuvrirSelectionChrg();
