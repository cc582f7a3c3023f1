#include "payments/core/SelectionListe.h"

#include "common/core/AccesChamps.h"
#include "platform/data/Dataset.h"

#include <functional>

namespace {
// Walks the rows with the bound controls frozen, the current row put back afterwards.
void slParcourir(TDataSet& liste, const std::function<void()>& action) {
    if (!liste.Active() || liste.IsEmpty())
        return;
    liste.CheckBrowseMode();
    const TBookmark position = liste.GetBookmark();
    liste.DisableControls();
    try {
        for (liste.First(); !liste.Eof(); liste.Next())
            action();
    } catch (...) {
        liste.EnableControls();
        throw;
    }
    if (liste.BookmarkValid(position))
        liste.GotoBookmark(position);
    liste.EnableControls();
}
} // namespace

void BasculerSelection(TDataSet& liste) {
    if (!liste.Active() || liste.IsEmpty())
        return;
    const bool coche = TexteChamp(liste, "SELECTION") == QLatin1String("F");
    liste.Edit();
    EcrireChamp(liste, "SELECTION", coche ? QStringLiteral("T") : QStringLiteral("F"));
    liste.Post();
}

void SelectionnerTout(TDataSet& liste, bool tous) {
    const QString valeur = tous ? QStringLiteral("T") : QStringLiteral("F");
    slParcourir(liste, [&] {
        if (TexteChamp(liste, "SELECTION") == valeur)
            return;
        liste.Edit();
        EcrireChamp(liste, "SELECTION", valeur);
        liste.Post();
    });
}

bool ResteNonSelectionne(TDataSet& liste) {
    bool reste = false;
    slParcourir(liste, [&] { reste = reste || TexteChamp(liste, "SELECTION") != QLatin1String("T"); });
    return reste;
}
