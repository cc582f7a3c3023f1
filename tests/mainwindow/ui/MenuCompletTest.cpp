// Every entry of the main window's menu that the user can click, on the sample business, as the
// program starts it: each one does its command without an error box or an exception, and the
// windows it opens close again. Questions are answered "Non", so that nothing is written.
#include "mainwindow/ui/FPrincipale.h"
#include "mainwindow/ui/ProgrammeBrevalisME.h"

#include "platform/context/ApplicationContext.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/net/SiteEditeur.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

namespace menu_complet {

const QDateTime kMaintenant(QDate(2024, 10, 15), QTime(9, 30));

// Records the pages and files the entries hand to the desktop, instead of opening them, and
// stands for the default mail program (xdg-email first on the PATH) that takes the mailings.
class Bureau : public QObject {
    Q_OBJECT
public:
    Bureau() {
        for (const char* s : {"http", "https", "file", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(s), this, "ouvrir");
        QFile f(mail_.filePath(QStringLiteral("xdg-email")));
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        path_ = qgetenv("PATH");
        qputenv("PATH", mail_.path().toUtf8() + ":" + path_);
    }
    ~Bureau() override {
        for (const char* s : {"http", "https", "file", "mailto"})
            QDesktopServices::unsetUrlHandler(QLatin1String(s));
        qputenv("PATH", path_);
    }
    QStringList ouverts;
public slots:
    void ouvrir(const QUrl& url) { ouverts << url.toString(); }

private:
    QTemporaryDir mail_;
    QByteArray path_;
};

// Closes every modal window as soon as it runs, innermost first, and notes its class.
class Fermeur {
public:
    Fermeur() {
        guet_.setInterval(30);
        QObject::connect(&guet_, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                vues << QString::fromLatin1(w->metaObject()->className());
                w->close();
            }
        });
        guet_.start();
    }
    QStringList vues;

private:
    QTimer guet_;
};

struct Entree {
    QString chemin;
    QAction* action;
};

QList<Entree> entreesActives(TFrmPrincipale& f) {
    QList<Entree> r;
    std::function<void(QMenu*, const QString&)> parcourir = [&](QMenu* m, const QString& chemin) {
        emit m->aboutToShow();
        for (QAction* a : m->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString texte =
                chemin + QStringLiteral(" > ") + a->text().remove(QRegularExpression("&(?!&)"));
            if (a->menu())
                parcourir(a->menu(), texte);
            else if (a->isEnabled())
                r.push_back({texte, a});
        }
    };
    for (QAction* a : f.AdvMainMenu1->actions())
        if (a->menu() && a->isVisible())
            parcourir(a->menu(), a->text().remove(QRegularExpression("&(?!&)")));
    return r;
}

// The entries that end the run or leave the program: tested where they are built.
bool aPasser(const QString& chemin) {
    return chemin.endsWith(QStringLiteral("> Quitter"));
}

// What an entry rightly says here: no calculator is installed on a test machine, and the sample
// business has one bank account, where a transfer needs two.
bool attendu(const QString& chemin, const QString& texte) {
    return (chemin == QStringLiteral("Dossier > Calculatrice") &&
            texte == QStringLiteral("La calculatrice n'a pas pu être lancée")) ||
           // the sample business's first year is closed: its initial figures stay as they are
           (chemin.startsWith(QStringLiteral("Paramétrage général > Initialisation Chiffre d'Affaires > ")) &&
            texte == QStringLiteral("Vous ne pouvez pas initialiser les données sur un exercice clôturé")) ||
           (chemin == QStringLiteral("Comptabilité > Virement de compte à compte") &&
            texte == QStringLiteral(
                         "Il faut au moins avoir déclaré deux comptes bancaires pour pouvoir effectué un "
                         "virement "));
}

} // namespace menu_complet

using namespace menu_complet;

TEST(MenuComplet, EveryEnabledEntryDoesItsCommandWithoutAnErrorOnTheSampleBusiness) {
    TempHome home;
    SiteEditeur site;
    site.version = "2024-Update-3.08\n";
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, menu_complet::kMaintenant};
    CreerBaseJeuDonnees({});
    AppContext.release();
    Bureau bureau;

    QStringList fautes;
    int essayees = 0;
    bool parcouru = false;
    QTimer guet;
    guet.setInterval(50);
    QObject::connect(&guet, &QTimer::timeout, [&] {
        TFrmPrincipale* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TFrmPrincipale*>(w); p && p->isVisible())
                f = p;
        if (!f || QApplication::activeModalWidget())
            return;
        guet.stop();
        for (const Entree& e : entreesActives(*f)) {
            if (aPasser(e.chemin))
                continue;
            ++essayees;
            MessageSeam::clear();
            Fermeur fermeur;
            try {
                e.action->trigger();
            } catch (const std::exception& ex) {
                fautes << e.chemin + QStringLiteral(" : exception ") + QString::fromUtf8(ex.what());
            } catch (...) {
                fautes << e.chemin + QStringLiteral(" : exception");
            }
            for (const QString& t : shownTexts(MessageSeam::Kind::Erreur))
                if (!attendu(e.chemin, t))
                    fautes << e.chemin + QStringLiteral(" : ") + t;
            if (qEnvironmentVariableIsSet("BRV_MENU_DETAIL"))
                qInfo().noquote() << e.chemin << "->" << fermeur.vues.join(", ") << bureau.ouverts.join(", ")
                                  << shownTexts(MessageSeam::Kind::Info).join(" | ");
            bureau.ouverts.clear();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != f && w->isVisible() && w->isWindow() && !qobject_cast<QMenu*>(w))
                    fautes << e.chemin + QStringLiteral(" : fenêtre restée ouverte ") +
                                  QString::fromLatin1(w->metaObject()->className());
        }
        parcouru = true;
        f->close();
    });
    guet.start();

    FenetresDemarrage fenetres = PreparerFenetresBrevalisME();
    fenetres.tailleEcran = [] { return QSize(1366, 768); };
    ModalNomme nouveautes(QStringLiteral("FrmNews"), [](QWidget* w) { w->close(); });
    // The sample business has articles at their stock limit: the start of the day shows them.
    ModalNomme alerte(QStringLiteral("FrmAlerteStock"), [](QWidget* w) { w->close(); });
    // the sample's overdue invoices, shown at the start when the alert setting is on
    ModalNomme alerteFactures(QStringLiteral("FrmAlerteFactures"), [](QWidget* w) { w->close(); });
    MessageSeam::clear();
    DemarrerBrevalisME(fenetres);
    EXPECT_TRUE(alerte.vu());

    EXPECT_TRUE(parcouru);
    EXPECT_GT(essayees, 40);
    EXPECT_EQ(fautes.join("\n").toStdString(), "");
}

#include "MenuCompletTest.moc"
