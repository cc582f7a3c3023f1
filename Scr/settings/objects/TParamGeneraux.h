#pragma once
#include "platform/context/ApplicationContext.h"
#include "platform/core/Couleur.h"

#include <QDateTime>
#include <QString>

// True when client codes are typed by hand; set with the general settings. A member of the
// application context.
inline bool& WSaisieManuelleCli = AppContext.parametres.WSaisieManuelleCli;

// The application options in memory, from PARAM_GENE_APPLI: confirmations, tooltips, password,
// backups, client codes, options of the sales documents, mileage, tourist tax, dashboard chart,
// menu style, contract invoicing and the colour of each document type. Each Set only stores its
// argument; whoever writes the row refreshes the object afterwards.
class TParamGeneraux {
public:
    // Reads the first PARAM_GENE_APPLI row and the eight colours, and sets WSaisieManuelleCli.
    // With no row every option is off, numbers are 0, the chart is bars and the colours are
    // those of identifier 0. A database error, or a colour text that is neither a colour name nor
    // a number, reaches the caller.
    TParamGeneraux();

    bool OpeConfSupp() const { return FOpeConfSupp; }
    bool AppBulleAide() const { return FAppBulleAide; }
    bool AppMdp() const { return FAppMdp; }
    bool AppCreatCliAuto() const { return FAppCreatCliAuto; }
    bool AppAlerteFact() const { return FAppAlerteFact; }
    bool EpureNoteAuto() const { return FEpureNoteAuto; }
    bool SvgAuto() const { return FSvgAuto; }
    bool SvgAutoFerme() const { return FSvgAutoFerme; }
    bool SvgAutoRappel() const { return FSvgAutoRappel; }
    int SvgAutoNbJours() const { return FSvgAutoNbJours; }
    // Invalid (the zero date) while no backup or restore has been made.
    const QDateTime& SvgDateDernSvg() const { return FSvgDateDernSvg; }
    const QDateTime& SvgDateDernRest() const { return FSvgDateDernRest; }
    bool AppFraisPort() const { return FAppFraisPort; }
    bool EcoPart() const { return FEcoPart; }
    bool Escompte() const { return FEscompte; }
    bool FraisDossier() const { return FFraisDossier; }
    double NlTxPen() const { return FNlTxPen; }
    bool SousTotFact() const { return FSousTotFact; }
    bool PrefCli() const { return FPrefCli; }
    const QString& PrefCliVal() const { return FPrefCliVal; }
    int PrefCliNb() const { return FPrefCliNb; }
    int NumDepCli() const { return FNumDepCli; }
    bool ViewProspect() const { return FViewProspect; }
    const QString& ChoixPeriode() const { return FChoixPeriode; }
    double PourcAcompte() const { return FPourcAcompte; }
    // One of the chart codes below.
    quint8 ChartType() const { return FChartType; }
    bool GraphCumul() const { return FGraphCumul; }
    bool Graph3D() const { return FGraph3D; }
    // The colour of each document type ($00BBGGRR).
    TColor CouleurFact() const { return FCouleurFact; }
    TColor CouleurDev() const { return FCouleurDev; }
    TColor CouleurAcp() const { return FCouleurAcp; }
    TColor CouleurAav() const { return FCouleurAav; }
    TColor CouleurAac() const { return FCouleurAac; }
    TColor CouleurBdc() const { return FCouleurBdc; }
    TColor CouleurBdcFou() const { return FCouleurBdcFou; }
    TColor CouleurContrat() const { return FCouleurContrat; }
    // F3Dec: unit prices with three decimals instead of two.
    bool Get3Dec() const { return F3Dec; }
    bool MultiLingue() const { return FMultiLingue; }
    bool ParamIk() const { return FParamIk; }
    int MethodeParamIk() const { return FMethodeParamIk; }
    double MontantIkKm() const { return FMontantIkKm; }
    bool IkAr() const { return FIkAr; }
    bool EdtMargeLogo() const { return FEdtMargeLogo; }
    bool EdtMargeAdr() const { return FEdtMargeAdr; }
    bool SaiManCliCode() const { return FSaiManCliCode; }
    bool SvgLimit() const { return FSvgLimit; }
    int SvgLimitJours() const { return FSvgLimitJours; }
    bool DupliCom() const { return FDupliCom; }
    bool DevToFactCom() const { return FDevToFactCom; }
    bool EdtBordereau() const { return FEdtBordereau; }
    bool MajCommune() const { return FMajCommune; }
    bool ArtPuUnique() const { return FArtPuUnique; }
    double TauxMarge() const { return FTauxMarge; }
    bool RemFdd() const { return FRemFdd; }
    bool RemFdp() const { return FRemFdp; }
    bool DateEncaissement() const { return FDateEncaissement; }
    bool ReplaceFichier() const { return FReplaceFichier; }
    bool IkInter() const { return FIkInter; }
    bool CalculAuto() const { return FCalculAuto; }
    bool SaisieEnMasse() const { return FSaisieEnMasse; }
    bool Famille() const { return FFamille; }
    bool SousFamille() const { return FSousFamille; }
    bool SaisieReference() const { return FSaisieReference; }
    bool ConfAnnulation() const { return FConfAnnulation; }
    bool MultiEntites() const { return FMultiEntites; }
    bool MasquerTdbOuverture() const { return FMasquerTdbOuverture; }
    int MenuStyle() const { return FMenuStyle; }
    bool GestionTs() const { return FGestionTs; }
    double MontantTs() const { return FMontantTs; }
    bool TaxeAdd() const { return FTaxeAdd; }
    double MontantTa() const { return FMontantTa; }
    const QString& FontName() const { return FFontName; }
    bool GenContrat() const { return FGenContrat; }
    int GenContratDebut() const { return FGenContratDebut; }
    int GenContratFin() const { return FGenContratFin; }
    bool Proforma() const { return FProforma; }
    bool ImpCommentaire() const { return FImpCommentaire; }

    void SetOpeConfSupp(bool v) { FOpeConfSupp = v; }
    void SetAppBulleAide(bool v) { FAppBulleAide = v; }
    void SetAppMdp(bool v) { FAppMdp = v; }
    void SetAppCreatCliAuto(bool v) { FAppCreatCliAuto = v; }
    void SetAppAlerteFact(bool v) { FAppAlerteFact = v; }
    void SetEpureNoteAuto(bool v) { FEpureNoteAuto = v; }
    void SetSvgAuto(bool v) { FSvgAuto = v; }
    void SetSvgAutoFerme(bool v) { FSvgAutoFerme = v; }
    void SetSvgAutoRappel(bool v) { FSvgAutoRappel = v; }
    void SetSvgAutoNbJours(int v) { FSvgAutoNbJours = v; }
    void SetSvgDateDernSvg(const QDateTime& v) { FSvgDateDernSvg = v; }
    void SetSvgDateDernRest(const QDateTime& v) { FSvgDateDernRest = v; }
    void SetAppFraisPort(bool v) { FAppFraisPort = v; }
    void SetEcoPart(bool v) { FEcoPart = v; }
    void SetEscompte(bool v) { FEscompte = v; }
    void SetFraisDossier(bool v) { FFraisDossier = v; }
    void SetNlTxPen(double v) { FNlTxPen = v; }
    void SetSousTotFact(bool v) { FSousTotFact = v; }
    void SetPrefCli(bool v) { FPrefCli = v; }
    void SetPrefCliVal(const QString& v) { FPrefCliVal = v; }
    void SetPrefCliNb(int v) { FPrefCliNb = v; }
    void SetNumDepCli(int v) { FNumDepCli = v; }
    void SetViewProspect(bool v) { FViewProspect = v; }
    void SetChoixPeriode(const QString& v) { FChoixPeriode = v; }
    void SetPourcAcompte(double v) { FPourcAcompte = v; }
    void SetChartType(quint8 v) { FChartType = v; }
    void SetGraphCumul(bool v) { FGraphCumul = v; }
    void SetGraph3D(bool v) { FGraph3D = v; }
    void SetCouleurFact(TColor v) { FCouleurFact = v; }
    void SetCouleurDev(TColor v) { FCouleurDev = v; }
    void SetCouleurAcp(TColor v) { FCouleurAcp = v; }
    void SetCouleurAav(TColor v) { FCouleurAav = v; }
    void SetCouleurAac(TColor v) { FCouleurAac = v; }
    void SetCouleurBdc(TColor v) { FCouleurBdc = v; }
    void SetCouleurBdcFou(TColor v) { FCouleurBdcFou = v; }
    void SetCouleurContrat(TColor v) { FCouleurContrat = v; }
    void Set3Dec(bool v) { F3Dec = v; }
    void SetMultiLingue(bool v) { FMultiLingue = v; }
    void SetParamIk(bool v) { FParamIk = v; }
    void SetMethodeParamIk(int v) { FMethodeParamIk = v; }
    void SetMontantIkKm(double v) { FMontantIkKm = v; }
    void SetIkAr(bool v) { FIkAr = v; }
    void SetEdtMargeLogo(bool v) { FEdtMargeLogo = v; }
    void SetEdtMargeAdr(bool v) { FEdtMargeAdr = v; }
    void SetSaiManCliCode(bool v) { FSaiManCliCode = v; }
    void SetSvgLimit(bool v) { FSvgLimit = v; }
    void SetSvgLimitJours(int v) { FSvgLimitJours = v; }
    void SetDupliCom(bool v) { FDupliCom = v; }
    void SetDevToFactCom(bool v) { FDevToFactCom = v; }
    void SetEdtBordereau(bool v) { FEdtBordereau = v; }
    void SetMajCommune(bool v) { FMajCommune = v; }
    void SetArtPuUnique(bool v) { FArtPuUnique = v; }
    void SetTauxMarge(double v) { FTauxMarge = v; }
    void SetRemFdd(bool v) { FRemFdd = v; }
    void SetRemFdp(bool v) { FRemFdp = v; }
    void SetDateEncaissement(bool v) { FDateEncaissement = v; }
    void SetReplaceFichier(bool v) { FReplaceFichier = v; }
    void SetIkInter(bool v) { FIkInter = v; }
    void SetCalculAuto(bool v) { FCalculAuto = v; }
    void SetSaisieEnMasse(bool v) { FSaisieEnMasse = v; }
    void SetFamille(bool v) { FFamille = v; }
    void SetSousFamille(bool v) { FSousFamille = v; }
    void SetSaisieReference(bool v) { FSaisieReference = v; }
    void SetConfAnnulation(bool v) { FConfAnnulation = v; }
    void SetMultiEntites(bool v) { FMultiEntites = v; }
    void SetMasquerTdbOuverture(bool v) { FMasquerTdbOuverture = v; }
    void SetMenuStyle(int v) { FMenuStyle = v; }
    void SetGestionTs(bool v) { FGestionTs = v; }
    void SetMontantTs(double v) { FMontantTs = v; }
    void SetTaxeAdd(bool v) { FTaxeAdd = v; }
    void SetMontantTa(double v) { FMontantTa = v; }
    void SetFontName(const QString& v) { FFontName = v; }
    void SetGenContrat(bool v) { FGenContrat = v; }
    void SetGenContratDebut(int v) { FGenContratDebut = v; }
    void SetGenContratFin(int v) { FGenContratFin = v; }
    void SetProforma(bool v) { FProforma = v; }
    void SetImpCommentaire(bool v) { FImpCommentaire = v; }

private:
    bool FOpeConfSupp = false;
    bool FAppBulleAide = false;
    bool FAppMdp = false;
    bool FAppCreatCliAuto = false;
    bool FAppAlerteFact = false;
    bool FEpureNoteAuto = false;
    bool FSvgAuto = false;
    bool FSvgAutoFerme = false;
    bool FSvgAutoRappel = false;
    int FSvgAutoNbJours = 0;
    QDateTime FSvgDateDernSvg;
    QDateTime FSvgDateDernRest;
    bool FAppFraisPort = false;
    bool FEcoPart = false;
    bool FEscompte = false;
    bool FFraisDossier = false;
    double FNlTxPen = 0;
    bool FSousTotFact = false;
    bool FPrefCli = false;
    QString FPrefCliVal;
    int FPrefCliNb = 0;
    int FNumDepCli = 0;
    bool FViewProspect = false;
    QString FChoixPeriode;
    double FPourcAcompte = 0;
    quint8 FChartType = 3;
    bool FGraphCumul = false;
    bool FGraph3D = false;
    TColor FCouleurFact = 0;
    TColor FCouleurDev = 0;
    TColor FCouleurAcp = 0;
    TColor FCouleurAav = 0;
    TColor FCouleurAac = 0;
    TColor FCouleurBdc = 0;
    TColor FCouleurBdcFou = 0;
    TColor FCouleurContrat = 0;
    bool F3Dec = false;
    bool FMultiLingue = false;
    bool FParamIk = false;
    int FMethodeParamIk = 0;
    double FMontantIkKm = 0;
    bool FIkAr = false;
    bool FEdtMargeLogo = false;
    bool FEdtMargeAdr = false;
    bool FSaiManCliCode = false;
    bool FSvgLimit = false;
    int FSvgLimitJours = 0;
    bool FDupliCom = false;
    bool FDevToFactCom = false;
    bool FEdtBordereau = false;
    bool FMajCommune = false;
    bool FArtPuUnique = false;
    double FTauxMarge = 0;
    bool FRemFdd = false;
    bool FRemFdp = false;
    bool FDateEncaissement = false;
    bool FReplaceFichier = false;
    bool FIkInter = false;
    bool FCalculAuto = false;
    bool FSaisieEnMasse = false;
    bool FFamille = false;
    bool FSousFamille = false;
    bool FSaisieReference = false;
    bool FConfAnnulation = false;
    bool FMultiEntites = false;
    bool FMasquerTdbOuverture = false;
    int FMenuStyle = 0;
    bool FGestionTs = false;
    double FMontantTs = 0;
    bool FTaxeAdd = false;
    double FMontantTa = 0;
    QString FFontName;
    bool FGenContrat = false;
    int FGenContratDebut = 0;
    int FGenContratFin = 0;
    bool FProforma = false;
    bool FImpCommentaire = false;
};

// The dashboard's chart codes, as the result charts take them.
enum : quint8 { kChartLigne = 1, kChartBarres = 3, kChartHistogramme = 5, kChartBarresEmpilees = 11 };
// The code of a CHARTTYPE text: "CtBar" bars, "CtStackedBar" stacked bars, "ctHistogram" or
// "CtHistogram" histogram, "ctLine" or "CtLine" lines, compared case-sensitively; bars for any
// other text, the empty one included.
quint8 CodeChartType(const QString& texte);
// The CHARTTYPE text of a code, the one CodeChartType reads back as that code ("CtBar" for a
// code outside the four).
QString TexteChartType(quint8 code);

// The general settings of the run; created third by the start-up sequence.
inline TParamGeneraux*& ParamGene = AppContext.parametres.ParamGene;
