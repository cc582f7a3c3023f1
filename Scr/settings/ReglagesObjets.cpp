#include "settings/ReglagesObjets.h"

#include "common/ReglagesBase.h"
#include "settings/TEntreprise.h"
#include "settings/TParamFidelite.h"
#include "settings/TParamGeneraux.h"

namespace {
class ReglagesDesObjets final : public IReglagesBase {
public:
    QString EntRaisoc() const override { return ParamEnt ? ParamEnt->EntRaisoc() : QString(); }
    bool PrefCli() const override { return ParamGene && ParamGene->PrefCli(); }
    QString PrefCliVal() const override { return ParamGene ? ParamGene->PrefCliVal() : QString(); }
    int PrefCliNb() const override { return ParamGene ? ParamGene->PrefCliNb() : 0; }
    int NumDepCli() const override { return ParamGene ? ParamGene->NumDepCli() : 0; }
    bool RemFdd() const override { return ParamGene && ParamGene->RemFdd(); }
    bool RemFdp() const override { return ParamGene && ParamGene->RemFdp(); }
    bool FidActif1() const override { return ParamFid && ParamFid->FidActif1(); }
    int FidNbPoints1() const override { return ParamFid ? ParamFid->FidNbPoints1() : 0; }
    double FidMontant1() const override { return ParamFid ? ParamFid->FidMontant1() : 0; }
    int FidNbTotPoints1() const override { return ParamFid ? ParamFid->FidNbTotPoints1() : 0; }
    int FidModeCalc1() const override { return ParamFid ? ParamFid->FidModeCalc1() : -1; }
    double FidRemise1() const override { return ParamFid ? ParamFid->FidRemise1() : 0; }
    int FidRgCalcul1() const override { return ParamFid ? ParamFid->FidRgCalcul1() : -1; }
    bool FidRgArrondiSup1() const override { return !ParamFid || ParamFid->FidRgArrondiSup1(); }
    bool FidActif2() const override { return ParamFid && ParamFid->FidActif2(); }
    int FidNbFactures2() const override { return ParamFid ? ParamFid->FidNbFactures2() : 0; }
    int FidModeCalc2() const override { return ParamFid ? ParamFid->FidModeCalc2() : 0; }
    double FidRemise2() const override { return ParamFid ? ParamFid->FidRemise2() : 0; }
};

const ReglagesDesObjets gReglagesDesObjets;
} // namespace

void EnregistrerReglagesObjets() {
    EnregistrerReglagesBase(&gReglagesDesObjets);
}
