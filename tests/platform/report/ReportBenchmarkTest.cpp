/*
 * Times the preparation of a report of at least 500 pages and its writing to a PDF in a temporary
 * directory, then prints the page rate and the file size.
 */
#include "ReportFixture.h"

#include "platform/report/ReportOutput.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace rpt;

// Run by hand: test_platform_report --gtest_also_run_disabled_tests --gtest_filter='*Benchmark*'
TEST(ReportBenchmark, DISABLED_FiveHundredPagePdf) {
    FixtureReport f;
    f.fill(10480, 5000); // 500 pages of 21 lines
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    const PreparedReport& p = f.report.prepare();
    const qint64 prepared = t.elapsed();
    writePdf(p, dir.filePath(QStringLiteral("bench.pdf")));
    // Read from the same timer, never restarted, so this includes the preparation; the rate below
    // covers both steps.
    const qint64 total = t.elapsed();
    ASSERT_GE(p.pageCount(), 500);
    std::cout << "pages: " << p.pageCount() << ", preparation " << prepared << " ms, preparation + PDF "
              << total << " ms, " << (p.pageCount() * 1000.0 / std::max<qint64>(1, total))
              << " pages/s, file " << QFileInfo(dir.filePath(QStringLiteral("bench.pdf"))).size() / 1024
              << " KiB\n";
}
