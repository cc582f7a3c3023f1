#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class TMdArticles;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TRadioGroup;

// "Calculer votre marge selon différentes quantités": the margins, contributions and prices of
// the current article and tariff over a range of quantities, gross prices, net prices or gross
// margins (the table CdsCalculMarge of the article data module), and its export to a workbook.
class TFrmCalcQte : public TForm {
    Q_OBJECT
public:
    explicit TFrmCalcQte(TMdArticles& md, QWidget* parent = nullptr);
    ~TFrmCalcQte() override;

    TRadioGroup* RgMode;
    QLabel* LblPrixAchatUnite;
    QLabel* LblValPrixAchat;
    QLabel* LblPrixBrutUnite;
    QLabel* LblValPrixBrut;
    QLabel* LblDe;
    TAdvEdit* EdDe;
    QLabel* LblA;
    TAdvEdit* EdA;
    QLabel* LblVariation;
    QDoubleSpinBox* EdVariation;
    QTableView* GrdCalcul;
    QPushButton* BtnLancerCalcul;
    QPushButton* BtnExporter;
    QPushButton* BtnFirst;
    QPushButton* BtnPrec;
    QPushButton* BtnSuiv;
    QPushButton* BtnLast;
    QPushButton* BtnFermer;

    void FormShow();
    void RgModeClick(int index);
    void BtnLancerCalculClick();
    void BtnExporterClick();
    void EtatNavigation();

    // The workbook written by the last export (empty before).
    QString FichierExport() const { return FFichierExport; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdArticles* md_; // the article module, the tariff window's
    void AfficherEntete();
    QString FFichierExport;
};

// The open calculator, while there is one.
extern QPointer<TFrmCalcQte> FrmCalcQte;
