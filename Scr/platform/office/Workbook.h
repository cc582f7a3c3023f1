#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <stdexcept>

// Workbooks as the exports write them and the imports read them: one sheet of cells addressed
// by row and column from 0, each a text or a number. The file is written whole by save() or not
// at all (a failure leaves no partial file under the name asked for).
namespace office {

class EWorkbookError : public std::runtime_error {
public:
    explicit EWorkbookError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

class WorkbookWriter {
public:
    // One sheet named `sheet` (31 characters at most, Excel's limit; cut beyond).
    explicit WorkbookWriter(const QString& sheet = QStringLiteral("Feuil1"));
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);
    // A whole grid of texts from row 0, column 0.
    void setGrid(const QVector<QStringList>& grid);
    int rowCount() const;

    // Writes the .xlsx file at `path`; raises EWorkbookError with a French message on failure (a
    // full disk told as such). A text longer than a cell holds (kMaxCellText characters) is
    // written cut to that length.
    void save(const QString& path) const;
    // The cells the last save wrote cut.
    int truncatedCells() const { return truncated_; }

private:
    struct Cells;
    std::unique_ptr<Cells> cells_;
    QString sheet_;
    mutable int truncated_ = 0;
};

// The most characters a cell of a workbook holds (Excel's limit).
inline constexpr int kMaxCellText = 32767;

// What a workbook read may hold: rows of its first sheet and bytes of its unpacked parts. Beyond,
// the reading is refused as for an unreadable file.
inline constexpr int kMaxSheetRows = 100000;
inline constexpr qint64 kMaxUnpackedBytes = qint64(200) * 1024 * 1024;

// The first sheet's cells as texts, one list per sheet row from the first row, each list as
// long as the row's last filled cell; empty cells are empty texts. Numbers come back as their
// shortest decimal text ("12.5"). Raises EWorkbookError when the file is no readable .xlsx.
QVector<QStringList> ReadFirstSheet(const QString& path);
// The same for an older .xls workbook (BIFF, through libfreexl). Cells as the sheet holds them:
// dates as "dd/mm/yyyy"; the .xls format keeps no number picture that freexl reads, so a number
// comes as its decimal text.
QVector<QStringList> ReadFirstSheetXls(const QString& path);
// The first sheet of a workbook to import: an older .xls by its extension, else an .xlsx.
QVector<QStringList> ReadImportSheet(const QString& path);

} // namespace office
