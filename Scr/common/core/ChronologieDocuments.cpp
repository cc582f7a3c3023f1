#include "common/core/ChronologieDocuments.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/core/DatePicture.h"

namespace {

// The prefix of a number up to its counter, none when no counter of digits ends it.
std::optional<QString> cdPrefixe(const QString& numero) {
    const qsizetype tiret = numero.lastIndexOf(QLatin1Char('-'));
    if (tiret < 0 || tiret + 1 >= numero.size())
        return std::nullopt;
    for (qsizetype i = tiret + 1; i < numero.size(); ++i)
        if (!numero.at(i).isDigit())
            return std::nullopt;
    return numero.left(tiret + 1);
}

// The document of the numbering numbered before `numero` with the latest date after `date`, or
// numbered after it with the earliest date before `date`. Counters of the same width compare as
// their texts. Before the number, the day is compared as the stored timestamp, so that the date's
// index (IX_FACTDEV_DF_DATE) joins the number's: a new document dated today reads the few
// documents dated after it, not every one of its numbering. After the number (none for a new
// document), the number's index alone: the date's would read every document dated before.
std::optional<ConflitChronologie> cdChercher(const QString& prefixe, const QString& numero, const QDate& date,
                                             bool avant) {
    TSQuery q;
    q.SetSQL(
        avant ? QStringLiteral("SELECT FIRST 1 DF_NUM, CAST(DF_DATE AS DATE) AS JOUR FROM FACTDEV "
                               "WHERE DF_NUM STARTING WITH :P AND CHAR_LENGTH(DF_NUM) = :L AND DF_NUM < :N "
                               "AND DF_DATE >= DATEADD(1 DAY TO CAST(:D AS DATE)) ORDER BY 2 DESC, 1 DESC")
              : QStringLiteral("SELECT FIRST 1 DF_NUM, CAST(DF_DATE AS DATE) AS JOUR FROM FACTDEV "
                               "WHERE DF_NUM STARTING WITH :P AND CHAR_LENGTH(DF_NUM) = :L AND DF_NUM > :N "
                               "AND CAST(DF_DATE AS DATE) < :D ORDER BY 2, 1"));
    q.ParamByName(QStringLiteral("P")).SetAsString(prefixe);
    q.ParamByName(QStringLiteral("L")).SetAsInteger(int(numero.size()));
    q.ParamByName(QStringLiteral("N")).SetAsString(numero);
    q.ParamByName(QStringLiteral("D")).SetValue(date);
    q.Open();
    if (q.IsEmpty())
        return std::nullopt;
    return ConflitChronologie{q.FieldByName(QStringLiteral("DF_NUM")).AsString(),
                              q.FieldByName(QStringLiteral("JOUR")).AsDate(), avant};
}

struct Mots {
    const char* le;      // "La facture"
    const char* la;      // "la facture"
    const char* nouveau; // "la nouvelle facture"
    const char* ce;      // "cette facture"
    const char* celui;   // "celle-ci"
    const char* e;       // the agreement: "e" or ""
};
Mots cdMots(const QString& type) {
    if (type == QLatin1String("FA"))
        return {"La facture", "la facture", "la nouvelle facture", "cette facture", "celle-ci", "e"};
    if (type == QLatin1String("AA"))
        return {"L'avoir d'acompte",   "l'avoir d'acompte", "le nouvel avoir d'acompte",
                "cet avoir d'acompte", "celui-ci",          ""};
    return {"L'avoir", "l'avoir", "le nouvel avoir", "cet avoir", "celui-ci", ""};
}

QString cdJour(const QDate& d) {
    return core::formatDate(QStringLiteral("dd/mm/yyyy"), d);
}

} // namespace

bool NumerotationChronologique(const QString& type) {
    return type == QLatin1String("FA") || type == QLatin1String("AV") || type == QLatin1String("AA");
}

std::optional<ConflitChronologie> ConflitChronologique(const QString& numero, const QDate& date) {
    const std::optional<QString> prefixe = cdPrefixe(numero);
    if (!prefixe || !date.isValid())
        return std::nullopt;
    if (auto c = cdChercher(*prefixe, numero, date, true))
        return c;
    return cdChercher(*prefixe, numero, date, false);
}

QString MessageConflitChronologie(const QString& type, const QString& numero, const QDate& date,
                                  const ConflitChronologie& conflit) {
    const Mots m = cdMots(type);
    const QString e = QString::fromLatin1(m.e);
    const QString u = QString::fromUtf8(m.le) + QStringLiteral(" N° ") + conflit.numero;
    QString texte;
    if (numero.isEmpty())
        texte = u + QStringLiteral(" est daté%1 du %2 : %3")
                        .arg(e, cdJour(conflit.date), QString::fromUtf8(m.nouveau));
    else
        texte =
            u + QStringLiteral(", numéroté%1 %2 %3 N° %4, est daté%1 du %5 : %6")
                    .arg(e, conflit.numeroteAvant ? QStringLiteral("avant") : QStringLiteral("après"),
                         QString::fromUtf8(m.la), numero, cdJour(conflit.date), QString::fromUtf8(m.celui));
    return texte +
           QStringLiteral(" ne peut pas être daté%1 du %2, les factures et les avoirs étant numérotés dans "
                          "l'ordre chronologique")
               .arg(e, cdJour(date));
}

bool DatePossible(const QString& numero, const QDate& jour, const QDate& debut, const QDate& fin) {
    if ((debut.isValid() && jour < debut) || (fin.isValid() && jour > fin))
        return false;
    return !ConflitChronologique(numero, jour);
}

QString QuestionDateDuJour(const QString& type, const QDate& jour) {
    const Mots m = cdMots(type);
    return QStringLiteral("Voulez-vous dater %1 d'aujourd'hui, le %2 ?")
        .arg(QString::fromUtf8(m.ce), cdJour(jour));
}

std::optional<QDate> DateChronologique(const QString& type, const QString& numero, bool numerote,
                                       const QDate& date, const QDate& jour, const QDate& debut,
                                       const QDate& fin) {
    const std::optional<ConflitChronologie> conflit = ConflitChronologique(numero, date);
    if (!conflit)
        return date;
    const QString refus = MessageConflitChronologie(type, numerote ? numero : QString(), date, *conflit);
    if (jour != date && DatePossible(numero, jour, debut, fin)) {
        if (MessageDlgInfoAsk(refus, QuestionDateDuJour(type, jour)))
            return jour;
        return std::nullopt;
    }
    MessageDlgErreur(refus);
    return std::nullopt;
}
