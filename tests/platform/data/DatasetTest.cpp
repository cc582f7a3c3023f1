#include "platform/data/Dataset.h"

#include <gtest/gtest.h>

namespace {

// A dataset over a fixed table that records every write ApplyRecord receives, and can be told to
// fail the write of one key.
class TestTable : public TDataSet {
public:
    struct Write {
        TUpdateKind kind;
        QVariant oldId, newId, oldName, newName;
    };
    std::vector<std::vector<QVariant>> source{
        {1, QString("un")}, {2, QString("deux")}, {3, QString("trois")}};
    std::vector<Write> writes;
    QVariant failId;                // the key whose write fails
    bool failAsEngineError = false; // fail with an engine error (with a gdscode)
    bool readOnlyTable = false;

    bool CanModify() const override { return !readOnlyTable && TDataSet::CanModify(); }

protected:
    void InternalOpen() override {
        FieldDefs().Clear();
        FieldDefs().Add("ID", TFieldType::ftInteger, 0, true);
        FieldDefs().Add("NAME", TFieldType::ftString, 10);
        ReserveRows(int(source.size()));
        for (auto row : source)
            AppendLoadedRow(std::move(row));
    }
    void ApplyRecord(TUpdateKind kind) override {
        TField& id = FieldByName("ID");
        TField& name = FieldByName("NAME");
        QVariant key = kind == TUpdateKind::ukInsert ? id.NewValue() : id.OldValue();
        if (failId.isValid() && key == failId) {
            if (failAsEngineError)
                throw EDBEngineError("violation of PRIMARY or UNIQUE KEY", -803, {335544665});
            throw EDatabaseError(kMiseAJourEchouee);
        }
        writes.push_back({kind, id.OldValue(), id.NewValue(), name.OldValue(), name.NewValue()});
    }
};

QStringList names(TDataSet& ds) {
    QStringList out;
    TBookmark b = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName("NAME").AsString();
    if (ds.BookmarkValid(b))
        ds.GotoBookmark(b);
    return out;
}

// Records the order of the dataset's events into a log.
void traceEvents(TDataSet& ds, QStringList& log) {
    auto add = [&log](const char* n) { return [&log, n](TDataSet&) { log << n; }; };
    ds.BeforeOpen = add("BeforeOpen");
    ds.AfterOpen = add("AfterOpen");
    ds.BeforeClose = add("BeforeClose");
    ds.AfterClose = add("AfterClose");
    ds.BeforeInsert = add("BeforeInsert");
    ds.AfterInsert = add("AfterInsert");
    ds.BeforeEdit = add("BeforeEdit");
    ds.AfterEdit = add("AfterEdit");
    ds.BeforePost = add("BeforePost");
    ds.AfterPost = add("AfterPost");
    ds.BeforeCancel = add("BeforeCancel");
    ds.AfterCancel = add("AfterCancel");
    ds.BeforeDelete = add("BeforeDelete");
    ds.AfterDelete = add("AfterDelete");
    ds.BeforeScroll = add("BeforeScroll");
    ds.AfterScroll = add("AfterScroll");
    ds.OnNewRecord = add("OnNewRecord");
}

} // namespace

TEST(DataSet, OpenBindsFieldsAndNavigates) {
    TestTable t;
    t.Open();
    ASSERT_EQ(t.FieldCount(), 2);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_TRUE(t.Bof());
    EXPECT_FALSE(t.Eof());
    EXPECT_EQ(t.FieldByName("id").AsInteger(), 1);
    t.Next();
    EXPECT_EQ(t.FieldByName("NAME").AsString(), "deux");
    EXPECT_EQ(t.RecNo(), 2);
    t.Last();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.MoveBy(-5), -2);
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.FindField("NOPE"), nullptr);
    EXPECT_THROW(t.FieldByName("NOPE"), EDatabaseError);
}

TEST(DataSet, EventsFireInOrder) {
    struct Case {
        const char* name;
        std::function<void(TestTable&)> action;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"open", [](TestTable&) {}, {"BeforeOpen", "AfterOpen", "AfterScroll"}},
        {"next", [](TestTable& t) { t.Next(); }, {"BeforeScroll", "AfterScroll"}},
        {"edit+post",
         [](TestTable& t) {
             t.Edit();
             t.FieldByName("NAME").SetValue("x");
             t.Post();
         },
         {"BeforeEdit", "AfterEdit", "BeforePost", "AfterPost"}},
        {"insert+cancel",
         [](TestTable& t) {
             t.Insert();
             t.Cancel();
         },
         {"BeforeInsert", "BeforeScroll", "OnNewRecord", "AfterInsert", "AfterScroll", "BeforeCancel",
          "AfterCancel"}},
        {"delete",
         [](TestTable& t) { t.Delete(); },
         {"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}},
        {"close", [](TestTable& t) { t.Close(); }, {"BeforeClose", "AfterClose"}},
    };
    for (const Case& c : cases) {
        TestTable t;
        t.SetCachedUpdates(true);
        QStringList log;
        traceEvents(t, log);
        t.Open();
        if (QString(c.name) != "open")
            log.clear();
        c.action(t);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(DataSet, ThrowingBeforeStepLeavesStateUnchanged) {
    struct Case {
        const char* name;
        TDataSetNotifyEvent TDataSet::*event;
        std::function<void(TestTable&)> action;
        TDataSetState expected;
    };
    const std::vector<Case> cases = {
        {"open", &TDataSet::BeforeOpen, [](TestTable& t) { t.Open(); }, TDataSetState::dsInactive},
        {"insert", &TDataSet::BeforeInsert, [](TestTable& t) { t.Open(), t.Insert(); },
         TDataSetState::dsBrowse},
        {"edit", &TDataSet::BeforeEdit, [](TestTable& t) { t.Open(), t.Edit(); }, TDataSetState::dsBrowse},
        {"post", &TDataSet::BeforePost,
         [](TestTable& t) {
             t.Open();
             t.Edit();
             t.FieldByName("NAME").SetValue("x");
             t.Post();
         },
         TDataSetState::dsEdit},
        {"delete", &TDataSet::BeforeDelete, [](TestTable& t) { t.Open(), t.Delete(); },
         TDataSetState::dsBrowse},
        {"close", &TDataSet::BeforeClose, [](TestTable& t) { t.Open(), t.Close(); }, TDataSetState::dsBrowse},
    };
    for (const Case& c : cases) {
        for (bool silent : {true, false}) {
            TestTable t;
            t.SetCachedUpdates(true);
            t.*(c.event) = [silent](TDataSet&) {
                if (silent)
                    throw EAbort();
                throw EDatabaseError("refus");
            };
            if (silent)
                EXPECT_THROW(c.action(t), EAbort) << c.name;
            else
                EXPECT_THROW(c.action(t), EDatabaseError) << c.name;
            EXPECT_EQ(t.State(), c.expected) << c.name;
            if (t.Active()) {
                EXPECT_EQ(t.RecordCount(), 3) << c.name;
                EXPECT_FALSE(t.UpdatesPending()) << c.name;
            }
        }
    }
}

TEST(DataSet, SetValueRunsValidateThenChangeAndValidateCanRefuse) {
    TestTable t;
    t.Open();
    QStringList log;
    TField& name = t.FieldByName("NAME");
    name.OnValidate = [&log](TField& f) {
        log << "validate:" + f.AsString();
        if (f.AsString() == "non")
            throw EAbort();
    };
    name.OnChange = [&log](TField& f) { log << "change:" + f.AsString(); };
    EXPECT_THROW(name.SetValue("browse"), EDatabaseError); // not editing
    t.Edit();
    name.SetValue("oui");
    EXPECT_THROW(name.SetValue("non"), EAbort);
    EXPECT_EQ(name.AsString(), "oui");
    EXPECT_EQ(log, QStringList({"validate:oui", "change:oui", "validate:non"}));
}
