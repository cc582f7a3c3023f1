#pragma once
#include <QDate>
#include <QString>

class TField;

// Rounding of amounts, month names, zero-filling, e-mail syntax and small text routines.

// The one rounding of amounts (platform/core/Rounding.h): 12 significant digits, then halves
// away from zero at the decimals asked for, so that the decimal digits a user would see
// decide (1.005 → 1.01, -2.345 → -2.35, 0.29 → 0.29, 733.8849999999993 → 733.89). A value
// that cannot be rounded (10^12 or more with a fraction, infinity, NaN, decimals outside 0 to
// 9) shows "Opération impossible, nombre trop grand" in the error box and is returned as it is.
double arrondi(double valeur, int decimales);
// The value rounded to an integer by the same rule; raises core::ECoreError when it cannot be.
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
// The same tests without the box, for the checks that report their failures themselves: true
// when the field is empty (or, numeric, 0); the trimmed text is put back as the routines do.
bool ChampAlphaNonRenseigne(TField& champ);
bool ChampNumNonRenseigne(TField& champ);
// "Le champ "<B>label</B>" est obligatoire", the box of the routines above.
QString MessageChampObligatoire(const TField& champ);
// True when the text typed for the string field has a character other than a blank at the
// position of the field's size: the entry is complete.
bool SaisieLongueurMax(const TField& champ, const QString& texte);
// The routines of this unit that work on controls are in common/ui/UPaiCom1Controles.h.
