#include "common/core/ServicesCotisations.h"
#include "support/ContextGuard.h"

#include <gtest/gtest.h>

namespace {
class ProfilCinq : public IServicesCotisations {
public:
    int ProfilActivite(const QString&, const EtatsActivite&) override { return 5; }
};
} // namespace

TEST(ServicesCotisations, NothingHappensUntilTheContributionsRegisterThemselves) {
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
    InstallerServicesCotisations(nullptr);
    EXPECT_EQ(ServicesCotisations().ProfilActivite("C", {}), -1);
}
