#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// The output options of printing, from the one row of IMPRESSION. Each Set only stores its
// argument.
class TParamImp {
public:
    // Reads the first IMPRESSION row; with no row, preview by default and PDF files identical to
    // the paper.
    TParamImp();

    // Default output of a document: "I" direct printing, "P" preview; taken as stored.
    const QString& ImpValDef() const { return FImpValDef; }
    bool ImpEnvoiMail() const { return FImpEnvoiMail; }
    bool ImpNoirEtBlanc() const { return FImpNoirEtBlanc; }
    bool PdfMentions() const { return FPdfMentions; }
    bool PdfNoirEtBlanc() const { return FPdfNoirEtBlanc; }

    void SetImpValDef(const QString& v) { FImpValDef = v; }
    void SetImpEnvoiMail(bool v) { FImpEnvoiMail = v; }
    void SetImpNoirEtBlanc(bool v) { FImpNoirEtBlanc = v; }
    void SetPdfMentions(bool v) { FPdfMentions = v; }
    void SetPdfNoirEtBlanc(bool v) { FPdfNoirEtBlanc = v; }

private:
    // The values of an empty table.
    QString FImpValDef = QStringLiteral("P");
    bool FImpEnvoiMail = false;
    bool FImpNoirEtBlanc = false;
    bool FPdfMentions = true;
    bool FPdfNoirEtBlanc = false;
};

// The output options of the run; created sixth by the start-up sequence.
inline TParamImp*& ParamImp = AppContext.parametres.ParamImp;
