#pragma once
#include "support/net/HttpsStub.h"

#include <QMap>
#include <QString>
#include <functional>

// A stand-in for the maker's web shop: SOAP RPC requests read back field by field, and answers
// chosen per operation.

// One RPC request as the shop reads it; empty when the body is not a well-formed SOAP request.
struct SoapRequete {
    QString espaceNoms, operation;
    QMap<QString, QString> parametres, types; // by parameter name; types: the xsi:type values
};
SoapRequete lireSoap(const QByteArray& corps);

// A 200 answer whose return value is `valeurXml` (already XML text).
HttpsStub::Response reponseSoap(const QString& operation, const QByteArray& valeurXml);
// A 500 answer with a SOAP fault.
HttpsStub::Response fauteSoap();

// The answer to each operation; the default is a working shop (session "s<42>&x", call answers 7).
struct ReponsesBoutique {
    std::function<HttpsStub::Response()> login = [] { return reponseSoap("login", "s&lt;42&gt;&amp;x"); };
    std::function<HttpsStub::Response()> call = [] { return reponseSoap("call", "7"); };
    std::function<HttpsStub::Response()> endSession = [] { return reponseSoap("endSession", "true"); };
};
HttpsStub::Handler boutique(const ReponsesBoutique& reponses);
