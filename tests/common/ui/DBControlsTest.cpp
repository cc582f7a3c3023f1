/*
 * Exercises data-aware controls against in-memory datasets: a date picker, a numeric edit and a
 * lookup box. The date and amount tests share a bound form, type into a control, move the focus
 * away and then look at the field, the focus and the messages shown. The lookup test binds one box
 * to two datasets, a list to choose from and a row to write to, and moves between rows to see the
 * box follow.
 */
#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {
// The window is declared after the dataset and its source, so it is destroyed first, taking the
// bound controls with it. The controls are created without a parent and get one when the layout
// adds them.
struct BoundForm {
    TClientDataSet cds;
    TDataSource ds;
    QWidget w;
    TDBPlannerDatePicker* date = new TDBPlannerDatePicker;
    TDBAdvEdit* montant = new TDBAdvEdit;
    TAdvEdit* autre = new TAdvEdit;
    BoundForm() {
        cds.CreateField("DF_DATE", TFieldType::ftDate);
        cds.CreateField("MONTANT", TFieldType::ftFloat);
        cds.CreateDataSet();
        cds.Append();
        cds.FieldByName("DF_DATE").SetValue(QDate(2024, 5, 1));
        cds.Post();
        ds.SetDataSet(&cds);
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(date);
        layout->addWidget(montant);
        layout->addWidget(autre);
        date->SetDataField(&ds, "DF_DATE");
        date->OnKeyPress = [this](QChar& k) { DateKey(k, date); };
        // An empty text skips the check, which would refuse it as a bad date; leaving the picker
        // blank is therefore allowed.
        date->OnExit = [this] {
            if (!date->text().trimmed().isEmpty())
                ControleDate(date->text(), date);
        };
        montant->setEditType(TAdvEditType::etFloat);
        montant->setTypeSaisie(TSaisie::fsNumerique);
        montant->MaxValue = 600;
        montant->SetDataField(&ds, "MONTANT");
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
    // Selecting the old text first makes the keys replace it. Moving the focus triggers the exit
    // check and the write, and the short wait runs the event loop so that the outcome has settled
    // before the caller looks.
    void typeAndLeave(QLineEdit* e, const QString& keys) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, keys);
        autre->setFocus(Qt::TabFocusReason);
        QTest::qWait(5);
    }
};
} // namespace

TEST(DataAwareDatePicker, TypedDateIsCompletedThenWrittenToTheField) {
    TempHome t;
    // Fixes today in 2026, because a date typed without a year takes the current one: "1/1"
    // becomes 01/01/2026.
    ScopedMember horloge(AppContext.fixedNow, QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    BoundForm f;
    EXPECT_EQ(f.date->text(), "01/05/2024");
    f.typeAndLeave(f.date, "1/1");
    EXPECT_EQ(f.cds.FieldByName("DF_DATE").Value().toDate(), QDate(2026, 1, 1));
    EXPECT_EQ(f.date->text(), "01/01/2026");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());

    // The key filter adds the separators, giving 31/02/2024, but that day does not exist, so the
    // exit check refuses it and the field keeps the previous date.
    f.typeAndLeave(f.date, "31022024");
    EXPECT_EQ(f.date->text(), "31/02/2024");
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, "La date saisie est incorrecte, veuillez vérifier votre saisie");
    EXPECT_EQ(f.cds.FieldByName("DF_DATE").Value().toDate(), QDate(2026, 1, 1))
        << "a refused date is not written";
    EXPECT_EQ(QApplication::focusWidget(), f.date);
}

TEST(DataAwareEdit, ValueAboveTheHighestIsNotWritten) {
    TempHome t;
    BoundForm f;
    // The comma is the decimal separator, so this is 600.5, just above the maximum of 600; the
    // field, never filled, stays null.
    f.typeAndLeave(f.montant, "600,5");
    EXPECT_TRUE(f.cds.FieldByName("MONTANT").IsNull());
    EXPECT_EQ(QApplication::focusWidget(), f.montant);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    // The limit itself is accepted.
    f.typeAndLeave(f.montant, "600");
    EXPECT_EQ(f.cds.FieldByName("MONTANT").AsFloat(), 600.0);
}

TEST(LookupComboBox, ShowsTheListAndWritesTheChosenKey) {
    TClientDataSet civ;
    civ.CreateField("CODE_CIV", TFieldType::ftString, 5);
    civ.CreateField("LIB_CIV", TFieldType::ftString, 30);
    civ.CreateDataSet();
    for (auto [code, lib] : {std::pair{"M", "Monsieur"}, {"MME", "Madame"}, {"SARL", "Société"}}) {
        civ.Append();
        civ.FieldByName("CODE_CIV").SetValue(QString(code));
        civ.FieldByName("LIB_CIV").SetValue(QString(lib));
        civ.Post();
    }
    TDataSource civSource;
    civSource.SetDataSet(&civ);

    TClientDataSet cli;
    cli.CreateField("COD_CIV", TFieldType::ftString, 5);
    cli.CreateDataSet();
    for (const char* c : {"MME", "SARL"}) {
        cli.Append();
        cli.FieldByName("COD_CIV").SetValue(QString(c));
        cli.Post();
    }
    cli.First();
    TDataSource cliSource;
    cliSource.SetDataSet(&cli);

    TSDBLookupComboBox box;
    box.setObjectName("CbxCivilite");
    box.SetListSource(&civSource, "CODE_CIV", "LIB_CIV");
    box.SetDataField(&cliSource, "COD_CIV");
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentText(), "Madame");
    // Moving the bound row is enough to change the box from MME to SARL.
    cli.Next();
    EXPECT_EQ(box.currentText(), "Société");

    // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
    // hand. The current row is the second one, which goes from SARL to M.
    box.setCurrentIndex(0);
    emit box.activated(0);
    EXPECT_EQ(cli.FieldByName("COD_CIV").AsString(), "M");
    cli.Post();
    // The first row still reads MME, which shows that the choice went to the second row alone.
    cli.First();
    EXPECT_EQ(box.currentText(), "Madame");
    EXPECT_EQ(box.placeholderText(), "");

    // a stored code the list no longer has shows as stored, and chooses nothing
    cli.Edit();
    cli.FieldByName("COD_CIV").SetValue(QStringLiteral("EARL"));
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.placeholderText(), "EARL");
    EXPECT_FALSE(box.KeyValue().isValid());
}
