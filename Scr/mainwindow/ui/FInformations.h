#pragma once
#include "common/ui/Form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTextBrowser;

// What the small information windows share: a "Fermer" button with the hover colours, Escape
// closes, the window is freed when it closes.
class TFrmInformation : public TForm {
    Q_OBJECT
public:
    QPushButton* BtnFermer;

protected:
    TFrmInformation(QWidget* parent, const char* nom, const QString& caption);
    // A scrolling HTML text of the window.
    QTextBrowser* texte(const char* nom, const QString& html);
};

// Whether the user asked not to see a notice at start-up again: the section "product_installation"
// of the user settings key ("Nouveautes", "Nouveautes SAP").
bool LireNePlusAfficher(const QString& valeur);
void EcrireNePlusAfficher(const QString& valeur, bool nePlus);
