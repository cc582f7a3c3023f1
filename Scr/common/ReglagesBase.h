#pragma once
#include <QString>

// What the common services read of the settings objects (company record, general settings,
// loyalty rules). The settings subsystem, which is built on these services, registers its
// objects here when it creates them; until then every value reads as for an empty settings row.
class IReglagesBase {
public:
    virtual ~IReglagesBase() = default;
    // TEntreprise
    virtual QString EntRaisoc() const = 0;
    // TParamGeneraux
    virtual bool PrefCli() const = 0;
    virtual QString PrefCliVal() const = 0;
    virtual int PrefCliNb() const = 0;
    virtual int NumDepCli() const = 0;
    virtual bool RemFdd() const = 0;
    virtual bool RemFdp() const = 0;
    // TParamFidelite
    virtual bool FidActif1() const = 0;
    virtual int FidNbPoints1() const = 0;
    virtual double FidMontant1() const = 0;
    virtual int FidNbTotPoints1() const = 0;
    virtual int FidModeCalc1() const = 0;
    virtual double FidRemise1() const = 0;
    virtual int FidRgCalcul1() const = 0;
    virtual bool FidRgArrondiSup1() const = 0;
    virtual bool FidActif2() const = 0;
    virtual int FidNbFactures2() const = 0;
    virtual int FidModeCalc2() const = 0;
    virtual double FidRemise2() const = 0;
};

// The registered settings (an empty-row default until the settings subsystem registers its own).
const IReglagesBase& ReglagesBase();
// Registers the settings the common services read; null restores the empty-row default. The
// object stays owned by the caller and must outlive its registration.
void EnregistrerReglagesBase(const IReglagesBase* reglages);
