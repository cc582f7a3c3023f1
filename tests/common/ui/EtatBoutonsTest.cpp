#include "common/core/MBaseFactDev.h"
#include "platform/data/ClientDataSet.h"

#include <QPushButton>
#include <gtest/gtest.h>

TEST(EtatBoutons, SaveAndCancelButtonsFollowTheEditingStateOfTheDataSource) {
    TClientDataSet cds;
    cds.CreateField("NB_ADULTES", TFieldType::ftInteger);
    cds.CreateDataSet();
    cds.Append();
    cds.Post();
    TDataSource source;
    source.SetDataSet(&cds);
    QPushButton enregistrer, annuler;
    TMdBaseFactDev::EtatBoutons(source, &enregistrer, &annuler);
    EXPECT_FALSE(enregistrer.isEnabled());
    EXPECT_FALSE(annuler.isEnabled());
    cds.Edit();
    TMdBaseFactDev::EtatBoutons(source, &enregistrer, &annuler);
    EXPECT_TRUE(enregistrer.isEnabled());
    EXPECT_TRUE(annuler.isEnabled());
    cds.Cancel();
    TMdBaseFactDev::EtatBoutons(source, &enregistrer, &annuler);
    EXPECT_FALSE(enregistrer.isEnabled());
}
