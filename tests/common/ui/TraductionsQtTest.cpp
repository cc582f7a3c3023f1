// The texts Qt draws itself are in French, as the rest of the program.
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(TraductionsQt, QtsOwnButtonsAndDialogsSpeakFrench) {
    QDialogButtonBox boutons(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text(), "Annuler");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Voir dans :");
}
