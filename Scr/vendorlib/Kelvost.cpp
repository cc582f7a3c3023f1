#include "vendorlib/Kelvost.h"

#include "vendorlib/CompteBoutique.h"
#include "vendorlib/NoticeSoap.h"
#include "vendorlib/download/ParamKelvost.h"
#include "vendorlib/download/TelechargementVersion.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The busy cursor while the notice is sent, put back whatever happens; nothing when the host
// process has no graphical application.
class KelvostCurseurAttente {
public:
    KelvostCurseurAttente()
        : actif_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        if (actif_)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~KelvostCurseurAttente() {
        if (actif_)
            QGuiApplication::restoreOverrideCursor();
    }
    KelvostCurseurAttente(const KelvostCurseurAttente&) = delete;
    KelvostCurseurAttente& operator=(const KelvostCurseurAttente&) = delete;

private:
    bool actif_;
};

} // namespace

extern "C" KELVOST_API bool DownLoadHTTPS(void) {
    try {
        return TelechargerVersion();
    } catch (...) {
        return false;
    }
}

extern "C" KELVOST_API int32_t FinParametrageKelvost(const char16_t* Chaine) {
    try {
        KelvostCurseurAttente curseur;
        if (!Chaine)
            return 99;
        return NoticeSoap::envoyer(QString::fromUtf16(Chaine), ParamKelvost::lire(), CompteBoutique::lire());
    } catch (...) {
        return 99;
    }
}
