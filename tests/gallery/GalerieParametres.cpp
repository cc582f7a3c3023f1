// The windows of the settings.
#include "common/core/ConfigBDE.h"
#include "common/core/QrSigma.h"
#include "common/ui/FAideSIRET.h"
#include "gallery/Galerie.h"
#include "settings/ui/FAffichage.h"
#include "settings/ui/FOptions.h"
#include "settings/ui/FParametrage.h"
#include "settings/ui/FSelNAF.h"
#include "settings/ui/FStyleMenu.h"

namespace {

// The sample company as a user fills it: every page of the settings shows real values.
const char* const kEntreprise[] = {
    R"sql(UPDATE ENTREPRISE SET ENT_RAISOC = 'Atelier Lune - Claire Moreau EI', ENT_PREF_TEL = '+33',
      ENT_TEL = '0142586314', ENT_PREF_PORT = '+33', ENT_PORTABLE = '0612457890',
      ENT_MAIL = 'contact@atelier-lune.fr', ENT_WEB = 'www.atelier-lune.fr',
      ENT_ADR1 = '12 rue des Tanneurs', ENT_ADR2 = 'Bâtiment B', ENT_LIEU_DIT = 'Les Courtils',
      ENT_BP = 'BP 42', ENT_CP = '75011', ENT_VILLE = 'PARIS', ENT_ADR_F = 'T',
      ENT_ADR_1_FACT = '3 place du Marché', ENT_ADR_CP_FACT = '69001', ENT_ADR_VILLE_FACT = 'LYON',
      ENT_SIRET = '73282932000074', ENT_SIREN = '732829320', ENT_NAF = '9524Z', ENT_RM = 'T', NUM_RM = '732 829 320 RM 75',
      EN_COURS_IMMAT_SIRET = 'F', ENT_RCS = 'F', ENT_FORMATEUR = 'F', CIV_DIRIGEANT = '0',
      NOM_DIRIGEANT = 'MOREAU', PRENOM_DIRIGEANT = 'Claire', DT_DEBUT_ACT = '2019-09-02', ANNEE_SSI = 2019,
      ENT_ASS_PRO = 'T', ENT_ASS_RAISOC = 'Mutuelle des Artisans', ENT_ASS_NUMCONTRAT = 'RCP-2024-118',
      ENT_ASS_COUV = 'France métropolitaine', ENT_ASS_ADR = '8 avenue Foch 75016 Paris')sql",
    R"sql(UPDATE PREFIXE SET ENTETE_FACT_LIG1 = 'Ébénisterie, restauration de meubles anciens',
      ENTETE_FACT_LIG2 = 'Membre de la Chambre des Métiers de Paris', ENTETE_FACT_LIG3 = 'Dispensée d''immatriculation au RCS',
      PREF_FACT_AV = 'AV-AAAA-', PREF_FACT_D = 'AC-AAAA-', PREF_FACT_AA = 'AA-AAAA-', PREF_CLI = 'C', DF_DUR_VAL_BDC = 30,
      LIBELLE_DEVIS = 'Devis', LIBELLE_BC = 'Bon de commande', LIBELLE_CF = 'Commande fournisseur',
      PIED_FACT = '<p>TVA non applicable, art. 293 B du CGI. <b>Pénalités de retard</b> : trois fois le taux d''intérêt légal.</p>',
      PIED_DEVIS = '<p>Devis valable 30 jours. <i>Bon pour accord</i>, date et signature.</p>',
      PIED_BDC = '<p>Commande ferme à réception de l''acompte.</p>',
      PIED_CONTRAT = '<p>Contrat reconduit tacitement chaque année.</p>')sql",
    R"sql(UPDATE PARAM_GENE_APPLI SET CONF_ANNULATION = 'T', CHOIX_PERIODE = 'A', CALCUL_AUTO = 'T',
      APP_FRAIS_PORT = 'T', FRAIS_DOSSIER = 'T', POURC_ACOMPTE = 30, NL_TX_PEN = 10.5, TAUX_MARGE = 25,
      PARAM_IK = 'T', METHODE_PARAM_IK = 1, IK_AR = 'T', MONTANT_IK_KM = 0.4, GEN_CONTRAT = 'T',
      GEN_CONTRAT_DEBUT = 5, GEN_CONTRAT_FIN = 10)sql",
    R"sql(UPDATE OR INSERT INTO CAPE (CAPE_RAISOC, CAPE_UTIL, CAPE_ADR1, CAPE_CP, CAPE_VILLE, CAPE_TEL, CAPE_MAIL,
      CAPE_DATE_DEBUT) VALUES ('Coopérative Ouvrage Commun', 'T', '5 rue de la Forge', '93100', 'MONTREUIL',
      '0148571200', 'accueil@ouvrage-commun.fr', '2019-09-02') MATCHING (CAPE_RAISOC))sql",
    R"sql(UPDATE OR INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (0, 9.99, 'F', 0.4))sql",
    R"sql(UPDATE OR INSERT INTO PARAM_IK (IND_DE, IND_A, IND_FORF, MONTANT_KM) VALUES (10, 19.99, 'F', 0.38))sql",
    R"sql(UPDATE OR INSERT INTO PARAM_FIDELITE (ID, FID_ACTIF_1, FID_DATE_DEBUT_1, FID_NB_POINTS_1, FID_MONTANT_1,
      FID_MODE_CALC_1, FID_NB_TOT_POINTS_1, FID_REMISE_1, FID_RG_CALCUL_1, FID_RG_ARRONDI_SUP_1, FID_VALIDE_1,
      FID_ACTIF_2) VALUES (1, 'T', '2024-01-01', 1, 10, 0, 100, 5, 1, 'T', 12, 'F'))sql",
};

void remplirEntreprise() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (const char* sql : kEntreprise) {
        TSQuery q;
        q.SetDatabaseName(kNomBasePrincipale);
        q.SetSQL(QString::fromUtf8(sql));
        q.ExecSQL();
    }
}

} // namespace

BRV_GALERIE(TFrmAffichageMenu, [] { return std::make_unique<TFrmAffichageMenu>(); });
BRV_GALERIE(TFrmStyleMenu, [] { return std::make_unique<TFrmStyleMenu>(); });
BRV_GALERIE_PAGES(TFrmOptions, "AdVOfficePager1", [] { return std::make_unique<TFrmOptions>(); });
BRV_GALERIE(TFrmSelNAF, [] { return std::make_unique<TFrmSelNAF>(); });
BRV_GALERIE_PAGES(TFrmParametrage, "AdvPrincipale", [] {
    remplirEntreprise();
    return std::make_unique<TFrmParametrage>();
});
