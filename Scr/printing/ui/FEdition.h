#pragma once
#include "platform/report/PreviewWindow.h"

#include <QString>
#include <functional>
#include <memory>

namespace rpt {
class Report;
}

// A layout built for one output, with its report (the layout owns it).
struct EditionConstruite {
    std::unique_ptr<QObject> edition;
    rpt::Report* report = nullptr;
};
// Builds the PDF layout of the document being previewed, on the datasets the preview's caller
// holds.
using ConstructeurPdf = std::function<EditionConstruite()>;

// "Prévisualisation": the prepared pages of a sales document, page by page, zoomed, printed on the
// printer the print dialog chooses, or saved as PDF. The PDF is made from a second layout of the
// document, the PDF layout the settings choose, which the caller's builder makes: into the folder
// of the document type (WTypeDoc) under the document's number ("(n)" added unless files may be
// replaced; the printed number stays as typed), or printed on the PDF printer of the print
// settings when it is installed. The pages shown are never touched.
class TFrmEdition : public rpt::PreviewWindow {
    Q_OBJECT
public:
    TFrmEdition(const rpt::PreparedReport* pages, const QString& numero, ConstructeurPdf pdf,
                QWidget* parent = nullptr);
    void BtnPDFClick() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString numero_;
    ConstructeurPdf pdf_;
};

// Prepares the report twice behind "Génération du document..." (the first count goes to
// WNbPages), then shows the preview modally; true once it is closed. The caller owns the layout
// and frees it afterwards; an error of a preparation reaches it after the waiting window closed.
bool PrevisualiserDocument(rpt::Report& report, const QString& numero, ConstructeurPdf pdf,
                           QWidget* parent = nullptr);

// Prepares the report and prints its pages on the current printer (rpt::PrinterPort::current()),
// one copy. Without a printer that prints, says so and offers the document's preview (apercu)
// instead, or says so alone when there is none; false when nothing was printed.
bool ImprimerEdition(rpt::Report& report, const std::function<void()>& apercu = {});
