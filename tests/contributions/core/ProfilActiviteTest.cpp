// The activity profile codes of every combination a company can declare.
#include "contributions/core/ProfilActivite.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The eight ticks from the bits of n.
EtatsActivite etats(int n) {
    EtatsActivite e;
    e.biensRSI = n & 1;
    e.servicesRSI = n & 2;
    e.liberalRSI = n & 4;
    e.biensCIPAV = n & 8;
    e.liberalCIPAV = n & 16;
    e.dom = n & 32;
    e.profReglementee = n & 64;
    e.ssi = n & 128;
    return e;
}

// What an artisan or a trader sells, goods / BIC services / BNC, and its code's units.
const QMap<QString, int> kNatureRsi = {
    {"B..", 0}, {"BS.", 1}, {"B.L", 2}, {".S.", 3}, {".SL", 3}, {"..L", 4}, {"BSL", -1}, {"...", -1},
};
// What a liberal profession sells, goods / BNC.
const QMap<QString, int> kNatureCipav = {{"B.", 5}, {"BL", 6}, {".L", 7}, {"..", -1}};

QString motif(std::initializer_list<std::pair<bool, char>> ticks) {
    QString m;
    for (const auto& [coche, lettre] : ticks)
        m += coche ? QChar::fromLatin1(lettre) : QLatin1Char('.');
    return m;
}

// The code the table of profiles gives a declaration.
int codeAttendu(const QString& lettre, const EtatsActivite& e) {
    if (lettre == "A" || lettre == "T") {
        const int nature =
            kNatureRsi.value(motif({{e.biensRSI, 'B'}, {e.servicesRSI, 'S'}, {e.liberalRSI, 'L'}}));
        if (nature < 0)
            return -1;
        return nature + (lettre == "T" ? 20 : 0) + (e.dom ? 10 : 0);
    }
    if (lettre == "C") {
        const int nature = kNatureCipav.value(motif({{e.biensCIPAV, 'B'}, {e.liberalCIPAV, 'L'}}));
        if (nature < 0)
            return -1;
        const int dizaines = e.dom ? (e.profReglementee ? 50 : 10) : e.profReglementee ? 40 : e.ssi ? 0 : 60;
        return nature + dizaines;
    }
    return -1;
}

const QSet<int> kCodesValides = {0,  1,  2, 3, 4, 10, 11, 12, 13, 14, 20, 21, 22, 23, 24, 30, 31, 32,
                                 33, 34, 5, 6, 7, 15, 16, 17, 45, 46, 47, 55, 56, 57, 65, 66, 67};

} // namespace

// Every letter with every combination of the eight ticks: the code of the profile table, the
// other group's ticks ignored; the reduced routine agrees for artisans and traders and gives -1
// (never 255) for everything else; the letter of each code leads back to the letter it came from.
TEST(ProfilActivite, EveryCombinationOfEveryLetter) {
    QSet<int> obtenus;
    for (const QString lettre : {"A", "T", "C", "", "X", "a"}) {
        for (int n = 0; n < 256; ++n) {
            const EtatsActivite e = etats(n);
            const int code = ProfilActivite(lettre, e);
            ASSERT_EQ(code, codeAttendu(lettre, e)) << lettre.toStdString() << " " << n;
            const int simple = ProfilActiviteSimple(lettre, e.biensRSI, e.servicesRSI, e.liberalRSI, e.dom,
                                                    e.profReglementee);
            EXPECT_EQ(simple, lettre == "A" || lettre == "T" ? code : -1) << lettre.toStdString() << " " << n;
            if (code < 0)
                continue;
            obtenus.insert(code);
            QString retour = "?";
            LettreProfilActivite(code, retour);
            EXPECT_EQ(retour, lettre) << code;
        }
    }
    EXPECT_EQ(obtenus, kCodesValides);
}

TEST(ProfilActivite, CodesWithoutProfileLeaveTheLetterAsItIs) {
    for (int code = -3; code <= 80; ++code) {
        QString lettre = "Z";
        LettreProfilActivite(code, lettre);
        EXPECT_EQ(lettre == "Z", !kCodesValides.contains(code)) << code;
    }
}
