/*
 * Builds the settings objects one after the other at start-up and turns a loading failure into one
 * message and a silent stop. An exception out of any opCreer ends the sequence there.
 */
#include "settings/core/ObjetsParametres.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "platform/data/DbTypes.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamFidelite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "settings/objects/TParamMEP.h"
#include "settings/objects/TParamScan.h"
#include "settings/objects/TParamTailleLogo.h"
#include "settings/objects/TPrefixe.h"

#include <memory>

namespace {
// The context takes ownership and membre keeps only the plain pointer; when the constructor
// throws, membre is left as it was.
template <class T> void opCreer(T*& membre) {
    membre = AppContext.adoptSetting(std::make_unique<T>());
}

void opArreter(const QString& cause) {
    WArretAppli = true;
    // The cause is escaped because the box shows markup: a "<" in a database message would
    // otherwise be read as a tag.
    MessageDlgErreur(QStringLiteral("Les paramètres de l'application n'ont pas pu être chargés :<BR>") +
                     cause.toHtmlEscaped() + QStringLiteral("<BR><BR>Brevalis ME va être fermé."));
    throw EAbort();
}
} // namespace

void CreerObjetsParametres() {
    HourglassGuard sablier;
    try {
        opCreer(ParamEnt);
        opCreer(ParamEdt);
        opCreer(ParamGene);
        opCreer(ParamPref);
        opCreer(ParamChem);
        opCreer(ParamImp);
        opCreer(ParamMEP);
        opCreer(ParamScan);
        opCreer(ParamFid);
        opCreer(ParamTailleLogo);
    } catch (const EAbort&) {
        // Handled first, so that the handlers below cannot turn a silent abort into an error box.
        throw;
    } catch (const EDatabaseError& e) {
        opArreter(e.message());
    } catch (const std::exception& e) {
        opArreter(QString::fromUtf8(e.what()));
    }
}
