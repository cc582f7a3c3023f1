#include "settings/TChemins.h"

#include "common/RechercherChemin.h"

TChemins* ParamChem = nullptr;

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

QString TChemins::CheminCode(const QString& code) const {
    const std::pair<const char*, const QString*> table[] = {
        {"DV", &FChemDevis},    {"FA", &FChemFacture},  {"AV", &FChemAvoir},   {"AC", &FChemAcompte},
        {"AA", &FChemAAcompte}, {"RE", &FChemResultat}, {"CT", &FChemContact}, {"SV", &FChemSauveg},
        {"SVG", &FChemSauveg},  {"BC", &FChemBdC},      {"CF", &FChemBdcFou},  {"XLS", &FChemExportXls},
        {"CO", &FChemContrat},
    };
    for (const auto& [c, field] : table)
        if (code == QLatin1String(c))
            return *field;
    return {};
}
