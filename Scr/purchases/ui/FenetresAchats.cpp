/*
 * Fills a registry of openers with one entry per purchase window name, so that code holding only
 * the name and a parent widget can ask for the window. Most entries go through one template that
 * ties a window class to its file-level pointer; the alert list and the quick adds call a function
 * instead and keep no instance here. The same routine then sets the number dialog hook and runs
 * the two report installers.
 */
#include "purchases/ui/FenetresAchats.h"

#include "common/core/QrSigma.h"

#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/ui/EtatAchat.h"
#include "purchases/ui/FAchats2.h"
#include "purchases/ui/FAjoutModFour.h"
#include "purchases/ui/FAjoutModTypDep.h"
#include "purchases/ui/FAlerteStock.h"
#include "purchases/ui/FBdcFournisseur.h"
#include "purchases/ui/FCatJur.h"
#include "purchases/ui/FEStock.h"
#include "purchases/ui/FFournisseurs.h"
#include "purchases/ui/FSelectionDateAC.h"
#include "purchases/ui/FStock.h"
#include "purchases/ui/FTypeDepense.h"
#include "sales/ui/FNumFact.h"

#include <QApplication>
#include <QPointer>

namespace {
// Each pointer turns null by itself when Qt destroys its window, so a closed and deleted window is
// never reached through it.
QPointer<TFrmCatJur> FrmCatJur;
QPointer<TFrmFournisseurs> FrmFournisseurs;
QPointer<TFrmBdcFournisseur> FrmBdcFournisseur;
QPointer<TFrmStock> FrmStock;
QPointer<TFrmTypeDepense> FrmTypeDepense;
QPointer<TFrmAchats2> FrmAchats2;
QPointer<TFrmSelectionDateAC> FrmSelectionDateAC;

// The opener keeps a reference to the pointer, not a copy, so the pointer must live as long as the
// registry; the namespace-level ones above do. T needs a constructor that takes only the parent.
template <class T> void faEnregistrer(const char* nom, QPointer<T>& instance) {
    EnregistrerOuvreur(QString::fromLatin1(nom), [&instance](QWidget* parent) {
        CreerFicheSelect(instance, [parent] { return new T(parent); });
    });
}
} // namespace

void InstallerFenetresAchats() {
    faEnregistrer("TFrmCatJur", FrmCatJur);
    faEnregistrer("TFrmFournisseurs", FrmFournisseurs);
    faEnregistrer("TFrmBdcFournisseur", FrmBdcFournisseur);
    faEnregistrer("TFrmStock", FrmStock);
    faEnregistrer("TFrmTypeDepense", FrmTypeDepense);
    faEnregistrer("TFrmAchats2", FrmAchats2);
    faEnregistrer("TFrmSelectionDateAC", FrmSelectionDateAC);
    // The alert list shows the alert query as its caller opened it.
    EnregistrerOuvreur(QStringLiteral("TFrmAlerteStock"),
                       [](QWidget* parent) { AfficherAlerteStock(parent); });
    // The quick adds of the other windows: a module of their own for the time of the entry; the
    // caller reads its own list again afterwards.
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModCatJur"), [](QWidget* parent) { AjouterCatJur(parent); });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModTypDep"),
                       [](QWidget* parent) { AjouterTypeDepense(parent); });
    EnregistrerOuvreur(QStringLiteral("TFrmAjoutModFour"),
                       [](QWidget* parent) { AjouterFournisseur(parent); });
    // The hook receives a document type but no parent, so the active window is looked up at the
    // moment of the call.
    DialoguesBdcFenetres().SaisieNumFact = [](const QString& type) {
        return SaisieNumFact(type, QApplication::activeWindow());
    };
    InstallerEtatStock();
    InstallerEtatsAchats();
}
