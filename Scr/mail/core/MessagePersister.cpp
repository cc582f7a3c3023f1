#include "mail/core/MessagePersister.h"

#include "common/core/MessageDlg.h"
#include "platform/os/SecretStore.h"

#include <QFile>
#include <QSaveFile>
#include <climits>

namespace {

// The value types of the property stream.
enum : quint8 {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaExtended = 0x05,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaBinary = 0x0A,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaNil = 0x0D,
    vaCollection = 0x0E,
    vaSingle = 0x0F,
    vaCurrency = 0x10,
    vaDate = 0x11,
    vaWString = 0x12,
    vaInt64 = 0x13,
    vaUTF8String = 0x14,
};

const char* const kNomsStatut[] = {"msDraft", "msOutbox", "msSent", "msInbox", "msDeleted"};

// What breaks a read: the caller turns it into the message that names the file.
struct Illisible {};

class Lecteur {
public:
    explicit Lecteur(const QByteArray& octets)
        : debut_(reinterpret_cast<const quint8*>(octets.constData())), p_(debut_), fin_(p_ + octets.size()) {}

    qsizetype position() const { return p_ - debut_; }

    bool fini() const { return p_ == fin_; }
    quint8 octet() {
        besoin(1);
        return *p_++;
    }
    quint8 prochain() const {
        besoin(1);
        return *p_;
    }
    quint32 entier32() {
        besoin(4);
        const quint32 v = quint32(p_[0]) | quint32(p_[1]) << 8 | quint32(p_[2]) << 16 | quint32(p_[3]) << 24;
        p_ += 4;
        return v;
    }
    // A text of length n in bytes, kept as the bytes it is.
    QByteArray octets(qsizetype n) {
        besoin(n);
        QByteArray b(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return b;
    }
    void sauter(qsizetype n) {
        besoin(n);
        p_ += n;
    }
    QByteArray nomCourt() { return octets(octet()); }
    // A text value (any of the stream's text forms) as bytes of the system code page.
    QByteArray texte() { return texteDeType(octet()); }
    QByteArray texteDeType(quint8 type) {
        switch (type) {
        case vaString:
            return octets(octet());
        case vaLString:
            return octets(qsizetype(entier32()));
        case vaUTF8String:
            return VersCp1252(QString::fromUtf8(octets(qsizetype(entier32()))));
        case vaWString: {
            const qsizetype n = qsizetype(entier32());
            const QByteArray b = octets(n * 2);
            return VersCp1252(QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData()), n));
        }
        default:
            throw Illisible{};
        }
    }
    // A value whose property this reader does not know: passed over whole.
    void sauterValeur(quint8 type) {
        switch (type) {
        case vaNull:
        case vaFalse:
        case vaTrue:
        case vaNil:
            return;
        case vaList:
            while (prochain() != vaNull)
                sauterValeur(octet());
            octet();
            return;
        case vaInt8:
            sauter(1);
            return;
        case vaInt16:
            sauter(2);
            return;
        case vaInt32:
        case vaSingle:
            sauter(4);
            return;
        case vaExtended:
            sauter(10);
            return;
        case vaCurrency:
        case vaDate:
        case vaInt64:
            sauter(8);
            return;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String:
            texteDeType(type);
            return;
        case vaIdent:
            nomCourt();
            return;
        case vaBinary:
            sauter(qsizetype(entier32()));
            return;
        case vaSet:
            while (!nomCourt().isEmpty()) {
            }
            return;
        case vaCollection:
            while (prochain() != vaNull) {
                const quint8 t = octet();
                if (t == vaInt8 || t == vaInt16 || t == vaInt32) { // an item's order value
                    sauterValeur(t);
                    if (octet() != vaList)
                        throw Illisible{};
                } else if (t != vaList) {
                    throw Illisible{};
                }
                while (prochain() != vaNull) {
                    nomCourt();
                    sauterValeur(octet());
                }
                octet();
            }
            octet();
            return;
        default:
            throw Illisible{};
        }
    }
    bool booleen() {
        const quint8 t = octet();
        if (t == vaTrue)
            return true;
        if (t == vaFalse)
            return false;
        throw Illisible{};
    }
    qint64 entier() {
        const quint8 t = octet();
        switch (t) {
        case vaInt8:
            return qint8(octet());
        case vaInt16: {
            const quint8 a = octet();
            return qint16(quint16(a) | quint16(octet()) << 8);
        }
        case vaInt32:
            return qint32(entier32());
        case vaInt64: {
            const quint64 bas = entier32();
            return qint64(bas | quint64(entier32()) << 32);
        }
        default:
            throw Illisible{};
        }
    }

private:
    void besoin(qsizetype n) const {
        if (n < 0 || fin_ - p_ < n)
            throw Illisible{};
    }
    const quint8* debut_;
    const quint8* p_;
    const quint8* fin_;
};

// A message's lines are kept as they are stored: one text value after the other (0x06 and its
// length, or 0x0C and four bytes of length, then the bytes), so that a store of hundreds of
// megabytes loads and saves without touching each line; the source is made from them when a
// message is opened or sent.
void coderLigne(QByteArray& bloc, const char* p, qsizetype n) {
    char prefixe[5];
    if (n <= 255) {
        prefixe[0] = char(vaString);
        prefixe[1] = char(quint8(n));
        bloc.append(prefixe, 2);
    } else {
        prefixe[0] = char(vaLString);
        const quint32 l = quint32(n);
        for (int i = 0; i < 4; ++i)
            prefixe[1 + i] = char(quint8(l >> (8 * i)));
        bloc.append(prefixe, 5);
    }
    bloc.append(p, n);
}

// Calls f(line, length) for each line of a block, while it returns true.
template <class F> void parcourirBloc(const QByteArray& bloc, F f) {
    const auto* p = reinterpret_cast<const quint8*>(bloc.constData());
    const auto* const fin = p + bloc.size();
    while (p < fin) {
        qsizetype n;
        if (*p == vaString) {
            n = p[1];
            p += 2;
        } else {
            n = qsizetype(quint32(p[1]) | quint32(p[2]) << 8 | quint32(p[3]) << 16 | quint32(p[4]) << 24);
            p += 5;
        }
        if (!f(reinterpret_cast<const char*>(p), n))
            return;
        p += n;
    }
}

} // namespace

namespace persistance {

// The bytes of a file as they are written: kept whole, or handed to a sink in large pieces so
// that a store of hundreds of megabytes is never held twice in memory.
class Ecrivain {
public:
    using Puits = std::function<void(const QByteArray&)>;
    explicit Ecrivain(Puits puits = {}) : puits_(std::move(puits)) {
        if (puits_)
            octets.reserve(kMorceau + kMorceau / 4);
    }
    QByteArray octets;
    void octet(quint8 b) { octets.append(char(b)); }
    void nomCourt(const QByteArray& nom) {
        octet(quint8(nom.size()));
        octets.append(nom);
    }
    void texte(const char* data, qsizetype n) { coderLigne(octets, data, n); }
    void texte(const QByteArray& t) { texte(t.constData(), t.size()); }
    void entier(qint32 v) {
        if (v >= -128 && v <= 127) {
            octet(vaInt8);
            octet(quint8(qint8(v)));
        } else if (v >= -32768 && v <= 32767) {
            octet(vaInt16);
            const quint16 u = quint16(qint16(v));
            octet(quint8(u));
            octet(quint8(u >> 8));
        } else {
            octet(vaInt32);
            const quint32 u = quint32(v);
            for (int i = 0; i < 4; ++i)
                octet(quint8(u >> (8 * i)));
        }
    }
    void booleen(bool b) { octet(b ? vaTrue : vaFalse); }
    // A large piece goes to the sink as it is, after what was written before it.
    void bloc(const QByteArray& b) {
        if (!puits_ || b.size() < kDirect) {
            octets.append(b);
            return;
        }
        vider(true);
        puits_(b);
    }
    // Hands what is written so far to the sink once it is large enough (or at the end).
    void vider(bool fin = false) {
        if (puits_ && !octets.isEmpty() && (fin || octets.size() >= kMorceau)) {
            puits_(octets);
            octets.resize(0);
        }
    }

private:
    static constexpr qsizetype kMorceau = 8 * 1024 * 1024;
    static constexpr qsizetype kDirect = 256 * 1024;
    Puits puits_;
};

} // namespace persistance

namespace {

using persistance::Ecrivain;

// A new file put in place of the old one once it is whole: a failed write leaves the old one.
void ecrireFichier(const QString& chemin, const std::function<void(const Ecrivain::Puits&)>& ecrire) {
    QSaveFile f(chemin);
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    // The user's mail and account: readable by that user alone.
    ok = ok && f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (ok)
        ecrire([&f, &ok](const QByteArray& morceau) { ok = ok && f.write(morceau) == morceau.size(); });
    if (!ok || !f.commit())
        throw EMessagerieFichier(QStringLiteral("Impossible d'enregistrer le fichier ") + chemin +
                                 QStringLiteral(" : ") + f.errorString());
}

// The 32 characters of Windows-1252 between 0x80 and 0x9F (0 where the code page has none).
constexpr char16_t kCp1252Haut[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

} // namespace

QByteArray VersCp1252(const QString& texte) {
    QByteArray out;
    out.reserve(texte.size());
    for (QChar c : texte) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kCp1252Haut[i] == u && u != 0)
                b = char(0x80 + i);
        out.append(b);
    }
    return out;
}

QString DepuisCp1252(const QByteArray& octets) {
    QString out;
    out.reserve(octets.size());
    for (char ch : octets) {
        const quint8 b = quint8(ch);
        if (b >= 0x80 && b <= 0x9F && kCp1252Haut[b - 0x80] != 0)
            out += QChar(kCp1252Haut[b - 0x80]);
        else
            out += QChar(char16_t(b));
    }
    return out;
}

QString OuvrirMotDePasse(const QString& stocke) {
    if (!SecretStore::isSealed(stocke))
        return stocke;
    try {
        return SecretStore::unseal(stocke);
    } catch (const SecretStore::ESecretError& e) {
        MessageDlgErreur(e.message());
        return {};
    }
}

// --- TclMailMessageItem

QList<QByteArray> TclMailMessageItem::MailMessage() const {
    QList<QByteArray> out;
    out.reserve(lignes_);
    parcourirBloc(bloc_, [&out](const char* p, qsizetype n) {
        out << QByteArray(p, n);
        return true;
    });
    return out;
}

QByteArray TclMailMessageItem::Source() const {
    QByteArray out;
    out.reserve(bloc_.size());
    parcourirBloc(bloc_, [&out](const char* p, qsizetype n) {
        out.append(p, n);
        out.append("\r\n", 2);
        return true;
    });
    return out;
}

void TclMailMessageItem::SetMailMessage(const QByteArray& texte) {
    QByteArray bloc;
    bloc.reserve(texte.size() + texte.size() / 32 + 8);
    int n = 0;
    qsizetype i = 0;
    const qsizetype taille = texte.size();
    while (i < taille) {
        qsizetype j = i;
        while (j < taille && texte[j] != '\r' && texte[j] != '\n')
            ++j;
        coderLigne(bloc, texte.constData() + i, j - i);
        ++n;
        if (j < taille && texte[j] == '\r' && j + 1 < taille && texte[j + 1] == '\n')
            j += 2;
        else if (j < taille)
            ++j;
        i = j;
    }
    bloc_ = bloc;
    lignes_ = n;
    changer();
}

void TclMailMessageItem::SetLines(const QList<QByteArray>& lignes) {
    QByteArray bloc;
    for (const QByteArray& l : lignes)
        coderLigne(bloc, l.constData(), l.size());
    bloc_ = bloc;
    lignes_ = int(lignes.size());
    changer();
}

void TclMailMessageItem::SetStatus(TclMailMessageStatus status) {
    if (status == status_)
        return;
    status_ = status;
    changer();
}

void TclMailMessageItem::SetMarkedAsRead(bool lu) {
    if (lu == lu_)
        return;
    lu_ = lu;
    changer();
}

void TclMailMessageItem::changer() {
    entete_.reset();
    if (liste_)
        liste_->notifier();
}

const Mime::Entete& TclMailMessageItem::Entete() const {
    if (!entete_) {
        try {
            QByteArray entete; // the lines up to the first empty one
            parcourirBloc(bloc_, [&entete](const char* p, qsizetype n) {
                entete.append(p, n);
                entete.append("\r\n", 2);
                return n > 0;
            });
            entete_ = Mime::LireEntete(entete);
        } catch (const Mime::EMimeError&) {
            entete_ = Mime::Entete{}; // a source that is no message shows empty fields
        }
    }
    return *entete_;
}

QString TclMailMessageItem::From() const {
    return Entete().expediteur.complete();
}
QString TclMailMessageItem::Subject() const {
    return Entete().sujet;
}
QDateTime TclMailMessageItem::Date() const {
    return Entete().date;
}
int TclMailMessageItem::Priority() const {
    return Entete().priorite;
}
QString TclMailMessageItem::MessageID() const {
    return Entete().messageId;
}
QString TclMailMessageItem::To() const {
    return Mime::JoindreAdresses(Entete().a);
}
QString TclMailMessageItem::Cc() const {
    return Mime::JoindreAdresses(Entete().cc);
}
QString TclMailMessageItem::Bcc() const {
    return Mime::JoindreAdresses(Entete().cci);
}

void TclMailMessageItem::Assign(const TclMailMessageItem& autre) {
    bloc_ = autre.bloc_;
    lignes_ = autre.lignes_;
    status_ = autre.status_;
    lu_ = autre.lu_;
    changer();
}

// --- TclMailMessageList

int TclMailMessageList::IndexOf(const TclMailMessageItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item)
            return int(i);
    return -1;
}

TclMailMessageItem* TclMailMessageList::Add() {
    items_.push_back(std::unique_ptr<TclMailMessageItem>(new TclMailMessageItem(this)));
    notifier();
    return items_.back().get();
}

void TclMailMessageList::Delete(TclMailMessageItem* item) {
    const int i = IndexOf(item);
    if (i < 0)
        return;
    items_.erase(items_.begin() + i);
    notifier();
}

void TclMailMessageList::Clear() {
    if (items_.empty())
        return;
    items_.clear();
    notifier();
}

TclMailMessageItem* TclMailMessageList::FindByUID(const QString& uid) const {
    for (const auto& item : items_)
        if (item->uid_ == uid)
            return item.get();
    return nullptr;
}

void TclMailMessageList::notifier() {
    if (suspendu_ == 0 && OnChange)
        OnChange(*this);
}

void TclMailMessageList::ecrire(persistance::Ecrivain& e) const {
    e.octet(vaCollection);
    for (const auto& item : items_) {
        e.octet(vaList);
        if (item->lignes_ > 0) {
            e.nomCourt("MailMessage.Strings");
            e.octet(vaList);
            e.bloc(item->bloc_);
            e.octet(vaNull);
        }
        e.nomCourt("Status");
        e.octet(vaIdent);
        e.nomCourt(kNomsStatut[item->status_]);
        e.nomCourt("MarkedAsRead");
        e.booleen(item->lu_);
        if (!item->uid_.isEmpty()) {
            e.nomCourt("UID");
            e.texte(VersCp1252(item->uid_));
        }
        e.octet(vaNull);
        e.vider();
    }
    e.octet(vaNull);
    e.vider(true);
}

QByteArray TclMailMessageList::Serialiser() const {
    Ecrivain e;
    qsizetype n = 2;
    for (const auto& item : items_)
        n += item->bloc_.size() + 64;
    e.octets.reserve(n);
    ecrire(e);
    return e.octets;
}

void TclMailMessageList::Deserialiser(const QByteArray& octets, const QString& chemin) {
    std::vector<std::unique_ptr<TclMailMessageItem>> lus;
    try {
        Lecteur l(octets);
        if (l.octet() != vaCollection)
            throw Illisible{};
        while (l.prochain() != vaNull) {
            const quint8 debut = l.octet();
            if (debut == vaInt8 || debut == vaInt16 || debut == vaInt32) { // an item's order value
                l.sauterValeur(debut);
                if (l.octet() != vaList)
                    throw Illisible{};
            } else if (debut != vaList) {
                throw Illisible{};
            }
            auto item = std::unique_ptr<TclMailMessageItem>(new TclMailMessageItem(this));
            while (l.prochain() != vaNull) {
                const QByteArray nom = l.nomCourt();
                if (nom == "MailMessage.Strings") {
                    if (l.octet() != vaList)
                        throw Illisible{};
                    // The block is taken as it stands when every line has one of the two forms
                    // it keeps; a newer writer's wide or UTF-8 lines are written in them.
                    const qsizetype debutBloc = l.position();
                    bool aRecoder = false;
                    while (l.prochain() != vaNull) {
                        const quint8 type = l.octet();
                        if (type == vaString)
                            l.sauter(l.octet());
                        else if (type == vaLString)
                            l.sauter(qsizetype(l.entier32()));
                        else {
                            l.texteDeType(type);
                            aRecoder = true;
                        }
                        ++item->lignes_;
                    }
                    if (!aRecoder) {
                        item->bloc_ = octets.mid(debutBloc, l.position() - debutBloc);
                    } else {
                        Lecteur relecture(octets);
                        relecture.sauter(debutBloc);
                        while (relecture.prochain() != vaNull) {
                            const QByteArray ligne = relecture.texte();
                            coderLigne(item->bloc_, ligne.constData(), ligne.size());
                        }
                    }
                    l.octet();
                } else if (nom == "Status") {
                    if (l.octet() != vaIdent)
                        throw Illisible{};
                    const QByteArray statut = l.nomCourt();
                    int s = -1;
                    for (int i = 0; i < 5; ++i)
                        if (statut == kNomsStatut[i])
                            s = i;
                    if (s < 0)
                        throw Illisible{};
                    item->status_ = TclMailMessageStatus(s);
                } else if (nom == "MarkedAsRead") {
                    item->lu_ = l.booleen();
                } else if (nom == "UID") {
                    item->uid_ = DepuisCp1252(l.texte());
                } else {
                    l.sauterValeur(l.octet());
                }
            }
            l.octet();
            lus.push_back(std::move(item));
        }
        l.octet();
        if (!l.fini())
            throw Illisible{};
    } catch (const Illisible&) {
        Clear();
        throw EMessagerieFichier(QStringLiteral("Le fichier des messages est illisible : ") + chemin);
    }
    ++suspendu_;
    items_ = std::move(lus);
    --suspendu_;
    notifier();
}

void TclMailMessageList::LoadFromFile(const QString& chemin) {
    Clear();
    QFile f(chemin);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw EMessagerieFichier(QStringLiteral("Le fichier des messages est illisible : ") + chemin);
    Deserialiser(f.readAll(), chemin);
}

void TclMailMessageList::SaveToFile(const QString& chemin) const {
    ecrireFichier(chemin, [this](const Ecrivain::Puits& puits) {
        Ecrivain e(puits);
        ecrire(e);
    });
}

// --- TclMailAccounts

QString TclMailAccounts::AdresseComplete() const {
    return Name + QStringLiteral(" <") + EMail + u'>';
}

QByteArray TclMailAccounts::Serialiser() const {
    Ecrivain e;
    e.octets.append("TPF0");
    e.nomCourt("TclMailAccounts");
    e.nomCourt("");
    const auto texte = [&e](const char* nom, const QString& valeur) {
        if (valeur.isEmpty())
            return;
        e.nomCourt(nom);
        e.texte(VersCp1252(valeur));
    };
    const auto secret = [&e](const char* nom, const QString& valeur) {
        if (valeur.isEmpty())
            return;
        e.nomCourt(nom);
        e.texte(SecretStore::seal(valeur).toLatin1());
    };
    const auto booleen = [&e](const char* nom, bool valeur) {
        e.nomCourt(nom);
        e.booleen(valeur);
    };
    const auto entier = [&e](const char* nom, int valeur) {
        e.nomCourt(nom);
        e.entier(valeur);
    };
    texte("Name", Name);
    texte("EMail", EMail);
    texte("POP3Server", POP3Server);
    texte("POP3User", POP3User);
    secret("POP3Password", POP3Password);
    texte("SMTPServer", SMTPServer);
    texte("SMTPUser", SMTPUser);
    secret("SMTPPassword", SMTPPassword);
    booleen("POP3Sasl", POP3Sasl);
    booleen("SMTPSasl", SMTPSasl);
    entier("POP3Port", POP3Port);
    entier("SMTPPort", SMTPPort);
    booleen("POP3UseSSL", POP3UseSSL);
    booleen("SMTPUseSSL", SMTPUseSSL);
    booleen("LeaveMessage", LeaveMessage);
    entier("TimeOut", TimeOut);
    if (!SendImmediately)
        booleen("SendImmediately", false);
    e.octet(vaNull);
    e.octet(vaNull);
    return e.octets;
}

void TclMailAccounts::Deserialiser(const QByteArray& octets, const QString& chemin) {
    TclMailAccounts lu = *this;
    try {
        Lecteur l(octets);
        if (l.octets(4) != "TPF0" || l.nomCourt() != "TclMailAccounts")
            throw Illisible{};
        l.nomCourt(); // the component's own name
        QStringList secrets[2];
        while (l.prochain() != vaNull) {
            const QByteArray nom = l.nomCourt();
            const auto texte = [&l] { return DepuisCp1252(l.texte()); };
            const auto entier = [&l] {
                const qint64 v = l.entier();
                if (v < INT_MIN || v > INT_MAX)
                    throw Illisible{};
                return int(v);
            };
            if (nom == "Name")
                lu.Name = texte();
            else if (nom == "EMail")
                lu.EMail = texte();
            else if (nom == "POP3Server")
                lu.POP3Server = texte();
            else if (nom == "POP3User")
                lu.POP3User = texte();
            else if (nom == "POP3Password")
                secrets[0] << texte();
            else if (nom == "SMTPServer")
                lu.SMTPServer = texte();
            else if (nom == "SMTPUser")
                lu.SMTPUser = texte();
            else if (nom == "SMTPPassword")
                secrets[1] << texte();
            else if (nom == "POP3Sasl")
                lu.POP3Sasl = l.booleen();
            else if (nom == "SMTPSasl")
                lu.SMTPSasl = l.booleen();
            else if (nom == "POP3Port")
                lu.POP3Port = entier();
            else if (nom == "SMTPPort")
                lu.SMTPPort = entier();
            else if (nom == "POP3UseSSL")
                lu.POP3UseSSL = l.booleen();
            else if (nom == "SMTPUseSSL")
                lu.SMTPUseSSL = l.booleen();
            else if (nom == "LeaveMessage")
                lu.LeaveMessage = l.booleen();
            else if (nom == "TimeOut")
                lu.TimeOut = entier();
            else if (nom == "SendImmediately")
                lu.SendImmediately = l.booleen();
            else
                l.sauterValeur(l.octet());
        }
        l.octet();
        if (l.octet() != vaNull || !l.fini())
            throw Illisible{};
        // Opened once the whole file is known good, so that a broken file shows no password box.
        if (!secrets[0].isEmpty())
            lu.POP3Password = OuvrirMotDePasse(secrets[0].last());
        if (!secrets[1].isEmpty())
            lu.SMTPPassword = OuvrirMotDePasse(secrets[1].last());
    } catch (const Illisible&) {
        throw EMessagerieFichier(QStringLiteral("Le fichier du compte de messagerie est illisible : ") +
                                 chemin);
    }
    *this = lu;
}

void TclMailAccounts::LoadFromFile(const QString& chemin) {
    QFile f(chemin);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly))
        throw EMessagerieFichier(QStringLiteral("Le fichier du compte de messagerie est illisible : ") +
                                 chemin);
    Deserialiser(f.readAll(), chemin);
}

void TclMailAccounts::SaveToFile(const QString& chemin) const {
    const QByteArray octets = Serialiser();
    ecrireFichier(chemin, [&octets](const Ecrivain::Puits& puits) { puits(octets); });
}
