#include "personalservices/core/MAttestationFiscaleSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/LectureGroupee.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Compagnon.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Query.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

#include <QDateTime>

namespace {

const QString kSqlClients = QStringLiteral(
    "SELECT C.CLI_CODE, C.CLI_RAISOC, C.CIVILITE FROM CLIENT C "
    "WHERE EXISTS (SELECT 1 FROM FACTDEV F JOIN LIGNE_DF L ON L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE "
    "              WHERE F.CLI_CODE = C.CLI_CODE AND F.DF_TYPE = 'FA' AND F.DF_VALIDE = 'T' AND L.SERV_PERS "
    "= 'T') "
    "AND (EXISTS (SELECT 1 FROM RECETTE R JOIN TYPE_PAIEMENT T ON T.CODE = R.RC_PAIEMENT "
    "             JOIN PARAMS P ON P.ZON_CODE = 'TYPE_PAIEMENT' AND P.DIF_LIB = T.PAIEMENT "
    "             WHERE R.RC_CLI_CODE = C.CLI_CODE AND R.RC_DATE >= :DEBUT AND R.RC_DATE < :FIN "
    "             AND MODE_PAIEMENT_SP(P.DIF_LIB, P.PARAMS_SP) = 'T') "
    "  OR EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT S WHERE S.CLI_CODE = C.CLI_CODE "
    "             AND S.STATUTDEMANDE IN (30, 50, 70) AND S.DATEVIREMENT >= :JANVIER_1 "
    "             AND S.DATEVIREMENT < :JANVIER_16)) "
    "ORDER BY C.CLI_CODE");

// The groups of interventions of the client's personal-services lines (nature 270 aside). An
// intervention whose intervener is gone still counts: it was paid for. The interventions are
// an outer join kept by "I.ID IS NOT NULL" because the engine does not reorder outer joins: it
// starts from the client's invoices. As an inner join, on the index statistics of a database
// filled since its creation (never recomputed), it reads every intervention for each client.
QString SqlGroupes(const QString& conditions, bool reglement) {
    const QString colonnesReglement =
        reglement ? QStringLiteral(", F.DF_DATE_REGLEE, F.DF_TYPE_PAIEMENT") : QString();
    return QStringLiteral(
               "SELECT A.ART_LIBCOURT, I.DATE_PRESTA, I.DATE_PRESTA_DEBUT, "
               "CAST(COALESCE(N.INT_PRENOM, '') || ' - ' || COALESCE(N.INT_NOM, '') || '  / (' || "
               "COALESCE(I.INT_CODE, '') || ')' AS VARCHAR(100)) AS INTER, "
               "F.CLI_CODE, I.UNIT_J_H, L.ART_PU, F.DF_NUM, F.DF_TYPE_REMISE AS TYPE_REM_FACT, "
               "F.DF_REMISE AS REMISE_FACT, L.DF_TYPE_REMISE AS TYPE_REM_LIG, L.DF_REMISE AS REMISE_LIG, "
               "I.SP_FACTURATION_MENS, I.DF_LIG, L.CODE_NATURE, L.CODE_ACTIVITE%1, "
               "SUM(I.INT_DUREE) AS DUREE "
               "FROM FACTDEV F "
               "JOIN LIGNE_DF L ON L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE "
               "LEFT JOIN INTERVENTIONS I ON I.DF_NUM = L.DF_NUM AND I.DF_TYPE = L.DF_TYPE AND I.ART_CODE = "
               "L.ART_CODE "
               "AND I.DF_LIG = L.DF_LIG "
               "JOIN ARTICLES A ON A.ART_CODE = L.ART_CODE "
               "LEFT JOIN INTERVENANT N ON N.INT_CODE = I.INT_CODE "
               "WHERE I.ID IS NOT NULL AND F.DF_TYPE = 'FA' AND L.SERV_PERS = 'T' "
               "AND COALESCE(L.CODE_NATURE, '') <> '270' "
               "AND F.CLI_CODE = :CLI_CODE AND F.DF_VALIDE = 'T' %2 "
               "GROUP BY A.ART_LIBCOURT, I.DATE_PRESTA, I.DATE_PRESTA_DEBUT, N.INT_PRENOM, N.INT_NOM, "
               "I.INT_CODE, "
               "F.CLI_CODE, I.UNIT_J_H, L.ART_PU, F.DF_NUM, F.DF_TYPE_REMISE, F.DF_REMISE, L.DF_TYPE_REMISE, "
               "L.DF_REMISE, I.SP_FACTURATION_MENS, I.DF_LIG, L.CODE_NATURE, L.CODE_ACTIVITE%1")
        .arg(colonnesReglement, conditions);
}

QDateTime Jour(int annee, int mois, int jour) {
    return QDateTime(QDate(annee, mois, jour), QTime(0, 0));
}

double ReelChampSP(const TDataSet& ds, const char* c) {
    return ds.FieldByName(QString::fromLatin1(c)).AsFloat();
}
// Whether the day lies between two days, both included.
bool EntreJours(const QDate& jour, const QDate& du, const QDate& au) {
    return jour.isValid() && jour >= du && jour <= au;
}

} // namespace

double MontantGroupe(const GroupeIntervention& g) {
    double p = 0;
    if (g.typeRemiseFacture == QLatin1String("M"))
        p = g.montantHTFacture != 0 ? g.remiseFacture * 100 / g.montantHTFacture : 0;
    else if (g.typeRemiseFacture == QLatin1String("P"))
        p = g.remiseFacture;
    const double f = 1 - p / 100;
    const double brut = g.duree * g.tauxHoraire;
    if (g.typeRemiseLigne == QLatin1String("P"))
        return brut * (100 - g.remiseLigne) / 100 * f;
    if (g.typeRemiseLigne == QLatin1String("M")) {
        const double pourcent = g.montantLigne != 0 ? g.remiseLigne * 100 / g.montantLigne : 0;
        return f * brut * (100 - pourcent) / 100;
    }
    if (g.typeRemiseLigne == QLatin1String("A"))
        return f * brut;
    return 0;
}

QString DebutAttestation(const QString& civilite) {
    const QString c = civilite.trimmed();
    return c == QLatin1String("0") || c == QLatin1String("1") ? QStringLiteral("Je soussignée")
                                                              : QStringLiteral("Je soussigné");
}

TMdAttestationFiscaleSP::TMdAttestationFiscaleSP(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdAttestationFiscaleSP"));
    TblClient = CreerRequete(this, "TblClient", kSqlClients);
    TblClientAdr =
        CreerRequete(this, "TblClientAdr",
                     QStringLiteral("SELECT * FROM CLI_ADR_SIEGE WHERE CLI_CODE = CAST(:CLI_CODE AS "
                                    "VARCHAR(7))"));
    TblRechIntervention = CreerRequete(
        this, "TblRechIntervention",
        SqlGroupes(QStringLiteral("AND F.DF_DATE_REGLEE >= :DEBUT AND F.DF_DATE_REGLEE < :FIN"), true));
    TblRechIntervention_SAP = CreerRequete(
        this, "TblRechIntervention_SAP",
        SqlGroupes(
            QStringLiteral("AND (F.DF_DATE_REGLEE IS NULL OR F.DF_DATE_REGLEE >= DATEADD(1 DAY TO "
                           "CAST(:DATE_PRESTA_2 AS DATE))) "
                           "AND I.DATE_PRESTA >= CAST(:DATE_PRESTA_1 AS DATE) "
                           "AND I.DATE_PRESTA < DATEADD(1 DAY TO CAST(:DATE_PRESTA_2 AS DATE)) "
                           "AND EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT S WHERE S.CLI_CODE = F.CLI_CODE "
                           "AND S.NUMFACTURECLIENT = F.DF_NUM AND S.STATUTDEMANDE IN (30, 50, 70) "
                           "AND S.DATEVIREMENT >= CAST(:DATE_ANNEE_1 AS DATE) "
                           "AND S.DATEVIREMENT < DATEADD(1 DAY TO CAST(:DATE_ANNEE_2 AS DATE)))"),
            false));
    QrRechSAP =
        CreerRequete(this, "QrRechSAP",
                     QStringLiteral("SELECT * FROM SAP_DDE_PAIEMENT WHERE CLI_CODE = CAST(:CLI_CODE AS "
                                    "VARCHAR(7)) AND NUMFACTURECLIENT = CAST(:NUMFACTURECLIENT AS "
                                    "VARCHAR(15)) ORDER BY ID, ORDER_ID"));
    QrRechCodeNature =
        CreerRequete(this, "QrRechCodeNature",
                     QStringLiteral("SELECT * FROM SAP_ACTIVITES WHERE CODE_REF_NATURE = "
                                    "CAST(:CODE_NATURE AS VARCHAR(3)) AND COALESCE(ACTIVITE, '') = "
                                    "COALESCE(CAST(:CODE_ACTIVITE AS VARCHAR(7)), '')"));
    TblLigneDF = CreerRequete(this, "TblLigneDF",
                              QStringLiteral("SELECT DF_MNT_LIG FROM LIGNE_DF WHERE DF_NUM = CAST(:DF_NUM AS "
                                             "VARCHAR(15)) AND DF_LIG = :DF_LIG AND DF_TYPE = 'FA'"));
    QrMontant = CreerRequete(
        this, "QrMontant",
        QStringLiteral(
            "SELECT SUM(R.RC_MONTANT) AS MONTANT FROM RECETTE R WHERE R.RC_CLI_CODE = CAST(:CLI_CODE AS "
            "VARCHAR(7)) AND R.TYPE_DF IN ('FA', 'AC') AND R.RC_PAIEMENT = CAST(:PAIEMENT AS VARCHAR(20)) "
            "AND R.RC_DATE >= :DEBUT AND R.RC_DATE < :FIN AND NOT EXISTS (SELECT 1 FROM FACTDEV D "
            "WHERE D.DF_NUM = R.DF_NUM AND D.DF_DEBOURS = 'T')"));
}

TDataSet& TMdAttestationFiscaleSP::Attestations() {
    return MdBaseFactDev->Cds(QStringLiteral("CdsClientAttestation"));
}

void TMdAttestationFiscaleSP::ChargerClients(int annee) {
    TSQuery& q = *TblClient;
    q.Close();
    q.ParamByName(QStringLiteral("DEBUT")).SetValue(Jour(annee, 1, 1));
    q.ParamByName(QStringLiteral("FIN")).SetValue(Jour(annee + 1, 1, 1));
    q.ParamByName(QStringLiteral("JANVIER_1")).SetValue(Jour(annee + 1, 1, 1));
    q.ParamByName(QStringLiteral("JANVIER_16")).SetValue(Jour(annee + 1, 1, 16));
    q.Open();
}

QList<ClientAttestation> TMdAttestationFiscaleSP::Clients() const {
    QList<ClientAttestation> l;
    TSQuery& q = *TblClient;
    if (!q.Active())
        return l;
    for (q.First(); !q.Eof(); q.Next())
        l << ClientAttestation{TexteChamp(q, "CLI_CODE"), TexteChamp(q, "CLI_RAISOC")};
    q.First();
    return l;
}

int TMdAttestationFiscaleSP::Calculer(int annee, const QList<ClientAttestation>& clients,
                                      const std::function<void(const ClientAttestation&)>& parClient) {
    auto& cds = static_cast<TClientDataSet&>(Attestations());
    if (!cds.Active())
        cds.CreateDataSet();
    cds.EmptyDataSet();
    TLectureGroupee lecture(TblClient->Database());
    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    ent.Close();
    ent.Open();
    debut_ = DebutAttestation(TexteChamp(ent, "CIV_DIRIGEANT"));
    int avecLignes = 0;
    for (const ClientAttestation& c : clients) {
        if (!AjouterClient(annee, c))
            continue;
        ++avecLignes;
        if (parClient)
            parClient(c);
    }
    lecture.Terminer();
    return avecLignes;
}

bool TMdAttestationFiscaleSP::Ignorer(int annee, const ClientAttestation& c) {
    TSQuery& g = *TblRechIntervention;
    const QDate presta = g.FieldByName(QStringLiteral("DATE_PRESTA")).AsDateTime().date();
    if (!presta.isValid() || presta.year() >= annee)
        return false;
    const QDate du(annee, 1, 1), au(annee, 1, 15);
    TSQuery& s = *QrRechSAP;
    s.Close();
    s.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(c.code);
    s.ParamByName(QStringLiteral("NUMFACTURECLIENT")).SetAsString(TexteChamp(g, "DF_NUM"));
    s.Open();
    if (!s.IsEmpty())
        return EntreJours(s.FieldByName(QStringLiteral("DATEVIREMENT")).AsDateTime().date(), du, au);
    return EntreJours(g.FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDateTime().date(), du, au) &&
           TexteChamp(g, "DF_TYPE_PAIEMENT") == QLatin1String("VIR-URSSAF");
}

bool TMdAttestationFiscaleSP::AjouterClient(int annee, const ClientAttestation& c) {
    TSQuery& adr = *TblClientAdr;
    adr.Close();
    adr.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(c.code);
    adr.Open();

    // The client's yearly amounts, once for all its lines.
    const Bdd::Instant janvier1 = Jour(annee, 1, 1);
    double cesu = arrondi(Bdd::CALCUL_MONTANT_SP_AUTRE({.CLI_CODE = c.code,
                                                        .ANNEE = annee,
                                                        .DATE_ANNEE_1 = janvier1,
                                                        .DATE_ANNEE_2 = Bdd::Instant(Jour(annee, 1, 15))})
                              .MONTANT,
                          0);
    const double aici = Bdd::CALCUL_MONTANT_SP_AICI({.CLI_CODE = c.code,
                                                     .ANNEE = annee,
                                                     .DATE_PRESTA_1 = janvier1,
                                                     .DATE_PRESTA_2 = Bdd::Instant(Jour(annee, 12, 31)),
                                                     .DATE_ANNEE_1 = Bdd::Instant(Jour(annee + 1, 1, 1)),
                                                     .DATE_ANNEE_2 = Bdd::Instant(Jour(annee + 1, 1, 15))})
                            .MONTANT;
    cesu = arrondi(cesu + aici, 0);
    TSQuery& m = *QrMontant;
    m.Close();
    m.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(c.code);
    m.ParamByName(QStringLiteral("PAIEMENT")).SetAsString(QStringLiteral("CESU_P"));
    m.ParamByName(QStringLiteral("DEBUT")).SetValue(Jour(annee, 1, 1));
    m.ParamByName(QStringLiteral("FIN")).SetValue(Jour(annee + 1, 1, 1));
    m.Open();
    const double cesuP = arrondi(m.IsEmpty() ? 0 : ReelChampSP(m, "MONTANT"), 0);

    TSQuery& ent = MdBaseFactDev->Requete(QStringLiteral("QrEntreprise"));
    const QString adresse = FormatageAdresseChaine(TexteChamp(adr, "CLI_ADR1"), TexteChamp(adr, "CLI_ADR2"),
                                                   TexteChamp(adr, "CLI_LIEU_DIT"), TexteChamp(adr, "CLI_BP"),
                                                   TexteChamp(adr, "CLI_CP"), TexteChamp(adr, "CLI_VILLE"));
    const QString siret = ParamEnt ? ParamEnt->EntSiret() : TexteChamp(ent, "ENT_SIRET");
    const QString texte =
        debut_ + u' ' + TexteChamp(ent, "PRENOM_DIRIGEANT") + u' ' + TexteChamp(ent, "NOM_DIRIGEANT") +
        QStringLiteral(" responsable de l'organisme déclaré Services à la Personne ") +
        QStringLiteral(" (N° de déclaration : SAP") + siret.left(9) + QStringLiteral(") ") +
        TexteChamp(ent, "ENT_RAISOC") + QStringLiteral(", certifie que") + u' ' + c.raisonSociale +
        QStringLiteral(" (") + adresse + QStringLiteral(") a bénéficié d'une aide à domicile");

    bool lignes = false;
    TSQuery& g = *TblRechIntervention;
    g.Close();
    g.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(c.code);
    g.ParamByName(QStringLiteral("DEBUT")).SetValue(Jour(annee, 1, 1));
    g.ParamByName(QStringLiteral("FIN")).SetValue(Jour(annee + 1, 1, 1));
    g.Open();
    for (; !g.Eof(); g.Next()) {
        if (Ignorer(annee, c))
            continue;
        AjouterLigne(g, c, texte, cesu, cesuP);
        lignes = true;
    }
    TSQuery& s = *TblRechIntervention_SAP;
    s.Close();
    s.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(c.code);
    s.ParamByName(QStringLiteral("DATE_PRESTA_1")).SetValue(Jour(annee, 1, 1));
    s.ParamByName(QStringLiteral("DATE_PRESTA_2")).SetValue(Jour(annee, 12, 31));
    s.ParamByName(QStringLiteral("DATE_ANNEE_1")).SetValue(Jour(annee + 1, 1, 1));
    s.ParamByName(QStringLiteral("DATE_ANNEE_2")).SetValue(Jour(annee + 1, 1, 15));
    s.Open();
    for (; !s.Eof(); s.Next()) {
        AjouterLigne(s, c, texte, cesu, cesuP);
        lignes = true;
    }
    return lignes;
}

QString TMdAttestationFiscaleSP::Rubrique(TSQuery& g) {
    const QString libelle = TexteChamp(g, "ART_LIBCOURT");
    TSQuery& n = *QrRechCodeNature;
    n.Close();
    n.ParamByName(QStringLiteral("CODE_NATURE")).SetAsString(TexteChamp(g, "CODE_NATURE"));
    n.ParamByName(QStringLiteral("CODE_ACTIVITE")).SetAsString(TexteChamp(g, "CODE_ACTIVITE"));
    n.Open();
    if (n.IsEmpty())
        return libelle;
    const QString nature =
        TexteChamp(g, "CODE_NATURE") + QStringLiteral(" - ") + TexteChamp(n, "NATURE_PRESTATION_LIB_COURT");
    const QString activite = TexteChamp(n, "ACTIVITE");
    if (activite.isEmpty())
        return nature + QStringLiteral(" - ") + libelle;
    return nature + QStringLiteral(" - ") + activite + QStringLiteral(" - ") +
           TexteChamp(n, "LIBELLE_ACTIVITE") + QStringLiteral(" - ") + libelle;
}

void TMdAttestationFiscaleSP::AjouterLigne(TSQuery& g, const ClientAttestation& c, const QString& texte,
                                           double cesu, double cesuP) {
    const int unite = g.FieldByName(QStringLiteral("UNIT_J_H")).AsInteger();
    const double pu = ReelChampSP(g, "ART_PU");
    const double somme = ReelChampSP(g, "DUREE");
    GroupeIntervention m;
    m.typeRemiseFacture = TexteChamp(g, "TYPE_REM_FACT");
    m.remiseFacture = ReelChampSP(g, "REMISE_FACT");
    m.typeRemiseLigne = TexteChamp(g, "TYPE_REM_LIG");
    m.remiseLigne = ReelChampSP(g, "REMISE_LIG");
    // a day is eight hours: its price is that of one hour
    m.tauxHoraire = unite == 0 || unite == 2 ? pu : unite == 1 ? pu / 8 : 0;
    m.duree = unite == 0 || unite == 2 ? somme : unite == 1 ? somme * 8 : 0;
    if (m.typeRemiseFacture == QLatin1String("M"))
        m.montantHTFacture =
            Bdd::CALCUL_MONTANT_HT_SAP({.DF_NUM = TexteChamp(g, "DF_NUM"), .DF_TYPE = QStringLiteral("FA")})
                .MONTANT_HT;
    if (m.typeRemiseLigne == QLatin1String("M")) {
        TSQuery& l = *TblLigneDF;
        l.Close();
        l.ParamByName(QStringLiteral("DF_NUM")).SetAsString(TexteChamp(g, "DF_NUM"));
        l.ParamByName(QStringLiteral("DF_LIG"))
            .SetAsInteger(g.FieldByName(QStringLiteral("DF_LIG")).AsInteger());
        l.Open();
        m.montantLigne = l.IsEmpty() ? 0 : ReelChampSP(l, "DF_MNT_LIG");
    }
    const double montant = arrondi(MontantGroupe(m), 2);

    TDataSet& cds = Attestations();
    TSQuery& adr = *TblClientAdr;
    cds.Append();
    EcrireChamp(cds, "CLI_CODE", c.code);
    EcrireChamp(cds, "CLI_RAISOC", c.raisonSociale);
    for (const char* col : {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE"})
        EcrireChamp(cds, col, adr.IsEmpty() ? QString() : TexteChamp(adr, col));
    EcrireChamp(cds, "TEXTE", texte);
    EcrireChamp(cds, "MNT_CESU", cesu);
    EcrireChamp(cds, "MNT_CESU_P", cesuP);
    // a day the group has not (an automatic intervention's start) stays empty
    for (const char* col : {"DATE_PRESTA", "DATE_PRESTA_DEBUT"}) {
        const TField& f = g.FieldByName(QString::fromLatin1(col));
        EcrireChamp(cds, col, f.IsNull() ? QVariant() : QVariant(f.AsDateTime().date()));
    }
    EcrireChamp(cds, "INTER", TexteChamp(g, "INTER").left(54));
    EcrireChamp(cds, "INT_DUREE", m.duree);
    EcrireChamp(cds, "UNIT_J_H", unite);
    EcrireChamp(cds, "DF_MNT_LIG", montant);
    // a group without duration has no rate
    EcrireChamp(cds, "TX_HORAIRE", m.duree != 0 ? arrondi(montant / m.duree, 2) : 0.0);
    const QString rubrique = Rubrique(g);
    EcrireChamp(cds, "ART_LIBCOURT", rubrique);
    EcrireChamp(cds, "RUPTURE", c.code + TexteChamp(g, "ART_LIBCOURT"));
    cds.Post();
}
