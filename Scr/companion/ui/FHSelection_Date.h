#pragma once
#include "companion/ui/FenetreCompagnon.h"

// The base of the companion's date dialogs (a document's date, the period of the appointments to
// invoice): the side menu "VALIDER", "ANNULER"; "ANNULER" and Escape leave with cancel, the
// descendant handles "VALIDER".
namespace sap {
class TFrmHSelection_Date : public TFenetreCompagnon {
    Q_OBJECT
public:
    explicit TFrmHSelection_Date(QWidget* parent = nullptr);

    QAction* ActAnnuler = nullptr;
    QAction* ActValider = nullptr;

    virtual void ActAnnulerExecute();
};
} // namespace sap
