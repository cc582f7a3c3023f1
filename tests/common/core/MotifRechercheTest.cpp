#include "common/core/MotifRecherche.h"
#include "platform/data/FirebirdDriver.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using FbDriver::FbConnection;

namespace {

// The names a search condition of the program finds among `noms` for the typed text.
QStringList trouves(FbConnection& db, const QString& motif) {
    auto st = db.prepare(QStringLiteral("SELECT NOM FROM TST_NOMS WHERE ") +
                         ConditionMotif(QStringLiteral("NOM"), QStringLiteral("P")) +
                         QStringLiteral(" ORDER BY NOM"));
    st->setParam(QStringLiteral("P"), motif);
    st->open();
    QStringList r;
    QVariant ligne[1];
    while (st->fetch(ligne))
        r << ligne[0].toString();
    return r;
}

} // namespace

TEST(MotifRecherche, ASearchIgnoresCaseAndAccentsAndTakesItsWildcardsLiterally) {
    TestDatabase base;
    auto db = base.attach();
    db->executeSql(QStringLiteral("CREATE TABLE TST_NOMS (NOM VARCHAR(20))"));
    db->startTransaction();
    for (const char* nom : {"HÔTEL DU LAC", "Hotel Bellevue", "École Pasteur", "Remise 50%", "Remise 500",
                            "A_B", "AxB", "Oui!", "Çà et là"}) {
        auto st = db->prepare(QStringLiteral("INSERT INTO TST_NOMS VALUES (:N)"));
        st->setParam(QStringLiteral("N"), QString::fromUtf8(nom));
        st->execute();
    }
    db->commit();
    const struct {
        QString motif;
        QStringList attendus;
    } cas[] = {
        {MotifContient(QStringLiteral("hotel")), {"Hotel Bellevue", "HÔTEL DU LAC"}},
        {MotifContient(QStringLiteral("HÔTEL")), {"Hotel Bellevue", "HÔTEL DU LAC"}},
        {MotifContient(QStringLiteral("hôtel du l")), {"HÔTEL DU LAC"}},
        {MotifContient(QStringLiteral("ecole")), {"École Pasteur"}},
        {MotifContient(QStringLiteral("ca et la")), {"Çà et là"}},
        {MotifContient(QStringLiteral("50%")), {"Remise 50%"}},
        {MotifContient(QStringLiteral("a_b")), {"A_B"}},
        {MotifContient(QStringLiteral("!")), {"Oui!"}},
        {MotifCommencePar(QStringLiteral("hot")), {"Hotel Bellevue", "HÔTEL DU LAC"}},
        {MotifCommencePar(QStringLiteral("lac")), {}},
        // Wider than the column and than any column: nothing found, and no engine error.
        {MotifContient(QString(2000, u'x')), {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(trouves(*db, c.motif), c.attendus) << c.motif.left(40).toStdString();
}
