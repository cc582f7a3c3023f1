#include "common/core/Enregistrement.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "support/MessageSeamHelpers.h"
#include "support/PrincipalTestDatabase.h"

#include <gtest/gtest.h>

namespace {

const QString kDwDuplicate =
    QStringLiteral("La création de l'enregistrement suivant a échoué car le code saisi existe déjà");
const QString kDwOtherPost = QStringLiteral(
    "La mise à jour de l'enregistrement suivant a échoué du fait d'une utilisation sur un autre poste");

// The program's connection on a test database, with the articles A1, A2 and the line FA1/FA/1.
class DataWrappersTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.Connection().executeScript(QStringLiteral(
            "INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, ART_QTE) VALUES ('A1', 'Vis', 10);"
            "INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, ART_QTE) VALUES ('A2', 'Écrou', 20);"
            "INSERT INTO TST_LIGNE (DF_NUM, DF_TYPE, NUM_LIGNE, ART_CODE, QTE) VALUES ('FA1', 'FA', 1, 'A1', "
            "2);"));
        MessageSeam::clear();
    }

    // The articles as the program's data modules declare them: cached updates, an update object,
    // the update-error handler of the article module (key ART_CODE).
    void Articles(TSQuery& q, TSUpdateSQL& u) {
        q.setObjectName(QStringLiteral("QrArticles"));
        q.SetDatabaseName(QStringLiteral("nom_du_concepteur")); // replaced by the principal's at open
        q.SetSQL(QStringLiteral(
            "SELECT ART_CODE, ART_DESIGNATION, ART_PRIX, ART_QTE, ART_STOCK, ART_ACTIF, ART_DATE, "
            "ART_NOTE, ART_IMAGE, ART_BOOL FROM TST_ARTICLE ORDER BY ART_CODE"));
        u.SetInsertSQL(QStringLiteral("INSERT INTO TST_ARTICLE (ART_CODE, ART_DESIGNATION, ART_PRIX, "
                                      "ART_QTE, ART_STOCK, ART_ACTIF, ART_DATE, "
                                      "ART_NOTE, ART_IMAGE, ART_BOOL) VALUES (:ART_CODE, :ART_DESIGNATION, "
                                      ":ART_PRIX, :ART_QTE, :ART_STOCK, "
                                      ":ART_ACTIF, :ART_DATE, :ART_NOTE, :ART_IMAGE, :ART_BOOL)"));
        u.SetModifySQL(
            QStringLiteral("UPDATE TST_ARTICLE SET ART_DESIGNATION = :ART_DESIGNATION, ART_QTE = :ART_QTE "
                           "WHERE ART_CODE = :OLD_ART_CODE"));
        u.SetDeleteSQL(QStringLiteral("DELETE FROM TST_ARTICLE WHERE ART_CODE = :OLD_ART_CODE"));
        q.SetUpdateObject(&u);
        q.SetCachedUpdates(true);
        q.OnUpdateError = [](TDataSet& ds, const EDatabaseError& e, TUpdateKind, TUpdateAction& action) {
            WErreurMiseAJour = ErreurMiseAJour(e, action, ds, {QStringLiteral("ART_CODE")});
        };
        q.Open();
        q.FieldByName(QStringLiteral("ART_CODE")).SetDisplayLabel(QStringLiteral("Code article"));
    }

    // Document lines, whose key has two fields; no update-error handler unless given.
    void Lignes(TSQuery& q, TSUpdateSQL& u, bool handler) {
        q.SetSQL(QStringLiteral("SELECT DF_NUM, DF_TYPE, NUM_LIGNE, ART_CODE, QTE FROM TST_LIGNE"));
        u.SetInsertSQL(QStringLiteral("INSERT INTO TST_LIGNE (DF_NUM, DF_TYPE, NUM_LIGNE, ART_CODE, QTE) "
                                      "VALUES (:DF_NUM, :DF_TYPE, :NUM_LIGNE, :ART_CODE, :QTE)"));
        u.SetModifySQL(QStringLiteral("UPDATE TST_LIGNE SET QTE = :QTE WHERE DF_NUM = :OLD_DF_NUM AND "
                                      "DF_TYPE = :OLD_DF_TYPE AND NUM_LIGNE = :OLD_NUM_LIGNE"));
        u.SetDeleteSQL(
            QStringLiteral("DELETE FROM TST_LIGNE WHERE DF_NUM = :OLD_DF_NUM AND DF_TYPE = :OLD_DF_TYPE "
                           "AND NUM_LIGNE = :OLD_NUM_LIGNE"));
        q.SetUpdateObject(&u);
        q.SetCachedUpdates(true);
        if (handler)
            q.OnUpdateError = [](TDataSet& ds, const EDatabaseError& e, TUpdateKind, TUpdateAction& action) {
                WErreurMiseAJour =
                    ErreurMiseAJour(e, action, ds, {QStringLiteral("DF_NUM"), QStringLiteral("DF_TYPE")});
            };
        q.Open();
        q.FieldByName(QStringLiteral("DF_NUM")).SetDisplayLabel(QStringLiteral("N° document"));
        q.FieldByName(QStringLiteral("DF_TYPE")).SetDisplayLabel(QStringLiteral("Type"));
    }

    QVariant Scalar(const QString& sql) {
        auto st = db.Connection().prepare(sql);
        QVariant v;
        st->open();
        if (!st->fetch(&v))
            v = QVariant();
        st->close();
        return v;
    }

    PrincipalTestDatabase fixture;
    TSDataBase& db = fixture.db();
};

} // namespace

TEST_F(DataWrappersTest, ControlNull_FillsByFieldTypeWithoutCallingHandlers) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    TClientDataSet lookup;
    lookup.FieldDefs().Add(QStringLiteral("CODE"), TFieldType::ftString, 15);
    lookup.FieldDefs().Add(QStringLiteral("LIB"), TFieldType::ftString, 30);
    lookup.CreateDataSet();
    q.Close();
    q.CreateField(QStringLiteral("CALC"), TFieldType::ftFloat, 0, TFieldKind::fkCalculated);
    TField& look = q.CreateField(QStringLiteral("LOOK"), TFieldType::ftString, 30, TFieldKind::fkLookup);
    look.LookupDataSet = &lookup;
    look.KeyFields = QStringLiteral("ART_CODE");
    look.LookupKeyFields = QStringLiteral("CODE");
    look.LookupResultField = QStringLiteral("LIB");
    q.Open();
    q.FieldByName(QStringLiteral("ART_STOCK")).SetReadOnly(true);
    int handlerCalls = 0;
    for (TField* f : q.Fields()) {
        f->OnChange = [&](TField&) { ++handlerCalls; };
        f->OnValidate = [&](TField&) { ++handlerCalls; };
    }
    QVariantList seenInBeforePost;
    q.BeforePost = [&](TDataSet& ds) {
        seenInBeforePost = {ds.FieldByName(QStringLiteral("ART_PRIX")).Value(),
                            ds.FieldByName(QStringLiteral("ART_QTE")).Value()};
    };
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("N1"));
    handlerCalls = 0;
    q.Post();
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_EQ(seenInBeforePost, (QVariantList{0.0, 0})); // BeforePost sees the filled values

    struct Case {
        const char* field;
        QVariant expected; // invalid: stays null
    } cases[] = {
        {"ART_PRIX", 0.0},
        {"ART_QTE", 0},
        {"ART_DESIGNATION", QString("")},
        {"ART_ACTIF", QString("")},
        {"ART_BOOL", false},
        {"ART_DATE", {}},
        {"ART_NOTE", {}},
        {"ART_IMAGE", {}},
        {"ART_STOCK", {}}, // read-only
        {"CALC", {}},
        {"LOOK", {}},
    };
    for (const Case& c : cases) {
        const TField& f = q.FieldByName(QString::fromLatin1(c.field));
        if (!c.expected.isValid()) {
            EXPECT_TRUE(f.IsNull()) << c.field;
        } else {
            EXPECT_FALSE(f.IsNull()) << c.field;
            EXPECT_EQ(f.Value(), c.expected) << c.field;
        }
    }
    ASSERT_TRUE(Enregistrer(db, {&q}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ART_DESIGNATION || '|' || ART_QTE || '|' || ART_PRIX || '|' || "
                                    "COALESCE(ART_DATE, 'null') FROM TST_ARTICLE WHERE ART_CODE = 'N1'"))
                  .toString(),
              QStringLiteral("|0|0.000000000000000|null"));

    // Switched off, nothing is filled.
    q.SetControlNull(false);
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("N2"));
    q.Post();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("ART_QTE")).IsNull());
}

TEST_F(DataWrappersTest, RefusedRight_ShowsItsTextAndAbortsSilently) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    struct Case {
        quint8 missing;
        const char* text;
        std::function<void()> step;
    } cases[] = {
        {TQrCustomSigma::DroitCreer, "Vous n'êtes pas autorisé à créer", [&] { q.Insert(); }},
        {TQrCustomSigma::DroitModifier, "Vous n'êtes pas autorisé à modifier", [&] { q.Edit(); }},
        {TQrCustomSigma::DroitSupprimer, "Vous n'êtes pas autorisé à supprimer", [&] { q.Delete(); }},
        {TQrCustomSigma::DroitOuvrir, "Vous ne pouvez pas exécuter",
         [&] {
             q.Close();
             q.Open();
         }},
    };
    EXPECT_EQ(q.Droits(), 15);
    for (const Case& c : cases) {
        MessageSeam::clear();
        q.SetDroits(quint8(15 & ~c.missing));
        const int rows = q.Active() ? q.RecordCount() : -1;
        EXPECT_THROW(c.step(), EAbort) << c.text;
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Standard), QStringList{QString::fromUtf8(c.text)});
        EXPECT_EQ(MessageSeam::shown().size(), 1);
        if (c.missing != TQrCustomSigma::DroitOuvrir) {
            EXPECT_EQ(q.State(), TDataSetState::dsBrowse);
            EXPECT_EQ(q.RecordCount(), rows);
            EXPECT_FALSE(q.UpdatesPending());
        } else {
            EXPECT_FALSE(q.Active());
        }
    }
}

TEST_F(DataWrappersTest, Open_BindsToPrincipalAndScrollsOnEmptyResult) {
    TSDataBase other;
    other.SetDatabaseName(QStringLiteral("autre.gdb"));
    other.SetLocation(fixture.path());
    other.Open();
    TSQuery q;
    q.SetDatabaseName(QStringLiteral("autre.gdb"));
    q.SetSQL(QStringLiteral("SELECT ART_CODE FROM TST_ARTICLE WHERE ART_CODE = :C"));
    int scrolls = 0;
    q.AfterScroll = [&](TDataSet&) { ++scrolls; };
    q.ParamByName(QStringLiteral("C")).SetAsString(QStringLiteral("ABSENT"));
    q.Open();
    EXPECT_EQ(q.DatabaseName(), QStringLiteral("factdev.gdb"));
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(scrolls, 1);
    // No principal among the open connections: the query keeps its name.
    db.SetDatabasePrincipal(false);
    q.Close();
    q.SetDatabaseName(QStringLiteral("autre.gdb"));
    q.ParamByName(QStringLiteral("C")).SetAsString(QStringLiteral("A1"));
    q.Open();
    EXPECT_EQ(q.DatabaseName(), QStringLiteral("autre.gdb"));
    EXPECT_EQ(q.RecordCount(), 1);
    // A plain query has none of it.
    TQuery plain;
    plain.SetDatabaseName(QStringLiteral("autre.gdb"));
    plain.SetSQL(QStringLiteral("SELECT ART_CODE FROM TST_ARTICLE WHERE 1 = 0"));
    int plainScrolls = 0;
    plain.AfterScroll = [&](TDataSet&) { ++plainScrolls; };
    plain.Open();
    EXPECT_EQ(plainScrolls, 0);
}

TEST_F(DataWrappersTest, CommitAndRollback_FireBeforeCommit) {
    QStringList calls;
    db.BeforeCommit = [&](TSDataBase& sender) { calls.append(sender.DatabaseName()); };
    db.StartTransaction();
    db.Connection().executeSql(QStringLiteral("INSERT INTO TST_ARTICLE (ART_CODE) VALUES ('R1')"));
    db.Rollback();
    EXPECT_EQ(calls, QStringList{QStringLiteral("factdev.gdb")});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'R1'")).toInt(), 0);
    db.StartTransaction();
    db.Commit();
    EXPECT_EQ(calls.size(), 2);
    // A failing handler still leaves no transaction open behind a rollback.
    db.BeforeCommit = [](TSDataBase&) { throw EDatabaseError(QStringLiteral("refus")); };
    db.StartTransaction();
    EXPECT_THROW(db.Rollback(), EDatabaseError);
    EXPECT_FALSE(db.InTransaction());
}

TEST_F(DataWrappersTest, UpdateSQL_UnpreparesAfterEachApply) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    q.SetCachedUpdates(false);
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("U1"));
    q.Post();
    EXPECT_FALSE(u.Query(TUpdateKind::ukInsert).Prepared());
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("U2"));
    q.Post(); // prepared again
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE STARTING WITH 'U'")).toInt(),
        2);
}

TEST_F(DataWrappersTest, Enregistrer_SecondDatasetFails_BothRollBackAndKeepChanges) {
    TSQuery articles, lignes;
    TSUpdateSQL ua, ul;
    Articles(articles, ua);
    Lignes(lignes, ul, false);
    int beforeCommit = 0;
    db.BeforeCommit = [&](TSDataBase&) { ++beforeCommit; };
    articles.Append();
    articles.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("S1"));
    articles.Post();
    articles.First();
    articles.Edit();
    articles.FieldByName(QStringLiteral("ART_QTE")).SetAsInteger(11);
    articles.Post();
    lignes.Append();
    lignes.FieldByName(QStringLiteral("DF_NUM")).SetAsString(QStringLiteral("FA1"));
    lignes.FieldByName(QStringLiteral("DF_TYPE")).SetAsString(QStringLiteral("FA"));
    lignes.FieldByName(QStringLiteral("NUM_LIGNE")).SetAsInteger(1); // already there
    lignes.Post();

    EXPECT_THROW(Enregistrer(db, {&articles, &lignes}), EDBEngineError);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(beforeCommit, 1); // the rollback went through the program's connection
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'S1'")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ART_QTE FROM TST_ARTICLE WHERE ART_CODE = 'A1'")).toInt(), 10);
    EXPECT_EQ(articles.PendingCount(), 2);
    EXPECT_EQ(lignes.PendingCount(), 1);

    // Corrected, the next save writes both datasets, the first one's rows included.
    lignes.Last();
    lignes.Edit();
    lignes.FieldByName(QStringLiteral("NUM_LIGNE")).SetAsInteger(2);
    lignes.Post();
    EXPECT_TRUE(Enregistrer(db, {&articles, &lignes}));
    EXPECT_FALSE(articles.UpdatesPending());
    EXPECT_FALSE(lignes.UpdatesPending());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'S1'")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ART_QTE FROM TST_ARTICLE WHERE ART_CODE = 'A1'")).toInt(), 11);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_LIGNE")).toInt(), 2);
}

// A BeforeCommit handler that refuses (silently, each time it runs: at the commit and again at the
// rollback) ends the save with nothing written and every change still pending.
TEST_F(DataWrappersTest, Enregistrer_BeforeCommitRefuses_NothingWrittenAndChangesKept) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("B1"));
    q.Post();
    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("ART_QTE")).SetAsInteger(13);
    q.Post();
    int calls = 0;
    db.BeforeCommit = [&](TSDataBase&) {
        ++calls;
        throw EAbort();
    };
    EXPECT_THROW(Enregistrer(db, {&q}), EAbort);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(q.PendingCount(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'B1'")).toInt(), 0);

    db.BeforeCommit = nullptr;
    EXPECT_TRUE(Enregistrer(db, {&q}));
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'B1'")).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ART_QTE FROM TST_ARTICLE WHERE ART_CODE = 'A1'")).toInt(), 13);
}

TEST_F(DataWrappersTest, DuplicateKey_ShowsKeyLineAndResaveWritesOnlyTheRest) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    for (const char* code : {"D1", "A1", "D2"}) {
        q.Append();
        q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QString::fromLatin1(code));
        q.Post();
    }
    EXPECT_FALSE(Enregistrer(db, {&q}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Standard),
              QStringList{kDwDuplicate + QStringLiteral("\n\nCode article : A1")});
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE IN ('D1', 'D2')")).toInt(), 2);
    EXPECT_EQ(q.PendingCount(), 1); // only the refused article

    // The user corrects the code: the save writes it and nothing twice.
    ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QStringLiteral("A1")));
    while (q.UpdateStatus() != TUpdateStatus::usInserted)
        q.Next();
    q.Edit();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("D3"));
    q.Post();
    MessageSeam::clear();
    EXPECT_TRUE(Enregistrer(db, {&q}));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE")).toInt(), 5);
}

TEST_F(DataWrappersTest, LockHeldBySecondAttachment_RefusedAtOnceWithLockText) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    auto other = fixture.attach();
    other->startTransaction();
    other->executeSql(QStringLiteral("UPDATE TST_ARTICLE SET ART_QTE = 1 WHERE ART_CODE = 'A1'"));
    q.First();
    q.Edit();
    q.FieldByName(QStringLiteral("ART_QTE")).SetAsInteger(12);
    q.Post();
    EXPECT_FALSE(Enregistrer(db, {&q}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Standard),
              QStringList{QStringLiteral("Enregistrement verrouillé par un autre poste")});
    EXPECT_TRUE(q.UpdatesPending());
    other->rollback();
    MessageSeam::clear();
    EXPECT_TRUE(Enregistrer(db, {&q}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ART_QTE FROM TST_ARTICLE WHERE ART_CODE = 'A1'")).toInt(), 12);
}

TEST_F(DataWrappersTest, RowDeletedByOtherAttachment_ShowsOldKeyLines) {
    TSQuery lignes;
    TSUpdateSQL ul;
    Lignes(lignes, ul, true);
    lignes.First();
    lignes.Edit();
    lignes.FieldByName(QStringLiteral("QTE")).SetAsFloat(5);
    lignes.Post();
    fixture.attach()->executeSql(QStringLiteral("DELETE FROM TST_LIGNE"));
    EXPECT_FALSE(Enregistrer(db, {&lignes}));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Standard),
              QStringList{kDwOtherPost + QStringLiteral("\n\nN° document : FA1  -  Type : FA")});
    EXPECT_TRUE(lignes.UpdatesPending());
}

// Old and new key values read as the same kind of text (a date as the user reads it, not its
// internal form).
TEST_F(DataWrappersTest, KeyText_OldAndNewValuesWrittenAlike) {
    TClientDataSet cds;
    cds.CreateField(QStringLiteral("CODE"), TFieldType::ftString, 7).SetDisplayLabel(QStringLiteral("Code"));
    cds.CreateField(QStringLiteral("JOUR"), TFieldType::ftDate).SetDisplayLabel(QStringLiteral("Jour"));
    cds.CreateField(QStringLiteral("PRIX"), TFieldType::ftFloat).SetDisplayLabel(QStringLiteral("Prix"));
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("CODE")).SetAsString(QStringLiteral("C1"));
    cds.FieldByName(QStringLiteral("JOUR")).SetAsDate(QDate(2024, 1, 5));
    cds.FieldByName(QStringLiteral("PRIX")).SetAsFloat(1.5);
    cds.Post();
    cds.MergeChangeLog();
    cds.Edit();
    cds.FieldByName(QStringLiteral("JOUR")).SetAsDate(QDate(2024, 2, 6));
    cds.FieldByName(QStringLiteral("PRIX")).SetAsFloat(2.25);
    cds.Post();
    const QStringList keys{QStringLiteral("CODE"), QStringLiteral("JOUR"), QStringLiteral("PRIX")};
    EXPECT_EQ(TexteCleMiseAJour(cds, keys, true),
              QStringLiteral("Code : C1  -  Jour : 05/01/2024  -  Prix : 1,5"));
    EXPECT_EQ(TexteCleMiseAJour(cds, keys, false),
              QStringLiteral("Code : C1  -  Jour : 06/02/2024  -  Prix : 2,25"));
    EXPECT_EQ(cds.FieldByName(QStringLiteral("JOUR")).AsDate(), QDate(2024, 2, 6)); // nothing changed
}

TEST_F(DataWrappersTest, ErreurMiseAJour_ServerTextsAndOthers) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    q.First();
    struct Case {
        EDatabaseError* error;
        QString shown; // empty: nothing shown, the action stays uaFail
    };
    EDBEngineError check(QStringLiteral("Operation violates CHECK constraint"), -297, {335544558});
    EDBEngineError except(QStringLiteral("exception 1\n-TST_REFUS\n-Valeur négative refusée"), -836,
                          {335544517});
    EDBEngineError other(QStringLiteral("arithmetic exception"), -802, {335544321});
    EDBEngineError deadlock(QStringLiteral("deadlock"), -913, {335544336});
    EDatabaseError echec(QStringLiteral("Echec de la mise à jour"));
    EDatabaseError plain(QStringLiteral("autre chose"));
    const Case cases[] = {
        {&check, check.message()},
        // a refusal of the database's own: its French text alone, no engine lines
        {&except, QStringLiteral("Valeur négative refusée")},
        {&other, QStringLiteral("La mise à jour a échoué")},
        {&deadlock, QStringLiteral("Enregistrement verrouillé par un autre poste")},
        {&echec, kDwOtherPost + QStringLiteral("\n\nCode article : A1")},
        {&plain, QString()},
    };
    for (const Case& c : cases) {
        MessageSeam::clear();
        TUpdateAction action = TUpdateAction::uaFail;
        EXPECT_TRUE(ErreurMiseAJour(*c.error, action, q, {QStringLiteral("ART_CODE")}));
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(MessageSeam::shown().isEmpty());
            EXPECT_EQ(action, TUpdateAction::uaFail);
        } else {
            EXPECT_EQ(shownTexts(MessageSeam::Kind::Standard), QStringList{c.shown});
            EXPECT_EQ(action, TUpdateAction::uaSkip);
        }
    }
}

// What a refusal shows the user: a procedure's own text, never the engine's lines or English.
TEST(TexteRefusBase, ProcedureTextAloneOtherEngineErrorsInFrench) {
    const EDBEngineError except(
        QStringLiteral(
            "exception 7\n-SAP_DEMANDE_ABSENTE\n-Demande de paiement inconnue\n-At procedure 'X' line: 4"),
        -836, {335544517});
    const EDBEngineError muette(QStringLiteral("exception 7\n-SAP_DEMANDE_ABSENTE\n-"), -836, {335544517});
    const EDBEngineError check(QStringLiteral("Operation violates CHECK constraint"), -297, {335544558});
    const EDatabaseError programme(QStringLiteral("Le client n'existe pas"));
    const std::runtime_error autre("ailleurs");
    EXPECT_EQ(TexteRefusBase(except), QStringLiteral("Demande de paiement inconnue"));
    EXPECT_EQ(ExceptionDeProcedure(except)->nom, QStringLiteral("SAP_DEMANDE_ABSENTE"));
    EXPECT_EQ(TexteRefusBase(muette), QStringLiteral("la base de données a refusé l'opération"));
    EXPECT_EQ(TexteRefusBase(check), QStringLiteral("la base de données a refusé l'opération"));
    EXPECT_FALSE(ExceptionDeProcedure(check));
    EXPECT_EQ(TexteRefusBase(programme), QStringLiteral("Le client n'existe pas"));
    EXPECT_EQ(TexteRefusBase(autre), QStringLiteral("ailleurs"));
}

TEST_F(DataWrappersTest, Annuler_CancelsAndRollsBackWithoutBeforeCommit) {
    TSQuery q;
    TSUpdateSQL u;
    Articles(q, u);
    TClientDataSet cds;
    cds.FieldDefs().Add(QStringLiteral("X"), TFieldType::ftInteger);
    cds.CreateDataSet();
    cds.Append();
    cds.FieldByName(QStringLiteral("X")).SetAsInteger(1);
    cds.Post();
    int beforeCommit = 0;
    db.BeforeCommit = [&](TSDataBase&) { ++beforeCommit; };

    // Client datasets only: nothing rolled back.
    db.StartTransaction();
    Annuler({&cds});
    EXPECT_TRUE(db.InTransaction());
    db.TDatabase::Rollback();

    q.Append();
    q.FieldByName(QStringLiteral("ART_CODE")).SetAsString(QStringLiteral("Z1"));
    q.Post();
    db.StartTransaction();
    db.Connection().executeSql(QStringLiteral("INSERT INTO TST_ARTICLE (ART_CODE) VALUES ('Z2')"));
    Annuler({&cds, &q});
    EXPECT_FALSE(q.UpdatesPending());
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(beforeCommit, 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE WHERE ART_CODE = 'Z2'")).toInt(), 0);
    // No transaction open: nothing happens in the database.
    Annuler({&q});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM TST_ARTICLE")).toInt(), 2);
}
