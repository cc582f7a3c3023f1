#include "payments/ui/FControleRecette.h"

#include "common/ui/Ouvreurs.h"
#include "db/procedures/Reglements.h"
#include "payments/core/ReglementsFixture.h"
#include "payments/ui/FenetresPaiements.h"
#include "support/ui/Entetes.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace {

// The check as the main window's command runs it: the invoices it lists.
QStringList verifier() {
    Bdd::CONTROLE_RECETTE();
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrControleCoherence"));
    q.Close();
    q.Open();
    QStringList l;
    for (q.First(); !q.Eof(); q.Next())
        l << q.FieldByName(QStringLiteral("DF_NUM")).AsString();
    return l;
}

TEST(FrmControleRecette, ASeededErrorIsListedOnceAndACleanBookListsNothing) {
    Reglements r;
    InstallerFenetresPaiements();
    r.document("FA-2024-0001", {{120}});
    r.document("FA-2024-0002", {{80}});
    r.recu(1, "FA-2024-0001", 120);
    r.recu(2, "FA-2024-0002", 50);
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T'");
    EXPECT_EQ(verifier(), QStringList{QStringLiteral("FA-2024-0002")});
    // a quote of the same number does not show the invoice twice
    r.document("FA-2024-0002", {{10}}, "DV");
    EXPECT_EQ(verifier(), QStringList{QStringLiteral("FA-2024-0002")});

    inNextModal([](QWidget* w) {
        Pilote p{w};
        EXPECT_EQ(w->objectName(), QStringLiteral("FrmControleRecette"));
        EXPECT_EQ(entetesCoupees(w), QStringList{});
        QAbstractItemModel* m = p.w<QTableView>("GrdCoherence")->model();
        ASSERT_EQ(m->rowCount(), 1);
        EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("FA-2024-0002"));
        EXPECT_EQ(m->index(0, 5).data().toString(), QStringLiteral("80,00"));
        EXPECT_EQ(m->index(0, 6).data().toString(), QStringLiteral("50,00"));
        for (const char* b : {"BtnPremier", "BtnPrecedent", "BtnSuivant", "BtnDernier"})
            EXPECT_FALSE(p.w<QWidget>(b)->isEnabled()) << b << ": one row";
        p.clic("BtnFermer");
    });
    OuvrirFenetre(QStringLiteral("TFrmControleRecette"), nullptr);

    r.recu(3, "FA-2024-0002", 30);
    EXPECT_EQ(verifier(), QStringList());
}

} // namespace
