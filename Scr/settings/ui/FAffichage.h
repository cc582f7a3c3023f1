#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;

// "Affichage des menus": which optional icons the main window's icon bar shows. The choice is
// kept in the user settings key (IconesMenu.h) and the bar is laid out again at once.
class TFrmAffichageMenu : public TForm {
    Q_OBJECT
public:
    explicit TFrmAffichageMenu(QWidget* parent = nullptr);

    QLabel* LblTitre;
    QCheckBox* CbxArticles;
    QCheckBox* CbxDevis;
    QCheckBox* CbxBdC;
    QCheckBox* CbxBdCFou; // never shown: its value is kept as read
    QCheckBox* CbxIcoFour;
    QCheckBox* CbxIcoStock;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnQuitter;

public slots:
    void BtnEnregistrerClick();

protected:
    void FormShow();
    void showEvent(QShowEvent* e) override;
};
