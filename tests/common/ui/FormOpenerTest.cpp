#include "common/ui/FormOpener.h"
#include "common/core/MessageDlg.h"
#include "common/ui/Attente.h"
#include "common/ui/Form.h"
#include "common/ui/Ouvreurs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "support/ContextGuard.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
int gBuilt = 0;

class TFrmEssai : public TForm {
    Q_OBJECT
public:
    TFrmEssai() {
        ++gBuilt;
        resize(300, 200);
        edit = new QLineEdit(this);
        edit->setObjectName("EdEssai");
    }
    QLineEdit* edit;
};
class TFrmEssaiDerive : public TFrmEssai {
    Q_OBJECT
};

QPointer<TFrmEssai> FrmEssai;

// Runs `check` inside the next modal window, then closes it with `result`.
void closeNextModal(std::function<void(QWidget*)> check, int result = 5) {
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) {
            ADD_FAILURE() << "no modal window";
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<QDialog*>(w); dlg && dlg->isVisible())
                    dlg->done(0);
            return;
        }
        check(d);
        d->done(result);
    });
}
} // namespace

TEST(CreerFicheSelectMaxSize, OpensMaximisedBesideItsCallerOnceAndFreesOnClose) {
    TempHome t;
    gBuilt = 0;
    QPointer<TFrmEssai> planning;
    TFrmEssai* w = CreerFicheSelectMaxSize(planning, [] { return new TFrmEssai(); });
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w, planning.data());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(w->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(w->KeyPreview());
    EXPECT_EQ(CreerFicheSelectMaxSize(planning, [] { return new TFrmEssai(); }), w) << "the open one again";
    EXPECT_EQ(gBuilt, 1);
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(planning.isNull());

    QPointer<TFrmEssai> rate;
    EXPECT_THROW(CreerFicheSelectMaxSize(rate, []() -> TFrmEssai* { throw std::runtime_error("échec"); }),
                 std::runtime_error);
    EXPECT_TRUE(rate.isNull());
}

TEST(CreerFicheSelect, CreatesCentresShowsModallyAndFreesOnClose) {
    TempHome t;
    gBuilt = 0;
    QPointer<QWidget> seen;
    closeNextModal(
        [&](QWidget* d) {
            seen = d;
            EXPECT_EQ(d, FrmEssai.data()); // the instance variable is set while the window runs
            EXPECT_TRUE(d->isModal());
            EXPECT_TRUE(static_cast<TForm*>(d)->KeyPreview());
            EXPECT_EQ(QApplication::overrideCursor(), nullptr);
            const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
            EXPECT_LE((d->geometry().center() - centre).manhattanLength(), 4);
        },
        7);
    EXPECT_EQ(CreerFicheSelect(FrmEssai), 7);
    EXPECT_EQ(gBuilt, 1);
    QApplication::processEvents();
    EXPECT_TRUE(seen.isNull()) << "the window is freed when it closes";
    EXPECT_TRUE(FrmEssai.isNull());
}

TEST(CreerFicheSelect, ReusesAnOpenInstanceOfTheClassOrADerivedClass) {
    TempHome t;
    gBuilt = 0;
    auto open = std::make_unique<TFrmEssaiDerive>();
    open->show();
    open->setWindowState(Qt::WindowMinimized);
    closeNextModal([&](QWidget* d) {
        EXPECT_EQ(d, open.get());
        EXPECT_FALSE(d->isMinimized()) << "a minimised window comes back in its normal state";
    });
    EXPECT_EQ(CreerFicheSelect(FrmEssai), 5);
    EXPECT_EQ(gBuilt, 1) << "nothing new is created";
    EXPECT_EQ(FrmEssai.data(), open.get());
}

TEST(CreerFicheSelect, EscapeClosesTheWindow) {
    TempHome t;
    QTimer::singleShot(0, [] {
        auto* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        QTest::keyClick(d->findChild<QLineEdit*>("EdEssai"), Qt::Key_Escape);
    });
    EXPECT_EQ(CreerFicheSelect(FrmEssai), QDialog::Rejected);
}

TEST(CreerFicheSelect, AWindowThatFailsToBuildReportsAndRethrows) {
    TempHome t;
    QPointer<TFrmEssai> inst;
    EXPECT_THROW(
        CreerFicheSelect(inst, []() -> TFrmEssai* { throw std::runtime_error("Fenêtre impossible"); }),
        std::runtime_error);
    EXPECT_TRUE(inst.isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Standard);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Fenêtre impossible");
}

TEST(DonnerFocus, StopsAtAHiddenPageOfAPager) {
    QWidget w;
    auto* tabs = new QTabWidget(&w);
    auto* page1 = new QWidget;
    auto* page2 = new QWidget;
    auto* onPage1 = new QLineEdit(page1);
    auto* onPage2 = new QLineEdit(page2);
    auto* box = new QWidget(page1);
    auto* inBox = new QLineEdit(box);
    tabs->addTab(page1, "Un");
    tabs->addTab(page2, "Deux");
    w.show();
    box->hide();
    onPage1->setFocus();
    DonnerFocus(onPage2);
    EXPECT_EQ(w.focusWidget(), onPage1);
    EXPECT_EQ(tabs->currentIndex(), 0);
    DonnerFocus(inBox);
    EXPECT_TRUE(box->isVisible()) << "the parents are made visible";
    EXPECT_EQ(w.focusWidget(), inBox);
}

TEST(SmallHelpers, ChaineDansListeAndControleSIREN) {
    EXPECT_TRUE(ChaineDansListe("fa", {"DV", "FA"}));
    EXPECT_TRUE(ChaineDansListe("équipe", {"ÉQUIPE"}));
    EXPECT_FALSE(ChaineDansListe("AV", {"DV", "FA"}));
    EXPECT_FALSE(ChaineDansListe("", {}));

    struct Case {
        const char* text;
        bool ok;
    } cases[] = {
        {"732829320", true},  {"552100554", true},   {"", true},
        {"   ", true},        {" 732829320 ", true}, {"732829321", false},
        {"732829329", false}, {"73282932", false},   {"732829320XYZ", false},
        {"73282932A", false}, {"7328293200", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ControleSIREN(c.text), c.ok) << c.text;
    // any other last digit than the check digit is refused
    for (char d = '0'; d <= '9'; ++d)
        EXPECT_EQ(ControleSIREN(QString("73282932") + d), d == '0') << d;
}

TEST(WaitingWindows, GuardShowsThenFreesAndRestoresTheCursorOnError) {
    QPointer<TFrmAttenteBase> seen;
    try {
        AttenteGuard g(TFenetreAttente::Validation, "Sauvegarde en cours....");
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FrmAttenteValidation")
                seen = qobject_cast<TFrmAttenteBase*>(w);
        ASSERT_FALSE(seen.isNull());
        EXPECT_TRUE(seen->isVisible());
        EXPECT_EQ(seen->windowTitle(), "Veuillez patienter quelques instants ...");
        EXPECT_EQ(seen->findChild<QLabel*>("LblAttente")->text(), "Sauvegarde en cours....");
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("échec");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(seen.isNull());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    EXPECT_EQ(TFrmAttParam().findChild<QLabel*>("LblAttente")->text(),
              "Enregistrement de votre paramétrage...");
    EXPECT_EQ(TFrmAttenteMaj().windowTitle(), "Vérification mise à jour...");
}

TEST(WaitingWindows, BarAndAnnuler_OnlyWhenAskedAndAboveTheModalWindow) {
    auto trouver = [] {
        TFrmAttenteBase* seen = nullptr;
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == "FrmAttenteValidation" && w->isVisible())
                seen = qobject_cast<TFrmAttenteBase*>(w);
        return seen;
    };
    {
        AttenteGuard g(TFenetreAttente::Validation, "Une étape");
        ASSERT_NE(trouver(), nullptr);
        EXPECT_EQ(trouver()->PbProgression(), nullptr);
        EXPECT_EQ(trouver()->BtnAnnuler(), nullptr);
        g.setProgression(1); // nothing to move
        EXPECT_FALSE(g.annulee());
    }
    TForm modale;
    modale.resize(300, 200); // a window of no size never shows, modal or not
    bool vu = false;
    QTimer::singleShot(0, [&] {
        vu = true;
        AttenteGuard g(TFenetreAttente::Validation, "Document 1", {3, true, 600});
        TFrmAttenteBase* w = trouver();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), &modale);
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->width(), 600);
        ASSERT_NE(w->PbProgression(), nullptr);
        EXPECT_EQ(w->PbProgression()->maximum(), 3);
        g.setProgression(2);
        EXPECT_EQ(w->PbProgression()->value(), 2);
        EXPECT_FALSE(g.annulee());
        ASSERT_NE(w->BtnAnnuler(), nullptr);
        EXPECT_EQ(w->BtnAnnuler()->text(), "Annuler");
        w->BtnAnnuler()->click();
        EXPECT_TRUE(g.annulee());
        EXPECT_FALSE(w->BtnAnnuler()->isEnabled());
        modale.reject();
    });
    modale.exec();
    EXPECT_TRUE(vu);
    EXPECT_EQ(trouver(), nullptr);
}

#include "FormOpenerTest.moc"

TEST(ErreurZoneNonRenseignee, ABlankFieldIsReportedAndEmptied) {
    TempHome t;
    TClientDataSet cds;
    TField& nom = cds.CreateField("CLI_RAISOC", TFieldType::ftString, 60);
    nom.SetDisplayLabel("Raison sociale");
    cds.CreateDataSet();
    cds.Append();
    nom.SetAsString("   ");
    EXPECT_TRUE(ErreurZoneNonRenseignee(nom));
    EXPECT_EQ(nom.AsString(), "");
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_EQ(MessageSeam::shown()[0].text, "La zone \"Raison sociale\" n'a pas été renseignée");
    nom.SetAsString(" Dupont ");
    EXPECT_FALSE(ErreurZoneNonRenseignee(nom));
    EXPECT_EQ(nom.AsString(), " Dupont ");
    EXPECT_EQ(MessageSeam::shown().size(), 1);
}

namespace {
// A window whose key handling fails: F2 aborts silently, F3 meets an error.
class TFrmToucheEnErreur : public TForm {
public:
    TFrmToucheEnErreur() {
        RegleTouche([this](QKeyEvent* e) {
            ++seen;
            if (e->key() == Qt::Key_F2)
                throw EAbort();
            if (e->key() == Qt::Key_F3)
                throw std::runtime_error("Touche impossible");
            return false;
        });
        edit = new QLineEdit(this);
    }
    QLineEdit* edit;
    int seen = 0;
};
} // namespace

TEST(KeyPreview, AnErrorInTheWindowsKeyHandlingNeverCrossesTheEventLoop) {
    TempHome t;
    TFrmToucheEnErreur w;
    w.show();
    QTest::keyClick(w.edit, Qt::Key_F2);
    EXPECT_TRUE(MessageSeam::shown().isEmpty()) << "a silent abort shows nothing";
    QTest::keyClick(w.edit, Qt::Key_F3);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].kind, MessageSeam::Kind::Erreur);
    EXPECT_EQ(MessageSeam::shown()[0].text, "Touche impossible");
    QTest::keyClicks(w.edit, "ok");
    EXPECT_EQ(w.edit->text(), "ok") << "the window goes on working";
    QTest::keyClick(&w, Qt::Key_F3); // straight to the window after a key the edit took
    EXPECT_EQ(MessageSeam::shown().size(), 2);
    // a key that the edit ignores climbs to the window, and the window still looks at it once
    w.seen = 0;
    QTest::keyClick(w.edit, Qt::Key_F4);
    QTest::keyClick(w.edit, Qt::Key_F4);
    EXPECT_EQ(w.seen, 2);
}

// A window is opened by its name only once its subsystem registered it; removing the opener
// disables it again.
TEST(Ouvreurs, AWindowOpensByNameOnlyWhileItsOpenerIsRegistered) {
    ScopedContext contexte;
    EXPECT_FALSE(OuvreurDisponible("TFrmClients"));
    EXPECT_FALSE(OuvrirFenetre("TFrmClients"));
    int ouvertures = 0;
    EnregistrerOuvreur("TFrmClients", [&](QWidget*) { ++ouvertures; });
    EXPECT_TRUE(OuvreurDisponible("TFrmClients"));
    EXPECT_TRUE(OuvrirFenetre("TFrmClients"));
    EXPECT_EQ(ouvertures, 1);
    EnregistrerOuvreur("TFrmClients", {});
    EXPECT_FALSE(OuvrirFenetre("TFrmClients"));
    EXPECT_EQ(ouvertures, 1);
}

// A window opened on its caller's data gets it typed; opened by its name alone it gets nothing, and
// a plain opener ignores what it is given.
TEST(Ouvreurs, AnOpenerTakesWhatItsCallerPasses) {
    ScopedContext contexte;
    struct Module {
        int n = 0;
    };
    Module module{7};
    std::vector<int> vus;
    EnregistrerOuvreur<Module>("TFrmFiche", [&](QWidget*, Module* m) { vus.push_back(m ? m->n : -1); });
    EXPECT_TRUE(OuvrirFenetre("TFrmFiche", module));
    EXPECT_TRUE(OuvrirFenetre("TFrmFiche"));
    EXPECT_EQ(vus, (std::vector<int>{7, -1}));
    int autre = 3;
    EXPECT_THROW(OuvrirFenetre("TFrmFiche", autre), std::logic_error) << "data of another type";
    int ouvertures = 0;
    EnregistrerOuvreur("TFrmListe", [&](QWidget*) { ++ouvertures; });
    EXPECT_TRUE(OuvrirFenetre("TFrmListe", module));
    EXPECT_EQ(ouvertures, 1);
    EnregistrerOuvreur<Module>("TFrmFiche", {});
    EXPECT_FALSE(OuvreurDisponible("TFrmFiche"));
}
