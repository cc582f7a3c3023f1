// A printed document reads the database through its hundred queries without starting a
// read-write transaction (each such start and commit waits for the disk with forced writes): they
// run in the connection's read transaction.
#include "EditionFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/VclDeriv.h"
#include "platform/data/FirebirdDriver.h"

#include <gtest/gtest.h>

TEST(Lectures, APrintedInvoiceAndItsPdfStartNoReadWriteTransaction) {
    Edition f;
    const QString num =
        f.creer({{.pu = 100, .qte = 2}, {.designation = QStringLiteral("Pièce"), .pu = 12.5}});
    const FbDriver::FbConnection& c = MdBaseFactDev->DbFactDev().Connection();
    const quint64 ecritures = c.readWriteTransactions();
    const quint64 lectures = c.readOnlyTransactions();
    for (ClasseEdition classe : {ClasseEdition::AE2_PDF, ClasseEdition::AE2_IMPPDF}) {
        auto e = f.edition(num, classe);
        EXPECT_GT(f.preparer(*e).pageCount(), 0);
    }
    EXPECT_EQ(c.readWriteTransactions(), ecritures);
    EXPECT_LE(c.readOnlyTransactions(), lectures + 1); // the read transaction, when none was open yet
}
