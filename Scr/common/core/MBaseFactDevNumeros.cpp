// Next numbers of the document types and new codes of the central data module.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "settings/objects/TParamGeneraux.h"

namespace {
const char* const kMsgNumFacture =
    "Calcul impossible du numéro de facture, vous allez être redirigé vers la saisie "
    "manuelle du numéro de facture";
const char* const kMsgNumContrat =
    "Calcul impossible du numéro de contrat, vous allez être redirigé vers la saisie "
    "manuelle du numéro de contrat";
const char* const kMsgNumAvoir =
    "Calcul impossible du numéro de bon de l'avoir, vous allez être redirigé vers la "
    "saisie manuelle du numéro de l'avoir";
const char* const kMsgNumAvoirAcompte =
    "Calcul impossible du numéro de l'avoir d'acompte, vous allez être redirigé "
    "vers la saisie manuelle du numéro de l'avoir d'acompte.";
const char* const kMsgNumAcompte =
    "Calcul impossible du numéro de la facture d'acompte, vous allez être redirigé "
    "vers la saisie manuelle du numéro de l'acompte";
const char* const kMsgNumBdcFou =
    "Calcul impossible du numéro de bon de commande fournisseur, vous allez être "
    "redirigé vers la saisie manuelle du numéro de bon de commande fournisseur";

QStringList numerosColonne(TSQuery& q) {
    QStringList l;
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        l << q.Fields()[0]->AsString();
    q.Close();
    return l;
}
} // namespace

// Numbers are searched over every row of the header table whose number starts with the
// expanded pattern, whatever its type: two types may share a pattern (credit notes and credit
// notes on deposits do by default) and no two documents of one table may share a number.
QString TMdBaseFactDev::prochainNumero(const QString& colonneModele, const QString& table,
                                       const QString& colonneNumero, const QString& condition,
                                       const QDate& dateDoc, const QString& messageErreur) {
    TSQuery& pref = Requete(QStringLiteral("QrRechPref"));
    pref.Close();
    pref.Open();
    const QString modele =
        colonneModele.isEmpty() || pref.IsEmpty() ? QString() : pref.FieldByName(colonneModele).AsString();
    pref.Close();

    TSQuery& q = Requete(QStringLiteral("QrRechNbFact"));
    q.Close();
    q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE %1 STARTING WITH :PREFIXE%3 ORDER BY %1")
                 .arg(colonneNumero, table, condition));
    q.ParamByName(QStringLiteral("PREFIXE")).SetAsString(DeveloppeModeleNumero(modele, dateDoc));
    const auto numero = NumeroSuivant(modele, dateDoc, numerosColonne(q));
    if (!numero) {
        MessageDlgErreur(messageErreur);
        return {};
    }
    return *numero;
}

QString TMdBaseFactDev::Num_Fact(const QString& typeDoc, const QDate& dateDoc) {
    if (typeDoc == QLatin1String("CO"))
        return prochainNumero(QStringLiteral("PREF_CONTRAT"), QStringLiteral("CONTRATS"),
                              QStringLiteral("DF_NUM_CO"), {}, dateDoc, QString::fromUtf8(kMsgNumContrat));
    QString colonne;
    if (typeDoc == QLatin1String("FA"))
        colonne = QStringLiteral("PREF_FACT");
    else if (typeDoc == QLatin1String("DV"))
        colonne = QStringLiteral("PREF_DEV");
    else if (typeDoc == QLatin1String("BC"))
        colonne = QStringLiteral("PREF_BDC");
    else if (typeDoc == QLatin1String("AV") || typeDoc == QLatin1String("AA"))
        colonne = QStringLiteral("PREF_FACT_AV");
    return prochainNumero(colonne, QStringLiteral("FACTDEV"), QStringLiteral("DF_NUM"), {}, dateDoc,
                          QString::fromUtf8(kMsgNumFacture));
}

QString TMdBaseFactDev::Num_Fact_AV(const QDate& dateDoc) {
    return prochainNumero(QStringLiteral("PREF_FACT_AV"), QStringLiteral("FACTDEV"), QStringLiteral("DF_NUM"),
                          {}, dateDoc, QString::fromUtf8(kMsgNumAvoir));
}

QString TMdBaseFactDev::Num_Fact_AA(const QDate& dateDoc) {
    return prochainNumero(QStringLiteral("PREF_FACT_AA"), QStringLiteral("FACTDEV"), QStringLiteral("DF_NUM"),
                          {}, dateDoc, QString::fromUtf8(kMsgNumAvoirAcompte));
}

QString TMdBaseFactDev::Num_Fact_AC(const QDate& dateDoc) {
    return prochainNumero(QStringLiteral("PREF_FACT_D"), QStringLiteral("FACTACT"), QStringLiteral("DF_NUM"),
                          {}, dateDoc, QString::fromUtf8(kMsgNumAcompte));
}

QString TMdBaseFactDev::Num_BdC_Fou(const QDate& dateDoc) {
    return prochainNumero(QStringLiteral("PREF_BDC_FOU"), QStringLiteral("FOU_BDC"), QStringLiteral("DF_NUM"),
                          QStringLiteral(" AND DF_TYPE = 'CF'"), dateDoc, QString::fromUtf8(kMsgNumBdcFou));
}

QString TMdBaseFactDev::NouveauCodeClient() {
    const TParamGeneraux* pg = ParamGene;
    const bool prefixes = pg->PrefCli();
    const QString prefixe = prefixes ? pg->PrefCliVal() : QString();
    TSQuery& q = Requete(QStringLiteral("QrRechNbClient"));
    q.Close();
    if (prefixes) {
        q.SetSQL(QStringLiteral("SELECT CLI_CODE FROM CLIENT WHERE CLI_CODE STARTING WITH :PREFIXE"));
        q.ParamByName(QStringLiteral("PREFIXE")).SetAsString(prefixe);
    } else {
        q.SetSQL(QStringLiteral("SELECT CLI_CODE FROM CLIENT"));
    }
    return CodeClientSuivant(prefixe, pg->PrefCliNb(), pg->NumDepCli(), numerosColonne(q));
}

QString TMdBaseFactDev::NouveauCodeIntervenant() {
    TSQuery& q = Requete(QStringLiteral("QrRechNbIntervenant"));
    q.Close();
    q.SetSQL(ParamGene->PrefCli()
                 ? QStringLiteral("SELECT INT_CODE FROM INTERVENANT WHERE INT_CODE STARTING WITH 'IN'")
                 : QStringLiteral("SELECT INT_CODE FROM INTERVENANT"));
    return CodeIntervenantSuivant(numerosColonne(q));
}
