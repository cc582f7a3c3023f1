#include "platform/data/Database.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/Query.h"
#include "platform/ui/DatasetTableModel.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <gtest/gtest.h>

// A grid over a query that reads its rows on demand shows the first batch and grows as it
// scrolls, by rows added at its end (its current row and scroll position stay).
TEST(DatasetTableModel, GridOverABigQueryGrowsAsItScrolls) {
    constexpr int kRows = TDataSet::kOpenBatch + 3 * TDataSet::kFetchBatch + 40;
    TestDatabase fixture;
    TDatabase db;
    db.SetDatabaseName(QStringLiteral("factdev.gdb"));
    db.SetLocation(fixture.path());
    db.Open();
    db.Connection().executeSql(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                              "WHILE (I <= %1) DO BEGIN "
                                              "INSERT INTO TST_ARTICLE (ART_CODE, ART_QTE) "
                                              "VALUES ('A' || LPAD(:I, 5, '0'), :I); I = I + 1; END END")
                                   .arg(kRows));
    TQuery q;
    q.SetDatabaseName(QStringLiteral("factdev.gdb"));
    q.SetSQL(QStringLiteral("SELECT ART_CODE, ART_QTE FROM TST_ARTICLE ORDER BY ART_CODE"));
    TDataSource source;
    source.SetDataSet(&q);
    q.Open();

    DatasetTableModel model(&source);
    QTableView view;
    model.AttachView(&view);
    view.resize(300, 200);
    view.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), TDataSet::kOpenBatch);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));

    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    std::vector<int> counts{model.rowCount()};
    QScrollBar* bar = view.verticalScrollBar();
    while (model.canFetchMore(QModelIndex()) && counts.size() < 10) {
        bar->setValue(bar->maximum()); // at the bottom, the view asks for more
        QCoreApplication::processEvents();
        counts.push_back(model.rowCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{TDataSet::kOpenBatch, TDataSet::kOpenBatch + TDataSet::kFetchBatch,
                                        TDataSet::kOpenBatch + 2 * TDataSet::kFetchBatch,
                                        TDataSet::kOpenBatch + 3 * TDataSet::kFetchBatch, kRows}));
    EXPECT_EQ(inserted.count(), 4);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.data(model.index(kRows - 1, 0)).toString(),
              QStringLiteral("A%1").arg(kRows, 5, 10, QChar('0')));
    EXPECT_EQ(q.RecNo(), 1); // scrolling reads, it does not move the cursor

    // Rows read by the dataset itself reach the grid too, and the grid follows its cursor there.
    q.Close();
    q.Open();
    EXPECT_EQ(model.rowCount(), TDataSet::kOpenBatch);
    ASSERT_TRUE(q.Locate(QStringLiteral("ART_CODE"), QStringLiteral("A00900")));
    EXPECT_EQ(model.rowCount(), TDataSet::kOpenBatch + 2 * TDataSet::kFetchBatch);
    EXPECT_EQ(view.currentIndex().row(), 899);
    q.Last();
    EXPECT_EQ(model.rowCount(), kRows);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}
