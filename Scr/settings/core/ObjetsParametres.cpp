#include "settings/core/ObjetsParametres.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "platform/data/DbTypes.h"
#include "settings/core/TChemins.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamEdt.h"
#include "settings/core/TParamFidelite.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/core/TParamImp.h"
#include "settings/core/TParamMEP.h"
#include "settings/core/TParamScan.h"
#include "settings/core/TParamTailleLogo.h"
#include "settings/core/TPrefixe.h"

#include <memory>

namespace {
template <class T> void opCreer(T*& membre) {
    membre = AppContext.adoptSetting(std::make_unique<T>());
}

void opArreter(const QString& cause) {
    WArretAppli = true;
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
        throw;
    } catch (const EDatabaseError& e) {
        opArreter(e.message());
    } catch (const std::exception& e) {
        opArreter(QString::fromUtf8(e.what()));
    }
}
