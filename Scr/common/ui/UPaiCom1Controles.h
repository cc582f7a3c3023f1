#pragma once

class QLineEdit;
class QWidget;
class TField;

// The routines of UPaiCom1 that work on controls.

// True when the typing in the edit has reached the string field's maximum length.
bool SaisieLongueurMax(const TField& champ, const QLineEdit& edition);
// Shows or hides the tooltips of a window and of its entry controls, grids, buttons and panels.
void AfficherHint(QWidget& fenetre, bool afficher);
