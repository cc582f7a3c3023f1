/*
 * Loads the general options from a single PARAM_GENE_APPLI row and converts the dashboard chart
 * between its stored text and its code. The constructor copies most columns as they are, but
 * filters the two backup dates, the client prefix and the chart text, then hands the same row
 * object on for the document colours. It also writes WSaisieManuelleCli in the application
 * context, so building an object changes state outside it.
 */
#include "settings/objects/TParamGeneraux.h"

#include "settings/objects/CouleurFact.h"
#include "settings/objects/LigneParametres.h"

namespace {
// The constructor does not name the eight ID_COULEUR_ columns; they are selected for
// LireCouleursDocuments, which receives the same row.
const char* const kSqlParamGene =
    "SELECT OPE_CONF_SUPP, APP_BULLE_AIDE, APP_MDP, APP_CREAT_CLI_AUTO, APP_ALERTE_FACT, EPURE_NOTE_AUTO, "
    "SVG_AUTO, SVG_AUTO_FERME, SVG_AUTO_RAPPEL, SVG_AUTO_NB_JOURS, SVG_DATE_DERN_SVG, SVG_DATE_DERN_REST, "
    "APP_FRAIS_PORT, ECO_PART, ESCOMPTE, FRAIS_DOSSIER, NL_TX_PEN, SOUS_TOT_FACT, PREF_CLI, PREF_CLI_VAL, "
    "PREF_CLI_NB, NUM_DEP_CLI, VIEW_PROSPECT, CHOIX_PERIODE, POURC_ACOMPTE, CHARTTYPE, GRAPH_CUMUL, "
    "GRAPH_3D, ID_COULEUR_FACT, ID_COULEUR_DEV, ID_COULEUR_ACP, ID_COULEUR_AAV, ID_COULEUR_AAC, "
    "ID_COULEUR_BDC, ID_COULEUR_BDC_FOU, ID_COULEUR_CONTRAT, PARAM_GENE_APPLI_3_DEC, MULTI_LINGUE, "
    "PARAM_IK, METHODE_PARAM_IK, MONTANT_IK_KM, IK_AR, EDT_MARGE_LOGO, EDT_MARGE_ADR, SAI_MAN_CLI_CODE, "
    "SVG_LIMIT, SVG_LIMIT_JOURS, DUPLI_COM, DEV_TO_FACT_COM, EDT_BORDEREAU, MAJ_COMMUNE, ART_PU_UNIQUE, "
    "TAUX_MARGE, REM_FDD, REM_FDP, DATE_ENCAISSEMENT, REPLACE_FICHIER, IK_INTER, CALCUL_AUTO, "
    "SAISIE_EN_MASSE, FAMILLE, SOUS_FAMILLE, SAISIE_REFERENCE, CONF_ANNULATION, MULTI_ENTITES, "
    "MASQUER_TDB_OUVERTURE, MENU_STYLE, GESTION_TS, MONTANT_TS, TAXE_ADD, MONTANT_TA, FONT_NAME, "
    "GEN_CONTRAT, GEN_CONTRAT_DEBUT, GEN_CONTRAT_FIN, PROFORMA, IMP_COMMENTAIRE FROM PARAM_GENE_APPLI";

// Each code with the texts that read as it; the first text is the one written. The capitalised
// forms of the histogram and the lines are what earlier versions wrote when the program closed.
struct TexteChart {
    quint8 code;
    const char* ecrit;
    // Null when the code has a single spelling, hence the test before CodeChartType compares it.
    const char* autre;
};
// Bars stay first: TexteChartType falls back on entry 0, while CodeChartType falls back on
// kChartBarres by name, and the two have to agree.
const TexteChart kTextesChart[] = {
    {kChartBarres, "CtBar", nullptr},
    {kChartBarresEmpilees, "CtStackedBar", nullptr},
    {kChartHistogramme, "ctHistogram", "CtHistogram"},
    {kChartLigne, "ctLine", "CtLine"},
};

// A backup or restore date counts only when later than the zero date of the stored values.
QDateTime dateSauvegarde(const QDateTime& d) {
    // Compared on the date and time it shows, whatever its time spec.
    const QDateTime civil(d.date(), d.time(), Qt::UTC);
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    // The comparison is strict: 30/12/1899 00:00 gives an invalid date, 00:01 the same day is
    // kept. What is returned is d itself, with its own time spec, not the UTC copy.
    return d.isValid() && civil > zero ? d : QDateTime();
}
} // namespace

// Scans the table and tries both spellings of each entry. "CtLine" misses "ctLine" but matches the
// second text and gives 1; "ctBar" matches nothing and gives 3, the code of bars.
quint8 CodeChartType(const QString& texte) {
    for (const TexteChart& t : kTextesChart)
        if (texte == QLatin1String(t.ecrit) || (t.autre && texte == QLatin1String(t.autre)))
            return t.code;
    return kChartBarres;
}

// Looks the code up in the same table and gives its first spelling, so a stored "CtHistogram" read
// as 5 is written back as "ctHistogram". Code 2 is in no entry and gives "CtBar".
QString TexteChartType(quint8 code) {
    for (const TexteChart& t : kTextesChart)
        if (t.code == code)
            return QLatin1String(t.ecrit);
    return QLatin1String(kTextesChart[0].ecrit);
}

TParamGeneraux::TParamGeneraux() {
    // Not tested for emptiness: with no row every column reads empty.
    LigneParametres l(QString::fromLatin1(kSqlParamGene));
    FOpeConfSupp = l.Flag("OPE_CONF_SUPP");
    FAppBulleAide = l.Flag("APP_BULLE_AIDE");
    FAppMdp = l.Flag("APP_MDP");
    FAppCreatCliAuto = l.Flag("APP_CREAT_CLI_AUTO");
    FAppAlerteFact = l.Flag("APP_ALERTE_FACT");
    FEpureNoteAuto = l.Flag("EPURE_NOTE_AUTO");
    FSvgAuto = l.Flag("SVG_AUTO");
    FSvgAutoFerme = l.Flag("SVG_AUTO_FERME");
    FSvgAutoRappel = l.Flag("SVG_AUTO_RAPPEL");
    FSvgAutoNbJours = l.Entier("SVG_AUTO_NB_JOURS");
    // Both dates pass through the filter, so a stored zero date reads as no backup or restore
    // made.
    FSvgDateDernSvg = dateSauvegarde(l.DateHeure("SVG_DATE_DERN_SVG"));
    FSvgDateDernRest = dateSauvegarde(l.DateHeure("SVG_DATE_DERN_REST"));
    FAppFraisPort = l.Flag("APP_FRAIS_PORT");
    FEcoPart = l.Flag("ECO_PART");
    FEscompte = l.Flag("ESCOMPTE");
    FFraisDossier = l.Flag("FRAIS_DOSSIER");
    FNlTxPen = l.Reel("NL_TX_PEN");
    FSousTotFact = l.Flag("SOUS_TOT_FACT");
    // The prefix counts only while prefixes are on.
    FPrefCli = l.Flag("PREF_CLI");
    // FPrefCli has to be read first. With the flag off the stored prefix is not loaded, so a later
    // SetPrefCli(true) leaves PrefCliVal empty until SetPrefCliVal is called.
    FPrefCliVal = FPrefCli ? l.Texte("PREF_CLI_VAL") : QString();
    FPrefCliNb = l.Entier("PREF_CLI_NB");
    FNumDepCli = l.Entier("NUM_DEP_CLI");
    FViewProspect = l.Flag("VIEW_PROSPECT");
    FChoixPeriode = l.Texte("CHOIX_PERIODE");
    FPourcAcompte = l.Reel("POURC_ACOMPTE");
    // Kept as a code, not as text; an empty column gives 3, the same as the initialiser in the
    // header.
    FChartType = CodeChartType(l.Texte("CHARTTYPE"));
    FGraphCumul = l.Flag("GRAPH_CUMUL");
    FGraph3D = l.Flag("GRAPH_3D");
    F3Dec = l.Flag("PARAM_GENE_APPLI_3_DEC");
    FMultiLingue = l.Flag("MULTI_LINGUE");
    FParamIk = l.Flag("PARAM_IK");
    FMethodeParamIk = l.Entier("METHODE_PARAM_IK");
    FMontantIkKm = l.Reel("MONTANT_IK_KM");
    FIkAr = l.Flag("IK_AR");
    FEdtMargeLogo = l.Flag("EDT_MARGE_LOGO");
    FEdtMargeAdr = l.Flag("EDT_MARGE_ADR");
    FSaiManCliCode = l.Flag("SAI_MAN_CLI_CODE");
    // Copied once, here: SetSaiManCliCode changes the member and leaves this shared flag as it
    // was.
    WSaisieManuelleCli = FSaiManCliCode;
    FSvgLimit = l.Flag("SVG_LIMIT");
    FSvgLimitJours = l.Entier("SVG_LIMIT_JOURS");
    FDupliCom = l.Flag("DUPLI_COM");
    FDevToFactCom = l.Flag("DEV_TO_FACT_COM");
    FEdtBordereau = l.Flag("EDT_BORDEREAU");
    FMajCommune = l.Flag("MAJ_COMMUNE");
    FArtPuUnique = l.Flag("ART_PU_UNIQUE");
    FTauxMarge = l.Reel("TAUX_MARGE");
    FRemFdd = l.Flag("REM_FDD");
    FRemFdp = l.Flag("REM_FDP");
    FDateEncaissement = l.Flag("DATE_ENCAISSEMENT");
    FReplaceFichier = l.Flag("REPLACE_FICHIER");
    FIkInter = l.Flag("IK_INTER");
    FCalculAuto = l.Flag("CALCUL_AUTO");
    FSaisieEnMasse = l.Flag("SAISIE_EN_MASSE");
    FFamille = l.Flag("FAMILLE");
    FSousFamille = l.Flag("SOUS_FAMILLE");
    FSaisieReference = l.Flag("SAISIE_REFERENCE");
    FConfAnnulation = l.Flag("CONF_ANNULATION");
    FMultiEntites = l.Flag("MULTI_ENTITES");
    FMasquerTdbOuverture = l.Flag("MASQUER_TDB_OUVERTURE");
    FMenuStyle = l.Entier("MENU_STYLE");
    FGestionTs = l.Flag("GESTION_TS");
    // Loaded even while GESTION_TS is off, unlike the client prefix, so a non-zero amount does not
    // mean that the option is on. The same holds for MONTANT_TA and TAXE_ADD.
    FMontantTs = l.Reel("MONTANT_TS");
    FTaxeAdd = l.Flag("TAXE_ADD");
    FMontantTa = l.Reel("MONTANT_TA");
    FFontName = l.Texte("FONT_NAME");
    FGenContrat = l.Flag("GEN_CONTRAT");
    FGenContratDebut = l.Entier("GEN_CONTRAT_DEBUT");
    FGenContratFin = l.Entier("GEN_CONTRAT_FIN");
    FProforma = l.Flag("PROFORMA");
    FImpCommentaire = l.Flag("IMP_COMMENTAIRE");
    // The row holds colour identifiers, turned into colours through these pointers. Their order is
    // not that of the SELECT, and as all eight have the same type the compiler cannot notice two
    // that are swapped.
    LireCouleursDocuments(l, {&FCouleurFact, &FCouleurContrat, &FCouleurDev, &FCouleurBdc, &FCouleurAcp,
                              &FCouleurAav, &FCouleurAac, &FCouleurBdcFou});
}
