#include "platform/office/Workbook.h"

#include <QDir>
#include <QFile>
#include <QProcess>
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

// Excel's cell holds 32 767 characters: a longer text is written cut there (never inside a
// character outside the basic plane), counted, and the rest of the sheet as it is.
TEST(Workbook, ATextPastTheCellLimitIsWrittenCutAndCounted) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.xlsx");
    WorkbookWriter w;
    const QString emoji = QStringLiteral("\U0001F600");
    w.setText(0, 0, QString(office::kMaxCellText - 1, QLatin1Char('a')) + emoji + QStringLiteral("suite"));
    w.setText(0, 1, QString(office::kMaxCellText, QLatin1Char('b')));
    w.setText(1, 0, QStringLiteral("court"));
    w.save(path);
    EXPECT_EQ(w.truncatedCells(), 1);
    const auto rows = ReadFirstSheet(path);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0], QString(office::kMaxCellText - 1, QLatin1Char('a')) + emoji);
    EXPECT_EQ(rows[0][1].size(), office::kMaxCellText);
    EXPECT_EQ(rows[1][0], "court");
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

namespace {

// A sheet as LibreOffice keeps it in flat XML: a postal code held as the number 1000 shown
// "00000", a date shown "dd/mm/yyyy", a text and a plain number.
const char* kFods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
 <office:automatic-styles>
  <number:number-style style:name="N1"><number:number number:decimal-places="0" number:min-decimal-places="0" number:min-integer-digits="5"/></number:number-style>
  <number:date-style style:name="N2"><number:day number:style="long"/><number:text>/</number:text>
   <number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/></number:date-style>
  <style:style style:name="cp" style:family="table-cell" style:data-style-name="N1"/>
  <style:style style:name="cd" style:family="table-cell" style:data-style-name="N2"/>
 </office:automatic-styles>
 <office:body><office:spreadsheet><table:table table:name="Feuil1"><table:table-row>
  <table:table-cell table:style-name="cp" office:value-type="float" office:value="1000"><text:p>01000</text:p></table:table-cell>
  <table:table-cell table:style-name="cd" office:value-type="date" office:date-value="2024-03-15"><text:p>15/03/2024</text:p></table:table-cell>
  <table:table-cell office:value-type="string"><text:p>Bourg</text:p></table:table-cell>
  <table:table-cell office:value-type="float" office:value="12.5"><text:p>12.5</text:p></table:table-cell>
 </table:table-row></table:table></office:spreadsheet></office:body></office:document>
)";

// The sheet turned by LibreOffice headless into the format asked ("xlsx", "xls").
QString convertir(const QTemporaryDir& dir, const QString& format) {
    const QString source = dir.filePath(QStringLiteral("feuille.fods"));
    QFile f(source);
    if (!f.exists()) {
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kFods);
        f.close();
    }
    QProcess lo;
    lo.start(QStringLiteral("soffice"), {QStringLiteral("-env:UserInstallation=file://") + dir.filePath("lo"),
                                         QStringLiteral("--headless"), QStringLiteral("--convert-to"), format,
                                         QStringLiteral("--outdir"), dir.path(), source});
    EXPECT_TRUE(lo.waitForFinished(180000));
    return dir.filePath(QStringLiteral("feuille.") + format);
}

} // namespace

TEST(Workbook, CellsComeAsExcelShowsThem) {
    QTemporaryDir dir;
    const auto xlsx = office::ReadFirstSheet(convertir(dir, QStringLiteral("xlsx")));
    ASSERT_EQ(xlsx.size(), 1);
    EXPECT_EQ(xlsx[0], QStringList({"01000", "15/03/2024", "Bourg", "12.5"}));
    // An .xls keeps no picture freexl reads: the date still reads as a date, the number plainly.
    const auto xls = office::ReadFirstSheetXls(convertir(dir, QStringLiteral("xls")));
    ASSERT_EQ(xls.size(), 1);
    EXPECT_EQ(xls[0], QStringList({"1000", "15/03/2024", "Bourg", "12.5"}));
}

TEST(Workbook, ASheetBeyondTheRowsOrBytesAdmittedIsRefused) {
    QTemporaryDir dir;
    const struct {
        int derniereLigne; // from 0
        bool lu;
    } cas[] = {{office::kMaxSheetRows - 1, true}, {office::kMaxSheetRows, false}};
    for (const auto& c : cas) {
        WorkbookWriter w;
        w.setText(c.derniereLigne, 0, "x");
        const QString chemin = dir.filePath(QStringLiteral("lignes-%1.xlsx").arg(c.derniereLigne));
        w.save(chemin);
        if (c.lu)
            EXPECT_EQ(office::ReadImportSheet(chemin).size(), c.derniereLigne + 1);
        else
            EXPECT_THROW(office::ReadImportSheet(chemin), office::EWorkbookError);
    }
    // A sheet part that unpacks beyond the bytes admitted, though its archive is small.
    WorkbookWriter w;
    w.setText(0, 0, "x");
    const QString chemin = dir.filePath("gonfle.xlsx");
    w.save(chemin);
    ASSERT_TRUE(QDir(dir.path()).mkpath("parts/xl/worksheets"));
    QFile feuille(dir.filePath("parts/xl/worksheets/sheet1.xml"));
    ASSERT_TRUE(feuille.open(QIODevice::WriteOnly));
    feuille.write("<?xml version=\"1.0\"?><worksheet><sheetData>");
    const QByteArray blancs(1 << 20, ' ');
    for (qint64 n = 0; n <= office::kMaxUnpackedBytes / blancs.size(); ++n)
        feuille.write(blancs);
    feuille.write("</sheetData></worksheet>");
    feuille.close();
    QProcess zip;
    zip.setWorkingDirectory(dir.filePath("parts"));
    zip.start(QStringLiteral("zip"),
              {QStringLiteral("-q"), chemin, QStringLiteral("xl/worksheets/sheet1.xml")});
    ASSERT_TRUE(zip.waitForFinished(120000));
    ASSERT_EQ(zip.exitCode(), 0);
    QFile::remove(feuille.fileName());
    EXPECT_LT(QFileInfo(chemin).size(), office::kMaxUnpackedBytes / 100);
    try {
        office::ReadImportSheet(chemin);
        FAIL();
    } catch (const office::EWorkbookError& e) {
        EXPECT_TRUE(e.message().contains("décompressé")) << e.what();
    }
}
