#include "contracts/ui/FenetresContrats.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "contracts/ui/DialoguesEditionContrat.h"
#include "contracts/ui/FEcheancePai.h"
#include "contracts/ui/FListeContrats.h"
#include "contracts/ui/FTypeContrats.h"
#include "sales/ui/DialoguesEditeur.h"

#include <QPointer>

namespace {
QPointer<TFrmTypeContrats> FrmTypeContrats;
QPointer<TFrmListeContrats> FrmListeContrats;
QPointer<TFrmEcheancePai> FrmEcheancePai;
} // namespace

void InstallerFenetresContrats() {
    EnregistrerOuvreur(QStringLiteral("TFrmTypeContrats"), [](QWidget* parent) {
        CreerFicheSelect(FrmTypeContrats, [parent] { return new TFrmTypeContrats(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmListeContrats"), [](QWidget* parent) {
        CreerFicheSelect(FrmListeContrats, [parent] { return new TFrmListeContrats(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmEcheancePai"), [](QWidget* parent) {
        CreerFicheSelect(FrmEcheancePai, [parent] { return new TFrmEcheancePai(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModTypeContrats"),
                       [](QWidget* parent) { AjouterTypeContrat(parent); });
    DialoguesEditeurFacture().Contrat = ContratDepuisDocument;
}
