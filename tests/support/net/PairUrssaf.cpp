#include "support/net/PairUrssaf.h"

#include "support/net/TestPki.h"

#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"

#include <QSettings>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

QByteArray raisonUsuelle(int statut) {
    switch (statut) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 512:
        return "Network Read Timeout Error";
    default:
        return "Unknown";
    }
}

HttpsStub::Response repondre(int statut, const QByteArray& corps, QByteArray raison = {}) {
    if (raison.isEmpty())
        raison = raisonUsuelle(statut);
    HttpsStub::Response r;
    r.raw = "HTTP/1.1 " + QByteArray::number(statut) + ' ' + raison +
            "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(corps.size()) +
            "\r\nConnection: close\r\n\r\n" + corps;
    return r;
}

QByteArray texte(const Json& j) {
    return QByteArray::fromStdString(j.dump());
}

Json erreur(const char* code, const char* message, const char* description = "") {
    return Json{{"code", code}, {"message", message}, {"description", description}};
}

HttpsStub::Response erreurs400(const Json& liste) {
    return repondre(400, texte(liste));
}

QString chaine(const Json& o, const char* membre) {
    if (!o.is_object() || !o.contains(membre) || !o.at(membre).is_string())
        return {};
    return QString::fromStdString(o.at(membre).get<std::string>());
}

// At most `decimales` decimals (an amount is read as its decimal text would give it).
bool decimalesAuPlus(const Json& v, int decimales) {
    if (!v.is_number())
        return false;
    const double x = v.get<double>() * std::pow(10.0, decimales);
    return std::fabs(x - std::round(x)) < 1e-6;
}

double nombre(const Json& o, const char* membre) {
    return o.is_object() && o.contains(membre) && o.at(membre).is_number() ? o.at(membre).get<double>() : 0;
}

QString basic(const QString& id, const QString& secret) {
    return QStringLiteral("Basic ") +
           QString::fromLatin1((id + QLatin1Char(':') + secret).toUtf8().toBase64());
}

} // namespace

PairUrssaf::PairUrssaf() {
    stub_ = std::make_unique<HttpsStub>(TestPki::get().certFile, TestPki::get().keyFile,
                                        [this](const HttpsStub::Request& q) { return Traiter(q); });
}

PairUrssaf::~PairUrssaf() = default;

QString PairUrssaf::host() const {
    return stub_->host();
}

void PairUrssaf::Installer(int delaiLectureSec) const {
    const auto s = UserSettings::open();
    s->setValue(QStringLiteral("Urssaf/HoteApi"), host());
    s->setValue(QStringLiteral("Urssaf/HoteTest"), host());
    s->setValue(QStringLiteral("Insee/Hote"), host());
    s->setValue(QStringLiteral("Urssaf/FichierCA"), TestPki::get().caFile);
    s->setValue(QStringLiteral("Urssaf/DelaiConnexion"), 5);
    s->setValue(QStringLiteral("Urssaf/DelaiLecture"), delaiLectureSec);
    s->setValue(QStringLiteral("Urssaf/DelaiTotal"), delaiLectureSec + 2);
    s->setValue(QStringLiteral("Insee/Cle"), SecretStore::seal(kCleInsee));
    s->setValue(QStringLiteral("Insee/Secret"), SecretStore::seal(kSecretInsee));
}

void PairUrssaf::Programmer(Point point, const Reponse& reponse) {
    std::lock_guard<std::mutex> l(mutex_);
    script_[point].append(reponse);
}

void PairUrssaf::AjouterClient(const QString& idClient, const QString& etat, const QString& code,
                               const QString& description) {
    std::lock_guard<std::mutex> l(mutex_);
    clients_.insert(idClient, {etat, code, description});
}

void PairUrssaf::AjouterDemande(const Demande& d) {
    std::lock_guard<std::mutex> l(mutex_);
    demandes_.append(d);
}

void PairUrssaf::ChangerDemande(const QString& numFacture, const std::function<void(Demande&)>& changement) {
    std::lock_guard<std::mutex> l(mutex_);
    for (Demande& d : demandes_)
        if (d.numFactureTiers == numFacture)
            changement(d);
}

std::optional<PairUrssaf::Demande> PairUrssaf::DemandeDeFacture(const QString& numFacture) const {
    std::lock_guard<std::mutex> l(mutex_);
    for (const Demande& d : demandes_)
        if (d.numFactureTiers == numFacture)
            return d;
    return std::nullopt;
}

int PairUrssaf::PostsFacture(const QString& numFacture) const {
    std::lock_guard<std::mutex> l(mutex_);
    return postsFacture_.value(numFacture);
}

int PairUrssaf::Appels(Point point) const {
    std::lock_guard<std::mutex> l(mutex_);
    return appels_.value(point);
}

QString PairUrssaf::DernierJeton() const {
    std::lock_guard<std::mutex> l(mutex_);
    return jetons_.isEmpty() ? QString() : jetons_.last();
}

HttpsStub::Response PairUrssaf::Traiter(const HttpsStub::Request& q) {
    const QByteArray chemin = q.target.split('?').first();
    Point point;
    if (chemin == "/api/oauth/v1/token")
        point = Point::Jeton;
    else if (chemin == "/token")
        point = Point::JetonInsee;
    else if (chemin == "/atp/v1/tiersPrestations/particulier")
        point = q.method == "GET" ? Point::Statut : Point::Inscription;
    else if (chemin == "/atp/v1/tiersPrestations/demandePaiement")
        point = Point::Paiement;
    else if (chemin == "/atp/v1/tiersPrestations/demandePaiement/rechercher")
        point = Point::Recherche;
    else if (chemin == "/metadonnees/V1/geo/communes")
        point = Point::Communes;
    else
        return repondre(404, "{}");
    std::optional<Reponse> scripte;
    {
        std::lock_guard<std::mutex> l(mutex_);
        ++appels_[point];
        if (point == Point::Paiement) {
            Json corps = Json::parse(q.body.constBegin(), q.body.constEnd(), nullptr, false);
            if (corps.is_array())
                for (const Json& e : corps)
                    ++postsFacture_[chaine(e, "numFactureTiers")];
        }
        if (!script_.value(point).isEmpty())
            scripte = script_[point].takeFirst();
    }
    if (scripte) {
        if (scripte->traiter)
            Usuel(point, q);
        if (scripte->bloquer) {
            HttpsStub::Response r;
            r.stall = true;
            return r;
        }
        return repondre(scripte->statut, scripte->corps, scripte->raison);
    }
    return Usuel(point, q);
}

HttpsStub::Response PairUrssaf::Usuel(Point point, const HttpsStub::Request& q) {
    if (point == Point::Jeton || point == Point::JetonInsee)
        return Jeton(q, point == Point::JetonInsee);
    {
        std::lock_guard<std::mutex> l(mutex_);
        const QByteArray autorisation = q.headers.value("authorization");
        if (!autorisation.startsWith("Bearer ") || !jetons_.contains(QString::fromUtf8(autorisation.mid(7))))
            return repondre(401, texte(Json::array({erreur("ERR_AUTHENTIFICATION", "Jeton invalide")})));
    }
    switch (point) {
    case Point::Inscription:
        return Inscription(q);
    case Point::Statut:
        return Statut(q);
    case Point::Paiement:
        return Paiement(q);
    case Point::Recherche:
        return Recherche(q);
    case Point::Communes:
        return Communes(q);
    default:
        return repondre(404, "{}");
    }
}

HttpsStub::Response PairUrssaf::Jeton(const HttpsStub::Request& q, bool insee) {
    const QString id = insee ? kCleInsee : kClientId;
    const QString secret = insee ? kSecretInsee : kSecret;
    QUrlQuery formulaire(QString::fromUtf8(q.body));
    // The contract also takes the credentials in the form.
    const bool parFormulaire = formulaire.queryItemValue(QStringLiteral("client_id")) == id &&
                               formulaire.queryItemValue(QStringLiteral("client_secret")) == secret;
    const bool parBasic = QString::fromUtf8(q.headers.value("authorization")) == basic(id, secret);
    const bool forme =
        q.method == "POST" &&
        q.headers.value("content-type").startsWith("application/x-www-form-urlencoded") &&
        formulaire.queryItemValue(QStringLiteral("grant_type")) == QLatin1String("client_credentials") &&
        (insee ||
         formulaire.queryItemValue(QStringLiteral("scope")) == QLatin1String("homeplus.tiersprestations"));
    if (!forme)
        return repondre(400, texte(Json{{"error", "invalid_request"}}));
    if (!parBasic && !parFormulaire)
        return repondre(401, texte(Json{{"error", "invalid_client"}}));
    std::lock_guard<std::mutex> l(mutex_);
    const QString jeton = QStringLiteral("jeton-%1").arg(++compteur_);
    jetons_ << jeton;
    return repondre(
        200,
        texte(Json{{"access_token", jeton.toStdString()}, {"token_type", "Bearer"}, {"expires_in", 3600}}));
}

HttpsStub::Response PairUrssaf::Inscription(const HttpsStub::Request& q) {
    const Json m = Json::parse(q.body.constBegin(), q.body.constEnd(), nullptr, false);
    if (!m.is_object())
        return erreurs400(Json::array({erreur("ERR_FORMAT", "Corps illisible")}));
    Json liste = Json::array();
    for (const char* membre :
         {"adresseMail", "civilite", "dateNaissance", "nomNaissance", "prenoms", "numeroTelephonePortable"})
        if (chaine(m, membre).isEmpty())
            liste.push_back(erreur("ERR_CHAMP_OBLIGATOIRE", membre));
    const Json adresse = m.value("adressePostale", Json::object());
    if (adresse.contains("numeroVoie")) {
        const Json& n = adresse.at("numeroVoie");
        const bool valide =
            n.is_number_integer() ||
            (n.is_string() && (n.get<std::string>().empty() ||
                               (n.get<std::string>().size() <= 4 &&
                                n.get<std::string>().find_first_not_of("0123456789") == std::string::npos)));
        if (!valide)
            liste.push_back(erreur("ERR_NUMERO_VOIE", "numeroVoie"));
    }
    const Json banque = m.value("coordonneeBancaire", Json::object());
    if (chaine(banque, "iban").isEmpty() || chaine(banque, "bic").isEmpty())
        liste.push_back(erreur("ERR_COORDONNEES_BANCAIRES", "Coordonnées bancaires absentes"));
    if (!liste.empty())
        return erreurs400(liste);
    std::lock_guard<std::mutex> l(mutex_);
    const QString id =
        QStringLiteral("%1-0000-4000-8000-000000000000").arg(++compteur_, 8, 10, QLatin1Char('0'));
    clients_.insert(id, {QStringLiteral("KO"), QStringLiteral("APPAREILLAGE_NF"),
                         QStringLiteral("En attente activation par le particulier")});
    return repondre(200, texte(Json{{"idClient", id.toStdString()}}));
}

HttpsStub::Response PairUrssaf::Statut(const HttpsStub::Request& q) {
    const QUrlQuery requete(QUrl(QStringLiteral("https://h") + QString::fromUtf8(q.target)).query());
    const QString id = requete.queryItemValue(QStringLiteral("idClient"), QUrl::FullyDecoded);
    std::lock_guard<std::mutex> l(mutex_);
    const auto it = clients_.constFind(id);
    if (it == clients_.constEnd())
        return erreurs400(Json::array({erreur("ERR_PARTICULIER_INCONNU", "Particulier inconnu")}));
    return repondre(200, texte(Json{{"idClient", id.toStdString()},
                                    {"statut",
                                     {{"etat", it->etat.toStdString()},
                                      {"code", it->code.toStdString()},
                                      {"description", it->description.toStdString()}}}}));
}

HttpsStub::Response PairUrssaf::Paiement(const HttpsStub::Request& q) {
    const Json corps = Json::parse(q.body.constBegin(), q.body.constEnd(), nullptr, false);
    if (!corps.is_array() || corps.empty())
        return erreurs400(Json::array({erreur("ERR_FORMAT", "Corps illisible")}));
    if (corps.size() > 10)
        return erreurs400(Json::array({erreur("ERR_NBRE_MAX_DEMANDES", "Plus de 10 demandes")}));
    std::lock_guard<std::mutex> l(mutex_);
    Json reponse = Json::array();
    for (const Json& e : corps) {
        const QString num = chaine(e, "numFactureTiers");
        const QString idClient = chaine(e, "idClient");
        Json liste = Json::array();
        const auto it = clients_.constFind(idClient);
        if (it == clients_.constEnd() || it->etat != QLatin1String("OK"))
            liste.push_back(erreur("ERR_PARTICULIER_INCONNU", "Particulier inconnu"));
        bool doublon = false;
        for (const Demande& d : demandes_)
            doublon = doublon || d.numFactureTiers == num;
        if (doublon)
            liste.push_back(erreur("ERR_FACTURE_DOUBLON", "Facture en doublon"));
        const QString debut = chaine(e, "dateDebutEmploi"), fin = chaine(e, "dateFinEmploi");
        if (debut.left(7) != fin.left(7))
            liste.push_back(erreur("ERR_PERIODE_EMPLOI_MOIS_NON_UNIQUE", "Période sur deux mois"));
        if (!decimalesAuPlus(e.value("mntFactureTTC", Json()), 2) ||
            !decimalesAuPlus(e.value("mntFactureHT", Json()), 2))
            liste.push_back(erreur("ERR_FORMAT_MONTANT", "Montant à plus de deux décimales"));
        double total = 0;
        const Json lignes = e.value("inputPrestations", Json::array());
        if (!lignes.is_array() || lignes.empty())
            liste.push_back(erreur("ERR_PRESTATIONS_ABSENTES", "Aucune prestation"));
        for (const Json& p : lignes) {
            const QString unite = chaine(p, "unite");
            if (unite != QLatin1String("HEURE") && unite != QLatin1String("FORFAIT"))
                liste.push_back(erreur("ERR_UNITE_INCONNUE", "Unité inconnue"));
            if (!decimalesAuPlus(p.value("mntPrestationTTC", Json()), 2) ||
                !decimalesAuPlus(p.value("mntPrestationHT", Json()), 2) ||
                !decimalesAuPlus(p.value("mntUnitaireTTC", Json()), 3))
                liste.push_back(erreur("ERR_FORMAT_MONTANT", "Montant mal formé"));
            const double ttc = nombre(p, "mntPrestationTTC");
            if (std::fabs(nombre(p, "mntPrestationHT") + nombre(p, "mntPrestationTVA") - ttc) > 0.05)
                liste.push_back(erreur("ERR_MNT_PRESTATION", "HT + TVA différent du TTC"));
            total += ttc;
        }
        if (std::fabs(total - nombre(e, "mntFactureTTC")) > 0.05)
            liste.push_back(
                erreur("ERR_TOTAL_PRESTATIONS", "Total des prestations différent du total facture"));
        Json element{{"numFactureTiers", num.toStdString()}};
        if (!liste.empty()) {
            element["statut"] = liste.back()["code"];
            element["errors"] = liste;
        } else {
            Demande d;
            d.idDemandePaiement =
                QStringLiteral("%1-dddd-4000-8000-000000000000").arg(++compteur_, 8, 10, QLatin1Char('0'));
            d.idClient = idClient;
            d.numFactureTiers = num;
            d.dateNaissanceClient = chaine(e, "dateNaissanceClient");
            d.dateDebutEmploi = QDate::fromString(debut.left(10), QStringLiteral("yyyy-MM-dd"));
            demandes_.append(d);
            element = Json{{"idClient", idClient.toStdString()},
                           {"idDemandePaiement", d.idDemandePaiement.toStdString()},
                           {"numFactureTiers", num.toStdString()},
                           {"statut", "10"}};
        }
        reponse.push_back(element);
    }
    return repondre(200, texte(reponse));
}

HttpsStub::Response PairUrssaf::Recherche(const HttpsStub::Request& q) {
    const Json m = Json::parse(q.body.constBegin(), q.body.constEnd(), nullptr, false);
    if (!m.is_object())
        return erreurs400(Json::array({erreur("ERR_FORMAT", "Corps illisible")}));
    std::lock_guard<std::mutex> l(mutex_);
    QList<const Demande*> trouvees;
    // The criteria exclude each other: identifiers first, invoice numbers next, the period last.
    if (m.contains("idDemandePaiements") && m.at("idDemandePaiements").is_array() &&
        !m.at("idDemandePaiements").empty()) {
        if (m.at("idDemandePaiements").size() > 10)
            return erreurs400(Json::array({erreur("ERR_NBRE_MAX_ID", "Plus de 10 identifiants")}));
        for (const Json& id : m.at("idDemandePaiements"))
            for (const Demande& d : demandes_)
                if (id.is_string() && d.idDemandePaiement.toStdString() == id.get<std::string>())
                    trouvees << &d;
    } else if (m.contains("numFactureTiers") && m.at("numFactureTiers").is_array()) {
        for (const Json& n : m.at("numFactureTiers"))
            for (const Demande& d : demandes_)
                if (n.is_string() && d.numFactureTiers.toStdString() == n.get<std::string>())
                    trouvees << &d;
    } else {
        const QDate debut = QDate::fromString(chaine(m, "dateDebut").left(10), QStringLiteral("yyyy-MM-dd"));
        const QDate fin = QDate::fromString(chaine(m, "dateFin").left(10), QStringLiteral("yyyy-MM-dd"));
        for (const Demande& d : demandes_)
            if (d.dateDebutEmploi >= debut && d.dateDebutEmploi <= fin)
                trouvees << &d;
    }
    if (trouvees.isEmpty())
        return erreurs400(Json::array({erreur("ERR_RECHERCHE_VIDE", "Aucun résultat")}));
    if (trouvees.size() > 10)
        return erreurs400(Json::array({erreur("ERR_NBRE_MAX_RESULTAT", "Plus de 10 résultats")}));
    Json infos = Json::array();
    for (const Demande* d : trouvees) {
        Json o;
        o["idDemandePaiement"] = d->idDemandePaiement.toStdString();
        o["statut"] = Json{{"code", d->statut.toStdString()}, {"libelle", d->libelle.toStdString()}};
        o["demandePaiement"] = Json{{"idTiersFacturation", "Brevalis"},
                                    {"idClient", d->idClient.toStdString()},
                                    {"dateNaissanceClient", d->dateNaissanceClient.toStdString()},
                                    {"numFactureTiers", d->numFactureTiers.toStdString()}};
        if (!d->codeRejet.isEmpty())
            o["infoRejet"] = Json{{"code", d->codeRejet.toStdString()},
                                  {"commentaire", d->commentaireRejet.toStdString()}};
        if (d->mntVirement || !d->dateVirement.isEmpty()) {
            Json v = Json::object();
            if (d->mntVirement)
                v["mntVirement"] = *d->mntVirement;
            if (!d->dateVirement.isEmpty())
                v["dateVirement"] = d->dateVirement.toStdString();
            o["infoVirement"] = v;
        }
        infos.push_back(o);
    }
    return repondre(200, texte(Json{{"infoDemandePaiements", infos}}));
}

HttpsStub::Response PairUrssaf::Communes(const HttpsStub::Request& q) {
    struct Commune {
        const char *code, *intitule, *sansArticle, *creation, *suppression, *type;
    };
    static const Commune communes[] = {
        {"44109", "Nantes", "Nantes", "1943-01-01", nullptr, "Commune"},
        {"44143", "Rezé", "Rezé", "1943-01-01", nullptr, "Commune"},
        {"49007", "Angers", "Angers", "1943-01-01", nullptr, "Commune"},
        {"49092", "Chênehutte-Trèves-Cunault", "Chênehutte-Trèves-Cunault", "1974-01-01", "2016-01-01",
         "Commune"},
        {"97411", "Saint-Denis", "Saint-Denis", "1943-01-01", nullptr, "Commune"},
        {"2A004", "Ajaccio", "Ajaccio", "1976-01-01", nullptr, "Commune"},
        {"98735", "Papeete", "Papeete", "1972-01-01", nullptr, "Commune"},
        // the towns of the sample business (scripts/fixture.sh)
        {"75056", "Paris", "Paris", "1943-01-01", nullptr, "Commune"},
        {"69123", "Lyon", "Lyon", "1943-01-01", nullptr, "Commune"},
        {"13055", "Marseille", "Marseille", "1943-01-01", nullptr, "Commune"},
        {"33063", "Bordeaux", "Bordeaux", "1943-01-01", nullptr, "Commune"},
        {"31555", "Toulouse", "Toulouse", "1943-01-01", nullptr, "Commune"},
        {"67482", "Strasbourg", "Strasbourg", "1943-01-01", nullptr, "Commune"},
        {"59350", "Lille", "Lille", "1943-01-01", nullptr, "Commune"},
        {"35238", "Rennes", "Rennes", "1943-01-01", nullptr, "Commune"},
        {"34172", "Montpellier", "Montpellier", "1943-01-01", nullptr, "Commune"},
    };
    const QUrlQuery requete(QUrl(QStringLiteral("https://h") + QString::fromUtf8(q.target)).query());
    const QString date = requete.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded);
    const QString nom = requete.queryItemValue(QStringLiteral("filtreNom"), QUrl::FullyDecoded);
    const bool com =
        requete.queryItemValue(QStringLiteral("com")).compare(QLatin1String("true"), Qt::CaseInsensitive) ==
        0;
    const QDate jour = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    Json liste = Json::array();
    for (const Commune& c : communes) {
        if (!QString::fromUtf8(c.intitule).contains(nom, Qt::CaseInsensitive))
            continue;
        if (!com && QByteArray(c.code).startsWith("98"))
            continue;
        if (date != QLatin1String("*")) {
            if (!jour.isValid() ||
                jour < QDate::fromString(QLatin1String(c.creation), QStringLiteral("yyyy-MM-dd")) ||
                (c.suppression &&
                 jour >= QDate::fromString(QLatin1String(c.suppression), QStringLiteral("yyyy-MM-dd"))))
                continue;
        }
        Json o{{"code", c.code},
               {"uri", std::string("http://id.insee.fr/geo/commune/") + c.code},
               {"type", c.type},
               {"dateCreation", c.creation},
               {"intituleSansArticle", c.sansArticle},
               {"typeArticle", "0"},
               {"intitule", c.intitule}};
        if (c.suppression)
            o["dateSuppression"] = c.suppression;
        liste.push_back(o);
    }
    if (liste.empty())
        return repondre(404, texte(Json{{"message", "Aucun résultat"}}));
    return repondre(200, texte(liste));
}
