/*
 * Turns the activity letter and the ticked boxes into one numeric code, and finds the letter again
 * from a code. The units digit carries the kind of sales and the tens carry the family, the
 * overseas case and the attachment, so both directions must change together. A combination without
 * a code gives -1.
 */
#include "contributions/core/ProfilActivite.h"

namespace {

// Artisans and traders: the nature of what they sell, from base; -1 for goods with both kinds
// of services, or nothing ticked.
int profilRsi(int base, bool biens, bool services, bool liberal, bool dom) {
    int code = -1;
    if (biens) {
        if (services && liberal)
            return -1;
        // Example: base 20 with goods and liberal services gives 22, and 32 overseas.
        code = base + (services ? 1 : liberal ? 2 : 0);
    } else if (services) {
        code = base + 3;
    } else if (liberal) {
        code = base + 4;
    } else {
        return -1;
    }
    return dom ? code + 10 : code;
}

} // namespace

int ProfilActivite(const QString& lettre, const EtatsActivite& e) {
    if (lettre == QLatin1String("A"))
        return profilRsi(0, e.biensRSI, e.servicesRSI, e.liberalRSI, e.dom);
    if (lettre == QLatin1String("T"))
        return profilRsi(20, e.biensRSI, e.servicesRSI, e.liberalRSI, e.dom);
    if (lettre != QLatin1String("C"))
        return -1;
    int chiffre;
    if (e.biensCIPAV)
        chiffre = e.liberalCIPAV ? 6 : 5;
    else if (e.liberalCIPAV)
        chiffre = 7;
    else
        return -1;
    // Overseas, the SSI attachment plays no part.
    if (e.dom)
        return chiffre + (e.profReglementee ? 50 : 10);
    if (e.profReglementee)
        return chiffre + 40;
    // Example: goods with liberal work is 6 with the SSI box ticked and 66 without; a regulated
    // profession has already returned 46.
    return e.ssi ? chiffre : chiffre + 60;
}

int ProfilActiviteSimple(const QString& lettre, bool biens, bool services, bool liberal, bool dom,
                         bool profReglementee) {
    (void)profReglementee; // read by nothing: a regulated profession is a liberal one
    if (lettre == QLatin1String("A"))
        return profilRsi(0, biens, services, liberal, dom);
    if (lettre == QLatin1String("T"))
        return profilRsi(20, biens, services, liberal, dom);
    return -1;
}

// Leaves the caller's letter unchanged when the code belongs to no family, such as -1, 8, 25 or
// 41. Examples: 12 gives "A", 34 gives "T" and 47 gives "C".
void LettreProfilActivite(int a, QString& lettre) {
    if (a < 0 || a > 67)
        return;
    const int dizaines = a / 10;
    const int unites = a % 10;
    if (unites <= 4 && dizaines <= 1)
        lettre = QStringLiteral("A");
    else if (unites <= 4 && (dizaines == 2 || dizaines == 3))
        lettre = QStringLiteral("T");
    else if (unites >= 5 && unites <= 7 && dizaines != 2 && dizaines != 3)
        lettre = QStringLiteral("C");
}
