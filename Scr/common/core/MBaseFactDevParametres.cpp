// Central data module, company and settings: the company record, the settings rows, languages,
// entities, article types and web links.
#include "common/core/MBaseFactDevDefinitions.h"

namespace {
const DefRequeteMd kRequetesParametres[] = {
    {"QrEntreprise", "SELECT * FROM ENTREPRISE", {"ENTREPRISE", "ENT_RAISOC"}},
    // The application password: whether one is set, and its fingerprint.
    {"QrParamGene", "SELECT PWD, APP_MDP FROM PARAM_GENE_APPLI"},
    // Writes back only the last backup and restore dates and the chart options.
    {"QrParamGeneSR",
     "SELECT * FROM PARAM_GENE_APPLI",
     {"PARAM_GENE_APPLI", "ID", "SVG_DATE_DERN_SVG;SVG_DATE_DERN_REST;CHARTTYPE;GRAPH_CUMUL;GRAPH_3D"}},
    {"QrParamGeneAppli",
     "SELECT ID, MAJ_COMMUNE FROM PARAM_GENE_APPLI",
     {"PARAM_GENE_APPLI", "ID", "MAJ_COMMUNE"}},
    {"QrPrefixe", "SELECT DF_DUR_VAL_DEV FROM PREFIXE"},
    {"QrPrefixe2", "SELECT * FROM PREFIXE"},
    {"QrRechPref", "SELECT * FROM PREFIXE"},
    {"QrImpression", "SELECT * FROM IMPRESSION"},
    {"TblParamMessagerie", "SELECT * FROM PARAM_MAIL"},
    {"QrLanguage", "SELECT * FROM LANGUAGE WHERE CODE_LANG = :CODE_LANG"},
    {"QrRechLangue", "SELECT CODE_LANG, LIBELLE_LANG FROM LANGUAGE ORDER BY LIBELLE_LANG"},
    {"QrRechParamSP", "SELECT * FROM SERV_PERS"},
    {"QrEntite", "SELECT * FROM ENTITE WHERE ENTITE_RAISOC = :ENTITE_RAISOC"},
    {"QrListeEntites", "SELECT * FROM ENTITE ORDER BY ENTITE_RAISOC"},
    {"QrRechEntites", "SELECT * FROM ENTITES"},
    {.nom = "QrTypeArt",
     .sql = "SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_ART' ORDER BY DIF_LIB",
     .source = "DsTypeArt"},
    {"QrLiens", "SELECT * FROM LIEN_WEB ORDER BY CODE_LIEN DESC"},
    {"QrRechIndexSiteWeb", "SELECT LIEN, TAG FROM LIEN_WEB WHERE TAG = :TAG"},
};
} // namespace

DomaineMd DomaineParametresMd() {
    return {kRequetesParametres};
}
