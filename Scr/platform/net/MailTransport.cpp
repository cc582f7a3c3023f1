#include "platform/net/MailTransport.h"

#include "platform/net/CurlCommun.h"

#include <QUrl>
#include <algorithm>
#include <array>

namespace MailTransport {

// Named, not anonymous: the sessions' private parts hold its types.
namespace interne {

struct EasyDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// The server's replies as they arrive (never what is sent: that holds the login), kept for the
// message of a refusal.
struct Journal {
    QString derniere; // the last refusal (the QUIT that ends a failed session answers after it)
    QByteArray partiel;
};

bool refus(const QString& reponse);

int debugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    if (type != CURLINFO_HEADER_IN)
        return 0;
    auto* j = static_cast<Journal*>(user);
    j->partiel.append(data, qsizetype(size));
    qsizetype eol;
    while ((eol = j->partiel.indexOf('\n')) >= 0) {
        const QByteArray ligne = j->partiel.left(eol).trimmed();
        j->partiel.remove(0, eol + 1);
        const QString texte = QString::fromUtf8(ligne);
        if (refus(texte))
            j->derniere = texte;
    }
    return 0;
}

struct Lecture {
    const QByteArray* donnees = nullptr;
    qsizetype position = 0;
};

size_t readCallback(char* buffer, size_t size, size_t count, void* user) {
    auto* l = static_cast<Lecture*>(user);
    const qsizetype reste = l->donnees->size() - l->position;
    const qsizetype n = std::min<qsizetype>(reste, qsizetype(size * count));
    memcpy(buffer, l->donnees->constData() + l->position, size_t(n));
    l->position += n;
    return size_t(n);
}

size_t writeCallback(char* data, size_t size, size_t count, void* user) {
    static_cast<QByteArray*>(user)->append(data, qsizetype(size * count));
    return size * count;
}

// A reply line that refuses: an SMTP code 4xx or 5xx, a POP3 "-ERR".
bool refus(const QString& reponse) {
    if (reponse.startsWith(QLatin1String("-ERR")))
        return true;
    return reponse.size() >= 3 && (reponse[0] == u'4' || reponse[0] == u'5') && reponse[1].isDigit() &&
           reponse[2].isDigit();
}

[[noreturn]] void echec(CURLcode rc, const Journal& journal, const char* etape) {
    Cause cause = Cause::Autre;
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
        cause = Cause::HoteInconnu;
        break;
    case CURLE_COULDNT_CONNECT:
        cause = Cause::ConnexionImpossible;
        break;
    case CURLE_OPERATION_TIMEDOUT:
        cause = Cause::DelaiDepasse;
        break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        cause = Cause::Certificat;
        break;
    case CURLE_SSL_CONNECT_ERROR:
        cause = Cause::EchecTls;
        break;
    case CURLE_USE_SSL_FAILED:
        cause = Cause::TlsAbsent;
        break;
    case CURLE_LOGIN_DENIED:
        cause = Cause::AuthRefusee;
        break;
    default:
        if (!journal.derniere.isEmpty())
            cause = Cause::Refus;
        break;
    }
    throw Error(cause, journal.derniere, std::string(etape) + ": " + curl_easy_strerror(rc));
}

// The two schemes of a protocol and its ports of plain text, where the secured option means
// STARTTLS (STLS); on any other port it means TLS from the first byte (465, 995).
struct Protocole {
    const char* clair;
    const char* chiffre;
    std::array<int, 3> portsClairs; // 0: none
    bool implicite(const Serveur& s) const {
        return s.securise && std::find(portsClairs.begin(), portsClairs.end(), s.port) == portsClairs.end();
    }
};
const Protocole kSmtp{"smtp", "smtps", {25, 587, 2525}};
const Protocole kPop3{"pop3", "pop3s", {110, 0, 0}};

// What both protocols set the same way: address, encryption, checks, time-outs, login.
std::unique_ptr<CURL, EasyDeleter> preparer(const Serveur& s, const Options& o, const Protocole& p,
                                            Journal& journal) {
    CurlCommun::initialiser();
    std::unique_ptr<CURL, EasyDeleter> c(curl_easy_init());
    if (!c)
        throw Error(Cause::Autre, {}, "curl_easy_init failed");
    CURL* h = c.get();
    const char* clair = p.clair;
    const char* chiffre = p.chiffre;
    const bool implicite = p.implicite(s);
    bool ok =
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, (std::string(clair) + "," + chiffre).c_str()) == CURLE_OK;
    // Without the secured option STARTTLS is still taken when offered; a login requires it.
    const long tls = implicite                                       ? CURLUSESSL_ALL
                     : (s.securise || s.authentifier || s.exigerTls) ? CURLUSESSL_ALL
                                                                     : CURLUSESSL_TRY;
    ok = ok && curl_easy_setopt(h, CURLOPT_USE_SSL, tls) == CURLE_OK;
    ok = ok && CurlCommun::appliquerTls(h, o.caFile);
    ok = ok && curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
    const long delai = std::max(1, o.timeoutSec);
    ok = ok && curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, delai) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, delai) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, delai) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &debugCallback) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_DEBUGDATA, &journal) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_VERBOSE, 1L) == CURLE_OK;
    if (s.authentifier) {
        ok = ok && curl_easy_setopt(h, CURLOPT_USERNAME, s.utilisateur.toUtf8().constData()) == CURLE_OK;
        ok = ok && curl_easy_setopt(h, CURLOPT_PASSWORD, s.motDePasse.toUtf8().constData()) == CURLE_OK;
    }
    if (!ok)
        throw Error(Cause::Autre, {}, "curl option refused");
    return c;
}

// "scheme://host:port" with an IPv6 address in brackets.
QByteArray base(const Serveur& s, const Protocole& p) {
    QUrl url;
    url.setScheme(QString::fromLatin1(p.implicite(s) ? p.chiffre : p.clair));
    url.setHost(s.hote.trimmed());
    url.setPort(s.port);
    if (!url.isValid() || url.host().isEmpty())
        throw Error(Cause::HoteInconnu, {}, "invalid host");
    return url.toString(QUrl::FullyEncoded).toUtf8();
}

void setUrl(CURL* h, const QByteArray& url) {
    if (curl_easy_setopt(h, CURLOPT_URL, url.constData()) != CURLE_OK)
        throw Error(Cause::Autre, {}, "url refused");
}

} // namespace interne

using namespace interne;

// --- SMTP

struct SmtpSession::Impl {
    Journal journal;
    std::unique_ptr<CURL, EasyDeleter> h;
};

SmtpSession::SmtpSession(const Serveur& serveur, const Options& options) : d(new Impl) {
    d->h = preparer(serveur, options, kSmtp, d->journal);
    setUrl(d->h.get(), base(serveur, kSmtp));
}

SmtpSession::~SmtpSession() = default;

void SmtpSession::envoyer(const QString& expediteur, const QStringList& destinataires,
                          const QByteArray& donnees) {
    CURL* h = d->h.get();
    QByteArray envoi = donnees;
    if (!envoi.endsWith("\r\n"))
        envoi.append("\r\n");
    std::unique_ptr<curl_slist, SlistDeleter> rcpt;
    for (const QString& a : destinataires) {
        const QByteArray adresse = '<' + a.trimmed().toUtf8() + '>';
        curl_slist* tete = curl_slist_append(rcpt.get(), adresse.constData());
        if (!tete)
            throw Error(Cause::Autre, {}, "curl_slist_append failed");
        (void)rcpt.release();
        rcpt.reset(tete);
    }
    Lecture lecture{&envoi, 0};
    const QByteArray de = '<' + expediteur.trimmed().toUtf8() + '>';
    bool ok = curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get()) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_UPLOAD, 1L) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_READFUNCTION, &readCallback) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_READDATA, &lecture) == CURLE_OK;
    ok = ok && curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, curl_off_t(envoi.size())) == CURLE_OK;
    if (!ok)
        throw Error(Cause::Autre, {}, "curl option refused");
    d->journal.derniere.clear();
    const CURLcode rc = curl_easy_perform(h);
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, nullptr); // the list goes with this call
    if (rc != CURLE_OK)
        echec(rc, d->journal, "smtp");
}

// --- POP3

struct Pop3Session::Impl {
    Journal journal;
    std::unique_ptr<CURL, EasyDeleter> h;
    QByteArray url;
    bool connecte = false;

    // One command on the session's connection; a second connection would number the messages
    // anew and lose the deletions, so it ends the session as a failure.
    QByteArray commande(const QByteArray& chemin, const char* personnalisee, bool sansCorps) {
        CURL* c = h.get();
        QByteArray corps;
        setUrl(c, url + chemin);
        bool ok = curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, personnalisee) == CURLE_OK;
        ok = ok && curl_easy_setopt(c, CURLOPT_NOBODY, sansCorps ? 1L : 0L) == CURLE_OK;
        ok = ok && curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &writeCallback) == CURLE_OK;
        ok = ok && curl_easy_setopt(c, CURLOPT_WRITEDATA, &corps) == CURLE_OK;
        if (!ok)
            throw Error(Cause::Autre, {}, "curl option refused");
        journal.derniere.clear();
        const CURLcode rc = curl_easy_perform(c);
        if (rc != CURLE_OK)
            echec(rc, journal, "pop3");
        long connexions = 0;
        curl_easy_getinfo(c, CURLINFO_NUM_CONNECTS, &connexions);
        if (connecte && connexions > 0)
            throw Error(Cause::Autre, {}, "pop3: the connection was lost during the session");
        connecte = true;
        return corps;
    }
};

Pop3Session::Pop3Session(const Serveur& serveur, const Options& options) : d(new Impl) {
    Serveur s = serveur;
    s.authentifier = true; // POP3 always logs in
    d->h = preparer(s, options, kPop3, d->journal);
    d->url = base(s, kPop3) + '/';
}

Pop3Session::~Pop3Session() = default;

QStringList Pop3Session::uidl() {
    const QByteArray liste = d->commande({}, "UIDL", false);
    QStringList uids;
    for (const QByteArray& brute : liste.split('\n')) {
        const QByteArray ligne = brute.trimmed();
        if (ligne.isEmpty() || ligne == ".")
            continue;
        const qsizetype blanc = ligne.indexOf(' ');
        if (blanc <= 0)
            continue;
        bool ok = false;
        const int numero = ligne.left(blanc).toInt(&ok);
        if (!ok || numero < 1)
            continue;
        while (uids.size() < numero)
            uids << QString();
        uids[numero - 1] = QString::fromLatin1(ligne.mid(blanc + 1).trimmed());
    }
    return uids;
}

QByteArray Pop3Session::retr(int numero) {
    return d->commande(QByteArray::number(numero), nullptr, false);
}

void Pop3Session::dele(int numero) {
    d->commande(QByteArray::number(numero), "DELE", true);
}

void Pop3Session::quit() {
    d->h.reset(); // libcurl ends the connection with QUIT
}

} // namespace MailTransport
