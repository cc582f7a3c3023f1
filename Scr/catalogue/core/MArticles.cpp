#include "catalogue/core/MArticles.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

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
[[maybe_unused]] double nombre(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom)).AsFloat();
}
[[maybe_unused]] TField& champ(const TDataSet& ds, const char* nom) {
    return ds.FieldByName(QString::fromLatin1(nom));
}
[[maybe_unused]] bool enSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
void rouvrir(TSQuery& q) {
    q.Close();
    q.Open();
}
[[maybe_unused]] QString drapeau(bool b) {
    return b ? QStringLiteral("T") : QStringLiteral("F");
}
void lierParametres(TSQuery& q, const QVariantMap& params) {
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
}
} // namespace

// The outputs of the three tariff procedures; each one reads the ones it has.
struct TMdArticles::Sorties {
    double prixNet = 0;
    double prixBrut = 0;
    double margeBrute = 0;
    double margeNette = 0;
    double margeNetteEuros = 0;
    double cotis = 0;
    double contForm = 0;
    double fcBiens = 0;
    double fcServ = 0;
};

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

QString NomFichierSur(const QString& nom) {
    QString sur;
    for (const QChar c : nom) {
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            sur += QLatin1Char('_');
        else
            sur += c;
    }
    // No name may climb out of its folder nor hide itself.
    while (sur.startsWith(QLatin1Char('.')))
        sur[0] = QLatin1Char('_');
    return sur.trimmed().isEmpty() ? QStringLiteral("_") : sur;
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

    SpArtCalculPrix = CreerProcedure(this, "SpArtCalculPrix", "ART_CALCUL_PRIX");
    SpArtCalculMarge = CreerProcedure(this, "SpArtCalculMarge", "ART_CALCUL_MARGE");
    SpArtMargeBrute = CreerProcedure(this, "SpArtMargeBrute", "ART_MARGE_BRUTE");
    SpIdTarif = CreerProcedure(this, "SpIdTarif", "ID_TARIF");
    SpRechUtilArt = CreerProcedure(this, "SpRechUtilArt", "RECH_UTIL_ART");
    SpSuppArticles = CreerProcedure(this, "SpSuppArticles", "SUPP_ARTICLES");
    SpArticleAct = CreerProcedure(this, "SpArticleAct", "ARTICLE_ACT");
    SpDupliquerArticle = CreerProcedure(this, "SpDupliquerArticle", "DUPLIQUER_ARTICLE");
    SpMajTarifArticles = CreerProcedure(this, "SpMajTarifArticles", "MAJ_TARIF_ARTICLES");
    SpMajMargesArticles = CreerProcedure(this, "SpMajMargesArticles", "MAJ_MARGES_ARTICLES");
    SpArticlesDetail = CreerProcedure(this, "SpArticlesDetail", "ARTICLES_DETAIL");
    SpArticlesVentesAnnuelles =
        CreerProcedure(this, "SpArticlesVentesAnnuelles", "ARTICLES_VENTES_ANNUELLES");
    SpModCodeArt = CreerProcedure(this, "SpModCodeArt", "MOD_CODE_ART");
    SpStockArticle = CreerProcedure(this, "SpStockArticle", "STOCK_ARTICLE");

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

TMdArticles::~TMdArticles() {
    if (MdArticles == this)
        MdArticles = nullptr;
}

void TMdArticles::brancherEvenements() {}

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

std::optional<QString> TMdArticles::ChargerActiviteSAP(const QString&) {
    return std::nullopt;
}
void TMdArticles::AppliquerCodeArticle() {}
void TMdArticles::AppliquerCodeArticle(const QString&) {}
void TMdArticles::MajTarifsArticle() {}
void TMdArticles::CalculTarifDepuisPrixRevient() {}
void TMdArticles::CalculTarifDepuisMarge() {}
void TMdArticles::CalculTarifDepuisPrixBrut() {}
void TMdArticles::CalculTarifDepuisPrixNet() {}
int TMdArticles::NumIdTarif() {
    return 1;
}
Controle TMdArticles::ControleArticle() {
    return std::nullopt;
}
Controle TMdArticles::ControleTarif() {
    return std::nullopt;
}
bool TMdArticles::ArticleUtilise(const QString&) {
    return false;
}
bool TMdArticles::SupprimerArticle(const QString&) {
    return false;
}
void TMdArticles::ActiverArticle(const QString&, bool) {}
bool TMdArticles::DupliquerArticle(const QString&, const QString&) {
    return false;
}
void TMdArticles::RecalculerTarifs() {}
void TMdArticles::RecalculerMarges() {}
TMdArticles::NiveauStock TMdArticles::StockArticle(const QString&) {
    return {};
}
bool TMdArticles::CodeExiste(const QString&) {
    return false;
}
QString TMdArticles::DossierImages() {
    return QString();
}
QString TMdArticles::FichierImageArticle(const QString&) const {
    return QString();
}
QString TMdArticles::EnregistrerImageArticle(const QString&) {
    return QString();
}
void TMdArticles::TblArticlesNewRecord(TDataSet&) {}
void TMdArticles::TblArticlesBeforePost(TDataSet&) {}
void TMdArticles::TblArticlesAfterPost(TDataSet&) {}
void TMdArticles::TblArtTarifAfterOpen(TDataSet&) {}
void TMdArticles::TblArtTarifNewRecord(TDataSet&) {}
void TMdArticles::TblArtTarifBeforePost(TDataSet&) {}
void TMdArticles::TblArtTarifAfterPost(TDataSet&) {}
void TMdArticles::CdsArtVentesAnnNewRecord(TDataSet&) {}
void TMdArticles::Enregistrer() {}
void TMdArticles::AnnulerSaisie() {}
void TMdArticles::appelerCalcul(TSStoredProc&, const QVariantMap&, Sorties&) {}
void TMdArticles::ecrireCommun(const Sorties&) {}
double TMdArticles::prixUnitaire() const {
    return 0;
}
double TMdArticles::mntEcoPart() const {
    return 0;
}
QString TMdArticles::biens() const {
    return QString();
}
int TMdArticles::precisionPrix() const {
    return 2;
}
void TMdArticles::typeArtChange(TField&) {}
void TMdArticles::familleChange(TField&) {}
void TMdArticles::natureSAPChange(TField&) {}
void TMdArticles::activiteSAPChange(TField&) {}
void TMdArticles::libCourtChange(TField&) {}
void TMdArticles::initialisationStock() {}
void TMdArticles::refuser(const EchecControle&) {}
