#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QTableView;
class TMdArticles;
class TRadioGroup;
class DatasetTableModel;

// "Ventes annuelles": the yearly table of the monthly statistics (CdsArtVentesAnn of the article
// module), one row per article, the twelve months, "Cumul" and "Moyenne" of the measure chosen
// (quantity, amount or average basket), the short label of the current row above the grid, and
// its workbook export.
class TFrmArtVentesAnn : public TForm {
    Q_OBJECT
public:
    explicit TFrmArtVentesAnn(TMdArticles* md, QWidget* parent = nullptr);
    ~TFrmArtVentesAnn() override;

    QLabel* LblLibArticle = nullptr;
    TRadioGroup* RgAffichage = nullptr;
    QTableView* DbgVentesAnn = nullptr;
    QPushButton* BtnExportExcel = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnPremier = nullptr;
    QPushButton* BtnPrecedent = nullptr;
    QPushButton* BtnSuivant = nullptr;
    QPushButton* BtnDernier = nullptr;

    // The measure shown: "QTE", "MONTANT" or "PANIER".
    QString Mesure() const;
    void EtatNavigation();
    void ExporterVentesAnnuelles();

protected:
private:
    void Afficher();

    TMdArticles* md_;
    DatasetTableModel* modele_;
};

extern QPointer<TFrmArtVentesAnn> FrmArtVentesAnn;
