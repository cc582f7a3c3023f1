// The database holds every procedure of the catalogue with exactly its parameters, and a
// procedure whose body belongs to a later part of the program refuses every call by name.
#include "ProcTestSupport.h"

#include "platform/data/DbTypes.h"

#include "db/RdbTypes.h"
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// "NAME in|out position TYPE" for every parameter of signatures.txt, whose lines read
// NAME(INPUT:TYPE, ...) -> (OUTPUT:TYPE, ...) [=> ...], or -> (like OTHER) for the outputs of
// another procedure.
// Every procedure of the catalogue, those without parameters included (the lists compared below
// hold one row per parameter).
int nombreSignatures() {
    QFile f(QStringLiteral(":/db/procedures/signatures.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    int n = 0;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString l = raw.trimmed();
        if (!l.isEmpty() && !l.startsWith(u'#'))
            ++n;
    }
    return n;
}

QStringList catExpected() {
    QFile f(QStringLiteral(":/db/procedures/signatures.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    static const QRegularExpression line(QStringLiteral("^(\\w+)\\((.*?)\\) -> \\((.*?)\\)(?: => .*)?$"));
    QList<QStringList> procs; // name, inputs, outputs
    QHash<QString, QString> outputs;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString l = raw.trimmed();
        if (l.isEmpty() || l.startsWith(u'#'))
            continue;
        const auto m = line.match(l);
        EXPECT_TRUE(m.hasMatch()) << l.toStdString();
        procs.append({m.captured(1), m.captured(2), m.captured(3)});
        outputs.insert(m.captured(1), m.captured(3));
    }
    QStringList out;
    for (const QStringList& p : procs) {
        // unquoted names: the engine keeps them in capitals
        const QString name = p[0].toUpper();
        out << name;
        QString outs = p[2];
        if (outs.startsWith(QLatin1String("like ")))
            outs = outputs.value(outs.mid(5));
        const QString params[2] = {p[1], outs};
        for (int dir = 0; dir < 2; ++dir) {
            int pos = 0;
            for (const QString& q : params[dir].split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
                const qsizetype colon = q.indexOf(u':');
                out << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(name, QLatin1String(dir == 0 ? "in" : "out"))
                           .arg(pos++)
                           .arg(q.left(colon), q.mid(colon + 1));
            }
        }
    }
    return out;
}

QStringList catActual(ProcDb& t) {
    QStringList out;
    for (const auto& r : t.rows(QStringLiteral(
             "SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
             "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PROCEDURE_NAME NOT STARTING WITH 'TST_'")))
        out << r[0].toString();
    for (const auto& r : t.rows(QStringLiteral(
             "SELECT TRIM(P.RDB$PROCEDURE_NAME), P.RDB$PARAMETER_TYPE, P.RDB$PARAMETER_NUMBER, "
             "TRIM(P.RDB$PARAMETER_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
             "COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
             "FROM RDB$PROCEDURE_PARAMETERS P JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
             "JOIN RDB$PROCEDURES R ON R.RDB$PROCEDURE_NAME = P.RDB$PROCEDURE_NAME "
             "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$PROCEDURE_NAME NOT STARTING WITH 'TST_'")))
        out << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(r[0].toString(), QLatin1String(r[1].toInt() == 0 ? "in" : "out"))
                   .arg(r[2].toInt())
                   .arg(r[3].toString(), RdbTypeName(r[4].toInt(), r[5].toInt(), r[6].toInt()));
    return out;
}

} // namespace

TEST(ProcCatalogue, DatabaseHoldsEveryProcedureWithExactlyItsParameters) {
    ProcDb t;
    const QStringList expected = catExpected();
    const QStringList actual = catActual(t);
    const QSet<QString> e(expected.begin(), expected.end());
    const QSet<QString> a(actual.begin(), actual.end());
    QStringList missing = (e - a).values(), extra = (a - e).values();
    missing.sort();
    extra.sort();
    EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(extra.isEmpty()) << "not in the catalogue: "
                                 << extra.join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(
        t.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
                                "AND RDB$PROCEDURE_NAME NOT STARTING WITH 'TST_'"))
            .toInt(),
        nombreSignatures())
        << "a procedure without parameters missing from the catalogue, or the other way round";
}

// Every procedure still waiting for its body fails with its own name, whatever its inputs,
// so that no caller reads zeros from it.
TEST(ProcCatalogue, UnwrittenProceduresRefuseByName) {
    ProcDb t;
    // a loyalty rule is active: the loyalty recomputation then has work it cannot do yet
    t.exec(QStringLiteral(
        "UPDATE OR INSERT INTO PARAM_FIDELITE (ID, FID_ACTIF_1) VALUES (1, 'T') MATCHING (ID)"));
    int stubs = 0;
    for (const auto& r : t.rows(QStringLiteral("SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES "
                                               "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND "
                                               "RDB$PROCEDURE_SOURCE CONTAINING 'PROCEDURE_NON_DISPONIBLE' "
                                               "ORDER BY 1"))) {
        const QString name = r[0].toString();
        ++stubs;
        try {
            t.call(name);
            ADD_FAILURE() << name.toStdString() << " answered";
        } catch (const EDatabaseError& e) {
            const QString msg = QString::fromUtf8(e.what());
            EXPECT_TRUE(msg.contains(QStringLiteral("procédure non disponible : ") + name))
                << msg.toStdString();
        }
    }
    EXPECT_GT(stubs, 0);
    // the bodies written here answer
    EXPECT_EQ(t.call(QStringLiteral("ID_RECETTE"), {{QStringLiteral("ID_EXERCICE"), 1}}).value("X").toInt(),
              1);
    // without an active loyalty rule the settings save's recomputation has nothing to do
    t.exec(QStringLiteral("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'F'"));
    EXPECT_NO_THROW(t.call(QStringLiteral("INIT_FIDELITE")));
}
