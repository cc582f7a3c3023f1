#pragma once
#include "common/ui/Form.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TMdStock;
class TRadioGroup;
struct BoutonsNavigation;

// "Gestion du stock": the articles that have movements, searched by code and label and by their
// active flag, each with its level, entries, exits and average prices; the value of the whole
// stock; the initialisation of an article without movements, the movements of one article, the
// recalculation of the levels and the report. The stock module lives as long as the window.
class TFrmStock : public TForm {
    Q_OBJECT
public:
    explicit TFrmStock(QWidget* parent = nullptr);
    ~TFrmStock() override;
    TMdStock* Module() const { return md_; }

    TAdvEdit* EdRechArtCode = nullptr;
    TAdvEdit* EdRechArtLib = nullptr;
    TRadioGroup* RgArticles = nullptr;
    QTableView* DbgStock = nullptr;
    QLabel* LblValeurStock = nullptr;
    QPushButton* BtnNouveau = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnRecalculer = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnFermer = nullptr;

    void FiltrerStock();
    void AfficherValeurStock();
    void MajBoutons();
    void EtatNavigation();
    void BtnNouveauClick();
    void BtnModifierClick();
    void BtnRecalculerClick();
    void BtnImprimerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TMdStock* md_;
    std::unique_ptr<BoutonsNavigation> navigation_;
};
