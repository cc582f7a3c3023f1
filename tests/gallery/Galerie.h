#pragma once
// The gallery: every window of the program built so far, rendered offscreen on a small sample
// database into one PNG per window (<class>.png) or per page of its pager (<class>-<page>.png).
// A window joins it with one line in the gallery file of its subsystem:
//
//   BRV_GALERIE(TFrmStyleMenu, [] { return std::make_unique<TFrmStyleMenu>(); });
//   BRV_GALERIE_PAGES(TFrmParametrage, "PcParametrage", [] { return std::make_unique<TFrmParametrage>(); });
//
// The window is made after the sample database and the settings objects, shown without modality,
// and captured once its events have run; with a pager (a QTabWidget or QStackedWidget of that
// object name), each page is shown and captured in turn, named after the page's object name.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

struct EntreeGalerie {
    QString classe;
    std::function<std::unique_ptr<QWidget>()> creer;
    QString pager; // empty: one image of the window
    // In place of a window, a picture made otherwise (a page of a printed document as poppler
    // draws it from its PDF), saved as <classe>.png.
    std::function<QImage()> image = {};
};

namespace rpt {
struct PreparedReport;
}
// Page 1 of prepared pages as poppler draws their PDF at 96 dots per inch (a printed layout's
// picture).
QImage PagePdfGalerie(const rpt::PreparedReport& pages);
namespace rpt {
class Report;
}
// Page 1 of a report, prepared twice as a print is, so that its "Page n°…/ total" is known.
QImage PageEtatGalerie(rpt::Report& etat);

// Runs one statement on the sample database (the rows a window shows).
void SqlGalerie(const QString& sql);

// Adds a window to the gallery; true, so that a static can hold the registration.
bool EnregistrerGalerie(EntreeGalerie entree);
// The windows registered, in the order of their class names.
std::vector<EntreeGalerie> FenetresGalerie();

#define BRV_GALERIE(Classe, creer)                                                                           \
    [[maybe_unused]] static const bool galerie##Classe = EnregistrerGalerie({#Classe, creer, {}})
// A picture named nom (a page of a document's PDF).
#define BRV_GALERIE_IMAGE(Variable, nom, faire)                                                              \
    [[maybe_unused]] static const bool galerie##Variable =                                                   \
        EnregistrerGalerie({QStringLiteral(nom), {}, {}, faire})
#define BRV_GALERIE_PAGES(Classe, pager, creer)                                                              \
    [[maybe_unused]] static const bool galerie##Classe =                                                     \
        EnregistrerGalerie({#Classe, creer, QStringLiteral(pager)})
