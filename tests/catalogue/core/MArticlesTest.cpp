#include "catalogue/core/MArticles.h"

#include <gtest/gtest.h>

TEST(TypeArticleActivite, FollowsTheActivityFamily) {
    EXPECT_EQ(TypeArticleActivite(0), QStringLiteral("Biens"));
    EXPECT_EQ(TypeArticleActivite(3), QStringLiteral("Services"));
    EXPECT_EQ(TypeArticleActivite(1), QString());
}
