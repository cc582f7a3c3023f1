#pragma once
#include <QDate>
#include <optional>

// The contributions' reminder and pension windows, as the contributions' services give them to
// the main window (IServicesCotisations).

// The reminder of the contributions due for the period: 0 "Règlement effectué" (also when the box
// is closed otherwise), 1 "Rien à déclarer", 2 "Me le rappeler" (Escape).
int RappelRgltCharges(const QDate& debut, const QDate& fin);
// "Réglement mensuel des cotisations" for the period, modally.
void OuvrirPaiementMensuel(const QDate& debut, const QDate& fin);
// "Sélection de votre activité principale": the index (0 to 3) of the line chosen; none when
// cancelled. LettreActivitePrincipale (contributions/core/ActivitePrincipale.h) gives its letter.
std::optional<int> SelectActivitePrinc();
// The year whose pension rights are shown; none when cancelled.
std::optional<int> SelectAnneeRetraite();
// "Ma validation de trimestres pour l'année...", on the current row of CdsMaRetraite.
void OuvrirMaRetraite();
// "Paramétrage validation des trimestres de retraite" (TFrmRetraite), through its registered opener;
// nothing opens while none is registered.
void OuvrirRetraite();
