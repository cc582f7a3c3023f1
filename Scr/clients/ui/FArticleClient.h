#pragma once
#include "common/ui/Form.h"
#include "common/ui/Navigation.h"

class QLabel;
class QPushButton;
class QTableView;
class THistoriqueClient;
class TSDataSource;

// The articles a client bought, with its totals of carriage, file fees, invoices and credit
// notes, over the datasets of the articles computation.
class TFrmArticleClient : public TForm {
    Q_OBJECT
public:
    explicit TFrmArticleClient(THistoriqueClient& donnees, QWidget* parent = nullptr);
    ~TFrmArticleClient() override;

    QTableView* GrdArticles = nullptr;
    QLabel* LblMntFdp = nullptr;
    QLabel* LblMntFdd = nullptr;
    QLabel* LblNbrFact = nullptr;
    QLabel* LblNbrAvoir = nullptr;
    QLabel* LblPanierMoyen = nullptr;
    QPushButton* BtnFermer = nullptr;
    BoutonsNavigation Navigation;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    THistoriqueClient& donnees_;
    TSDataSource* DsArticleClient = nullptr;
};

// "Stats achat": computes the articles the client bought and shows them, or tells that there is
// no history.
void AfficherArticlesClient(THistoriqueClient& donnees, const QString& cliCode, QWidget* parent = nullptr);
