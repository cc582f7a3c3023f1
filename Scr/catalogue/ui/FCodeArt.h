#pragma once
#include "common/ui/Form.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// "Saisir le code article/prestation": the code of the article a duplication creates, beside the
// code it starts from.
class TFrmCodeArt : public TForm {
    Q_OBJECT
public:
    explicit TFrmCodeArt(const QString& codeInitial, QWidget* parent = nullptr);

    QLabel* LblCodeInitial;
    QLineEdit* EdCodeArt;
    QPushButton* BtnValider;
    QPushButton* BtnAnnuler;

    void BtnValiderClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The text of the failed check, empty when the typed code may be created.
    QString ControleCode(const QString& code) const;
};

// Asks the code of a new article next to the initial one; the typed code on "Valider", empty when
// the dialog is left otherwise.
QString SaisirCodeArticle(const QString& codeInitial);
