// The list of the invoices with a tourist tax: which invoices it shows for each state of its
// boxes and for an entity, its period checks, and the tax of one invoice shown read only.
#include "Fixture.h"
#include "common/ui/PlannerDatePicker.h"
#include "contributions/ui/FLstFacturesTS.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/TParamGeneraux.h"
#include "support/MessageSeamHelpers.h"
#include "support/ui/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// An invoice (or another document) in the state "VRA" (DF_VALIDE, DF_REGLEE, DF_ANNULEE), with a
// tourist-tax row of the amounts given unless both are negative.
void document(const char* type, const char* numero, const char* etat, double taxe, double additionnelle,
              const QDate& date = QDate(2024, 3, 10), const char* entite = "") {
    const QString e = QString::fromLatin1(etat);
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, CLI_RAISOC, DF_MONTANT, DF_DATE, "
                "DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_DEBOURS, ENTITE_RAISOC) VALUES (:N, :T, 1, 'CL001', "
                "'Dupont', 100, :D, :V, :R, :A, 'F', :ENT)",
                {{"N", QString::fromLatin1(numero)},
                 {"T", QString::fromLatin1(type)},
                 {"D", QDateTime(date, QTime(0, 0))},
                 {"V", e.mid(0, 1)},
                 {"R", e.mid(1, 1)},
                 {"A", e.mid(2, 1)},
                 {"ENT", QString::fromUtf8(entite)}});
    if (taxe < 0 && additionnelle < 0)
        return;
    ExecuterSql("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, REGLEE, NB_ADULTES, NB_MOINS_18, "
                "NB_SAISONNIER, NB_URGENCE, NB_AUTRES_EXO, MNT_TS, MNT_TOT_TS, MNT_TAXE_ADITIONNELLE) VALUES "
                "(:N, :T, 1, 'F', 4, 1, 0, 0, 0, 1.5, :TS, :ADD)",
                {{"N", QString::fromLatin1(numero)},
                 {"T", QString::fromLatin1(type)},
                 {"TS", taxe},
                 {"ADD", additionnelle}});
}

struct LstFacturesTS : ::testing::Test {
    Exercice2024 ex{QDateTime(QDate(2024, 4, 20), QTime(9, 0))};
    void SetUp() override {
        EcrireParametresValides();
        CreerObjetsParametres();
        MessageSeam::clear();
        document("FA", "FA-B", "FFF", 6, 0);                         // draft
        document("FA", "FA-V", "TFF", 0, 0.6);                       // validated, only the additional tax
        document("FA", "FA-R", "TTF", 6, 0.6);                       // paid
        document("FA", "FA-A", "TFT", 6, 0);                         // cancelled
        document("FA", "FA-ZERO", "TFF", 0, 0);                      // a tax row of nothing
        document("FA", "FA-SANS", "TFF", -1, -1);                    // no tax row
        document("AV", "AV-1", "TFF", 6, 0);                         // a credit note, never here
        document("FA", "FA-2023", "TTF", 6, 0, QDate(2023, 12, 31)); // before the year
    }
};

// The numbers the grid shows, sorted.
QString numeros(TFrmLstFacturesTS& w) {
    QStringList r;
    QAbstractItemModel* m = w.DbgFD->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->data(m->index(i, 0)).toString();
    r.sort();
    return r.join(QLatin1Char(' '));
}

} // namespace

TEST_F(LstFacturesTS, EachStateOfTheBoxesListsItsInvoicesWithATax) {
    TFrmLstFacturesTS w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.EdDateDebut->text(), "01/01/2024");
    EXPECT_EQ(w.EdDateFin->text(), "31/12/2024");
    EXPECT_TRUE(w.CbxToutesLesFactures->isChecked());
    for (QCheckBox* c : {w.CbxFacturesReglees, w.CbxFacturesValidees, w.CbxFacturesAnnulees, w.CbxFacturesNonReglees})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    // The boxes clicked one after the other from the start, each with what the list then shows
    // and which boxes are then ticked (toutes, réglées, validées, annulées, non réglées).
    const struct {
        const char* clic;
        const char* vus;
        const char* cochees;
    } etapes[] = {
        // Unticked with no other box: neither paid, validated nor cancelled.
        {"CbxToutesLesFactures", "FA-B", "-----"},
        {"CbxFacturesValidees", "FA-V", "--V--"},
        {"CbxFacturesReglees", "FA-R", "-RV--"},
        {"CbxFacturesAnnulees", "FA-A", "--VA-"},
        {"CbxFacturesAnnulees", "FA-V", "--V--"},
        {"CbxFacturesReglees", "FA-R", "-RV--"},
        {"CbxFacturesReglees", "FA-V", "--V--"},
        {"CbxFacturesNonReglees", "FA-A FA-B FA-V", "----N"},
        {"CbxFacturesNonReglees", "FA-B", "-----"},
        {"CbxToutesLesFactures", "FA-A FA-B FA-R FA-V", "T----"},
    };
    for (const auto& e : etapes) {
        SCOPED_TRACE(e.clic);
        w.findChild<QCheckBox*>(QLatin1String(e.clic))->click();
        EXPECT_EQ(numeros(w), e.vus);
        QString cochees;
        const std::pair<QCheckBox*, char> boites[] = {{w.CbxToutesLesFactures, 'T'},
                                                      {w.CbxFacturesReglees, 'R'},
                                                      {w.CbxFacturesValidees, 'V'},
                                                      {w.CbxFacturesAnnulees, 'A'},
                                                      {w.CbxFacturesNonReglees, 'N'}};
        for (const auto& [c, lettre] : boites)
            cochees += c->isChecked() ? QLatin1Char(lettre) : QLatin1Char('-');
        EXPECT_EQ(cochees, e.cochees);
    }
    // A paid invoice's "validées" cannot be unticked: the list of paid invoices is of validated ones.
    w.CbxToutesLesFactures->click();
    w.CbxFacturesReglees->click();
    EXPECT_FALSE(w.CbxFacturesValidees->isEnabled());
    EXPECT_FALSE(w.CbxFacturesNonReglees->isEnabled());
    // The rows in the colours of their state.
    w.CbxFacturesReglees->click();
    w.CbxFacturesNonReglees->click();
    EXPECT_EQ(numeros(w), "FA-A FA-B FA-V");
    QAbstractItemModel* m = w.DbgFD->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        const QString n = m->data(m->index(i, 0)).toString();
        const QColor c = m->data(m->index(i, 0), Qt::ForegroundRole).value<QBrush>().color();
        const QString attendu = n == "FA-V" ? "#009d4f" : n == "FA-B" ? "#e7128e" : "#185a9c";
        EXPECT_EQ(c.name(), attendu) << n.toStdString();
    }
    EXPECT_TRUE(MessageSeam::shown().isEmpty()) << MessageSeam::shown().value(0).text.toStdString();
}

TEST_F(LstFacturesTS, TheSearchChecksItsPeriodAndKeepsToIt) {
    TFrmLstFacturesTS w;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(numeros(w), "FA-A FA-B FA-R FA-V");
    const struct {
        const char* debut;
        const char* fin;
        const char* message; // none: accepted
        const char* focus;
    } cas[] = {
        {"", "31/12/2024", "La date de début de période est obligatoire, veuillez vérifier votre saisie",
         "EdDateDebut"},
        {"01/01/2024", "", "La date de fin de période est obligatoire, veuillez vérifier votre saisie", "EdDateFin"},
        {"01/04/2024", "31/03/2024", "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie",
         "EdDateFin"},
        {"01/01/2023", "31/12/2023", nullptr, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.debut + std::string(" - ") + c.fin);
        MessageSeam::clear();
        w.EdDateDebut->setText(QString::fromLatin1(c.debut));
        w.EdDateFin->setText(QString::fromLatin1(c.fin));
        w.BtnRechercher->click();
        if (c.message) {
            EXPECT_EQ(MessageSeam::shown().value(0).text, QString::fromUtf8(c.message));
            ASSERT_TRUE(QApplication::focusWidget());
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focus);
            EXPECT_EQ(numeros(w), "FA-A FA-B FA-R FA-V") << "the list is left as it was";
        } else {
            EXPECT_TRUE(MessageSeam::shown().isEmpty()) << MessageSeam::shown().value(0).text.toStdString();
            EXPECT_EQ(numeros(w), "FA-2023");
        }
    }
    // A period without any: nothing to move to, nothing to show.
    w.EdDateDebut->setText("01/01/2022");
    w.EdDateFin->setText("31/12/2022");
    w.BtnRechercher->click();
    EXPECT_EQ(numeros(w), "");
    for (QPushButton* b : {w.Navigation.first, w.Navigation.prec, w.Navigation.suiv, w.Navigation.last, w.BtnVisualiser})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

TEST_F(LstFacturesTS, AnEntityWithAnApostropheKeepsItsOwnInvoices) {
    ParamGene->SetMultiEntites(true);
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('L''Atelier')");
    document("FA", "FA-ATELIER", "TTF", 3, 0, QDate(2024, 5, 2), "L'Atelier");
    TFrmLstFacturesTS w;
    EXPECT_TRUE(w.EdEntite->isVisibleTo(&w));
    EXPECT_EQ(w.EdEntite->currentText(), "TOUTES");
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(numeros(w), "FA-A FA-ATELIER FA-B FA-R FA-V");
    w.EdEntite->setCurrentText("L'Atelier");
    w.BtnRechercher->click();
    EXPECT_EQ(numeros(w), "FA-ATELIER");
}

TEST_F(LstFacturesTS, ViewShowsTheInvoicesTaxReadOnlyOrSaysThereIsNone) {
    TFrmLstFacturesTS w;
    w.show();
    QApplication::processEvents();
    ASSERT_TRUE(w.BtnVisualiser->isEnabled()) << numeros(w).toStdString() << MessageSeam::shown().value(0).text.toStdString();
    // The latest first: all four are of 10/03/2024, so by number, FA-V first.
    EXPECT_EQ(w.DbgFD->model()->data(w.DbgFD->model()->index(0, 0)).toString(), "FA-V");
    w.Navigation.last->click();
    EXPECT_FALSE(w.Navigation.suiv->isEnabled());
    EXPECT_TRUE(w.Navigation.first->isEnabled());
    w.Navigation.first->click();
    bool vue = false;
    inNextModal([&vue](QWidget* d) {
        vue = true;
        EXPECT_EQ(d->objectName(), "FrmSaisieTS");
        auto* nuitees = d->findChild<QLineEdit*>("EdNuiteesAss");
        ASSERT_TRUE(nuitees);
        EXPECT_EQ(nuitees->text(), "4");
        EXPECT_TRUE(nuitees->isReadOnly() || !nuitees->isEnabled());
        QTest::keyClick(d, Qt::Key_Escape);
    });
    w.BtnVisualiser->click();
    EXPECT_TRUE(vue);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    // The tax row gone since the list was read.
    ExecuterSql("DELETE FROM TAXE_SEJOUR WHERE DF_NUM = 'FA-V'");
    w.BtnVisualiser->click();
    EXPECT_EQ(MessageSeam::shown().value(0).text, "Aucune taxe de séjour trouvée pour cette facture");
    // Nothing of the invoices was changed by looking.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM FACTDEV WHERE DF_NUM = 'FA-V' AND DF_VALIDE = 'T' AND DF_REGLEE = 'F'")
                  .toInt(),
              1);
}
