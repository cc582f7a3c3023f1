#pragma once
#include "common/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

// "Modification du code article": the new code of an article, carried into every table.
class TFrmModeCodeArt : public TForm {
    Q_OBJECT
public:
    explicit TFrmModeCodeArt(const QString& codeActuel, QWidget* parent = nullptr);

    QLabel* LblCodeActuel;
    QLineEdit* EdNouveauCode;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

    void BtnValiderClick();

private:
    QString code_;
};

// Asks a new code for the article of code codeActuel and changes it; true when changed.
bool ModifierCodeArticle(const QString& codeActuel, QWidget* parent = nullptr);
