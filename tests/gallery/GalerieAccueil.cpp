// The main window in three icon-bar lay-outs, its menus, and its information and web-link windows.
#include "gallery/Galerie.h"
#include "mainwindow/ui/FAPropos.h"
#include "mainwindow/ui/FActus.h"
#include "mainwindow/ui/FAttenteTelechargement.h"
#include "mainwindow/ui/FLiensInternet.h"
#include "mainwindow/ui/FNews.h"
#include "mainwindow/ui/FPrincipale.h"
#include "settings/core/IconesMenu.h"

#include <QMenu>
#include <QMenuBar>
#include <QThread>
#include <QVBoxLayout>

namespace {
std::unique_ptr<QWidget> gaPrincipale(const TIconesMenu& icones) {
    auto f = std::make_unique<TFrmPrincipale>();
    f->resize(1280, 720);
    f->show();
    f->AfficherBarreIcones(icones);
    return f;
}

// The entries of one menu laid out as the user sees them, beside the bar.
std::unique_ptr<QWidget> gaMenu(const char* nom) {
    auto page = std::make_unique<QWidget>();
    auto* f = new TFrmPrincipale(page.get());
    f->hide();
    QMenu* m = f->AdvMainMenu1->findChild<QMenu*>(QLatin1String(nom));
    page->setWindowTitle(m->title().remove(QLatin1Char('&')));
    auto* lay = new QVBoxLayout(page.get());
    auto* copie = new QMenu(page.get());
    for (QAction* a : m->actions())
        if (a->isVisible())
            copie->addAction(a);
    copie->setWindowFlags(Qt::Widget);
    copie->setStyleSheet(f->AdvMainMenu1->styleSheet());
    lay->addWidget(copie);
    page->resize(copie->sizeHint() + QSize(24, 24));
    return page;
}
} // namespace

BRV_GALERIE(TFrmPrincipale, [] { return gaPrincipale({true, true, true, true, true, true}); });
BRV_GALERIE(TFrmPrincipale_ArticlesFournisseurs, [] {
    return gaPrincipale({true, false, false, true, true, false});
});
BRV_GALERIE(TFrmPrincipale_SansModules, [] {
    return gaPrincipale({false, false, false, false, false, false});
});
BRV_GALERIE(MenuDossier, [] { return gaMenu("Dossier1"); });
BRV_GALERIE(MenuParametrage, [] { return gaMenu("Paramtragegnral1"); });
BRV_GALERIE(MenuDocuments, [] { return gaMenu("DevisBdCFactures1"); });
BRV_GALERIE(MenuComptabilite, [] { return gaMenu("Comptabilit1"); });
BRV_GALERIE(MenuArticles, [] { return gaMenu("ArticlesStock1"); });
BRV_GALERIE(MenuAPropos, [] { return gaMenu("APropos1"); });
BRV_GALERIE(TFrmNews, [] { return std::make_unique<TFrmNews>(); });
BRV_GALERIE(TFrmMessageInfoSAP, [] { return std::make_unique<TFrmMessageInfoSAP>(); });
BRV_GALERIE(TFrmActus, [] { return std::make_unique<TFrmActus>(); });
BRV_GALERIE(TFrmCredits, [] { return std::make_unique<TFrmCredits>(); });
BRV_GALERIE(TFrmAPropos, [] { return std::make_unique<TFrmAPropos>(); });
BRV_GALERIE(TFrmLiensInternet, [] { return std::make_unique<TFrmLiensInternet>(); });

// The update's download half-way, its end never coming while the window is captured.
BRV_GALERIE(TFrmAttenteTelechargement, [] {
    auto f = std::make_unique<TFrmAttenteTelechargement>();
    f->SetTelecharger([](const QString&, const ProgressionTelechargement& progression) {
        while (progression(3276800, 10485760, 4.0))
            QThread::msleep(20);
        return Telechargement{IssueTelechargement::Arrete, {}};
    });
    return f;
});
