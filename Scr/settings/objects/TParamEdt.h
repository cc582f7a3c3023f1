#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// The print options of the documents in memory, from the one row of PARAM_EDT: margins,
// pre-printed paper, the company details and legal mentions printed, how bank details print and
// the PDF printer. Each Set only stores its argument.
class TParamEdt {
public:
    // Reads the first PARAM_EDT row; with no row, margins 0, every flag off but ImpRibIban, and
    // no PDF printer.
    TParamEdt();

    double BottomMargin() const { return FBottomMargin; }
    double TopMargin() const { return FTopMargin; }
    bool PreImprime() const { return FPreImprime; }
    bool LogoEntreprise() const { return FLogoEntreprise; }
    bool BlockAdresse() const { return FBlockAdresse; }
    bool MembreCga() const { return FMembreCga; }
    bool InscritRcs() const { return FInscritRcs; }
    bool InscritRm() const { return FInscritRm; }
    bool TvaNonApplic() const { return FTvaNonApplic; }
    bool SiretNaf() const { return FSiretNaf; }
    bool Art441() const { return FArt441; }
    bool ImpVirement() const { return FImpVirement; }
    // True: the domestic bank details ("Imprimer RIB"); false: IBAN and BIC.
    bool ImpRibIban() const { return FImpRibIban; }
    bool AssPro() const { return FAssPro; }
    bool ImpEnt() const { return FImpEnt; }
    bool ImpAcompte() const { return FImpAcompte; }
    bool ImpRgltHorsAcpt() const { return FImpRgltHorsAcpt; }
    bool ImpDateEdition() const { return FImpDateEdition; }
    bool ImpArtLibCourt() const { return FImpArtLibCourt; }
    // The installed PDF printer to print documents to instead of the program's own PDF output.
    const QString& ImprimantePdf() const { return FImprimantePdf; }
    bool UtilImpPdf() const { return FUtilImpPdf; }
    bool ImpInitCa() const { return FImpInitCa; }

    void SetBottomMargin(double v) { FBottomMargin = v; }
    void SetTopMargin(double v) { FTopMargin = v; }
    void SetPreImprime(bool v) { FPreImprime = v; }
    void SetLogoEntreprise(bool v) { FLogoEntreprise = v; }
    void SetBlockAdresse(bool v) { FBlockAdresse = v; }
    void SetMembreCga(bool v) { FMembreCga = v; }
    void SetInscritRcs(bool v) { FInscritRcs = v; }
    void SetInscritRm(bool v) { FInscritRm = v; }
    void SetTvaNonApplic(bool v) { FTvaNonApplic = v; }
    void SetSiretNaf(bool v) { FSiretNaf = v; }
    void SetArt441(bool v) { FArt441 = v; }
    void SetImpVirement(bool v) { FImpVirement = v; }
    // Takes the Boolean already translated from the integer column (0: true).
    void SetImpRibIban(bool v) { FImpRibIban = v; }
    void SetAssPro(bool v) { FAssPro = v; }
    void SetImpEnt(bool v) { FImpEnt = v; }
    void SetImpAcompte(bool v) { FImpAcompte = v; }
    void SetImpRgltHorsAcpt(bool v) { FImpRgltHorsAcpt = v; }
    void SetImpDateEdition(bool v) { FImpDateEdition = v; }
    void SetImpArtLibCourt(bool v) { FImpArtLibCourt = v; }
    void SetImprimantePdf(const QString& v) { FImprimantePdf = v; }
    void SetUtilImpPdf(bool v) { FUtilImpPdf = v; }
    void SetImpInitCa(bool v) { FImpInitCa = v; }

private:
    double FBottomMargin = 0;
    double FTopMargin = 0;
    bool FPreImprime = false;
    bool FLogoEntreprise = false;
    bool FBlockAdresse = false;
    bool FMembreCga = false;
    bool FInscritRcs = false;
    bool FInscritRm = false;
    bool FTvaNonApplic = false;
    bool FSiretNaf = false;
    bool FArt441 = false;
    bool FImpVirement = false;
    bool FImpRibIban = true;
    bool FAssPro = false;
    bool FImpEnt = false;
    bool FImpAcompte = false;
    bool FImpRgltHorsAcpt = false;
    bool FImpDateEdition = false;
    bool FImpArtLibCourt = false;
    QString FImprimantePdf;
    bool FUtilImpPdf = false;
    bool FImpInitCa = false;
};

// The print settings of the run; created second by the start-up sequence.
inline TParamEdt*& ParamEdt = AppContext.parametres.ParamEdt;
