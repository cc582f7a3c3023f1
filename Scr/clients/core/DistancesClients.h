#pragma once
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

// The road distance and travel time from the company to its clients' delivery addresses
// (TFrmCliDistance, CalculerTrajetClient), through a map service behind a seam: nothing is
// estimated without the service.

// One route of the service's answer: its first leg.
struct ItineraireCarto {
    double metres = 0;
    int secondes = 0;
    QString duree; // the duration as the service writes it
    bool finConnue = false;
    double latitude = 0, longitude = 0; // the leg's end point
};

struct ReponseCarto {
    // The service answered (false: no answer at all, the network unreachable).
    bool joint = false;
    QString statut; // "OK", "NOT_FOUND", "OVER_QUERY_LIMIT"…
    QVector<ItineraireCarto> itineraires;
};

// The map service: routes from an origin address to a destination address.
class IServiceCarto {
public:
    virtual ~IServiceCarto() = default;
    virtual ReponseCarto Itineraires(const QString& origine, const QString& destination) = 0;
};

// The service over HTTPS with a JSON answer ({"status", "routes": [{"legs": [{"distance":
// {"value"}, "duration": {"value", "text"}, "end_location": {"lat", "lng"}}]}]}), at the address
// and with the key of the user settings ("Cartographie/Adresse", "Cartographie/Cle", the key
// sealed by SecretStore and never written to a log); "Cartographie/FichierCA" names the only
// authorities to trust when set.
class TServiceCartoHttps : public IServiceCarto {
public:
    TServiceCartoHttps(QString adresse, QString cle, QString fichierCA = {});
    ReponseCarto Itineraires(const QString& origine, const QString& destination) override;
    // The service of the user settings; null when no key is set.
    static std::unique_ptr<TServiceCartoHttps> DepuisReglages();

private:
    QString adresse_, cle_, fichierCA_;
};

// The status text the window and the log show for a service status.
QString TexteStatutCarto(const QString& statut);

// What the run tells while it goes, and how it asks the user.
struct SuiviDistances {
    std::function<void(const QString& code, const QString& depart, const QString& arrivee)> client;
    std::function<void(const QString& distance, const QString& temps, const QString& statut)> resultat;
    std::function<bool()> abandon; // the user asked to stop: checked between two clients
    std::function<void(int millisecondes)> pause;
    // The map loaded again: before the first client, and before a client over the query limit is
    // tried again.
    std::function<void()> chargementCarte;
};

struct BilanDistances {
    int calcules = 0; // clients whose row was written
    bool abandonne = false;
    bool horsLigne = false;
};

// The run over the delivery rows of every client ("*") or of one: each client's shortest route
// kept and written (CLI_KMS, CLI_TEMPS_TRAJET, CLI_LAT, CLI_LONG: the route's end point, else
// the coordinates stored), each row in a transaction of its own; the log at cheminLog. Over the
// query limit a client is tried again, ten times at most, after a pause. Unreachable service:
// the two messages once, the run abandoned, nothing written.
BilanDistances CalculerDistancesClients(const QString& codeClient, IServiceCarto& service,
                                        const QString& cheminLog, const SuiviDistances& suivi = {});
