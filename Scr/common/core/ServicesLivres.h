#pragma once
#include <QDate>
#include <memory>

// What the start-up, the main window and the start-of-day checks use of the books: choosing one
// of the open fiscal years and the fiscal-years window. The books subsystem implements it and
// registers itself at start-up (InstallerServicesLivres). Until it is registered nothing opens:
// a choice counts as cancelled and the window reports that it could not open.
class IServicesLivres {
public:
    virtual ~IServicesLivres() = default;

    // "Sélection de l'exercice" over the open fiscal years (EX_CLOTURE 'F'); false when cancelled,
    // else the chosen row's ID, DT_DEB_EX and DT_FIN_EX.
    virtual bool SelectExercice(int& id, QDate& debut, QDate& fin) {
        (void)id, (void)debut, (void)fin;
        return false;
    }
    // TFrmExercices, shown modally; false when it could not open (not registered). The caller
    // reads the open years again afterwards.
    virtual bool OuvrirExercices() { return false; }
};

// The registered services, or the one that does nothing.
IServicesLivres& ServicesLivres();
// Registers the books' services in the application context (an empty pointer puts the one that
// does nothing back).
void InstallerServicesLivres(std::shared_ptr<IServicesLivres> services);
