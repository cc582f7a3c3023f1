#pragma once
#include "platform/context/ApplicationContext.h"

#include <QString>

// True when the numbers of the type are typed by hand (its pattern is "Manuelle"): the callers
// then ask the user for the number instead of computing the next one. Set by the numbering
// settings when they are read and by whoever saves them. Members of the application context.
inline bool& WSaisieManuelleFA = AppContext.parametres.WSaisieManuelleFA;
inline bool& WSaisieManuelleDV = AppContext.parametres.WSaisieManuelleDV;
inline bool& WSaisieManuelleAC = AppContext.parametres.WSaisieManuelleAC;
inline bool& WSaisieManuelleAV = AppContext.parametres.WSaisieManuelleAV;
inline bool& WSaisieManuelleAA = AppContext.parametres.WSaisieManuelleAA;
inline bool& WSaisieManuelleBC = AppContext.parametres.WSaisieManuelleBC;
inline bool& WSaisieManuelleCF = AppContext.parametres.WSaisieManuelleCF;
inline bool& WSaisieManuelleCO = AppContext.parametres.WSaisieManuelleCO;

// The numbering settings of the documents, from the one PREFIXE row: for each document type how
// long its numbers are (and, through the WSaisieManuelle globals, whether they are typed by
// hand), the validity of quotes and orders, and the titles printed on quotes and orders.
class TPrefixe {
public:
    // Reads the first PREFIXE row and sets the eight WSaisieManuelle globals.
    TPrefixe();

    int DurValDev() const { return FDurValDev; }
    int LgNumFA() const { return FLgNumFA; }
    int LgNumDV() const { return FLgNumDV; }
    int LgNumAC() const { return FLgNumAC; }
    int LgNumAV() const { return FLgNumAV; }
    int LgNumAA() const { return FLgNumAA; }
    int DurValBdc() const { return FDurValBdc; }
    int LgNumBC() const { return FLgNumBC; }
    int LgNumCF() const { return FLgNumCF; }
    int LgNumCO() const { return FLgNumCO; }
    const QString& LibelleDevis() const { return FLibelleDevis; }
    const QString& LibelleBC() const { return FLibelleBC; }
    const QString& LibelleCF() const { return FLibelleCF; }

    void SetDurValDev(int v) { FDurValDev = v; }
    void SetLgNumFA(int v) { FLgNumFA = v; }
    void SetLgNumDV(int v) { FLgNumDV = v; }
    void SetLgNumAC(int v) { FLgNumAC = v; }
    void SetLgNumAV(int v) { FLgNumAV = v; }
    void SetLgNumAA(int v) { FLgNumAA = v; }
    void SetDurValBdc(int v) { FDurValBdc = v; }
    void SetLgNumBC(int v) { FLgNumBC = v; }
    void SetLgNumCF(int v) { FLgNumCF = v; }
    void SetLgNumCO(int v) { FLgNumCO = v; }
    void SetLibelleDevis(const QString& v) { FLibelleDevis = v; }
    void SetLibelleBC(const QString& v) { FLibelleBC = v; }
    void SetLibelleCF(const QString& v) { FLibelleCF = v; }

    // The length of the numbers of a stored pattern: 15 for "Manuelle" (typed by hand, which
    // manuelle then tells), else the pattern's length plus the five-digit counter.
    static int LongueurNumero(const QString& modele, bool* manuelle = nullptr);

private:
    int FDurValDev = 0;
    int FLgNumFA = 5;
    int FLgNumDV = 5;
    int FLgNumAC = 5;
    int FLgNumAV = 5;
    int FLgNumAA = 5;
    int FDurValBdc = 0;
    int FLgNumBC = 5;
    int FLgNumCF = 5;
    int FLgNumCO = 5;
    QString FLibelleDevis;
    QString FLibelleBC;
    QString FLibelleCF;
};

// The numbering settings of the run; created fourth by the start-up sequence.
inline TPrefixe*& ParamPref = AppContext.parametres.ParamPref;
