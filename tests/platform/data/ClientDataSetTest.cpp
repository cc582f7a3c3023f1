#include "platform/data/ClientDataSet.h"
#include "TextWidthCases.h"
#include "support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

// A small line set: rank, code, quantity, price and a calculated amount.
struct LineSet {
    TClientDataSet cds;
    int calcRuns = 0;
    LineSet() {
        cds.setObjectName("CdsLignes");
        cds.CreateField("DF_NB_LIG", TFieldType::ftInteger);
        cds.CreateField("ART_CODE", TFieldType::ftString, 15);
        cds.CreateField("ART_QTE", TFieldType::ftFloat);
        cds.CreateField("ART_PU", TFieldType::ftFloat);
        cds.CreateField("DF_MNT_LIG", TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
        cds.OnCalcFields = [this](TDataSet& ds) {
            ++calcRuns;
            ds.FieldByName("DF_MNT_LIG")
                .SetValue(ds.FieldByName("ART_QTE").AsFloat() * ds.FieldByName("ART_PU").AsFloat());
        };
        cds.AddIndex("Ordre", "DF_NB_LIG");
        cds.AddIndex("CodeDesc", "ART_CODE", ixDescending | ixCaseInsensitive);
        cds.CreateDataSet();
    }
    void add(int rank, const QString& code, double qte, double pu) {
        cds.Append();
        cds.FieldByName("DF_NB_LIG").SetValue(rank);
        cds.FieldByName("ART_CODE").SetValue(code);
        cds.FieldByName("ART_QTE").SetValue(qte);
        cds.FieldByName("ART_PU").SetValue(pu);
        cds.Post();
    }
    QStringList codes() {
        QStringList out;
        for (cds.First(); !cds.Eof(); cds.Next())
            out << cds.FieldByName("ART_CODE").AsString();
        return out;
    }
};

} // namespace

TEST(ClientDataSet, CreatedFromFieldsWithCalculatedFieldsKeptCurrent) {
    LineSet l;
    ASSERT_EQ(l.cds.FieldDefs().Count(), 4); // the calculated field is not a definition
    EXPECT_EQ(l.cds.Field(4).FieldName(), "DF_MNT_LIG");
    l.add(1, "A", 3, 10);
    EXPECT_DOUBLE_EQ(l.cds.FieldByName("DF_MNT_LIG").AsFloat(), 30.0);
    l.cds.Edit();
    l.cds.FieldByName("ART_QTE").SetValue(4);
    EXPECT_DOUBLE_EQ(l.cds.FieldByName("DF_MNT_LIG").AsFloat(), 40.0); // recomputed while editing
    l.cds.Cancel();
    EXPECT_DOUBLE_EQ(l.cds.FieldByName("DF_MNT_LIG").AsFloat(), 30.0);
    // Setting a data field while computing is refused.
    l.cds.OnCalcFields = [](TDataSet& ds) { ds.FieldByName("ART_QTE").SetValue(1); };
    l.cds.Edit();
    EXPECT_THROW(l.cds.FieldByName("ART_PU").SetValue(2), EDatabaseError);
}

TEST(ClientDataSet, IndexesSwitchKeepingTheCurrentRow) {
    LineSet l;
    l.add(3, "b", 1, 1);
    l.add(1, "C", 1, 1);
    l.add(2, "a", 1, 1);
    struct Case {
        QString indexName, indexFields;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"", "", {"b", "C", "a"}},
        {"Ordre", "", {"C", "a", "b"}},
        {"CodeDesc", "", {"C", "b", "a"}},
        {"", "ART_CODE", {"a", "b", "C"}}, // texts in reading order, not by character code
        {"", "ART_QTE;DF_NB_LIG", {"C", "a", "b"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(l.cds.Locate("ART_CODE", "a"));
        if (!c.indexFields.isEmpty())
            l.cds.SetIndexFieldNames(c.indexFields);
        else
            l.cds.SetIndexName(c.indexName);
        EXPECT_EQ(l.cds.FieldByName("ART_CODE").AsString(), "a") << c.indexName.toStdString();
        EXPECT_EQ(l.codes(), c.expected) << c.indexName.toStdString() << c.indexFields.toStdString();
    }
    EXPECT_THROW(l.cds.SetIndexName("Inconnu"), EDatabaseError);
    // A posted row takes its place in the index and stays current.
    l.cds.SetIndexName("Ordre");
    l.cds.First();
    l.cds.Edit();
    l.cds.FieldByName("DF_NB_LIG").SetValue(9);
    l.cds.Post();
    EXPECT_EQ(l.cds.FieldByName("ART_CODE").AsString(), "C");
    EXPECT_EQ(l.cds.RecNo(), 3);
    l.add(0, "z", 1, 1);
    EXPECT_EQ(l.cds.RecNo(), 1);
    // Accented capitals among plain letters.
    l.add(4, QString::fromUtf8("Éa"), 1, 1);
    l.add(5, "Ez", 1, 1);
    l.add(6, "Eb", 1, 1);
    l.cds.SetIndexFieldNames("ART_CODE");
    EXPECT_EQ(l.codes(), QStringList({"a", "b", "C", QString::fromUtf8("Éa"), "Eb", "Ez", "z"}));
}

TEST(ClientDataSet, FilterByPredicate) {
    LineSet l;
    for (int i = 1; i <= 6; ++i)
        l.add(i, QString("L%1").arg(i), i, 1);
    int limit = 3;
    l.cds.SetFilter([&](TDataSet& ds) { return ds.FieldByName("ART_QTE").AsFloat() <= limit; });
    EXPECT_EQ(l.cds.RecordCount(), 3);
    EXPECT_EQ(l.codes(), QStringList({"L1", "L2", "L3"}));
    // A row changed so that it no longer passes leaves the view.
    l.cds.First();
    l.cds.Edit();
    l.cds.FieldByName("ART_QTE").SetValue(10);
    l.cds.Post();
    EXPECT_EQ(l.cds.RecordCount(), 2);
    limit = 5;
    l.cds.Refilter();
    EXPECT_EQ(l.cds.RecordCount(), 4);
    EXPECT_FALSE(l.cds.Locate("ART_CODE", "L1")); // hidden rows are not found
    l.cds.ClearFilter();
    EXPECT_EQ(l.cds.RecordCount(), 6);
}

TEST(ClientDataSet, ChangeLogMergeCancelAndEmpty) {
    LineSet l;
    l.add(1, "A", 1, 1);
    l.add(2, "B", 1, 1);
    EXPECT_EQ(l.cds.ChangeCount(), 2);
    l.cds.MergeChangeLog();
    EXPECT_EQ(l.cds.ChangeCount(), 0);
    l.cds.First();
    l.cds.Edit();
    l.cds.FieldByName("ART_CODE").SetValue("X");
    l.cds.Post();
    l.cds.Last();
    l.cds.Delete();
    l.add(3, "C", 1, 1);
    EXPECT_EQ(l.cds.ChangeCount(), 3);
    l.cds.CancelUpdates();
    EXPECT_EQ(l.codes(), QStringList({"A", "B"}));
    EXPECT_EQ(l.cds.ChangeCount(), 0);
    l.cds.EmptyDataSet();
    EXPECT_TRUE(l.cds.IsEmpty());
    EXPECT_EQ(l.cds.ChangeCount(), 0);
    l.add(1, "N", 1, 1); // still usable after emptying
    EXPECT_EQ(l.cds.RecordCount(), 1);
    // Created again with one more field.
    l.cds.Close();
    l.cds.CreateField("REMARQUE", TFieldType::ftString, 20);
    l.cds.CreateDataSet();
    EXPECT_TRUE(l.cds.IsEmpty());
    l.cds.Append();
    l.cds.FieldByName("REMARQUE").SetValue("ok");
    l.cds.Post();
    EXPECT_EQ(l.cds.FieldByName("REMARQUE").AsString(), "ok");
}

TEST(ClientDataSet, MasterDetailThroughADataSource) {
    TClientDataSet master, detail;
    master.CreateField("NUM", TFieldType::ftString, 10);
    master.CreateDataSet();
    detail.CreateField("NUM", TFieldType::ftString, 10);
    detail.CreateField("LIG", TFieldType::ftInteger);
    detail.CreateDataSet();
    for (const char* n : {"F1", "F2"}) {
        master.Append();
        master.FieldByName("NUM").SetValue(n);
        master.Post();
    }
    for (auto [n, lig] : std::vector<std::pair<const char*, int>>{{"F1", 1}, {"F2", 1}, {"F1", 2}}) {
        detail.Append();
        detail.FieldByName("NUM").SetValue(n);
        detail.FieldByName("LIG").SetValue(lig);
        detail.Post();
    }
    TDataSource ds;
    ds.SetDataSet(&master);
    detail.MasterFields = "NUM";
    detail.SetMasterSource(&ds);
    master.First();
    EXPECT_EQ(detail.RecordCount(), 2);
    master.Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName("NUM").AsString(), "F2");
    master.Insert(); // a new master has no detail yet
    EXPECT_EQ(detail.RecordCount(), 0);
    master.Cancel();
    detail.SetMasterSource(nullptr);
    EXPECT_EQ(detail.RecordCount(), 3);
}

TEST(ClientDataSet, LookupFieldsReadAnotherDataSet) {
    TClientDataSet codes, lines;
    codes.CreateField("CODE", TFieldType::ftString, 1);
    codes.CreateField("LIB", TFieldType::ftString, 20);
    codes.CreateDataSet();
    for (auto [c, lib] : std::vector<std::pair<const char*, const char*>>{{"A", "Aucune"}, {"P", "En %"}}) {
        codes.Append();
        codes.FieldByName("CODE").SetValue(c);
        codes.FieldByName("LIB").SetValue(QString::fromUtf8(lib));
        codes.Post();
    }
    lines.CreateField("TYPE_REMISE", TFieldType::ftString, 1);
    TField& lib = lines.CreateField("LIB_REMISE", TFieldType::ftString, 20, TFieldKind::fkLookup);
    lib.LookupDataSet = &codes;
    lib.KeyFields = "TYPE_REMISE";
    lib.LookupKeyFields = "CODE";
    lib.LookupResultField = "LIB";
    lines.CreateDataSet();
    lines.Append();
    lines.FieldByName("TYPE_REMISE").SetValue("P");
    EXPECT_EQ(lib.AsString(), "En %");
    lines.FieldByName("TYPE_REMISE").SetValue("Z");
    EXPECT_TRUE(lib.IsNull());
    lines.Post();
    EXPECT_EQ(codes.RecNo(), 2); // the look-up did not move the other dataset (it stayed on its last row)
}

TEST(ClientDataSet, GetAndSetTextHandlersAndDisplayFormat) {
    TClientDataSet cds;
    TField& type = cds.CreateField("DF_TYPE_REMISE", TFieldType::ftString, 1);
    TField& amount = cds.CreateField("MNT", TFieldType::ftFloat);
    cds.CreateDataSet();
    type.OnGetText = [](TField& f, QString& text, bool) {
        const QString v = f.AsString();
        text = v == "A" ? "Aucune" : v == "M" ? QString::fromUtf8("En €uros") : v == "P" ? "En %" : "";
    };
    type.OnSetText = [](TField& f, const QString& text) {
        if (text == "Aucune")
            f.SetValue("A");
        else if (text == QString::fromUtf8("En €uros"))
            f.SetValue("M");
        else if (text == "En %")
            f.SetValue("P");
    };
    amount.SetDisplayFormat("### ##0.00;-### ##0.00;0.00");
    cds.Append();
    type.SetText("En %");
    EXPECT_EQ(type.Value().toString(), "P");
    EXPECT_EQ(type.DisplayText(), "En %");
    type.SetText("n'importe quoi");
    EXPECT_EQ(type.Value().toString(), "P");
    amount.SetText("1234,5");
    EXPECT_DOUBLE_EQ(amount.AsFloat(), 1234.5);
    EXPECT_EQ(amount.DisplayText(), "1 234,50");
    EXPECT_EQ(amount.Text(), "1234,5");
    amount.SetText("");
    EXPECT_TRUE(amount.IsNull());
}

// A text field's width counts characters, whether the text is set or typed.
TEST(ClientDataSet, TextWidthsCountCharacters) {
    TClientDataSet cds;
    cds.CreateField("ART_DESIGNATION", TFieldType::ftString, 60);
    cds.CreateDataSet();
    TField& designation = cds.FieldByName("ART_DESIGNATION");
    EXPECT_EQ(designation.Size(), 60);
    for (const TextWidthCase& c : textWidthCases()) {
        cds.Append();
        designation.SetAsString(c.typed);
        EXPECT_EQ(designation.AsString().toStdString(), c.kept.toStdString()) << c.code;
        designation.SetText(c.typed);
        EXPECT_EQ(designation.AsString().toStdString(), c.kept.toStdString()) << c.code;
        cds.Post();
        EXPECT_EQ(designation.AsString().toStdString(), c.kept.toStdString()) << c.code;
    }
}

// A datetime field keeps the wall clock of what it is given, also an hour that the local clocks
// skip or go through twice, and orders rows by it.
TEST(ClientDataSet, DateTimesKeepTheirWallClock) {
    ScopedTimeZone paris("Europe/Paris");
    TClientDataSet cds;
    cds.CreateField("DF_DATE", TFieldType::ftDateTime);
    cds.AddIndex("ParDate", "DF_DATE");
    cds.CreateDataSet();
    TField& date = cds.FieldByName("DF_DATE");
    const struct {
        QVariant given;
        QString shown;
    } dates[] = {
        {QDateTime(QDate(2024, 3, 31), QTime(3, 0)), "31/03/2024 03:00:00"},
        {QDateTime(QDate(2024, 3, 31), QTime(2, 30)), "31/03/2024 02:30:00"}, // skipped in Paris
        {QStringLiteral("31/03/2024 02:45"), "31/03/2024 02:45:00"},
        {QDate(2024, 10, 27), "27/10/2024"},
        {QDateTime(QDate(2024, 10, 27), QTime(2, 30)), "27/10/2024 02:30:00"}, // twice in Paris
    };
    for (const auto& d : dates) {
        cds.Append();
        date.SetValue(d.given);
        EXPECT_EQ(date.DisplayText(), d.shown);
        cds.Post();
    }
    cds.SetIndexName("ParDate");
    QStringList order;
    for (cds.First(); !cds.Eof(); cds.Next())
        order << date.DisplayText();
    EXPECT_EQ(order, QStringList({"31/03/2024 02:30:00", "31/03/2024 02:45:00", "31/03/2024 03:00:00",
                                  "27/10/2024", "27/10/2024 02:30:00"}));
}

TEST(HandlerGuard, DetachesLineEventsDuringRenumberingEvenWhenItFails) {
    LineSet l;
    for (int i = 1; i <= 3; ++i)
        l.add(i, QString("L%1").arg(i), 1, 1);
    int beforePost = 0, qteChanges = 0;
    l.cds.BeforePost = [&](TDataSet&) { ++beforePost; };
    l.cds.FieldByName("ART_QTE").OnValidate = [&](TField&) { ++qteChanges; };
    l.cds.SetIndexName("Ordre");
    auto renumber = [&](bool fail) {
        THandlerGuard guard;
        guard.Detach(l.cds.BeforePost);
        guard.DetachFieldEvents(l.cds.FieldByName("ART_QTE"));
        guard.DisableControls(l.cds);
        guard.AtExit([&] { l.cds.SetIndexName("Ordre"); });
        l.cds.SetIndexName("");
        int n = 0;
        for (l.cds.First(); !l.cds.Eof(); l.cds.Next()) {
            l.cds.Edit();
            l.cds.FieldByName("DF_NB_LIG").SetValue(10 - ++n);
            l.cds.FieldByName("ART_QTE").SetValue(n);
            l.cds.Post();
            if (fail)
                throw EDatabaseError("échec");
        }
    };
    EXPECT_THROW(renumber(true), EDatabaseError);
    EXPECT_EQ(beforePost, 0);
    EXPECT_EQ(qteChanges, 0);
    EXPECT_FALSE(l.cds.ControlsDisabled());
    EXPECT_EQ(l.cds.IndexName(), "Ordre");
    renumber(false);
    EXPECT_EQ(l.codes(), QStringList({"L3", "L2", "L1"}));
    l.cds.First();
    l.cds.Edit();
    l.cds.FieldByName("ART_QTE").SetValue(5);
    l.cds.Post();
    EXPECT_EQ(beforePost, 1);
    EXPECT_EQ(qteChanges, 1);
}
