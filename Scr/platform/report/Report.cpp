#include "platform/report/Report.h"

#include "platform/os/Clock.h"

#include "platform/report/ReportFonts.h"
#include "platform/report/RowSource.h"

#include <optional>

namespace rpt {

// ---- Band

Band::Band(Report* report, BandKind kind, const QString& name) : QObject(report), kind_(kind) {
    setObjectName(name);
}

Report* Band::report() const {
    return qobject_cast<Report*>(parent());
}

QVariant Band::groupKey(RowSource* source) const {
    if (keyFn_)
        return keyFn_();
    if (source && !keyField_.isEmpty())
        return source->value(keyField_);
    return {};
}

QList<Element*> Band::elements() const {
    QList<Element*> out;
    for (QObject* o : children())
        if (auto* e = qobject_cast<Element*>(o))
            out << e;
    return out;
}

Element* Band::element(const QString& name) const {
    for (Element* e : elements())
        if (e->objectName() == name)
            return e;
    return nullptr;
}

void Band::remove() {
    delete this;
}

// ---- Report

Report::Report(QObject* parent) : QObject(parent) {}
Report::~Report() = default;

QSizeF Report::pageSizeUnits() const {
    QSizeF mm = pageSize_.size(QPageSize::Millimeter);
    if (orientation_ == QPageLayout::Landscape)
        mm.transpose();
    return mm * kUnitsPerMm;
}

qreal Report::bandWidth() const {
    return pageSizeUnits().width() - (margins_.left() + margins_.right()) * kUnitsPerMm;
}

Band* Report::addBand(BandKind kind, const QString& name) {
    auto* b = new Band(this, kind, name);
    bands_.append(b);
    return b;
}

Band* Report::addChildBand(Band* parent, const QString& name) {
    Band* b = addBand(BandKind::Child, name);
    b->setParentBand(parent);
    return b;
}

QList<Band*> Report::bands() const {
    QList<Band*> out;
    for (const QPointer<Band>& b : bands_)
        if (b)
            out << b.data();
    return out;
}

Band* Report::band(const QString& name) const {
    for (Band* b : bands())
        if (b->objectName() == name)
            return b;
    return nullptr;
}

Element* Report::element(const QString& name) const {
    for (Band* b : bands())
        if (Element* e = b->element(name))
            return e;
    return nullptr;
}

// ---- Preparation

namespace {

// Lays the bands of one report out into pages.
class RpPreparer {
public:
    explicit RpPreparer(Report& r) : r_(r) {}

    PreparedReport run() {
        out_.title = r_.title();
        out_.pageSize = r_.pageSize();
        out_.orientation = r_.orientation();
        collectBands();
        src_ = r_.rowSource();
        now_ = Clock::now();

        // First walk: the group keys of every row, so that a footer prints while the source is
        // still on the last row of its group.
        QList<QVariantList> keys;
        if (src_ && detail_) {
            for (src_->first(); !src_->eof(); src_->next()) {
                QVariantList k;
                for (Band* g : groups_)
                    k << g->groupKey(src_);
                keys << k;
            }
        }
        const int rows = int(keys.size());
        if (rows == 0 && !r_.printIfEmpty())
            return out_;

        newPage(0);
        if (rows > 0) {
            src_->first();
            for (int i = 0; i < rows && !src_->eof(); ++i) {
                const int changed = i == 0 ? 0 : firstChange(keys[i - 1], keys[i]);
                // The groups outside `changed` stay open across a page break. A group that starts
                // a new page breaks it before the first header of the row, so that the headers of
                // the outer groups that change with it come on the new page too.
                openGroups_ = changed;
                if (contentOnPage_ && forcesNewPage(changed))
                    newPage(changed);
                // The row's headers and its detail are one block: a header never stays alone at
                // the bottom of a page.
                Mark row = mark();
                for (int g = changed; g < groups_.size(); ++g) {
                    openGroups_ = g;
                    row = printBand(groups_[g], row);
                    openGroups_ = g + 1;
                }
                for (Band* b : r_.bands())
                    for (Element* e : b->elements())
                        e->rowProcessed(src_);
                lastRow_ = printBand(detail_, row);
                const int next = i + 1 < rows ? firstChange(keys[i], keys[i + 1]) : 0;
                for (int g = int(groups_.size()) - 1; g >= next; --g) {
                    openGroups_ = g + 1; // a footer pushed to a new page comes under its header
                    Band* f = groups_[g]->footer();
                    if (f && f->keepTogether())
                        lastRow_ = printBand(f, lastRow_);
                    else if (f)
                        printBand(f);
                }
                openGroups_ = next;
                src_->next();
            }
        }
        openGroups_ = 0;
        printSummary();
        finishPage(true);
        resolveSysData();
        return out_;
    }

private:
    // A place on a page, with the number of groups open there.
    struct Mark {
        int page = -1, band = 0, item = 0;
        qreal y = 0;
        int groups = 0;
    };

    void collectBands() {
        for (Band* b : r_.bands()) {
            switch (b->kind()) {
            case BandKind::PageHeader:
                pageHeader_ = b;
                break;
            case BandKind::Title:
                title_ = b;
                break;
            case BandKind::ColumnHeader:
                columnHeader_ = b;
                break;
            case BandKind::GroupHeader:
                groups_ << b;
                break;
            case BandKind::Detail:
                if (!detail_)
                    detail_ = b;
                break;
            case BandKind::Summary:
                summary_ = b;
                break;
            case BandKind::PageFooter:
                pageFooter_ = b;
                break;
            default:
                break;
            }
        }
    }

    bool forcesNewPage(int from) const {
        for (int g = from; g < groups_.size(); ++g)
            if (groups_[g]->forceNewPage())
                return true;
        return false;
    }

    static int firstChange(const QVariantList& a, const QVariantList& b) {
        for (int g = 0; g < a.size(); ++g)
            if (a[g] != b[g])
                return g;
        return int(a.size());
    }

    PreparedPage& page() { return out_.pages.last(); }
    qreal mm(qreal v) const { return v * kUnitsPerMm; }
    qreal left() const { return mm(r_.margins().left()); }
    qreal top() const { return mm(r_.margins().top()); }
    qreal footerHeight() const { return pageFooter_ ? pageFooter_->height() : 0; }
    qreal limit() const { return r_.pageSizeUnits().height() - mm(r_.margins().bottom()) - footerHeight(); }

    QList<Band*> childrenOf(Band* parent) const {
        QList<Band*> out;
        for (Band* b : r_.bands())
            if (b->kind() == BandKind::Child && b->parentBand() == parent)
                out << b;
        return out;
    }

    PrintContext context(Band* b, qreal y, qreal h) const {
        PrintContext ctx;
        ctx.source = src_;
        ctx.origin = QPointF(left(), y);
        ctx.bandRect = QRectF(left(), y, r_.bandWidth(), h);
        ctx.pageWidth = r_.pageSizeUnits().width();
        ctx.bandName = b->objectName();
        ctx.pageNumber = int(out_.pages.size());
        ctx.now = now_;
        return ctx;
    }

    qreal stretchedHeight(Band* b) {
        qreal h = b->height();
        PrintContext ctx = context(b, 0, h);
        // Only the elements that stretch (rich text longer than designed) grow the band; an
        // element designed past the band's bottom is clipped.
        for (Element* e : b->elements()) {
            if (!e->isVisible())
                continue;
            const qreal ph = e->printedHeight(ctx);
            if (ph > e->height())
                h = std::max(h, e->top() + ph);
        }
        return h;
    }

    // Draws the band at y: background, elements (in their order), frame sides. With a slice (the
    // part of a band taller than a page that goes on this page, in page coordinates), only what
    // falls inside it is drawn.
    void render(Band* b, qreal y, qreal h, std::optional<QRectF> slice = std::nullopt) {
        const PrintContext ctx = context(b, y, h);
        const int first = int(out_page_items().size());
        // A group's header reprinted on its next pages does not start the numbering again.
        page().bands.append(
            {b->objectName(), b->kind(), slice ? *slice : ctx.bandRect, b->restartPageNumbers() && !fixed_});
        if (b->background().isValid()) {
            DisplayItem bg;
            bg.kind = DisplayItem::Kind::Rect;
            bg.band = b->objectName();
            bg.rect = bg.clip = ctx.bandRect;
            bg.brush = QBrush(b->background());
            out_page_items().append(bg);
        }
        // Elements may be removed by another element's print event: keep guarded pointers.
        QList<QPointer<Element>> els;
        for (Element* e : b->elements())
            els << e;
        for (const QPointer<Element>& e : els)
            if (e && e->isVisible())
                e->print(ctx, out_page_items());
        if (b->frame() != Qt::Edges() && b->framePen().style() != Qt::NoPen) {
            const QRectF r = ctx.bandRect;
            auto side = [&](QPointF a, QPointF c) {
                DisplayItem ln;
                ln.kind = DisplayItem::Kind::Line;
                ln.band = b->objectName();
                ln.rect = ln.clip = r;
                ln.line = QLineF(a, c);
                ln.pen = b->framePen();
                out_page_items().append(ln);
            };
            if (b->frame() & Qt::TopEdge)
                side(r.topLeft(), r.topRight());
            if (b->frame() & Qt::BottomEdge)
                side(r.bottomLeft(), r.bottomRight());
            if (b->frame() & Qt::LeftEdge)
                side(r.topLeft(), r.bottomLeft());
            if (b->frame() & Qt::RightEdge)
                side(r.topRight(), r.bottomRight());
        }
        if (slice)
            for (qsizetype i = first; i < out_page_items().size(); ++i) {
                DisplayItem& it = out_page_items()[i];
                it.clip =
                    it.clip.intersected(QRectF(0, slice->top(), r_.pageSizeUnits().width(), slice->height()));
            }
        for (const QPointer<Element>& e : els)
            if (e)
                e->bandPrinted();
    }

    // A band taller than what is left of the page body, on a page that holds nothing else of the
    // body: printed in slices, each on its page between the headers and the footer, cut where no
    // line of a text is cut when one can be.
    void renderSplit(Band* b, qreal h) {
        qreal done = 0;
        for (;;) {
            const qreal avail = limit() - y_;
            if (h - done <= avail + 0.01 || avail <= 1) {
                render(b, y_ - done, h, QRectF(left(), y_, r_.bandWidth(), h - done));
                y_ += h - done;
                return;
            }
            qreal cut = done + avail;
            const PrintContext ctx = context(b, y_ - done, h);
            for (Element* e : b->elements())
                if (e->isVisible() && e->top() < cut && e->top() + e->printedHeight(ctx) > cut)
                    cut = std::min(cut, e->breakBefore(ctx, cut));
            if (cut <= done + 1)
                cut = done + avail; // a single line taller than the page: cut it
            render(b, y_ - done, h, QRectF(left(), y_, r_.bandWidth(), cut - done));
            newPage(openGroups_);
            contentOnPage_ = true;
            done = cut;
        }
    }
    QList<DisplayItem>& out_page_items() { return page().items; }

    // Runs the band's event; false when the band does not print this time.
    static bool wantsPrint(Band* b) {
        bool print = true;
        if (b->beforePrint())
            b->beforePrint()(*b, print);
        return print;
    }

    // Page header, title, column header and reprinted groups at the top of a page: no break.
    void printFixed(Band* b) {
        if (!b || !wantsPrint(b))
            return;
        const qreal h = stretchedHeight(b);
        fixed_ = true;
        render(b, y_, h);
        fixed_ = false;
        y_ += h;
        for (Band* c : childrenOf(b))
            printFixed(c);
    }

    // A band of the body, followed by its child bands. `block` is where the content that goes
    // with it starts (the row's group headers for a header or a detail, the group's last row for a
    // kept footer, the parent for a child band): when the band does not fit, that content moves
    // to the next page with it. Returns where the band's block starts once printed.
    Mark printBand(Band* b, std::optional<Mark> block = std::nullopt) {
        QPointer<Band> guard(b);
        if (!b || !wantsPrint(b) || !guard)
            return block && block->page == pageIndex() ? *block : mark();
        const qreal h = stretchedHeight(b);
        if (y_ + h > limit() + 0.01 && contentOnPage_) {
            if (block)
                block = moveToNewPage(*block);
            else
                newPage(openGroups_);
        }
        const Mark start = block && block->page == pageIndex() ? *block : mark();
        if (y_ + h > limit() + 0.01) {
            renderSplit(b, h); // never over the footer
        } else {
            render(b, y_, h);
            y_ += h;
        }
        contentOnPage_ = true;
        for (Band* c : childrenOf(b))
            printBand(c, start); // a child band stays with the band it belongs to
        return start;
    }

    int pageIndex() const { return int(out_.pages.size()) - 1; }
    Mark mark() {
        return Mark{pageIndex(), int(page().bands.size()), int(page().items.size()), y_, openGroups_};
    }

    // What was printed on this page from the mark on goes to the next page, under the headers of
    // the groups open at the mark, followed there by the band that did not fit. When the mark is
    // the page's first body band, the page simply breaks. Returns the mark's place on the new page.
    std::optional<Mark> moveToNewPage(const Mark& from) {
        if (from.page != pageIndex() || !contentBefore(from)) {
            newPage(openGroups_);
            return std::nullopt;
        }
        PreparedPage& old = page();
        QList<BandPlacement> bands = old.bands.mid(from.band);
        QList<DisplayItem> items = old.items.mid(from.item);
        old.bands.resize(from.band);
        old.items.resize(from.item);
        newPage(from.groups);
        const Mark to{pageIndex(), int(page().bands.size()), int(page().items.size()), y_, from.groups};
        const qreal dy = y_ - from.y;
        qreal bottom = y_;
        for (BandPlacement& bp : bands) {
            bp.rect.translate(0, dy);
            bottom = std::max(bottom, bp.rect.bottom());
            page().bands.append(bp);
        }
        for (DisplayItem& it : items) {
            it.rect.translate(0, dy);
            it.clip.translate(0, dy);
            it.line.translate(0, dy);
            page().items.append(it);
        }
        y_ = bottom;
        contentOnPage_ = true;
        return to;
    }
    bool contentBefore(const Mark& m) const { return m.y > bodyTop_ + 0.01; }

    void printSummary() {
        if (!summary_ || !wantsPrint(summary_))
            return;
        const qreal h = stretchedHeight(summary_);
        if (y_ + h > limit() + 0.01 && contentOnPage_) {
            // A summary kept together takes the last row (with its child bands and the footers
            // printed after it) to its page, so that it never stands alone under the headers.
            if (summary_->keepTogether() && lastRow_.page == pageIndex() && lastRow_.page >= 0)
                moveToNewPage(lastRow_);
            else
                newPage(0);
        }
        const Mark start = mark();
        const qreal at = summary_->alignToBottom() ? std::max(y_, limit() - h) : y_;
        render(summary_, at, h);
        y_ = at + h;
        contentOnPage_ = true;
        for (Band* c : childrenOf(summary_))
            printBand(c, start);
    }

    void finishPage(bool last) {
        if (out_.pages.isEmpty())
            return;
        if (pageFooter_ && (!last || r_.lastPageFooter()) && wantsPrint(pageFooter_)) {
            const qreal h = pageFooter_->height();
            const qreal at = r_.pageSizeUnits().height() - mm(r_.margins().bottom()) - h;
            render(pageFooter_, at, h);
        }
    }

    // A new page, under the page header, the title on the first page, the column header and the
    // headers of the first `reprint` groups that are reprinted on each page, outer first.
    void newPage(int reprint) {
        finishPage(false);
        out_.pages.append(PreparedPage());
        y_ = top();
        contentOnPage_ = false;
        const bool first = out_.pages.size() == 1;
        if (pageHeader_ && (!first || r_.firstPageHeader()))
            printFixed(pageHeader_);
        if (first)
            printFixed(title_);
        printFixed(columnHeader_);
        for (int g = 0; g < reprint && g < groups_.size(); ++g)
            if (groups_[g]->reprintOnNewPage())
                printFixed(groups_[g]);
        bodyTop_ = y_;
    }

    // The pages are numbered from the report's first page, or from the last page where a group
    // that restarts the numbering started, and counted up to the next such start.
    void resolveSysData() {
        const int pages = int(out_.pages.size());
        QList<int> debuts{0};
        for (int p = 1; p < pages; ++p)
            for (const BandPlacement& b : std::as_const(out_.pages[p].bands))
                if (b.restartsPageNumbers) {
                    debuts << p;
                    break;
                }
        int section = 0;
        for (int p = 0; p < pages; ++p) {
            while (section + 1 < debuts.size() && debuts[section + 1] <= p)
                ++section;
            const int debut = debuts[section];
            const int count = (section + 1 < debuts.size() ? debuts[section + 1] : pages) - debut;
            const int numero = p - debut + 1;
            for (DisplayItem& it : out_.pages[p].items) {
                switch (it.sysData) {
                case SysDataKind::PageNumber:
                    it.text = it.sysPrefix + QString::number(numero);
                    break;
                case SysDataKind::PageCount:
                    it.text = it.sysPrefix + QString::number(count);
                    break;
                case SysDataKind::PageNumberOfCount:
                    it.text = it.sysPrefix + QStringLiteral("%1 / %2").arg(numero).arg(count);
                    break;
                default:
                    break;
                }
            }
        }
    }

    Report& r_;
    PreparedReport out_;
    RowSource* src_ = nullptr;
    QDateTime now_;
    Band *pageHeader_ = nullptr, *title_ = nullptr, *columnHeader_ = nullptr, *detail_ = nullptr,
         *summary_ = nullptr, *pageFooter_ = nullptr;
    QList<Band*> groups_;
    int openGroups_ = 0;
    qreal y_ = 0, bodyTop_ = 0;
    bool contentOnPage_ = false;
    bool fixed_ = false; // rendering a band at the top of a page (a reprinted group header)
    Mark lastRow_;       // where the last row printed starts, with its headers
};

} // namespace

const PreparedReport& Report::prepare() {
    ensureReportFonts();
    if (beforeFirst_ && !askedOnce_) {
        askedOnce_ = true;
        beforeFirst_(*this);
    }
    if (beforePrint_)
        beforePrint_(*this);
    // every sum starts from 0, those that never restart within the report too (a summary's):
    // a report prepared twice (its page count first) adds its rows once
    for (Band* band : bands())
        for (Element* e : band->elements())
            if (auto* s = qobject_cast<Sum*>(e))
                s->reset();
    prepared_ = RpPreparer(*this).run();
    return prepared_;
}

} // namespace rpt
