#include "ReportFixture.h"

#include "platform/report/PreviewWindow.h"
#include "platform/report/PrinterPort.h"
#include "platform/ui/DataAware.h"
#include "support/TempHome.h"

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// Records the prints; its dialog answers as told.
class FakePrinters : public PrinterPort {
public:
    QStringList printerNames() const override { return names; }
    QString defaultPrinterName() const override { return names.value(0); }
    QString currentPrinterName() const override { return current.isEmpty() ? defaultPrinterName() : current; }
    void setCurrentPrinterName(const QString& n) override { current = n; }
    bool printDialog(QWidget*, PrintJob& job) override {
        dialogShownWith = job;
        if (!confirm)
            return false;
        job.printerName = choose;
        job.copies = copies;
        return true;
    }
    void print(const PreparedReport& r, const PrintJob& job) override {
        if (!failure.isEmpty())
            throw EReportError(failure);
        printed << job;
        pages << r.pageCount();
    }
    QStringList names{QStringLiteral("Bureau")};
    QString current, choose = QStringLiteral("Atelier"), failure;
    bool confirm = true;
    int copies = 2;
    PrintJob dialogShownWith;
    QList<PrintJob> printed;
    QList<int> pages;
};

class PreviewTest : public ::testing::Test {
protected:
    std::unique_ptr<PreviewWindow> open(int rows) {
        f_.fill(rows, rows);
        f_.report.prepare();
        auto w = std::make_unique<PreviewWindow>(&f_.report.prepared());
        w->show();
        return w;
    }
    QAbstractButton* button(PreviewWindow& w, const char* name) {
        auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    FixtureReport f_;
    FakePrinters printers_;
    ScopedMember<PrinterPort*> port_{AppContext.printers, &printers_};
};

TEST_F(PreviewTest, ThreePages_CaptionAndPageButtons) {
    auto w = open(50);
    ASSERT_EQ(w->preview()->pageCount(), 3);
    EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 1/3");
    EXPECT_FALSE(button(*w, "BtPremier")->isEnabled());
    EXPECT_FALSE(button(*w, "BtPrec")->isEnabled());
    EXPECT_TRUE(button(*w, "BtSuiv")->isEnabled());
    button(*w, "BtSuiv")->click();
    EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 2/3");
    EXPECT_TRUE(button(*w, "BtPrec")->isEnabled());
    button(*w, "BtDernier")->click();
    EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 3/3");
    EXPECT_FALSE(button(*w, "BtSuiv")->isEnabled());
    EXPECT_FALSE(button(*w, "BtDernier")->isEnabled());
    button(*w, "BtPrec")->click();
    button(*w, "BtPremier")->click();
    EXPECT_EQ(w->preview()->pageNumber(), 1);
    EXPECT_FALSE(w->preview()->renderedPage().isNull());
    w->resize(900, 700);
    QTest::qWait(20);
    button(*w, "AdvGlowButton6")->click();
    QTest::qWait(20);
    w->grab().save(testOutputFolder() + QStringLiteral("/report-preview.png")); // for a reviewer
    EXPECT_EQ(button(*w, "BtnPdf")->toolTip(), "Exporter au format PDF");
    EXPECT_NE(w->findChild<QWidget*>("AdvPanel2"), nullptr);
    EXPECT_NE(w->findChild<QWidget*>("QRPreview"), nullptr);
}

TEST_F(PreviewTest, OnePage_AllPageButtonsDisabled) {
    auto w = open(2);
    EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 1/1");
    for (const char* n : {"BtPremier", "BtPrec", "BtSuiv", "BtDernier"})
        EXPECT_FALSE(button(*w, n)->isEnabled()) << n;
}

TEST_F(PreviewTest, ZoomStepsAndLimits) {
    auto w = open(2);
    auto* moins = button(*w, "BtZoomMoins");
    auto* plus = button(*w, "BtZoomPlus");
    for (int i = 0; i < 9; ++i)
        moins->click();
    EXPECT_EQ(w->preview()->zoom(), 10);
    EXPECT_FALSE(moins->isEnabled());
    button(*w, "BtZoom100")->click();
    EXPECT_EQ(w->preview()->zoom(), 100);
    EXPECT_TRUE(moins->isEnabled());
    for (int i = 0; i < 10; ++i)
        plus->click();
    EXPECT_EQ(w->preview()->zoom(), 200);
    EXPECT_FALSE(plus->isEnabled());
    // Whole page and page width fit the window.
    w->resize(800, 600);
    QTest::qWait(1);
    button(*w, "AdvGlowButton6")->click();
    const int fit = w->preview()->zoom();
    EXPECT_LE(w->preview()->renderedPage().deviceIndependentSize().height(),
              w->preview()->viewport()->height());
    button(*w, "AdvGlowButton12")->click();
    EXPECT_GT(w->preview()->zoom(), fit);
    EXPECT_LE(w->preview()->renderedPage().deviceIndependentSize().width(),
              w->preview()->viewport()->width());
}

TEST_F(PreviewTest, Print_UsesTheChosenPrinterAndCopiesAndCancelPrintsNothing) {
    auto w = open(50);
    button(*w, "BtnImprimer")->click();
    ASSERT_EQ(printers_.printed.size(), 1);
    EXPECT_EQ(printers_.dialogShownWith.printerName, "Bureau");
    EXPECT_EQ(printers_.printed[0].printerName, "Atelier");
    EXPECT_EQ(printers_.printed[0].copies, 2);
    EXPECT_EQ(printers_.printed[0].documentName, "FA-2024-0007");
    EXPECT_EQ(printers_.pages[0], 3);
    printers_.confirm = false;
    button(*w, "BtnImprimer")->click();
    EXPECT_EQ(printers_.printed.size(), 1);
}

TEST_F(PreviewTest, NoPrinterOnTheMachine_PreviewStillWorks) {
    printers_.names.clear();
    printers_.confirm = false;
    auto w = open(2);
    EXPECT_EQ(w->windowTitle(), "Prévisualisation - page 1/1");
    button(*w, "BtnImprimer")->click();
    EXPECT_TRUE(printers_.printed.isEmpty());
    EXPECT_EQ(printers_.dialogShownWith.printerName, "");
}

TEST_F(PreviewTest, PdfButtonRunsTheHandlerAndEscapeCloses) {
    auto w = open(2);
    int pdf = 0;
    w->setPdfHandler([&] { ++pdf; });
    button(*w, "BtnPdf")->click();
    EXPECT_EQ(pdf, 1);
    ASSERT_TRUE(w->isVisible());
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(f_.report.pageCount(), 1); // the caller's pages are still there
}

TEST_F(PreviewTest, FailedPrintOrPdf_ReportedAndTheWindowStaysOpen) {
    QStringList reported;
    DataAware::SetErrorHandler([&](const std::exception& e) { reported << QString::fromUtf8(e.what()); });
    auto w = open(2);
    printers_.failure = QStringLiteral("L'imprimante Atelier ne répond pas.");
    button(*w, "BtnImprimer")->click();
    w->setPdfHandler([] { throw EReportError(QStringLiteral("Impossible d'écrire le fichier x.pdf")); });
    button(*w, "BtnPdf")->click();
    DataAware::SetErrorHandler({});
    EXPECT_EQ(reported,
              (QStringList{"L'imprimante Atelier ne répond pas.", "Impossible d'écrire le fichier x.pdf"}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(printers_.printed.isEmpty());
}

} // namespace

namespace {

// The system's printers on a machine that has none (the build machines): empty names, and a
// print that fails with a message instead of crashing.
TEST(SystemPrinters, NoPrinterIsNormal) {
    PrinterPort& port = PrinterPort::current();
    if (!port.printerNames().isEmpty())
        GTEST_SKIP() << "this machine has printers";
    EXPECT_EQ(port.defaultPrinterName(), "");
    EXPECT_EQ(port.currentPrinterName(), "");
    FixtureReport f;
    f.fill(1, 1);
    EXPECT_THROW(port.print(f.report.prepare(), PrintJob{QString(), 1, QStringLiteral("FA-1")}),
                 EReportError);
    // The print dialog's print-to-file choice writes the pages to that file, printer or not.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("impression.pdf"));
    port.print(f.report.prepared(), PrintJob{QString(), 1, QStringLiteral("FA-1"), file});
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

} // namespace
