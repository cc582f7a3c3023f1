// The windows of the take-over of an older edition's data.
#include "gallery/Galerie.h"
#include "import/ui/FAttenteImportBrvME.h"

// Mid-run: the settings and the articles copied, the clients under way.
BRV_GALERIE(TFrmAttenteImportBrvME, [] {
    auto w = std::make_unique<TFrmAttenteImportBrvME>();
    w->MasquerImagesOK();
    w->Barre(GroupeImport::Parametrage, 100);
    w->GroupeTermine(GroupeImport::Parametrage);
    w->Barre(GroupeImport::Articles, 100);
    w->GroupeTermine(GroupeImport::Articles);
    w->Barre(GroupeImport::Clients, 42);
    w->ImportEnCours(QStringLiteral("Adr. Siège Clients"));
    w->NbEnreg(QStringLiteral("612/1500"));
    return w;
});
