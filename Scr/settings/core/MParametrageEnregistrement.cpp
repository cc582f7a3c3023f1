// The general settings window's save: once the company record's checks passed, everything the
// save does is written in one transaction, then the settings objects are refreshed.
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Parametres.h"
#include "platform/os/Clock.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/FenetreParametrage.h"
#include "settings/core/LogosEntites.h"
#include "settings/core/MParametrage.h"
#include "settings/core/RafraichirParametres.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "settings/objects/TParamMEP.h"
#include "settings/objects/TParamScan.h"
#include "settings/objects/TParamTailleLogo.h"
#include "settings/objects/TPrefixe.h"
#include "settings/objects/ValeursLigne.h"

#include <utility>

// Lists the datasets the save hands to ::Enregistrer, which works on them together with the steps
// set up in TblEntrepriseAfterPost. Most belong to this module, but QrPeriodes and QrContFormPro
// are looked up in MdBaseFactDev, whose Requete returns a reference, hence the address-of. The
// list carries bare pointers and owns nothing, so the datasets must outlive the call that uses it.
QList<TDataSet*> TMdParametrage::datasetsEnregistres() const {
    return {TblEntreprise,
            QrPrefixe,
            QrParamGene,
            QrCAPE,
            QrServPers,
            QrExercice,
            &MdBaseFactDev->Requete("QrPeriodes"),
            TblParam_Edt,
            QrCouleurFact,
            QrLanguage,
            &MdBaseFactDev->Requete("QrContFormPro"),
            QrParamImp,
            QrParamMEP,
            QrParamIK,
            QrParamScan,
            QrParamFidelite,
            QrEntites,
            QrParamTailleLogo};
}

// Posts the records still open for editing alongside the company record, and skips a dataset that
// is not being edited. It runs before ::Enregistrer is called, so the transaction starts from
// posted rows. The window state is passed in because the footer heights live in the window and not
// in a field.
void TMdParametrage::posterDependants(const EtatFenetreParametrage& etat) {
    for (TSQuery* q : {QrParamTailleLogo, QrEntites, QrLanguage, QrCouleurFact, QrCAPE, QrServPers,
                       QrParamGene, QrParamIK, QrParamScan, QrParamFidelite, QrParamPromo})
        if (EnEdition(q))
            q->Post();
    // The heights are copied only when the prefix record is already being edited. This method
    // never opens an edit itself, so a height changed in the window alone is not written here.
    if (EnEdition(QrPrefixe)) {
        // Pairs each height column with the value taken from the window, so a further document
        // type needs only one more row here, provided the column exists in QrPrefixe.
        const std::pair<const char*, int> hauteurs[] = {{"DOC_HEIGHT_FACT", etat.hauteurPiedFact},
                                                        {"DOC_HEIGHT_DEVIS", etat.hauteurPiedDevis},
                                                        {"DOC_HEIGHT_BDC", etat.hauteurPiedBdC},
                                                        {"DOC_HEIGHT_CONTRAT", etat.hauteurPiedContrat}};
        for (const auto& [colonne, hauteur] : hauteurs)
            QrPrefixe->FieldByName(QString::fromLatin1(colonne)).SetAsInteger(hauteur);
        // Must follow the loop: the heights have to be in the record before it is posted, or they
        // would miss this save.
        QrPrefixe->Post();
    }
    // The other edited records are written too; their changes would otherwise be posted in the
    // middle of the transaction.
    for (TSQuery* q : {TblParam_Edt, QrParamImp, QrParamMEP, QrExercice})
        if (EnEdition(q))
            q->Post();
}

// Runs once the company record is posted and drives the rest of the save. It captures the values
// needed for comparison, posts the dependent records, has everything written with the extra steps,
// and only on success touches logos, settings objects, paths and the members that remember pending
// work. On failure it returns early and leaves FReinitCA, FRaisocInitiale and FClientSecretSaisi
// as they were, so a second attempt still has them.
void TMdParametrage::TblEntrepriseAfterPost(TDataSet&) {
    TDataSet& ent = *TblEntreprise;
    const EtatFenetreParametrage etat = etatFenetre();
    const QString nouveauNom = TexteChamp(ent, "ENT_RAISOC");
    // MdBaseFactDev holds its own QrParamGene, separate from the one edited here. Its digest is
    // read before the save to tell afterwards whether the password changed. A closed or empty
    // query gives an empty string instead of a field read.
    const QString pwdAvant =
        MdBaseFactDev->Requete("QrParamGene").Active() && !MdBaseFactDev->Requete("QrParamGene").IsEmpty()
            ? TexteChamp(MdBaseFactDev->Requete("QrParamGene"), "PWD")
            : QString();
    // Declared outside the lambdas because the step after the datasets fills it by reference and
    // rafraichirObjets reads it once the save is over. The zero values are never applied, since a
    // failed save returns first.
    std::array<TColor, 7> couleurs{};
    // The result decides everything below: the lambda passes on what ::Enregistrer returns, and
    // false ends the method before any object in memory or logo file is changed.
    const bool enregistre = EnregistrerModule(ent, FEnregistrement, [&] {
        posterDependants(etat);
        EtapesEnregistrement etapes;
        etapes.avant = [this] {
            if (FReinitCA.isEmpty())
                return;
            // A failed reset is reported here and then turned into EAbort, so the exception leaves
            // the step and the save does not carry on as if the figures had been cleared.
            try {
                Bdd::CALCUL_CA_REINIT({.BIENS_SERV = FReinitCA});
            } catch (const std::exception&) {
                MessageDlgErreur(
                    QStringLiteral("Une erreur s'est produite lors de la réinitialisation des données"));
                throw EAbort();
            }
        };
        etapes.apres = [&] {
            // After the datasets: the profile's rate rows are written over what the periods'
            // cache held, not under it.
            ServicesCotisations().AppliquerProfilCotisations();
            // The old name is the key by which the entity is found, so both names are needed.
            // Going from "Alpha" to "Beta" passes Alpha as the key and Beta as the new value;
            // saving again without a change finds both equal and skips the call.
            if (nouveauNom != FRaisocInitiale)
                Bdd::MAJ_ENTITE_RAISOC({.ENTITE_RAISOC = FRaisocInitiale, .NEW_ENTITE_RAISOC = nouveauNom});
            Bdd::INIT_FIDELITE({.DATE_JOUR = Clock::today()});
            ServicesCotisations().SeuilsTvaDefaut();
            // The activity and the two fund fields come from the company record that has just been
            // posted, so the defaults follow the new choices and not the previous ones.
            ServicesCotisations().AccreDef(ent.FieldByName(QStringLiteral("ACTIVITE")).AsInteger(),
                                           TexteChamp(ent, "ENT_CIPAV_PRINC"), TexteChamp(ent, "ENT_CAISSE"));
            // Read before the commit: a colour that cannot be read keeps the whole save out.
            couleurs = LireCouleursGeneraux(*QrParamGene);
        };
        // The step objects capture local variables by reference, which is sound because they are
        // used within this call, while those variables are still alive.
        return ::Enregistrer(MdBaseFactDev->DbFactDev(), datasetsEnregistres(), etapes);
    });
    // Nothing below belongs to the transaction: it changes files and memory, which a rollback
    // could not restore, so it must wait for a successful save.
    if (!enregistre)
        return;

    // Reached only after success. A failed save has already returned, so the profile is not
    // dropped here and can still be applied by the next attempt.
    ServicesCotisations().AbandonnerProfilCotisations();
    enregistrerLogosEntites();
    rafraichirObjets(couleurs);
    QStringList dossiers;
    for (const QString& d : etat.cheminsSaisis)
        dossiers << d;
    EnregistrerChemins(dossiers);

    // The next save renames from the name saved now.
    FRaisocInitiale = nouveauNom;
    // Forgets the secret typed in the window, now that the save has gone through, so it is not
    // carried into a later one.
    FClientSecretSaisi.reset();
    // The password check reads the digest the program holds: it is the saved one from now on.
    if (TexteChamp(*QrParamGene, "PWD") != pwdAvant && MdBaseFactDev->Requete("QrParamGene").Active()) {
        // Closing and reopening runs the query again and loads the new digest. Without it the
        // password check would go on comparing with the old one until the query was next opened. A
        // query that was not open is left closed.
        MdBaseFactDev->Requete("QrParamGene").Close();
        MdBaseFactDev->Requete("QrParamGene").Open();
    }
    // Takes the pending request and clears it in one step, before a message is shown, so the next
    // save does not reset the turnover figures again. A value other than S or B, the empty one
    // included, shows no message.
    const QString reinit = std::exchange(FReinitCA, QString());
    if (reinit == QLatin1String("S"))
        MessageDlgInfo(
            QStringLiteral("Les données liées aux prestations de services ont été initialisées à 0 (CA "
                           "initial)"));
    else if (reinit == QLatin1String("B"))
        MessageDlgInfo(
            QStringLiteral("Les données liées aux ventes de marchandises ont été initialisées à 0 (CA "
                           "initial)"));
}

// Collects the current entity names and hands them to FLogosEntites, then shows one error for each
// name it returns. This happens after the save, so a logo that cannot be stored is reported
// without undoing the settings. If QrEntites is closed, the list passed on is empty.
void TMdParametrage::enregistrerLogosEntites() {
    QStringList entites;
    if (QrEntites->Active()) {
        THandlerGuard garde;
        // Walking the rows moves the cursor of a dataset the window displays. The controls are
        // disabled meanwhile so that they do not follow each row, and the guard ends the
        // suspension when the block is left, even by an exception.
        garde.DisableControls(*QrEntites);
        const TBookmark position = QrEntites->GetBookmark();
        for (QrEntites->First(); !QrEntites->Eof(); QrEntites->Next())
            entites << TexteChamp(*QrEntites, "ENTITE_RAISOC");
        // Puts the user back on the row that was current before the loop, provided the bookmark
        // still designates one.
        if (QrEntites->BookmarkValid(position))
            QrEntites->GotoBookmark(position);
    }
    // The message is HTML, as its bold tag shows, so the name is escaped: an entity called "A & B
    // <C>" would otherwise lose part of its text as markup.
    for (const QString& nom : FLogosEntites->Appliquer(entites))
        MessageDlgErreur(
            QStringLiteral("Le logo de l'entité \"<B>%1</B>\" n'a pas pu être enregistré dans le "
                           "dossier de l'application")
                .arg(nom.toHtmlEscaped()));
}

// Copies the saved rows into the settings objects the program holds in memory, so the new values
// apply without a restart. Each object is optional and skipped when its pointer is null. The
// datasets are read where they stand, so their cursors must be on the saved row; the colours come
// in already read, because a failure on them had to stop the save earlier.
void TMdParametrage::rafraichirObjets(const std::array<TColor, 7>& couleurs) {
    // Read outside the company block because the printing block further down also needs the
    // company's values, even when ParamEnt is null.
    const ValeursLigne e(*TblEntreprise);
    if (ParamGene) {
        TParamGeneraux& pg = *ParamGene;
        const ValeursLigne g(*QrParamGene);
        // The shared helper refreshes the common fields first; the lines after it add those set
        // only here.
        RafraichirParamGenerauxBase(pg, *QrParamGene);
        pg.Set3Dec(g.Flag("PARAM_GENE_APPLI_3_DEC"));
        pg.SetMultiLingue(g.Flag("MULTI_LINGUE"));
        pg.SetMasquerTdbOuverture(g.Flag("MASQUER_TDB_OUVERTURE"));
        pg.SetMenuStyle(g.Entier("MENU_STYLE"));
        pg.SetEdtMargeLogo(g.Flag("EDT_MARGE_LOGO"));
        pg.SetEdtMargeAdr(g.Flag("EDT_MARGE_ADR"));
        pg.SetSaiManCliCode(g.Flag("SAI_MAN_CLI_CODE"));
        // This variable repeats one setting outside the object, so it has to be updated along with
        // it or the two would disagree until the next refresh.
        WSaisieManuelleCli = pg.SaiManCliCode();
        pg.SetSvgLimit(g.Flag("SVG_LIMIT"));
        pg.SetSvgLimitJours(g.Entier("SVG_LIMIT_JOURS"));
        pg.SetDupliCom(g.Flag("DUPLI_COM"));
        pg.SetDevToFactCom(g.Flag("DEV_TO_FACT_COM"));
        pg.SetEdtBordereau(g.Flag("EDT_BORDEREAU"));
        pg.SetParamIk(g.Flag("PARAM_IK"));
        pg.SetMontantIkKm(g.Reel("MONTANT_IK_KM"));
        pg.SetMethodeParamIk(g.Entier("METHODE_PARAM_IK"));
        pg.SetIkAr(g.Flag("IK_AR"));
        pg.SetIkInter(g.Flag("IK_INTER"));
        pg.SetCalculAuto(g.Flag("CALCUL_AUTO"));
        pg.SetSaisieEnMasse(g.Flag("SAISIE_EN_MASSE"));
        pg.SetRemFdd(g.Flag("REM_FDD"));
        pg.SetRemFdp(g.Flag("REM_FDP"));
        pg.SetDateEncaissement(g.Flag("DATE_ENCAISSEMENT"));
        pg.SetReplaceFichier(g.Flag("REPLACE_FICHIER"));
        pg.SetArtPuUnique(g.Flag("ART_PU_UNIQUE"));
        pg.SetTauxMarge(g.Reel("TAUX_MARGE"));
        pg.SetFamille(g.Flag("FAMILLE"));
        pg.SetSousFamille(g.Flag("SOUS_FAMILLE"));
        pg.SetSaisieReference(g.Flag("SAISIE_REFERENCE"));
        pg.SetConfAnnulation(g.Flag("CONF_ANNULATION"));
        pg.SetMultiEntites(g.Flag("MULTI_ENTITES"));
        pg.SetGestionTs(g.Flag("GESTION_TS"));
        pg.SetTaxeAdd(g.Flag("TAXE_ADD"));
        pg.SetMontantTs(g.Reel("MONTANT_TS"));
        pg.SetMontantTa(g.Reel("MONTANT_TA"));
        pg.SetFontName(g.Texte("FONT_NAME"));
        pg.SetGenContrat(g.Flag("GEN_CONTRAT"));
        pg.SetGenContratDebut(g.Entier("GEN_CONTRAT_DEBUT"));
        pg.SetGenContratFin(g.Entier("GEN_CONTRAT_FIN"));
        pg.SetProforma(g.Flag("PROFORMA"));
        pg.SetImpCommentaire(g.Flag("IMP_COMMENTAIRE"));
        pg.SetChoixPeriode(g.Texte("CHOIX_PERIODE"));
        AppliquerCouleurs(pg, couleurs);
    }
    if (ParamEnt) {
        TEntreprise& ent = *ParamEnt;
        RafraichirEntrepriseBase(ent, *TblEntreprise);
        ent.SetEntMgr(e.Flag("ENT_MGR"));
        ent.SetInfoTva(e.Flag("INFO_TVA"));
        const ValeursLigne s(*QrServPers);
        const bool simple = s.Flag("SP_AGR_SIMPLE");
        const bool qualite = s.Flag("SP_AGR_QUALITE");
        const bool urssaf = s.Flag("SP_CONNEXION_URSSAF");
        // The general approval flag is derived, not stored: either kind of approval is enough.
        // With simple off and quality on it is true, and only the quality number and date are kept
        // below.
        ent.SetSpAgrement(simple || qualite);
        ent.SetSpAttestation(s.Flag("SP_ATTESTATION"));
        ent.SetSpAgrSimple(simple);
        ent.SetSpAgrQualite(qualite);
        // A number or date whose approval is unticked is blanked in memory, although the column
        // may still hold the old value. The columns themselves are not altered here.
        ent.SetSpNumAgrSimple(simple ? s.Texte("SP_NUM_AGR_SIMPLE") : QString());
        ent.SetSpNumAgrQualite(qualite ? s.Texte("SP_NUM_AGR_QUALITE") : QString());
        ent.SetSpDateAgrSimple(simple ? s.DateHeure("SP_DATE_AGR_SIMPLE").date() : QDate());
        ent.SetSpDateAgrQualite(qualite ? s.DateHeure("SP_DATE_AGR_QUALITE").date() : QDate());
        ent.SetSpIntervenant(s.Texte("SP_INTERVENANT"));
        ent.SetSpConnexionUrssaf(urssaf);
        // The identifier and the secret below are exposed only while the URSSAF connection is
        // ticked; otherwise both become empty strings in the object.
        ent.SetClientId(urssaf ? s.Texte("CLIENT_ID") : QString());
        // With no personal-services row the description is on by default, and the invoicing day
        // further down falls back to 1. The emptiness test comes first, so the field is read only
        // when a row exists.
        ent.SetSpDescriptionSap(QrServPers->IsEmpty() || s.Flag("SP_DESCRIPTION_SAP"));
        // The sealed form, as the column holds it.
        ent.SetClientSecret(urssaf ? s.Texte("CLIENT_SECRET") : QString());
        ent.SetSpFacturationMens(s.Flag("SP_FACTURATION_MENS"));
        ent.SetSpJourFacturation(QrServPers->IsEmpty() ? 1 : s.Entier("SP_JOUR_FACTURATION"));
        ent.SetSpCooperativeSap(s.Flag("SP_COOPERATIVE_SAP"));
        ent.SetSpAssociationSap(s.Flag("SP_ASSOCIATION_SAP"));
        ent.SetNumRcs(e.Texte("NUM_RCS"));
        ent.SetNumRm(e.Texte("NUM_RM"));
        ent.SetEntAssPro(e.Flag("ENT_ASS_PRO"));
        ent.SetEntAssRaisoc(e.Texte("ENT_ASS_RAISOC"));
        ent.SetEntAssAdr(e.Texte("ENT_ASS_ADR"));
        ent.SetEntAssNumContrat(e.Texte("ENT_ASS_NUMCONTRAT"));
        ent.SetEntAssCouv(e.Texte("ENT_ASS_COUV"));
        ent.SetEntAlsace(e.Flag("ENT_ALSACE"));
        ent.SetEntMoselle(e.Flag("ENT_MOSELLE"));
        ent.SetEntFormateur(e.Flag("ENT_FORMATEUR"));
        ent.SetNumFormateur(e.Texte("NUM_FORMATEUR"));
        ent.SetActivitePrinc(e.Texte("ACTIVITE_PRINC"));
    }
    if (ParamPref) {
        TPrefixe& pref = *ParamPref;
        const ValeursLigne p(*QrPrefixe);
        RafraichirNumerotation(pref, *QrPrefixe, true);
        // Surrounding spaces are removed from the labels, so " Devis " becomes "Devis" and a label
        // made only of spaces becomes empty.
        pref.SetLibelleDevis(p.Texte("LIBELLE_DEVIS").trimmed());
        pref.SetLibelleBC(p.Texte("LIBELLE_BC").trimmed());
        pref.SetLibelleCF(p.Texte("LIBELLE_CF").trimmed());
    }
    if (ParamEdt) {
        TParamEdt& edt = *ParamEdt;
        const ValeursLigne d(*TblParam_Edt);
        // This flag chooses the source of the four mentions below. For example, with PRE_IMPRIME
        // off, MEMBRE_CGA on and the company's CGA off, the object receives false, because the
        // company record decides.
        const bool preImprime = d.Flag("PRE_IMPRIME");
        edt.SetPreImprime(preImprime);
        // Plain paper prints the company's own mentions; pre-printed paper those chosen for it.
        edt.SetMembreCga(preImprime ? d.Flag("MEMBRE_CGA") : e.Flag("CGA"));
        edt.SetInscritRcs(preImprime ? d.Flag("INSCRIT_RCS") : e.Flag("ENT_RCS"));
        edt.SetInscritRm(preImprime ? d.Flag("INSCRIT_RM") : e.Flag("ENT_RM"));
        edt.SetAssPro(preImprime ? d.Flag("ASS_PRO") : e.Flag("ENT_ASS_PRO"));
        edt.SetLogoEntreprise(d.Flag("LOGO_ENTREPRISE"));
        edt.SetImpEnt(d.Flag("IMP_ENT"));
        edt.SetBlockAdresse(d.Flag("BLOCK_ADRESSE"));
        edt.SetTvaNonApplic(d.Flag("TVA_NON_APPLIC"));
        edt.SetSiretNaf(d.Flag("SIRET_NAF"));
        edt.SetArt441(d.Flag("ART_441"));
        edt.SetImpAcompte(d.Flag("IMP_ACOMPTE"));
        edt.SetImpRgltHorsAcpt(d.Flag("IMP_RGLTHORSACPT"));
        edt.SetImpVirement(d.Flag("IMP_VIREMENT"));
        edt.SetBottomMargin(d.Reel("BOTTOM_MARGIN"));
        edt.SetTopMargin(d.Reel("TOP_MARGIN"));
        // The column is compared with zero, so the sense is reversed from the flags around it: 0
        // gives true and 1 gives false.
        edt.SetImpRibIban(d.Entier("IMP_RIB_IBAN") == 0);
        edt.SetImpDateEdition(d.Flag("IMP_DATEEDITION"));
        edt.SetImpArtLibCourt(d.Flag("IMP_ARTLIBCOURT"));
        edt.SetImprimantePdf(d.Texte("IMPRIMANTE_PDF"));
        edt.SetUtilImpPdf(d.Flag("UTIL_IMP_PDF"));
        edt.SetImpInitCa(d.Flag("IMP_INIT_CA"));
    }
    // Without a row the object keeps the values it already had, instead of being overwritten from
    // an empty dataset. The blocks for layout, logo size, scanner and loyalty follow the same
    // rule.
    if (ParamImp && !QrParamImp->IsEmpty()) {
        const ValeursLigne i(*QrParamImp);
        ParamImp->SetImpValDef(i.Texte("IMP_VAL_DEF"));
        ParamImp->SetImpEnvoiMail(i.Flag("IMP_ENVOI_MAIL"));
        ParamImp->SetImpNoirEtBlanc(i.Flag("IMP_NOIR_ET_BLANC"));
        ParamImp->SetPdfMentions(i.Flag("PDF_MENTIONS"));
        ParamImp->SetPdfNoirEtBlanc(i.Flag("PDF_NOIR_ET_BLANC"));
    }
    if (ParamMEP && !QrParamMEP->IsEmpty()) {
        const ValeursLigne m(*QrParamMEP);
        ParamMEP->SetMepTableau(m.Flag("MEP_TABLEAU"));
        ParamMEP->SetMepHeader(m.Flag("MEP_HEADER"));
        ParamMEP->SetMepRecap(m.Flag("MEP_RECAP"));
        ParamMEP->SetMepModpai(m.Flag("MEP_MODPAI"));
        ParamMEP->SetMepChoix(m.Entier("MEP_CHOIX"));
        ParamMEP->SetMepPoliceHeader(m.Flag("MEP_POLICE_HEADER"));
        ParamMEP->SetMepVirement(m.Flag("MEP_VIREMENT"));
    }
    if (ParamTailleLogo && !QrParamTailleLogo->IsEmpty()) {
        const ValeursLigne t(*QrParamTailleLogo);
        ParamTailleLogo->SetForcerTaille(t.Flag("FORCER_TAILLE"));
        ParamTailleLogo->SetLogoWidth(t.Entier("LOGO_WIDTH"));
        ParamTailleLogo->SetLogoHeight(t.Entier("LOGO_HEIGHT"));
        ParamTailleLogo->SetCheminLogoOrigine(t.Texte("CHEMIN_LOGO_ORIGINE"));
    }
    if (ParamScan && !QrParamScan->IsEmpty()) {
        const ValeursLigne s(*QrParamScan);
        ParamScan->SetDpi(s.Entier("DPI"));
        ParamScan->SetIntent(s.Entier("INTENT"));
    }
    if (ParamFid && !QrParamFidelite->IsEmpty()) {
        const ValeursLigne f(*QrParamFidelite);
        TParamFidelite& fid = *ParamFid;
        fid.SetFidActif1(f.Flag("FID_ACTIF_1"));
        fid.SetFidActif2(f.Flag("FID_ACTIF_2"));
        fid.SetFidDateDebut1(f.DateHeure("FID_DATE_DEBUT_1"));
        fid.SetFidDateDebut2(f.DateHeure("FID_DATE_DEBUT_2"));
        fid.SetFidModeCalc1(f.Entier("FID_MODE_CALC_1"));
        fid.SetFidModeCalc2(f.Entier("FID_MODE_CALC_2"));
        fid.SetFidMontant1(f.Reel("FID_MONTANT_1"));
        fid.SetFidNbFactures2(f.Entier("FID_NB_FACTURES_2"));
        fid.SetFidNbPoints1(f.Entier("FID_NB_POINTS_1"));
        fid.SetFidNbTotPoints1(f.Entier("FID_NB_TOT_POINTS_1"));
        fid.SetFidRemise1(f.Reel("FID_REMISE_1"));
        fid.SetFidRemise2(f.Reel("FID_REMISE_2"));
        fid.SetFidRgCalcul1(f.Entier("FID_RG_CALCUL_1"));
        fid.SetFidRgCalcul2(f.Entier("FIG_RG_CALCUL_2"));
        fid.SetFidRgArrondiSup1(f.Flag("FID_RG_ARRONDI_SUP_1"));
        fid.SetFidValide1(f.Entier("FID_VALIDE_1"));
        fid.SetFidValide2(f.Entier("FID_VALIDE_2"));
    }
}
