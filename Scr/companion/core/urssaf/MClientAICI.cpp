#include "companion/core/urssaf/MClientAICI.h"

#include "common/core/AccesChamps.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"

#include <QHash>

QString LibelleEtatCompte(const QString& statutCodeDp) {
    static const QHash<QString, QString> libelles = {
        {QStringLiteral("APPAREILLAGE_VALIDE"), QStringLiteral("1- Compte activé")},
        {QStringLiteral("APPAREILLAGE_EC"), QStringLiteral("2- En cours de traitement Urssaf")},
        {QStringLiteral("APPAREILLAGE_NF"), QStringLiteral("3- En attente activation par le particulier")},
        {QStringLiteral("PARTICULIER_BLOQUE"), QStringLiteral("4 - Compte bloqué")},
        {QStringLiteral("PARTICULIER_INCONNU"), QStringLiteral("5- Particulier Inconnu")}};
    return libelles.value(statutCodeDp.trimmed());
}

TMdClientAICI::TMdClientAICI(QObject* parent)
    : QObject(parent), QrClient(new TSQuery(this)), QrCliSAP(new TSQuery(this)),
      DsClient(new TSDataSource(this)), DsCliSAP(new TSDataSource(this)),
      ordre_(ClauseTri(QStringLiteral("CLI_CODE"), false)) {
    setObjectName(QStringLiteral("MdClientAICI"));
    QrClient->setObjectName(QStringLiteral("QrClient"));
    QrCliSAP->setObjectName(QStringLiteral("QrCliSAP"));
    DsClient->setObjectName(QStringLiteral("DsClient"));
    DsCliSAP->setObjectName(QStringLiteral("DsCliSAP"));
    DsClient->SetDataSet(QrClient);
    DsCliSAP->SetDataSet(QrCliSAP);
    QrClient->CreateField(QStringLiteral("COMPTE"), TFieldType::ftString, 1, TFieldKind::fkCalculated);
    QrClient->CreateField(QStringLiteral("CODE_STATUT"), TFieldType::ftString, 50, TFieldKind::fkCalculated);
    QrClient->OnCalcFields = [](TDataSet& ds) {
        EcrireChamp(ds, "COMPTE",
                    TexteChamp(ds, "STATUT_DP").trimmed() == QLatin1String("OK") ? QStringLiteral("T")
                                                                                 : QStringLiteral("F"));
        EcrireChamp(ds, "CODE_STATUT", LibelleEtatCompte(TexteChamp(ds, "STATUT_CODE_DP")));
    };
    QrCliSAP->SetSQL(QStringLiteral("SELECT * FROM CLI_SAP WHERE CLI_CODE = :CLI_CODE"));
}

QString TMdClientAICI::ModeleListe() {
    // A blank identifier is no registration: the comparison ignores trailing blanks.
    return QStringLiteral(
        "SELECT C.CLI_CODE, C.CLI_RAISOC, A.CLI_CP, A.CLI_VILLE, S.STATUT_DP, S.DATE_DP, S.STATUT_CODE_DP, "
        "IIF(COALESCE(S.ID_CLIENT_URSSAF, '') <> '', 'T', 'F') AS INSCRIT "
        "FROM CLIENT C JOIN CLI_ADR A ON A.CLI_CODE = C.CLI_CODE JOIN CLI_SAP S ON S.CLI_CODE = C.CLI_CODE "
        "WHERE COALESCE(S.ID_CLIENT_URSSAF, '') <> '' %1 %2");
}

QString TMdClientAICI::ClauseTri(const QString& champ, bool descendant) {
    static const QHash<QString, QString> colonnes = {
        {QStringLiteral("CLI_CODE"), QStringLiteral("C.CLI_CODE")},
        {QStringLiteral("CLI_RAISOC"), QStringLiteral("C.CLI_RAISOC")},
        {QStringLiteral("COMPTE"), QStringLiteral("S.STATUT_DP")},
        {QStringLiteral("STATUT_DP"), QStringLiteral("S.STATUT_DP")},
        {QStringLiteral("DATE_DP"), QStringLiteral("S.DATE_DP")},
        {QStringLiteral("CODE_STATUT"), QStringLiteral("S.STATUT_CODE_DP")},
        {QStringLiteral("STATUT_CODE_DP"), QStringLiteral("S.STATUT_CODE_DP")}};
    // Only the listed columns reach the statement.
    const QString colonne = colonnes.value(champ.toUpper(), QStringLiteral("C.CLI_CODE"));
    return QStringLiteral(" Order By ") + colonne + (descendant ? QStringLiteral(" DESC") : QString());
}

void TMdClientAICI::Recherche(const QString& code, const QString& raisoc, const QString& ordre) {
    code_ = code;
    raisoc_ = raisoc;
    ordre_ = ordre;
    QString filtre;
    QVariantMap parametres;
    // The text as typed, its case changed: a quote or a wildcard in it is matched as itself; the
    // pattern is longer than the column, hence its own type.
    if (!code.trimmed().isEmpty()) {
        filtre += QStringLiteral(" AND UPPER(C.CLI_CODE) LIKE CAST(:RECH_CODE AS VARCHAR(250)) ESCAPE '!'");
        parametres.insert(QStringLiteral("RECH_CODE"), MotifContient(code.toUpper()));
    }
    if (!raisoc.trimmed().isEmpty()) {
        filtre +=
            QStringLiteral(" AND LOWER(C.CLI_RAISOC) LIKE CAST(:RECH_RAISOC AS VARCHAR(250)) ESCAPE '!'");
        parametres.insert(QStringLiteral("RECH_RAISOC"), MotifContient(raisoc.toLower()));
    }
    QrClient->Close();
    QrClient->SetSQL(ModeleListe().arg(filtre, ordre));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        QrClient->ParamByName(it.key()).SetAsString(it.value().toString());
    QrClient->Open();
    QrClient->First();
}

void TMdClientAICI::Rafraichir(const QString& cliCode) {
    if (!QrClient->Active()) {
        Recherche(code_, raisoc_, ordre_);
        return;
    }
    if (!cliCode.isEmpty() && !QrClient->IsEmpty() && TexteChamp(*QrClient, "CLI_CODE") != cliCode)
        QrClient->Locate(QStringLiteral("CLI_CODE"), cliCode);
    Refreshe(*QrClient, {QStringLiteral("CLI_CODE")});
}

QStringList TMdClientAICI::CodesListe() const {
    QStringList codes;
    if (!QrClient->Active())
        return codes;
    // The grid is held off meanwhile, and the list is left on its first row.
    QrClient->DisableControls();
    for (QrClient->First(); !QrClient->Eof(); QrClient->Next())
        codes << TexteChamp(*QrClient, "CLI_CODE");
    QrClient->First();
    QrClient->EnableControls();
    return codes;
}

void TMdClientAICI::LireCliSAP(const QString& cliCode) {
    QrCliSAP->Close();
    QrCliSAP->ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    QrCliSAP->Open();
}
