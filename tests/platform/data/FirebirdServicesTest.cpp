#include "platform/data/FirebirdServices.h"
#include "platform/data/FirebirdDriver.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using FbDriver::FbConnection;

namespace {
QVariant svcScalar(FbConnection& db, const QString& sql) {
    auto st = db.prepare(sql);
    st->open();
    std::vector<QVariant> row(st->columns().size());
    EXPECT_TRUE(st->fetch(row.data()));
    st->close();
    return row.at(0);
}

QString svcMakeDatabase(const TempHome& home, int rows) {
    const QString path = home.home() + "SOURCE.FDB";
    auto db = FbConnection::create({path});
    db->executeSql("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, LIB VARCHAR(40))");
    db->startTransaction();
    auto ins = db->prepare("INSERT INTO T (ID, LIB) VALUES (:ID, :LIB)");
    for (int i = 1; i <= rows; ++i) {
        ins->setParam("ID", i);
        ins->setParam("LIB", QStringLiteral("ligne é %1").arg(i));
        ins->execute();
    }
    db->commit();
    return path;
}
} // namespace

TEST(FirebirdServices, BackupThenRestoreIntoANewFileGivesTheSameRows) {
    TempHome home;
    const QString src = svcMakeDatabase(home, 250);
    const QString fbk = home.home() + "SOURCE.fbk";
    QStringList lines;
    FbServices::backup({}, src, {{fbk, 0}}, 0, [&](const QString& l) { lines << l; });
    EXPECT_TRUE(QFileInfo(fbk).size() > 0);
    EXPECT_GT(lines.size(), 5); // verbose lines, one per entry
    EXPECT_TRUE(lines.filter("T").size() > 0);

    const QString dst = home.home() + "RESTORED.FDB";
    FbServices::restore({}, {fbk}, dst, {0, 3000, true, false});
    auto db = FbConnection::attach({dst});
    EXPECT_EQ(svcScalar(*db, "SELECT COUNT(*) FROM T").toInt(), 250);
    EXPECT_EQ(svcScalar(*db, "SELECT LIB FROM T WHERE ID = 7").toString(), "ligne é 7");
    EXPECT_EQ(svcScalar(*db, "SELECT MON$PAGE_BUFFERS FROM MON$DATABASE").toInt(), 3000);
    // Without "replace", an existing file is never overwritten.
    db->close();
    EXPECT_THROW(FbServices::restore({}, {fbk}, dst, {}), EDBEngineError);
    auto again = FbConnection::attach({dst});
    EXPECT_EQ(svcScalar(*again, "SELECT COUNT(*) FROM T").toInt(), 250);
}

TEST(FirebirdServices, FailuresRaiseTheEnginesError) {
    TempHome home;
    const QString corrupt = home.home() + "CORRUPT.fbk";
    {
        QFile f(corrupt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(20000, 'x'));
    }
    const QString dst = home.home() + "NEW.FDB";
    try {
        FbServices::restore({}, {corrupt}, dst, {});
        ADD_FAILURE() << "a corrupt backup was restored";
    } catch (const EDBEngineError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(dst)); // nothing half-made is left behind
    EXPECT_THROW(FbServices::restore({}, {home.home() + "MISSING.fbk"}, dst, {}), EDBEngineError);
    EXPECT_THROW(FbServices::backup({}, home.home() + "MISSING.FDB", {{home.home() + "x.fbk", 0}}),
                 EDBEngineError);
}

TEST(FirebirdServices, LocationsNameTheServerOnlyWhenThereIsOne) {
    struct Case {
        QString location, server, path;
    } cases[] = {{"/data/FACTDEV.GDB", "", "/data/FACTDEV.GDB"},
                 {"srv:/data/FACTDEV.GDB", "srv", "/data/FACTDEV.GDB"},
                 {"srv/3051:/data/F.GDB", "srv/3051", "/data/F.GDB"},
                 {"C:\\BRV-AE\\FACTDEV.GDB", "", "C:\\BRV-AE\\FACTDEV.GDB"},
                 {"127.0.0.1:C:\\BRV-AE\\FACTDEV.GDB", "127.0.0.1", "C:\\BRV-AE\\FACTDEV.GDB"}};
    for (const Case& c : cases) {
        FbServices::ServiceLogin login;
        login.server = "stale";
        QString path;
        FbServices::splitLocation(c.location, login, path);
        EXPECT_EQ(login.server, c.server) << c.location.toStdString();
        EXPECT_EQ(path, c.path) << c.location.toStdString();
    }
}
