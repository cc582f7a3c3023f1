#include "sales/core/NumeroDocument.h"

#include "common/core/QrSigma.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TPrefixe.h"

#include <memory>

namespace {
// True when the query finds a row for the number; the first column of that row in premier.
bool trouve(const char* sql, const QString& numero, QString* premier = nullptr) {
    const std::unique_ptr<TSQuery> q(CreerRequete(nullptr, "QrNumeroExiste", QString::fromLatin1(sql)));
    q->ParamByName(QStringLiteral("NUM")).SetAsString(numero);
    q->Open();
    const bool existe = !q->IsEmpty();
    if (existe && premier)
        *premier = q->Fields()[0]->AsString();
    q->Close();
    return existe;
}
} // namespace

QString NumeroDejaUtilise(const QString& type, const QString& numero) {
    QString typeTrouve;
    if (trouve("SELECT FIRST 1 DF_TYPE FROM FACTDEV WHERE DF_NUM = :NUM ORDER BY DF_TYPE", numero,
               &typeTrouve)) {
        if (typeTrouve == QLatin1String("DV"))
            return QStringLiteral("Le numéro de devis identique existe déjà, veuillez vérifier votre saisie");
        if (typeTrouve == QLatin1String("AV"))
            return QStringLiteral(
                "Le numéro de facture d'avoir identique existe déjà, veuillez vérifier votre saisie");
        if (typeTrouve == QLatin1String("BC"))
            return QStringLiteral("Le N° du bon de commande existe déjà, veuillez vérifier votre saisie");
        // An invoice, and any other document: no two documents share a number.
        return QStringLiteral("Un numéro de facture identique existe déjà, veuillez vérifier votre saisie");
    }
    if (trouve("SELECT DF_NUM FROM FACTACT WHERE DF_NUM = :NUM", numero))
        return QStringLiteral("Le N° de la facture d'acompte existe déjà, veuillez vérifier votre saisie");
    if (type == QLatin1String("CO") &&
        trouve("SELECT DF_NUM_CO FROM CONTRATS WHERE DF_NUM_CO = :NUM", numero))
        return QStringLiteral("Le N° du contrat existe déjà, veuillez vérifier votre saisie");
    if (type == QLatin1String("CF") && trouve("SELECT DF_NUM FROM FOU_BDC WHERE DF_NUM = :NUM", numero))
        return QStringLiteral("Le N° de la commande fournisseur existe déjà, veuillez vérifier votre saisie");
    return {};
}

bool NumerotationManuelle(const QString& type) {
    const std::pair<const char*, bool> drapeaux[] = {
        {"FA", WSaisieManuelleFA}, {"DV", WSaisieManuelleDV}, {"BC", WSaisieManuelleBC},
        {"AV", WSaisieManuelleAV}, {"AA", WSaisieManuelleAA}, {"AC", WSaisieManuelleAC},
        {"CF", WSaisieManuelleCF}, {"CO", WSaisieManuelleCO},
    };
    for (const auto& [t, manuelle] : drapeaux)
        if (type == QLatin1String(t))
            return manuelle;
    return false;
}
