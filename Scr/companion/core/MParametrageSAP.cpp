#include "companion/core/MParametrageSAP.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "companion/core/ServicesUrssaf.h"
#include "platform/data/DbTypes.h"
#include "platform/os/SecretStore.h"
#include "settings/core/ComposantsModule.h"

namespace sap {
namespace {

const char* psColonne(OptionSAP o) {
    switch (o) {
    case OptionSAP::AutoriserAcces:
        return "SAP_AUTORISER_ACCES";
    case OptionSAP::CalculAuto:
        return "SAP_CALCUL_AUTO";
    case OptionSAP::CompteKO:
        return "SAP_COMPTE_KO";
    }
    return "SAP_COMPTE_KO";
}

QString psDrapeau(bool oui) {
    return oui ? QStringLiteral("T") : QStringLiteral("F");
}

void psEdition(TSQuery* q) {
    if (!EnEdition(q))
        q->Edit();
}

const QString kCase =
    QStringLiteral(" lorsque vous cochez la case \"Identifiants de connexion au service Urssaf pour "
                   "l'avance au crédit d'impôt immédiat\"");

} // namespace

TMdParametrage::TMdParametrage(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdParametrage"));
    // The window changes only these columns of SERV_PERS; the others stay as the main program wrote them.
    TblServPers =
        CreerRequeteCache(this, "TblServPers", QStringLiteral("SELECT * FROM SERV_PERS ORDER BY ID"),
                          "SERV_PERS", "ID", "SP_CONNEXION_URSSAF;CLIENT_ID;CLIENT_SECRET");
    QrSAPParam = CreerRequeteCache(this, "QrSAPParam", QStringLiteral("SELECT * FROM SAP_PARAM ORDER BY ID"),
                                   "SAP_PARAM", "ID");
}

void TMdParametrage::Ouvrir() {
    secretSaisi_.reset();
    idSaisi_.reset();
    for (TSQuery* q : {TblServPers, QrSAPParam}) {
        q->Close();
        q->Open();
        q->First();
    }
    if (QrSAPParam->IsEmpty()) {
        QrSAPParam->Append();
        EcrireChamp(*QrSAPParam, "ID", 1);
        for (OptionSAP o : {OptionSAP::AutoriserAcces, OptionSAP::CalculAuto, OptionSAP::CompteKO})
            EcrireChamp(*QrSAPParam, psColonne(o), psDrapeau(false));
    }
}

bool TMdParametrage::Connexion() const {
    return !TblServPers->IsEmpty() && ChampVrai(*TblServPers, "SP_CONNEXION_URSSAF");
}

void TMdParametrage::SetConnexion(bool active) {
    if (TblServPers->IsEmpty())
        throw EDatabaseError(
            QStringLiteral("Vous devez paramétrer les Services à la personne dans l'application "
                           "Brevalis ME Altora + avant de renseigner vos identifiants Urssaf"));
    psEdition(TblServPers);
    EcrireChamp(*TblServPers, "SP_CONNEXION_URSSAF", psDrapeau(active));
    if (!active) {
        EcrireChamp(*TblServPers, "CLIENT_ID", QString());
        EcrireChamp(*TblServPers, "CLIENT_SECRET", QString());
        secretSaisi_ = QString();
        idSaisi_ = QString();
    }
}

QString TMdParametrage::ClientId() const {
    if (idSaisi_)
        return *idSaisi_;
    return TblServPers->IsEmpty() ? QString() : TexteChamp(*TblServPers, "CLIENT_ID");
}

void TMdParametrage::SetClientId(const QString& id) {
    psEdition(TblServPers);
    EcrireChamp(*TblServPers, "CLIENT_ID", id);
    idSaisi_ = id;
}

bool TMdParametrage::SecretRenseigne() const {
    if (secretSaisi_)
        return !Vierge(*secretSaisi_);
    return !TblServPers->IsEmpty() && !TexteChamp(*TblServPers, "CLIENT_SECRET").isEmpty();
}

void TMdParametrage::SaisirClientSecret(const QString& enClair) {
    psEdition(TblServPers);
    EcrireChamp(*TblServPers, "CLIENT_SECRET", SecretStore::seal(enClair));
    secretSaisi_ = enClair;
}

QString TMdParametrage::secretEnClair() const {
    if (secretSaisi_)
        return *secretSaisi_;
    try {
        return SecretStore::unseal(TexteChamp(*TblServPers, "CLIENT_SECRET"));
    } catch (const SecretStore::ESecretError&) {
        return QString(); // counts as missing: the user types it again
    }
}

bool TMdParametrage::Option(OptionSAP option) const {
    return !QrSAPParam->IsEmpty() && ChampVrai(*QrSAPParam, psColonne(option));
}

void TMdParametrage::SetOption(OptionSAP option, bool oui) {
    psEdition(QrSAPParam);
    EcrireChamp(*QrSAPParam, psColonne(option), psDrapeau(oui));
}

Controle TMdParametrage::ControlerIdentifiants() const {
    if (!Connexion())
        return std::nullopt;
    const QString id = ClientId();
    if (Vierge(id))
        return Refus(QStringLiteral("Vous devez renseigner votre client-id fourni par l'Urssaf") + kCase, {},
                     kEdClientId);
    if (id.size() != 36)
        return Refus(QStringLiteral("Le nombre de caractère du client-id saisi est incorrect (36 caractères "
                                    "attendus), veuillez vérifier votre saisie"),
                     {}, kEdClientId);
    const QString secret = secretEnClair();
    if (Vierge(secret))
        return Refus(QStringLiteral("Vous devez renseigner votre client-secret fourni par l'Urssaf") + kCase,
                     {}, kEdClientSecret);
    if (secret.size() != 36)
        return Refus(
            QStringLiteral("Le nombre de caractère du client-secret saisi est incorrect (36 caractères "
                           "attendus), veuillez vérifier votre saisie"),
            {}, kEdClientSecret);
    return std::nullopt;
}

void TMdParametrage::Enregistrer() {
    for (TSQuery* q : {TblServPers, QrSAPParam})
        if (EnEdition(q))
            q->Post();
    if (!::Enregistrer(MdBaseFactDev->DbFactDev(), {TblServPers, QrSAPParam}))
        throw EAbort(); // the refused row was told
    secretSaisi_.reset();
    idSaisi_.reset();
}

void TMdParametrage::AnnulerIdentifiants() {
    if (EnEdition(TblServPers))
        TblServPers->Cancel();
    TblServPers->CancelUpdates();
    secretSaisi_.reset();
    idSaisi_.reset();
}

bool TMdParametrage::Modifie() const {
    return EnEdition(TblServPers) || EnEdition(QrSAPParam) || TblServPers->UpdatesPending() ||
           QrSAPParam->UpdatesPending();
}

Controle TMdParametrage::ControlerTest() const {
    if (!Connexion())
        return Refus(
            QStringLiteral("Vous devez activer la case \"Identidiant de connexion au service Urssaf pour "
                           "l'API Tiers de prestation et renseigner vos identifiants avant de tester "
                           "votre connexion à l'API"));
    if (Vierge(ClientId()) || Vierge(secretEnClair()))
        return Refus(
            QStringLiteral("Vous devez renseigner vos identifiants (client-id & client-secret) avant de "
                           "tester votre connexion à l'API"),
            {}, Vierge(ClientId()) ? kEdClientId : kEdClientSecret);
    return std::nullopt;
}

std::optional<QString> TMdParametrage::TesterConnexion() const {
    IServicesUrssaf* services = ServicesUrssaf();
    if (!services)
        return std::nullopt;
    return services->accestoken(ClientId().trimmed(), secretEnClair().trimmed());
}

} // namespace sap
