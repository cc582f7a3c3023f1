/*
 * Tests the link between a dataset in memory and Qt widgets: a table model for grids, binders for
 * single controls, and the error handling around event delivery. The tests start from the same
 * three articles, move or edit the dataset on one side and check the other, in both directions.
 * Typed text stays in its control until Return or a post writes it to the field. Errors raised on
 * the way are collected in a list through a handler shared by the whole program, so one set of
 * articles should be alive at a time.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Articles in memory with a data source, and the messages the controls reported.
struct Articles {
    TClientDataSet cds;
    // Declared after cds and therefore destroyed before it, while the dataset it points to still
    // exists.
    TDataSource ds;
    QStringList errors;
    Articles() {
        cds.setObjectName("CdsArticles");
        // The width of 6 is what LineEditHoldsTheFieldWidthInCharacters counts against.
        cds.CreateField("ART_CODE", TFieldType::ftString, 6).SetDisplayLabel("Code");
        cds.CreateField("ART_PU", TFieldType::ftFloat).SetDisplayFormat("### ##0.00");
        cds.CreateField("TYPE_REMISE", TFieldType::ftString, 1);
        cds.CreateField("ACTIF", TFieldType::ftString, 1);
        cds.CreateField("DATE_CREAT", TFieldType::ftDate);
        cds.CreateField("NOTE", TFieldType::ftMemo);
        // Changes the text shown, not the value stored: P reads En %, A reads Aucune and other
        // values read as empty.
        cds.FieldByName("TYPE_REMISE").OnGetText = [](TField& f, QString& text, bool) {
            text = f.AsString() == "P" ? "En %" : f.AsString() == "A" ? "Aucune" : "";
        };
        cds.CreateDataSet();
        add("A1", 1234.5, "P", "T");
        add("B2", 2, "A", "F");
        add("C3", 3, "A", "T");
        // The additions leave the cursor on C3; the tests expect to start on A1.
        cds.First();
        ds.SetDataSet(&cds);
        // The handler is global and captures this, so the destructor has to remove it; otherwise a
        // later error would write into a destroyed list. It keeps the message of a database error
        // and the UTF-8 text of other exceptions.
        DataAware::SetErrorHandler([this](const std::exception& e) {
            auto* db = dynamic_cast<const EDatabaseError*>(&e);
            errors << (db ? db->message() : QString::fromUtf8(e.what()));
        });
    }
    ~Articles() { DataAware::SetErrorHandler(nullptr); }
    // Appends and posts one row. DATE_CREAT and NOTE stay unset, which the tests of the blank date
    // and the empty memo rely on.
    void add(const char* code, double pu, const char* remise, const char* actif) {
        cds.Append();
        cds.FieldByName("ART_CODE").SetValue(code);
        cds.FieldByName("ART_PU").SetValue(pu);
        cds.FieldByName("TYPE_REMISE").SetValue(remise);
        cds.FieldByName("ACTIF").SetValue(actif);
        cds.Post();
    }
    QString code() { return cds.FieldByName("ART_CODE").AsString(); }
};

// An object whose event handler raises what it is told to.
class RaisingReceiver : public QObject {
public:
    std::function<void()> raise;
    int handled = 0;
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        // Counted before raising, so deliveries that end in an exception are included.
        ++handled;
        if (raise)
            raise();
        return true;
    }
};

// Gives the display text; a cell without display data reads as an empty string.
QString cell(QAbstractItemModel& m, int row, int col) {
    return m.data(m.index(row, col)).toString();
}

} // namespace

TEST(DatasetTableModel, ShowsFieldsOrChosenColumnsWithDisplayTexts) {
    Articles a;
    DatasetTableModel m(&a.ds);
    EXPECT_EQ(m.rowCount(), 3);
    // Without SetColumns there is one column per field of the dataset, six here.
    EXPECT_EQ(m.columnCount(), 6);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Code");
    EXPECT_EQ(cell(m, 0, 1), "1 234,50");
    EXPECT_EQ(cell(m, 0, 2), "En %");
    EXPECT_EQ(cell(m, 1, 2), "Aucune");
    EXPECT_EQ(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));
    // The chosen columns replace the fields and set their own order: column 1 is now ART_CODE.
    m.SetColumns({{"TYPE_REMISE", "Type remise", Qt::AlignHCenter, 96}, {"ART_CODE", "Produit", {}, 100}});
    EXPECT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "Type remise");
    EXPECT_EQ(cell(m, 2, 1), "C3");
    EXPECT_EQ(m.flags(m.index(0, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
    // a flag as a check box, without its text
    m.SetColumns({{"ART_CODE", "Produit", {}, 100}, {"ACTIF", "Actif", {}, 60, "T"}});
    EXPECT_EQ(m.data(m.index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(m.data(m.index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_FALSE(m.data(m.index(0, 1), Qt::DisplayRole).isValid());
    EXPECT_FALSE(m.data(m.index(0, 0), Qt::CheckStateRole).isValid());
}

TEST(DatasetTableModel, FollowsTheDatasetLive) {
    Articles a;
    DatasetTableModel m(&a.ds);
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    a.cds.Edit();
    a.cds.FieldByName("ART_CODE").SetValue("Z9");
    // At least one signal is asked for, not an exact number, so the model may announce one edit in
    // several steps.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(cell(m, 0, 0), "Z9"); // the row being edited shows its new value
    a.cds.Cancel();
    EXPECT_EQ(cell(m, 0, 0), "A1");
    a.cds.Last();
    // Insert opens the new row before the current one. With the cursor on C3 it takes row 2 and C3
    // moves down to row 3.
    a.cds.Insert(); // the row being inserted appears at its place
    EXPECT_EQ(m.rowCount(), 4);
    EXPECT_EQ(cell(m, 2, 0), "");
    EXPECT_EQ(cell(m, 3, 0), "C3");
    a.cds.Cancel();
    EXPECT_EQ(m.rowCount(), 3);
    // After the Cancel the cursor must be back on C3. If B2 were deleted instead, A1 and C3 would
    // both pass the filter below and the count would be 2.
    a.cds.Delete();
    EXPECT_EQ(m.rowCount(), 2);
    a.cds.SetFilter([](TDataSet& d) { return d.FieldByName("ACTIF").AsString() == "T"; });
    EXPECT_EQ(m.rowCount(), 1);
    a.cds.Close();
    EXPECT_EQ(m.rowCount(), 0);
}

TEST(DatasetTableModel, GridRowAndCursorMoveTogether) {
    Articles a;
    DatasetTableModel m(&a.ds);
    QTableView view;
    m.AttachView(&view);
    EXPECT_EQ(view.currentIndex().row(), 0);
    a.cds.Last();
    EXPECT_EQ(view.currentIndex().row(), 2);
    // Now the other direction: choosing a row in the grid moves the dataset.
    view.selectRow(1);
    EXPECT_EQ(a.code(), "B2");
    // A row change that the dataset refuses (its post fails) leaves the grid on the dataset's row.
    a.cds.BeforePost = [](TDataSet&) { throw EDatabaseError("Refusé"); };
    a.cds.Edit();
    a.cds.FieldByName("ART_CODE").SetValue("X");
    // Leaving the edited row makes the dataset post, and BeforePost refuses. The error goes to the
    // handler instead of coming out of selectRow.
    view.selectRow(0);
    // RecNo counts from 1 and grid rows from 0, so record 2 is grid row 1.
    EXPECT_EQ(a.cds.RecNo(), 2);
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(a.errors, QStringList({"Refusé"}));
}

TEST(DatasetTableModel, EditsThroughTheDatasetWhenAllowed) {
    Articles a;
    DatasetTableModel m(&a.ds);
    m.SetEditable(true);
    ASSERT_NE(m.flags(m.index(1, 1)) & Qt::ItemIsEditable, Qt::NoItemFlags);
    // The cursor is on A1 while the edit is for row 1, so setData must first move the dataset to
    // B2. The value is written to the field but not posted, hence the edit state.
    EXPECT_TRUE(m.setData(m.index(1, 1), "12,5"));
    EXPECT_EQ(a.cds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(a.code(), "B2");
    EXPECT_DOUBLE_EQ(a.cds.FieldByName("ART_PU").AsFloat(), 12.5);
    // A text that is not a number gives false and a reported error, not an exception.
    EXPECT_FALSE(m.setData(m.index(1, 1), "douze"));
    EXPECT_EQ(a.errors.size(), 1);
    // SetEditable applies to the whole model, but a read-only field still closes its own column.
    a.cds.FieldByName("ART_CODE").SetReadOnly(true);
    EXPECT_EQ(m.flags(m.index(1, 0)) & Qt::ItemIsEditable, Qt::NoItemFlags);
}

TEST(FieldBinder, LineEditShowsTypesAndWritesBack) {
    Articles a;
    QLineEdit ed;
    FieldBinder::Bind(&ed, &a.ds, "ART_CODE");
    EXPECT_EQ(ed.text(), "A1");
    a.cds.Next();
    EXPECT_EQ(ed.text(), "B2");
    // Setting the text leaves the caret at its end, so the key is added after B2.
    QTest::keyClicks(&ed, "X");
    EXPECT_EQ(a.cds.State(), TDataSetState::dsEdit); // typing puts the dataset in edit
    EXPECT_EQ(ed.text(), "B2X");
    EXPECT_EQ(a.code(), "B2"); // not written until left or posted
    a.cds.Post();              // the post takes what was typed
    EXPECT_EQ(a.code(), "B2X");
    QTest::keyClicks(&ed, "Y");
    // Return writes to the field without posting, so the Cancel below can still bring back the
    // posted B2X.
    QTest::keyClick(&ed, Qt::Key_Return);
    EXPECT_EQ(a.code(), "B2XY");
    a.cds.Cancel();
    EXPECT_EQ(ed.text(), "B2X");
}

// The edit holds the field's width in characters, an emoji counting as one: what goes past it, typed
// or pasted, is dropped as a maximum length would drop it.
TEST(FieldBinder, LineEditHoldsTheFieldWidthInCharacters) {
    Articles a;
    QLineEdit ed;
    FieldBinder::Bind(&ed, &a.ds, "ART_CODE");
    ed.setFocus();
    ed.selectAll();
    QTest::keyClicks(&ed, "ABCDEFG");
    EXPECT_EQ(ed.text(), "ABCDEF");
    // One character for the user but two QChars, so six of them have a size of 12; a limit counted
    // in QChars would cut at three.
    const QString emoji = QStringLiteral("😀");
    ed.selectAll();
    ed.insert(emoji.repeated(7) + "Z"); // a paste
    EXPECT_EQ(ed.text().toStdString(), emoji.repeated(6).toStdString());
    // Position 2 is just after the first emoji. The edit is full, so the x is dropped and does not
    // push out the last character.
    ed.setCursorPosition(2);
    QTest::keyClicks(&ed, "x");
    EXPECT_EQ(ed.text().toStdString(), emoji.repeated(6).toStdString());
    ed.setCursorPosition(int(ed.text().size()));
    // Backspace removes the whole emoji and leaves five characters. The y makes six and the z no
    // longer fits.
    QTest::keyClick(&ed, Qt::Key_Backspace);
    QTest::keyClicks(&ed, "yz");
    EXPECT_EQ(ed.text().toStdString(), (emoji.repeated(5) + "y").toStdString());
    QTest::keyClick(&ed, Qt::Key_Return);
    EXPECT_EQ(a.code().toStdString(), (emoji.repeated(5) + "y").toStdString());
}

TEST(FieldBinder, RefusedTextIsReportedKeptAndStopsThePost) {
    Articles a;
    QLineEdit ed;
    FieldBinder::Bind(&ed, &a.ds, "ART_PU");
    EXPECT_EQ(ed.text(), "1 234,50");
    a.cds.FieldByName("ART_PU").OnValidate = [](TField& f) {
        if (f.AsFloat() < 0)
            throw EDatabaseError("Le prix doit être positif");
    };
    ed.selectAll();
    QTest::keyClicks(&ed, "-3");
    QTest::keyClick(&ed, Qt::Key_Return);
    EXPECT_EQ(a.errors, QStringList({"Le prix doit être positif"}));
    EXPECT_DOUBLE_EQ(a.cds.FieldByName("ART_PU").AsFloat(), 1234.5);
    EXPECT_EQ(ed.text(), "-3");                 // kept for correction
    // The refused text is still in the control, so the post tries it again and must fail rather
    // than save the old price.
    EXPECT_THROW(a.cds.Post(), EDatabaseError); // the post raises the refusal again
    EXPECT_EQ(a.cds.State(), TDataSetState::dsEdit);
    ed.selectAll();
    // This time without Return: the post itself writes the text and meets the refusal.
    QTest::keyClicks(&ed, "-5");
    EXPECT_THROW(a.cds.Post(), EDatabaseError);
    EXPECT_EQ(a.cds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(ed.text(), "-5");
    ed.selectAll();
    // A valid text replaces the refused one, and nothing of the earlier refusal may block the
    // post.
    QTest::keyClicks(&ed, "7");
    a.cds.Post();
    EXPECT_DOUBLE_EQ(a.cds.FieldByName("ART_PU").AsFloat(), 7.0);
}

TEST(FieldBinder, ReadOnlyWhenTheDatasetOrFieldCannotBeModified) {
    struct Case {
        const char* name;
        std::function<void(Articles&)> setup;
        bool readOnly;
    };
    const std::vector<Case> cases = {
        {"editable", [](Articles&) {}, false},
        {"dataset read-only", [](Articles& a) { a.cds.SetReadOnly(true); }, true},
        {"field read-only", [](Articles& a) { a.cds.FieldByName("ART_CODE").SetReadOnly(true); }, true},
        {"closed", [](Articles& a) { a.cds.Close(); }, true},
    };
    for (const Case& c : cases) {
        Articles a;
        // The setup runs before the binding, so the controls must take up the state they find and
        // not wait for a change.
        c.setup(a);
        QLineEdit ed;
        QCheckBox box;
        FieldBinder::Bind(&ed, &a.ds, "ART_CODE");
        // In this case ART_CODE alone is read-only, so the box has to be bound to it; bound to
        // ACTIF it would stay enabled. The std::string makes the comparison one of contents, not
        // of pointers.
        FieldBinder::Bind(&box, &a.ds, c.name == std::string("field read-only") ? "ART_CODE" : "ACTIF");
        EXPECT_EQ(ed.isReadOnly(), c.readOnly) << c.name;
        // A check box has no read-only mode, so disabling it takes that place.
        EXPECT_EQ(!box.isEnabled(), c.readOnly) << c.name;
        if (c.readOnly) {
            QTest::keyClicks(&ed, "Q");
            EXPECT_NE(a.cds.State(), TDataSetState::dsEdit) << c.name;
        }
    }
}

TEST(FieldBinder, CheckBoxComboLabelDateAndMemo) {
    Articles a;
    QCheckBox box;
    QComboBox combo, byText;
    QLabel label;
    QDateEdit date;
    QPlainTextEdit memo;
    FieldBinder::Bind(&box, &a.ds, "ACTIF", "T", "F");
    // Texts and stored values pair up by position: En % stands for P. The next combo has no values
    // and goes by the field's text.
    FieldBinder::Bind(&combo, &a.ds, "TYPE_REMISE", {"Aucune", "En %"}, {"A", "P"});
    FieldBinder::Bind(&byText, &a.ds, "TYPE_REMISE", {"Aucune", "En %"});
    FieldBinder::Bind(&label, &a.ds, "ART_PU");
    FieldBinder::Bind(&date, &a.ds, "DATE_CREAT");
    FieldBinder::Bind(&memo, &a.ds, "NOTE");
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(combo.currentText(), "En %");
    EXPECT_EQ(byText.currentText(), "En %"); // the field's text, from its OnGetText
    EXPECT_EQ(label.text(), "1 234,50");
    // The date edit cannot be empty, so its minimum date stands for no date.
    EXPECT_EQ(date.date(), date.minimumDate()); // an empty date shows blank
    a.cds.Next();
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(combo.currentText(), "Aucune");
    EXPECT_EQ(label.text(), "2,00");
    // B2 holds F, so the click checks the box and writes T at once, without waiting for a post.
    box.click();
    EXPECT_EQ(a.cds.State(), TDataSetState::dsEdit);
    EXPECT_EQ(a.cds.FieldByName("ACTIF").AsString(), "T");
    // Emitting activated plays the user's choice, a signal that setCurrentIndex does not send.
    // Index 1 is the value P.
    emit combo.activated(1);
    EXPECT_EQ(a.cds.FieldByName("TYPE_REMISE").AsString(), "P");
    EXPECT_EQ(byText.currentText(), "En %"); // the other control follows the change
    date.setDate(QDate(2024, 3, 1));
    EXPECT_EQ(a.cds.FieldByName("DATE_CREAT").AsDate(), QDate(2024, 3, 1));
    // The memo's text is checked after the post, which has to collect it from the control.
    memo.setPlainText("ligne 1\nligne 2");
    a.cds.Post();
    EXPECT_EQ(a.cds.FieldByName("NOTE").AsString(), "ligne 1\nligne 2");
    EXPECT_EQ(a.cds.FieldByName("ACTIF").AsString(), "T");
    // Back on A1, whose NOTE was never set, the memo must not keep the text of B2.
    a.cds.First();
    EXPECT_TRUE(memo.toPlainText().isEmpty());
}

TEST(FieldBinder, LookupComboStoresTheKeyOfTheChosenRow) {
    Articles a;
    TClientDataSet types;
    types.CreateField("CODE", TFieldType::ftString, 1);
    types.CreateField("LIB", TFieldType::ftString, 20);
    types.CreateDataSet();
    for (auto [code, lib] :
         std::vector<std::pair<const char*, const char*>>{{"A", "Aucune"}, {"P", "En %"}}) {
        types.Append();
        types.FieldByName("CODE").SetValue(code);
        types.FieldByName("LIB").SetValue(lib);
        types.Post();
    }
    TDataSource dsTypes;
    dsTypes.SetDataSet(&types);
    QComboBox combo;
    // The combo lists LIB from the types and stores CODE in TYPE_REMISE.
    FieldBinder::BindLookup(&combo, &a.ds, "TYPE_REMISE", &dsTypes, "CODE", "LIB");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), "En %");
    a.cds.Next();
    EXPECT_EQ(combo.currentText(), "Aucune");
    emit combo.activated(1);
    EXPECT_EQ(a.cds.FieldByName("TYPE_REMISE").AsString(), "P");
    // Filling the loop above left the cursor on the second type. Reading the list and looking up
    // keys must not move it.
    EXPECT_EQ(types.RecNo(), 2); // the list's cursor stayed where it was
    types.Append();
    types.FieldByName("CODE").SetValue("M");
    types.FieldByName("LIB").SetValue("En euros");
    types.Post();
    // A row posted to the list refreshes the combo, and the refill must keep the current choice.
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "En %");
}

TEST(DatasetTableModel, ChoosingAnotherRowWhileInsertingPostsAndReachesThatRow) {
    Articles a;
    a.cds.SetIndexFieldNames("ART_CODE");
    DatasetTableModel m(&a.ds);
    QTableView view;
    m.AttachView(&view);
    a.cds.First();
    a.cds.Insert(); // display rows: new, A1, B2, C3
    a.cds.FieldByName("ART_CODE").SetValue("Z0");
    // The click names a row number from before the post. Posting Z0 moves it from the top to the
    // end, so B2 goes from row 2 to row 1; going to row 2 after the post would reach C3. The model
    // has to hold on to the record, not the number.
    view.selectRow(2); // B2
    EXPECT_EQ(a.cds.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(a.code(), "B2");
    EXPECT_EQ(view.currentIndex().row(), 1); // Z0 went to the end of the index
    EXPECT_EQ(cell(m, 3, 0), "Z0");
}

TEST(Application, HandlerErrorsStayInsideTheirEvent_SilentAbortShowsNothing) {
    Articles a; // reports into a.errors
    RaisingReceiver receiver;
    struct Case {
        const char* name;
        // An empty function means the receiver raises nothing.
        std::function<void()> raise;
        bool delivered;
        QStringList reported;
    } cases[] = {
        {"no error", nullptr, true, {}},
        {"silent abort", [] { throw EAbort(); }, false, {}},
        {"data error",
         [] { throw EDatabaseError(QStringLiteral("Valeur refusée")); },
         false,
         {QStringLiteral("Valeur refusée")}},
    };
    for (const Case& c : cases) {
        a.errors.clear();
        receiver.raise = c.raise;
        QEvent event(QEvent::User);
        // sendEvent calls the receiver directly, so its exception travels up to Deliver, which
        // must stop it there and return false. EAbort does so without a report; the data error
        // reaches a.errors.
        EXPECT_EQ(TApplication::Deliver([&] { return QCoreApplication::sendEvent(&receiver, &event); }),
                  c.delivered)
            << c.name;
        EXPECT_EQ(a.errors, c.reported) << c.name;
    }
    // The next event is delivered as usual.
    receiver.raise = nullptr;
    QEvent event(QEvent::User);
    EXPECT_TRUE(TApplication::Deliver([&] { return QCoreApplication::sendEvent(&receiver, &event); }));
    // Three cases and the last event: the failed deliveries reached the receiver too.
    EXPECT_EQ(receiver.handled, 4);
}
