#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class QTableView;
class TDataSet;
class TMdClient;

// "Informations client": the invoicing and delivery addresses, phones, web site, activity and
// contacts of the current client of the list, read only.
class TFrmInfosCli : public TForm {
    Q_OBJECT
public:
    explicit TFrmInfosCli(TMdClient* md, QWidget* parent = nullptr);

    // "Adresse", "Lieu dit", "Boite postale", "C.P. / Ville", "Pays" of each address.
    QLabel* LblAdrFact = nullptr;
    QLabel* LblLieuDitFact = nullptr;
    QLabel* LblBPFact = nullptr;
    QLabel* LblCPVilleFact = nullptr;
    QLabel* LblPaysFact = nullptr;
    QLabel* LblAdrLiv = nullptr;
    QLabel* LblLieuDitLiv = nullptr;
    QLabel* LblBPLiv = nullptr;
    QLabel* LblCPVilleLiv = nullptr;
    QLabel* LblPaysLiv = nullptr;
    QLabel* LblTel = nullptr;
    QLabel* LblFax = nullptr;
    QLabel* LblPortable = nullptr;
    QLabel* LblSiteWeb = nullptr;
    QLabel* LblActivite = nullptr;
    QTableView* DbgContact = nullptr;
    QPushButton* BtnFirst = nullptr;
    QPushButton* BtnPrec = nullptr;
    QPushButton* BtnSuiv = nullptr;
    QPushButton* BtnLast = nullptr;
    QPushButton* BtnFermer = nullptr;

    void ActualiserNavigation();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    TMdClient* md_;
};
