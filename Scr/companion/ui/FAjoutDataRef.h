#pragma once
#include "companion/ui/FenetreCompagnon.h"

// The base of the companion's edit and task windows (settings, templates, dashboard, the
// registration and the planning windows…): the side menu "SAUVEGARDER", "ANNULER" | "FERMER".
// Enter saves wherever the focus is but in a text of several lines or a rich text, where it
// starts a new line; Escape closes.
namespace sap {
class TFrmAjoutDataRef : public TFenetreSaisie {
    Q_OBJECT
public:
    explicit TFrmAjoutDataRef(QWidget* parent = nullptr);

    // Closes the window.
    virtual void ActFermerExecute();
    // The window stays open: a descendant that saves calls it first, then saves.
    virtual void ActSauvegarderExecute();

protected:
    // Enter and Escape do nothing in the window (an editor of long texts): its actions save and close.
    void SansTouchesEntreeEchap() { sansTouches_ = true; }

private:
    bool sansTouches_ = false;
};

// Whether Enter belongs to the control that has the focus: a text of several lines or a rich
// text takes it as a new line.
bool EntreeDansTexte(QWidget* focus);
} // namespace sap
