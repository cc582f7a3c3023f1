#include "KelvostFixture.h"

#include "support/net/ReglagesKelvost.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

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
    ReglerKelvost(siteWeb, boutique, extra);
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

QStringList KelvostFixture::fichiersContenant(const QByteArray& texte) const {
    QStringList trouves;
    QDirIterator it(home_.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(texte))
            trouves << it.filePath();
    }
    return trouves;
}
