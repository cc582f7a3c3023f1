#pragma once
#include "common/core/ServicesLivres.h"

// The books' services over their windows: the open-period picker and the periods window.
class TServicesLivresFenetres : public IServicesLivres {
public:
    bool SelectExercice(int& id, QDate& debut, QDate& fin) override;
    bool OuvrirExercices() override;
};

// Registers the books' services and the opener of TFrmExercices; called once at start-up.
void InstallerServicesLivresFenetres();
