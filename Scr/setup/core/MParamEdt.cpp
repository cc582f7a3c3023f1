/*
 * Edits the print settings row of PARAM_EDT through a cached dataset, then hands the saved values
 * to the running program. Ouvrir has to come first: it loads the row and leaves it in edit or
 * insert state, and the other methods write into that row. Enregistrer sends the row to the
 * database and copies it into ParamEdt, while Annuler drops what is pending. The header layout's
 * logo switch is written through EcrireParamLogo, not through the row.
 */
#include "setup/core/MParamEdt.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/data/DbTypes.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/ControlesSaisie.h"
#include "settings/core/ParamLogo.h"
#include "settings/objects/TParamEdt.h"
#include "setup/core/EnteteEdition.h"

namespace {
// The columns that mentions() sets together. IMP_VIREMENT, IMP_RIB_IBAN and ASS_PRO are left out,
// so switching the paper type does not alter them. A column added here must also be in the column
// list given to TblParam_Edt and be copied in Enregistrer.
const char* const kMentionsImprimees[] = {"LOGO_ENTREPRISE", "BLOCK_ADRESSE",  "MEMBRE_CGA", "INSCRIT_RCS",
                                          "INSCRIT_RM",      "TVA_NON_APPLIC", "SIRET_NAF",  "ART_441"};
} // namespace

TMdParamEdt::TMdParamEdt(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdParamEdt"));
    TblParam_Edt =
        CreerRequeteCache(this, "TblParam_Edt", QStringLiteral("SELECT * FROM PARAM_EDT"), "PARAM_EDT", "ID",
                          "ID;TOP_MARGIN;BOTTOM_MARGIN;PRE_IMPRIME;LOGO_ENTREPRISE;BLOCK_ADRESSE;"
                          "MEMBRE_CGA;INSCRIT_RCS;INSCRIT_RM;TVA_NON_APPLIC;SIRET_NAF;ART_441;"
                          "IMP_VIREMENT;IMP_RIB_IBAN;ASS_PRO");
    TblParam_Edt->OnNewRecord = [](TDataSet& ds) { ValeursNouveauParamEdt(ds, true); };
    // A plain query, not a cached one: it is absent from the lists given to ::Enregistrer and
    // ::Annuler, so this module does not save the company row.
    TblEntreprise =
        CreerRequete(this, "TblEntreprise", QStringLiteral("SELECT CGA, ENT_RM, ENT_RCS FROM ENTREPRISE"));
    DsParam_Edt = CreerSource(this, "DsParam_Edt", TblParam_Edt);
}

TMdParamEdt::~TMdParamEdt() = default;

void TMdParamEdt::Ouvrir() {
    TblEntreprise->Close();
    TblEntreprise->Open();
    TSQuery& prefixe = MdBaseFactDev->Requete(QStringLiteral("QrPrefixe2"));
    prefixe.Close();
    prefixe.Open();
    TblParam_Edt->Close();
    TblParam_Edt->Open();
    for (const auto& [colonne, libelle] :
         {std::pair{"TOP_MARGIN", "Marge Haute"}, std::pair{"BOTTOM_MARGIN", "Marge basse"}}) {
        TField& marge = TblParam_Edt->FieldByName(QLatin1String(colonne));
        marge.SetDisplayFormat(QStringLiteral("#0.00"));
        marge.SetDisplayLabel(QString::fromUtf8(libelle));
    }
    // Append fires OnNewRecord, which fills the defaults, so an empty table still gives the
    // controls a complete row to edit.
    if (TblParam_Edt->IsEmpty())
        TblParam_Edt->Append();
    else
        TblParam_Edt->Edit();
}

// Answers from the row and not from ParamEdt, which keeps the old value until Enregistrer
// succeeds.
bool TMdParamEdt::MentionsAuChoix() const {
    return ChampVrai(*TblParam_Edt, "PRE_IMPRIME");
}

void TMdParamEdt::mentions(bool coche) {
    for (const char* c : kMentionsImprimees)
        EcrireChamp(*TblParam_Edt, c, coche ? QStringLiteral("T") : QStringLiteral("F"));
}

void TMdParamEdt::ValeursDefaut() {
    if (!EnEdition(TblParam_Edt))
        TblParam_Edt->Edit();
    EcrireChamp(*TblParam_Edt, "TOP_MARGIN", 5.0);
    EcrireChamp(*TblParam_Edt, "BOTTOM_MARGIN", 5.0);
    EcrireChamp(*TblParam_Edt, "PRE_IMPRIME", QStringLiteral("F"));
    mentions(true);
    EcrireChamp(*TblParam_Edt, "IMP_VIREMENT", QStringLiteral("F"));
    EcrireParamLogo(true, true);
}

void TMdParamEdt::PapierPreImprime(bool preImprime) {
    if (!EnEdition(TblParam_Edt))
        TblParam_Edt->Edit();
    EcrireChamp(*TblParam_Edt, "PRE_IMPRIME", preImprime ? QStringLiteral("T") : QStringLiteral("F"));
    // On pre-printed paper the mentions keep their current values for the user to choose from.
    // Going back to plain paper ticks them all again, so earlier choices are lost.
    if (preImprime)
        return;
    mentions(true);
    EcrireParamLogo(true, true);
}

void TMdParamEdt::LogoEntreprise(bool affiche) {
    EcrireParamLogo(affiche, true);
}

void TMdParamEdt::Enregistrer() {
    // The global function needs its "::" because the method of the same name hides it. Throwing
    // here leaves ParamEdt untouched, so the settings in memory do not get ahead of the database.
    if (!::Enregistrer(MdBaseFactDev->DbFactDev(), {TblParam_Edt}))
        throw EAbort(); // the row the database refused was told; it stays pending
    const TDataSet& r = *TblParam_Edt;
    TParamEdt& p = *ParamEdt;
    p.SetBottomMargin(r.FieldByName(QStringLiteral("BOTTOM_MARGIN")).AsFloat());
    p.SetTopMargin(r.FieldByName(QStringLiteral("TOP_MARGIN")).AsFloat());
    p.SetPreImprime(ChampVrai(r, "PRE_IMPRIME"));
    p.SetLogoEntreprise(ChampVrai(r, "LOGO_ENTREPRISE"));
    p.SetBlockAdresse(ChampVrai(r, "BLOCK_ADRESSE"));
    p.SetMembreCga(ChampVrai(r, "MEMBRE_CGA"));
    p.SetInscritRcs(ChampVrai(r, "INSCRIT_RCS"));
    p.SetInscritRm(ChampVrai(r, "INSCRIT_RM"));
    p.SetTvaNonApplic(ChampVrai(r, "TVA_NON_APPLIC"));
    p.SetSiretNaf(ChampVrai(r, "SIRET_NAF"));
    p.SetArt441(ChampVrai(r, "ART_441"));
    p.SetImpVirement(ChampVrai(r, "IMP_VIREMENT"));
    p.SetAssPro(ChampVrai(r, "ASS_PRO"));
    // The logo keeps its own fixed switch.
    EcrireParamLogo(p.LogoEntreprise(), LirePersonnalise(SectionsEntete::Logo));
}

void TMdParamEdt::Annuler() {
    ::Annuler({TblParam_Edt});
}
