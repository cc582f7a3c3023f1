#include "clients/core/DistancesClients.h"

#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "platform/core/DatePicture.h"
#include "platform/data/Database.h"
#include "platform/net/HttpsClient.h"
#include "platform/os/Clock.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>
#include <QUrlQuery>

namespace distances_clients {

const QString kTiretsDistances(75, QLatin1Char('-'));
constexpr int kEssaisLimite = 10;
constexpr int kPauseLimiteMs = 110;

QString maintenant() {
    return core::dateTimeText(Clock::now());
}

struct LigneAdresse {
    QString code, adr1, cp, ville, lat, lng;
};

} // namespace distances_clients

using namespace distances_clients;

TServiceCartoHttps::TServiceCartoHttps(QString adresse, QString cle, QString fichierCA)
    : adresse_(std::move(adresse)), cle_(std::move(cle)), fichierCA_(std::move(fichierCA)) {}

std::unique_ptr<TServiceCartoHttps> TServiceCartoHttps::DepuisReglages() {
    const auto reglages = UserSettings::open();
    const QString scelle = reglages->value(QStringLiteral("Cartographie/Cle")).toString();
    QString cle;
    try {
        cle = scelle.isEmpty() ? QString() : SecretStore::unseal(scelle);
    } catch (const std::exception&) {
        cle.clear(); // a key sealed for another user is no key
    }
    if (cle.isEmpty())
        return nullptr;
    return std::make_unique<TServiceCartoHttps>(
        reglages->value(QStringLiteral("Cartographie/Adresse")).toString(), cle,
        reglages->value(QStringLiteral("Cartographie/FichierCA")).toString());
}

ReponseCarto TServiceCartoHttps::Itineraires(const QString& origine, const QString& destination) {
    QUrl url(adresse_);
    QUrlQuery q(url);
    q.addQueryItem(QStringLiteral("origin"), origine);
    q.addQueryItem(QStringLiteral("destination"), destination);
    q.addQueryItem(QStringLiteral("alternatives"), QStringLiteral("true"));
    q.addQueryItem(QStringLiteral("language"), QStringLiteral("fr"));
    q.addQueryItem(QStringLiteral("region"), QStringLiteral("fr"));
    q.addQueryItem(QStringLiteral("key"), cle_);
    url.setQuery(q);
    HttpsClient::Options options;
    options.caFile = fichierCA_;
    options.connectTimeoutSec = 10;
    options.totalTimeoutSec = 30;
    QByteArray corps;
    ReponseCarto r;
    try {
        HttpsClient::get(url.toString(QUrl::FullyEncoded), options, [&corps](const char* d, size_t n) {
            corps.append(d, qsizetype(n));
            return true;
        });
    } catch (const HttpsClient::Error&) {
        return r; // unreachable: the address and its key stay out of every message
    }
    r.joint = true;
    const QJsonObject racine = QJsonDocument::fromJson(corps).object();
    r.statut = racine.value(QStringLiteral("status")).toString();
    for (const QJsonValue& route : racine.value(QStringLiteral("routes")).toArray()) {
        const QJsonObject etape = route.toObject().value(QStringLiteral("legs")).toArray().first().toObject();
        ItineraireCarto it;
        it.metres =
            etape.value(QStringLiteral("distance")).toObject().value(QStringLiteral("value")).toDouble();
        const QJsonObject duree = etape.value(QStringLiteral("duration")).toObject();
        it.secondes = duree.value(QStringLiteral("value")).toInt();
        it.duree = duree.value(QStringLiteral("text")).toString();
        const QJsonObject fin = etape.value(QStringLiteral("end_location")).toObject();
        it.finConnue = fin.contains(QStringLiteral("lat")) && fin.contains(QStringLiteral("lng"));
        it.latitude = fin.value(QStringLiteral("lat")).toDouble();
        it.longitude = fin.value(QStringLiteral("lng")).toDouble();
        r.itineraires << it;
    }
    return r;
}

QString TexteStatutCarto(const QString& statut) {
    if (statut == QLatin1String("INVALID_REQUEST"))
        return QStringLiteral("Requête invalide");
    if (statut == QLatin1String("MAX_WAYPOINTS_EXCEEDED"))
        return QStringLiteral("Maximum waypoint atteint");
    if (statut == QLatin1String("NOT_FOUND"))
        return QStringLiteral("Non trouvé");
    if (statut == QLatin1String("OK"))
        return QStringLiteral("OK");
    if (statut == QLatin1String("OVER_QUERY_LIMIT"))
        return QStringLiteral(
            "Demande au-delà de la limite - Google limitation - relancez le calcul manuellement via "
            "la fiche client");
    if (statut == QLatin1String("REQUEST_DENIED"))
        return QStringLiteral("Requête refusée");
    if (statut == QLatin1String("ZERO_RESULTS"))
        return QStringLiteral("Aucun résultat");
    return QStringLiteral("Erreur inconnue");
}

namespace {

enum class Issue { Fait, Limite, HorsLigne };

// One client: its routes asked, the shortest kept and written. Limite: the service asked to wait.
Issue calculerTrajetClient(const LigneAdresse& l, const QString& depart, IServiceCarto& service,
                           const QString& log, const SuiviDistances& suivi, int& calcules) {
    const QString arrivee = l.adr1 + QLatin1Char(' ') + l.cp + QLatin1Char(' ') + l.ville;
    if (suivi.client)
        suivi.client(l.code, depart, arrivee);
    const QString texte = QStringLiteral("Client : ") + l.code + QStringLiteral(" Adresse : ") + arrivee;
    const ReponseCarto r = service.Itineraires(depart, arrivee);
    if (!r.joint)
        return Issue::HorsLigne;
    const QString statut = TexteStatutCarto(r.statut);
    if (r.statut == QLatin1String("OVER_QUERY_LIMIT")) {
        LogLineArticle(log, maintenant() + QLatin1Char(' ') + texte + QStringLiteral(" Statut : ") + statut +
                                QStringLiteral(" Nombre d'itinéraires : ") +
                                QString::number(r.itineraires.size()) + QStringLiteral(" Statut : ") +
                                statut);
        if (suivi.pause)
            suivi.pause(kPauseLimiteMs);
        return Issue::Limite;
    }
    const QString entete = maintenant() + QLatin1Char(' ') + texte + QStringLiteral(" Statut : ") + statut +
                           QStringLiteral(" Nombre d'itinéraires : ") + QString::number(r.itineraires.size());
    if (r.statut != QLatin1String("OK") || r.itineraires.isEmpty()) {
        LogLineArticle(log, entete + QStringLiteral(" Statut : ") + statut);
        if (suivi.resultat)
            suivi.resultat(QString(), QString(), statut);
        return Issue::Fait;
    }
    const ItineraireCarto* garde = nullptr;
    for (const ItineraireCarto& it : r.itineraires)
        if (!garde || it.metres < garde->metres) // equal distances keep the earlier route
            garde = &it;
    const double kms = garde->metres / 1000.0;
    const QString lat = garde->finConnue ? QString::number(garde->latitude, 'f', 6) : l.lat;
    const QString lng = garde->finConnue ? QString::number(garde->longitude, 'f', 6) : l.lng;
    if (suivi.resultat)
        suivi.resultat(QString::number(kms), garde->duree, statut);
    TSDataBase& db = MdBaseFactDev->DbFactDev();
    try {
        db.StartTransaction();
        TSQuery maj;
        // A statement run without opening is bound to no connection until told.
        maj.SetDatabaseName(db.DatabaseName());
        maj.SetSQL(
            QStringLiteral("UPDATE CLI_ADR SET CLI_KMS = :KMS, CLI_TEMPS_TRAJET = :TEMPS, CLI_LAT = :LAT, "
                           "CLI_LONG = :LNG WHERE CLI_CODE = :CODE"));
        maj.ParamByName(QStringLiteral("KMS")).SetAsFloat(kms);
        maj.ParamByName(QStringLiteral("TEMPS")).SetAsString(garde->duree.left(40));
        maj.ParamByName(QStringLiteral("LAT")).SetAsString(lat);
        maj.ParamByName(QStringLiteral("LNG")).SetAsString(lng);
        maj.ParamByName(QStringLiteral("CODE")).SetAsString(l.code);
        maj.ExecSQL();
        db.Commit();
        ++calcules;
    } catch (const std::exception&) {
        if (db.InTransaction())
            db.Rollback();
        LogLineArticle(log, maintenant() + QLatin1Char(' ') + texte +
                                QStringLiteral(" Erreur lors de l'enregistrement de la distance du client"));
    }
    LogLineArticle(log, entete + QStringLiteral(" Distance retenue : ") + QString::number(kms) +
                            QStringLiteral(" Temps de trajet : ") + garde->duree);
    return Issue::Fait;
}

} // namespace

BilanDistances CalculerDistancesClients(const QString& codeClient, IServiceCarto& service, const QString& log,
                                        const SuiviDistances& suivi) {
    BilanDistances bilan;
    LogLineArticle(log, kTiretsDistances);
    LogLineArticle(log, maintenant() + QStringLiteral(" DEBUT DU TRAITEMENT DE CALCUL DES TRAJETS CLIENT "));
    LogLineArticle(log, kTiretsDistances);
    TSQuery ent;
    ent.SetSQL(QStringLiteral("SELECT FIRST 1 ENT_ADR1, ENT_CP, ENT_VILLE FROM ENTREPRISE"));
    ent.Open();
    const QString depart = ent.Field(0).AsString() + QLatin1Char(' ') + ent.Field(1).AsString() +
                           QLatin1Char(' ') + ent.Field(2).AsString();
    ent.Close();
    if (suivi.chargementCarte)
        suivi.chargementCarte();
    QVector<LigneAdresse> lignes;
    TSQuery q;
    q.SetSQL(
        codeClient == QLatin1String("*")
            ? QStringLiteral("SELECT CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_LAT, CLI_LONG FROM CLI_ADR "
                             "ORDER BY CLI_CODE")
            : QStringLiteral("SELECT CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_LAT, CLI_LONG FROM CLI_ADR "
                             "WHERE CLI_CODE = :CODE"));
    if (codeClient != QLatin1String("*"))
        q.ParamByName(QStringLiteral("CODE")).SetAsString(codeClient);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        lignes << LigneAdresse{q.Field(0).AsString(), q.Field(1).AsString(), q.Field(2).AsString(),
                               q.Field(3).AsString(), q.Field(4).AsString(), q.Field(5).AsString()};
    q.Close();
    auto finAbandon = [&] {
        LogLineArticle(log, kTiretsDistances);
        LogLineArticle(log, maintenant() + QStringLiteral(" FIN DU TRAITEMENT DE CALCUL DES TRAJETS CLIENT - "
                                                          "TRAITEMENT ABANDONNE"));
        LogLineArticle(log, kTiretsDistances);
    };
    for (const LigneAdresse& l : lignes) {
        if (suivi.abandon && suivi.abandon()) {
            MessageDlgInfo(QStringLiteral("Traitement abandonné"));
            finAbandon();
            bilan.abandonne = true;
            return bilan;
        }
        for (int essai = 0; essai < kEssaisLimite; ++essai) {
            const Issue issue = calculerTrajetClient(l, depart, service, log, suivi, bilan.calcules);
            if (issue == Issue::HorsLigne) {
                // Said once for the run, not for every client.
                MessageDlgErreur(
                    QStringLiteral("Affichage de la carte impossible, veuillez vérifier votre connexion "
                                   "internet ou contacter votre administrateur"));
                MessageDlgErreur(
                    QStringLiteral("Affichage de la carte impossible, vous n'êtes pas connecté à Internet"));
                finAbandon();
                bilan.horsLigne = bilan.abandonne = true;
                return bilan;
            }
            if (issue == Issue::Fait)
                break;
            if (essai + 1 < kEssaisLimite && suivi.chargementCarte)
                suivi.chargementCarte();
        }
    }
    LogLineArticle(log, kTiretsDistances);
    LogLineArticle(log, maintenant() + QStringLiteral(" FIN DU TRAITEMENT DE CALCUL DES TRAJETS CLIENT "));
    LogLineArticle(log, kTiretsDistances);
    return bilan;
}
