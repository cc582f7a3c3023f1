/*
 * Checks a registry of contribution services and the reader that turns a company row into a
 * contribution profile. The first test walks the registry through its states: nothing registered,
 * an implementation installed, then null installed, with the neutral answers expected before and
 * after. The second fills an in-memory dataset and compares the profile read from it, column by
 * column.
 */
#include "common/core/ServicesCotisations.h"
#include "platform/data/ClientDataSet.h"
#include "support/ContextGuard.h"

#include <gtest/gtest.h>

namespace {
// Overrides one method and inherits the others; its 5 cannot be mistaken for the unregistered
// answer, -1.
class ProfilCinq : public IServicesCotisations {
public:
    int ProfilActivite(const QString&, const EtatsActivite&) override { return 5; }
};
} // namespace

TEST(ServicesCotisations, NothingHappensUntilTheContributionsRegisterThemselves) {
    // Starts from an empty pointer, so an implementation registered elsewhere cannot answer here.
    ScopedMember services(AppContext.servicesCotisations, std::shared_ptr<IServicesCotisations>());
    QString lettre = "T";
    ServicesCotisations().LettreProfilActivite(3, lettre, {});
    EXPECT_EQ(lettre, "T");
    EXPECT_EQ(ServicesCotisations().ProfilActivite("C", {}), -1);
    EXPECT_FALSE(ServicesCotisations().InfoSeuilTVA());
    EXPECT_FALSE(ServicesCotisations().SelectActivitePrinc());
    EXPECT_EQ(ServicesCotisations().RappelRgltCharges(QDate(2024, 1, 1), QDate(2024, 1, 31)), 2);
    InstallerServicesCotisations(std::make_shared<ProfilCinq>());
    EXPECT_EQ(ServicesCotisations().ProfilActivite("C", {}), 5);
    // Installing null unregisters: the answer goes from 5 back to -1.
    InstallerServicesCotisations(nullptr);
    EXPECT_EQ(ServicesCotisations().ProfilActivite("C", {}), -1);
}

// Each member of the profile comes from its own column of the company row.
TEST(ServicesCotisations, ProfileOfACompanyRowTakesEachColumnOnce) {
    TClientDataSet ent;
    for (const char* c :
         {"ENT_CIPAV_PRINC", "ENT_ALSACE", "ENT_MOSELLE", "ENT_CAISSE", "NUM_RCS", "NUM_RM", "SSI"})
        ent.CreateField(QString::fromLatin1(c), TFieldType::ftString, 20);
    ent.CreateField(QStringLiteral("DATE_DEB_ACCRE"), TFieldType::ftDateTime);
    ent.CreateField(QStringLiteral("ANNEE_SSI"), TFieldType::ftInteger);
    ent.CreateDataSet();
    ent.Append();
    // Each text column holds its own name, so a profile member read from the wrong column shows
    // that column's name in the failure.
    for (const char* c :
         {"ENT_CIPAV_PRINC", "ENT_ALSACE", "ENT_MOSELLE", "ENT_CAISSE", "NUM_RCS", "NUM_RM", "SSI"})
        ent.FieldByName(QString::fromLatin1(c)).SetAsString(QString::fromLatin1(c));
    const QDateTime debut(QDate(2021, 4, 1), QTime(0, 0), Qt::UTC);
    ent.FieldByName(QStringLiteral("DATE_DEB_ACCRE")).SetAsDateTime(debut);
    ent.FieldByName(QStringLiteral("ANNEE_SSI")).SetAsInteger(2019);
    ent.Post();

    // The activity, 21, comes from the argument and not from the row.
    const ProfilCotisations p = ProfilCotisationsEntreprise(ent, 21);
    EXPECT_EQ(p.activite, 21);
    EXPECT_EQ(p.cipavPrinc, "ENT_CIPAV_PRINC");
    EXPECT_EQ(p.alsace, "ENT_ALSACE");
    EXPECT_EQ(p.moselle, "ENT_MOSELLE");
    EXPECT_EQ(p.caisse, "ENT_CAISSE");
    EXPECT_EQ(p.numRcs, "NUM_RCS");
    EXPECT_EQ(p.numRm, "NUM_RM");
    EXPECT_EQ(p.ssi, "SSI");
    EXPECT_EQ(p.dateDebAccre.date(), debut.date());
    EXPECT_EQ(p.anneeSsi, 2019);
}
