#pragma once
#include "common/ui/Form.h"

#include <QPointer>

class ActionsListe;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TMdLiensInternet;

// "Liens internet": the user's web links, those marked for it shown in the main window's menu.
class TFrmLiensInternet : public TForm {
    Q_OBJECT
public:
    explicit TFrmLiensInternet(QWidget* parent = nullptr);
    ~TFrmLiensInternet() override;

    TMdLiensInternet* MdLiens;
    QTableView* DbgExercice;
    QAction* ActCreer;
    QAction* ActModifier;
    QAction* ActSupprimer;
    QPushButton* BtnNouveau;
    QPushButton* BtnModifier;
    QPushButton* BtnSupprimer;
    QLabel* LblSupprimer;
    QPushButton* BtnFirst;
    QPushButton* BtnPrec;
    QPushButton* BtnSuiv;
    QPushButton* BtnLast;
    QPushButton* BtnFermer;

    void ActiverBoutons();
    void ActiverNavigation();

public slots:
    void ActCreerExecute();
    void ActModifierExecute();
    void ActSupprimerExecute();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void editer(bool creation);
    ActionsListe* actions_ = nullptr;
};

// "Ajout / Modification liens internet": one link of the list window's current row.
class TFrmAjoutLiensWeb : public TForm {
    Q_OBJECT
public:
    TFrmAjoutLiensWeb(TFrmLiensInternet* liste, bool creation);

    bool ModeCreation;
    QLineEdit* EdCodeLien;
    QLineEdit* EdLibelle;
    QLineEdit* EdURL;
    QCheckBox* CbxMenu;
    QPushButton* BtnEnregistrer;
    QPushButton* BtnAnnuler;
    QPushButton* BtnFermer;

public slots:
    void BtnEnregistrerClick();
    void BtnAnnulerClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TFrmLiensInternet* liste_;
};
