/*
 * Registers at start-up the openers of the sales list and its windows, then fills the hooks of
 * DialoguesListeFenetres(). That object is shared with the list commands: ModifierNumero, for
 * instance, takes ModifNumFact from it and does nothing while it is unset, so this has to run
 * before those commands are used.
 */
#include "sales/ui/InstallationListeVentes.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/FAideClient.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/CommandesListe.h"
#include "sales/ui/FChoixRelance.h"
#include "sales/ui/FConfirmCorrection.h"
#include "sales/ui/FDatesFactures.h"
#include "sales/ui/FFactures.h"
#include "sales/ui/FFactures_AA.h"
#include "sales/ui/FModNumFact.h"
#include "sales/ui/FRbtAvoir.h"
#include "sales/ui/FSelDateAccept.h"
#include "sales/ui/FSelDupliDoc.h"
#include "sales/ui/FSelectionDateFact.h"
#include "sales/ui/FSelectionDateFactDuplication.h"
#include "sales/ui/FValider.h"

#include <QPointer>

namespace {

QPointer<TFrmValider> FrmValider;
QPointer<TFrmDeValider> FrmDeValider;
QPointer<TFrmSelDupliDoc> FrmSelDupliDoc;
QPointer<TFrmFactures_AA> FrmFactures_AA;
QPointer<TFrmDatesFactures> FrmDatesFactures;

// Serves the windows built from a parent alone; those that take a dataset are registered one by
// one. The lambda keeps a reference to instance, so the pointer must live as long as the opener,
// as the variables above do.
template <class T> void ilEnregistrer(const char* nom, QPointer<T>& instance) {
    EnregistrerOuvreur(QString::fromLatin1(nom), [&instance](QWidget* parent) {
        CreerFicheSelect(instance, [parent] { return new T(parent); });
    });
}

} // namespace

void InstallerListeVentes() {
    EnregistrerOuvreur(QStringLiteral("TFrmFactures"), [](QWidget* parent) {
        CreerFicheSelect(FrmFactures, [parent] { return new TFrmFactures(parent); });
    });
    // The batch windows work on the list the main window has just filled.
    EnregistrerOuvreur(QStringLiteral("TFrmValider"), [](QWidget* parent) {
        TDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsFactValid"));
        CreerFicheSelect(FrmValider, [&] { return new TFrmValider(liste, parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmDeValider"), [](QWidget* parent) {
        // The same dataset as for the validation, so what it holds must suit the window: validated
        // invoices before this opener, drafts before the other.
        TDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsFactValid"));
        CreerFicheSelect(FrmDeValider, [&] { return new TFrmDeValider(liste, parent); });
    });
    ilEnregistrer("TFrmSelDupliDoc", FrmSelDupliDoc);
    ilEnregistrer("TFrmFactures_AA", FrmFactures_AA);
    ilEnregistrer("TFrmDatesFactures", FrmDatesFactures);

    DialoguesListe& d = DialoguesListeFenetres();
    d.SelectDateAccept = [](const QString& type) { return SelectDateAccept(type); };
    d.SelectDateFact = [](const QString& type) { return SelectDateFact(type); };
    d.ModifNumFact = [](const QString& type, const QString& numero) { return ModifNumFact(type, numero); };
    // Passes on only the code of the client chosen; a picker left without a choice gives nullopt.
    d.SelectClient = []() -> std::optional<QString> {
        const std::optional<TChoixTiers> choix = SelectClient();
        if (!choix)
            return std::nullopt;
        return choix->code;
    };
    d.ConfirmCorrection = [] { return ConfirmCorrection(); };
    d.ChoixRelance = [] { return ChoixRelance(); };
    // A lambda and not the function itself: the hook is called with the type alone, and the
    // default parent applies only in a direct call.
    d.SelectDateFactDuplication = [](const QString& type) { return SelectDateFactDuplication(type); };
    d.SaisieRbtAvoir = [](TMdFactures& md, bool avoirAcompte) { return SaisieRbtAvoir(md, avoirAcompte); };
}
