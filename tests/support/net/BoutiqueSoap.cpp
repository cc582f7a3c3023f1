#include "support/net/BoutiqueSoap.h"

#include <QXmlStreamReader>

SoapRequete lireSoap(const QByteArray& corps) {
    SoapRequete s;
    QXmlStreamReader r(corps);
    const QString env = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
    if (!r.readNextStartElement() || r.namespaceUri() != env || r.name() != QLatin1String("Envelope"))
        return s;
    if (!r.readNextStartElement() || r.namespaceUri() != env || r.name() != QLatin1String("Body"))
        return s;
    if (!r.readNextStartElement())
        return s;
    s.espaceNoms = r.namespaceUri().toString();
    s.operation = r.name().toString();
    while (r.readNextStartElement()) {
        const QString nom = r.name().toString();
        s.types[nom] =
            r.attributes()
                .value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type"))
                .toString();
        s.parametres[nom] = r.readElementText();
    }
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        return {};
    return s;
}

HttpsStub::Response reponseSoap(const QString& operation, const QByteArray& valeurXml) {
    const QByteArray op = operation.toLatin1();
    return HttpsStub::reply(
        200,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ns1=\"urn:Magento\" "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<SOAP-ENV:Body><ns1:" +
            op + "Response><" + op + "Return xsi:type=\"xsd:string\">" + valeurXml + "</" + op +
            "Return></ns1:" + op + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>",
        {"Content-Type: text/xml; charset=utf-8"});
}

HttpsStub::Response fauteSoap() {
    return HttpsStub::reply(
        500,
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SOAP-ENV:Envelope "
        "xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>"
        "<SOAP-ENV:Fault><faultcode>2</faultcode><faultstring>Access denied.</faultstring>"
        "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>",
        {"Content-Type: text/xml; charset=utf-8"});
}

HttpsStub::Handler boutique(const ReponsesBoutique& rep) {
    return [rep](const HttpsStub::Request& req) {
        const QString op = lireSoap(req.body).operation;
        if (op == QLatin1String("login"))
            return rep.login();
        if (op == QLatin1String("call"))
            return rep.call();
        if (op == QLatin1String("endSession"))
            return rep.endSession();
        return fauteSoap();
    };
}
