#include "catalogue/core/MArticles.h"

#include "catalogue/core/ProceduresTarif.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Catalogue.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Identifiants.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "platform/os/Clock.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {
// The list's article query; %s is the WHERE slot.
const QString kSqlArticles = QStringLiteral(
    "Select A.ART_CODE, A.ART_DESIGNATION, A.ART_PRIX_ACHAT, A.DF_TYPE_TVA, A.TYPE_ART, A.DF_NB_LIG, "
    "A.ECO_PART, A.ART_LIBCOURT, A.FOU_CODE, T.ART_MARGE_BRUT, T.ART_PRIX_BRUT, T.ART_PRIX_VENTE, "
    "T.ART_TAR_DEFAUT, T.ART_TAR_ID, T.ART_TAR_LIB, T.MNT_CHARGES, A.ART_REF_FOURNISSEUR, A.ART_STOCK, "
    "A.ART_STOCK_LIMITE, A.ART_GESTION_STOCK, A.INT_CODE, A.SERV_PERS, A.UNIT_J_H, A.ART_FACTURABLE, "
    "T.MNT_A_ZERO, A.UNITE, A.ART_ALERTE_STOCK, A.ACTIF, T.PRIX_REVIENT, A.ART_CHEM_IMAGE, "
    "T.ART_PRIX_FORFAIT, T.APPLIQUER_FORFAIT, A.ART_LIEN_WEB, A.FAMILLE, A.SOUS_FAMILLE, "
    "A.SAP_CODE_NATURE, A.SAP_CODE_ACTIVITE, A.SAP_API_TIERS, A.NB_HEURES_FORFAIT, "
    "A.SP_DESCRIPTION_SAP from ARTICLES A LEFT JOIN ART_TARIF T ON (A.ART_CODE = T.ART_CODE) %s "
    "Order By A.ART_CODE, T.ART_TAR_ID");
// The article columns TblArticles writes; the tariff columns are read-only copies of the join.
const char* const kColonnesArticle =
    "ART_CODE;ART_DESIGNATION;ART_PRIX_ACHAT;DF_TYPE_TVA;TYPE_ART;DF_NB_LIG;ECO_PART;ART_LIBCOURT;"
    "FOU_CODE;ART_REF_FOURNISSEUR;ART_STOCK;ART_STOCK_LIMITE;ART_GESTION_STOCK;INT_CODE;SERV_PERS;"
    "UNIT_J_H;ART_FACTURABLE;UNITE;ART_ALERTE_STOCK;ACTIF;ART_CHEM_IMAGE;ART_LIEN_WEB;FAMILLE;"
    "SOUS_FAMILLE;SAP_CODE_NATURE;SAP_CODE_ACTIVITE;SAP_API_TIERS;NB_HEURES_FORFAIT;SP_DESCRIPTION_SAP";
const QString kSqlArticlesEdition = QStringLiteral(
    "Select A.ART_CODE, A.ART_LIBCOURT, A.ART_DESIGNATION, A.TYPE_ART, A.UNITE, A.ART_PRIX_ACHAT, "
    "A.FOU_CODE, A.ART_REF_FOURNISSEUR, A.ART_GESTION_STOCK, A.ART_STOCK_LIMITE, A.ACTIF, A.FAMILLE, "
    "A.SOUS_FAMILLE, T.ART_TAR_ID, T.ART_TAR_LIB, T.PRIX_REVIENT, T.ART_MARGE_BRUT, T.ART_PRIX_BRUT, "
    "T.MNT_CHARGES, T.ART_PRIX_VENTE, T.MARGE_NETTE, T.MARGE_NET_EUROS from ARTICLES A LEFT JOIN "
    "ART_TARIF T ON (A.ART_CODE = T.ART_CODE) %s Order By A.ART_CODE, T.ART_TAR_ID");
const QString kSqlArtTarif = QStringLiteral(
    "Select ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_TAR_DEFAUT, PRIX_REVIENT, ART_MARGE_BRUT, "
    "ART_PRIX_BRUT, MNT_CHARGES_SOC, MNT_CONT_FORM, MNT_FRAIS_CHAMBRE, MNT_FC_BIENS, MNT_FC_SERV, "
    "MNT_CHARGES, ART_PRIX_VENTE, MARGE_NETTE, MARGE_NET_EUROS, MNT_A_ZERO, APPLIQUER_FORFAIT, "
    "ART_PRIX_FORFAIT from ART_TARIF Where ART_CODE = :ART_CODE Order By ART_TAR_ID");
const char* const kColonnesTarif =
    "ART_CODE;ART_TAR_ID;ART_TAR_LIB;ART_TAR_DEFAUT;PRIX_REVIENT;ART_MARGE_BRUT;ART_PRIX_BRUT;"
    "MNT_CHARGES_SOC;MNT_CONT_FORM;MNT_FRAIS_CHAMBRE;MNT_FC_BIENS;MNT_FC_SERV;MNT_CHARGES;ART_PRIX_VENTE;"
    "MARGE_NETTE;MARGE_NET_EUROS;MNT_A_ZERO;APPLIQUER_FORFAIT;ART_PRIX_FORFAIT";
const QString kSqlDetailStock = QStringLiteral(
    "Select ID, ART_CODE, TYPE_STOCK, STOCK_QTE, DF_NUM, DATE_MAJ, TYPE_MAJ, SUIVI_STOCK, PRIX_UNIT, "
    "UNITE from STOCK Where ART_CODE = :ART_CODE and TYPE_MAJ = 'Initialisation Stock' and "
    "TYPE_STOCK = 'Entree' Order By ID desc");
const char* const kColonnesStock =
    "ID;ART_CODE;TYPE_STOCK;STOCK_QTE;DF_NUM;DATE_MAJ;TYPE_MAJ;SUIVI_STOCK;PRIX_UNIT;UNITE";
// The level after the article's newest movement.
const QString kSqlDernierNiveau =
    QStringLiteral("Select First 1 SUIVI_STOCK from STOCK Where ART_CODE = :ART_CODE Order By ID desc");

const QString kTypeBiens = QStringLiteral("Biens");
const QString kTypeServices = QStringLiteral("Services");
const QString kInitStock = QStringLiteral("Initialisation Stock");

const QString kMsgExisteDeja = QStringLiteral("L'article saisi existe déjà, veuillez vérifier votre saisie");
const QString kMsgPrixAchat = QStringLiteral("Le prix d'achat pour cet article n'est pas renseigné");
const QString kMsgSAPNonDeclaree =
    QStringLiteral("Vous êtes déclaré(e) en Service à la Personne, mais vous n'avez pas déclaré cette "
                   "prestation en Service à la Personne");
const QString kMsgUniteSAP =
    QStringLiteral("Vous devez sélectionner l'unité pour cette prestation (Heure, Journée ou forfait)");
const QString kMsgHeuresForfait = QStringLiteral("Vous devez renseigner l'équivalent en heure(s) du forfait");
const QString kMsgUniteUtilisee = QStringLiteral(
    "Cette prestation est déjà utilisée dans des factures, la modification des données relative au "
    "paramétrage des services à la personne (unité de la prestation) n'est pas autorisée. Veuillez "
    "créer une nouvelle prestation");
const QString kMsgAuMoinsUnTarif = QStringLiteral("Vous devez renseigner au moins un tarif");
const QString kMsgForfait = QStringLiteral(
    "Le tarif forfaitaire ne peut être supérieur au prix de vente ,veuillez vérifier votre saisie");
const QString kMsgMargeNegative = QStringLiteral("ATTENTION la marge nette calculée est négative");
const QString kConfirmezSansEspace = QStringLiteral("Confirmez-vous votre saisie");
const QString kMsgFamille =
    QStringLiteral("Voulez-vous appliquer les valeurs par défaut définies pour cette famille ?");
const QString kMsgNatureInconnue =
    QStringLiteral("Le code nature n'existe pas dans le référentiel des Services à la Personne, veuillez "
                   "vérifier votre saisie");
const QString kMsgActiviteInconnue =
    QStringLiteral("Le code activité n'existe pas dans le référentiel des Services à la Personne, "
                   "veuillez vérifier votre saisie");
const QString kMsgArticleUtilise =
    QStringLiteral("Cet article est utilisé dans l'application (Factures - Devis - Bon de commande - "
                   "Avoirs), <B>suppression impossible</B>");

QString texte(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsString();
}
double nombre(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsFloat();
}
TField& champ(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom));
}
bool enSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
void rouvrir(TSQuery& q) {
    q.Close();
    q.Open();
}
QString drapeau(bool b) {
    return b ? QStringLiteral("T") : QStringLiteral("F");
}
void lierParametres(TSQuery& q, const QVariantMap& params) {
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
}
} // namespace

int IndexPageArticle(const QString& page) {
    const QString pages[] = {kPageGeneral, kPageTarifs,   kPageFournisseur, kPageStock,
                             kPageImage,   kPageServPers, kPageFamille};
    for (int i = 0; i < 7; ++i)
        if (pages[i] == page)
            return i;
    return -1;
}

QString TypeArticleActivite(int activite) {
    switch (FamilleActivite famille = FamilleCode(activite); famille) {
    case FamilleActivite::BiensSeuls:
        return kTypeBiens;
    case FamilleActivite::SansBiens:
        return kTypeServices;
    case FamilleActivite::Mixte:
        return QString();
    }
    return QString();
}

TMdArticles::TMdArticles(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdArticles"));
    TblArticles =
        CreerRequeteCache(this, "TblArticles", QString(kSqlArticles).replace(QLatin1String("%s"), QString()),
                          "ARTICLES", "ART_CODE", kColonnesArticle);
    UpdArticles = static_cast<TSUpdateSQL*>(TblArticles->UpdateObject());
    TblArtTarif = CreerRequeteCache(this, "TblArtTarif", kSqlArtTarif, "ART_TARIF", "ART_CODE;ART_TAR_ID",
                                    kColonnesTarif);
    UpdArtTarif = static_cast<TSUpdateSQL*>(TblArtTarif->UpdateObject());
    TblDetailStock =
        CreerRequeteCache(this, "TblDetailStock", kSqlDetailStock, "STOCK", "ID", kColonnesStock);
    UpdDetailStock = static_cast<TSUpdateSQL*>(TblDetailStock->UpdateObject());
    TblArticlesEdition = CreerRequete(this, "TblArticlesEdition",
                                      QString(kSqlArticlesEdition).replace(QLatin1String("%s"), QString()));

    QrTypeArt = CreerRequete(
        this, "QrTypeArt",
        QStringLiteral("Select DIF_LIB from PARAMS Where ZON_CODE = 'TYPE_ART' Order By DIF_LIB"));
    QREcoPart = CreerRequete(this, "QREcoPart",
                             QStringLiteral("Select CODE, LIBELLE, MONTANT from ECO_PART Order By CODE"));
    QrFournisseur =
        CreerRequete(this, "QrFournisseur",
                     QStringLiteral("Select FOU_CODE, FOU_RAISOC from FOURNISSEUR Order By FOU_CODE"));
    QrIntervenant = CreerRequete(
        this, "QrIntervenant",
        QStringLiteral("Select INT_CODE, INT_PRENOM || ' - ' || INT_NOM as PRENOM_NOM from INTERVENANT "
                       "Order By INT_CODE"));
    QrUnite = CreerRequete(this, "QrUnite", QStringLiteral("Select CODE, LIBELLE from UNITE Order By CODE"));
    QrFamille = CreerRequete(
        this, "QrFamille",
        QStringLiteral("Select CODE_FAMILLE, LIB_FAM, ART_GESTION_STOCK from FAMILLE Order By CODE_FAMILLE"));
    QrSousFamille = CreerRequete(this, "QrSousFamille",
                                 QStringLiteral("Select CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM from "
                                                "SOUS_FAMILLE Where CODE_FAMILLE = :CODE_FAMILLE Order By "
                                                "CODE_SOUS_FAMILLE"));
    QrRechFamille =
        CreerRequete(this, "QrRechFamille",
                     QStringLiteral("Select CODE_FAMILLE, LIB_FAM, ART_GESTION_STOCK from FAMILLE "
                                    "Where CODE_FAMILLE = :CODE_FAMILLE"));
    QrRechEcoPart =
        CreerRequete(this, "QrRechEcoPart",
                     QStringLiteral("Select CODE, LIBELLE, MONTANT from ECO_PART Where CODE = :CODE"));
    QrTestArticle = CreerRequete(this, "QrTestArticle",
                                 QStringLiteral("Select ART_CODE from ARTICLES Where ART_CODE = :ART_CODE"));
    QrSAPRechActivite = CreerRequete(
        this, "QrSAPRechActivite",
        QStringLiteral("Select CODE_REF_NATURE, ACTIVITE from SAP_ACTIVITES Where CODE_REF_NATURE = "
                       ":CODE_REF_NATURE"));
    QrSAPRechNature = CreerRequete(
        this, "QrSAPRechNature",
        QStringLiteral("Select CODE_REF_NATURE, ACTIVITE from SAP_ACTIVITES Where ACTIVITE = :ACTIVITE"));
    QrRechParamSP =
        CreerRequete(this, "QrRechParamSP",
                     QStringLiteral("Select SERV_PERS, SP_AGR_SIMPLE, SP_AGR_QUALITE from SERV_PERS"));
    QrRechInterventions =
        CreerRequete(this, "QrRechInterventions",
                     QStringLiteral("Select First 1 ID from INTERVENTIONS Where ART_CODE = :ART_CODE"));

    QrDetailVente = CreerRequete(
        this, "QrDetailVente",
        QStringLiteral("Select ART_CODE, ART_PU, ART_QTE, CLI_CODE, CLI_RAISOC, DF_DATE, DF_LIG, DF_MONTANT, "
                       "DF_NUM, DF_REMISE, DF_REMISE_GLO, DF_TYPE, DF_TYPE_REMISE, MNT_ESCOMPTE, MNT_REMISE, "
                       "MNT_REM_GLO, TYPE_REM_GLO from ARTICLE_DETAIL Where ART_CODE = :ART_CODE and DF_TYPE "
                       "in ('FA', 'AV') Order By DF_DATE, DF_NUM, DF_TYPE, DF_LIG"));
    QrArticles =
        CreerRequete(this, "QrArticles", QStringLiteral("Select ART_CODE from ARTICLES Order By ART_CODE"));
    QrTmpArticles = CreerRequete(
        this, "QrTmpArticles",
        QStringLiteral(
            "Select ANNEE, ART_CODE, MOIS, QTE, SOMME, AVG_PRIX from TMP_ARTICLES Order By ART_CODE"));
    QrLibArticle = CreerRequete(
        this, "QrLibArticle", QStringLiteral("Select ART_LIBCOURT from ARTICLES Where ART_CODE = :ART_CODE"));

    CdsDetailVente = new TClientDataSet(this);
    CdsDetailVente->setObjectName(QStringLiteral("CdsDetailVente"));
    const struct {
        const char* nom;
        TFieldType type;
        int taille;
    } detail[] = {{"DF_DATE", TFieldType::ftDateTime, 0},       {"DF_NUM", TFieldType::ftString, 15},
                  {"DF_LIG", TFieldType::ftInteger, 0},         {"DF_TYPE", TFieldType::ftString, 2},
                  {"CLI_CODE", TFieldType::ftString, 7},        {"CLI_RAISOC", TFieldType::ftString, 60},
                  {"ART_QTE", TFieldType::ftFloat, 0},          {"ART_PU", TFieldType::ftFloat, 0},
                  {"MNT_LIG", TFieldType::ftFloat, 0},          {"MNT_REMISE", TFieldType::ftFloat, 0},
                  {"MNT_ESCOMPTE", TFieldType::ftFloat, 0},     {"DF_TYPE_REM_LIG", TFieldType::ftString, 1},
                  {"DF_REMISE_LIG", TFieldType::ftFloat, 0},    {"DF_MNT_REMISE", TFieldType::ftFloat, 0},
                  {"DF_TYPE_REM_GLO", TFieldType::ftString, 1}, {"DF_REMISE_GLO", TFieldType::ftFloat, 0},
                  {"DF_MNT_REM_GLO", TFieldType::ftFloat, 0}};
    for (const auto& c : detail)
        CdsDetailVente->CreateField(QString::fromLatin1(c.nom), c.type, c.taille);

    CdsArtVentesAnn = new TClientDataSet(this);
    CdsArtVentesAnn->setObjectName(QStringLiteral("CdsArtVentesAnn"));
    CdsArtVentesAnn->CreateField(QStringLiteral("ART_CODE"), TFieldType::ftString, 15);
    CdsArtVentesAnn->CreateField(QStringLiteral("ART_LIBCOURT"), TFieldType::ftString, 100);
    for (const char* suffixe : {"QTE", "MONTANT", "PANIER"})
        for (int m = 1; m <= 12; ++m)
            CdsArtVentesAnn->CreateField(QStringLiteral("M%1%2").arg(m).arg(QLatin1String(suffixe)),
                                         TFieldType::ftFloat);
    for (const char* total : {"TOTAL_QTE", "TOTAL_MNT", "TOTAL_PANIER", "AVG_QTE", "AVG_MNT", "AVG_PANIER"})
        CdsArtVentesAnn->CreateField(QString::fromLatin1(total), TFieldType::ftFloat);

    CdsCalculMarge = new TClientDataSet(this);
    CdsCalculMarge->setObjectName(QStringLiteral("CdsCalculMarge"));
    for (const char* col :
         {"ART_QTE", "ART_PRIX_ACHAT", "ART_PRIX_BRUT", "MARGE_BRUT", "MNT_CHARGES_SOC", "MNT_CONT_FORM",
          "MNT_FRAIS_CHAMBRE", "ART_PRIX_VENTE", "MARGE_NETTE", "MARGE_NET_EUROS"})
        CdsCalculMarge->CreateField(QString::fromLatin1(col), TFieldType::ftFloat);

    DsArticles = CreerSource(this, "DsArticles", TblArticles);
    DsArtTarif = CreerSource(this, "DsArtTarif", TblArtTarif);
    DsDetailStock = CreerSource(this, "DsDetailStock", TblDetailStock);
    DsArticlesEdition = CreerSource(this, "DsArticlesEdition", TblArticlesEdition);
    DsTypeArt = CreerSource(this, "DsTypeArt", QrTypeArt);
    DsEcoPart = CreerSource(this, "DsEcoPart", QREcoPart);
    DsFournisseur = CreerSource(this, "DsFournisseur", QrFournisseur);
    DsIntervenant = CreerSource(this, "DsIntervenant", QrIntervenant);
    DsUnite = CreerSource(this, "DsUnite", QrUnite);
    DsFamille = CreerSource(this, "DsFamille", QrFamille);
    DsSousFamille = CreerSource(this, "DsSousFamille", QrSousFamille);
    DsDetailVente = CreerSource(this, "DsDetailVente", CdsDetailVente);
    DsArtVentesAnn = CreerSource(this, "DsArtVentesAnn", CdsArtVentesAnn);
    DsCalculMarge = CreerSource(this, "DsCalculMarge", CdsCalculMarge);

    // The eco-participation amount is looked up, never stored.
    TField& eco = TblArticles->CreateField(QStringLiteral("MNT_ECO_PART"), TFieldType::ftFloat, 0,
                                           TFieldKind::fkLookup);
    eco.LookupDataSet = QREcoPart;
    eco.KeyFields = QStringLiteral("ECO_PART");
    eco.LookupKeyFields = QStringLiteral("CODE");
    eco.LookupResultField = QStringLiteral("MONTANT");

    brancherEvenements();
    CdsDetailVente->CreateDataSet();
    CdsArtVentesAnn->CreateDataSet();
    CdsCalculMarge->CreateDataSet();
}

TMdArticles::~TMdArticles() = default;

void TMdArticles::OuvrirArticles(const QString& where, const QVariantMap& params) {
    TblArticles->Close();
    TblArticles->SetSQL(QString(kSqlArticles).replace(QLatin1String("%s"), where));
    lierParametres(*TblArticles, params);
    if (!QREcoPart->Active())
        QREcoPart->Open();
    TblArticles->Open();
}

void TMdArticles::OuvrirArticlesEdition(const QString& where, const QVariantMap& params) {
    TblArticlesEdition->Close();
    TblArticlesEdition->SetSQL(QString(kSqlArticlesEdition).replace(QLatin1String("%s"), where));
    lierParametres(*TblArticlesEdition, params);
    TblArticlesEdition->Open();
}

void TMdArticles::OuvrirTarifs() {
    TblArtTarif->Close();
    TblArtTarif->ParamByName(QStringLiteral("ART_CODE")).SetAsString(texte(*TblArticles, "ART_CODE"));
    TblArtTarif->Open();
}

void TMdArticles::OuvrirListes() {
    for (TSQuery* q : {QrTypeArt, QREcoPart, QrFournisseur, QrIntervenant, QrUnite, QrFamille})
        rouvrir(*q);
}

namespace {
bool estControleTarif(const QString& controle) {
    return controle == kEdLibTarif || controle == kEdPrixForfait;
}
} // namespace

// --- events

void TMdArticles::brancherEvenements() {
    TblArticles->OnNewRecord = [this](TDataSet& ds) { TblArticlesNewRecord(ds); };
    TblArticles->BeforePost = [this](TDataSet& ds) { TblArticlesBeforePost(ds); };
    TblArticles->AfterPost = [this](TDataSet& ds) { TblArticlesAfterPost(ds); };
    const auto actualiserArticle = [this](TDataSet&) {
        if (ActualiserListe)
            ActualiserListe();
        if (Editeur)
            Editeur->ActualiserControles();
    };
    TblArticles->AfterScroll = actualiserArticle;
    TblArticles->AfterCancel = actualiserArticle;
    TblArticles->AfterOpen = [this](TDataSet& ds) {
        champ(ds, "ART_LIBCOURT").SetDisplayLabel(QStringLiteral("Libellé de l'article"));
        champ(ds, "TYPE_ART").SetDisplayLabel(QStringLiteral("Type de l'article"));
        champ(ds, "INT_CODE").SetDisplayLabel(QStringLiteral("Intervenant Services à la Personne "));
        champ(ds, "SAP_CODE_NATURE").SetDisplayLabel(QStringLiteral("Code Nature Service à la personne"));
        champ(ds, "ART_PRIX_ACHAT").SetDisplayLabel(QStringLiteral("Prix d'achat ou Prix unitaire"));
        champ(ds, "FOU_CODE").SetDisplayLabel(QStringLiteral("Code fournisseur"));
        champ(ds, "ART_PRIX_ACHAT").OnChange = [this](TField&) { MajTarifsArticle(); };
        champ(ds, "ECO_PART").OnChange = [this](TField&) { MajTarifsArticle(); };
        champ(ds, "TYPE_ART").OnChange = [this](TField& f) { typeArtChange(f); };
        champ(ds, "FAMILLE").OnChange = [this](TField& f) { familleChange(f); };
        champ(ds, "ART_LIBCOURT").OnChange = [this](TField& f) { libCourtChange(f); };
        champ(ds, "SAP_CODE_NATURE").OnValidate = [this](TField& f) { natureSAPChange(f); };
        champ(ds, "SAP_CODE_ACTIVITE").OnChange = [this](TField& f) { activiteSAPChange(f); };
        champ(ds, "ART_GESTION_STOCK").OnChange = [this](TField&) {
            if (Editeur)
                Editeur->ActualiserControles();
        };
    };

    TblArtTarif->AfterOpen = [this](TDataSet& ds) { TblArtTarifAfterOpen(ds); };
    TblArtTarif->OnNewRecord = [this](TDataSet& ds) { TblArtTarifNewRecord(ds); };
    TblArtTarif->BeforePost = [this](TDataSet& ds) { TblArtTarifBeforePost(ds); };
    TblArtTarif->AfterPost = [this](TDataSet& ds) { TblArtTarifAfterPost(ds); };
    TblArtTarif->AfterDelete = [this](TDataSet& ds) { TblArtTarifAfterPost(ds); };
    const auto actualiserTarifs = [this](TDataSet&) {
        if (Editeur)
            Editeur->ActualiserTarifs();
    };
    TblArtTarif->AfterScroll = actualiserTarifs;
    TblArtTarif->AfterCancel = actualiserTarifs;

    CdsArtVentesAnn->OnNewRecord = [this](TDataSet& ds) { CdsArtVentesAnnNewRecord(ds); };
    CdsArtVentesAnn->AfterCancel = [this](TDataSet&) {
        if (ActualiserVentesAnnuelles)
            ActualiserVentesAnnuelles();
    };
}

void TMdArticles::TblArticlesNewRecord(TDataSet& ds) {
    // Setting the defaults computes no tariff and asks nothing about the family.
    THandlerGuard garde;
    for (const char* nom : {"ART_PRIX_ACHAT", "ECO_PART", "FAMILLE", "TYPE_ART", "ART_LIBCOURT"})
        garde.DetachFieldEvents(champ(ds, nom));
    const QString type = ParamEnt ? TypeArticleActivite(ParamEnt->Activite()) : QString();
    champ(ds, "ART_CODE").SetAsString(kCodeArticleTempo);
    if (!type.isEmpty())
        champ(ds, "TYPE_ART").SetAsString(type);
    champ(ds, "ART_PRIX_ACHAT").SetAsFloat(0);
    champ(ds, "DF_TYPE_TVA").SetAsString(QStringLiteral("0"));
    champ(ds, "DF_NB_LIG").SetAsInteger(1);
    champ(ds, "ART_GESTION_STOCK").SetAsString(drapeau(false));
    champ(ds, "ART_STOCK").SetAsFloat(0);
    champ(ds, "ART_ALERTE_STOCK").SetAsString(drapeau(false));
    champ(ds, "ART_STOCK_LIMITE").SetAsFloat(0);
    champ(ds, "ART_FACTURABLE").SetAsString(drapeau(true));
    champ(ds, "ACTIF").SetAsString(drapeau(true));
    champ(ds, "SERV_PERS").SetAsString(drapeau(false));
    champ(ds, "INT_CODE").SetAsString(QStringLiteral(" "));
    champ(ds, "UNIT_J_H").SetAsInteger(-1);
    champ(ds, "NB_HEURES_FORFAIT").SetAsFloat(0);
    champ(ds, "SAP_API_TIERS").SetAsString(drapeau(true));
    champ(ds, "SP_DESCRIPTION_SAP").SetAsString(drapeau(ParamEnt && ParamEnt->SpDescriptionSap()));
}

void TMdArticles::TblArticlesBeforePost(TDataSet& ds) {
    if (const Controle refus = ControleArticle())
        refuser(*refus);
    initialisationStock();
    // A picture loaded for this entry takes the article's own name at the save.
    if (!FImageTemporaire.isEmpty() && texte(ds, "ART_CHEM_IMAGE") == FImageTemporaire)
        champ(ds, "ART_CHEM_IMAGE").SetAsString(FichierImageArticle(texte(ds, "ART_CODE")));
}

void TMdArticles::TblArticlesAfterPost(TDataSet&) {
    QList<TDataSet*> datasets{TblArticles, TblArtTarif};
    if (TblDetailStock->Active())
        datasets << TblDetailStock;
    EtapesEnregistrement etapes;
    const QString image = texte(*TblArticles, "ART_CHEM_IMAGE");
    const QString temporaire = FImageTemporaire;
    if (!temporaire.isEmpty() && image != temporaire && QFile::exists(temporaire)) {
        // Inside the transaction: a picture that cannot take its name fails the save.
        etapes.apres = [temporaire, image] {
            QFile::remove(image);
            if (!QFile::rename(temporaire, image))
                throw EDatabaseError(QStringLiteral("Impossible d'enregistrer l'image de l'article : ") +
                                     image);
        };
    }
    const auto ecrire = [&] { ::Enregistrer(MdBaseFactDev->DbFactDev(), datasets, etapes); };
    // An initial stock takes the article's stock lock, which another workstation may hold a moment.
    if (TblDetailStock->Active() && TblDetailStock->UpdatesPending())
        EnregistrerAvecReessais(ecrire);
    else
        ecrire();
    if (!temporaire.isEmpty() && !QFile::exists(temporaire))
        FImageTemporaire.clear();
}

void TMdArticles::TblArtTarifAfterOpen(TDataSet& ds) {
    champ(ds, "ART_TAR_LIB").SetDisplayLabel(QStringLiteral("Libellé Tarif"));
    champ(ds, "ART_MARGE_BRUT").SetDisplayLabel(QStringLiteral("Marge Brute"));
    champ(ds, "ART_PRIX_BRUT").SetDisplayLabel(QStringLiteral("Prix Brut"));
    champ(ds, "ART_PRIX_VENTE").SetDisplayLabel(QStringLiteral("Prix de vente"));
    champ(ds, "PRIX_REVIENT").OnChange = [this](TField&) { CalculTarifDepuisPrixRevient(); };
    champ(ds, "ART_MARGE_BRUT").OnChange = [this](TField&) { CalculTarifDepuisMarge(); };
    champ(ds, "ART_PRIX_BRUT").OnChange = [this](TField&) { CalculTarifDepuisPrixBrut(); };
    champ(ds, "ART_PRIX_VENTE").OnChange = [this](TField&) { CalculTarifDepuisPrixNet(); };
    FNumTarif = NumIdTarif();
}

void TMdArticles::TblArtTarifNewRecord(TDataSet& ds) {
    {
        THandlerGuard garde;
        for (const char* nom : {"PRIX_REVIENT", "ART_MARGE_BRUT", "ART_PRIX_BRUT", "ART_PRIX_VENTE"})
            garde.DetachFieldEvents(champ(ds, nom));
        champ(ds, "ART_CODE").SetAsString(texte(*TblArticles, "ART_CODE"));
        champ(ds, "ART_TAR_ID").SetAsInteger(FNumTarif++);
        champ(ds, "ART_TAR_LIB").SetAsString(QString());
        champ(ds, "ART_TAR_DEFAUT").SetAsString(drapeau(false));
        champ(ds, "PRIX_REVIENT").SetAsFloat(nombre(*TblArticles, "ART_PRIX_ACHAT"));
        champ(ds, "ART_MARGE_BRUT").SetAsFloat(ParamGene ? ParamGene->TauxMarge() : 0);
        champ(ds, "MNT_A_ZERO").SetAsString(drapeau(false));
        champ(ds, "APPLIQUER_FORFAIT").SetAsString(drapeau(false));
        champ(ds, "ART_PRIX_FORFAIT").SetAsFloat(0);
    }
    if (FenetreTarif)
        FenetreTarif->ActiverForfait(false);
    // A new tariff arrives computed from the purchase price and the general margin rate.
    CalculTarifDepuisPrixRevient();
    CalculTarifDepuisMarge();
}

void TMdArticles::TblArtTarifBeforePost(TDataSet&) {
    if (const Controle refus = ControleTarif())
        refuser(*refus);
}

void TMdArticles::TblArtTarifAfterPost(TDataSet&) {
    // The tariff is saved with the article.
    if (TblArticles->State() == TDataSetState::dsBrowse)
        TblArticles->Edit();
}

void TMdArticles::CdsArtVentesAnnNewRecord(TDataSet& ds) {
    champ(ds, "ART_CODE").SetAsString(QString());
    for (const char* suffixe : {"QTE", "MONTANT", "PANIER"})
        for (int m = 1; m <= 12; ++m)
            ds.FieldByName(QStringLiteral("M%1%2").arg(m).arg(QLatin1String(suffixe))).SetAsFloat(0);
}

// --- the tariff computations

double TMdArticles::prixUnitaire() const {
    if (ParamGene && ParamGene->ArtPuUnique())
        return nombre(*TblArticles, "ART_PRIX_ACHAT");
    return nombre(*TblArtTarif, "PRIX_REVIENT");
}

double TMdArticles::mntEcoPart() const {
    const QString code = texte(*TblArticles, "ECO_PART");
    if (code.trimmed().isEmpty())
        return 0;
    QrRechEcoPart->Close();
    QrRechEcoPart->ParamByName(QStringLiteral("CODE")).SetAsString(code);
    QrRechEcoPart->Open();
    const double montant = QrRechEcoPart->IsEmpty() ? 0 : nombre(*QrRechEcoPart, "MONTANT");
    QrRechEcoPart->Close();
    return montant;
}

QString TMdArticles::biens() const {
    return drapeau(texte(*TblArticles, "TYPE_ART") == kTypeBiens);
}

int TMdArticles::precisionPrix() const {
    return ParamGene && ParamGene->Get3Dec() ? 3 : 2;
}

void TMdArticles::apresCalcul() {
    if (!enSaisie(*TblArtTarif))
        TblArtTarif->Edit();
}

EntreesTarif TMdArticles::entreesTarif() const {
    EntreesTarif e;
    e.prixUnit = prixUnitaire();
    e.mntEcoPart = mntEcoPart();
    e.biens = biens();
    e.exercice = WExercice;
    return e;
}

TMdArticles::Sorties TMdArticles::calculPrix(double pxBrut, double margeBrut) {
    const Sorties s = CalculPrixTarif(entreesTarif(), pxBrut, margeBrut);
    apresCalcul();
    return s;
}

TMdArticles::Sorties TMdArticles::calculMarge(double prixBrut) {
    const Sorties s = CalculMargeTarif(entreesTarif(), prixBrut);
    apresCalcul();
    return s;
}

TMdArticles::Sorties TMdArticles::calculMargeBrute(double prixNet) {
    const Sorties s = CalculMargeBruteTarif(entreesTarif(), prixNet);
    apresCalcul();
    return s;
}

void TMdArticles::ecrireCommun(const Sorties& s) {
    TDataSet& t = *TblArtTarif;
    // The contributions shown are what the net price is made of: gross − eco-part − them = net.
    const CotisationsTarif c =
        CotisationsDuNet(nombre(t, "ART_PRIX_BRUT"), mntEcoPart(), nombre(t, "ART_PRIX_VENTE"), s);
    champ(t, "MNT_CHARGES_SOC").SetAsFloat(c.cotis);
    champ(t, "MNT_CONT_FORM").SetAsFloat(c.contForm);
    champ(t, "MNT_FRAIS_CHAMBRE").SetAsFloat(c.chambre);
    champ(t, "MNT_CHARGES").SetAsFloat(c.total);
    champ(t, "MARGE_NET_EUROS").SetAsFloat(arrondi(s.margeNetteEuros, 2));
    if (FenetreTarif)
        FenetreTarif->CouleurMargeNette(nombre(t, "MARGE_NETTE") > 0);
}

void TMdArticles::CalculTarifDepuisPrixRevient() {
    TDataSet& t = *TblArtTarif;
    THandlerGuard garde;
    for (const char* nom : {"ART_MARGE_BRUT", "ART_PRIX_BRUT", "ART_PRIX_VENTE", "PRIX_REVIENT"})
        garde.DetachFieldEvents(champ(t, nom));
    const bool sansCout = prixUnitaire() == 0;
    const Sorties s = calculPrix(nombre(t, "ART_PRIX_BRUT"), sansCout ? 0.0 : nombre(t, "ART_MARGE_BRUT"));
    champ(t, "ART_MARGE_BRUT").SetAsFloat(s.margeBrute);
    champ(t, "MARGE_NETTE").SetAsFloat(s.margeNette);
    champ(t, "ART_PRIX_VENTE").SetAsFloat(arrondi(s.prixNet, precisionPrix()));
    champ(t, "ART_PRIX_BRUT").SetAsFloat(arrondi(s.prixBrut, precisionPrix()));
    if (ParamGene && ParamGene->ArtPuUnique())
        champ(t, "PRIX_REVIENT").SetAsFloat(nombre(*TblArticles, "ART_PRIX_ACHAT"));
    ecrireCommun(s);
}

void TMdArticles::CalculTarifDepuisMarge() {
    TDataSet& t = *TblArtTarif;
    THandlerGuard garde;
    for (const char* nom : {"ART_PRIX_VENTE", "ART_PRIX_BRUT"})
        garde.DetachFieldEvents(champ(t, nom));
    const Sorties s = calculPrix(nombre(t, "ART_PRIX_BRUT"), nombre(t, "ART_MARGE_BRUT"));
    champ(t, "ART_PRIX_VENTE").SetAsFloat(arrondi(s.prixNet, precisionPrix()));
    champ(t, "ART_PRIX_BRUT").SetAsFloat(arrondi(s.prixBrut, precisionPrix()));
    champ(t, "MARGE_NETTE").SetAsFloat(arrondi(s.margeNette, 2));
    ecrireCommun(s);
}

void TMdArticles::CalculTarifDepuisPrixBrut() {
    TDataSet& t = *TblArtTarif;
    THandlerGuard garde;
    for (const char* nom : {"ART_PRIX_VENTE", "ART_MARGE_BRUT"})
        garde.DetachFieldEvents(champ(t, nom));
    const Sorties s = calculMarge(nombre(t, "ART_PRIX_BRUT"));
    champ(t, "ART_MARGE_BRUT").SetAsFloat(arrondi(s.margeBrute, 2));
    champ(t, "MARGE_NETTE").SetAsFloat(arrondi(s.margeNette, 2));
    champ(t, "ART_PRIX_VENTE").SetAsFloat(arrondi(s.prixNet, precisionPrix()));
    ecrireCommun(s);
}

void TMdArticles::CalculTarifDepuisPrixNet() {
    TDataSet& t = *TblArtTarif;
    THandlerGuard garde;
    for (const char* nom : {"ART_MARGE_BRUT", "ART_PRIX_BRUT"})
        garde.DetachFieldEvents(champ(t, nom));
    const Sorties s = calculMargeBrute(nombre(t, "ART_PRIX_VENTE"));
    champ(t, "ART_MARGE_BRUT").SetAsFloat(arrondi(s.margeBrute, 2));
    champ(t, "MARGE_NETTE").SetAsFloat(arrondi(s.margeNette, 2));
    champ(t, "ART_PRIX_BRUT").SetAsFloat(arrondi(s.prixBrut, precisionPrix()));
    ecrireCommun(s);
}

void TMdArticles::MajTarifsArticle() {
    if (!TblArtTarif->Active())
        OuvrirTarifs();
    TDataSet& t = *TblArtTarif;
    // The rows are written here: their checks wait for the article's save.
    THandlerGuard gardeTable;
    gardeTable.Detach(t.BeforePost);
    gardeTable.DisableControls(t);
    const bool prixUnique = ParamGene && ParamGene->ArtPuUnique();
    for (t.First(); !t.Eof(); t.Next()) {
        {
            THandlerGuard garde;
            for (const char* nom : {"ART_MARGE_BRUT", "ART_PRIX_BRUT", "ART_PRIX_VENTE", "PRIX_REVIENT"})
                garde.DetachFieldEvents(champ(t, nom));
            if (prixUnique) {
                if (!enSaisie(t))
                    t.Edit();
                champ(t, "PRIX_REVIENT").SetAsFloat(nombre(*TblArticles, "ART_PRIX_ACHAT"));
                garde.RestoreNow();
                CalculTarifDepuisPrixRevient();
            } else {
                const Sorties s = calculPrix(nombre(t, "ART_PRIX_BRUT"), nombre(t, "ART_MARGE_BRUT"));
                champ(t, "ART_MARGE_BRUT").SetAsFloat(s.margeBrute);
                champ(t, "MARGE_NETTE").SetAsFloat(s.margeNette);
                champ(t, "ART_PRIX_VENTE").SetAsFloat(arrondi(s.prixNet, precisionPrix()));
                champ(t, "ART_PRIX_BRUT").SetAsFloat(arrondi(s.prixBrut, precisionPrix()));
                ecrireCommun(s);
            }
        }
        if (enSaisie(t))
            t.Post();
    }
}

int TMdArticles::NumIdTarif() {
    return Bdd::ID_TARIF({.ART_CODE = texte(*TblArticles, "ART_CODE")}).X;
}

// --- the article's own values

void TMdArticles::AppliquerCodeArticle() {
    AppliquerCodeArticle(Editeur ? Editeur->CodeSaisi().trimmed() : texte(*TblArticles, "ART_CODE"));
}

void TMdArticles::AppliquerCodeArticle(const QString& code) {
    THandlerGuard garde;
    garde.Detach(TblArticles->BeforePost);
    garde.Detach(TblArtTarif->BeforePost);
    if (!enSaisie(*TblArticles))
        TblArticles->Edit();
    champ(*TblArticles, "ART_CODE").SetAsString(code);
    if (!TblArtTarif->Active())
        return;
    THandlerGuard controles;
    controles.DisableControls(*TblArtTarif);
    for (TblArtTarif->First(); !TblArtTarif->Eof(); TblArtTarif->Next()) {
        TblArtTarif->Edit();
        champ(*TblArtTarif, "ART_CODE").SetAsString(code);
        TblArtTarif->Post();
    }
}

void TMdArticles::typeArtChange(TField& f) {
    if (!Editeur)
        return;
    TDataSet& a = *TblArticles;
    {
        THandlerGuard garde;
        garde.DetachFieldEvents(champ(a, "ECO_PART"));
        garde.DetachFieldEvents(champ(a, "ART_GESTION_STOCK"));
        if (f.AsString() != kTypeBiens) {
            champ(a, "ECO_PART").SetAsString(kEcoPartAucun);
            champ(a, "ART_GESTION_STOCK").SetAsString(drapeau(false));
            champ(a, "ART_STOCK").SetAsFloat(0);
            champ(a, "ART_STOCK_LIMITE").SetAsFloat(0);
        } else {
            champ(a, "SERV_PERS").SetAsString(drapeau(false));
            champ(a, "INT_CODE").SetAsString(QString());
        }
    }
    Editeur->ActualiserControles();
    // The goods flag sent to the procedures changed.
    MajTarifsArticle();
}

void TMdArticles::familleChange(TField& f) {
    const QString code = f.AsString();
    if (code.trimmed().isEmpty() || !MessageDlgInfoAsk(kMsgFamille, QString()))
        return;
    QrRechFamille->Close();
    QrRechFamille->ParamByName(QStringLiteral("CODE_FAMILLE")).SetAsString(code);
    QrRechFamille->Open();
    if (!QrRechFamille->IsEmpty() && texte(*TblArticles, "TYPE_ART") == kTypeBiens)
        champ(*TblArticles, "ART_GESTION_STOCK").SetAsString(texte(*QrRechFamille, "ART_GESTION_STOCK"));
    QrRechFamille->Close();
}

void TMdArticles::libCourtChange(TField& f) {
    TField& designation = champ(*TblArticles, "ART_DESIGNATION");
    if (designation.AsString().isEmpty())
        designation.SetAsString(f.AsString());
}

std::optional<QString> TMdArticles::ChargerActiviteSAP(const QString& codeNature) {
    if (codeNature.trimmed().isEmpty())
        return std::nullopt;
    QrSAPRechActivite->Close();
    QrSAPRechActivite->ParamByName(QStringLiteral("CODE_REF_NATURE")).SetAsString(codeNature);
    QrSAPRechActivite->Open();
    std::optional<QString> activite;
    if (QrSAPRechActivite->RecordCount() == 1)
        activite = texte(*QrSAPRechActivite, "ACTIVITE");
    QrSAPRechActivite->Close();
    return activite;
}

void TMdArticles::natureSAPChange(TField& f) {
    TDataSet& a = *TblArticles;
    const QString nature = f.AsString();
    if (nature.trimmed().isEmpty()) {
        if (Editeur && texte(a, "SAP_API_TIERS") == QLatin1String("T"))
            Editeur->ActiverActiviteSAP(true);
        return;
    }
    QrSAPRechActivite->Close();
    QrSAPRechActivite->ParamByName(QStringLiteral("CODE_REF_NATURE")).SetAsString(nature);
    QrSAPRechActivite->Open();
    const int lignes = QrSAPRechActivite->RecordCount();
    const QString activite = lignes == 1 ? texte(*QrSAPRechActivite, "ACTIVITE") : QString();
    QrSAPRechActivite->Close();
    THandlerGuard garde;
    garde.DetachFieldEvents(champ(a, "SAP_CODE_ACTIVITE"));
    if (lignes == 0) {
        MessageDlgErreur(kMsgNatureInconnue);
        if (Editeur) {
            Editeur->MontrerControle(kPageServPers, kEdCodeNature);
            Editeur->ActiverActiviteSAP(true);
        }
        champ(a, "SAP_CODE_ACTIVITE").SetAsString(QString());
        throw EAbort();
    }
    if (lignes == 1) {
        if (!activite.isEmpty()) {
            champ(a, "SAP_CODE_ACTIVITE").SetAsString(activite);
            if (Editeur)
                Editeur->ActiverActiviteSAP(false);
        } else if (Editeur) {
            Editeur->ActiverActiviteSAP(false);
            champ(a, "SAP_CODE_ACTIVITE").SetAsString(QString());
        }
    }
}

void TMdArticles::activiteSAPChange(TField& f) {
    TDataSet& a = *TblArticles;
    const QString activite = f.AsString();
    if (activite.trimmed().isEmpty())
        return;
    QrSAPRechNature->Close();
    QrSAPRechNature->ParamByName(QStringLiteral("ACTIVITE")).SetAsString(activite);
    QrSAPRechNature->Open();
    const bool trouvee = !QrSAPRechNature->IsEmpty();
    const QString nature = trouvee ? texte(*QrSAPRechNature, "CODE_REF_NATURE") : QString();
    QrSAPRechNature->Close();
    if (!trouvee) {
        MessageDlgErreur(kMsgActiviteInconnue);
        if (Editeur)
            Editeur->MontrerControle(kPageServPers, kEdCodeActivite);
        // Clearing the nature runs its own reaction to an empty code.
        champ(a, "SAP_CODE_NATURE").SetAsString(QString());
        return;
    }
    THandlerGuard garde;
    garde.DetachFieldEvents(champ(a, "SAP_CODE_NATURE"));
    champ(a, "SAP_CODE_NATURE").SetAsString(nature);
}

// --- the checks

Controle TMdArticles::ControleArticle() {
    TDataSet& a = *TblArticles;
    const QString code = (Editeur ? Editeur->CodeSaisi() : texte(a, "ART_CODE")).trimmed();
    if (code.isEmpty())
        return Refus(QStringLiteral("Le champ \"<B> Code Article </B>\" est obligatoire"), kPageGeneral,
                     kEdCodeArticle);
    if (a.State() == TDataSetState::dsInsert && CodeExiste(code))
        return Refus(kMsgExisteDeja, kPageGeneral, kEdCodeArticle);
    if (Vierge(texte(a, "ART_LIBCOURT")))
        return Refus(MessageChampObligatoire(champ(a, "ART_LIBCOURT")), kPageGeneral, kEdLibCourt);
    if (auto c = ChampTexteRequis(champ(a, "ART_DESIGNATION"), kPageGeneral, kEdDesignation))
        return c;
    if (auto c = ChampTexteRequis(champ(a, "TYPE_ART"), kPageGeneral, kCbTypeArt))
        return c;
    const QString type = texte(a, "TYPE_ART");
    if (type == kTypeBiens && ParamGene && ParamGene->ArtPuUnique() && nombre(a, "ART_PRIX_ACHAT") == 0 &&
        !MessageDlgInfoAsk(kMsgPrixAchat, kConfirmez))
        return Refus(QStringList(), kPageGeneral, kEdPrixAchat);
    const bool servPers = texte(a, "SERV_PERS") == QLatin1String("T");
    if (type == kTypeServices && !servPers) {
        rouvrir(*QrRechParamSP);
        const bool declare =
            !QrRechParamSP->IsEmpty() && (texte(*QrRechParamSP, "SP_AGR_SIMPLE") == QLatin1String("T") ||
                                          texte(*QrRechParamSP, "SP_AGR_QUALITE") == QLatin1String("T"));
        QrRechParamSP->Close();
        if (declare && !MessageDlgInfoAsk(kMsgSAPNonDeclaree, kConfirmez))
            return Refus(QStringList(), kPageServPers, kChkServPers);
    }
    if (servPers) {
        if (auto c = ChampTexteRequis(champ(a, "INT_CODE"), kPageServPers, kCbIntervenant))
            return c;
        const int unite = champ(a, "UNIT_J_H").IsNull() ? -1 : champ(a, "UNIT_J_H").AsInteger();
        if (unite == -1)
            return Refus(kMsgUniteSAP, kPageServPers, kRgUniteSAP);
        if (unite == 2 && nombre(a, "NB_HEURES_FORFAIT") == 0)
            return Refus(kMsgHeuresForfait, kPageServPers, kEdNbHeuresForfait);
        const int initiale =
            Editeur ? Editeur->UniteSAPInitiale()
                    : (a.State() == TDataSetState::dsEdit ? champ(a, "UNIT_J_H").OldValue().toInt() : unite);
        if (unite != initiale) {
            QrRechInterventions->Close();
            QrRechInterventions->ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
            QrRechInterventions->Open();
            const bool utilisee = !QrRechInterventions->IsEmpty();
            QrRechInterventions->Close();
            if (utilisee)
                return Refus(kMsgUniteUtilisee, kPageServPers, kRgUniteSAP);
        }
        if (texte(a, "SAP_API_TIERS") == QLatin1String("T"))
            if (auto c = ChampTexteRequis(champ(a, "SAP_CODE_NATURE"), kPageServPers, kEdCodeNature))
                return c;
    }
    if (texte(a, "ART_FACTURABLE") == QLatin1String("T")) {
        if (!TblArtTarif->Active())
            OuvrirTarifs();
        if (TblArtTarif->IsEmpty()) {
            if (Editeur)
                Editeur->AnnulerResultatModal();
            return Refus(kMsgAuMoinsUnTarif, kPageTarifs, QString());
        }
    }
    return std::nullopt;
}

Controle TMdArticles::ControleTarif() {
    TDataSet& t = *TblArtTarif;
    if (auto c = ChampTexteRequis(champ(t, "ART_TAR_LIB"), QString(), kEdLibTarif))
        return c;
    if (texte(t, "APPLIQUER_FORFAIT") == QLatin1String("T") &&
        nombre(t, "ART_PRIX_FORFAIT") > nombre(t, "ART_PRIX_BRUT"))
        return Refus(kMsgForfait, QString(), kEdPrixForfait);
    const double cout = ParamGene && ParamGene->ArtPuUnique() ? nombre(*TblArticles, "ART_PRIX_ACHAT")
                                                              : nombre(t, "PRIX_REVIENT");
    if (cout - nombre(t, "ART_PRIX_VENTE") > 0 && !MessageDlgInfoAsk(kMsgMargeNegative, kConfirmezSansEspace))
        return Refus(QStringList(), kPageGeneral, kEdPrixAchat);
    return std::nullopt;
}

void TMdArticles::refuser(const EchecControle& echec) {
    for (const QString& message : echec.messages)
        MessageDlgErreur(message);
    if (estControleTarif(echec.controle)) {
        if (FenetreTarif)
            FenetreTarif->FocusControle(echec.controle);
    } else if (Editeur && (!echec.page.isEmpty() || !echec.controle.isEmpty())) {
        Editeur->MontrerControle(echec.page, echec.controle);
    }
    throw EAbort();
}

void TMdArticles::initialisationStock() {
    TDataSet& a = *TblArticles;
    if (texte(a, "ART_GESTION_STOCK") != QLatin1String("T"))
        return;
    const QString code = texte(a, "ART_CODE");
    TblDetailStock->Close();
    TblDetailStock->ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
    TblDetailStock->Open();
    const double quantite = Editeur ? Editeur->QuantiteStockInitiale() : 0;
    if (!TblDetailStock->IsEmpty() || quantite <= 0)
        return;
    // The level after this entry follows the article's newest movement.
    TSQuery dernier;
    dernier.SetDatabaseName(TblArticles->DatabaseName());
    dernier.SetSQL(kSqlDernierNiveau);
    dernier.ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
    dernier.Open();
    const double avant = dernier.IsEmpty() ? 0 : dernier.Fields()[0]->AsFloat();
    dernier.Close();
    TDataSet& s = *TblDetailStock;
    s.Append();
    champ(s, "ART_CODE").SetAsString(code);
    champ(s, "TYPE_STOCK").SetAsString(QStringLiteral("Entree"));
    champ(s, "STOCK_QTE").SetAsFloat(quantite);
    champ(s, "DF_NUM").SetAsString(QString());
    // To the second, as the date is written and read back.
    QDateTime maintenant = Clock::now();
    maintenant.setTime(
        QTime(maintenant.time().hour(), maintenant.time().minute(), maintenant.time().second()));
    champ(s, "DATE_MAJ").SetAsDateTime(maintenant);
    champ(s, "TYPE_MAJ").SetAsString(kInitStock);
    champ(s, "SUIVI_STOCK").SetAsFloat(avant + quantite);
    champ(s, "PRIX_UNIT").SetAsFloat(nombre(a, "ART_PRIX_ACHAT"));
    champ(s, "UNITE").SetAsString(texte(a, "UNITE"));
    s.Post();
}

// --- save

void TMdArticles::Enregistrer() {
    if (enSaisie(*TblArticles))
        TblArticles->Post();
    else if (TblArticles->UpdatesPending() || (TblArtTarif->Active() && TblArtTarif->UpdatesPending()) ||
             (TblDetailStock->Active() && TblDetailStock->UpdatesPending()))
        TblArticlesAfterPost(*TblArticles);
}

void TMdArticles::AnnulerSaisie() {
    if (enSaisie(*TblArtTarif))
        TblArtTarif->Cancel();
    if (enSaisie(*TblArticles))
        TblArticles->Cancel();
    Annuler({TblDetailStock, TblArtTarif, TblArticles});
    if (!FImageTemporaire.isEmpty()) {
        QFile::remove(FImageTemporaire);
        FImageTemporaire.clear();
    }
}

// --- list operations

bool TMdArticles::CodeExiste(const QString& code) {
    QrTestArticle->Close();
    QrTestArticle->ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
    QrTestArticle->Open();
    const bool existe = !QrTestArticle->IsEmpty();
    QrTestArticle->Close();
    return existe;
}

bool TMdArticles::ArticleUtilise(const QString& code) {
    return Bdd::RECH_UTIL_ART({.ART_CODE = code}).RESULTAT == QLatin1String("T");
}

bool TMdArticles::SupprimerArticle(const QString& code) {
    if (ArticleUtilise(code)) {
        MessageDlgErreur(kMsgArticleUtilise);
        return false;
    }
    Bdd::SUPP_ARTICLES({.ART_CODE = code});
    return true;
}

void TMdArticles::ActiverArticle(const QString& code, bool actif) {
    Bdd::ARTICLE_ACT({.ACTIF_ART = drapeau(actif), .ART_CODE = code});
}

bool TMdArticles::DupliquerArticle(const QString& ancien, const QString& nouveau) {
    const QString code = nouveau.trimmed();
    if (code.isEmpty()) {
        MessageDlgErreur(QStringLiteral("Le champ \"<B> Code Article </B>\" est obligatoire"));
        return false;
    }
    if (CodeExiste(code)) {
        MessageDlgErreur(kMsgExisteDeja);
        return false;
    }
    Bdd::DUPLIQUER_ARTICLE({.ART_CODE_ANC = ancien, .ART_CODE_NEW = code});
    return true;
}

// The recomputation of every tariff on the server, by the three-decimals and one-price settings.
void TMdArticles::RecalculerTarifs() {
    Bdd::MAJ_TARIF_ARTICLES({.PU3DEC = drapeau(ParamGene && ParamGene->Get3Dec()),
                             .ART_PU_UNIQUE = drapeau(ParamGene && ParamGene->ArtPuUnique())});
}

void TMdArticles::RecalculerMarges() {
    Bdd::MAJ_MARGES_ARTICLES({.PU3DEC = drapeau(ParamGene && ParamGene->Get3Dec()),
                              .ART_PU_UNIQUE = drapeau(ParamGene && ParamGene->ArtPuUnique())});
}

TMdArticles::NiveauStock TMdArticles::StockArticle(const QString& code) {
    const auto r = Bdd::STOCK_ARTICLE({.ART_CODE = code});
    return {r.VAL_STOCK, r.VAL_STOCK_VIRTUEL};
}

// --- pictures

QString TMdArticles::DossierImages() {
    const QString dossier = QDir::cleanPath(WorkFolder::file(QStringLiteral("Images Articles")));
    QDir().mkpath(dossier);
    return dossier;
}

QString TMdArticles::FichierImageArticle(const QString& code) const {
    return DossierImages() + QLatin1Char('/') + NomFichierSur(code) + QStringLiteral(".jpg");
}

QString TMdArticles::EnregistrerImageArticle(const QString& source) {
    // Every entry works on a copy of its own; the article's file takes it only at the save, so
    // that a cancelled entry or two new articles never overwrite a picture.
    const QString copie = DossierImages() + QStringLiteral("/tmp-") +
                          QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
    if (!QFile::copy(source, copie))
        throw EDatabaseError(QStringLiteral("Impossible de copier l'image ") + source);
    if (!FImageTemporaire.isEmpty())
        QFile::remove(FImageTemporaire);
    FImageTemporaire = copie;
    if (!enSaisie(*TblArticles))
        TblArticles->Edit();
    champ(*TblArticles, "ART_CHEM_IMAGE").SetAsString(copie);
    return copie;
}
