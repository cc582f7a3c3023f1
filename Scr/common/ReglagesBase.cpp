/*
 * Gives access to the settings through one function, which answers with a fixed empty row until an
 * implementation is registered. Callers get a reference and need no null check. The registered
 * object is held by plain pointer and not owned, so it must outlive its registration.
 */
#include "common/ReglagesBase.h"

namespace {
// An empty settings row: false flags, zero numbers, empty texts; the loyalty rules inactive,
// rule 1 with kind and application not set (-1) and rounding up.
class ReglagesVides final : public IReglagesBase {
public:
    QString EntRaisoc() const override { return {}; }
    bool PrefCli() const override { return false; }
    QString PrefCliVal() const override { return {}; }
    int PrefCliNb() const override { return 0; }
    int NumDepCli() const override { return 0; }
    bool RemFdd() const override { return false; }
    bool RemFdp() const override { return false; }
    bool FidActif1() const override { return false; }
    int FidNbPoints1() const override { return 0; }
    double FidMontant1() const override { return 0; }
    int FidNbTotPoints1() const override { return 0; }
    int FidModeCalc1() const override { return -1; }
    double FidRemise1() const override { return 0; }
    int FidRgCalcul1() const override { return -1; }
    bool FidRgArrondiSup1() const override { return true; }
    bool FidActif2() const override { return false; }
    int FidNbFactures2() const override { return 0; }
    // Rule 2 gives 0 here, not the -1 that rule 1 uses for a kind not set.
    int FidModeCalc2() const override { return 0; }
    double FidRemise2() const override { return 0; }
};

const ReglagesVides gReglagesVides;
const IReglagesBase* gReglagesBase = nullptr;
} // namespace

const IReglagesBase& ReglagesBase() {
    // Chosen anew at each call: a reference kept from before a registration still points at the
    // former object.
    return gReglagesBase ? *gReglagesBase : gReglagesVides;
}

// Passing null brings the empty row back, which is the way to withdraw an object before it is
// destroyed.
void EnregistrerReglagesBase(const IReglagesBase* reglages) {
    gReglagesBase = reglages;
}
