#pragma once
#include "books/core/Resultat.h"
#include "common/ui/FSelection.h"
#include "printing/ui/FEListe.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The period of the business result, with the contributions declared for it or those paid in it
// ("Prise en compte des cotisations estimées sur la période"): the window (TFrmSelectionRes) or
// the report (TFrmSelEdtResultat).
class TFrmSelectionRes : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelectionRes(QWidget* parent = nullptr);
    QCheckBox* CbxDiffere;

protected:
    void BtnOuiClick() override;
};

// "Résultat": the receipts and the expenses of the period side by side, their totals and the net
// result.
class TFrmResultat : public TForm {
    Q_OBJECT
public:
    TFrmResultat(const TResultat& resultat, const QDate& debut, const QDate& fin, QWidget* parent = nullptr);
    QTableWidget* DbgRecette;
    QTableWidget* DbgDepense;
    QLabel* LblTotalRecette;
    QLabel* LblTotalDepense;
    QLabel* LblResultat;
    QPushButton* BtnFermer;
};

class TFrmSelEdtResultat : public TFrmSelection {
    Q_OBJECT
public:
    explicit TFrmSelEdtResultat(QWidget* parent = nullptr);
    QCheckBox* CbxDiffere;

protected:
    void BtnOuiClick() override;
};

// "Résultat de l'entreprise": every line of the result with its receipt or its expense, then
// "BENEFICE " or "DEFICIT " (equal totals) and the difference. A4 landscape, report QrResultat.
class TFrmEdtResultat : public TFrmEListe {
    Q_OBJECT
public:
    TFrmEdtResultat(QObject* owner, const TResultat& resultat, const QDate& debut, const QDate& fin,
                    bool noirEtBlanc);
    ~TFrmEdtResultat() override;
    rpt::Report* QrResultat;
    TResultat FResultat;
    QDate FDateDebut, FDateFin;

protected:
    TFrmEdtResultat(QObject* owner, const TResultat& resultat, const QDate& debut, const QDate& fin,
                    bool noirEtBlanc, bool pdf);
    void remplir() override;

private:
    std::unique_ptr<TDataSet> lignes_;
};

class TFrmEdtResultatPDF : public TFrmEdtResultat {
    Q_OBJECT
public:
    TFrmEdtResultatPDF(QObject* owner, const TResultat& resultat, const QDate& debut, const QDate& fin,
                       bool noirEtBlanc);
};

// Registers the report's PDF (code "E").
void InstallerEtatResultat();
