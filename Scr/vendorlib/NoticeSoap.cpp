#include "vendorlib/NoticeSoap.h"

#include "platform/net/HttpsClient.h"
#include "vendorlib/CompteBoutique.h"
#include "vendorlib/download/ParamKelvost.h"

#include <QXmlStreamReader>

namespace NoticeSoap {

namespace {

const char* const kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";

bool caractereXmlValide(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString echapperXml(const QString& texte) {
    QString out;
    out.reserve(texte.size() + texte.size() / 8);
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar ch = texte.at(i);
        char32_t c = ch.unicode();
        if (ch.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
            out += ch;
            out += texte.at(++i);
            continue;
        }
        if (ch.isSurrogate() || !caractereXmlValide(c)) {
            out += QChar(0xFFFD);
            continue;
        }
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '\r':
            out += QLatin1String("&#13;"); // a raw CR would be turned into a line feed by the parser
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QByteArray enveloppe(const QString& operation, const QList<std::pair<QString, QString>>& parametres) {
    QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                       " xmlns:ns1=\"urn:Magento\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                       " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                       " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\""
                       " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                       "<SOAP-ENV:Body>");
    xml += QStringLiteral("<ns1:") + operation + QLatin1Char('>');
    for (const auto& [nom, valeur] : parametres)
        xml += QLatin1Char('<') + nom + QStringLiteral(" xsi:type=\"xsd:string\">") + echapperXml(valeur) +
               QStringLiteral("</") + nom + QLatin1Char('>');
    xml += QStringLiteral("</ns1:") + operation + QStringLiteral("></SOAP-ENV:Body></SOAP-ENV:Envelope>");
    return xml.toUtf8();
}

QString valeurReponse(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    const QString soapEnv = QLatin1String(kSoapEnv);
    const auto estSoap = [&r, &soapEnv](const char* nom) {
        return r.namespaceUri() == soapEnv && r.name() == QLatin1String(nom);
    };
    if (!r.readNextStartElement() || !estSoap("Envelope"))
        throw HttpsClient::Error("malformed SOAP answer");
    bool corps = false;
    while (r.readNextStartElement()) {
        if (estSoap("Body")) {
            corps = true;
            break;
        }
        r.skipCurrentElement(); // Header
    }
    if (!corps || !r.readNextStartElement())
        throw HttpsClient::Error("malformed SOAP answer");
    if (estSoap("Fault"))
        throw HttpsClient::Error("SOAP fault");
    // Inside the response element: its return element.
    if (!r.readNextStartElement())
        throw HttpsClient::Error("SOAP answer without a return value");
    const QString valeur = r.readElementText(QXmlStreamReader::IncludeChildElements);
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        throw HttpsClient::Error("malformed SOAP answer");
    return valeur;
}

QString appeler(const ParamKelvost& param, const QString& operation,
                const QList<std::pair<QString, QString>>& parametres) {
    static const QList<QByteArray> entetes = {
        QByteArrayLiteral("Content-Type: text/xml; charset=utf-8"),
        QByteArrayLiteral("SOAPAction: \"urn:Mage_Api_Model_Server_HandlerAction\""),
    };
    QByteArray reponse;
    const long statut = HttpsClient::post(param.urlBoutique(), entetes, enveloppe(operation, parametres),
                                          param.connexion, &reponse);
    if (statut < 200 || statut > 299)
        throw HttpsClient::Error("SOAP answer with HTTP status " + std::to_string(statut));
    return valeurReponse(reponse);
}

int32_t envoyer(const QString& chaine, const ParamKelvost& param, const CompteBoutique& compte) {
    int32_t resultat = 99;
    QString session;
    // The login is guarded on its own: the notice is attempted even when it fails.
    try {
        session = appeler(
            param, QStringLiteral("login"),
            {{QStringLiteral("username"), compte.utilisateur}, {QStringLiteral("apiKey"), compte.cle}});
    } catch (...) {
        resultat = 99;
        session.clear();
    }
    try {
        const QString reponse =
            appeler(param, QStringLiteral("call"),
                    {{QStringLiteral("sessionId"), session},
                     {QStringLiteral("resourcePath"), QStringLiteral("sales_order_invoice.finparametrage")},
                     {QStringLiteral("args"), chaine}});
        bool ok = false;
        const int valeur = reponse.trimmed().toInt(&ok, 10);
        if (!ok)
            throw HttpsClient::Error("non-numeric answer");
        resultat = valeur;
        appeler(param, QStringLiteral("endSession"), {{QStringLiteral("sessionId"), session}});
    } catch (...) {
        resultat = 99;
    }
    return resultat;
}

} // namespace NoticeSoap
