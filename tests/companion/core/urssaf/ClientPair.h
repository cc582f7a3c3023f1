#pragma once
#include "companion/core/urssaf/ModuleMemoire.h"
#include "companion/core/urssaf/UClasses.h"

#include "common/core/MessageDlg.h"
#include "platform/os/SecretStore.h"
#include "support/TempHome.h"
#include "support/net/PairUrssaf.h"

#include <gtest/gtest.h>
#include <memory>

// The web client on the memory module, its hosts on the test peer and the user's credentials
// those the peer knows; the processing-results window records its titles.
class ClientPair : public ::testing::Test {
protected:
    TempHome home;
    PairUrssaf pair;
    ModuleMemoire module;
    QStringList memos;
    std::unique_ptr<TClientUrssaf> client;

    void SetUp() override {
        pair.Installer(1);
        module.identifiants = {PairUrssaf::kClientId, SecretStore::seal(PairUrssaf::kSecret)};
        client = std::make_unique<TClientUrssaf>(module, Fenetres());
        MessageSeam::clear();
    }

    FenetresUrssaf Fenetres() {
        FenetresUrssaf f;
        f.memoImport = [this](const QString& titre, const QString&) { memos << titre; };
        return f;
    }
};
