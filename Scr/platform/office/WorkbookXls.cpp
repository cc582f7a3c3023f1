// The first sheet of an older .xls workbook (BIFF), through libfreexl.
#include "platform/office/Workbook.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <freexl.h>

namespace office {

namespace {

[[noreturn]] void xlsIllisible(const QString& chemin, const QString& pourquoi) {
    throw EWorkbookError(QStringLiteral("Le classeur %1 ne peut être lu : %2")
                             .arg(QDir::toNativeSeparators(chemin), pourquoi));
}

// The workbook, closed whatever happens.
class ClasseurXls {
public:
    explicit ClasseurXls(const QString& chemin) {
        const QByteArray nom = QFile::encodeName(chemin);
        if (freexl_open(nom.constData(), &handle_) != FREEXL_OK) {
            handle_ = nullptr;
            xlsIllisible(chemin, QStringLiteral("ce n'est pas un classeur Excel (.xls)"));
        }
    }
    ~ClasseurXls() {
        if (handle_)
            freexl_close(handle_);
    }
    // A copy would hold the same handle and close it a second time.
    ClasseurXls(const ClasseurXls&) = delete;
    ClasseurXls& operator=(const ClasseurXls&) = delete;
    const void* handle() const { return handle_; }

private:
    const void* handle_ = nullptr;
};

// "2024-03-15" (and a time after it) as the sheet shows a date: "15/03/2024".
QString dateXls(const char* texte) {
    const QString t = QString::fromUtf8(texte);
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return t;
    // Index 10 is the separator, so "2024-03-15 14:30:00" gives "14:30" here and "15/03/2024
    // 14:30" in the end; the seconds are dropped.
    const QString heure = t.mid(11, 5);
    return d.toString(QStringLiteral("dd/MM/yyyy")) +
           (heure.isEmpty() ? QString() : QLatin1Char(' ') + heure);
}

} // namespace

QVector<QStringList> ReadFirstSheetXls(const QString& path) {
    if (!QFile::exists(path))
        xlsIllisible(path, QStringLiteral("le fichier n'existe pas"));
    ClasseurXls classeur(path);
    unsigned int feuilles = 0;
    if (freexl_get_info(classeur.handle(), FREEXL_BIFF_SHEET_COUNT, &feuilles) != FREEXL_OK || feuilles == 0)
        xlsIllisible(path, QStringLiteral("il ne contient aucune feuille"));
    unsigned int lignes = 0;
    unsigned short colonnes = 0;
    // Dimensions and cell values are read from the active worksheet, so the selection has to come
    // first.
    if (freexl_select_active_worksheet(classeur.handle(), 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(classeur.handle(), &lignes, &colonnes) != FREEXL_OK)
        xlsIllisible(path, QStringLiteral("sa première feuille est illisible"));
    // Checked before reserve(), so the row count a file declares cannot drive the allocation
    // beyond the limit.
    if (lignes > unsigned(kMaxSheetRows))
        xlsIllisible(path, QStringLiteral("sa feuille dépasse %1 lignes").arg(kMaxSheetRows));
    QVector<QStringList> out;
    out.reserve(int(lignes));
    for (unsigned int r = 0; r < lignes; ++r) {
        QStringList cellules;
        // Index of the last non-empty cell. Cells "A", "", "B", "" leave 2 here, so mid(0, 3)
        // keeps the inner gap and drops the tail; a blank row leaves -1 and becomes an empty list.
        int derniere = -1;
        for (unsigned short c = 0; c < colonnes; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(classeur.handle(), r, c, &v) != FREEXL_OK)
                xlsIllisible(path, QStringLiteral("une cellule est illisible"));
            QString texte;
            switch (v.type) {
            case FREEXL_CELL_INT:
                texte = QString::number(v.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                // Fifteen significant digits hide binary rounding: 0.30000000000000004 comes out
                // as 0.3.
                texte = QString::number(v.value.double_value, 'g', 15);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_TIME:
                texte = QString::fromUtf8(v.value.text_value);
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
                texte = dateXls(v.value.text_value);
                break;
            default:
                break;
            }
            // Added even when empty, so that a cell's position in the list stays its column
            // number.
            cellules << texte;
            if (!texte.isEmpty())
                derniere = c;
        }
        out << cellules.mid(0, derniere + 1);
    }
    // Only blank rows at the end go; one between filled rows stays as an empty list, which keeps
    // out[r] equal to sheet row r.
    while (!out.isEmpty() && out.back().isEmpty())
        out.removeLast();
    return out;
}

QVector<QStringList> ReadImportSheet(const QString& path) {
    // suffix() is what follows the last dot, so "a.b.XLS" is read here while "a.xlsx" goes to
    // ReadFirstSheet.
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0)
        return ReadFirstSheetXls(path);
    return ReadFirstSheet(path);
}

} // namespace office
