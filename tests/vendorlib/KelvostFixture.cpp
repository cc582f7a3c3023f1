#include "KelvostFixture.h"

#include "platform/os/WorkFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>

void KelvostFixture::SetUp() {
#ifdef Q_OS_WIN
    lib_.setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/kelvost.dll"));
#else
    lib_.setFileName(QCoreApplication::applicationDirPath() + QStringLiteral("/libKelvost.so"));
#endif
    ASSERT_TRUE(lib_.load()) << qPrintable(lib_.errorString());
    download_ = reinterpret_cast<DownLoadHTTPSProc>(lib_.resolve("DownLoadHTTPS"));
    notice_ = reinterpret_cast<FinParametrageKelvostProc>(lib_.resolve("FinParametrageKelvost"));
    ASSERT_NE(download_, nullptr);
    ASSERT_NE(notice_, nullptr);
}

void KelvostFixture::reglages(const QString& siteWeb, const QString& boutique,
                              const QMap<QString, QVariant>& extra) {
    auto s = UserSettings::open();
    s->beginGroup(QStringLiteral("Kelvost"));
    s->setValue(QStringLiteral("SiteWeb"), siteWeb);
    s->setValue(QStringLiteral("Boutique"), boutique);
    s->setValue(QStringLiteral("FichierCA"), TestPki::get().caFile);
    s->setValue(QStringLiteral("DelaiConnexion"), 2);
    s->setValue(QStringLiteral("DelaiLecture"), 2);
    s->setValue(QStringLiteral("DelaiTotal"), 20);
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().isNull())
            s->remove(it.key());
        else
            s->setValue(it.key(), it.value());
    }
    s->endGroup();
    s->sync();
}

QByteArray KelvostFixture::lireVersion() const {
    QFile f(fichierVersion());
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<absent>");
    return f.readAll();
}

void KelvostFixture::ecrireVersion(const QByteArray& contenu) const {
    QFile f(fichierVersion());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contenu);
}

QStringList KelvostFixture::fichiersTravail() const {
    return QDir(home_.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}
