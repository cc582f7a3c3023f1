/*
 * Replaces the font families named by layouts with a few free ones, through a single table that
 * serves two routes. Fonts built in code go through substituteFamily, while rich text that names a
 * family itself relies on the substitutions ensureReportFonts gives to Qt. Both routes must agree,
 * or the same name would print differently in a label and in a rich text.
 */
#include "platform/report/ReportFonts.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <mutex>

namespace rpt {
namespace {
const char* const kRfLiberationSans = "Liberation Sans";
const char* const kRfDejaVuSans = "DejaVu Sans";
const char* const kRfLiberationSerif = "Liberation Serif";
const char* const kRfLiberationMono = "Liberation Mono";

struct RfMapping {
    const char* from;
    const char* to;
};
// The from names must be lower case, as the lookup key is. The free families map to themselves so
// that substituting twice changes nothing: without its entry, Liberation Serif would fall back on
// Liberation Sans the second time.
const RfMapping kRfMappings[] = {
    {"arial", kRfLiberationSans},
    {"helvetica", kRfLiberationSans},
    {"tahoma", kRfLiberationSans},
    {"ms sans serif", kRfLiberationSans},
    {"segoe ui", kRfLiberationSans},
    {"microsoft sans serif", kRfLiberationSans},
    {"verdana", kRfDejaVuSans},
    {"times new roman", kRfLiberationSerif},
    {"times", kRfLiberationSerif},
    {"courier new", kRfLiberationMono},
    {"courier", kRfLiberationMono},
    {"liberation sans", kRfLiberationSans},
    {"liberation serif", kRfLiberationSerif},
    {"liberation mono", kRfLiberationMono},
    {"dejavu sans", kRfDejaVuSans},
};

// Where Debian's fonts-liberation and fonts-dejavu-core put their files.
const char* const kRfFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};
} // namespace

QString substituteFamily(const QString& family) {
    // Spaces around the name and its case are ignored, so " Tahoma " finds the tahoma entry.
    const QString key = family.trimmed().toLower();
    for (const RfMapping& m : kRfMappings)
        if (key == QLatin1String(m.from))
            return QString::fromLatin1(m.to);
    return QString::fromLatin1(kRfLiberationSans);
}

QFont reportFont(const QString& family, qreal pointSize, bool bold, bool italic, bool underline) {
    QFont f(substituteFamily(family));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Hinting and kerning are turned off so that text widths do not vary with the rendering setup;
    // measured widths and wrapped heights depend on this. substituted sets the same three options
    // and must stay in step.
    f.setStyleStrategy(QFont::PreferMatch);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QFont substituted(const QFont& font) {
    QFont f = font;
    f.setFamily(substituteFamily(font.family()));
    f.setStyleStrategy(QFont::PreferMatch);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

// Call it first once the QGuiApplication exists: the early return below also counts as the one
// run, so later calls do nothing.
void ensureReportFonts() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            return;
        for (const char* file : kRfFiles)
            if (QFileInfo::exists(QString::fromLatin1(file)))
                QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        for (const RfMapping& m : kRfMappings) {
            const QString from = QString::fromLatin1(m.from);
            const QString to = QString::fromLatin1(m.to);
            // Leaves out the families that map to themselves, which need no substitution.
            if (from != to.toLower()) // Qt matches substitutions without regard to case
                QFont::insertSubstitution(from, to);
        }
    });
}

} // namespace rpt
