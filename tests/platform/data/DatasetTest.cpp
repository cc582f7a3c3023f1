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
    // Reads the source again without closing (as a detail does when its master moves).
    void Reload() {
        ClearRows();
        for (auto row : source)
            AppendLoadedRow(std::move(row));
        RebuildView(false);
        NotifyDataSetChanged();
    }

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

namespace {
// Three rows; one of each pending change: "deux" renamed, "trois" deleted, ID 4 inserted.
void makeThreeChanges(TestTable& t) {
    t.SetCachedUpdates(true);
    t.Open();
    t.Next();
    t.Edit();
    t.FieldByName("NAME").SetValue("DEUX");
    t.Post();
    t.Next();
    t.Delete();
    t.Append();
    t.FieldByName("ID").SetValue(4);
    t.FieldByName("NAME").SetValue("quatre");
    t.Post();
}
} // namespace

TEST(CachedUpdates, StatusAndOldValuesAreKeptUntilApplied) {
    TestTable t;
    makeThreeChanges(t);
    EXPECT_TRUE(t.UpdatesPending());
    EXPECT_EQ(t.PendingCount(), 3);
    EXPECT_TRUE(t.writes.empty());
    EXPECT_EQ(names(t), QStringList({"un", "DEUX", "quatre"}));
    ASSERT_TRUE(t.Locate("ID", 2));
    EXPECT_EQ(t.UpdateStatus(), TUpdateStatus::usModified);
    EXPECT_EQ(t.FieldByName("NAME").OldValue().toString(), "deux");
    EXPECT_EQ(t.FieldByName("NAME").NewValue().toString(), "DEUX");
    ASSERT_TRUE(t.Locate("ID", 4));
    EXPECT_EQ(t.UpdateStatus(), TUpdateStatus::usInserted);
    EXPECT_FALSE(t.FieldByName("NAME").OldValue().isValid());
    t.First();
    EXPECT_EQ(t.UpdateStatus(), TUpdateStatus::usUnmodified);
}

TEST(CachedUpdates, ApplyWritesPendingRowsInOrderWithOldAndNewValues) {
    TestTable t;
    makeThreeChanges(t);
    t.ApplyUpdates();
    ASSERT_EQ(t.writes.size(), 3u);
    EXPECT_EQ(t.writes[0].kind, TUpdateKind::ukModify);
    EXPECT_EQ(t.writes[0].oldName.toString(), "deux");
    EXPECT_EQ(t.writes[0].newName.toString(), "DEUX");
    EXPECT_EQ(t.writes[1].kind, TUpdateKind::ukDelete);
    EXPECT_EQ(t.writes[1].oldId.toInt(), 3);
    EXPECT_EQ(t.writes[2].kind, TUpdateKind::ukInsert);
    EXPECT_EQ(t.writes[2].newId.toInt(), 4);
    // A second apply in the same save writes nothing twice.
    t.ApplyUpdates();
    EXPECT_EQ(t.writes.size(), 3u);
    EXPECT_TRUE(t.UpdatesPending());
    t.CommitUpdates();
    EXPECT_FALSE(t.UpdatesPending());
    EXPECT_EQ(names(t), QStringList({"un", "DEUX", "quatre"}));
    // Once committed, a row's next change starts from the written values.
    ASSERT_TRUE(t.Locate("ID", 2));
    t.Edit();
    t.FieldByName("NAME").SetValue("2");
    t.Post();
    EXPECT_EQ(t.FieldByName("NAME").OldValue().toString(), "DEUX");
}

TEST(CachedUpdates, UpdateErrorActions) {
    struct Case {
        const char* name;
        std::optional<TUpdateAction> action; // nullopt: no handler
        bool throwsDbError, throwsAbort;
        size_t written; // rows written by the apply
        int pendingAfterCommit;
    };
    const std::vector<Case> cases = {
        {"no handler fails", std::nullopt, true, false, 1, 3},
        {"fail", TUpdateAction::uaFail, true, false, 1, 3},
        {"abort", TUpdateAction::uaAbort, false, true, 1, 3},
        {"skip", TUpdateAction::uaSkip, false, false, 2, 1},
        {"applied", TUpdateAction::uaApplied, false, false, 2, 0},
    };
    for (const Case& c : cases) {
        TestTable t;
        makeThreeChanges(t);
        t.failId = 3; // the delete fails
        QString seenOld, seenNew;
        TUpdateKind seenKind = TUpdateKind::ukModify;
        if (c.action)
            t.OnUpdateError = [&, a = *c.action](TDataSet& ds, const EDatabaseError& e, TUpdateKind k,
                                                 TUpdateAction& act) {
                EXPECT_EQ(e.message(), kMiseAJourEchouee);
                seenKind = k;
                seenOld = ds.FieldByName("NAME").OldValue().toString();
                seenNew = ds.FieldByName("ID").OldValue().toString();
                act = a;
            };
        bool dbError = false, abort = false;
        try {
            t.ApplyUpdates();
        } catch (const EAbort&) {
            abort = true;
        } catch (const EDatabaseError&) {
            dbError = true;
        }
        EXPECT_EQ(dbError, c.throwsDbError) << c.name;
        EXPECT_EQ(abort, c.throwsAbort) << c.name;
        EXPECT_EQ(t.writes.size(), c.written) << c.name;
        if (c.action) {
            EXPECT_EQ(seenKind, TUpdateKind::ukDelete) << c.name;
            EXPECT_EQ(seenOld, "trois") << c.name;
            EXPECT_EQ(seenNew, "3") << c.name;
        }
        if (dbError || abort) {
            // The save rolls back: every row is pending again and the next save writes all.
            t.ResetAppliedUpdates();
            t.failId = QVariant();
            t.writes.clear();
            t.ApplyUpdates();
            EXPECT_EQ(t.writes.size(), 3u) << c.name;
            t.CommitUpdates();
            EXPECT_EQ(t.PendingCount(), 0) << c.name;
        } else {
            t.CommitUpdates();
            EXPECT_EQ(t.PendingCount(), c.pendingAfterCommit) << c.name;
        }
    }
}

TEST(CachedUpdates, EngineErrorReachesTheHandlerWithItsCodes) {
    TestTable t;
    makeThreeChanges(t);
    t.failId = 4;
    t.failAsEngineError = true;
    int sqlCode = 0;
    t.OnUpdateError = [&](TDataSet&, const EDatabaseError& e, TUpdateKind, TUpdateAction& a) {
        if (auto* engine = dynamic_cast<const EDBEngineError*>(&e))
            sqlCode = engine->sqlCode();
        a = TUpdateAction::uaFail;
    };
    EXPECT_THROW(t.ApplyUpdates(), EDBEngineError);
    EXPECT_EQ(sqlCode, -803);
}

TEST(CachedUpdates, CancelAndRevertPutOriginalRowsBack) {
    {
        TestTable t;
        makeThreeChanges(t);
        t.CancelUpdates();
        EXPECT_FALSE(t.UpdatesPending());
        EXPECT_EQ(names(t), QStringList({"un", "deux", "trois"}));
    }
    {
        TestTable t;
        makeThreeChanges(t);
        ASSERT_TRUE(t.Locate("ID", 2));
        t.RevertRecord();
        EXPECT_EQ(t.FieldByName("NAME").AsString(), "deux");
        ASSERT_TRUE(t.Locate("ID", 4));
        t.RevertRecord();
        EXPECT_EQ(names(t), QStringList({"un", "deux"}));
        EXPECT_EQ(t.PendingCount(), 1); // the delete of "trois"
    }
    {
        // An inserted row deleted before any apply leaves nothing to write.
        TestTable t;
        t.SetCachedUpdates(true);
        t.Open();
        t.Append();
        t.FieldByName("ID").SetValue(9);
        t.Post();
        t.Delete();
        EXPECT_FALSE(t.UpdatesPending());
    }
}

TEST(DataSet, WithoutCachedUpdatesPostAndDeleteWriteAtOnce) {
    TestTable t;
    t.Open();
    t.Edit();
    t.FieldByName("NAME").SetValue("UN");
    t.Post();
    ASSERT_EQ(t.writes.size(), 1u);
    EXPECT_EQ(t.writes[0].oldName.toString(), "un");
    EXPECT_EQ(t.writes[0].newName.toString(), "UN");
    // A failed write keeps the edit.
    t.failId = 1;
    t.Edit();
    t.FieldByName("NAME").SetValue("X");
    EXPECT_THROW(t.Post(), EDatabaseError);
    EXPECT_EQ(t.State(), TDataSetState::dsEdit);
    t.Cancel();
    EXPECT_THROW(t.Delete(), EDatabaseError);
    EXPECT_EQ(t.RecordCount(), 3);
    t.failId = QVariant();
    t.Delete();
    EXPECT_EQ(t.RecordCount(), 2);
    EXPECT_EQ(t.writes.back().kind, TUpdateKind::ukDelete);
    EXPECT_FALSE(t.UpdatesPending());
}

TEST(DataSet, RequiredFieldsConversionsAndReadOnly) {
    TestTable t;
    t.Open();
    t.Append();
    t.FieldByName("NAME").SetValue("x");
    EXPECT_THROW(t.Post(), EDatabaseError); // ID is required
    EXPECT_EQ(t.State(), TDataSetState::dsInsert);
    EXPECT_THROW(t.FieldByName("ID").SetText("abc"), EDatabaseError);
    t.FieldByName("ID").SetText(" 12 ");
    EXPECT_EQ(t.FieldByName("ID").Value(), QVariant(12));
    t.FieldByName("NAME").SetValue("beaucoup trop long");
    EXPECT_EQ(t.FieldByName("NAME").AsString(), "beaucoup t"); // size 10
    t.Cancel();
    t.readOnlyTable = true;
    EXPECT_THROW(t.Edit(), EDatabaseError);
    EXPECT_THROW(t.Insert(), EDatabaseError);
    EXPECT_EQ(t.State(), TDataSetState::dsBrowse);
}

TEST(DataSet, EditOnEmptyInsertsAndDeleteOnEmptyIsRefused) {
    TestTable t;
    t.source.clear();
    QStringList log;
    traceEvents(t, log);
    t.Open();
    EXPECT_EQ(log, QStringList({"BeforeOpen", "AfterOpen"})); // no scroll on an empty open
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof() && t.Bof());
    EXPECT_THROW(t.Delete(), EDatabaseError);
    t.Edit();
    EXPECT_EQ(t.State(), TDataSetState::dsInsert);
}

TEST(DataSet, LocateLookupAndBookmarks) {
    TestTable t;
    t.source = {
        {1, QString("Dupont")}, {2, QString("durand")}, {3, QString("Martin")}, {4, QString("Dupont")}};
    t.Open();
    struct Case {
        QString fields;
        QVariant values;
        TLocateOptions options;
        int expectedId; // 0: not found
    };
    const std::vector<Case> cases = {
        {"NAME", "Martin", {}, 3},
        {"NAME", "martin", {}, 0},
        {"NAME", "martin", loCaseInsensitive, 3},
        {"NAME", "Du", loPartialKey, 1},
        {"NAME", "DUR", loPartialKey | loCaseInsensitive, 2},
        {"ID;NAME", QVariantList{4, "Dupont"}, {}, 4},
        {"ID;NAME", QVariantList{4, "Martin"}, {}, 0},
        {"ID", "3", {}, 3},
        {"ID", "pas un nombre", {}, 0},
    };
    for (const Case& c : cases) {
        t.First();
        const bool found = t.Locate(c.fields, c.values, c.options);
        EXPECT_EQ(found, c.expectedId != 0)
            << c.fields.toStdString() << " " << c.values.toString().toStdString();
        EXPECT_EQ(t.FieldByName("ID").AsInteger(), found ? c.expectedId : 1);
    }
    t.First();
    EXPECT_EQ(t.Lookup("NAME", "Martin", "ID").toInt(), 3);
    EXPECT_EQ(t.RecNo(), 1); // Lookup does not move
    t.Last();
    TBookmark b = t.GetBookmark();
    t.First();
    t.GotoBookmark(b);
    EXPECT_EQ(t.FieldByName("ID").AsInteger(), 4);
    t.Delete();
    EXPECT_FALSE(t.BookmarkValid(b));
    EXPECT_THROW(t.GotoBookmark(b), EDatabaseError);
}

TEST(DataSource, NotifiesDataStateAndRecordChangesAndHonoursDisableControls) {
    TestTable t;
    TDataSource ds;
    ds.SetDataSet(&t);
    QStringList log;
    QObject::connect(&ds, &TDataSource::stateChanged, [&] { log << "state"; });
    QObject::connect(&ds, &TDataSource::recordChanged, [&] { log << "record"; });
    QObject::connect(&ds, &TDataSource::dataSetChanged, [&] { log << "dataset"; });
    QObject::connect(&ds, &TDataSource::dataChanged, [&](TField* f) {
        if (f)
            log << "field:" + f->FieldName();
    });
    t.Open();
    EXPECT_EQ(log, QStringList({"state", "dataset"}));
    log.clear();
    t.Next();
    EXPECT_EQ(log, QStringList({"record"}));
    log.clear();
    t.Edit();
    t.FieldByName("NAME").SetValue("x");
    t.Post();
    EXPECT_EQ(log, QStringList({"state", "field:NAME", "state", "dataset"}));
    log.clear();
    t.DisableControls();
    t.First();
    t.Next();
    t.Edit();
    EXPECT_TRUE(log.isEmpty());
    t.EnableControls();
    EXPECT_EQ(log, QStringList({"state", "dataset"}));
    log.clear();
    ds.SetEnabled(false);
    log.clear();
    t.Cancel();
    EXPECT_TRUE(log.isEmpty());
}

TEST(HandlerGuard, RestoresHandlersAndControlsOnException) {
    TestTable t;
    t.Open();
    int posts = 0, changes = 0;
    t.BeforePost = [&](TDataSet&) { ++posts; };
    t.FieldByName("NAME").OnChange = [&](TField&) { ++changes; };
    try {
        THandlerGuard guard;
        guard.Detach(t.BeforePost);
        guard.DetachFieldEvents(t.FieldByName("NAME"));
        guard.DisableControls(t);
        t.Edit();
        t.FieldByName("NAME").SetValue("x");
        t.Post();
        EXPECT_TRUE(t.ControlsDisabled());
        throw EDatabaseError("échec");
    } catch (const EDatabaseError&) {
    }
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(t.ControlsDisabled());
    t.Edit();
    t.FieldByName("NAME").SetValue("y");
    t.Post();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(changes, 1);
}

TEST(DataSet, FailingCalculationAtPostWritesNothing) {
    TestTable t;
    t.CreateField("LONGUEUR", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    bool fail = false;
    t.OnCalcFields = [&](TDataSet& ds) {
        if (fail)
            throw EDatabaseError("calcul impossible");
        ds.FieldByName("LONGUEUR").SetValue(ds.FieldByName("NAME").AsString().size());
    };
    t.Open();
    EXPECT_EQ(t.FieldByName("LONGUEUR").AsInteger(), 2);
    t.Edit();
    t.FieldByName("NAME").SetValue("quatre");
    EXPECT_EQ(t.FieldByName("LONGUEUR").AsInteger(), 6);
    fail = true;
    EXPECT_THROW(t.Post(), EDatabaseError);
    EXPECT_TRUE(t.writes.empty());
    EXPECT_EQ(t.State(), TDataSetState::dsEdit);
    fail = false;
    t.Post();
    EXPECT_EQ(t.writes.size(), 1u);
    EXPECT_EQ(t.FieldByName("LONGUEUR").AsInteger(), 6);
}

TEST(DataSource, ACalculatedFieldsControlFollowsTheFieldsItIsCalculatedFromWhileTyped) {
    TestTable t;
    t.CreateField("LONGUEUR", TFieldType::ftInteger, 0, TFieldKind::fkCalculated);
    t.OnCalcFields = [](TDataSet& ds) {
        ds.FieldByName("LONGUEUR").SetValue(ds.FieldByName("NAME").AsString().size());
    };
    TDataSource ds;
    ds.SetDataSet(&t);
    t.Open();
    QStringList log;
    QObject::connect(&ds, &TDataSource::dataChanged, [&](TField* f) {
        if (f)
            log << f->FieldName() + "=" + f->AsString();
    });
    t.Edit();
    t.FieldByName("NAME").SetValue("quatre");
    EXPECT_EQ(log, QStringList({"NAME=quatre", "LONGUEUR=6"}));
    log.clear();
    t.FieldByName("NAME").SetValue("cinq!");
    t.FieldByName("NAME").SetValue("seize");
    EXPECT_EQ(log, QStringList({"NAME=cinq!", "LONGUEUR=5", "NAME=seize"}))
        << "an unchanged result is not shown again";
}

TEST(DataSet, ReloadWhileOpen) {
    TestTable t;
    t.Open();
    t.source.push_back({4, QString("quatre")});
    t.Reload();
    EXPECT_EQ(names(t), QStringList({"un", "deux", "trois", "quatre"}));
    t.Append();
    t.FieldByName("ID").SetValue(5);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 5);
}
