// The data layer's costs on an embedded database: 100 000 rows of 20 mixed columns fetched into a
// TSQuery and, for comparison, with the client library's own calls into plain vectors; the open of
// the same query with the reading of its first 50 rows, as a list shows its first screen; then
// 1 000 cached inserts written by one save. Prints the layer/raw ratio of the fetch.
//   bash scripts/build.sh --release --target bench_data && build-release/bin/bench_data
//   [--benchmark_repetitions=N]
#include "Taille.h"
#include "common/core/Enregistrement.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "platform/data/FirebirdDriver.h"

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

const int kRows = Taille(100000, 300);
const char* const kSelect = "SELECT ID, C1, C2, C3, C4, C5, C6, D1, D2, D3, D4, D5, D6, I1, I2, I3, T1, T2, "
                            "FLAG, S1 FROM BENCH_ROWS";

std::map<std::string, double> g_seconds; // mean seconds per iteration, by benchmark

struct BenchDb {
    QTemporaryDir dir;
    QString path;
    TSDataBase db;

    BenchDb() : path(dir.path() + QStringLiteral("/bench.fdb")) {
        FbDriver::FbConnection::create({path})->close();
        db.SetDatabaseName(QStringLiteral("factdev.gdb"));
        db.SetDatabasePrincipal(true);
        db.SetLocation(path);
        db.Open();
        db.Connection().executeScript(QStringLiteral(R"sql(
CREATE TABLE BENCH_ROWS (
  ID INTEGER NOT NULL PRIMARY KEY,
  C1 VARCHAR(15), C2 VARCHAR(60), C3 VARCHAR(38), C4 VARCHAR(10), C5 VARCHAR(54), C6 VARCHAR(100),
  D1 DOUBLE PRECISION, D2 DOUBLE PRECISION, D3 DOUBLE PRECISION, D4 DOUBLE PRECISION,
  D5 DOUBLE PRECISION, D6 DOUBLE PRECISION,
  I1 INTEGER, I2 INTEGER, I3 INTEGER,
  T1 TIMESTAMP, T2 TIMESTAMP,
  FLAG VARCHAR(1), S1 SMALLINT);
CREATE TABLE BENCH_INS (
  ID INTEGER NOT NULL PRIMARY KEY, LIB VARCHAR(60), MONTANT DOUBLE PRECISION, QTE INTEGER, JOUR TIMESTAMP);
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO
  BEGIN
    INSERT INTO BENCH_ROWS VALUES (:I, 'ART' || :I, 'Désignation de l''article numéro ' || :I,
      '12 rue des Lilas', '75011', 'Paris', 'client' || :I || '@exemple.fr',
      :I * 1.5, :I / 3.0, 19.6, 0.2, :I * 0.01, 100.0 - :I * 0.001,
      :I, MOD(:I, 12), MOD(:I, 7),
      DATEADD(MOD(:I, 3650) DAY TO TIMESTAMP '2015-01-01 00:00:00'),
      DATEADD(MOD(:I, 86400) SECOND TO TIMESTAMP '2024-06-01 00:00:00'),
      IIF(MOD(:I, 2) = 0, 'T', 'F'), MOD(:I, 100));
    I = I + 1;
  END
END^
SET TERM ; ^
)sql")
                                          .arg(kRows));
    }
};

BenchDb& benchDb() {
    static BenchDb b;
    return b;
}

// Times the loop itself, so that the ratio printed at the end compares like with like.
template <class Body> void timed(benchmark::State& state, const char* name, Body body) {
    double total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        body(state);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    g_seconds[name] = total / double(state.iterations());
}

void BM_FetchTSQuery(benchmark::State& state) {
    BenchDb& b = benchDb();
    TSQuery q;
    q.SetSQL(QString::fromLatin1(kSelect));
    timed(state, "layer", [&](benchmark::State&) {
        q.Open();
        if (q.RecordCount() != kRows)
            state.SkipWithError("wrong row count");
        q.Close();
    });
    (void)b;
    state.SetItemsProcessed(state.iterations() * kRows);
}

// A list's first screen: a new query prepared and opened, then its first 50 rows read field by
// field.
void BM_OpenFirstRows(benchmark::State& state) {
    benchDb();
    timed(state, "first", [&](benchmark::State&) {
        TSQuery q;
        q.SetSQL(QString::fromLatin1(kSelect));
        q.Open();
        int read = 0;
        qsizetype chars = 0;
        for (; read < 50 && !q.Eof(); ++read, q.Next())
            for (TField* f : q.Fields())
                chars += f->DisplayText().size();
        if (read != 50 || chars == 0)
            state.SkipWithError("first rows not read");
        q.Close();
    });
}

// The same rows with the client library alone: typed plain vectors, one per column.
struct RawColumns {
    std::vector<int> ints[5];
    std::vector<std::string> texts[7];
    std::vector<double> doubles[6];
    std::vector<ISC_TIMESTAMP> stamps[2];
    std::vector<bool> nulls;
};

void BM_FetchRaw(benchmark::State& state) {
    using namespace Firebird;
    BenchDb& b = benchDb();
    IAttachment* att = b.db.Connection().handle();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper status(master->getStatus());
    timed(state, "raw", [&](benchmark::State&) {
        const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                     isc_tpb_rec_version, isc_tpb_nowait};
        ITransaction* tra = att->startTransaction(&status, sizeof tpb, tpb);
        IStatement* stmt =
            att->prepare(&status, tra, 0, kSelect, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* meta = stmt->getOutputMetadata(&status);
        const unsigned n = meta->getCount(&status);
        std::vector<unsigned> type(n), offset(n), nullOffset(n), length(n);
        for (unsigned i = 0; i < n; ++i) {
            type[i] = meta->getType(&status, i) & ~1u;
            offset[i] = meta->getOffset(&status, i);
            nullOffset[i] = meta->getNullOffset(&status, i);
            length[i] = meta->getLength(&status, i);
        }
        std::vector<unsigned char> buffer(meta->getMessageLength(&status));
        RawColumns cols;
        IResultSet* rs = stmt->openCursor(&status, tra, nullptr, nullptr, meta, 0);
        while (rs->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK) {
            int ii = 0, ti = 0, di = 0, si = 0;
            for (unsigned i = 0; i < n; ++i) {
                const unsigned char* p = buffer.data() + offset[i];
                const bool isNull = *reinterpret_cast<const short*>(buffer.data() + nullOffset[i]) != 0;
                cols.nulls.push_back(isNull);
                switch (type[i]) {
                case SQL_LONG:
                    cols.ints[ii++].push_back(*reinterpret_cast<const ISC_LONG*>(p));
                    break;
                case SQL_SHORT:
                    cols.ints[ii++].push_back(*reinterpret_cast<const ISC_SHORT*>(p));
                    break;
                case SQL_VARYING:
                    cols.texts[ti++].emplace_back(reinterpret_cast<const char*>(p + 2),
                                                  *reinterpret_cast<const ISC_USHORT*>(p));
                    break;
                case SQL_DOUBLE:
                    cols.doubles[di++].push_back(*reinterpret_cast<const double*>(p));
                    break;
                case SQL_TIMESTAMP:
                    cols.stamps[si++].push_back(*reinterpret_cast<const ISC_TIMESTAMP*>(p));
                    break;
                default:
                    break;
                }
            }
        }
        if (cols.ints[0].size() != size_t(kRows))
            state.SkipWithError("wrong row count");
        rs->close(&status);
        meta->release();
        stmt->free(&status);
        tra->commit(&status);
    });
    status.dispose();
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ApplyCachedInserts(benchmark::State& state) {
    BenchDb& b = benchDb();
    TSQuery q;
    TSUpdateSQL u;
    q.SetSQL(QStringLiteral("SELECT ID, LIB, MONTANT, QTE, JOUR FROM BENCH_INS"));
    u.SetInsertSQL(QStringLiteral(
        "INSERT INTO BENCH_INS (ID, LIB, MONTANT, QTE, JOUR) VALUES (:ID, :LIB, :MONTANT, :QTE, :JOUR)"));
    q.SetUpdateObject(&u);
    q.SetCachedUpdates(true);
    const QDateTime day(QDate(2024, 3, 1), QTime(0, 0));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.db.Connection().executeSql(QStringLiteral("DELETE FROM BENCH_INS"));
        q.Open();
        for (int i = 0; i < 1000; ++i) {
            q.Append();
            q.FieldByName(QStringLiteral("ID")).SetAsInteger(i);
            q.FieldByName(QStringLiteral("LIB")).SetAsString(QStringLiteral("Ligne %1").arg(i));
            q.FieldByName(QStringLiteral("MONTANT")).SetAsFloat(i * 1.25);
            q.FieldByName(QStringLiteral("QTE")).SetAsInteger(i % 10);
            q.FieldByName(QStringLiteral("JOUR")).SetAsDateTime(day);
            q.Post();
        }
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!Enregistrer(b.db, {&q}))
            state.SkipWithError("save failed");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.PauseTiming();
        q.Close();
        state.ResumeTiming();
    }
    g_seconds["inserts"] = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * 1000);
}

} // namespace

BENCHMARK(BM_FetchTSQuery)->Unit(benchmark::kMillisecond)->MinTime(DureeMin(2.0));
BENCHMARK(BM_FetchRaw)->Unit(benchmark::kMillisecond)->MinTime(DureeMin(2.0));
BENCHMARK(BM_OpenFirstRows)->Unit(benchmark::kMillisecond)->MinTime(DureeMin(2.0));
BENCHMARK(BM_ApplyCachedInserts)->Unit(benchmark::kMillisecond)->MinTime(DureeMin(2.0));

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const int code = LancerBancs();
    benchmark::Shutdown();
    if (g_seconds.count("layer") && g_seconds.count("raw"))
        std::printf("fetch of %d rows x 20 columns: layer %.1f ms, raw %.1f ms, layer/raw ratio %.2f (goal "
                    "<= 1.2)\n",
                    kRows, g_seconds["layer"] * 1e3, g_seconds["raw"] * 1e3,
                    g_seconds["layer"] / g_seconds["raw"]);
    if (g_seconds.count("first"))
        std::printf("open of %d rows x 20 columns and its first 50 rows read: %.2f ms (target <= 20)\n",
                    kRows, g_seconds["first"] * 1e3);
    if (g_seconds.count("inserts"))
        std::printf("1000 cached inserts in one save: %.1f ms\n", g_seconds["inserts"] * 1e3);
    return code;
}
