// Next numbers of the document types and new codes of the central data module.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Numerotation.h"
#include "common/core/QrSigma.h"
#include "settings/objects/TParamGeneraux.h"

#include <algorithm>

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

// The pattern column, table and number column of each type's numbering, and the message told
// when its next number cannot be computed.
struct NumerotationType {
    const char* types;
    const char* colonneModele;
    const char* table;
    const char* colonneNumero;
    const char* condition;
    const char* message;
};
const NumerotationType kNumerotations[] = {
    {"FA", "PREF_FACT", "FACTDEV", "DF_NUM", "", kMsgNumFacture},
    {"DV", "PREF_DEV", "FACTDEV", "DF_NUM", "", kMsgNumFacture},
    {"BC", "PREF_BDC", "FACTDEV", "DF_NUM", "", kMsgNumFacture},
    {"AV", "PREF_FACT_AV", "FACTDEV", "DF_NUM", "", kMsgNumAvoir},
    {"AA", "PREF_FACT_AA", "FACTDEV", "DF_NUM", "", kMsgNumAvoirAcompte},
    {"AC", "PREF_FACT_D", "FACTACT", "DF_NUM", "", kMsgNumAcompte},
    {"CO", "PREF_CONTRAT", "CONTRATS", "DF_NUM_CO", "", kMsgNumContrat},
    {"CF", "PREF_BDC_FOU", "FOU_BDC", "DF_NUM", " AND DF_TYPE = 'CF'", kMsgNumBdcFou},
};

const NumerotationType* numerotation(const QString& type) {
    for (const NumerotationType& n : kNumerotations)
        if (type == QLatin1String(n.types))
            return &n;
    return nullptr;
}
} // namespace

// Numbers are searched over every row of the header table whose number starts with the
// expanded pattern, whatever its type: two types may share a pattern (credit notes and credit
// notes on deposits do by default) and no two documents of one table may share a number.
//
// The last number of the pattern in the column's order comes first, through the descending
// index: when it (and every number waiting in the caller's save) is the pattern followed by a
// counter of the usual width, the next one follows it, provided that no document holds that one
// yet. Any other case (a counter grown wider, one typed with letters, a pattern without a
// closing hyphen) reads every number of the pattern. A year of fifty thousand invoices is thus
// numbered without reading them all.
std::optional<QString> TMdBaseFactDev::numeroSuivant(const QString& colonneModele, const QString& table,
                                                     const QString& colonneNumero, const QString& condition,
                                                     const QDate& dateDoc, const QStringList& enAttente) {
    TSQuery& pref = Requete(QStringLiteral("QrRechPref"));
    pref.Close();
    pref.Open();
    const QString modele =
        colonneModele.isEmpty() || pref.IsEmpty() ? QString() : pref.FieldByName(colonneModele).AsString();
    pref.Close();

    const QString prefixe = DeveloppeModeleNumero(modele, dateDoc);
    TSQuery& q = Requete(QStringLiteral("QrRechNbFact"));
    const auto lire = [&](const QString& sql, const QString& nom, const QString& valeur) {
        q.Close();
        q.SetSQL(sql.arg(colonneNumero, table, condition));
        q.ParamByName(nom).SetAsString(valeur);
        return numerosColonne(q);
    };
    QStringList attente;
    for (const QString& n : enAttente)
        if (n.startsWith(prefixe))
            attente << n;

    const int largeur = LargeurCompteurNumero(modele, prefixe);
    const auto usuel = [&](const QString& n) {
        if (n.size() != prefixe.size() + largeur || !n.startsWith(prefixe))
            return false;
        for (qsizetype i = prefixe.size(); i < n.size(); ++i)
            if (n.at(i) < QLatin1Char('0') || n.at(i) > QLatin1Char('9'))
                return false;
        return true;
    };
    if (largeur > 0 && prefixe.endsWith(QLatin1Char('-'))) {
        const QStringList derniers =
            attente + lire(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1 STARTING "
                                          "WITH :PREFIXE%3 ORDER BY %1 DESC"),
                           QStringLiteral("PREFIXE"), prefixe);
        if (std::all_of(derniers.begin(), derniers.end(), usuel)) {
            const auto suivant = NumeroSuivant(modele, dateDoc, derniers);
            if (suivant && usuel(*suivant) &&
                lire(QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE %1 = :NUMERO%3"),
                     QStringLiteral("NUMERO"), *suivant)
                    .isEmpty())
                return suivant;
        }
    }
    return NumeroSuivant(modele, dateDoc,
                         attente + lire(QStringLiteral("SELECT %1 FROM %2 WHERE %1 STARTING WITH :PREFIXE%3 "
                                                       "ORDER BY %1"),
                                        QStringLiteral("PREFIXE"), prefixe));
}

QString TMdBaseFactDev::prochainNumero(const QString& colonneModele, const QString& table,
                                       const QString& colonneNumero, const QString& condition,
                                       const QDate& dateDoc, const QString& messageErreur) {
    const auto numero = numeroSuivant(colonneModele, table, colonneNumero, condition, dateDoc, {});
    if (!numero) {
        MessageDlgErreur(messageErreur);
        return {};
    }
    return *numero;
}

std::optional<QString> TMdBaseFactDev::NumeroSuivantType(const QString& type, const QDate& dateDoc,
                                                         const QStringList& enAttente) {
    const NumerotationType* n = numerotation(type);
    if (!n)
        return std::nullopt;
    return numeroSuivant(QString::fromLatin1(n->colonneModele), QString::fromLatin1(n->table),
                         QString::fromLatin1(n->colonneNumero), QString::fromLatin1(n->condition), dateDoc,
                         enAttente);
}

QString TMdBaseFactDev::MessageNumeroImpossible(const QString& type) {
    const NumerotationType* n = numerotation(type);
    return QString::fromUtf8(n ? n->message : kMsgNumFacture);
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

QString TMdBaseFactDev::NouveauCodeClient(const QStringList& dejaPris) {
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
    return CodeClientSuivant(prefixe, pg->PrefCliNb(), pg->NumDepCli(), numerosColonne(q) + dejaPris);
}

QString TMdBaseFactDev::NouveauCodeIntervenant() {
    TSQuery& q = Requete(QStringLiteral("QrRechNbIntervenant"));
    q.Close();
    q.SetSQL(ParamGene->PrefCli()
                 ? QStringLiteral("SELECT INT_CODE FROM INTERVENANT WHERE INT_CODE STARTING WITH 'IN'")
                 : QStringLiteral("SELECT INT_CODE FROM INTERVENANT"));
    return CodeIntervenantSuivant(numerosColonne(q));
}
