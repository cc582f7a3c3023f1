#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace rpt {

struct PreparedReport;

// What a print needs: the printer by name (empty: the current printer), the copies, and the
// document name the print queue shows (the report's title); or a PDF file in place of a printer
// (the print dialog's print-to-file choice).
struct PrintJob {
    QString printerName;
    int copies = 1;
    QString documentName;
    QString outputFile = {};
};

// The system's printers, reached through this one interface so that tests use a fake; a
// machine with no printer is normal (an empty list, an empty default name).
class PrinterPort {
public:
    virtual ~PrinterPort() = default;
    virtual QStringList printerNames() const = 0;
    virtual QString defaultPrinterName() const = 0;
    // The program's current printer: the system default until a printer is chosen by name.
    virtual QString currentPrinterName() const = 0;
    virtual void setCurrentPrinterName(const QString& name) = 0;
    // The system print dialog; false when the user cancels. `job` comes in with the current
    // printer and goes out with the printer and the copies chosen.
    virtual bool printDialog(QWidget* parent, PrintJob& job) = 0;
    // Prints the prepared pages; EReportError when the printer cannot be opened.
    virtual void print(const PreparedReport& report, const PrintJob& job) = 0;

    // The port in use: the application context's (a test's fake), else the system's, which the
    // context then holds.
    static PrinterPort& current();
};

} // namespace rpt
