#include "companion/core/urssaf/DemandesPaiement.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UPaiCom1.h"
#include "companion/core/urssaf/AppelUrssaf.h"
#include "companion/core/urssaf/UClasses.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/TransactionPrincipale.h"

#include <QHash>
#include <QSet>

namespace {

const QString kDpCreation = QStringLiteral("Création");
const QString kDpIntegree = QStringLiteral(
    "Cette facture a été intégrée par l'Urssaf, elle ne peut pas être retirée de la demande de paiement");

QString dpChamp(const char* nom, int n) {
    return QStringLiteral("%1_%2").arg(QLatin1String(nom)).arg(n);
}

TField& dpSlot(TDataSet& ds, const char* nom, int n) {
    return ds.FieldByName(dpChamp(nom, n));
}

QVariant dpJour(const QDate& d) {
    return d.isValid() && d != QDate(1899, 12, 30) ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

QDate dpDate(const TField& f) {
    if (f.IsNull())
        return {};
    const QDate d = f.AsDateTime().date();
    return d == QDate(1899, 12, 30) ? QDate() : d;
}

void dpEdition(TDataSet& ds) {
    if (!EnEdition(&ds))
        ds.Edit();
}

// A request's stored row, as a save finds it.
struct DpStockee {
    int ordre = 0;
    QString numero;
    int statut = 1;
    QVariant envoi;
};

QList<DpStockee> dpLireStockees(int id) {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT ORDER_ID, NUMFACTURECLIENT, COALESCE(STATUTDEMANDE, 1) AS STATUT, "
                            "DATE_ENVOI_DEMANDE FROM SAP_DDE_PAIEMENT WHERE ID = :ID ORDER BY ORDER_ID"));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.Open();
    QList<DpStockee> r;
    for (q.First(); !q.Eof(); q.Next()) {
        const TField& envoi = q.FieldByName(QStringLiteral("DATE_ENVOI_DEMANDE"));
        r << DpStockee{q.FieldByName(QStringLiteral("ORDER_ID")).AsInteger(),
                       TexteChamp(q, "NUMFACTURECLIENT"), q.FieldByName(QStringLiteral("STATUT")).AsInteger(),
                       envoi.IsNull() ? QVariant() : QVariant(envoi.AsDateTime())};
    }
    return r;
}

} // namespace

ClauseListe ClauseRequete(const FiltresDemandes& f) {
    QStringList conditions;
    ClauseListe c;
    if (f.statuts == StatutsListe::Payees)
        conditions << QStringLiteral("S.STATUTDEMANDE = 70");
    else if (f.statuts == StatutsListe::NonPayees)
        conditions << QStringLiteral("S.STATUTDEMANDE <> 70");
    // The box says "code client": the client's code or its URSSAF identifier, either.
    if (!f.client.trimmed().isEmpty()) {
        conditions << QStringLiteral("(") +
                          ConditionMotif(QStringLiteral("S.CLI_CODE"), QStringLiteral("RECH_CLIENT")) +
                          QStringLiteral(" OR ") +
                          ConditionMotif(QStringLiteral("S.IDCLIENT"), QStringLiteral("RECH_CLIENT")) +
                          QStringLiteral(")");
        c.parametres.insert(QStringLiteral("RECH_CLIENT"), MotifContient(f.client));
    }
    if (!f.nomUsage.trimmed().isEmpty()) {
        conditions << ConditionMotif(QStringLiteral("C.NOMUSAGE"), QStringLiteral("RECH_NOM"));
        c.parametres.insert(QStringLiteral("RECH_NOM"), MotifContient(f.nomUsage));
    }
    if (!f.prenoms.trimmed().isEmpty()) {
        conditions << ConditionMotif(QStringLiteral("S.PRENOMS"), QStringLiteral("RECH_PRENOMS"));
        c.parametres.insert(QStringLiteral("RECH_PRENOMS"), MotifContient(f.prenoms));
    }
    if (!conditions.isEmpty())
        c.where = QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return c;
}

QString OrdreColonne(const QString& champ, bool descendant) {
    static const QHash<QString, QString> colonnes = {
        {QStringLiteral("ID"), QStringLiteral("S.ID")},
        {QStringLiteral("CLI_CODE"), QStringLiteral("S.CLI_CODE")},
        {QStringLiteral("NOMUSAGE"), QStringLiteral("C.NOMUSAGE")},
        {QStringLiteral("PRENOMS"), QStringLiteral("S.PRENOMS")},
        {QStringLiteral("NUMFACTURECLIENT"), QStringLiteral("S.NUMFACTURECLIENT")},
        {QStringLiteral("DATE_ENVOI_DEMANDE"), QStringLiteral("S.DATE_ENVOI_DEMANDE")},
        {QStringLiteral("IDDEMANDEPAIEMENT"), QStringLiteral("S.IDDEMANDEPAIEMENT")},
    };
    return QStringLiteral(" ORDER BY ") + colonnes.value(champ.toUpper(), QStringLiteral("S.ID")) +
           (descendant ? QStringLiteral(" DESC") : QString()) + QStringLiteral(", S.ID, S.ORDER_ID");
}

QString NumeroSAP(const QString& numFacture, const QString& artCode, const QString& type, int dfLig) {
    const auto refus = [](const QString& message) {
        MessageDlgErreur(message);
        throw EAbort();
    };
    TSQuery sp;
    sp.SetSQL(QStringLiteral("SELECT SP_COOPERATIVE_SAP, SP_ASSOCIATION_SAP FROM SERV_PERS"));
    sp.Open();
    if (!sp.IsEmpty() && ChampVrai(sp, "SP_COOPERATIVE_SAP")) {
        const QVariant siret = ValeurParametree(
            QStringLiteral("SELECT C.SIRET FROM FACTDEV F JOIN COOP_ENTREPRISE C ON C.NUM_ADHERENT = "
                           "F.NUM_ADHERENT WHERE F.DF_NUM = :NUM AND F.DF_TYPE = :TYPE"),
            {{QStringLiteral("NUM"), numFacture}, {QStringLiteral("TYPE"), type}});
        if (siret.isNull())
            refus(QStringLiteral("Une erreur s'est produite, la facture N°") + numFacture +
                  QStringLiteral(" n'a pas de numéro d'adhérent associé"));
        return QStringLiteral("SIR") + siret.toString().trimmed();
    }
    if (sp.IsEmpty() || !ChampVrai(sp, "SP_ASSOCIATION_SAP"))
        return QStringLiteral("SAP") +
               ValeurParametree(QStringLiteral("SELECT FIRST 1 ENT_SIREN FROM ENTREPRISE"), {})
                   .toString()
                   .trimmed();
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT N.INT_SIREN FROM INTERVENTIONS I LEFT JOIN INTERVENANT N ON N.INT_CODE = "
                       "I.INT_CODE WHERE I.DF_NUM = :NUM AND I.ART_CODE = :ART AND I.DF_TYPE = :TYPE AND "
                       "I.DF_LIG = :LIG"));
    q.ParamByName(QStringLiteral("NUM")).SetAsString(numFacture);
    q.ParamByName(QStringLiteral("ART")).SetAsString(artCode);
    q.ParamByName(QStringLiteral("TYPE")).SetAsString(type);
    q.ParamByName(QStringLiteral("LIG")).SetAsInteger(dfLig);
    q.Open();
    const QString debut = QStringLiteral("Une erreur s'est produite sur la facture N°") + numFacture;
    if (q.IsEmpty())
        refus(debut + QStringLiteral(", l'intervenant n'a pas été renseigné sur la facture"));
    if (q.RecordCount() > 1)
        refus(debut +
              QStringLiteral(", il n'est pas possible d'avoir plus de 1 intervenant pour une même ligne "
                             "de facture"));
    q.First();
    const QString siren = TexteChamp(q, "INT_SIREN").trimmed();
    if (siren.isEmpty())
        refus(debut + QStringLiteral(", le numéro de SIREN pour l'intervenant n'a pas été renseigné"));
    return QStringLiteral("SAP") + siren;
}

// --- the rows written

struct TDemandesPaiement::LigneDetail {
    QString activite, nature, unite, complement1, complement2;
    double quantite = 0, unitaire = 0, montant = 0;
};

struct TDemandesPaiement::Ecriture {
    int n = 0;
    QString numero, cliCode, idClient, nomNaissance, prenoms;
    QVariant naissance;
    QDate dateFacture, debut, fin, dateAcompte;
    double acompte = 0, ttc = 0;
    QList<LigneDetail> lignes;
};

TDemandesPaiement::TDemandesPaiement(TMdDdePaiement& md) : md_(md) {
    md_.SetFactures(this);
    // An invoice stands once in a request: the other rows of the one being edited count too.
    TDataSet& e = *md_.CdsDdePaiement;
    for (int n = 1; n <= kEmplacementsDemande; ++n) {
        TField& f = dpSlot(e, "DF_NUM", n);
        f.OnValidate = [n, controle = std::move(f.OnValidate)](TField& champ) {
            const QString v = champ.AsString();
            if (!v.isEmpty())
                for (int autre = 1; autre <= kEmplacementsDemande; ++autre)
                    if (autre != n &&
                        dpSlot(champ.DataSet(), "DF_NUM", autre).AsString().compare(v, Qt::CaseInsensitive) ==
                            0) {
                        MessageDlgErreur(
                            QStringLiteral("Cette facture est déjà présente dans une demande de paiement"));
                        throw EAbort();
                    }
            if (controle)
                controle(champ);
        };
    }
}

// --- the list

void TDemandesPaiement::Recherche(const FiltresDemandes& filtres, const QString& ordre,
                                  std::optional<std::pair<int, int>> cle) {
    filtres_ = filtres;
    ordre_ = ordre;
    Relire(cle);
}

void TDemandesPaiement::Relire(std::optional<std::pair<int, int>> cle) {
    const ClauseListe c = ClauseRequete(filtres_);
    md_.OuvrirListe(c.where + ordre_, c.parametres);
    TSQuery& l = *md_.TblDdePaiement;
    l.First();
    if (cle && !l.IsEmpty())
        l.Locate(QStringLiteral("ID;ORDER_ID"), QVariantList{cle->first, cle->second});
}

void TDemandesPaiement::RafraichirOuverture() {
    // The service period is that of the interventions of the invoice's lines (by their article).
    static const QString kPeriode = QStringLiteral(
        "FROM INTERVENTIONS I WHERE I.DF_NUM = D.NUMFACTURECLIENT AND I.DF_TYPE = 'FA' AND EXISTS (SELECT 1 "
        "FROM LIGNE_DF L WHERE L.DF_NUM = I.DF_NUM AND L.DF_TYPE = I.DF_TYPE AND L.ART_CODE = I.ART_CODE)");
    EnTransactionPrincipale([] {
        ExecuterParametree(
            QStringLiteral(
                "MERGE INTO SAP_DDE_PAIEMENT S USING (SELECT D.ID, D.ORDER_ID, (SELECT F.DF_DATE FROM "
                "FACTDEV F WHERE F.DF_NUM = D.NUMFACTURECLIENT AND F.DF_TYPE = 'FA' AND F.CLI_CODE = "
                "D.CLI_CODE) AS DF_DATE, (SELECT CAST(CAST(MIN(COALESCE(I.DATE_PRESTA_DEBUT, "
                "I.DATE_PRESTA)) AS DATE) AS TIMESTAMP) ") +
                kPeriode +
                QStringLiteral(") AS DEBUT, (SELECT CAST(CAST(MAX(I.DATE_PRESTA) AS DATE) AS TIMESTAMP) ") +
                kPeriode +
                QStringLiteral(
                    ") AS FIN FROM SAP_DDE_PAIEMENT D WHERE COALESCE(D.STATUTDEMANDE, 1) < 10) N "
                    "ON S.ID = N.ID AND S.ORDER_ID = N.ORDER_ID WHEN MATCHED AND (S.DATEFACTURE IS "
                    "DISTINCT FROM N.DF_DATE OR S.DATEDEBUTEMPLOI IS DISTINCT FROM N.DEBUT OR "
                    "S.DATEFINEMPLOI IS DISTINCT FROM N.FIN) THEN UPDATE SET S.DATEFACTURE = N.DF_DATE, "
                    "S.DATEDEBUTEMPLOI = N.DEBUT, S.DATEFINEMPLOI = N.FIN"),
            {});
    });
}

// --- the reads of an invoice

void TDemandesPaiement::RechercheDateMinDateMax(const QString& numFacture, QDate& debut, QDate& fin) {
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT MIN(COALESCE(I.DATE_PRESTA_DEBUT, I.DATE_PRESTA)) AS DATE_MIN, "
                       "MAX(I.DATE_PRESTA) AS DATE_MAX "
                       "FROM INTERVENTIONS I WHERE I.DF_NUM = :DF_NUM AND I.DF_TYPE = 'FA' AND EXISTS "
                       "(SELECT 1 FROM LIGNE_DF L "
                       "WHERE L.DF_NUM = I.DF_NUM AND L.DF_TYPE = I.DF_TYPE AND L.ART_CODE = I.ART_CODE)"));
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture);
    q.Open();
    debut = dpDate(q.FieldByName(QStringLiteral("DATE_MIN")));
    fin = dpDate(q.FieldByName(QStringLiteral("DATE_MAX")));
}

double TDemandesPaiement::CalculMontantFact(const QString& numFacture, const QString& type) {
    const double m = TMdDdePaiement::MontantFacture(numFacture, type);
    TSQuery& f = *md_.TblFacturesFID;
    f.Close();
    f.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture);
    f.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(type);
    f.Open();
    if (f.IsEmpty() || !ChampVrai(f, "REM_FID"))
        return m;
    const QString u = TexteChamp(f, "DF_TYPE_REMISE_FID");
    const double remise = f.FieldByName(QStringLiteral("DF_REMISE_FID")).AsFloat();
    if (u == QLatin1String("A"))
        return m;
    if (u == QLatin1String("M"))
        return m - remise;
    if (u == QLatin1String("P"))
        return (1 - remise / 100) * m;
    return 0;
}

double TDemandesPaiement::RechercheAcompteVerse(const QString& numFacture) {
    return TMdDdePaiement::MontantPaye(numFacture);
}

QDate TDemandesPaiement::RechercheDateAcompteVerse(const QString& numFacture) {
    return TMdDdePaiement::DateAcompteVerse(numFacture).value_or(QDate());
}

void TDemandesPaiement::FocusNumFacture(int emplacement) {
    if (Focus)
        Focus(emplacement);
}

QDate TDemandesPaiement::RechercherDateFacture(const QString& numFacture) {
    // The invoice whatever its state: a row refreshed keeps its invoice's date.
    return ValeurParametree(
               QStringLiteral("SELECT DF_DATE FROM FACTDEV WHERE DF_NUM = :NUM AND DF_TYPE = 'FA' "
                              "AND CLI_CODE = :CLI"),
               {{QStringLiteral("NUM"), numFacture},
                {QStringLiteral("CLI"), TexteChamp(*md_.CdsDdePaiement, "CLI_CODE")}})
        .toDateTime()
        .date();
}

// --- "CREER"

bool TDemandesPaiement::ClientInscrit(const QString& cliCode) {
    return !ValeurParametree(QStringLiteral("SELECT ID_CLIENT_URSSAF FROM CLI_SAP WHERE CLI_CODE = :C"),
                             {{QStringLiteral("C"), cliCode}})
                .toString()
                .trimmed()
                .isEmpty();
}

bool TDemandesPaiement::FacturesOuvertes(const QString& cliCode) {
    md_.OuvrirFacturesOuvertes(cliCode);
    return !md_.QrRechFactureOuv->IsEmpty();
}

// --- the edit record

void TDemandesPaiement::Initialiser() {
    TDataSet& e = *md_.CdsDdePaiement;
    dpEdition(e);
    THandlerGuard garde;
    for (int n = 1; n <= kEmplacementsDemande; ++n) {
        garde.DetachFieldEvents(dpSlot(e, "DF_NUM", n));
        dpSlot(e, "ORDER_ID", n).SetValue(n);
        dpSlot(e, "DF_NUM", n).SetAsString(QString());
        for (const char* c : {"DATE_FACT", "DATE_DEB_EMPLOI", "DATE_FIN_EMPLOI", "DATE_VERSEMENT_ACOMPTE"})
            dpSlot(e, c, n).Clear();
        dpSlot(e, "ACPTE_VERSE", n).SetValue(0.0);
        dpSlot(e, "MONTANT_TTC", n).SetValue(0.0);
        dpSlot(e, "CONTROLE_DATA", n).SetAsString(n == 1 ? QStringLiteral("T") : QStringLiteral("F"));
    }
}

void TDemandesPaiement::NouvelleDemande(const QString& cliCode) {
    TClientDataSet& e = *md_.CdsDdePaiement;
    if (EnEdition(&e))
        e.Cancel();
    while (!e.IsEmpty()) {
        e.First();
        e.Delete();
    }
    md_.LireCliSAP(cliCode);
    e.Append();
    EcrireChamp(e, "CLI_CODE", cliCode);
    for (const char* c : {"NOMNAISSANCE", "NOMUSAGE", "PRENOMS"})
        EcrireChamp(e, c, TexteChamp(*md_.QrRechCliSAP, c));
    dpSlot(e, "CODE_STATUT", 1).SetValue(1);
    dpSlot(e, "STATUT", 1).SetAsString(kDpCreation);
    Initialiser();
    e.Post();
}

int TDemandesPaiement::ChargerDemande(int id) {
    TSQuery q;
    q.SetSQL(TMdDdePaiement::SqlListe(QStringLiteral("WHERE S.ID = :ID ORDER BY S.ORDER_ID")));
    q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q.Open();
    TClientDataSet& e = *md_.CdsDdePaiement;
    if (EnEdition(&e))
        e.Cancel();
    while (!e.IsEmpty()) {
        e.First();
        e.Delete();
    }
    e.Append();
    Initialiser();
    q.First();
    if (!q.IsEmpty())
        for (const char* c : {"CLI_CODE", "NOMNAISSANCE", "NOMUSAGE", "PRENOMS"})
            EcrireChamp(e, c, TexteChamp(q, c));
    int nb = 1;
    THandlerGuard garde;
    for (int n = 1; n <= kEmplacementsDemande; ++n)
        garde.DetachFieldEvents(dpSlot(e, "DF_NUM", n));
    for (; !q.Eof(); q.Next()) {
        const int n = q.FieldByName(QStringLiteral("ORDER_ID")).AsInteger();
        if (n < 1 || n > kEmplacementsDemande)
            continue;
        dpSlot(e, "DF_NUM", n).SetAsString(TexteChamp(q, "NUMFACTURECLIENT"));
        dpSlot(e, "DATE_FACT", n).SetValue(dpJour(dpDate(q.FieldByName(QStringLiteral("DATEFACTURE")))));
        dpSlot(e, "DATE_DEB_EMPLOI", n)
            .SetValue(dpJour(dpDate(q.FieldByName(QStringLiteral("DATEDEBUTEMPLOI")))));
        dpSlot(e, "DATE_FIN_EMPLOI", n)
            .SetValue(dpJour(dpDate(q.FieldByName(QStringLiteral("DATEFINEMPLOI")))));
        dpSlot(e, "MONTANT_TTC", n).SetValue(q.FieldByName(QStringLiteral("MNTFACTURETTC")).AsFloat());
        dpSlot(e, "ACPTE_VERSE", n).SetValue(q.FieldByName(QStringLiteral("MNTACOMPTE")).AsFloat());
        dpSlot(e, "DATE_VERSEMENT_ACOMPTE", n)
            .SetValue(dpJour(dpDate(q.FieldByName(QStringLiteral("DATEVERSEMENTACOMPTE")))));
        dpSlot(e, "STATUT", n).SetAsString(TexteChamp(q, "LIBSTATUTDEMANDE"));
        dpSlot(e, "CODE_STATUT", n).SetValue(q.FieldByName(QStringLiteral("STATUTDEMANDE")).AsInteger());
        nb = std::max(nb, n);
    }
    // Every row up to the last used is shown, an empty one among them too.
    for (int n = 1; n <= nb; ++n)
        dpSlot(e, "CONTROLE_DATA", n).SetAsString(QStringLiteral("T"));
    e.Post();
    return nb;
}

int TDemandesPaiement::CodeStatut(int n) const {
    return dpSlot(*md_.CdsDdePaiement, "CODE_STATUT", n).AsInteger();
}

bool TDemandesPaiement::EnUsage(int n) const {
    return n == 1 || dpSlot(*md_.CdsDdePaiement, "CONTROLE_DATA", n).AsString() != QLatin1String("F");
}

QString TDemandesPaiement::NumFacture(int n) const {
    return dpSlot(*md_.CdsDdePaiement, "DF_NUM", n).AsString();
}

int TDemandesPaiement::AjouterLigne(int nbLignes) {
    if (nbLignes >= kEmplacementsDemande) {
        MessageDlgErreur(
            QStringLiteral("Le maximum de lignes (10) est atteint, vous ne pouvez pas ajouter de ligne "
                           "supplémentaire"));
        return nbLignes;
    }
    const int n = nbLignes + 1;
    TDataSet& e = *md_.CdsDdePaiement;
    dpEdition(e);
    dpSlot(e, "CONTROLE_DATA", n).SetAsString(QStringLiteral("T"));
    return n;
}

void TDemandesPaiement::ViderEmplacement(int n, int codeStatut, const QString& statut) {
    TDataSet& e = *md_.CdsDdePaiement;
    THandlerGuard garde;
    garde.DetachFieldEvents(dpSlot(e, "DF_NUM", n));
    dpSlot(e, "ORDER_ID", n).SetValue(n);
    dpSlot(e, "DF_NUM", n).SetAsString(QString());
    for (const char* c : {"DATE_FACT", "DATE_DEB_EMPLOI", "DATE_FIN_EMPLOI", "DATE_VERSEMENT_ACOMPTE"})
        dpSlot(e, c, n).Clear();
    dpSlot(e, "MONTANT_TTC", n).SetValue(0.0);
    dpSlot(e, "ACPTE_VERSE", n).SetValue(0.0);
    dpSlot(e, "CODE_STATUT", n).SetValue(codeStatut);
    dpSlot(e, "STATUT", n).SetAsString(statut);
    dpSlot(e, "CONTROLE_DATA", n).SetAsString(QStringLiteral("F"));
}

int TDemandesPaiement::RetirerDerniereLigne(int nbLignes) {
    if (nbLignes <= 1) {
        MessageDlgErreur(QStringLiteral("Vous ne pouvez pas supprimer première ligne"));
        return nbLignes;
    }
    // The URSSAF holds the invoice of that row: its request cannot do without it.
    if (CodeStatut(nbLignes) >= kStatutConnuUrssaf && !NumFacture(nbLignes).isEmpty()) {
        MessageDlgErreur(kDpIntegree);
        return nbLignes;
    }
    TDataSet& e = *md_.CdsDdePaiement;
    dpEdition(e);
    ViderEmplacement(nbLignes, 1, kDpCreation);
    e.Post();
    return nbLignes - 1;
}

void TDemandesPaiement::CopierEmplacement(int de, int vers) {
    TDataSet& e = *md_.CdsDdePaiement;
    THandlerGuard garde;
    garde.DetachFieldEvents(dpSlot(e, "DF_NUM", vers));
    for (const char* c : {"DF_NUM", "DATE_FACT", "DATE_DEB_EMPLOI", "DATE_FIN_EMPLOI", "MONTANT_TTC",
                          "ACPTE_VERSE", "DATE_VERSEMENT_ACOMPTE", "CODE_STATUT", "STATUT", "CONTROLE_DATA"})
        dpSlot(e, c, vers).SetValue(dpSlot(e, c, de).Value());
}

int TDemandesPaiement::SupprimerLigne(int r, int nbLignes) {
    if (r < 1 || r > kEmplacementsDemande)
        return nbLignes;
    if (CodeStatut(r) >= kStatutConnuUrssaf && !NumFacture(r).isEmpty()) {
        MessageDlgErreur(kDpIntegree);
        return nbLignes;
    }
    TDataSet& e = *md_.CdsDdePaiement;
    dpEdition(e);
    for (int n = r; n < kEmplacementsDemande; ++n)
        CopierEmplacement(n + 1, n);
    ViderEmplacement(kEmplacementsDemande, 0, QString());
    return std::max(1, nbLignes - 1);
}

void TDemandesPaiement::RemplirLigne(int n, const QString& numFacture, const QDate& dateFacture,
                                     const QString& cliCode) {
    TDataSet& e = *md_.CdsDdePaiement;
    dpEdition(e);
    // The slot check fills the row, or refuses the invoice and ends here.
    dpSlot(e, "DF_NUM", n).SetAsString(numFacture);
    dpSlot(e, "DATE_FACT", n).SetValue(dpJour(dateFacture));
    md_.LireCliSAP(cliCode);
    for (const char* c : {"NOMNAISSANCE", "NOMUSAGE", "PRENOMS"})
        EcrireChamp(e, c, TexteChamp(*md_.QrRechCliSAP, c));
}

// --- writing

TDemandesPaiement::Ecriture TDemandesPaiement::Construire(int n, bool relireAcompte) {
    TDataSet& e = *md_.CdsDdePaiement;
    Ecriture w;
    w.n = n;
    w.numero = dpSlot(e, "DF_NUM", n).AsString();
    w.cliCode = TexteChamp(e, "CLI_CODE");
    md_.LireCliSAP(w.cliCode);
    const TSQuery& c = *md_.QrRechCliSAP;
    w.idClient = TexteChamp(c, "ID_CLIENT_URSSAF");
    w.nomNaissance = TexteChamp(c, "NOMNAISSANCE");
    w.prenoms = TexteChamp(c, "PRENOMS");
    const TField& naissance = c.FieldByName(QStringLiteral("DATENAISSANCE"));
    w.naissance = naissance.IsNull() ? QVariant() : QVariant(naissance.AsDateTime());
    w.dateFacture = dpDate(dpSlot(e, "DATE_FACT", n));
    w.debut = dpDate(dpSlot(e, "DATE_DEB_EMPLOI", n));
    w.fin = dpDate(dpSlot(e, "DATE_FIN_EMPLOI", n));
    w.ttc = dpSlot(e, "MONTANT_TTC", n).AsFloat();
    if (relireAcompte) {
        w.acompte = RechercheAcompteVerse(w.numero);
        w.dateAcompte = RechercheDateAcompteVerse(w.numero);
    } else {
        w.acompte = dpSlot(e, "ACPTE_VERSE", n).AsFloat();
        w.dateAcompte = dpDate(dpSlot(e, "DATE_VERSEMENT_ACOMPTE", n));
    }
    md_.LireLignes(w.numero, QStringLiteral("FA"));
    TSQuery& l = *md_.TblLigneDF;
    for (l.First(); !l.Eof(); l.Next()) {
        const double q = l.FieldByName(QStringLiteral("ART_QTE")).AsFloat();
        // A line of no quantity has no unit price: nothing of it is asked for.
        if (q == 0)
            continue;
        const TField& remise = l.FieldByName(QStringLiteral("DF_MNT_HT_REMISE"));
        const double net =
            remise.IsNull() ? l.FieldByName(QStringLiteral("DF_MNT_LIG")).AsFloat() : remise.AsFloat();
        LigneDetail d;
        d.activite = TexteChamp(l, "CODE_ACTIVITE").left(6);
        d.nature = TexteChamp(l, "CODE_NATURE");
        d.unite = TexteChamp(l, "UNITE");
        d.quantite = q;
        d.unitaire = arrondi(net / q, 3);
        d.montant = arrondi(net, 2);
        d.complement1 = TexteChamp(l, "ART_LIBCOURT").left(50);
        d.complement2 = NumeroSAP(w.numero, TexteChamp(l, "ART_CODE"), QStringLiteral("FA"),
                                  l.FieldByName(QStringLiteral("DF_NB_LIG")).AsInteger())
                            .left(50);
        w.lignes << d;
    }
    return w;
}

void TDemandesPaiement::Ajouter(int id, const Ecriture& w, const QVariant& envoi) {
    TSQuery& t = *md_.TblDdePaiement;
    t.Append();
    EcrireChamp(t, "ID", id);
    EcrireChamp(t, "ORDER_ID", w.n);
    EcrireChamp(t, "IDCLIENT", w.idClient);
    EcrireChamp(t, "CLI_CODE", w.cliCode);
    EcrireChamp(t, "DATENAISSANCECLIENT", w.naissance);
    EcrireChamp(t, "NUMFACTURECLIENT", w.numero);
    EcrireChamp(t, "DATEFACTURE", dpJour(w.dateFacture));
    EcrireChamp(t, "DATEDEBUTEMPLOI", dpJour(w.debut));
    EcrireChamp(t, "DATEFINEMPLOI", dpJour(w.fin));
    EcrireChamp(t, "MNTACOMPTE", w.acompte);
    EcrireChamp(t, "DATEVERSEMENTACOMPTE", dpJour(w.dateAcompte));
    // A request carries no VAT: the amount without tax is the amount with tax.
    EcrireChamp(t, "MNTFACTURETTC", w.ttc);
    EcrireChamp(t, "MNTFACTUREHT", w.ttc);
    EcrireChamp(t, "NOMNAISSANCE", w.nomNaissance.left(100));
    EcrireChamp(t, "PRENOMS", w.prenoms.left(80));
    // A sending not yet confirmed keeps its mark: the invoice is looked for at the URSSAF first.
    if (envoi.isValid() && !envoi.isNull())
        EcrireChamp(t, "DATE_ENVOI_DEMANDE", envoi);
    t.Post();
    TSQuery& d = *md_.TblDdePaiementDetail;
    int ordre = 1;
    for (const LigneDetail& l : w.lignes) {
        d.Append();
        EcrireChamp(d, "ID", id);
        EcrireChamp(d, "ORDER_ID", w.n);
        EcrireChamp(d, "ORDER_ID_DETAIL", ordre++);
        EcrireChamp(d, "CODE_ACTIVITE", l.activite);
        EcrireChamp(d, "CODE_NATURE", l.nature);
        EcrireChamp(d, "QUANTITE", l.quantite);
        EcrireChamp(d, "UNITE", l.unite);
        EcrireChamp(d, "MNTUNITAIRETTC", l.unitaire);
        EcrireChamp(d, "MNTPRESTATIONTTC", l.montant);
        EcrireChamp(d, "MNTPRESTATIONHT", l.montant);
        EcrireChamp(d, "MNTPRESTATIONTVA", 0.0);
        EcrireChamp(d, "COMPLEMENT1", l.complement1);
        EcrireChamp(d, "COMPLEMENT2", l.complement2);
        d.Post();
    }
}

void TDemandesPaiement::Deplacer(int id, int de, int vers) {
    for (const char* table : {"SAP_DDE_PAIEMENT_DETAIL_2", "SAP_DDE_PAIEMENT"})
        ExecuterParametree(
            QStringLiteral("UPDATE %1 SET ORDER_ID = :VERS WHERE ID = :ID AND ORDER_ID = :DE")
                .arg(QLatin1String(table)),
            {{QStringLiteral("ID"), id}, {QStringLiteral("DE"), de}, {QStringLiteral("VERS"), vers}});
}

int TDemandesPaiement::Enregistrer(ModeDemande mode, int idModif, std::pair<int, int>* derniere) {
    if (mode == ModeDemande::Visualisation)
        return 0;
    TDataSet& e = *md_.CdsDdePaiement;
    if (EnEdition(&e))
        e.Post();
    // Everything read and checked first (an approval number refused stops before any write).
    QList<Ecriture> ecritures;
    for (int n = 1; n <= kEmplacementsDemande; ++n)
        if (!NumFacture(n).isEmpty())
            ecritures << Construire(n, false);
    if (mode == ModeDemande::Creation && ecritures.isEmpty())
        return 0;
    // The rows are written through the list, which the window keeps open.
    if (!md_.TblDdePaiement->Active())
        Relire();
    int id = mode == ModeDemande::Creation ? 0 : idModif;
    int dernier = 0;
    EtapesEnregistrement etapes;
    etapes.avant = [&] {
        if (id == 0)
            id = TMdDdePaiement::ProchainIdDemande();
        const QList<DpStockee> stockees =
            mode == ModeDemande::Creation ? QList<DpStockee>() : dpLireStockees(id);
        QHash<QString, DpStockee> tenues; // held by the URSSAF, by invoice
        QHash<QString, QVariant> envois;  // the sending date of the rows not yet confirmed
        for (const DpStockee& s : stockees) {
            if (s.statut >= kStatutConnuUrssaf) {
                tenues.insert(s.numero, s);
                continue;
            }
            envois.insert(s.numero, s.envoi);
            TMdDdePaiement::SupprimerFactureDemande(id, s.ordre);
        }
        // A held invoice stays as it is, in the row the page shows it now (moved in two steps,
        // so that no two rows share an order meanwhile).
        QList<std::pair<int, int>> deplacements;
        for (const Ecriture& w : ecritures)
            if (const auto t = tenues.constFind(w.numero); t != tenues.constEnd() && t->ordre != w.n)
                deplacements << std::pair{t->ordre, w.n};
        for (const auto& [de, vers] : deplacements)
            Deplacer(id, de, de + 100);
        for (const auto& [de, vers] : deplacements)
            Deplacer(id, de + 100, vers);
        md_.OuvrirDetail(id);
        for (const Ecriture& w : ecritures) {
            if (tenues.contains(w.numero))
                continue;
            Ajouter(id, w, envois.value(w.numero));
            dernier = w.n;
        }
    };
    try {
        md_.ValiderDdePaiement(etapes);
    } catch (...) {
        // What was built must not reach the database with a later save.
        Annuler({md_.TblDdePaiement, md_.TblDdePaiementDetail});
        throw;
    }
    if (derniere)
        *derniere = {id, dernier};
    return id;
}

void TDemandesPaiement::Rafraichir(int idModif) {
    TDataSet& e = *md_.CdsDdePaiement;
    QList<Ecriture> ecritures;
    for (int n = 1; n <= kEmplacementsDemande; ++n) {
        const QString num = NumFacture(n);
        if (num.isEmpty() || CodeStatut(n) >= kStatutConnuUrssaf)
            continue;
        dpEdition(e);
        QDate debut, fin;
        RechercheDateMinDateMax(num, debut, fin);
        dpSlot(e, "DATE_DEB_EMPLOI", n).SetValue(dpJour(debut));
        dpSlot(e, "DATE_FIN_EMPLOI", n).SetValue(dpJour(fin));
        dpSlot(e, "DATE_FACT", n).SetValue(dpJour(RechercherDateFacture(num)));
        dpSlot(e, "MONTANT_TTC", n).SetValue(CalculMontantFact(num, QStringLiteral("FA")));
        e.Post();
        ecritures << Construire(n, true);
    }
    if (ecritures.isEmpty())
        return;
    if (!md_.TblDdePaiement->Active())
        Relire();
    QSet<QString> numeros;
    QSet<int> ordres;
    for (const Ecriture& w : ecritures) {
        numeros.insert(w.numero);
        ordres.insert(w.n);
    }
    EtapesEnregistrement etapes;
    etapes.avant = [&] {
        QHash<QString, QVariant> envois;
        for (const DpStockee& s : dpLireStockees(idModif)) {
            if (s.statut >= kStatutConnuUrssaf || (!numeros.contains(s.numero) && !ordres.contains(s.ordre)))
                continue;
            envois.insert(s.numero, s.envoi);
            TMdDdePaiement::SupprimerFactureDemande(idModif, s.ordre);
        }
        md_.OuvrirDetail(idModif);
        for (const Ecriture& w : ecritures) {
            Ajouter(idModif, w, envois.value(w.numero));
        }
    };
    try {
        md_.ValiderDdePaiement(etapes);
    } catch (...) {
        Annuler({md_.TblDdePaiement, md_.TblDdePaiementDetail});
        throw;
    }
}

void TDemandesPaiement::CorrigerIdentifiantHistorique() {
    TSQuery& l = *md_.TblDdePaiement;
    TSQuery& h = *md_.QrSAPDdePaiementRetour;
    if (l.IsEmpty() || !h.Active() || !TexteChamp(l, "IDDEMANDEPAIEMENT").trimmed().isEmpty())
        return;
    for (h.First(); !h.Eof(); h.Next()) {
        const QString id = TexteChamp(h, "IDDEMANDEDEPAIEMENT").trimmed();
        if (id.isEmpty())
            continue;
        l.Edit();
        EcrireChamp(l, "IDDEMANDEPAIEMENT", id);
        l.Post();
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {&l});
        return;
    }
}

void TDemandesPaiement::Supprimer() {
    TSQuery& l = *md_.TblDdePaiement;
    if (l.IsEmpty())
        return;
    const int id = l.FieldByName(QStringLiteral("ID")).AsInteger();
    EnTransactionPrincipale([id] {
        // One invoice held by the URSSAF is enough: the request is its as well.
        if (!ValeurParametree(QStringLiteral("SELECT FIRST 1 1 FROM SAP_DDE_PAIEMENT WHERE ID = :ID AND "
                                             "COALESCE(STATUTDEMANDE, 1) NOT IN (1, 2)"),
                              {{QStringLiteral("ID"), id}})
                 .isNull()) {
            MessageDlgErreur(
                QStringLiteral("Suppression impossible d'une demande de paiement qui a été intégrée au "
                               "système d'information de l'Urssaf"));
            throw EAbort();
        }
        TMdDdePaiement::SupprimerDemande(id);
    });
    Relire(std::pair{id, 1});
}

// --- sending

bool TDemandesPaiement::Transmettre(TClientUrssaf& client, const SortieEnvoi& sortie) {
    TSQuery& l = *md_.TblDdePaiement;
    if (l.IsEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucune demande de paiement ne peut être transmise, veuillez créer une "
                           "demande de paiement"));
        throw EAbort();
    }
    const std::unique_ptr<JetonOperation> jeton = client.JetonUrssafOuAbandon(
        QStringLiteral("Vous devez renseigner dans le paramétrage des services à la personne votre "
                       "client-id et client-secret fournis par l'Urssaf"),
        QStringLiteral(" Abandon de l'envoi de la demande"));
    md_.LireCliSAP(TexteChamp(l, "CLI_CODE"));
    const QString idClient = TexteChamp(*md_.QrRechCliSAP, "ID_CLIENT_URSSAF").trimmed();
    if (idClient.isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Votre client n'a pas encore été inscrit au service, vous devez procéder à "
                           "son inscription avant d'envoyer des demandes de paiement le concernant"));
        throw EAbort();
    }
    const QDate naissance =
        md_.QrRechCliSAP->FieldByName(QStringLiteral("DATENAISSANCE")).AsDateTime().date();
    const int choix =
        MessageDlgInfoAsk_3Btn(QStringLiteral("Voulez-vous transmettre toutes les demandes non envoyées "
                                              "ou uniquement celle sélectionnée dans le tableau"),
                               QString(), QStringLiteral("Toutes"), QStringLiteral("Sélection"));
    if (choix == 1) {
        if (!TexteChamp(l, "IDDEMANDEPAIEMENT").trimmed().isEmpty()) {
            MessageDlgErreur(
                QStringLiteral("Votre demande de paiement a déjà été envoyée, veuillez sélectionner une "
                               "autre demande de paiement"));
            throw EAbort();
        }
        client.EnvoiDdePaiement(*jeton, idClient, naissance, l.FieldByName(QStringLiteral("ID")).AsInteger());
        return true;
    }
    if (choix != 0)
        return false;
    const QString journal = appel_urssaf::NouveauJournal(NomsLogTaches::EnvoiDemandes);
    appel_urssaf::EnTeteJournal(journal,
                                QStringLiteral(" DEBUT DU TRAITEMENT D'ENVOI DES DEMANDES DE PAIEMENT"));
    // The list has one row per invoice: a request goes once per run, with all its invoices not
    // sent, in the order the list shows the requests.
    QSet<int> envoyees;
    for (l.First(); !l.Eof(); l.Next()) {
        const int id = l.FieldByName(QStringLiteral("ID")).AsInteger();
        if (envoyees.contains(id) || !TexteChamp(l, "IDDEMANDEPAIEMENT").trimmed().isEmpty())
            continue;
        md_.LireCliSAP(TexteChamp(l, "CLI_CODE"));
        const QString idRow = TexteChamp(*md_.QrRechCliSAP, "ID_CLIENT_URSSAF").trimmed();
        if (idRow.isEmpty())
            continue;
        envoyees.insert(id);
        client.EnvoiDdePaiementMasse(
            *jeton, idRow, journal,
            md_.QrRechCliSAP->FieldByName(QStringLiteral("DATENAISSANCE")).AsDateTime().date(), id);
    }
    if (MessageDlgInfoAsk(
            QStringLiteral("Voulez-vous visualiser les résultats de l'envoi de vos demandes de paiement"),
            QString()) &&
        sortie.resultats)
        sortie.resultats(
            QStringLiteral("Erreur(s) rencontrée(s) lors de la transmission de votre demande de paiement"),
            journal);
    return true;
}
