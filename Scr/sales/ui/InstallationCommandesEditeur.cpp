#include "sales/ui/InstallationCommandesEditeur.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAideFacture.h"
#include "sales/ui/FAideLigFact.h"
#include "sales/ui/FAjoutModIntervenant.h"
#include "sales/ui/FIntervenants.h"
#include "sales/ui/FIntervention.h"
#include "sales/ui/FSaiNumFactOrphelin.h"

#include <QPointer>

namespace {
QPointer<TFrmIntervenants> FrmIntervenants;
}

void InstallerCommandesEditeur() {
    EnregistrerOuvreur(QStringLiteral("TFrmIntervenants"), [](QWidget* parent) {
        CreerFicheSelect(FrmIntervenants, [parent] { return new TFrmIntervenants(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModIntervenant"),
                       [](QWidget* parent) { SaisieNouvelIntervenant(parent); });
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmIntervention"), [](QWidget* parent, TMdFactures* md) {
        if (md)
            SaisieInterventions(*md, parent);
    });
    DialoguesEditeur& editeur = DialoguesEditeurFacture();
    editeur.SaisieNumFactOrphelin = [](QWidget* parent) { return SaisieNumFactOrphelin(parent); };
    editeur.SelectFactureAvoir = [](QString& facture, QWidget* parent) {
        return SelectFactureAvoir(facture, parent);
    };
    editeur.SelectLigFactAvoir = [](const FactureOrigineAvoir& origine, ChoixAvoir& choix, QWidget* parent) {
        return SelectLigFactAvoir(origine, choix, parent);
    };
}
