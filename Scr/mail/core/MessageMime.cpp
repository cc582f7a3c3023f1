#include "mail/core/MessageMime.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QTimeZone>
#include <memory>
#include <mutex>

// GLib's headers use "signals" as a plain name, which Qt's keyword macro would rewrite; this file
// uses no signal of its own (Q_SIGNALS still works for any header included above).
#undef signals
#include <gmime/gmime.h>

namespace Mime {

namespace {

void initialiser() {
    static std::once_flag once;
    std::call_once(once, [] { g_mime_init(); });
}

// Owners of the library's reference-counted objects and allocated texts.
struct Unref {
    void operator()(gpointer p) const {
        if (p)
            g_object_unref(p);
    }
};
template <class T> using Ref = std::unique_ptr<T, Unref>;
struct GFree {
    void operator()(gpointer p) const { g_free(p); }
};
using GTexte = std::unique_ptr<char, GFree>;
struct FormatDeleter {
    void operator()(GMimeFormatOptions* o) const { g_mime_format_options_free(o); }
};

QString texte(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

QByteArray utf8(const QString& s) {
    return s.toUtf8();
}

Ref<GMimeMessage> analyser(const QByteArray& source) {
    initialiser();
    Ref<GMimeStream> flux(g_mime_stream_mem_new_with_buffer(source.constData(), size_t(source.size())));
    Ref<GMimeParser> analyseur(g_mime_parser_new_with_stream(flux.get()));
    Ref<GMimeMessage> message(g_mime_parser_construct_message(analyseur.get(), nullptr));
    if (!message)
        throw EMimeError(QStringLiteral("Le message ne peut pas être lu"));
    return message;
}

void ajouterAdresses(InternetAddressList* liste, Adresses& out) {
    if (!liste)
        return;
    const int n = internet_address_list_length(liste);
    for (int i = 0; i < n; ++i) {
        InternetAddress* ia = internet_address_list_get_address(liste, i);
        if (INTERNET_ADDRESS_IS_GROUP(ia)) {
            ajouterAdresses(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(ia)), out);
        } else if (INTERNET_ADDRESS_IS_MAILBOX(ia)) {
            Adresse a;
            a.nom = texte(internet_address_get_name(ia)).trimmed();
            a.adresse = texte(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia))).trimmed();
            if (!a.adresse.isEmpty() || !a.nom.isEmpty())
                out << a;
        }
    }
}

Priorite lirePriorite(GMimeObject* objet) {
    const QByteArray x = QByteArray(g_mime_object_get_header(objet, "X-Priority")).trimmed();
    if (!x.isEmpty()) {
        if (x[0] == '1' || x[0] == '2')
            return PrioriteHaute;
        if (x[0] == '4' || x[0] == '5')
            return PrioriteBasse;
        return PrioriteNormale;
    }
    const QByteArray importance =
        QByteArray(g_mime_object_get_header(objet, "Importance")).trimmed().toLower();
    if (importance == "high")
        return PrioriteHaute;
    if (importance == "low")
        return PrioriteBasse;
    const QByteArray priorite = QByteArray(g_mime_object_get_header(objet, "Priority")).trimmed().toLower();
    if (priorite == "urgent")
        return PrioriteHaute;
    if (priorite == "non-urgent")
        return PrioriteBasse;
    return PrioriteNormale;
}

Entete lireEntete(GMimeMessage* m) {
    Entete e;
    Adresses de;
    ajouterAdresses(g_mime_message_get_from(m), de);
    if (!de.isEmpty())
        e.expediteur = de.first();
    e.sujet = texte(g_mime_message_get_subject(m));
    if (GDateTime* d = g_mime_message_get_date(m))
        e.date = QDateTime::fromSecsSinceEpoch(g_date_time_to_unix(d)).toLocalTime();
    e.priorite = lirePriorite(GMIME_OBJECT(m));
    e.messageId = texte(g_mime_message_get_message_id(m));
    ajouterAdresses(g_mime_message_get_addresses(m, GMIME_ADDRESS_TYPE_TO), e.a);
    ajouterAdresses(g_mime_message_get_addresses(m, GMIME_ADDRESS_TYPE_CC), e.cc);
    ajouterAdresses(g_mime_message_get_addresses(m, GMIME_ADDRESS_TYPE_BCC), e.cci);
    return e;
}

// Where the header of a source ends: the first blank line (CR LF or LF alone), or its end.
qsizetype finEntete(const QByteArray& source) {
    if (source.startsWith("\r\n") || source.startsWith('\n'))
        return 0;
    qsizetype i = source.indexOf('\n');
    while (i >= 0 && i + 1 < source.size()) {
        const qsizetype suite = i + 1;
        if (source[suite] == '\n')
            return suite;
        if (source[suite] == '\r' && suite + 1 < source.size() && source[suite + 1] == '\n')
            return suite;
        i = source.indexOf('\n', suite);
    }
    return source.size();
}

QByteArray donneesDecodees(GMimePart* part) {
    GMimeDataWrapper* contenu = g_mime_part_get_content(part);
    if (!contenu)
        return {};
    Ref<GMimeStream> flux(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(contenu, flux.get());
    GByteArray* octets = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(flux.get()));
    return QByteArray(reinterpret_cast<const char*>(octets->data), qsizetype(octets->len));
}

QString sansDossier(QString nom) {
    const qsizetype barre = std::max(nom.lastIndexOf(u'/'), nom.lastIndexOf(u'\\'));
    return barre >= 0 ? nom.mid(barre + 1) : nom;
}

void parcourir(GMimeObject* objet, Message& out) {
    if (GMIME_IS_MULTIPART(objet)) {
        GMimeMultipart* mp = GMIME_MULTIPART(objet);
        const int n = g_mime_multipart_get_count(mp);
        for (int i = 0; i < n; ++i)
            parcourir(g_mime_multipart_get_part(mp, i), out);
        return;
    }
    GMimeContentDisposition* disposition = g_mime_object_get_content_disposition(objet);
    const bool jointe = disposition && g_mime_content_disposition_is_attachment(disposition);
    GMimeContentType* type = g_mime_object_get_content_type(objet);
    if (GMIME_IS_TEXT_PART(objet) && !jointe) {
        const bool plain = g_mime_content_type_is_type(type, "text", "plain");
        const bool html = g_mime_content_type_is_type(type, "text", "html");
        if ((plain && !out.aTexte) || (html && !out.aHtml)) {
            const GTexte t(g_mime_text_part_get_text(GMIME_TEXT_PART(objet)));
            if (plain) {
                out.aTexte = true;
                out.texte = texte(t.get());
            } else {
                out.aHtml = true;
                out.html = texte(t.get());
            }
            return;
        }
    }
    Partie p;
    p.contentId = texte(g_mime_object_get_content_id(objet));
    const GTexte mimeType(g_mime_content_type_get_mime_type(type));
    p.typeMime = QByteArray(mimeType.get()).toLower();
    if (GMIME_IS_PART(objet)) {
        p.nomFichier = sansDossier(texte(g_mime_part_get_filename(GMIME_PART(objet))));
        p.donnees = donneesDecodees(GMIME_PART(objet));
    } else if (GMIME_IS_MESSAGE_PART(objet)) {
        if (GMimeMessage* joint = g_mime_message_part_get_message(GMIME_MESSAGE_PART(objet))) {
            const GTexte t(g_mime_object_to_string(GMIME_OBJECT(joint), nullptr));
            p.donnees = QByteArray(t.get());
        }
        if (const char* nom = g_mime_object_get_content_disposition_parameter(objet, "filename"))
            p.nomFichier = sansDossier(texte(nom));
    }
    out.parties << p;
}

GMimeFormatOptions* optionsCrLf() {
    GMimeFormatOptions* o = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(o, GMIME_NEWLINE_FORMAT_DOS);
    return o;
}

QByteArray enTexte(GMimeObject* objet) {
    const std::unique_ptr<GMimeFormatOptions, FormatDeleter> options(optionsCrLf());
    const GTexte t(g_mime_object_to_string(objet, options.get()));
    return QByteArray(t.get());
}

QByteArray domaine(const Adresse& a) {
    const qsizetype at = a.adresse.lastIndexOf(u'@');
    const QString d = at >= 0 ? a.adresse.mid(at + 1).trimmed() : QString();
    return d.isEmpty() ? QByteArrayLiteral("brevalis.invalid") : d.toUtf8();
}

void ajouterListe(GMimeMessage* m, GMimeAddressType type, const Adresses& liste) {
    for (const Adresse& a : liste)
        g_mime_message_add_mailbox(m, type, a.nom.isEmpty() ? nullptr : utf8(a.nom).constData(),
                                   utf8(a.adresse).constData());
}

Ref<GMimeMessage> messageEntete(const Entete& e) {
    initialiser();
    Ref<GMimeMessage> m(g_mime_message_new(TRUE));
    if (!e.expediteur.adresse.isEmpty() || !e.expediteur.nom.isEmpty())
        ajouterListe(m.get(), GMIME_ADDRESS_TYPE_FROM, {e.expediteur});
    ajouterListe(m.get(), GMIME_ADDRESS_TYPE_TO, e.a);
    ajouterListe(m.get(), GMIME_ADDRESS_TYPE_CC, e.cc);
    ajouterListe(m.get(), GMIME_ADDRESS_TYPE_BCC, e.cci);
    g_mime_message_set_subject(m.get(), utf8(e.sujet).constData(), "utf-8");
    if (e.priorite == PrioriteHaute)
        g_mime_object_set_header(GMIME_OBJECT(m.get()), "X-Priority", "1", nullptr);
    else if (e.priorite == PrioriteBasse)
        g_mime_object_set_header(GMIME_OBJECT(m.get()), "X-Priority", "5", nullptr);
    return m;
}

void daterEtIdentifier(GMimeMessage* m, const Entete& e) {
    const QDateTime quand = e.date.isValid() ? e.date : QDateTime::currentDateTime();
    GDateTime* d = g_date_time_new_from_unix_local(quand.toSecsSinceEpoch());
    g_mime_message_set_date(m, d);
    g_date_time_unref(d);
    if (!e.messageId.isEmpty()) {
        g_mime_message_set_message_id(m, utf8(e.messageId).constData());
    } else {
        const GTexte id(g_mime_utils_generate_message_id(domaine(e.expediteur).constData()));
        g_mime_message_set_message_id(m, id.get());
    }
}

GMimePart* partieTexte(const char* sousType, const QString& contenu) {
    GMimePart* part = GMIME_PART(g_mime_text_part_new_with_subtype(sousType));
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", "utf-8");
    const QByteArray octets = contenu.toUtf8();
    Ref<GMimeStream> flux(g_mime_stream_mem_new_with_buffer(octets.constData(), size_t(octets.size())));
    Ref<GMimeDataWrapper> enveloppe(
        g_mime_data_wrapper_new_with_stream(flux.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, enveloppe.get());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    return part;
}

GMimePart* partieBinaire(const QByteArray& typeMime, const QByteArray& donnees, const QString& nom) {
    const qsizetype barre = typeMime.indexOf('/');
    const QByteArray majeur = barre > 0 ? typeMime.left(barre) : QByteArrayLiteral("application");
    const QByteArray mineur = barre > 0 ? typeMime.mid(barre + 1) : QByteArrayLiteral("octet-stream");
    GMimePart* part = g_mime_part_new_with_type(majeur.constData(), mineur.constData());
    Ref<GMimeStream> flux(g_mime_stream_mem_new_with_buffer(donnees.constData(), size_t(donnees.size())));
    Ref<GMimeDataWrapper> enveloppe(
        g_mime_data_wrapper_new_with_stream(flux.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, enveloppe.get());
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    if (!nom.isEmpty())
        g_mime_part_set_filename(part, utf8(nom).constData());
    return part;
}

// Adds a part the multipart takes its own reference to, and lets go of the caller's.
void ajouter(GMimeMultipart* mp, gpointer partie) {
    g_mime_multipart_add(mp, GMIME_OBJECT(partie));
    g_object_unref(partie);
}

QString remplacerSansCasse(QString html, const QString& nom, const QString& par) {
    qsizetype i = 0;
    while ((i = html.indexOf(nom, i, Qt::CaseInsensitive)) >= 0) {
        html.replace(i, nom.size(), par);
        i += par.size();
    }
    return html;
}

// A text splits at "," ";" or a line break outside double quotes and angle brackets.
QStringList morceaux(const QString& t) {
    QStringList out;
    QString courant;
    bool guillemets = false;
    bool chevrons = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\\' && guillemets && i + 1 < t.size()) {
            courant += c;
            courant += t[++i];
            continue;
        }
        if (c == u'"')
            guillemets = !guillemets;
        else if (!guillemets && c == u'<')
            chevrons = true;
        else if (!guillemets && c == u'>')
            chevrons = false;
        if (!guillemets && !chevrons && (c == u',' || c == u';' || c == u'\r' || c == u'\n')) {
            out << courant;
            courant.clear();
            continue;
        }
        courant += c;
    }
    out << courant;
    return out;
}

QString sansGuillemets(QString nom) {
    nom = nom.trimmed();
    if (nom.size() >= 2 && nom.startsWith(u'"') && nom.endsWith(u'"')) {
        nom = nom.mid(1, nom.size() - 2);
        nom.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        nom.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    }
    return nom.trimmed();
}

} // namespace

QString Adresse::complete() const {
    if (nom.isEmpty() || nom.compare(adresse, Qt::CaseInsensitive) == 0)
        return adresse;
    static const QString speciaux = QStringLiteral(",;<>@\"()[]:\\");
    bool citer = false;
    for (QChar c : nom)
        citer = citer || speciaux.contains(c);
    QString n = nom;
    if (citer) {
        n.replace(u'\\', QStringLiteral("\\\\"));
        n.replace(u'"', QStringLiteral("\\\""));
        n = u'"' + n + u'"';
    }
    return n + QStringLiteral(" <") + adresse + u'>';
}

Adresses ParserAdresses(const QString& texteAdresses) {
    Adresses out;
    for (const QString& morceau : morceaux(texteAdresses)) {
        const QString m = morceau.trimmed();
        if (m.isEmpty())
            continue;
        Adresse a;
        const qsizetype ouvre = m.lastIndexOf(u'<');
        const qsizetype ferme = m.lastIndexOf(u'>');
        if (ouvre >= 0 && ferme > ouvre) {
            a.adresse = m.mid(ouvre + 1, ferme - ouvre - 1).trimmed();
            a.nom = sansGuillemets(m.left(ouvre));
        } else {
            a.adresse = sansGuillemets(m);
        }
        if (!a.adresse.isEmpty())
            out << a;
    }
    return out;
}

QString JoindreAdresses(const Adresses& adresses) {
    QStringList t;
    for (const Adresse& a : adresses)
        t << a.complete();
    return t.join(QStringLiteral(", "));
}

Entete LireEntete(const QByteArray& source) {
    QByteArray entete = source.left(finEntete(source));
    entete += "\r\n\r\n";
    return lireEntete(analyser(entete).get());
}

Message Lire(const QByteArray& source) {
    const Ref<GMimeMessage> m = analyser(source);
    Message out;
    out.entete = lireEntete(m.get());
    if (GMimeObject* corps = g_mime_message_get_mime_part(m.get()))
        parcourir(corps, out);
    return out;
}

QByteArray Construire(const Construction& c) {
    const Ref<GMimeMessage> m = messageEntete(c.entete);
    daterEtIdentifier(m.get(), c.entete);
    ajouterListe(m.get(), GMIME_ADDRESS_TYPE_REPLY_TO, c.repondreA);
    if (!c.accuseLecture.adresse.isEmpty()) {
        InternetAddressList* liste = internet_address_list_new();
        InternetAddress* a = internet_address_mailbox_new(
            c.accuseLecture.nom.isEmpty() ? nullptr : utf8(c.accuseLecture.nom).constData(),
            utf8(c.accuseLecture.adresse).constData());
        internet_address_list_add(liste, a);
        g_object_unref(a);
        const GTexte valeur(internet_address_list_to_string(liste, nullptr, TRUE));
        g_object_unref(liste);
        g_mime_object_set_header(GMIME_OBJECT(m.get()), "Disposition-Notification-To", valeur.get(), "utf-8");
    }

    // The pictures first: their identifiers go into the HTML.
    QString html = c.html;
    QList<GMimePart*> images;
    if (!html.isEmpty()) {
        QList<Image> parLongueur = c.images;
        std::stable_sort(parLongueur.begin(), parLongueur.end(),
                         [](const Image& a, const Image& b) { return a.nom.size() > b.nom.size(); });
        QHash<QString, QString> ids;
        for (const Image& im : c.images) {
            const GTexte id(g_mime_utils_generate_message_id(domaine(c.entete.expediteur).constData()));
            ids.insert(im.nom, texte(id.get()));
        }
        for (const Image& im : parLongueur)
            html = remplacerSansCasse(html, im.nom, QStringLiteral("cid:") + ids.value(im.nom));
        for (const Image& im : c.images) {
            GMimePart* p = partieBinaire(im.typeMime, im.donnees, im.nom);
            g_mime_object_set_content_id(GMIME_OBJECT(p), utf8(ids.value(im.nom)).constData());
            g_mime_object_set_disposition(GMIME_OBJECT(p), "inline");
            images << p;
        }
    }

    GMimeObject* corps = nullptr;
    if (!c.texte.isEmpty() && !html.isEmpty()) {
        GMimeMultipart* alt = g_mime_multipart_new_with_subtype("alternative");
        ajouter(alt, partieTexte("plain", c.texte));
        ajouter(alt, partieTexte("html", html));
        corps = GMIME_OBJECT(alt);
    } else if (!html.isEmpty()) {
        corps = GMIME_OBJECT(partieTexte("html", html));
    } else {
        corps = GMIME_OBJECT(partieTexte("plain", c.texte));
    }
    if (!images.isEmpty()) {
        GMimeMultipart* liee = g_mime_multipart_new_with_subtype("related");
        const GTexte typeCorps(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(corps)));
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(liee), "type", typeCorps.get());
        ajouter(liee, corps);
        for (GMimePart* p : images)
            ajouter(liee, p);
        corps = GMIME_OBJECT(liee);
    }
    if (!c.fichiers.isEmpty()) {
        Ref<GMimeObject> corpsSeul(corps);
        QList<GMimePart*> jointes;
        const auto liberer = [&jointes] {
            for (GMimePart* p : jointes)
                g_object_unref(p);
        };
        for (const QString& chemin : c.fichiers) {
            QFile f(chemin);
            if (!f.open(QIODevice::ReadOnly)) {
                liberer();
                throw EMimeError(QStringLiteral("Impossible de lire la pièce jointe ") + chemin);
            }
            const QString nom = QFileInfo(chemin).fileName();
            GMimePart* p = partieBinaire(TypeMimeFichier(nom), f.readAll(), nom);
            g_mime_object_set_disposition(GMIME_OBJECT(p), "attachment");
            jointes << p;
        }
        GMimeMultipart* mixte = g_mime_multipart_new_with_subtype("mixed");
        ajouter(mixte, corpsSeul.release());
        for (GMimePart* p : jointes)
            ajouter(mixte, p);
        corps = GMIME_OBJECT(mixte);
    }
    g_mime_message_set_mime_part(m.get(), corps);
    g_object_unref(corps);
    return enTexte(GMIME_OBJECT(m.get()));
}

QByteArray ConstruireEntete(const Entete& e) {
    const Ref<GMimeMessage> m = messageEntete(e);
    QByteArray t = enTexte(GMIME_OBJECT(m.get()));
    return t.left(finEntete(t));
}

QByteArray SansCci(const QByteArray& source) {
    const qsizetype fin = finEntete(source);
    QByteArray out;
    out.reserve(source.size());
    qsizetype i = 0;
    bool dansCci = false;
    while (i < fin) {
        qsizetype eol = source.indexOf('\n', i);
        eol = eol < 0 || eol >= fin ? fin : eol + 1;
        const QByteArray ligne = QByteArray::fromRawData(source.constData() + i, eol - i);
        const bool suite = !ligne.isEmpty() && (ligne[0] == ' ' || ligne[0] == '\t');
        if (!suite) {
            const qsizetype deuxPoints = ligne.indexOf(':');
            dansCci =
                deuxPoints > 0 && ligne.left(deuxPoints).trimmed().compare("bcc", Qt::CaseInsensitive) == 0;
        }
        if (!dansCci)
            out.append(ligne);
        i = eol;
    }
    out.append(source.constData() + fin, source.size() - fin);
    return out;
}

QByteArray TypeMimeFichier(const QString& nomFichier) {
    static const QMimeDatabase base;
    const QMimeType type = base.mimeTypeForFile(nomFichier, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QByteArrayLiteral("application/octet-stream");
    return type.name().toLatin1();
}

} // namespace Mime
