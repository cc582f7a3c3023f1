#pragma once
#include "common/ui/FChoixLigne.h"

// "Sélectionner le code NAF": the reference list of activity codes, one to choose.
class TFrmSelNAF : public TFrmChoixLigne {
    Q_OBJECT
public:
    explicit TFrmSelNAF(QWidget* parent = nullptr);
};

// Shows the picker; on "Valider" gives the code and label of the row chosen and true, otherwise
// false with the two texts left as they were.
bool RechercheCodeNAF(QString& code, QString& libelle);
