#pragma once
#include "common/ui/Form.h"

#include <QPointer>
#include <map>

class QDate;
class QLabel;
class QPushButton;
class TDataSet;

// "Détail du calcul des cotisations" of one period: its turnover, the company's rates on its
// first day, the amount of each contribution line and their total, the company's ACRE periods.
// The amounts are those the declaration list declares for the period (each rounded to the whole
// euro, halves to the even neighbour), so that the lines add up to the list's row. Two layouts:
// three ACRE years for an activity started before 1 January 2020 (TFrmDetailCot), one ACRE period
// from then on (TFrmDetailCot_2020). It reads the current row of its list (PERIODE_DU,
// PERIODE_AU) and moves it with "Période suivante" / "Période précédente", which the payment
// (origin 2) does not show.
class TFrmDetailCot : public TForm {
    Q_OBJECT
public:
    enum class Disposition { Avant2020, Depuis2020 };
    // The layout of the company's start of activity (an empty one counts as the earliest).
    static Disposition DispositionEntreprise();

    TFrmDetailCot(TDataSet* periodes, Disposition disposition, int origine, QWidget* parent = nullptr);

    // The lines, by name: CaBiens, CaServ, CotBiens, CotServ, ImpBiens, ImpServ, FcBiens, FcServ,
    // Cfp, Total; each with its caption, rate (none for the turnovers and the total) and amount.
    struct Ligne {
        QLabel* libelle = nullptr;
        QLabel* taux = nullptr;
        QLabel* soit = nullptr;
        QLabel* montant = nullptr;
    };
    std::map<QString, Ligne> Lignes;
    QLabel* LblPeriodeDu;
    QLabel* LblPeriodeAu;
    QLabel* LblAcre[3] = {};
    QPushButton* BtnSuivant;
    QPushButton* BtnPrecedent;
    QPushButton* BtnFermer;

    void FormShow();
    void AfficherDetail();
    void BtnSuivantClick();
    void BtnPrecedentClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void griser();

    TDataSet* periodes_;
    Disposition disposition_;
    int origine_;
    bool montre_ = false;
};

extern QPointer<TFrmDetailCot> FrmDetailCot;

// The detail of the current row of periodes, in the company's layout, shown modally.
void OuvrirDetailCot(TDataSet* periodes, int origine, QWidget* parent);
