#pragma once
#include "common/ui/FChoixLigne.h"

#include <QDate>

// "Sélection de l'exercice": the open accounting periods, one to choose.
class TFrmSelExercice : public TFrmChoixLigne {
    Q_OBJECT
public:
    explicit TFrmSelExercice(QWidget* parent = nullptr);
};

// Shows the picker; on "Valider" gives the ID, start and end of the period chosen and true;
// otherwise false with the outputs left as they were.
bool SelectExercice(int& id, QDate& debut, QDate& fin);
