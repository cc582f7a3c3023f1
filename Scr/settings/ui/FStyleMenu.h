#pragma once
#include "common/ui/Form.h"

class QListWidget;
class QPushButton;

// "Style du menu": the look of the main window's menu bar among 22 styles; the position in the
// list is the index kept in the general settings (FMenuStyle, MENU_STYLE).
class TFrmStyleMenu : public TForm {
    Q_OBJECT
public:
    explicit TFrmStyleMenu(QWidget* parent = nullptr);

    QListWidget* ListeStyle;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

public slots:
    void BtnValiderClick();

protected:
    void FormShow();
    void showEvent(QShowEvent* e) override;
};
