#pragma once
#include "platform/context/ApplicationContext.h"

// The page-layout options of the printed documents, from the one row of PARAM_MEP_EDT: which
// tables are framed, the layout variant and the font of the references. Each Set only stores
// its argument.
class TParamMEP {
public:
    // Reads the first PARAM_MEP_EDT row; with no row, no framed table, variant 0 and bold
    // references.
    TParamMEP();

    bool MepTableau() const { return FMepTableau; }
    bool MepHeader() const { return FMepHeader; }
    bool MepRecap() const { return FMepRecap; }
    bool MepModpai() const { return FMepModpai; }
    // Layout variant: 0 "Sélection #1", 1 "Sélection #2".
    int MepChoix() const { return FMepChoix; }
    bool MepPoliceHeader() const { return FMepPoliceHeader; }
    bool MepVirement() const { return FMepVirement; }

    void SetMepTableau(bool v) { FMepTableau = v; }
    void SetMepHeader(bool v) { FMepHeader = v; }
    void SetMepRecap(bool v) { FMepRecap = v; }
    void SetMepModpai(bool v) { FMepModpai = v; }
    void SetMepChoix(int v) { FMepChoix = v; }
    void SetMepPoliceHeader(bool v) { FMepPoliceHeader = v; }
    void SetMepVirement(bool v) { FMepVirement = v; }

private:
    // The values of an empty table.
    bool FMepTableau = false;
    bool FMepHeader = false;
    bool FMepRecap = false;
    bool FMepModpai = false;
    int FMepChoix = 0;
    bool FMepPoliceHeader = true;
    bool FMepVirement = false;
};

// The page-layout options of the run; created seventh by the start-up sequence.
inline TParamMEP*& ParamMEP = AppContext.parametres.ParamMEP;
