#pragma once
#include <QDate>
#include <QString>

class QLineEdit;
class QWidget;
class TField;

// Rounding of amounts, month names, zero-filling, e-mail syntax and small text routines.

// The one rounding of amounts: halves away from zero, decided on the decimal text a user
// would see (1.005 → 1.01, -2.345 → -2.35 although neither is exact in binary).
double arrondi(double valeur, int decimales);
// A step of arrondi: the value rounded to an integer, halves away from zero.
qint64 CorrectionRound(double valeur);
// Whole-euro contribution amounts: halves to even (1234.5 → 1234, 10.5 → 10, 11.5 → 12).
double ArrondiEntierPair(double valeur);

QString LibelleMois(int mois);
QString LibelleMoisDate(const QDate& d);
QString StrFill(const QString& texte, int longueur);
QString StrFillEntier(qint64 valeur, int longueur);
bool EmailValide(const QString& texte);
QString SupprimerEspaces(const QString& texte);
QString RemplacerVirgules(const QString& texte);
QString ConvIntHH(qint64 secondes);

// Required-field checks: when the field is empty (a numeric one also when it holds 0), show
// "Le champ "<label>" est obligatoire" in the error box and return true.
bool ErreurChampAlphaNonRenseigne(TField& champ);
bool ErreurChampNumNonRenseigne(TField& champ);
// True when the typing in the edit has reached the string field's maximum length.
bool SaisieLongueurMax(const TField& champ, const QLineEdit& edition);
// Shows or hides the tooltips of a window and of its entry controls, grids, buttons and panels.
void AfficherHint(QWidget& fenetre, bool afficher);
