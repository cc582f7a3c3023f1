#pragma once
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportElements.h"

#include <QMarginsF>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

namespace rpt {

class RowSource;

// One band of a report. Its elements are its children; removing the band (a child band that
// does not print) destroys it with its elements.
class Band : public QObject {
    Q_OBJECT
public:
    Band(Report* report, BandKind kind, const QString& name);
    Report* report() const;
    BandKind kind() const { return kind_; }

    qreal height() const { return height_; }
    void setHeight(qreal h) { height_ = h; }
    QColor background() const { return background_; }
    void setBackground(const QColor& c) { background_ = c; }
    Qt::Edges frame() const { return frame_; }
    void setFrame(Qt::Edges e) { frame_ = e; }
    QPen framePen() const { return framePen_; }
    void setFramePen(const QPen& p) { framePen_ = p; }

    // Before the band prints (each time); clearing `print` leaves this print out.
    using BeforePrint = std::function<void(Band& band, bool& print)>;
    void setBeforePrint(BeforePrint handler) { beforePrint_ = std::move(handler); }
    const BeforePrint& beforePrint() const { return beforePrint_; }

    // Group header: the group changes when the key changes from one row to the next. A group
    // that starts a new page breaks it before the headers of the row (the outer groups' ones
    // too); a reprinted header comes back on each new page the group runs onto, outer groups
    // first. A header never stays alone at the bottom of a page: it goes with its first row.
    void setGroupKeyField(const QString& field) { keyField_ = field; }
    void setGroupKey(std::function<QVariant()> key) { keyFn_ = std::move(key); }
    QVariant groupKey(RowSource* source) const;
    bool forceNewPage() const { return forceNewPage_; }
    void setForceNewPage(bool f) { forceNewPage_ = f; }
    bool reprintOnNewPage() const { return reprint_; }
    void setReprintOnNewPage(bool r) { reprint_ = r; }
    Band* footer() const { return footer_; }
    void setFooter(Band* footer) { footer_ = footer; }
    // A group header that restarts the page numbers (off by default): the page where a group
    // starts is its page 1, and the page count is that of the group's pages (the certificates of
    // several clients printed together, each counted from 1).
    bool restartPageNumbers() const { return restartPages_; }
    void setRestartPageNumbers(bool r) { restartPages_ = r; }

    // A band taller than the page body (a detail with a very long text) is printed in slices
    // across pages, each between the page's headers and its footer.
    //
    // Group footer kept on one page with the last rows of its group: when it does not fit, the
    // group's last row (and the inner footers printed after it) goes to the next page with it,
    // under the headers of the groups that row belongs to.
    bool keepTogether() const { return keepTogether_; }
    void setKeepTogether(bool k) { keepTogether_ = k; }

    // Child band: printed right after its parent, each time the parent prints.
    Band* parentBand() const { return parent_; }
    void setParentBand(Band* parent) { parent_ = parent; }

    // Summary: pushed to the bottom of the last page. A summary kept together (setKeepTogether)
    // that does not fit under the last row takes that row to the next page with it.
    bool alignToBottom() const { return alignToBottom_; }
    void setAlignToBottom(bool a) { alignToBottom_ = a; }

    QList<Element*> elements() const;
    Element* element(const QString& name) const;
    template <class T> T* element(const QString& name) const { return qobject_cast<T*>(element(name)); }

    void remove();

private:
    BandKind kind_;
    qreal height_ = 20;
    QColor background_;
    Qt::Edges frame_;
    QPen framePen_ = QPen(Qt::gray, 1);
    BeforePrint beforePrint_;
    QString keyField_;
    std::function<QVariant()> keyFn_;
    bool forceNewPage_ = false, reprint_ = false, keepTogether_ = false, alignToBottom_ = false,
         restartPages_ = false;
    QPointer<Band> footer_, parent_;
};

// A band report: page setup, title (the print job's and the PDF's), bands in printing order,
// a row source for the detail band, and its events. Preparation lays every page out into a
// display list; the page count is known to every page.
class Report : public QObject {
    Q_OBJECT
public:
    explicit Report(QObject* parent = nullptr);
    ~Report() override;

    QString title() const { return title_; }
    void setTitle(const QString& t) { title_ = t; }
    QPageSize pageSize() const { return pageSize_; }
    void setPageSize(const QPageSize& s) { pageSize_ = s; }
    QPageLayout::Orientation orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation o) { orientation_ = o; }
    // Margins in millimetres.
    QMarginsF margins() const { return margins_; }
    void setMargins(const QMarginsF& mm) { margins_ = mm; }
    void setTopMargin(qreal mm) { margins_.setTop(mm); }
    void setBottomMargin(qreal mm) { margins_.setBottom(mm); }
    bool printIfEmpty() const { return printIfEmpty_; }
    void setPrintIfEmpty(bool p) { printIfEmpty_ = p; }
    bool firstPageHeader() const { return firstPageHeader_; }
    void setFirstPageHeader(bool f) { firstPageHeader_ = f; }
    bool lastPageFooter() const { return lastPageFooter_; }
    void setLastPageFooter(bool l) { lastPageFooter_ = l; }

    // The page and the printable width in report units.
    QSizeF pageSizeUnits() const;
    qreal bandWidth() const;

    RowSource* rowSource() const { return source_; }
    // May be switched by the before-print event; the preparation reads it afterwards.
    void setRowSource(RowSource* s) { source_ = s; }

    // At the start of every preparation.
    void setBeforePrint(std::function<void(Report&)> handler) { beforePrint_ = std::move(handler); }
    // Once, before the first preparation: where a fill asks the user what it needs. A
    // preparation never opens a window of its own, so preparing twice asks nothing twice.
    void setBeforeFirstPreparation(std::function<void(Report&)> handler) {
        beforeFirst_ = std::move(handler);
    }

    Band* addBand(BandKind kind, const QString& name);
    // A child band printed after `parent`.
    Band* addChildBand(Band* parent, const QString& name);
    QList<Band*> bands() const;
    Band* band(const QString& name) const;
    Element* element(const QString& name) const;
    template <class T> T* element(const QString& name) const { return qobject_cast<T*>(element(name)); }

    // Lays the report out; the pages stay with the report until the next preparation.
    const PreparedReport& prepare();
    const PreparedReport& prepared() const { return prepared_; }
    int pageCount() const { return prepared_.pageCount(); }

private:
    friend class Band;
    QString title_;
    QPageSize pageSize_ = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
    QMarginsF margins_ = QMarginsF(8, 5, 8, 5);
    bool printIfEmpty_ = true, firstPageHeader_ = true, lastPageFooter_ = true;
    RowSource* source_ = nullptr;
    std::function<void(Report&)> beforePrint_, beforeFirst_;
    bool askedOnce_ = false;
    QList<QPointer<Band>> bands_;
    PreparedReport prepared_;
};

// A failure of the report engine (a file that cannot be written, a picture that cannot be read
// where one is required), with the message shown to the user.
class EReportError : public std::runtime_error {
public:
    explicit EReportError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace rpt
