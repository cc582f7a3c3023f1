#pragma once
#include "common/ui/Form.h"

class QLabel;
class QPushButton;
class TAdvEdit;

// The picture-name dialog "Saisir le nom du fichier de l'image article/prestation": one name of
// at most 7 characters, followed by the fixed ".jpg".
class TFrmNomFichierImage : public TForm {
    Q_OBJECT
public:
    explicit TFrmNomFichierImage(QWidget* parent = nullptr);
    TAdvEdit* EdNomFichier = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;

    void BtnValiderClick();

protected:
};

// Asks the name of an article's picture: true and the trimmed name (without extension) on
// "Valider", false on "Annuler" or Escape.
bool SaisirFichierImageArticle(QString& nom, QWidget* parent = nullptr);
