#include "companion/core/urssaf/ModuleUrssafBase.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "companion/core/MBaseFactDevSAP.h"
#include "db/procedures/Compagnon.h"
#include "platform/core/DatePicture.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"

namespace {

// uneInstruction: no savepoint is needed inside a transaction under way (MBaseFactDevSAP.h).
void enUneTransaction(const std::function<void()>& travail, bool uneInstruction = false) {
    sap::EnTransactionSAP(travail, uneInstruction);
}

QString texte(TDataSet& q, const char* champ) {
    return q.FieldByName(QLatin1String(champ)).AsString();
}

QDate jour(TDataSet& q, const char* champ) {
    const TField& f = q.FieldByName(QLatin1String(champ));
    return f.IsNull() ? QDate() : f.AsDateTime().date();
}

double nombre(TDataSet& q, const char* champ) {
    return q.FieldByName(QLatin1String(champ)).AsFloat();
}

// A text cut to its column, so that an answer longer than expected is still stored.
QVariant coupe(const QString& t, int largeur) {
    return t.left(largeur);
}

} // namespace

IdentifiantsApi TModuleUrssafBase::IdentifiantsServPers() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT FIRST 1 CLIENT_ID, CLIENT_SECRET FROM SERV_PERS ORDER BY ID"));
    q.Open();
    if (q.IsEmpty())
        return {};
    return {texte(q, "CLIENT_ID"), texte(q, "CLIENT_SECRET")};
}

// The central module's routines are the companion's own (companion/core/MBaseFactDevSAP.h): one
// answer writes the same rows whichever screen stores it.
int TModuleUrssafBase::ID_SAP_RETOUR(const QString& cliCode) {
    return sap::ID_SAP_RETOUR(cliCode);
}

int TModuleUrssafBase::ID_SAP_DP_RETOUR(const QString& cliCode) {
    return sap::ID_SAP_DP_RETOUR(cliCode);
}

bool TModuleUrssafBase::Maj_ID_Client_URSSAF(const QString& cliCode, const QString& idClient) {
    return sap::Maj_ID_Client_URSSAF(cliCode, idClient);
}

bool TModuleUrssafBase::Maj_DP_Client(const QString& cliCode, const QString& numFactureTiers,
                                      const QString& idDemandePaiement, const QString& libStatutDemande,
                                      const QString& statutDemande, const QDateTime& dateEnvoiDP) {
    return sap::Maj_DP_Client(cliCode, numFactureTiers, idDemandePaiement, libStatutDemande, statutDemande,
                              dateEnvoiDP);
}

QString TModuleUrssafBase::RechercheLibStatutDemandeDP(int statut) {
    return sap::RechercheLibStatutDemandeDP(statut);
}

void TModuleUrssafBase::MAJ_Facture_Validation(const QString& idDdePaiement) {
    sap::MAJ_Facture_Validation(idDdePaiement);
}

void TModuleUrssafBase::MAJ_Facture_Payee(const QString& idDdePaiement, const QDate& dateVirement,
                                          double mntVirement) {
    sap::MAJ_Facture_Payee(idDdePaiement, QDateTime(dateVirement, QTime(0, 0)), mntVirement);
}

void TModuleUrssafBase::Maj_Facture_Annulation(const QString& idDemandePaiement) {
    sap::Maj_Facture_Annulation(idDemandePaiement);
}

namespace {

QDateTime instantVirement(const QDate& jour) {
    return jour.isValid() ? QDateTime(jour, QTime(0, 0)) : QDateTime();
}

} // namespace

void TModuleUrssafBase::MAJ_Dde_Paiement(const MajDdePaiement& m) {
    sap::MAJ_Dde_Paiement(m.idDdePaiement, m.libStatut, m.codeRejet, m.commRejet, m.factureTiers, m.idClient,
                          m.statut, m.mntVirement, instantVirement(m.dateVirement), m.dateMaJ);
}

void TModuleUrssafBase::MAJ_Dde_Paiement_Facture(const MajDdePaiement& m) {
    sap::MAJ_Dde_Paiement_Facture(m.idDdePaiement, m.libStatut, m.codeRejet, m.commRejet, m.factureTiers,
                                  m.idClient, m.statut, m.mntVirement, instantVirement(m.dateVirement),
                                  m.dateMaJ);
}

void TModuleUrssafBase::InsererInscriptionRetour(const QList<LigneInscriptionRetour>& lignes) {
    enUneTransaction([&] {
        for (const LigneInscriptionRetour& l : lignes)
            ExecuterParametree(
                QStringLiteral(
                    "INSERT INTO SAP_INSCLI_RETOUR (CLI_CODE, ID, ORDER_ID, DATE_DDE_INSCRIPTION, "
                    "DATA_SEND, STATUT_RETOUR, STATUT_RETOUR_LIB, CODE_MESSAGE_ERREUR, MESSAGE_ERREUR, "
                    "DESCRIPTION) VALUES (:CLI_CODE, :ID, :ORDER_ID, :DATE, :DATA_SEND, :STATUT, "
                    ":STATUT_LIB, :CODE, :MESSAGE, :DESCRIPTION)"),
                {{QStringLiteral("CLI_CODE"), l.cliCode},
                 {QStringLiteral("ID"), l.id},
                 {QStringLiteral("ORDER_ID"), l.orderId},
                 {QStringLiteral("DATE"), l.date},
                 {QStringLiteral("DATA_SEND"), l.dataSend},
                 {QStringLiteral("STATUT"), l.statutRetour},
                 {QStringLiteral("STATUT_LIB"), coupe(l.statutRetourLib, 50)},
                 {QStringLiteral("CODE"), coupe(l.codeMessageErreur, 60)},
                 {QStringLiteral("MESSAGE"), coupe(l.messageErreur, 255)},
                 {QStringLiteral("DESCRIPTION"), coupe(l.description, 255)}});
    });
}

void TModuleUrssafBase::InsererDemandeRetour(const LigneDemandeRetour& l) {
    enUneTransaction(
        [&] {
            ExecuterParametree(
                QStringLiteral(
                    "INSERT INTO SAP_DDE_PAIEMENT_RETOUR (ID, IDCLIENT, IDDEMANDEDEPAIEMENT, "
                    "NUMFACTURETIERS, "
                    "STATUT, ERRCODE, ERRMESSAGE, ERRDESCRIPTION, DATASEND, STATUT_RETOUR, "
                    "STATUT_RETOUR_LIB, DATE_RETOUR) VALUES (:ID, :IDCLIENT, :IDDP, :NUM, :STATUT, :ERRCODE, "
                    ":ERRMESSAGE, :ERRDESCRIPTION, :DATASEND, :STATUT_RETOUR, :STATUT_RETOUR_LIB, "
                    ":DATE_RETOUR)"),
                {{QStringLiteral("ID"), l.id},
                 {QStringLiteral("IDCLIENT"), coupe(l.idClient, 7)},
                 {QStringLiteral("IDDP"), coupe(l.idDemandeDePaiement, 50)},
                 {QStringLiteral("NUM"), coupe(l.numFactureTiers, 15)},
                 {QStringLiteral("STATUT"), coupe(l.statut, 3)},
                 {QStringLiteral("ERRCODE"), coupe(l.errCode, 60)},
                 {QStringLiteral("ERRMESSAGE"), coupe(l.errMessage, 150)},
                 {QStringLiteral("ERRDESCRIPTION"), coupe(l.errDescription, 250)},
                 {QStringLiteral("DATASEND"), l.dataSend},
                 {QStringLiteral("STATUT_RETOUR"), l.statutRetour},
                 {QStringLiteral("STATUT_RETOUR_LIB"), coupe(l.statutRetourLib, 50)},
                 {QStringLiteral("DATE_RETOUR"), l.dateRetour}});
        },
        true);
}

void TModuleUrssafBase::MajStatutClient(const QString& idClient, const QString& etat, const QString& code,
                                        const QString& message, const std::optional<QDateTime>& dateDp) {
    enUneTransaction(
        [&] {
            Bdd::SAP_MAJ_STATUT_CLIENT(
                {.ID_CLIENT = idClient.left(50),
                 .STATUT_DP = etat.left(2),
                 .STATUT_CODE_DP = code.left(20),
                 .STATUT_MESSAGE_DP = message.left(230),
                 .DATE_DP = dateDp ? std::optional<Bdd::Instant>(*dateDp) : std::nullopt});
        },
        true);
}

void TModuleUrssafBase::DesinscrireClient(const QString& cliCode) {
    enUneTransaction([&] { Bdd::SAP_MAJ_STATUT_CLIENT_DESINS({.CLI_CODE = cliCode}); }, true);
}

std::optional<ClientInscrit> TModuleUrssafBase::ClientParIdentifiant(const QString& idClient) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT FIRST 1 CLI_CODE, PRENOMS, NOMUSAGE, DATE_DP FROM CLI_SAP "
                            "WHERE ID_CLIENT_URSSAF = :ID ORDER BY CLI_CODE"));
    q.ParamByName(QStringLiteral("ID")).SetAsString(idClient);
    q.Open();
    if (q.IsEmpty() || idClient.trimmed().isEmpty())
        return std::nullopt;
    return ClientInscrit{texte(q, "CLI_CODE"), texte(q, "PRENOMS"), texte(q, "NOMUSAGE")};
}

QString TModuleUrssafBase::RechercherDateActivationCompteClient(const QString& idClient) {
    if (idClient.trimmed().isEmpty())
        return {};
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT FIRST 1 DATE_DP FROM CLI_SAP WHERE ID_CLIENT_URSSAF = :ID ORDER BY CLI_CODE"));
    q.ParamByName(QStringLiteral("ID")).SetAsString(idClient);
    q.Open();
    if (q.IsEmpty())
        return {};
    const TField& f = q.FieldByName(QStringLiteral("DATE_DP"));
    return f.IsNull() ? QString() : core::dateTimeText(f.AsDateTime());
}

bool TModuleUrssafBase::CalculAuto() {
    return ValeurParametree(QStringLiteral("SELECT FIRST 1 SAP_CALCUL_AUTO FROM SAP_PARAM"), {}).toString() ==
           QLatin1String("T");
}

bool TModuleUrssafBase::CompteKO() {
    return ValeurParametree(QStringLiteral("SELECT FIRST 1 SAP_COMPTE_KO FROM SAP_PARAM"), {}).toString() ==
           QLatin1String("T");
}

namespace {

const char* const kColonnesEtat =
    "SELECT CLI_CODE, ID_CLIENT_URSSAF, STATUT_DP, STATUT_CODE_DP, STATUT_MESSAGE_DP, DATE_DP FROM CLI_SAP ";

EtatInscription etatInscription(TDataSet& q) {
    EtatInscription e{texte(q, "CLI_CODE"),       texte(q, "ID_CLIENT_URSSAF"),  texte(q, "STATUT_DP"),
                      texte(q, "STATUT_CODE_DP"), texte(q, "STATUT_MESSAGE_DP"), std::nullopt};
    const TField& d = q.FieldByName(QStringLiteral("DATE_DP"));
    if (!d.IsNull())
        e.date = d.AsDateTime();
    return e;
}

} // namespace

std::optional<EtatInscription> TModuleUrssafBase::EtatClient(const QString& cliCode) {
    TSQuery q;
    q.SetSQL(QLatin1String(kColonnesEtat) + QStringLiteral("WHERE CLI_CODE = :C"));
    q.ParamByName(QStringLiteral("C")).SetAsString(cliCode);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return etatInscription(q);
}

QList<EtatInscription> TModuleUrssafBase::ClientsInscrits() {
    TSQuery q;
    q.SetSQL(QLatin1String(kColonnesEtat) +
             QStringLiteral("WHERE COALESCE(ID_CLIENT_URSSAF, '') <> '' ORDER BY CLI_CODE"));
    q.Open();
    QList<EtatInscription> l;
    for (q.First(); !q.Eof(); q.Next())
        l << etatInscription(q);
    return l;
}

QList<FactureDemande> TModuleUrssafBase::LireDemande(int id) {
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDDEMANDEPAIEMENT, DATEFACTURE, "
                       "DATEDEBUTEMPLOI, DATEFINEMPLOI, DATEVERSEMENTACOMPTE, MNTACOMPTE, MNTFACTURETTC, "
                       "MNTFACTUREHT, STATUTDEMANDE, DATE_ENVOI_DEMANDE FROM SAP_DDE_PAIEMENT WHERE ID = :ID "
                       "ORDER BY ORDER_ID"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.Open();
    QList<FactureDemande> factures;
    for (q.First(); !q.Eof(); q.Next()) {
        FactureDemande f;
        f.id = id;
        f.orderId = q.FieldByName(QStringLiteral("ORDER_ID")).AsInteger();
        f.cliCode = texte(q, "CLI_CODE");
        f.numFacture = texte(q, "NUMFACTURECLIENT");
        f.idDemandePaiement = texte(q, "IDDEMANDEPAIEMENT");
        f.dateFacture = jour(q, "DATEFACTURE");
        f.dateDebutEmploi = jour(q, "DATEDEBUTEMPLOI");
        f.dateFinEmploi = jour(q, "DATEFINEMPLOI");
        f.dateVersementAcompte = jour(q, "DATEVERSEMENTACOMPTE");
        // 30/12/1899 is the older editions' "no date".
        if (f.dateVersementAcompte == QDate(1899, 12, 30))
            f.dateVersementAcompte = QDate();
        f.mntAcompte = nombre(q, "MNTACOMPTE");
        f.mntFactureTTC = nombre(q, "MNTFACTURETTC");
        f.mntFactureHT = nombre(q, "MNTFACTUREHT");
        f.statut = q.FieldByName(QStringLiteral("STATUTDEMANDE")).AsInteger();
        const TField& envoi = q.FieldByName(QStringLiteral("DATE_ENVOI_DEMANDE"));
        f.dateEnvoi = envoi.IsNull() ? QDateTime() : envoi.AsDateTime();
        factures << f;
    }
    TSQuery d;
    d.SetSQL(QStringLiteral(
        "SELECT ORDER_ID, CODE_ACTIVITE, CODE_NATURE, QUANTITE, UNITE, MNTUNITAIRETTC, "
        "MNTPRESTATIONTTC, MNTPRESTATIONHT, COMPLEMENT1, COMPLEMENT2 FROM SAP_DDE_PAIEMENT_DETAIL_2 "
        "WHERE ID = :ID ORDER BY ORDER_ID, ORDER_ID_DETAIL"));
    d.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    d.Open();
    for (d.First(); !d.Eof(); d.Next()) {
        const int ordre = d.FieldByName(QStringLiteral("ORDER_ID")).AsInteger();
        for (FactureDemande& f : factures) {
            if (f.orderId != ordre)
                continue;
            LigneDetailDemande l;
            l.codeActivite = texte(d, "CODE_ACTIVITE");
            l.codeNature = texte(d, "CODE_NATURE");
            l.quantite = nombre(d, "QUANTITE");
            l.unite = texte(d, "UNITE");
            l.mntUnitaireTTC = nombre(d, "MNTUNITAIRETTC");
            l.mntPrestationTTC = nombre(d, "MNTPRESTATIONTTC");
            l.mntPrestationHT = nombre(d, "MNTPRESTATIONHT");
            l.complement1 = texte(d, "COMPLEMENT1");
            l.complement2 = texte(d, "COMPLEMENT2");
            f.lignes << l;
        }
    }
    return factures;
}

void TModuleUrssafBase::EnLot(const std::function<void()>& travail) {
    sap::EnTransactionSAP(travail);
}

void TModuleUrssafBase::MarquerEnvoi(int id, const QList<int>& orderIds, const QDateTime& moment) {
    enUneTransaction([&] {
        for (int ordre : orderIds)
            ExecuterParametree(QStringLiteral("UPDATE SAP_DDE_PAIEMENT SET DATE_ENVOI_DEMANDE = :MOMENT, "
                                              "STATUTDEMANDE = 1, LIBSTATUTDEMANDE = :LIB WHERE ID = :ID AND "
                                              "ORDER_ID = :ORDRE AND COALESCE(IDDEMANDEPAIEMENT, '') = ''"),
                               {{QStringLiteral("MOMENT"), moment},
                                {QStringLiteral("LIB"), QStringLiteral("Création")},
                                {QStringLiteral("ID"), id},
                                {QStringLiteral("ORDRE"), ordre}});
    });
}

void TModuleUrssafBase::AnnulerMarque(int id, const QList<int>& orderIds) {
    enUneTransaction([&] {
        for (int ordre : orderIds)
            ExecuterParametree(
                QStringLiteral("UPDATE SAP_DDE_PAIEMENT SET DATE_ENVOI_DEMANDE = NULL WHERE ID = :ID "
                               "AND ORDER_ID = :ORDRE AND COALESCE(IDDEMANDEPAIEMENT, '') = '' AND "
                               "STATUTDEMANDE = 1"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("ORDRE"), ordre}});
    });
}
