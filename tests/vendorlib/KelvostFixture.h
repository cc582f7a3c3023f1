#pragma once
#include "support/TempHome.h"
#include "support/net/HttpsStub.h"
#include "support/net/TestPki.h"
#include "vendorlib/Kelvost.h"

#include <QLibrary>
#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>

// The real vendor library, loaded from the program folder as the main program loads it, with its
// settings pointed at local stubs that present the test certificates.
class KelvostFixture : public ::testing::Test {
protected:
    void SetUp() override;

    // The library's settings pointed at the stubs (ReglerKelvost).
    void reglages(const QString& siteWeb, const QString& boutique, const QMap<QString, QVariant>& extra = {});
    QString fichierVersion() const { return home_.home() + QStringLiteral("version2.txt"); }
    QByteArray lireVersion() const;
    void ecrireVersion(const QByteArray& contenu) const;
    // Names of the files in the work folder.
    QStringList fichiersTravail() const;
    // Files anywhere under the temporary work and settings folders whose bytes contain `texte`.
    QStringList fichiersContenant(const QByteArray& texte) const;

    TempHome home_;
    QLibrary lib_;
    DownLoadHTTPSProc download_ = nullptr;
    FinParametrageKelvostProc notice_ = nullptr;
};
