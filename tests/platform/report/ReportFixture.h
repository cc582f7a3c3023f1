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

// The treasury book's shape: an account group that starts a new page, a month group inside it
// reprinted at the top of each page, each closed by a footer kept with the group's last rows;
// page header 50, column header, group headers and footers 20, details 40, page footer 30
// with "n / m".
struct TreasuryReport {
    rpt::Report report;
    rpt::MemoryRowSource rows{{"BANQUE", "MOIS", "LIB"}};
    rpt::Band *pageHeader, *columnHeader, *account, *month, *detail, *monthFooter, *accountFooter,
        *pageFooter;

    TreasuryReport();
    // Appends `n` movements of one account and month, numbered on from the rows already there.
    void add(const QString& banque, const QString& mois, int n);
    // The height under the page header and column header on every page.
    qreal bodyHeight() const;
};

// Band names of a page, in printing order.
QStringList bandsOf(const rpt::PreparedReport& p, int page);
