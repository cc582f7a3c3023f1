#pragma once

class QWidget;
class TDataSource;
class TDBAdvEdit;

// An amount box of the payments' windows bound to its column: at most `entiers` integer digits
// and `decimales` decimals typed, right-aligned, with a sign only when `signe`; a click into it
// selects the amount whole.
TDBAdvEdit* ChampMontant(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int entiers,
                         int decimales, bool signe);
