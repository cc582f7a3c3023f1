// A workbook export whose text is longer than a cell holds: the workbook written, the text cut
// to Excel's limit, and the export's end message saying how many cells were cut.
#include "common/core/ExportClasseur.h"
#include "platform/office/Workbook.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

TEST(ExportClasseur, ATextPastTheCellLimitIsWrittenCutAndTheEndMessageSaysSo) {
    TempHome home;
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_notes-");
    e.baseClasseur = QStringLiteral("export_notes-");
    e.texteDebut = QStringLiteral(" DEBUT");
    e.texteFin = QStringLiteral(" FIN");
    e.entetes = {QStringLiteral("Code"), QStringLiteral("Note")};
    e.dossier = home.root() + QStringLiteral("/exports");
    const QString longue(40000, QLatin1Char('n'));
    int n = 0;
    const TResultatExport r = ExporterClasseur(e, 2, [&](QStringList& l) {
        ++n;
        l << QStringLiteral("C%1").arg(n) << (n == 1 ? longue : QStringLiteral("courte"));
        return true;
    });
    EXPECT_EQ(r.lignes, 2);
    EXPECT_EQ(r.cellulesCoupees, 1);
    const auto lignes = office::ReadFirstSheet(r.classeur);
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[1][1], longue.left(office::kMaxCellText));
    EXPECT_EQ(lignes[2][1], "courte");
    EXPECT_EQ(
        MentionCellulesCoupees(r.cellulesCoupees),
        "<BR>1 cellule(s) dépassai(en)t la limite d'Excel de 32 767 caractères : leur texte a été coupé à "
        "cette limite.");
    EXPECT_EQ(MentionCellulesCoupees(0), QString());
}
