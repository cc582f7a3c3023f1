#pragma once
// What the files of the purchases share: short forms of the columns, a flag set for a scope, and
// the column lists of the supplier-order tables.
#include "common/core/AccesChamps.h"
#include "platform/data/Dataset.h"

#include <QString>

namespace AchatsInterne {

inline QString u(const char* texte) {
    return QString::fromUtf8(texte);
}
inline double reel(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsFloat();
}
inline bool enSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit;
}

// Sets a flag for the life of the object, and puts its earlier value back.
struct Drapeau {
    bool& d;
    bool avant;
    explicit Drapeau(bool& v) : d(v), avant(v) { d = true; }
    ~Drapeau() { d = avant; }
    Drapeau(const Drapeau&) = delete;
    Drapeau& operator=(const Drapeau&) = delete;
};

inline constexpr const char* kColonnesBdc =
    "DF_NUM;DF_TYPE;DF_REF;DF_DATE;FOU_CODE;FOU_RAISOC;FOU_ADR1;FOU_ADR2;FOU_LIEU_DIT;FOU_BP;FOU_CP;"
    "FOU_VILLE;FOU_PAYS;COD_CIV;DF_COM;DF_TEXTE_LIBRE;DF_CONFIRME;DF_DATE_CONF;DF_ANNULEE;DF_DATE_ECHEANCE;"
    "BDC_LIV;DF_RECEP_PART;DF_RECEP_TOT;DF_DATE_RECEP_TOT;DF_REGLEE;DF_DATE_REGLEE;DF_TYPE_REMISE;"
    "DF_REMISE;MNT_REMISE";
inline constexpr const char* kColonnesAchat =
    "ID_EXERCICE;ID;AC_DATE;AC_DETAIL;AC_REF;AC_NATURE;AC_FOU_CODE;AC_MONTANT;AC_POINTE;AC_PAIEMENT;"
    "RBA_NOM;AC_NUM_PIECE;AC_TYPE_DEP;DF_NUM;DF_NUM_AV;DF_NUM_RBT;GEN_AUTO_ECH;ID_ECHEANCE";
// The nine fields of a delivery address, and of the supplier's address copied into the order.
inline constexpr const char* kChampsLivraison[] = {"BDC_LIV_RAISOC", "BDC_LIV_CLI_CODE", "BDC_LIV_ADR1",
                                                   "BDC_LIV_ADR2",   "BDC_LIV_LIEU_DIT", "BDC_LIV_BP",
                                                   "BDC_LIV_CP",     "BDC_LIV_VILLE",    "BDC_LIV_PAYS"};
inline constexpr const char* kAdresseFournisseur[] = {"FOU_ADR1", "FOU_ADR2",  "FOU_LIEU_DIT", "FOU_BP",
                                                      "FOU_CP",   "FOU_VILLE", "FOU_PAYS"};
// The editor's line set; its three amounts after the line's discount are calculated.
inline constexpr const char* kChampsLignes =
    "DF_NUM:S15;DF_TYPE:S2;DF_LIG:I;ARt_QTE:F;ART_PU:F;DF_MNT_LIG:F;DF_SAUT_LIG:S1;ART_DESIGNATION:M;"
    "DF_NB_LIG:I;TYPE_ART:S20;CODE_EP:S15;MNT_EP:F;DESIGNATION:S255;ART_REF_FOURNISSEUR:S100;ART_CODE:S15;"
    "ART_NB_RECU:F;OLD_ART_NB_RECU:F;ART_DESIGNATION_TXT:M;ART_UNITE:S7;DF_REMISE:F;DF_TYPE_REMISE:S1;"
    "DF_MNT_REMISE:F*;DF_MNT_HT_REMISE:F*;DF_MNT_LIG_TTC:F*";
inline constexpr const char* kFormatMontant = "### ##0.00;-### ##0.00;0.00";

} // namespace AchatsInterne
