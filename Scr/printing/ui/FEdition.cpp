#include "printing/ui/FEdition.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/ui/ExporterPDF.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/report/PrinterPort.h"
#include "platform/report/Report.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"

TFrmEdition::TFrmEdition(const rpt::PreparedReport* pages, const QString& numero, ConstructeurPdf pdf,
                         QWidget* parent)
    : rpt::PreviewWindow(pages, parent), numero_(numero), pdf_(std::move(pdf)) {
    setObjectName(QStringLiteral("FrmEdition"));
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void TFrmEdition::showEvent(QShowEvent* e) {
    rpt::PreviewWindow::showEvent(e);
    AfficherHint(*this, ParamGene->AppBulleAide());
}

void TFrmEdition::BtnPDFClick() {
    if (!pdf_)
        return;
    const QString type = WTypeDoc;
    const EditionConstruite edition = pdf_();
    if (!edition.report)
        return;
    // A PDF printer of the print settings, when it is installed, makes the file; it stays the
    // program's printer afterwards.
    rpt::PrinterPort& port = rpt::PrinterPort::current();
    const QString imprimante = ParamEdt->ImprimantePdf();
    if (ParamEdt->UtilImpPdf() && !imprimante.isEmpty() && port.printerNames().contains(imprimante)) {
        port.setCurrentPrinterName(imprimante);
        AttenteGuard attente(
            TFenetreAttente::Chrg,
            QStringLiteral("Veuillez patienter quelques instants... impression du fichier PDF "));
        rpt::Report& r = *edition.report;
        r.prepare();
        WNbPages = r.pageCount();
        port.print(r.prepare(), rpt::PrintJob{imprimante, 1, r.title()});
        return;
    }
    const QString chemin = GenererPDFDocument(type, numero_, *edition.report);
    if (!chemin.isEmpty())
        MessageDlgInfo(QStringLiteral("La génération du fichier ") + chemin +
                       QStringLiteral(" a été effectué"));
}

bool PrevisualiserDocument(rpt::Report& report, const QString& numero, ConstructeurPdf pdf, QWidget* parent) {
    {
        AttenteGuard attente(TFenetreAttente::Chargement, QStringLiteral("Génération du document..."));
        report.prepare();
        WNbPages = report.pageCount();
        report.prepare();
    }
    TFrmEdition fenetre(&report.prepared(), numero, std::move(pdf), parent);
    fenetre.exec();
    fenetre.preview()->setPrepared(nullptr);
    return true;
}

bool ImprimerEdition(rpt::Report& report, const std::function<void()>& apercu) {
    rpt::PrinterPort& port = rpt::PrinterPort::current();
    bool imprime = false;
    if (!port.printerNames().isEmpty()) {
        report.prepare();
        WNbPages = report.pageCount();
        const rpt::PreparedReport& pages = report.prepare();
        try {
            port.print(pages, rpt::PrintJob{port.currentPrinterName(), 1, report.title()});
            imprime = true;
        } catch (const rpt::EReportError&) {
            // the printer named refuses the job: as if there were none
        }
    }
    if (imprime)
        return true;
    // Every print command behaves alike without a printer: told, and the screen offered.
    const QString texte =
        QStringLiteral("Aucune imprimante n'est disponible pour imprimer le document \"%1\".")
            .arg(report.title());
    if (!apercu)
        MessageDlgErreur(texte);
    else if (MessageDlgInfoAsk(texte, QStringLiteral("Voulez-vous le visualiser à l'écran ?")))
        apercu();
    return false;
}
