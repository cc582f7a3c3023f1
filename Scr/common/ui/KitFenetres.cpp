#include "common/ui/KitFenetres.h"

#include "common/core/MessageDlg.h"
#include "common/ui/Attente.h"
#include "common/ui/MessageForms.h"
#include "common/ui/PlacementFenetres.h"
#include "common/ui/TexteRicheFenetres.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {

// The texts Qt draws itself (file dialogs, the standard buttons and context menus of edits) in
// French, as the rest of the program; without the translation files they stay in English.
void kfTraductionsQt() {
    static bool fait = false;
    if (fait || !qApp)
        return;
    fait = true;
    auto* traduction = new QTranslator(qApp);
    if (traduction->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(traduction);
    else
        delete traduction;
}

} // namespace

void InstallerKitFenetres() {
    InstallerPlacementFenetres();
    kfTraductionsQt();
    AppContext.messageBoxes = std::make_shared<TBoitesFenetres>();
    AppContext.waiting = std::make_shared<TAttenteFenetres>();
    AppContext.richText = std::make_shared<TTexteRicheFenetres>();
    // A value a bound control could not write (a refused entry, a failed post) is told in the
    // program's error box, like every other failure.
    AppContext.dataAwareErrors = [](const std::exception& e) {
        // A refusal of the database's own rules (a closed fiscal year…) in its own words.
        if (auto* moteur = dynamic_cast<const EDBEngineError*>(&e);
            moteur && FbDriver::exceptionText(*moteur))
            MessageDlgErreur(*FbDriver::exceptionText(*moteur));
        else if (auto* db = dynamic_cast<const EDatabaseError*>(&e))
            MessageDlgErreur(db->message());
        else
            MessageDlgErreur(QString::fromUtf8(e.what()));
    };
}

namespace {
class AnnonceFenetres : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Show || !o->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(o);
        if (!w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            return false;
        const QString nom =
            w->objectName().isEmpty() ? QLatin1String(w->metaObject()->className()) : w->objectName();
        std::printf("%s : fenêtre %s ouverte\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(nom));
        std::fflush(stdout);
        return false;
    }
};
} // namespace

void AnnoncerFenetresSansEcran() {
    qApp->installEventFilter(new AnnonceFenetres(qApp));
}

void InstallerFenetresProgramme() {
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        InstallerKitFenetres();
    else
        AnnoncerFenetresSansEcran();
    InstallerPlacementFenetres();
}
