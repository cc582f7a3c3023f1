/*
 * Turns prepared pages into a PDF or a job on a system printer. The print dialog edits a PrintJob
 * in place, and print() then reads it: an output file name selects the PDF, otherwise a printer is
 * opened by name and the pages are painted on it. The chosen printer name lives in the one port
 * object that the application context holds, so it lasts between calls.
 */
#include "platform/report/PrinterPort.h"

#include "platform/context/ApplicationContext.h"

#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace rpt {
namespace {

// The system's printers through Qt Print Support (CUPS on Linux).
class PpSystemPrinters : public PrinterPort {
public:
    QStringList printerNames() const override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() const override { return QPrinterInfo::defaultPrinterName(); }
    QString currentPrinterName() const override {
        return current_.isEmpty() ? defaultPrinterName() : current_;
    }
    void setCurrentPrinterName(const QString& name) override { current_ = name; }

    bool printDialog(QWidget* parent, PrintJob& job) override {
        QPrinter printer(QPrinter::HighResolution);
        if (!job.printerName.isEmpty())
            printer.setPrinterName(job.printerName);
        printer.setCopyCount(job.copies);
        QPrintDialog dlg(&printer, parent);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        // Written only after acceptance: a cancelled dialog leaves the job as it came.
        job.printerName = printer.printerName();
        job.copies = printer.copyCount();
        // Cleared for a real printer, since print() takes any non-empty file name as a PDF
        // request.
        job.outputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
        return true;
    }

    void print(const PreparedReport& report, const PrintJob& job) override {
        // The PDF path needs no printer and ignores the job's copies.
        if (!job.outputFile.isEmpty()) {
            writePdf(report, job.outputFile);
            return;
        }
        QPrinter printer(QPrinter::HighResolution);
        const QString name = job.printerName.isEmpty() ? currentPrinterName() : job.printerName;
        if (!name.isEmpty())
            printer.setPrinterName(name);
        if (!printer.isValid())
            throw EReportError(
                QStringLiteral("Aucune imprimante n'est disponible pour imprimer le document."));
        printer.setDocName(job.documentName.isEmpty() ? report.title : job.documentName);
        printer.setFullPage(true);
        // Zero margins, because the prepared positions already include the report's own.
        printer.setPageLayout(QPageLayout(report.pageSize, report.orientation, QMarginsF(0, 0, 0, 0)));
        // The driver makes the copies when it can; otherwise they are drawn one after the other.
        const int copies = std::max(1, job.copies);
        printer.setCopyCount(copies);
        int drawn = 1;
        // Either the driver or the painting multiplies, not both: 3 copies give count 3 and drawn
        // 1, or count 1 and drawn 3.
        if (!printer.supportsMultipleCopies()) {
            printer.setCopyCount(1);
            drawn = copies;
        }
        paintReport(printer, report, drawn);
    }

private:
    // Empty until a choice is made; the default is then looked up at each call.
    QString current_;
};

} // namespace

PrinterPort& PrinterPort::current() {
    // The system's printers, made on first use and owned by the context with the printer chosen.
    if (!AppContext.printers)
        AppContext.printers = AppContext.adopt(std::make_unique<PpSystemPrinters>());
    return *AppContext.printers;
}

} // namespace rpt
