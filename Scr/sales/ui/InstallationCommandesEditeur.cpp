/*
 * Fills two registries at start-up: the openers found by window class name, and the function hooks
 * of DialoguesEditeurFacture(). No window is opened here; each lambda creates its window or calls
 * its dialog when it is asked for. The QPointers above the function keep track of the workers'
 * list and the two merge windows from one opening to the next.
 */
#include "sales/ui/InstallationCommandesEditeur.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAideDevis.h"
#include "sales/ui/FAideFacture.h"
#include "sales/ui/FAideLigFact.h"
#include "sales/ui/FAjoutModIntervenant.h"
#include "sales/ui/FIntervenants.h"
#include "sales/ui/FIntervention.h"
#include "sales/ui/FSaiNumFactOrphelin.h"
#include "sales/ui/FSelDevisFusion.h"

#include <QPointer>

namespace {
// A QPointer becomes null by itself when its window is destroyed, so CreerFicheSelect does not
// receive the address of a deleted window.
QPointer<TFrmIntervenants> FrmIntervenants;
QPointer<TFrmSelDevisFusion> FrmSelDevisFusion;
QPointer<TFrmSelBdCFusion> FrmSelBdCFusion;
} // namespace

void InstallerCommandesEditeur() {
    EnregistrerOuvreur(QStringLiteral("TFrmIntervenants"), [](QWidget* parent) {
        CreerFicheSelect(FrmIntervenants, [parent] { return new TFrmIntervenants(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmSelDevisFusion"), [](QWidget* parent) {
        // Looked up at each opening and not at registration, so MdBaseFactDev need only exist once
        // the window is asked for. The order merge below takes the same CdsListeDevis.
        TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
        CreerFicheSelect(FrmSelDevisFusion, [&] {
            return new TFrmSelDevisFusion(SorteFusionDevis(), liste, MdBaseFactDev->DataSourceOf(liste),
                                          parent);
        });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmSelBdCFusion"), [](QWidget* parent) {
        TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsListeDevis"));
        CreerFicheSelect(FrmSelBdCFusion, [&] {
            return new TFrmSelBdCFusion(liste, MdBaseFactDev->DataSourceOf(liste), parent);
        });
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
    // The return type is written out because the two returns differ, a QString and nullopt. Of the
    // choice made, only the number is passed on.
    editeur.SelectDevis = [](bool bdc, QWidget* parent) -> std::optional<QString> {
        if (const auto choix = SelectDevis(bdc, parent))
            return choix->numero;
        return std::nullopt;
    };
    editeur.SelectLigFactAvoir = [](const FactureOrigineAvoir& origine, ChoixAvoir& choix, QWidget* parent) {
        return SelectLigFactAvoir(origine, choix, parent);
    };
}
