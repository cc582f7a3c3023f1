#pragma once
#include "support/net/HttpsStub.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>

// The URSSAF "API Tiers de prestation" and the INSEE metadata API as their published contract
// describes them, on 127.0.0.1 (a free port, the test authority's certificate): the token
// services, the registration and status of a client, the payment requests and their search, the
// commune search. Each call checks what the contract checks (credentials, bearer token, at most
// ten requests a call, line totals to five cents, the service period within one calendar month,
// two decimals, an invoice number sent once) and answers as the API does; a test may put
// answers of its own in front of that behaviour, call by call. The peer counts the payment
// requests posted for each invoice number.
class PairUrssaf {
public:
    enum class Point { Jeton, Inscription, Statut, Paiement, Recherche, JetonInsee, Communes };

    // A scripted answer. traiter: the call is handled as usual first (a payment stored) and the
    // scripted answer replaces what would have been sent; bloquer: nothing is sent back and the
    // connection is held until the client gives up.
    struct Reponse {
        int statut = 200;
        QByteArray corps;
        QByteArray raison; // empty: the usual one of the status
        bool bloquer = false;
        bool traiter = false;
    };
    static Reponse Bloquer(bool traiter) {
        Reponse r;
        r.bloquer = true;
        r.traiter = traiter;
        return r;
    }

    // A request the peer holds, as its search gives it.
    struct Demande {
        QString idDemandePaiement, idClient, numFactureTiers, dateNaissanceClient;
        QDate dateDebutEmploi;
        QString statut = QStringLiteral("10"), libelle = QStringLiteral("Intégrée");
        std::optional<double> mntVirement;
        QString dateVirement;
        QString codeRejet, commentaireRejet;
    };

    static inline const QString kClientId = QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0");
    static inline const QString kSecret = QStringLiteral("5a4b3c2d-1e0f-4a9b-8c7d-6e5f4a3b2c1d");
    static inline const QString kCleInsee = QStringLiteral("cleInseeDeTest_0123456789ab");
    static inline const QString kSecretInsee = QStringLiteral("secretInseeDeTest_012345678");

    PairUrssaf();
    ~PairUrssaf();
    PairUrssaf(const PairUrssaf&) = delete;
    PairUrssaf& operator=(const PairUrssaf&) = delete;

    QString host() const;
    // Points the web client's settings (hosts, authority, short time-outs) and the INSEE
    // credentials at this peer.
    void Installer(int delaiLectureSec = 2) const;

    void Programmer(Point point, const Reponse& reponse);

    // A registered client and its account state.
    void AjouterClient(const QString& idClient, const QString& etat, const QString& code,
                       const QString& description);
    // A request the URSSAF holds (as if posted earlier).
    void AjouterDemande(const Demande& d);
    void ChangerDemande(const QString& numFacture, const std::function<void(Demande&)>& changement);
    std::optional<Demande> DemandeDeFacture(const QString& numFacture) const;

    int PostsFacture(const QString& numFacture) const;
    int Appels(Point point) const;
    QList<HttpsStub::Request> Requetes() const { return stub_->requests(); }
    // The token given last (the client sends it back as its bearer).
    QString DernierJeton() const;

private:
    HttpsStub::Response Traiter(const HttpsStub::Request& q);
    HttpsStub::Response Usuel(Point point, const HttpsStub::Request& q);
    HttpsStub::Response Jeton(const HttpsStub::Request& q, bool insee);
    HttpsStub::Response Inscription(const HttpsStub::Request& q);
    HttpsStub::Response Statut(const HttpsStub::Request& q);
    HttpsStub::Response Paiement(const HttpsStub::Request& q);
    HttpsStub::Response Recherche(const HttpsStub::Request& q);
    HttpsStub::Response Communes(const HttpsStub::Request& q);

    mutable std::mutex mutex_;
    QMap<Point, QList<Reponse>> script_;
    QMap<Point, int> appels_;
    QHash<QString, int> postsFacture_;
    QStringList jetons_;
    struct EtatClient {
        QString etat, code, description;
    };
    QHash<QString, EtatClient> clients_;
    QList<Demande> demandes_;
    int compteur_ = 0;
    std::unique_ptr<HttpsStub> stub_;
};
