#pragma once
#include "platform/report/Report.h"
#include "platform/report/RowSource.h"

#include <memory>
#include <ostream>

// Readable strings in the messages of failed checks.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

// A small invoice-like report: page header, column header, one group on TYP with its footer and
// a sum, detail with a child band, summary pushed to the bottom, page footer with "n / m".
struct FixtureReport {
    rpt::Report report;
    rpt::MemoryRowSource rows{{"TYP", "CODE", "LIB", "MNT"}};
    rpt::Band *pageHeader, *columnHeader, *group, *detail, *child, *groupFooter, *summary, *pageFooter;
    QStringList footerSawCode; // the CODE the group footer's event saw

    FixtureReport();
    // `n` lines: the first `goods` of type "Biens", the others "Services"; amount 1250 + i.
    void fill(int n, int goods);
};

// Band names of a page, in printing order.
QStringList bandsOf(const rpt::PreparedReport& p, int page);
