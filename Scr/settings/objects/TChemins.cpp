/*
 * Fills the twelve folders at construction with one RechercherChemin call each, so each call opens
 * the user settings anew and chooses its own fallback. Nothing is read again afterwards: a later
 * change reaches the object only through its setters.
 */
#include "settings/objects/TChemins.h"

#include "settings/objects/RechercherChemin.h"

TChemins::TChemins()
    : FChemDevis(RechercherChemin(QStringLiteral("DV"))),
      FChemFacture(RechercherChemin(QStringLiteral("FA"))),
      FChemAvoir(RechercherChemin(QStringLiteral("AV"))),
      FChemAcompte(RechercherChemin(QStringLiteral("AC"))),
      FChemAAcompte(RechercherChemin(QStringLiteral("AA"))),
      FChemResultat(RechercherChemin(QStringLiteral("RE"))),
      FChemContact(RechercherChemin(QStringLiteral("CT"))),
      FChemSauveg(RechercherChemin(QStringLiteral("SV"))), FChemBdC(RechercherChemin(QStringLiteral("BC"))),
      FChemBdcFou(RechercherChemin(QStringLiteral("CF"))),
      FChemExportXls(RechercherChemin(QStringLiteral("XLS"))),
      FChemContrat(RechercherChemin(QStringLiteral("CO"))) {}
