/*
 * Checks the result of a period through its windows and through its printed statement. The first
 * test goes from a click on BtnOui to either an information message or a modal TFrmResultat, whose
 * grid and totals are read inside a callback. The second fills a TResultat by hand, prepares the
 * report from it and reads the printed items by name with texteEtat. Both build BaseResultat
 * first, so the database, the module pointer and the 2024 dates are in place before a form exists.
 */
#include "books/ui/FResultat.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"
#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Members are built in the order declared, so the database comes first and the three globals are
// set before the constructor body writes parameters and rows. Keep that order when adding a
// member.
struct BaseResultat {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    BaseResultat() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        MessageSeam::clear();
    }
};

// Returns the text of the first item of that name in page order. An unknown name gives a null
// string, which fails the comparisons below because they expect some text.
QString texteEtat(const rpt::PreparedReport& p, const QString& nom) {
    for (const rpt::PreparedPage& page : p.pages)
        for (const rpt::DisplayItem& it : page.items)
            if (it.name == nom)
                return it.text;
    return {};
}

TEST(TFrmResultat, AnEmptyPeriodIsToldAndAFullOneShown) {
    BaseResultat b;
    TFrmSelectionRes sel;
    sel.show();
    sel.BtnOui->click();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"Aucune résultat pour la période définie"});
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_TYP_REC, RC_MONTANT) VALUES "
                "(1, 1, 1, '2024-02-01', 'RECETTE', 250)");
    ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_TYP_REC, RC_MONTANT) VALUES "
                "(1, 2, 1, '2024-02-02', 'PERTE', 3)");
    TFrmSelectionRes sel2;
    sel2.show();
    bool vu = false;
    // The callback is registered before the click, since a modal window holds the click until it
    // closes. It must close the window itself, and vu proves that it ran.
    inNextModal([&vu](QWidget* w) {
        auto* r = qobject_cast<TFrmResultat*>(w);
        ASSERT_NE(r, nullptr);
        vu = true;
        EXPECT_EQ(r->windowTitle(), "Résultat sur la période du 01/01/2024 au 31/12/2024");
        // the loss listed and counted
        ASSERT_EQ(r->DbgRecette->rowCount(), 2);
        EXPECT_EQ(r->DbgRecette->item(0, 0)->text(), "PERTE - Perte");
        // The loss is added, not deducted: 250 + 3 = 253,00. With no expense stored, the result is
        // the same figure.
        EXPECT_EQ(r->LblTotalRecette->text(), "253,00");
        EXPECT_EQ(r->LblResultat->text(), "253,00");
        r->BtnFermer->click();
    });
    sel2.BtnOui->click();
    EXPECT_TRUE(vu);
}

TEST(TFrmEdtResultat, EqualTotalsPrintADeficitOfZero) {
    BaseResultat b;
    struct Cas {
        double recettes, depenses;
        const char* libelle;
        const char* montant;
    };
    // The sign of receipts less expenses picks the label: 150 - 100 = 50 is a profit, 0 - 20 = -20
    // a deficit, and 100 - 100 = 0 falls on the deficit side.
    for (const Cas& c : {Cas{100, 100, "DEFICIT ", "0,00"}, Cas{150, 100, "BENEFICE ", "50,00"},
                         Cas{0, 20, "DEFICIT ", "-20,00"}}) {
        TResultat r;
        r.recettes << LigneResultat{QStringLiteral("RECETTE - Recette"), c.recettes};
        r.depenses << LigneResultat{QStringLiteral("FOURNIT - Fournitures"), c.depenses};
        r.totalRecettes = c.recettes;
        r.totalDepenses = c.depenses;
        TFrmEdtResultat etat(nullptr, r, QDate(2024, 1, 1), QDate(2024, 12, 31), false);
        const rpt::PreparedReport& p = etat.QrResultat->prepare();
        EXPECT_EQ(texteEtat(p, "LblResultat"), c.libelle);
        EXPECT_EQ(texteEtat(p, "LblMontant"), c.montant);
    }
}

} // namespace
