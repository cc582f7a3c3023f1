/*
 * Holds the general settings as plain values: the constructor fills them from the database, and
 * the setters change the memory only. ParamGene gives access to the instance kept by the
 * application context.
 */
#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// The general settings in memory, from PARAM_GENE_APPLI. Only the fields the common services
// read so far.
class TParamGeneraux {
public:
    TParamGeneraux();
    bool OpeConfSupp() const { return FOpeConfSupp; }
    bool AppBulleAide() const { return FAppBulleAide; }
    bool PrefCli() const { return FPrefCli; }
    const QString& PrefCliVal() const { return FPrefCliVal; }
    int PrefCliNb() const { return FPrefCliNb; }
    int NumDepCli() const { return FNumDepCli; }
    bool RemFdd() const { return FRemFdd; }
    bool RemFdp() const { return FRemFdp; }
    bool ReplaceFichier() const { return FReplaceFichier; }
    bool SaisieReference() const { return FSaisieReference; }
    void SetOpeConfSupp(bool v) { FOpeConfSupp = v; }
    void SetAppBulleAide(bool v) { FAppBulleAide = v; }
    void SetPrefCli(bool v) { FPrefCli = v; }
    // Stored as given, without looking at FPrefCli; a caller that turns the flag off passes an
    // empty text itself to match what the constructor would read.
    void SetPrefCliVal(const QString& v) { FPrefCliVal = v; }
    void SetPrefCliNb(int v) { FPrefCliNb = v; }
    void SetNumDepCli(int v) { FNumDepCli = v; }
    void SetRemFdd(bool v) { FRemFdd = v; }
    void SetRemFdp(bool v) { FRemFdp = v; }
    void SetReplaceFichier(bool v) { FReplaceFichier = v; }
    void SetSaisieReference(bool v) { FSaisieReference = v; }

private:
    // These initial values are what remains when the table has no row, since the constructor then
    // returns before reading a column.
    bool FOpeConfSupp = false;
    bool FAppBulleAide = false;
    bool FPrefCli = false;
    QString FPrefCliVal;
    int FPrefCliNb = 0;
    int FNumDepCli = 0;
    bool FRemFdd = false;
    bool FRemFdp = false;
    bool FReplaceFichier = false;
    bool FSaisieReference = false;
};

// A reference to the context's pointer, not a copy, so a change to either is seen through the
// other.
inline TParamGeneraux*& ParamGene = AppContext.ParamGene;
