#pragma once
#include "platform/core/Couleur.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDataSet;
class TField;

// Small shared routines: French company identifiers, due dates, period overlap, text colour on a
// coloured background, one-line postal address.

// SIREN: empty (after trimming) is valid; otherwise exactly nine digits passing the Luhn check.
bool SIRENValide(const QString& texte);
// SIRET: empty is valid; at least 14 characters, the first 14 digits passing the Luhn check,
// "00000000000000" refused.
bool SIRETValide(const QString& texte);
// Intra-community VAT number: key (12 + 3 × (SIREN mod 97)) mod 97 on two digits in characters 3-4.
bool NumTVAIntraValide(const QString& texte);
// Payment terms 0..4: on receipt, 30, 60, 90 days, or a number of days (from the end of the
// month when finMois is "T").
QDate CalculDateEcheance(const QString& finMois, int nbJours, int terme, const QDate& dateDoc);
bool PeriodesChevauchent(const QDate& debut1, const QDate& fin1, const QDate& debut2, const QDate& fin2);
// The text colour readable on a background: window text (black) on a light colour, white on a
// dark one.
TColor CouleurTexteSurFond(TColor fond);
// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), by their relative
// luminance as the web accessibility guidelines define it.
double RapportContraste(TColor a, TColor b);
// A title's colour on its background: the colour chosen when it stands out enough (a ratio of 3,
// what large bold text needs to be read), else the text colour of that background.
TColor CouleurTitreSurFond(TColor couleur, TColor fond);
QString FormatageAdresseChaine(const QString& adr1, const QString& adr2, const QString& lieuDit,
                               const QString& bp, const QString& cp, const QString& ville);
int min2Entiers(int a, int b);
// Replaces the first occurrence (case-sensitive); returns its position from 1, 0 when none.
int RemplacerPremiere(QString& texte, const QString& cherche, const QString& remplacement);
// Closes and reopens the query and goes back to the row that had those key values (the first
// row when it is gone); bound controls are held off meanwhile.
void Refreshe(TDataSet& requete, const QStringList& champsCles);
// The number (0 to 3) of invoice header lines filled in the numbering settings.
int NbLignesEnteteFact();

// A text made into one safe file name: path separators, the characters that file systems refuse
// (: * ? " < > |), control characters and runs of dots are replaced by "_", a leading dot too;
// "2024/001" gives "2024_001".
QString NomFichierSur(const QString& nom);

// The logo printed on the documents: "logo.jpg" in the work folder for the company itself (an
// empty name), "logo_" + the safe form of the trading name + ".jpg" beside it for a trading
// entity. The path is checked to stay in that folder; empty when it would not.
QString CheminLogoEntite(const QString& raisonSociale);

// The path to write: folder + name when replacing is allowed or no such file exists; otherwise
// "(n)" before the extension (at its end when there is none) with the first free n from 1. A
// symbolic link counts as an existing file.
QString NomFichierUnique(const QString& dossier, const QString& nom, bool ecraser);

// The text trimmed, then car put in front of it again and again, whole, until it is at least
// longueur characters long ("7" to 3 with "0" gives "007"); a longer text comes back trimmed.
QString StrFillCar(const QString& valeur, int longueur, const QString& car);
// The same with car put at the end.
QString StrFillCarDroite(const QString& valeur, int longueur, const QString& car);
// The text without any double quote.
QString SupprimerCotesChaine(const QString& chaine);

// A required text field left blank: shows "La zone "<label>" n'a pas été renseignée" in the error
// box, stores the empty text back into the field and gives true; false when something is typed.
bool ErreurZoneNonRenseignee(TField& champ);
