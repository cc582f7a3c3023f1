#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// The folders the documents are written into, a per-user setting of the "Chemins" section of the
// user settings key (not of the database). One instance for the run, in ParamChem.
class TChemins {
public:
    // Reads the twelve folders in the order of the fields (RechercherChemin).
    TChemins();

    const QString& WChemDevis() const { return FChemDevis; }
    const QString& WChemFacture() const { return FChemFacture; }
    const QString& WChemAvoir() const { return FChemAvoir; }
    const QString& WChemAcompte() const { return FChemAcompte; }
    const QString& WChemAAcompte() const { return FChemAAcompte; }
    const QString& WChemResultat() const { return FChemResultat; }
    const QString& WChemContact() const { return FChemContact; }
    const QString& WChemSauveg() const { return FChemSauveg; }
    const QString& WChemBdC() const { return FChemBdC; }
    const QString& WChemBdcFou() const { return FChemBdcFou; }
    const QString& WChemExportXls() const { return FChemExportXls; }
    const QString& WChemContrat() const { return FChemContrat; }

    void SetChemDevis(const QString& v) { FChemDevis = v; }
    void SetChemFacture(const QString& v) { FChemFacture = v; }
    void SetChemAvoir(const QString& v) { FChemAvoir = v; }
    void SetChemAcompte(const QString& v) { FChemAcompte = v; }
    void SetChemAAcompte(const QString& v) { FChemAAcompte = v; }
    void SetChemResultat(const QString& v) { FChemResultat = v; }
    void SetChemContact(const QString& v) { FChemContact = v; }
    void SetChemSauveg(const QString& v) { FChemSauveg = v; }
    void SetChemBdC(const QString& v) { FChemBdC = v; }
    void SetChemBdCFou(const QString& v) { FChemBdcFou = v; }
    void SetChemExportXls(const QString& v) { FChemExportXls = v; }
    void SetChemContrat(const QString& v) { FChemContrat = v; }

    // The folder of a document code of the table (DV, FA, AV, AC, AA, RE, CT, SV or SVG, BC, CF,
    // XLS, CO); the empty text for any other code. Inline, as every read accessor: the common
    // services read it without linking the settings.
    QString CheminCode(const QString& code) const;

private:
    QString FChemDevis, FChemFacture, FChemAvoir, FChemAcompte, FChemAAcompte, FChemResultat, FChemContact,
        FChemSauveg, FChemBdC, FChemBdcFou, FChemExportXls, FChemContrat;
};

inline QString TChemins::CheminCode(const QString& code) const {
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

// The document folders of the run; created fifth by the start-up sequence.
inline TChemins*& ParamChem = AppContext.parametres.ParamChem;
