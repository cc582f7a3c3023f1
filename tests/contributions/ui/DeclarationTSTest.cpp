// The list of the tourist-tax declarations: one row per recorded declaration under its headings.
#include "Fixture.h"
#include "contributions/ui/FDeclarationTS.h"
#include "support/ui/ModalDriver.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

// Inserts one declaration with its detail, opens the list and compares its headings and every cell
// of its single row. The check is registered first, because the modal window runs inside
// OuvrirDeclarationTS.
TEST(DeclarationTS, ListsTheRecordedDeclarationsWithTheirNumbers) {
    BaseCotisations base;
    ExecuterSql(
        "INSERT INTO RGLT_TAXE_SEJOUR (ID, PERIODE_DU, PERIODE_AU, DATE_RGLT) VALUES (1, '2024-01-01', "
        "'2024-03-31', '2024-04-15')");
    // The detail carries no declaration ID; it shares the two period dates with the row above.
    ExecuterSql(
        "INSERT INTO RGLT_TAXE_SEJOUR_DETAIL (PERIODE_DU, PERIODE_AU, NUITEES_ADULTES, NUITEES_MOINS_18, "
        "NUITEES_SAISONNIERS, NUITEES_URGENCES, NUITEES_AUTRES_EXO, MONTANT_TS, MONTANT_TAXE_ADD) VALUES "
        "('2024-01-01', '2024-03-31', 11, 2, 0, 1, 0, 22, 2.2)");
    inNextModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), "Déclaration Taxe de séjour");
        QStringList groupes;
        for (int i = 1; i <= 3; ++i)
            groupes << w->findChild<QLabel*>(QStringLiteral("LblGroupe%1").arg(i))->text();
        EXPECT_EQ(groupes, QStringList({"PERIODES", "NOMBRE DE NUITEES", "TOTAL"}));
        auto* g = w->findChild<QTableView*>("DbgDeclarations");
        ASSERT_EQ(g->model()->rowCount(), 1);
        QStringList ligne;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            ligne << cellule(g, 0, c);
        // Zero nights appear as a dash, and the last column is the sum of the two amounts: 22,00 +
        // 2,20 = 24,20.
        EXPECT_EQ(ligne, QStringList({"01/01/2024", "31/03/2024", "15/04/2024", "11", "2", "-", "1", "-",
                                      "22,00€", "2,20€", "24,20€"}));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    OuvrirDeclarationTS();
    // The global pointer must be null again once the list is closed.
    EXPECT_FALSE(FrmDeclarationTS);
}
