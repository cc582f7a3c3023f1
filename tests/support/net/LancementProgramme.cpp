#include "support/net/LancementProgramme.h"

#include "platform/os/WorkFolder.h"
#include "support/net/ReglagesKelvost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

void LancerProgramme(QProcess& p, const QString& programme, const QSize& ecran) {
    const QString config = QDir(WorkFolder::path()).filePath(QStringLiteral("ecran.json"));
    QFile f(config);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral(R"({"screens":[{"name":"e","x":0,"y":0,"width":%1,"height":%2,"logicalDpi":96}]})")
                .arg(ecran.width())
                .arg(ecran.height())
                .toUtf8());
    f.close();
    ReglerKelvost(QStringLiteral("127.0.0.1:1"), QStringLiteral("127.0.0.1:1"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + programme, {});
}
