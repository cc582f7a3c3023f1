#pragma once
#include "platform/context/ApplicationContext.h"

#include <QDateTime>

// The two rules of the client loyalty programme, from the one row of PARAM_FIDELITE: rule 1
// grants points per amount bought, rule 2 a reward every number of paid invoices. Each Set only
// stores its argument.
class TParamFidelite {
public:
    // Reads the first PARAM_FIDELITE row; with no row both rules are off, rule 1 with kind and
    // application -1 and points rounded up.
    TParamFidelite();
    bool FidActif1() const { return FFidActif1; }
    const QDateTime& FidDateDebut1() const { return FFidDateDebut1; }
    int FidNbPoints1() const { return FFidNbPoints1; }
    double FidMontant1() const { return FFidMontant1; }
    int FidNbTotPoints1() const { return FFidNbTotPoints1; }
    int FidModeCalc1() const { return FFidModeCalc1; }
    double FidRemise1() const { return FFidRemise1; }
    int FidRgCalcul1() const { return FFidRgCalcul1; }
    bool FidActif2() const { return FFidActif2; }
    const QDateTime& FidDateDebut2() const { return FFidDateDebut2; }
    int FidNbFactures2() const { return FFidNbFactures2; }
    int FidModeCalc2() const { return FFidModeCalc2; }
    double FidRemise2() const { return FFidRemise2; }
    int FidRgCalcul2() const { return FFidRgCalcul2; }
    bool FidRgArrondiSup1() const { return FFidRgArrondiSup1; }
    int FidValide1() const { return FFidValide1; }
    int FidValide2() const { return FFidValide2; }

    void SetFidActif1(bool v) { FFidActif1 = v; }
    void SetFidDateDebut1(const QDateTime& v) { FFidDateDebut1 = v; }
    void SetFidNbPoints1(int v) { FFidNbPoints1 = v; }
    void SetFidMontant1(double v) { FFidMontant1 = v; }
    void SetFidNbTotPoints1(int v) { FFidNbTotPoints1 = v; }
    void SetFidModeCalc1(int v) { FFidModeCalc1 = v; }
    void SetFidRemise1(double v) { FFidRemise1 = v; }
    void SetFidRgCalcul1(int v) { FFidRgCalcul1 = v; }
    void SetFidActif2(bool v) { FFidActif2 = v; }
    void SetFidDateDebut2(const QDateTime& v) { FFidDateDebut2 = v; }
    void SetFidNbFactures2(int v) { FFidNbFactures2 = v; }
    void SetFidModeCalc2(int v) { FFidModeCalc2 = v; }
    void SetFidRemise2(double v) { FFidRemise2 = v; }
    void SetFidRgCalcul2(int v) { FFidRgCalcul2 = v; }
    void SetFidRgArrondiSup1(bool v) { FFidRgArrondiSup1 = v; }
    void SetFidValide1(int v) { FFidValide1 = v; }
    void SetFidValide2(int v) { FFidValide2 = v; }

private:
    // The values of an empty table.
    bool FFidActif1 = false;
    QDateTime FFidDateDebut1;
    int FFidNbPoints1 = 0;
    double FFidMontant1 = 0;
    int FFidNbTotPoints1 = 0;
    int FFidModeCalc1 = -1;
    double FFidRemise1 = 0;
    int FFidRgCalcul1 = -1;
    bool FFidActif2 = false;
    QDateTime FFidDateDebut2;
    int FFidNbFactures2 = 0;
    int FFidModeCalc2 = 0;
    double FFidRemise2 = 0;
    int FFidRgCalcul2 = 0;
    bool FFidRgArrondiSup1 = true;
    int FFidValide1 = 0;
    int FFidValide2 = 0;
};

// The loyalty rules of the run; created ninth by the start-up sequence.
inline TParamFidelite*& ParamFid = AppContext.parametres.ParamFid;
