/*
 * Turns the INSEE answer into CommuneInsee values and moves them to and from the SAP_RECHINSEE
 * work table. ReadJSONINSEE checks and converts the whole answer in memory before
 * EcrireRechercheInsee can be given anything, so a bad commune leaves the table untouched. Writing
 * only adds rows; emptying the table is the separate step ViderRechercheInsee.
 */
#include "companion/core/urssaf/RechercheInsee.h"

#include "common/core/MessageDlg.h"
#include "common/core/RequeteFiltree.h"
#include "companion/core/urssaf/FormatsUrssaf.h"
#include "companion/core/urssaf/JsonUrssaf.h"
#include "db/procedures/Compagnon.h"
#include "platform/data/DbTypes.h"
#include "sales/core/TransactionPrincipale.h"

CodeInseeDecoupe DecouperCodeInsee(const QString& code) {
    const QString c = code.trimmed();
    if (c.startsWith(QLatin1String("97")) || c.startsWith(QLatin1String("98")))
        return {c.left(3), c.mid(3, 2)};
    return {c.left(2), c.mid(2, 3)};
}

// Works on the first two characters even overseas: 97411 gives 97000, and 2A004 gives 2A000.
QString CodePostalCommuneInsee(const QString& code) {
    return code.trimmed().left(2).leftJustified(5, QLatin1Char('0'));
}

// toutesDates wins over the date, which is then not looked at; otherwise an invalid date gives an
// empty text.
QString DateRechercheInsee(const QDate& date, bool toutesDates) {
    if (toutesDates)
        return QStringLiteral("*");
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

namespace {

// The object test comes first, so an element such as a number or a null gets the same error box as
// a missing member.
QString riMembre(const Json& commune, const char* nom) {
    if (!commune.is_object() || !commune.contains(nom) || commune.at(nom).is_null()) {
        MessageDlgErreur(QStringLiteral("La réponse de l'INSEE est incomplète : une commune n'a pas de "
                                        "membre \"%1\", veuillez réessayer ultérieurement")
                             .arg(QLatin1String(nom)));
        throw EAbort();
    }
    return json_urssaf::ValeurSansGuillemets(commune, nom);
}

// An invalid date becomes an empty QVariant, so that the column receives NULL rather than a
// made-up day.
QVariant riJour(const QDate& d) {
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

} // namespace

QList<CommuneInsee> ReadJSONINSEE(const QByteArray& reponse) {
    Json j;
    // An empty array passes this test and gives an empty list, with no error box.
    if (!json_urssaf::Analyser(reponse, j) || !j.is_array()) {
        MessageDlgErreur(
            QStringLiteral("La réponse de l'INSEE est illisible, veuillez réessayer ultérieurement"));
        throw EAbort();
    }
    QList<CommuneInsee> communes;
    for (const Json& o : j) {
        CommuneInsee c;
        c.code = riMembre(o, "code");
        c.intitule = riMembre(o, "intitule");
        c.intituleSansArticle = riMembre(o, "intituleSansArticle");
        c.dateCreation = ExtraireDateJSON(riMembre(o, "dateCreation"));
        c.type = riMembre(o, "type");
        // Read without riMembre, since a commune that still exists may have no suppression date.
        c.dateSuppression = ExtraireDateJSON(json_urssaf::ValeurSansGuillemets(o, "dateSuppression"));
        communes << c;
    }
    return communes;
}

void EcrireRechercheInsee(const QList<CommuneInsee>& communes) {
    EnTransactionPrincipale([&] {
        // Each text is cut to a fixed length before binding, 5 characters for the code and 100 for
        // the names, so a longer one is shortened.
        for (const CommuneInsee& c : communes)
            ExecuterParametree(
                QStringLiteral("INSERT INTO SAP_RECHINSEE (CODEINSEE, INTITULE, INTITULESANSARTICLE, "
                               "DATECREATION, DATESUPPRESSION, TYPE) VALUES (:CODE, :INTITULE, :SANS, "
                               ":CREATION, :SUPPRESSION, :TYPE)"),
                {{QStringLiteral("CODE"), c.code.left(5)},
                 {QStringLiteral("INTITULE"), c.intitule.left(100)},
                 {QStringLiteral("SANS"), c.intituleSansArticle.left(100)},
                 {QStringLiteral("CREATION"), riJour(c.dateCreation)},
                 {QStringLiteral("SUPPRESSION"), riJour(c.dateSuppression)},
                 {QStringLiteral("TYPE"), c.type.left(20)}});
    });
}

void ViderRechercheInsee() {
    EnTransactionPrincipale([] { Bdd::SUPP_SAP_RECHINSEE(); });
}
