#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using office::ReadFirstSheet;
using office::WorkbookWriter;

TEST(Workbook, TextsAndNumbersComeBackAsWritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath("export_articles-20250314-091502.xlsx");
    WorkbookWriter w;
    w.setGrid({{"Référence", "Libellé", "Prix d'achat (TTC)"}, {"ART'1", "Crème \"brûlée\" & <co>", "12.5"}});
    w.setNumber(2, 0, 0.1 + 0.2);
    w.setNumber(2, 1, -3);
    // a gap: column D of row 4 only, rows 3 and 4 are otherwise empty
    w.setText(4, 3, "seul");
    w.save(path);

    const auto rows = ReadFirstSheet(path);
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringList({"Référence", "Libellé", "Prix d'achat (TTC)"}));
    EXPECT_EQ(rows[1], QStringList({"ART'1", "Crème \"brûlée\" & <co>", "12.5"}));
    EXPECT_EQ(rows[2], QStringList({"0.3", "-3"}));
    EXPECT_TRUE(rows[3].isEmpty());
    EXPECT_EQ(rows[4], QStringList({"", "", "", "seul"}));
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

TEST(Workbook, SavingAgainReplacesTheFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.xlsx");
    {
        WorkbookWriter w;
        w.setGrid({{"1"}, {"2"}, {"3"}});
        w.save(path);
    }
    WorkbookWriter w;
    w.setText(0, 0, "seul");
    w.save(path);
    EXPECT_EQ(ReadFirstSheet(path), QVector<QStringList>({{"seul"}}));
}

TEST(Workbook, FailuresRaiseAFrenchMessageAndWriteNothing) {
    QTemporaryDir dir;
    WorkbookWriter w;
    w.setText(0, 0, "x");
    const QString nowhere = dir.filePath("absent/b.xlsx");
    try {
        w.save(nowhere);
        FAIL() << "no error for a missing folder";
    } catch (const office::EWorkbookError& e) {
        EXPECT_TRUE(e.message().startsWith("Impossible d'écrire le classeur")) << e.what();
    }
    EXPECT_FALSE(QFile::exists(nowhere));

    // a symbolic link under the name is never written through
    const QString target = dir.filePath("target.txt");
    QFile(target).open(QIODevice::WriteOnly);
    const QString link = dir.filePath("lien.xlsx");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_THROW(w.save(link), office::EWorkbookError);
    EXPECT_EQ(QFileInfo(target).size(), 0);

    QFile texte(dir.filePath("pas-un-classeur.xlsx"));
    ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
    texte.write("Code;Libellé\n");
    texte.close();
    EXPECT_THROW(ReadFirstSheet(texte.fileName()), office::EWorkbookError);
    EXPECT_THROW(ReadFirstSheet(dir.filePath("absent.xlsx")), office::EWorkbookError);
}
