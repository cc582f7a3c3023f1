#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <utility>

struct CompteBoutique;
struct ParamKelvost;

// The end-of-set-up notice through the web shop's SOAP API version 1 (RPC style, namespace
// "urn:Magento"): login, call of "sales_order_invoice.finparametrage" with the notice as one
// string, endSession.
namespace NoticeSoap {

// Text as XML character data: markup characters escaped, carriage returns kept as a reference,
// characters that XML cannot carry replaced by U+FFFD.
QString echapperXml(const QString& texte);

// The RPC request of one operation, every parameter an xsd:string, encoded in UTF-8.
QByteArray enveloppe(const QString& operation, const QList<std::pair<QString, QString>>& parametres);

// The return value of an RPC answer: the text of the first element inside the response element.
// Throws HttpsClient::Error for a SOAP fault or an answer that is not a well-formed response.
QString valeurReponse(const QByteArray& xml);

// Posts one operation to the shop and returns its return value; throws on any failure.
QString appeler(const ParamKelvost& param, const QString& operation,
                const QList<std::pair<QString, QString>>& parametres);

// The whole notice: the shop's answer to `call` converted to an integer, or 99 on any failure.
int32_t envoyer(const QString& chaine, const ParamKelvost& param, const CompteBoutique& compte);

} // namespace NoticeSoap
