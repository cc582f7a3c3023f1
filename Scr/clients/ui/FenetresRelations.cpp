/*
 * Registers one opener per window name, each handing CreerFicheSelect a file-local pointer and a
 * lambda that builds the window. The windows need only a parent, except the notes and the
 * distances, whose openers also accept a string from the caller. InstallerFenetresRelations has to
 * run before one of these names can be opened.
 */
#include "clients/ui/FenetresRelations.h"

#include "clients/ui/FCliDistance.h"
#include "clients/ui/FContactClient.h"
#include "clients/ui/FFidClient.h"
#include "clients/ui/FNote.h"
#include "clients/ui/FOrigineProspect.h"
#include "clients/ui/FTodoList.h"
#include "clients/ui/FTypeSuivi.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"

namespace {
// A QPointer turns null by itself when its window is destroyed, so these never keep the address of
// a dead window.
QPointer<TFrmTypeSuivi> FrmTypeSuivi;
QPointer<TFrmNote> FrmNote;
QPointer<TFrmContactClient> FrmContactClient;
QPointer<TFrmTodoList> FrmTodoList;
QPointer<TFrmOrigine> FrmOrigine;
QPointer<TFrmProspect> FrmProspect;
QPointer<TFrmFidClient> FrmFidClient;
QPointer<TFrmFidClientFact> FrmFidClientFact;
QPointer<TFrmCliDistance> FrmCliDistance;
} // namespace

void InstallerFenetresRelations() {
    EnregistrerOuvreur(QStringLiteral("TFrmTypeSuivi"), [](QWidget* parent) {
        CreerFicheSelect(FrmTypeSuivi, [parent] { return new TFrmTypeSuivi(parent); });
    });
    // The lambda captures the pointer and not the text, so the caller's string has to live until
    // the window is built. Null and empty are treated alike: both fall back to kModeleToutesNotes.
    EnregistrerOuvreur<const QString>(QStringLiteral("TFrmNote"), [](QWidget* parent, const QString* modele) {
        CreerFicheSelect(FrmNote, [parent, modele] {
            return new TFrmNote(modele && !modele->isEmpty() ? *modele : kModeleToutesNotes, parent);
        });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmContactClient"), [](QWidget* parent) {
        CreerFicheSelect(FrmContactClient, [parent] { return new TFrmContactClient(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmTodoList"), [](QWidget* parent) {
        CreerFicheSelect(FrmTodoList, [parent] { return new TFrmTodoList(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmOrigine"), [](QWidget* parent) {
        CreerFicheSelect(FrmOrigine, [parent] { return new TFrmOrigine(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmProspect"), [](QWidget* parent) {
        CreerFicheSelect(FrmProspect, [parent] { return new TFrmProspect(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmFidClient"), [](QWidget* parent) {
        CreerFicheSelect(FrmFidClient, [parent] { return new TFrmFidClient(parent); });
    });
    EnregistrerOuvreur(QStringLiteral("TFrmFidClientFact"), [](QWidget* parent) {
        CreerFicheSelect(FrmFidClientFact, [parent] { return new TFrmFidClientFact(parent); });
    });
    // Every client unless a code is given.
    EnregistrerOuvreur<const QString>(
        QStringLiteral("TFrmCliDistance"), [](QWidget* parent, const QString* code) {
            // Null is tested before the string is read, and an empty code counts as none: "" gives
            // "*", while "C12" is passed on as it is.
            CreerFicheSelect(FrmCliDistance, [parent, code] {
                return new TFrmCliDistance(code && !code->isEmpty() ? *code : QStringLiteral("*"), parent);
            });
        });
}
