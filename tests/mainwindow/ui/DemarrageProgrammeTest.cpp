// The program's start-up in this process, with the windows the program itself hands its sequence:
// the first run through the set-up wizard to the main window, and the start on an existing
// business. Only the screen is given: the offscreen platform's own is smaller than the least the
// program accepts.
#include "mainwindow/ui/ProgrammeBrevalisME.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/MBaseFactDev.h"
#include "mainwindow/ui/FPrincipale.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/DatabaseLocation.h"
#include "setup/ui/FParamEcran1.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TempHome.h"
#include "support/fixture/JeuDonnees.h"
#include "support/net/SiteEditeur.h"
#include "support/ui/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A day inside the last fiscal year of the sample business, and after the start of activity the
// wizard is given.
const QDateTime kMaintenant(QDate(2024, 10, 15), QTime(9, 30));

template <class T> T* enfant(QWidget* page, const char* nom) {
    T* t = page->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}

void taper(QWidget* page, const char* nom, const QString& texte) {
    auto* e = enfant<QLineEdit>(page, nom);
    if (!e)
        return;
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
}

void clic(QWidget* page, const char* nom) {
    if (auto* b = enfant<QAbstractButton>(page, nom))
        b->click();
}

// The wizard as a new user fills it, step by step, through to its save.
void RemplirAssistant(QWidget* w) {
    auto* a = qobject_cast<TFrmParamEcran1*>(w);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(a));
    QWidget* p1 = a->PageEtape1;
    taper(p1, "EdRaisoc", "Atelier Lune EI");
    taper(p1, "EdEntAdr1", "3 rue des Lilas");
    taper(p1, "EdEntCP", "75001");
    taper(p1, "EdEntMail", "contact@lune.fr"); // leaving the postcode fills the town
    clic(p1, "BtnSuivant");

    QWidget* p2 = a->PageEtape2;
    clic(p2, "CbxEnCoursImmat");
    MessageSeam::queueAnswer(false); // not eligible for the exemption
    taper(p2, "EdDateDebAct", "01/03/2023");
    clic(p2, "RgPeriode_0");
    clic(p2, "RGEntCaisse_1");
    clic(p2, "CbxRSIServ");
    MessageSeam::queueAnswer(false); // no personal services
    clic(p2, "BtnSuivant");

    QWidget* p4 = a->PageEtape4;
    clic(p4, "RgPrefCli_1");
    clic(p4, "BtnSuivant");

    QWidget* p6 = a->PageEtape6;
    if (auto* cgu = enfant<QAbstractButton>(p6, "CbxCGU"); cgu && !cgu->isChecked())
        cgu->click();
    clic(p6, "BtnSuivant");
    EXPECT_FALSE(a->isVisible()) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    if (a->isVisible()) { // the run still ends, on the failure above
        MessageSeam::queueAnswer(true);
        a->close();
    }
}

void Fermer(QWidget* w) {
    if (auto* b = enfant<QAbstractButton>(w, "BtnFermer"))
        b->click();
}

// What the user saw of the main window before the test closed it.
struct FenetrePrincipaleVue {
    bool vue = false;
    bool maximisee = false;
    QString titre;
};

// Watches for the main window, and closes it as the user would once it is on the screen: that
// ends the message loop and so the run.
class GuetPrincipale {
public:
    GuetPrincipale() {
        guet_.setInterval(20);
        QObject::connect(&guet_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* f = qobject_cast<TFrmPrincipale*>(w);
                if (!f || !f->isVisible() || QApplication::activeModalWidget())
                    continue;
                guet_.stop();
                vu_.vue = true;
                vu_.maximisee = f->isMaximized();
                vu_.titre = f->windowTitle();
                f->close();
                // A closing that does not end the loop must fail the test, not hang it.
                QTimer::singleShot(10000, &guet_, [] {
                    ADD_FAILURE() << "closing the main window did not end the run";
                    QApplication::exit(3);
                });
                return;
            }
        });
        guet_.start();
    }
    const FenetrePrincipaleVue& vu() const { return vu_; }

private:
    QTimer guet_;
    FenetrePrincipaleVue vu_;
};

// The program's start-up as main() runs it, on the test's work folder and with its clock; the
// site's version file announces no newer version.
struct Demarrage {
    TempHome home;
    SiteEditeur site;
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, kMaintenant};

    Demarrage() { site.version = "2024-Update-3.08\n"; }

    int lancer() {
        FenetresDemarrage f = PreparerFenetresBrevalisME();
        f.tailleEcran = [] { return QSize(1024, 600); };
        MessageSeam::clear();
        return DemarrerBrevalisME(f);
    }
};

} // namespace

TEST(DemarrageProgramme, AFreshFolderRunsTheWizardToItsSaveThenTheMainWindowOnTheNewYear) {
    Demarrage d;
    ASSERT_FALSE(QFileInfo::exists(DatabaseLocation::location()));
    ModalNomme nouveautes(QStringLiteral("FrmNews"), Fermer);
    ModalNomme assistant(QStringLiteral("FrmParamEcran1"), RemplirAssistant);
    GuetPrincipale principale;

    EXPECT_EQ(d.lancer(), 0);

    EXPECT_TRUE(nouveautes.vu());
    EXPECT_TRUE(assistant.vu());
    EXPECT_TRUE(principale.vu().vue);
    EXPECT_TRUE(principale.vu().maximisee);
    EXPECT_EQ(principale.vu().titre,
              "Brevalis me Altora + 2024-Update-3.08 - Exercice : du 01/01/2024 au 31/12/2024");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList());
    EXPECT_FALSE(WArretAppli);
    EXPECT_EQ(ValeurSql("SELECT ENT_RAISOC FROM ENTREPRISE").toString(), "Atelier Lune EI");
    ASSERT_FALSE(d.site.demandes().isEmpty());
    EXPECT_EQ(d.site.demandes().first(), "/telecharger/version2.txt"); // the update check, first
}

TEST(DemarrageProgramme, TheSampleBusinessStartsStraightOnTheMainWindowOnItsOpenYear) {
    Demarrage d;
    CreerBaseJeuDonnees({});
    AppContext.release(); // the generator's settings objects: the start makes its own
    ModalNomme nouveautes(QStringLiteral("FrmNews"), Fermer);
    ModalNomme assistant(QStringLiteral("FrmParamEcran1"), [](QWidget* w) { w->close(); });
    // Its goods at their stock limit are listed by the start of the day.
    ModalNomme alerte(QStringLiteral("FrmAlerteStock"), Fermer);
    GuetPrincipale principale;

    EXPECT_EQ(d.lancer(), 0);

    EXPECT_TRUE(nouveautes.vu());
    EXPECT_TRUE(alerte.vu());
    EXPECT_FALSE(assistant.vu());
    EXPECT_TRUE(principale.vu().vue);
    EXPECT_EQ(principale.vu().titre,
              "Brevalis me Altora + 2024-Update-3.08 - Exercice : du 01/01/2024 au 31/12/2024");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList());
    EXPECT_FALSE(WArretAppli);
}
