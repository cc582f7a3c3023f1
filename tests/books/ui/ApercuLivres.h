#pragma once
// The print choice answered with a preview, the preview's PDF written: what the books' reports
// tests read back with pdftotext.
#include "common/ui/RadioGroup.h"
#include "printing/ui/FEditionOther.h"
#include "printing/ui/FImpAper.h"
#include "support/ui/ModalDriver.h"

#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

// Runs the click that asks the print choice; the path of the PDF its preview wrote.
inline QString ApercuPuisPdf(const std::function<void()>& clic) {
    QString chemin;
    inNextModal([&chemin](QWidget* w) {
        auto* d = qobject_cast<TFrmImpAper*>(w);
        ASSERT_NE(d, nullptr);
        d->RgChoixImpression->SetItemIndex(1);
        inNextModal([&chemin](QWidget* w2) {
            auto* apercu = qobject_cast<TFrmEditionOther*>(w2);
            ASSERT_NE(apercu, nullptr);
            chemin = apercu->ExporterPdf();
            apercu->close();
        });
        d->BtnValider->click();
    });
    clic();
    return chemin;
}

// The text of a PDF, every run of blanks as one space.
inline QString TextePdfLivres(const QString& chemin) {
    QProcess pr;
    pr.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    pr.waitForFinished(60000);
    return QString::fromUtf8(pr.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("\\s+")), " ");
}
