#include "companion/core/urssaf/MDdeLstFacturesSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/LogTaches.h"
#include "common/core/ParamEditeur.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "personalservices/core/MFacturesSP.h"
#include "platform/data/Field.h"
#include "sales/core/TransactionPrincipale.h"
#include "settings/core/ComposantsModule.h"

const QString kSqlFacturesDemande = QStringLiteral(
    "SELECT F.*, C.CIV_PRO, C.CODE_CIV, C.LIB_CIV, C.PRG_FIDELITE FROM FACTDEV F LEFT OUTER JOIN CIVILITES C "
    "ON "
    "F.COD_CIV = C.CODE_CIV WHERE F.DF_TYPE = 'FA' AND F.DF_REGLEE = 'F' AND F.DF_ANNULEE = 'F' AND "
    "F.CLI_CODE = "
    ":CLI_CODE AND F.DF_DATE >= :DATE_DEB AND F.DF_DATE < DATEADD(1 DAY TO CAST(:DATE_FIN AS DATE)) AND "
    "EXISTS "
    "(SELECT 1 FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE AND L.SERV_PERS = 'T') "
    "AND NOT "
    "EXISTS (SELECT 1 FROM SAP_DDE_PAIEMENT S WHERE S.NUMFACTURECLIENT = F.DF_NUM) ORDER BY F.DF_NUM DESC");

TMdDdeLstFacturesSP::TMdDdeLstFacturesSP(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdDdeLstFacturesSP"));
    TblLigDF = CreerRequete(
        this, "TblLigDF",
        QStringLiteral(
            "SELECT L.DF_NUM, L.DF_TYPE, L.DF_LIG, L.ART_CODE, L.ART_QTE, (SELECT SUM(I.INT_DUREE) FROM "
            "INTERVENTIONS I WHERE I.DF_NUM = L.DF_NUM AND I.DF_TYPE = L.DF_TYPE AND I.DF_LIG = L.DF_LIG "
            "AND I.ART_CODE = L.ART_CODE) AS SOMME FROM LIGNE_DF L WHERE L.DF_NUM = :DF_NUM AND "
            "L.DF_TYPE = :DF_TYPE AND L.SERV_PERS = 'T' ORDER BY L.DF_LIG"));
}

void TMdDdeLstFacturesSP::Recherche_Factures(TSQuery& liste, const QString& cliCode, const QDate& debut,
                                             const QDate& fin) {
    liste.Close();
    liste.SetSQL(kSqlFacturesDemande);
    liste.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    liste.ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(debut, QTime(0, 0)));
    liste.ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(fin, QTime(0, 0)));
    liste.Open();
    liste.FieldByName(QStringLiteral("DF_MONTANT")).SetDisplayFormat(QStringLiteral("### ##0.00"));
    for (const char* c : {"DF_DATE", "DF_DATE_REGLEE"})
        liste.FieldByName(QLatin1String(c)).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    liste.First();
}

TMdDdeLstFacturesSP::Verification
TMdDdeLstFacturesSP::Verifier(const QString& numFacture, const QString& type, const QDateTime& moment) {
    // The interventions of the invoice checked, the only ones the check reads.
    EnTransactionPrincipale([&] { Bdd::MAJ_INTERVENTIONS_FACTURE({.DF_NUM = numFacture}); });
    TJournalSP journal(moment);
    journal.Entete();
    TSQuery& l = *TblLigDF;
    l.Close();
    l.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numFacture);
    l.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(type);
    l.Open();
    for (l.First(); !l.Eof(); l.Next()) {
        const double qte = l.FieldByName(QStringLiteral("ART_QTE")).AsFloat();
        const double somme = l.FieldByName(QStringLiteral("SOMME")).AsFloat();
        if (QuantitesDifferentes(qte, somme))
            journal.Erreur(QStringLiteral("Facture N° ") + numFacture + QStringLiteral(" - ") +
                           TexteEcartLigne(l.FieldByName(QStringLiteral("DF_LIG")).AsInteger(),
                                           TexteChamp(l, "ART_CODE"), qte, somme));
    }
    // The conclusion names the invoice, and whom to ask when it has errors.
    const int n = journal.Erreurs();
    QString fin;
    if (n == 0)
        fin = QStringLiteral("Aucune erreur détectée pour la facture N° ") + numFacture;
    else if (n == 1)
        fin = QStringLiteral(
                  "1 erreur détectée, veuillez la corriger dans l'application de gestion ou contacter "
                  "Brevalis à ") +
              AdresseContactBrevalis();
    else
        fin = QString::number(n) +
              QStringLiteral(
                  " erreurs ont été détectées, veuillez les corriger dans l'application de gestion ou "
                  "contacter Brevalis à ") +
              AdresseContactBrevalis();
    LogLineArticle(journal.Fichier(), fin);
    return {journal.Fichier(), n};
}
