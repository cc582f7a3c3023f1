#pragma once
#include <QAbstractScrollArea>
#include <QDialog>
#include <QImage>
#include <functional>

class QAbstractButton;
class QWidget;

namespace rpt {

struct PreparedReport;

// The page view of the preview: one prepared page at a zoom percentage, scrollable.
class PreviewArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PreviewArea(QWidget* parent = nullptr);
    void setPrepared(const PreparedReport* report);
    const PreparedReport* prepared() const { return report_; }
    int pageCount() const;
    int pageNumber() const { return page_; } // from 1
    void setPageNumber(int n);
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    void zoomToFit();   // the whole page in the window
    void zoomToWidth(); // the page's width in the window
    QImage renderedPage() const { return cache_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    QSizeF pageSizeAtZoom() const;
    void updateScrollBars();
    void render();
    const PreparedReport* report_ = nullptr;
    int page_ = 1, zoom_ = 100;
    QImage cache_;
};

// The preview window of documents and reports, captioned "Prévisualisation": first, previous,
// next and last page, PDF, print, zoom minus and plus by 10, whole page, 100 %, page width,
// close; Escape closes it. The pages shown belong to the caller's report. The PDF button does
// what the window that uses this one decides (BtnPDFClick or setPdfHandler). A toolbar action
// that fails is reported through DataAware's error handler, and the window stays open.
class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PreviewWindow(const PreparedReport* report, QWidget* parent = nullptr);
    PreviewArea* preview() const { return preview_; }
    void setPdfHandler(std::function<void()> handler) { pdfHandler_ = std::move(handler); }

    // Handlers of the toolbar.
    void BtPremierClick();
    void BtPrecClick();
    void BtSuivClick();
    void BtDernierClick();
    void BtZoomMoinsClick();
    void BtZoomPlusClick();
    void BtZoom100Click();
    void AdvGlowButton6Click();  // whole page
    void AdvGlowButton12Click(); // page width
    virtual void BtnPDFClick();
    virtual void BtnImprimerClick();
    void BtnQuitterClick();
    // Page buttons and caption; zoom buttons.
    void ActualiserNavigation();
    void ActualiserZoom();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QAbstractButton* addButton(QWidget* bar, const char* name, const QString& hint, int left, int width,
                               void (PreviewWindow::*handler)());
    PreviewArea* preview_;
    std::function<void()> pdfHandler_;
};

} // namespace rpt
