#include "payments/ui/FListeReglement.h"

#include "payments/core/ReglementsFixture.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"
#include "support/ui/Entetes.h"
#include "support/ui/Pilote.h"

#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

TEST(FrmListeReglement, TheWaitingInvoicesTheirTotalsAndTheEntityChoice) {
    Reglements r;
    ParamGene->SetMultiEntites(true);
    r.document("FA-2024-0001", {{120}});
    r.document("FA-2024-0002", {{80.5}});
    ExecuterSql("UPDATE FACTDEV SET ENTITE_RAISOC = 'L''Atelier' WHERE DF_NUM = 'FA-2024-0002'");
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('L''Atelier')");
    r.recu(1, "FA-2024-0001", 20);
    TFrmListeReglement f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(p.w<QTableView>("DbgFD")->model()->rowCount(), 2);
    EXPECT_EQ(entetesCoupees(&f), QStringList{});
    EXPECT_EQ(totauxHorsColonne(p.w<QTableView>("DbgFD"), {{p.w<QLabel>("LblTotMontant"), 5},
                                                           {p.w<QLabel>("LblTotRegle"), 6},
                                                           {p.w<QLabel>("LblTotReste"), 7}}),
              QStringList{});
    EXPECT_EQ(p.w<QLabel>("LblTotMontant")->text(), QStringLiteral("200,50"));
    EXPECT_EQ(p.w<QLabel>("LblTotRegle")->text(), QStringLiteral("20,00"));
    EXPECT_EQ(p.w<QLabel>("LblTotReste")->text(), QStringLiteral("180,50"));
    EXPECT_TRUE(p.w<QComboBox>("CbEntite")->isVisible());
    EXPECT_FALSE(p.w<QWidget>("BtnPremier")->isEnabled());
    EXPECT_TRUE(p.w<QWidget>("BtnDernier")->isEnabled());

    auto* entite = p.w<QComboBox>("CbEntite");
    entite->setCurrentIndex(entite->findText(QStringLiteral("L'Atelier")));
    EXPECT_EQ(p.w<QTableView>("DbgFD")->model()->rowCount(), 1);
    EXPECT_EQ(p.w<QLabel>("LblTotReste")->text(), QStringLiteral("80,50"));
    EXPECT_FALSE(p.w<QWidget>("BtnDernier")->isEnabled()) << "one row";
}

// The number, reference and client-name columns by the longest numbering of invoices, deposit
// invoices and credit notes, the reference shown only with the reference entry.
TEST(FrmListeReglement, TheColumnsFollowTheNumbersLength) {
    struct Cas {
        int longueur;
        bool reference;
        int numero, nom, ref; // ref 0: hidden
    };
    const Cas table[] = {{8, false, 100, 410, 0}, {13, true, 115, 175, 220}, {15, true, 130, 160, 220}};
    for (const Cas& c : table) {
        SCOPED_TRACE(c.longueur);
        Reglements r;
        ParamPref->SetLgNumFA(8);
        ParamPref->SetLgNumAV(c.longueur);
        ParamGene->SetSaisieReference(c.reference);
        TFrmListeReglement f;
        Pilote p{&f};
        p.montrer();
        auto* g = p.w<QTableView>("DbgFD");
        EXPECT_EQ(g->columnWidth(1), c.numero);
        EXPECT_EQ(g->isColumnHidden(3), c.ref == 0);
        if (c.ref > 0) {
            EXPECT_EQ(g->columnWidth(3), c.ref);
        }
        EXPECT_EQ(g->columnWidth(4), c.nom);
    }
}

} // namespace

#include "payments/ui/FListeReglementEff.h"

#include <QTabWidget>

namespace {

TEST(FrmListeReglementEff, TheYearsPaymentsOnTwoPagesWithTheirTotals) {
    Reglements r;
    r.document("FA-2024-0001", {{120}});
    r.recu(1, "FA-2024-0001", 100);
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T', DF_DATE_REGLEE = '2024-03-10'");
    // its deposit, cashed before the invoice was paid
    ExecuterSql(
        "INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_DATE_ACT, DF_MONTANT, DF_REGLEE, DF_VALIDE, "
        "DF_ANNULEE, ID_EXERCICE) VALUES ('AC-0001', 'CL001', 'FA-2024-0001', '2024-03-02', 20, 'T', 'T', "
        "'F', 1)");
    r.recu(2, "AC-0001", 20, "AC");
    TFrmListeReglementEff_2 f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(f.windowTitle(),
              QStringLiteral("Liste des règlements effectués pour l'exercice du 01/01/2024 au 31/12/2024"));
    EXPECT_EQ(p.w<QTabWidget>("PcPages")->currentWidget()->objectName(), QStringLiteral("TsFactures"));
    EXPECT_EQ(p.w<QTableView>("DbgFactures")->model()->rowCount(), 1);
    EXPECT_EQ(p.w<QLabel>("LblTotFacture")->text(), QStringLiteral("120,00"));
    // paid 100 on the invoice and 20 through its deposit
    EXPECT_EQ(p.w<QLabel>("LblTotGeneral")->text(), QStringLiteral("120,00"));
    EXPECT_EQ(p.w<QTableView>("DbgAcomptes")->model()->rowCount(), 1);
    EXPECT_EQ(p.w<QLabel>("LblTotAcomptes")->text(), QStringLiteral("20,00"));
    EXPECT_FALSE(p.w<QWidget>("BtnPremierAcpt")->isEnabled());
}

// Every heading of both pages reads whole in its column: the pairs under "Règlement(s)" and
// "Avoir(s)" carry their heading above the column's own.
TEST(FrmListeReglementEff, EveryHeadingReadsWhole) {
    Reglements r;
    TFrmListeReglementEff_2 f;
    Pilote p{&f};
    p.montrer();
    EXPECT_EQ(entetesCoupees(&f), QStringList{});
    EXPECT_EQ(totauxHorsColonne(p.w<QTableView>("DbgFactures"), {{p.w<QLabel>("LblTotFacture"), 3},
                                                                 {p.w<QLabel>("LblTotRegle"), 4},
                                                                 {p.w<QLabel>("LblTotRegleAcpt"), 5},
                                                                 {p.w<QLabel>("LblTotAvoirFacture"), 6},
                                                                 {p.w<QLabel>("LblTotAvoirAcpt"), 7}}),
              QStringList{});
    p.w<QTabWidget>("PcPages")->setCurrentIndex(1);
    EXPECT_EQ(entetesCoupees(&f), QStringList{});
    EXPECT_EQ(totauxHorsColonne(p.w<QTableView>("DbgAcomptes"), {{p.w<QLabel>("LblTotAcomptes"), 6}}),
              QStringList{});
    QAbstractItemModel* m = p.w<QTableView>("DbgFactures")->model();
    EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Règlement(s)\nFacture"));
    EXPECT_EQ(m->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Avoir(s)\nAcompte"));
}

} // namespace
