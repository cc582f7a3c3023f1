// The main window in three icon-bar lay-outs, its menus, and its information and web-link windows.
#include "common/core/MBaseFactDev.h"
#include "common/core/VclDeriv.h"
#include "common/ui/StyleMenu.h"
#include "gallery/Galerie.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include "common/core/QrSigma.h"
#include "mainwindow/core/MLiensInternet.h"
#include "mainwindow/ui/FAPropos.h"
#include "mainwindow/ui/FActus.h"
#include "mainwindow/ui/FAttenteTelechargement.h"
#include "mainwindow/ui/FLiensInternet.h"
#include "mainwindow/ui/FNews.h"
#include "mainwindow/ui/FPrincipale.h"
#include "settings/core/IconesMenu.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace {
std::unique_ptr<QWidget> gaPrincipale(const TIconesMenu& icones) {
    auto f = std::make_unique<TFrmPrincipale>();
    f->showMaximized();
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
    // the look the user chose, as the main window applies it when it shows
    if (const auto style = StyleMenu(ParamGene->MenuStyle()))
        copie->setStyleSheet(style->feuilleDeStyle);
    lay->addWidget(copie);
    page->resize(copie->sizeHint() + QSize(24, 24));
    return page;
}
// The 22 looks of the menu bar, each with its bar and a menu whose enabled entry is under the
// mouse and whose disabled entries are greyed.
std::unique_ptr<QWidget> gaStylesMenu() {
    auto page = std::make_unique<QWidget>();
    page->setWindowTitle(QStringLiteral("Styles du menu : entrées désactivées grisées"));
    auto* grille = new QGridLayout(page.get());
    for (int i = 0; i < 22; ++i) {
        const auto style = StyleMenu(i);
        auto* cadre = new QWidget(page.get());
        cadre->setStyleSheet(style->feuilleDeStyle);
        auto* colonne = new QVBoxLayout(cadre);
        colonne->setContentsMargins(2, 2, 2, 2);
        colonne->addWidget(new QLabel(QStringLiteral("%1 - %2").arg(i).arg(
                                          style->style.isEmpty() ? QStringLiteral("Standard") : style->style),
                                      cadre));
        auto* barre = new QMenuBar(cadre);
        barre->addMenu(QStringLiteral("&Dossier"));
        barre->addMenu(QStringLiteral("Comptabilité"))->setEnabled(false);
        colonne->addWidget(barre);
        auto* menu = new QMenu(cadre);
        menu->setWindowFlags(Qt::Widget);
        QAction* actif = menu->addAction(QStringLiteral("Exercices"));
        menu->addAction(QStringLiteral("Boite mail"))->setEnabled(false);
        menu->addSeparator();
        menu->addAction(QStringLiteral("Notes Clients"))->setEnabled(false);
        menu->addAction(QStringLiteral("Quitter"));
        menu->setActiveAction(actif);
        menu->ensurePolished();
        menu->setFixedSize(menu->sizeHint());
        colonne->addWidget(menu);
        colonne->addStretch();
        grille->addWidget(cadre, i / 6, i % 6);
    }
    return page;
}
} // namespace

BRV_GALERIE(StylesMenu, [] { return gaStylesMenu(); });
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
// The information windows' frame, as the credits fill it.
BRV_GALERIE(TFrmInformation, [] { return std::make_unique<TFrmCredits>(); });
// A new link: the list window (kept for the gallery's run) puts its query into insert first.
BRV_GALERIE(TFrmAjoutLiensWeb, [] {
    static TFrmLiensInternet* liste = new TFrmLiensInternet;
    if (!liste->MdLiens->QrLiens->Active())
        liste->MdLiens->QrLiens->Open();
    liste->MdLiens->QrLiens->Insert();
    auto d = std::make_unique<TFrmAjoutLiensWeb>(liste, true);
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    return d;
});

// The dashboard's two pages after the home refresh, for a view, an entity chosen, and the
// activity's turnover bringing the gauges to the colour asked.
namespace {
void ExecuterSqlGalerie(const QString& sql) {
    MdBaseFactDev->DbFactDev().Connection().executeScript(sql + QLatin1Char(';'));
}

std::unique_ptr<QWidget> gaTableauBord(const char* vue, double encaisse, bool synthese) {
    // The receipts of 2024 only: the sample business's earlier years are closed.
    const QString exercice = QStringLiteral(
        "(SELECT FIRST 1 ID FROM EXERCICES WHERE DT_DEB_EX <= '2024-06-30' AND DT_FIN_EX >= '2024-06-30')");
    ExecuterSqlGalerie(QStringLiteral("DELETE FROM RECETTE WHERE ID >= 100 AND ID_EXERCICE = ") + exercice);
    ExecuterSqlGalerie(
        QStringLiteral("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_REF, RC_MONTANT, "
                       "RC_TYP_REC, DF_NUM) VALUES (%2, 100, 100, '2024-03-10', 'Acompte', %1, "
                       "'RECETTE', 'TEMPO')")
            .arg(encaisse, 0, 'f', 2)
            .arg(exercice));
    ExecuterSqlGalerie(QStringLiteral("UPDATE ENTREPRISE SET ACTIVITE_PRINC = 'A'"));
    ParamEnt->SetActivitePrinc(QStringLiteral("A"));
    ParamGene->SetChoixPeriode(QLatin1String(vue));
    ParamGene->SetMultiEntites(true);
    ParamGene->SetGestionTs(true);
    auto f = std::make_unique<TFrmPrincipale>();
    f->showMaximized();
    f->EdEntite->setCurrentIndex(1);
    if (synthese)
        f->BtnTdBDetailleClick();
    else
        f->BtnTdBClassiqueClick();
    return f;
}
} // namespace

BRV_GALERIE(TdbMensuelClassique_Vert, [] { return gaTableauBord("M", 12000, false); });
// The same scrolled to its end, as on a screen too low for the whole page (1024 × 600).
BRV_GALERIE(TdbMensuelClassique_Vert_Bas, [] {
    auto f = gaTableauBord("M", 12000, false);
    auto* defilement = f->findChild<QScrollArea*>(QStringLiteral("ScrTdB"));
    QTimer::singleShot(0, defilement, [defilement] {
        defilement->verticalScrollBar()->setValue(defilement->verticalScrollBar()->maximum());
    });
    return f;
});
BRV_GALERIE(TdbMensuelSynthese_Vert, [] { return gaTableauBord("M", 12000, true); });
BRV_GALERIE(TdbAnnuelClassique_Orange, [] { return gaTableauBord("A", 61000, false); });
BRV_GALERIE(TdbAnnuelSynthese_Orange, [] { return gaTableauBord("A", 61000, true); });
BRV_GALERIE(TdbTrimestreClassique_Rouge, [] { return gaTableauBord("T", 70000, false); });
BRV_GALERIE(TdbExerciceSynthese_Rouge, [] { return gaTableauBord("E", 70000, true); });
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
