/*
 * Builds the next document number, client code or worker code from a list of those already used.
 * Each function reads the counter part of the existing entries, keeps the highest, adds one and
 * puts the prefix back in front. Nothing is stored here, so the result is only as current as the
 * list passed in.
 */
#include "common/core/Numerotation.h"

#include "common/core/UPaiCom1.h"

namespace {
std::optional<qint64> numerotationEntier(const QString& texte) {
    bool ok = false;
    const qint64 v = texte.trimmed().toLongLong(&ok);
    // Blank text and a value too large for 64 bits both end here, like any other non-integer.
    if (!ok || texte.trimmed().isEmpty())
        return std::nullopt;
    return v;
}
} // namespace

QString DeveloppeModeleNumero(const QString& modele, const QDate& date) {
    // Both positions are found in the pattern before either replacement.
    const qsizetype posAnnee = modele.indexOf(QLatin1String("AAAA"));
    const qsizetype posMois = modele.indexOf(QLatin1String("MM"));
    const QString annee = QString::number(date.year());
    const QString mois = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    QString r;
    for (qsizetype i = 0; i < modele.size();) {
        // An absent placeholder has position -1, which i never takes. Only the first occurrence of
        // each is replaced: "AAAA-MM-" in May 2024 gives "2024-05-".
        if (i == posAnnee) {
            r += annee;
            i += 4;
        } else if (i == posMois) {
            r += mois;
            i += 2;
        } else {
            r += modele.at(i++);
        }
    }
    return r;
}

int LargeurCompteurNumero(const QString& modele, const QString& developpe) {
    if (modele.isEmpty())
        return 0;
    // For "AAAA-MM-" expanded to "2024-05-", this is 8 and the width is 8 + 5 - 8 = 5.
    const int dernierTiret = int(developpe.lastIndexOf(QLatin1Char('-'))) + 1; // from 1; 0 when none
    return int(modele.size()) + 5 - dernierTiret;
}

std::optional<QString> NumeroSuivant(const QString& modele, const QDate& date, const QStringList& existants) {
    const QString developpe = DeveloppeModeleNumero(modele, date);
    const int largeur = LargeurCompteurNumero(modele, developpe);
    // Starting from zero makes the first number of a period 1.
    qint64 plusGrand = 0;
    for (const QString& numero : existants) {
        const auto compteur = numerotationEntier(numero.mid(numero.lastIndexOf(QLatin1Char('-')) + 1));
        if (!compteur)
            return std::nullopt;
        plusGrand = std::max(plusGrand, *compteur);
    }
    return developpe + StrFillEntier(plusGrand + 1, largeur);
}

QString CodeClientSuivant(const QString& prefixe, int longueurCode, int premierNumero,
                          const QStringList& existants) {
    const int largeur = longueurCode - int(prefixe.size());
    if (existants.isEmpty())
        return prefixe + StrFillEntier(premierNumero, largeur);
    qint64 plusGrand = 0;
    for (const QString& code : existants) {
        // The bound at zero matters because mid() takes a negative length as the whole rest. With
        // prefix "CL" and length 7, "CL00012" is read as 12.
        if (const auto n = numerotationEntier(code.mid(prefixe.size(), std::max(largeur, 0))))
            plusGrand = std::max(plusGrand, *n);
    }
    return prefixe + StrFillEntier(plusGrand + 1, largeur);
}

QString CodeIntervenantSuivant(const QStringList& existants) {
    if (existants.isEmpty())
        return QStringLiteral("IN00001");
    qint64 plusGrand = 0;
    for (const QString& code : existants) {
        if (const auto n = numerotationEntier(code.mid(2, 7)))
            plusGrand = std::max(plusGrand, *n);
    }
    return QStringLiteral("IN") + StrFillEntier(plusGrand + 1, 5);
}
