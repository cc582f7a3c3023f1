#include "common/core/MessageDlg.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST(MessageSeam, RecordsTextsAndAnswersConfirmationsInOrder) {
    TempHome t;
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(false, true);
    EXPECT_TRUE(MessageDlgErreur("<B>Erreur</B>"));
    EXPECT_TRUE(MessageDlgInfoAsk("Supprimer ?", "Confirmez"));
    bool nePlus = false;
    EXPECT_FALSE(MessageDlgInfoAskEnq(nePlus));
    EXPECT_TRUE(nePlus);
    EXPECT_FALSE(MessageDlgInfoAsk("Encore ?", "")); // empty queue answers "Non"
    ASSERT_EQ(MessageSeam::shown().size(), 4);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_EQ(MessageSeam::shown()[0].text, "<B>Erreur</B>");
    EXPECT_EQ(MessageSeam::shown()[1].question, "Confirmez");
}
