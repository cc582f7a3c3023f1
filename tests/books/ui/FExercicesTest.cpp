#include "books/ui/FExercices.h"
#include "books/core/MExercice.h"
#include "books/ui/FAjoutModEx.h"
#include "books/ui/FSelExercice.h"
#include "books/ui/ServicesLivresFenetres.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Accueil : IServicesPrincipale {
    int actualisations = 0;
    void ActualiserAccueil() override { ++actualisations; }
};

// The periods window on a real database with the company's settings.
struct Fenetre {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    std::shared_ptr<Accueil> accueil = std::make_shared<Accueil>();
    ScopedMember<std::shared_ptr<IServicesPrincipale>> principale{AppContext.servicesPrincipale, accueil};
    std::unique_ptr<TFrmExercices> frm;

    Fenetre() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ParamGene->SetCalculAuto(true);
        ParamGene->SetConfAnnulation(false);
    }
    static void periode(int id, const char* debut, const char* fin, const char* cloture = "F",
                        const char* defaut = "F") {
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (:ID, :DEB, :FIN, :CLO, :DEF, 'M')",
                    {{"ID", id},
                     {"DEB", QDate::fromString(QString::fromLatin1(debut), Qt::ISODate)},
                     {"FIN", QDate::fromString(QString::fromLatin1(fin), Qt::ISODate)},
                     {"CLO", QString::fromLatin1(cloture)},
                     {"DEF", QString::fromLatin1(defaut)}});
    }
    void ouvrir() {
        frm = std::make_unique<TFrmExercices>();
        frm->show();
        frm->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frm.get()));
        MessageSeam::clear();
    }
    template <class T> T* w(const char* nom) const {
        T* t = frm->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(t, nullptr) << nom;
        return t;
    }
    bool actif(const char* nom) const { return w<QWidget>(nom)->isEnabled(); }
    TDataSet& qr() const { return *frm->MdExercice()->QrExercice; }
    // The grid's column of a "T"/"F" flag, row by row.
    QStringList colonne(int c) const {
        QStringList v;
        auto* m = w<QTableView>("DbgExercice")->model();
        for (int r = 0; r < m->rowCount(); ++r)
            v << m->index(r, c).data().toString();
        return v;
    }
};

template <class T> T* dans(QWidget* fenetre, const char* nom) {
    T* t = fenetre->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}

// The modal window driven is made the active one, as the user's would be.
void activer(QWidget* fenetre) {
    fenetre->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(fenetre));
}

QString focus(QWidget* fenetre) {
    return fenetre->focusWidget() ? fenetre->focusWidget()->objectName() : QString();
}

void taper(QWidget* fenetre, const char* nom, const QString& texte) {
    auto* e = dans<TPlannerDatePicker>(fenetre, nom);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
}

TEST(TFrmExercices, ListsNewestFirstAndButtonsFollowThePeriod) {
    Fenetre f;
    Fenetre::periode(1, "2023-01-01", "2023-12-31", "T");
    Fenetre::periode(2, "2024-01-01", "2024-12-31", "F", "T");
    f.ouvrir();
    EXPECT_EQ(f.frm->windowTitle(), "Exercices comptable");
    EXPECT_EQ(f.colonne(0), (QStringList{"2", "1"}));
    EXPECT_EQ(f.colonne(1), (QStringList{"01/01/2024", "01/01/2023"}));
    EXPECT_EQ(f.colonne(3), (QStringList{"F", "T"}));
    // On the open period, first row.
    EXPECT_TRUE(f.actif("BtnModifier"));
    EXPECT_FALSE(f.actif("BtnFirst"));
    EXPECT_FALSE(f.actif("BtnPrec"));
    EXPECT_TRUE(f.actif("BtnSuiv"));
    // An open period is closed from here; its files are written again only once closed.
    EXPECT_TRUE(f.actif("BtnCloturer"));
    EXPECT_FALSE(f.actif("BtnGenerer"));
    EXPECT_TRUE(f.frm->ActCloturer->isEnabled());
    // On the closed one, last row: no modification, and a double click says why.
    f.w<QPushButton>("BtnLast")->click();
    EXPECT_FALSE(f.actif("BtnModifier"));
    EXPECT_FALSE(f.frm->ActModifier->isEnabled());
    EXPECT_TRUE(f.actif("BtnFirst"));
    EXPECT_FALSE(f.actif("BtnLast"));
    EXPECT_FALSE(f.actif("BtnCloturer"));
    EXPECT_FALSE(f.frm->ActCloturer->isEnabled());
    EXPECT_TRUE(f.actif("BtnGenerer"));
    f.frm->DbgExerciceDblClick();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Vous ne pouvez pas modifier les éléments d'un exercice clôturé"});
}

TEST(TFrmExercices, EmptyListDisablesEverythingButCreer) {
    Fenetre f;
    f.ouvrir();
    for (const char* nom :
         {"BtnModifier", "BtnCloturer", "BtnGenerer", "BtnFirst", "BtnPrec", "BtnSuiv", "BtnLast"})
        EXPECT_FALSE(f.actif(nom)) << nom;
    EXPECT_TRUE(f.actif("BtnCreer"));
    // A double click on the empty grid creates; closing the dialog drops the new period.
    QString numero;
    inNextModal([&](QWidget* d) {
        numero = dans<QLabel>(d, "DBTxtID")->text();
        dans<QPushButton>(d, "BtnFermer")->click();
    });
    QTest::mouseDClick(f.w<QTableView>("DbgExercice")->viewport(), Qt::LeftButton);
    EXPECT_EQ(numero, "1");
    EXPECT_TRUE(f.qr().IsEmpty());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM EXERCICES").toInt(), 0);
}

TEST(TFrmExercices, CreerSavesANewDefaultPeriodAndTheGridShowsOneDefault) {
    Fenetre f;
    Fenetre::periode(1, "2024-01-01", "2024-12-31", "F", "T");
    f.ouvrir();
    EXPECT_FALSE(AppContext.principale.WMajTdB);
    QString debut, fin, titre;
    inNextModal([&](QWidget* d) {
        titre = d->windowTitle();
        debut = dans<TPlannerDatePicker>(d, "EdDateDeb")->text();
        fin = dans<TPlannerDatePicker>(d, "EdDateFin")->text();
        dans<QCheckBox>(d, "CbxExeDefault")->click();
        dans<QRadioButton>(d, "RGPer_Calc_1")->click();
        dans<QPushButton>(d, "BtnEnregistrer")->click();
    });
    f.w<QPushButton>("BtnCreer")->click();
    EXPECT_EQ(titre, "Période");
    EXPECT_EQ(debut, "01/01/2025");
    EXPECT_EQ(fin, "31/12/2025");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(
        ValeurSql("SELECT LIST(ID || EX_DEFAULT || PER_CALC) FROM (SELECT * FROM EXERCICES ORDER BY ID)")
            .toString(),
        "1FM,2TT");
    EXPECT_EQ(f.colonne(4), (QStringList{"T", "F"}));
    EXPECT_EQ(f.qr().FieldByName("ID").AsInteger(), 2);
    EXPECT_TRUE(AppContext.principale.WMajTdB);
    // Closing with a change refreshes the home page.
    f.w<QPushButton>("BtnFermer")->click();
    EXPECT_FALSE(f.frm->isVisible());
    EXPECT_EQ(f.accueil->actualisations, 1);
}

TEST(TFrmExercices, RefusedSaveKeepsTheDialogOpenOnTheFaultyControl) {
    Fenetre f;
    Fenetre::periode(1, "2024-01-01", "2024-12-31");
    f.ouvrir();
    QStringList messages;
    QString focusPerCalc, focusDate;
    bool ouvertApres = false;
    inNextModal([&](QWidget* d) {
        activer(d);
        // No calculation period chosen.
        dans<QPushButton>(d, "BtnEnregistrer")->click();
        focusPerCalc = focus(d);
        // A start on the other period's last day.
        dans<QRadioButton>(d, "RGPer_Calc_0")->click();
        taper(d, "EdDateDeb", QStringLiteral("31/12/2024"));
        dans<QPushButton>(d, "BtnEnregistrer")->click();
        focusDate = focus(d);
        messages = shownTexts(MessageSeam::Kind::Erreur);
        ouvertApres = d->isVisible();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    f.w<QPushButton>("BtnCreer")->click();
    EXPECT_EQ(messages,
              (QStringList{"Le choix de la période de calcul des cotisations est obligatoire",
                           "Le chevauchement de dates est interdit, veuillez vérifier votre saisie."}));
    EXPECT_EQ(focusPerCalc, "RGPer_Calc_0");
    EXPECT_EQ(focusDate, "EdDateDeb");
    EXPECT_TRUE(ouvertApres);
    // Escape dropped the new period.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM EXERCICES").toInt(), 1);
    EXPECT_EQ(f.qr().RecordCount(), 1);
    EXPECT_FALSE(f.qr().UpdatesPending());
}

TEST(TFrmExercices, CancelAsksFirstWhenTheSettingSaysSo) {
    Fenetre f;
    Fenetre::periode(1, "2024-01-01", "2024-12-31");
    ParamGene->SetConfAnnulation(true);
    f.ouvrir();
    bool ouvertApresNon = false;
    inNextModal([&](QWidget* d) {
        dans<QRadioButton>(d, "RGPer_Calc_1")->click();
        dans<QPushButton>(d, "BtnAnnuler")->click(); // "Non": nothing happens
        ouvertApresNon = d->isVisible();
        MessageSeam::queueAnswer(true);
        dans<QPushButton>(d, "BtnAnnuler")->click();
    });
    f.w<QPushButton>("BtnModifier")->click();
    EXPECT_TRUE(ouvertApresNon);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).size(), 2);
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk, "Etes-vous certain de vouloir annuler cette saisie ?"));
    EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES WHERE ID = 1").toString(), "M");
    EXPECT_EQ(f.qr().FieldByName("PER_CALC").AsString(), "M");
    EXPECT_EQ(f.qr().State(), TDataSetState::dsBrowse);
}

TEST(TFrmExercices, CannotCloseWhileNoPeriodIsOpen) {
    Fenetre f;
    Fenetre::periode(1, "2024-01-01", "2024-12-31", "T");
    f.ouvrir();
    QTest::keyClick(f.frm.get(), Qt::Key_Escape);
    f.frm->close();
    EXPECT_TRUE(f.frm->isVisible());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur).size(), 2);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Erreur, "<B>fermeture de la page impossible</B>"));
    // Closing unchanged asks for no refresh.
    Fenetre::periode(2, "2025-01-01", "2025-12-31");
    f.w<QPushButton>("BtnFermer")->click();
    EXPECT_FALSE(f.frm->isVisible());
    EXPECT_EQ(f.accueil->actualisations, 0);
}

TEST(TFrmSelExercice, ValiderGivesTheChosenOpenPeriodAnnulerLeavesTheOutputs) {
    Fenetre f;
    Fenetre::periode(1, "2023-01-01", "2023-12-31", "T");
    Fenetre::periode(2, "2024-01-01", "2024-12-31");
    Fenetre::periode(3, "2025-01-01", "2025-12-31");
    int lignes = 0;
    inNextModal([&](QWidget* d) {
        lignes = dans<QTableView>(d, "DbgExercice")->model()->rowCount();
        activer(d);
        dans<QPushButton>(d, "BtnLast")->click();
        dans<QTableView>(d, "DbgExercice")->setFocus();
        QTest::keyClick(d, Qt::Key_Return);
    });
    int id = 0;
    QDate debut, fin;
    ASSERT_TRUE(SelectExercice(id, debut, fin));
    EXPECT_EQ(lignes, 2);
    EXPECT_EQ(id, 3);
    EXPECT_EQ(debut, QDate(2025, 1, 1));
    EXPECT_EQ(fin, QDate(2025, 12, 31));

    inNextModal([](QWidget* d) {
        activer(d);
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(SelectExercice(id, debut, fin));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(debut, QDate(2025, 1, 1));
}

TEST(ServicesLivresFenetres, InstallerRegistersThePickerAndThePeriodsWindow) {
    Fenetre f;
    Fenetre::periode(1, "2024-01-01", "2024-12-31");
    EXPECT_FALSE(OuvreurDisponible("TFrmExercices"));
    InstallerServicesLivresFenetres();
    EXPECT_TRUE(OuvreurDisponible("TFrmExercices"));

    inNextModal([](QWidget* d) { dans<QPushButton>(d, "BtnValider")->click(); });
    int id = 0;
    QDate debut, fin;
    EXPECT_TRUE(ServicesLivres().SelectExercice(id, debut, fin));
    EXPECT_EQ(id, 1);

    QString titre;
    inNextModal([&](QWidget* d) {
        titre = d->windowTitle();
        dans<QPushButton>(d, "BtnFermer")->click();
    });
    EXPECT_TRUE(OuvrirFenetre("TFrmExercices"));
    EXPECT_EQ(titre, "Exercices comptable");
}

} // namespace
