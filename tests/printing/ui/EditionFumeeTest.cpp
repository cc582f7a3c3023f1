#include "EditionFixture.h"

#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "support/MessageSeamHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(EditionFumee, InvoiceOfOneLine_PrintsItsMainTexts) {
    Edition f;
    struct Boites {
        ~Boites() {
            for (const auto& [k, t] : shownBoxes())
                std::cerr << "box: " << t.toStdString() << "\n";
        }
    } boites;
    const QString num = f.creer({{.designation = QStringLiteral("Coupe et brushing"), .pu = 80}});
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const rpt::PreparedReport& p = f.preparer(*e);
    ASSERT_EQ(p.pageCount(), 1);
    const QString pdf = testOutputFolder() + QStringLiteral("/fumee.pdf");
    rpt::writePdf(p, pdf);
    Outil(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"),
                                       pdf, testOutputFolder() + QStringLiteral("/fumee")});
}

} // namespace
