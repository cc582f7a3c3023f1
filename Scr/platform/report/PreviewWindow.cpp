/*
 * Shows a prepared report one page at a time. PreviewArea draws the current page into a cached
 * image whenever the report, page or zoom changes; scrolling and repainting only copy that image
 * at a new offset. The window's toolbar handlers change the area first and then refresh the
 * buttons and the caption, since the area does not notify the window itself. The report is held by
 * plain pointer throughout, so it has to outlive its use here.
 */
#include "platform/report/PreviewWindow.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/PrinterPort.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DataAware.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace rpt {

// ---- PreviewArea

PreviewArea::PreviewArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("QRPreview"));
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
}

void PreviewArea::setPrepared(const PreparedReport* report) {
    // The pointer is borrowed and may be null, in which case the page count is 0 and only the grey
    // background is painted. The zoom is kept from the previous report.
    report_ = report;
    page_ = 1;
    render();
}

int PreviewArea::pageCount() const {
    return report_ ? report_->pageCount() : 0;
}

void PreviewArea::setPageNumber(int n) {
    // The upper bound stays at 1 when there are no pages, because std::clamp needs a low bound no
    // greater than the high one. The toolbar handlers rely on this clamp and pass page numbers
    // without checking them.
    page_ = std::clamp(n, 1, std::max(1, pageCount()));
    render();
}

void PreviewArea::setZoom(int percent) {
    // Only the lower limit is enforced here; the upper one comes from the zoom button being
    // disabled in ActualiserZoom.
    zoom_ = std::max(1, percent);
    render();
}

QSizeF PreviewArea::pageSizeAtZoom() const {
    // Without a report, an A4 portrait page in rounded report units stands in.
    const QSizeF units = report_ ? report_->pageSizeUnits() : QSizeF(794, 1123);
    return units * (zoom_ / 100.0);
}

void PreviewArea::zoomToFit() {
    const QSizeF units = report_ ? report_->pageSizeUnits() : QSizeF(794, 1123);
    // This is the viewport's size as if no scroll bars were shown, so bars now visible do not
    // shrink the result. The 20 is a 10-pixel margin on both sides. A 1000 × 800 viewport allows
    // 123% by width and 69% by height for A4 portrait, so 69 is chosen; rounding down keeps the
    // page inside.
    const QSize vp = maximumViewportSize();
    setZoom(int(
        std::floor(std::min((vp.width() - 20) / units.width(), (vp.height() - 20) / units.height()) * 100)));
}

void PreviewArea::zoomToWidth() {
    const QSizeF units = report_ ? report_->pageSizeUnits() : QSizeF(794, 1123);
    // Room is reserved for the vertical bar, which a page fitted to the width usually needs.
    // Without it, that bar would cover the right edge and bring up a horizontal bar.
    const int sb = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    setZoom(int(std::floor((maximumViewportSize().width() - 20 - sb) / units.width() * 100)));
}

void PreviewArea::render() {
    // Cleared first, so that a missing report or page leaves a null image, which paintEvent tests
    // for.
    cache_ = QImage();
    if (report_ && page_ >= 1 && page_ <= report_->pageCount()) {
        // Drawn at the screen's own pixel density, so that the page is sharp on dense screens.
        const qreal dpr = std::max<qreal>(1.0, devicePixelRatioF());
        // The image is sized in device pixels: A4 portrait at 50% on a screen of ratio 2 is 794
        // pixels wide but covers 397 on screen.
        const QSize px = (pageSizeAtZoom() * dpr).toSize();
        QImage img(px, QImage::Format_ARGB32_Premultiplied);
        // Dots per metre follow the zoom and the screen ratio, so that fonts given in points grow
        // with the page. At 100% and ratio 1 this is 96 / 0.0254, or 3780. It has to be set before
        // the painter opens.
        const int dpm = int(std::lround(96.0 * zoom_ / 100.0 * dpr / 0.0254));
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        img.fill(Qt::white);
        QPainter p(&img);
        paintPage(p, report_->pages[page_ - 1]);
        p.end();
        // Set only after painting: a painter opened on an image that already has a ratio would
        // scale its drawing by it once more. From here on the image reports its logical size.
        img.setDevicePixelRatio(dpr);
        cache_ = img;
    }
    updateScrollBars();
    viewport()->update();
}

void PreviewArea::updateScrollBars() {
    const QSize vp = viewport()->size();
    // The scrollable area is the page plus its margins. A4 at 100% takes 814 × 1143, so an 800 ×
    // 600 viewport scrolls by up to 14 and 543; a page that fits gets the range 0.
    const QSize px = pageSizeAtZoom().toSize() + QSize(20, 20);
    horizontalScrollBar()->setRange(0, std::max(0, px.width() - vp.width()));
    verticalScrollBar()->setRange(0, std::max(0, px.height() - vp.height()));
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
}

void PreviewArea::resizeEvent(QResizeEvent* e) {
    // A resize changes only the scroll ranges. The zoom stays, so the cached image remains valid.
    QAbstractScrollArea::resizeEvent(e);
    updateScrollBars();
}

void PreviewArea::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), QColor(0xE0, 0xE0, 0xE0));
    if (cache_.isNull())
        return;
    const QSize vp = viewport()->size();
    const QSize page = cache_.deviceIndependentSize().toSize();
    int x = 10 - horizontalScrollBar()->value();
    // A page narrower than the viewport is centred; its horizontal range is 0 then. Vertically the
    // page stays at the top margin.
    if (page.width() + 20 < vp.width())
        x = (vp.width() - page.width()) / 2;
    const int y = 10 - verticalScrollBar()->value();
    // The shadow is painted before the page, which leaves only its right and bottom edges visible.
    p.fillRect(QRect(QPoint(x + 3, y + 3), page), QColor(0x90, 0x90, 0x90));
    p.drawImage(QPoint(x, y), cache_);
}

// ---- PreviewWindow

PreviewWindow::PreviewWindow(const PreparedReport* report, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Prévisualisation"));
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // This size applies once the window leaves the maximized state set at the end.
    resize(642, 463);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("AdvPanel2"));
    bar->setFixedHeight(48);
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    bar->setPalette(pal);
    layout->addWidget(bar);

    // The object names are lookup keys: addButton picks the icon or label by them, and
    // ActualiserNavigation and ActualiserZoom find the buttons by them. A name changed here alone
    // would silently stop its button from being enabled and disabled.
    addButton(bar, "BtPremier", QStringLiteral("Premier enregistrement"), 0, 40,
              &PreviewWindow::BtPremierClick);
    addButton(bar, "BtPrec", QStringLiteral("Enregistrement précédent"), 43, 40, &PreviewWindow::BtPrecClick);
    addButton(bar, "BtSuiv", QStringLiteral("Enregistrement suivant"), 97, 40, &PreviewWindow::BtSuivClick);
    addButton(bar, "BtDernier", QStringLiteral("Dernier enregistrement"), 140, 40,
              &PreviewWindow::BtDernierClick);
    addButton(bar, "BtnPdf", QStringLiteral("Exporter au format PDF"), 202, 36, &PreviewWindow::BtnPDFClick);
    addButton(bar, "BtnImprimer", QStringLiteral("Imprimer le document"), 240, 36,
              &PreviewWindow::BtnImprimerClick);
    addButton(bar, "BtZoomMoins", QStringLiteral("Zoom moins"), 286, 36, &PreviewWindow::BtZoomMoinsClick);
    addButton(bar, "BtZoomPlus", QStringLiteral("Zoom plus"), 324, 36, &PreviewWindow::BtZoomPlusClick);
    addButton(bar, "AdvGlowButton6", QStringLiteral("Ajuster à l'écran"), 375, 36,
              &PreviewWindow::AdvGlowButton6Click);
    addButton(bar, "BtZoom100", QStringLiteral("Vue 100%"), 414, 36, &PreviewWindow::BtZoom100Click);
    addButton(bar, "AdvGlowButton12", QStringLiteral("Plein écran"), 453, 36,
              &PreviewWindow::AdvGlowButton12Click);
    addButton(bar, "BtnQuitter", QStringLiteral("Fermer la fenêtre"), 598, 36,
              &PreviewWindow::BtnQuitterClick);

    preview_ = new PreviewArea(this);
    layout->addWidget(preview_, 1);
    preview_->setPrepared(report);
    setWindowState(Qt::WindowMaximized);
}

// The handler is called through a member pointer, which still dispatches virtually, so a derived
// window's BtnPDFClick or BtnImprimerClick runs even though the pointer was taken in this
// constructor.
QAbstractButton* PreviewWindow::addButton(QWidget* bar, const char* name, const QString& hint, int left,
                                          int width, void (PreviewWindow::*handler)()) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    // Positions are absolute: 6 above and below a height of 36 fill the bar's fixed 48.
    b->setGeometry(left, 6, width, 36);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    // A failure of the action (no printer, a PDF that cannot be written) is reported through the
    // program's error handler and the window stays open: nothing may escape into the event loop.
    connect(b, &QToolButton::clicked, this,
            [this, handler] { DataAware::Guarded([&] { (this->*handler)(); }); });
    // Pictures of the standard style stand in for the toolbar's own artwork.
    static const QHash<QString, QStyle::StandardPixmap> icons = {
        {QStringLiteral("BtPremier"), QStyle::SP_MediaSkipBackward},
        {QStringLiteral("BtPrec"), QStyle::SP_MediaSeekBackward},
        {QStringLiteral("BtSuiv"), QStyle::SP_MediaSeekForward},
        {QStringLiteral("BtDernier"), QStyle::SP_MediaSkipForward},
        {QStringLiteral("BtnPdf"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("BtnImprimer"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("BtnQuitter"), QStyle::SP_DialogCloseButton},
    };
    // Buttons without an icon get a character. The last choice catches whatever name remains, so a
    // new button without an entry would show "↔".
    if (icons.contains(b->objectName()))
        b->setIcon(style()->standardIcon(icons.value(b->objectName())));
    else
        b->setText(b->objectName() == QLatin1String("BtZoomMoins")      ? QStringLiteral("−")
                   : b->objectName() == QLatin1String("BtZoomPlus")     ? QStringLiteral("+")
                   : b->objectName() == QLatin1String("BtZoom100")      ? QStringLiteral("100%")
                   : b->objectName() == QLatin1String("AdvGlowButton6") ? QStringLiteral("⬚")
                                                                        : QStringLiteral("↔"));
    return b;
}

void PreviewWindow::BtPremierClick() {
    preview_->setPageNumber(1);
    ActualiserNavigation();
}
void PreviewWindow::BtPrecClick() {
    preview_->setPageNumber(preview_->pageNumber() - 1);
    ActualiserNavigation();
}
void PreviewWindow::BtSuivClick() {
    preview_->setPageNumber(preview_->pageNumber() + 1);
    ActualiserNavigation();
}
void PreviewWindow::BtDernierClick() {
    // An empty report passes 0, which the clamp turns into page 1.
    preview_->setPageNumber(preview_->pageCount());
    ActualiserNavigation();
}
void PreviewWindow::BtZoomMoinsClick() {
    preview_->setZoom(preview_->zoom() - 10);
    ActualiserZoom();
}
void PreviewWindow::BtZoomPlusClick() {
    preview_->setZoom(preview_->zoom() + 10);
    ActualiserZoom();
}
void PreviewWindow::BtZoom100Click() {
    preview_->setZoom(100);
    ActualiserZoom();
}
void PreviewWindow::AdvGlowButton6Click() {
    preview_->zoomToFit();
    ActualiserZoom();
}
void PreviewWindow::AdvGlowButton12Click() {
    preview_->zoomToWidth();
    ActualiserZoom();
}

void PreviewWindow::BtnPDFClick() {
    // Without a handler the button does nothing, unless a derived class overrides this method.
    if (pdfHandler_)
        pdfHandler_();
}

void PreviewWindow::BtnImprimerClick() {
    const PreparedReport* report = preview_->prepared();
    if (!report)
        return;
    PrinterPort& port = PrinterPort::current();
    PrintJob job{port.currentPrinterName(), 1, report->title};
    // A false answer from the dialog ends here and nothing is printed.
    if (!port.printDialog(this, job))
        return;
    port.print(*report, job);
}

void PreviewWindow::BtnQuitterClick() {
    close();
}

void PreviewWindow::ActualiserNavigation() {
    const int n = preview_->pageNumber(), count = preview_->pageCount();
    auto enable = [this](const char* name, bool on) {
        if (auto* b = findChild<QAbstractButton*>(QString::fromLatin1(name)))
            b->setEnabled(on);
    };
    // With no pages n is 1 and count 0, so all four buttons are disabled and the caption reads
    // "page 1/0".
    enable("BtPremier", n > 1);
    enable("BtPrec", n > 1);
    enable("BtSuiv", n < count);
    enable("BtDernier", n < count);
    setWindowTitle(QStringLiteral("Prévisualisation - page %1/%2").arg(n).arg(count));
}

void PreviewWindow::ActualiserZoom() {
    // The limits leave room for one more step of 10: minus still works at 20 and stops at 10, plus
    // works at 190 and stops at 200. Fitting to the window is not bound by them and may disable
    // either button.
    const int z = preview_->zoom();
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("BtZoomMoins")))
        b->setEnabled(z >= 20);
    if (auto* b = findChild<QAbstractButton*>(QStringLiteral("BtZoomPlus")))
        b->setEnabled(z <= 190);
}

void PreviewWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Refreshing on show picks up a page or zoom set through preview() beforehand.
    ActualiserNavigation();
    ActualiserZoom();
}

void PreviewWindow::keyPressEvent(QKeyEvent* e) {
    // Escape takes the close button's path, through close(), instead of QDialog's own reject().
    if (e->key() == Qt::Key_Escape) {
        DataAware::Guarded([this] { BtnQuitterClick(); });
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace rpt
