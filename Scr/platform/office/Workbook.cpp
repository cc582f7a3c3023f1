#include "platform/office/Workbook.h"

#include "platform/os/EspaceDisque.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStorageInfo>
#include <QVariant>
#include <QtDebug>
#include <cerrno>
#include <xlsxwriter.h>

namespace office {

struct WorkbookWriter::Cells {
    // row → column → value (QString or double); ordered so that the sheet is written row by row
    QMap<int, QMap<int, QVariant>> rows;
};

WorkbookWriter::WorkbookWriter(const QString& sheet)
    : cells_(std::make_unique<Cells>()), sheet_(sheet.left(31)) {}

WorkbookWriter::~WorkbookWriter() = default;

void WorkbookWriter::setText(int row, int column, const QString& text) {
    cells_->rows[row][column] = text;
}

void WorkbookWriter::setNumber(int row, int column, double value) {
    cells_->rows[row][column] = value;
}

void WorkbookWriter::setGrid(const QVector<QStringList>& grid) {
    for (int r = 0; r < grid.size(); ++r)
        for (int c = 0; c < grid[r].size(); ++c)
            setText(r, c, grid[r][c]);
}

int WorkbookWriter::rowCount() const {
    return cells_->rows.isEmpty() ? 0 : cells_->rows.lastKey() + 1;
}

namespace {

[[noreturn]] void echec(const QString& chemin, const QString& pourquoi) {
    throw EWorkbookError(QStringLiteral("Impossible d'écrire le classeur %1 : %2")
                             .arg(QDir::toNativeSeparators(chemin), pourquoi));
}

// At most kMaxCellText characters (code points, as the library and Excel count them).
QString texteCellule(const QString& texte, bool& coupe) {
    coupe = false;
    if (texte.size() <= kMaxCellText)
        return texte;
    qsizetype fin = 0;
    for (int n = 0; fin < texte.size() && n < kMaxCellText; ++n)
        fin += texte.at(fin).isHighSurrogate() && fin + 1 < texte.size() ? 2 : 1;
    coupe = fin < texte.size();
    return texte.left(fin);
}

} // namespace

void WorkbookWriter::save(const QString& path) const {
    if (QFileInfo(path).isSymLink())
        echec(path, QStringLiteral("le nom est celui d'un lien symbolique"));
    // Written beside the target under a temporary name, then renamed: the target is either the
    // whole new workbook or what it was before.
    const QString travail = path + QStringLiteral(".part");
    QFile::remove(travail);
    truncated_ = 0;
    const QByteArray nom = QFile::encodeName(travail);
    // The library's temporary files on the same disk as the workbook: a full disk is that one.
    QByteArray dossier = QFile::encodeName(QFileInfo(travail).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = dossier.data();
    errno = 0;
    lxw_workbook* classeur = workbook_new_opt(nom.constData(), &options);
    if (!classeur) {
        if (DisquePlein(errno))
            throw EWorkbookError(MessageDisquePlein(path));
        echec(path, QStringLiteral("création du fichier impossible"));
    }
    const QByteArray feuilleNom = sheet_.toUtf8();
    lxw_worksheet* feuille = workbook_add_worksheet(classeur, feuilleNom.constData());
    lxw_error erreur = feuille ? LXW_NO_ERROR : LXW_ERROR_INVALID_SHEETNAME_CHARACTER;
    for (auto r = cells_->rows.cbegin(); erreur == LXW_NO_ERROR && r != cells_->rows.cend(); ++r) {
        for (auto c = r->cbegin(); c != r->cend(); ++c) {
            if (r.key() >= LXW_ROW_MAX || c.key() >= LXW_COL_MAX) {
                erreur = LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE;
                break;
            }
            const auto ligne = static_cast<lxw_row_t>(r.key());
            const auto colonne = static_cast<lxw_col_t>(c.key());
            if (c->typeId() == QMetaType::Double) {
                erreur = worksheet_write_number(feuille, ligne, colonne, c->toDouble(), nullptr);
            } else {
                bool coupe = false;
                const QString texte = texteCellule(c->toString(), coupe);
                if (texte.isEmpty())
                    continue;
                truncated_ += coupe ? 1 : 0;
                const QByteArray octets = texte.toUtf8();
                erreur = worksheet_write_string(feuille, ligne, colonne, octets.constData(), nullptr);
            }
            if (erreur != LXW_NO_ERROR)
                break;
        }
    }
    // The workbook is freed by workbook_close whatever happened before.
    errno = 0;
    const lxw_error fermeture = workbook_close(classeur);
    const int erreurSysteme = errno;
    if (erreur == LXW_NO_ERROR)
        erreur = fermeture;
    if (erreur != LXW_NO_ERROR) {
        QFile::remove(travail);
        const QStorageInfo disque(QFileInfo(travail).absolutePath());
        if (DisquePlein(erreurSysteme) || (disque.isValid() && disque.bytesAvailable() < 64 * 1024))
            throw EWorkbookError(MessageDisquePlein(path));
        qWarning("Classeur %s : %s", qPrintable(path), lxw_strerror(erreur));
        echec(path,
              erreur == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE
                  ? QStringLiteral("le classeur dépasse le nombre de lignes ou de colonnes d'une feuille")
                  : QStringLiteral("l'écriture du fichier a échoué"));
    }
    QFile::remove(path);
    if (!QFile::rename(travail, path)) {
        QFile::remove(travail);
        echec(path, QStringLiteral("le fichier ne peut être remplacé"));
    }
}

} // namespace office
