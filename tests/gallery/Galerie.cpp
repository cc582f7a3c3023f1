#include "gallery/Galerie.h"

#include "common/core/QrSigma.h"
#include "db/BasePrincipale.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

namespace {
std::vector<EntreeGalerie>& gaEntrees() {
    static std::vector<EntreeGalerie> entrees;
    return entrees;
}
} // namespace

bool EnregistrerGalerie(EntreeGalerie entree) {
    gaEntrees().push_back(std::move(entree));
    return true;
}

std::vector<EntreeGalerie> FenetresGalerie() {
    std::vector<EntreeGalerie> r = gaEntrees();
    std::stable_sort(r.begin(), r.end(),
                     [](const EntreeGalerie& a, const EntreeGalerie& b) { return a.classe < b.classe; });
    return r;
}

void SqlGalerie(const QString& sql) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    q.ExecSQL();
}

QImage PageEtatGalerie(rpt::Report& etat) {
    etat.prepare();
    return PagePdfGalerie(etat.prepare());
}

QImage PagePdfGalerie(const rpt::PreparedReport& pages) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    rpt::writePdf(pages, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                         QStringLiteral("1"), pdf, dir.filePath(QStringLiteral("page"))});
    p.waitForFinished(60000);
    return QImage(dir.filePath(QStringLiteral("page.png")));
}
