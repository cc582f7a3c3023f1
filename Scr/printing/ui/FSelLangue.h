#pragma once
#include "common/ui/FChoixLigne.h"

#include <QString>

// "Choix de la langue": the print languages (LANGUAGE), one to choose for the document about to
// print. "Valider", a double click or Enter on the list choose the row; "Annuler" and Escape
// print in French.
class TFrmSelLangue : public TFrmChoixLigne {
    Q_OBJECT
public:
    explicit TFrmSelLangue(QWidget* parent = nullptr);
    QPushButton* BtnOk; // the kit's "Valider", under its name of this dialog
};

// Shows the dialog; on "Valider" gives the CODE_LANG of the row chosen and true; otherwise false
// with the code left as it was. The dialog is freed in every case.
bool SelectLangue(QString& codeLangue);
