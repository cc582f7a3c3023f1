#include "payments/core/MListeAttVal.h"
#include "payments/core/MRelance.h"
#include "payments/core/ReglementsFixture.h"

#include <gtest/gtest.h>

namespace {

QStringList lrNumeros(TSQuery& q, const char* colonne = "DF_NUM") {
    QStringList l;
    for (q.First(); !q.Eof(); q.Next())
        l << q.FieldByName(QString::fromLatin1(colonne)).AsString();
    return l;
}

TEST(MdRelance, TheRemindersOfUnpaidInvoicesAndTheirFilters) {
    Reglements r;
    r.document("FA-2024-0001", {{120}});
    r.document("FA-2024-0002", {{80}}, "FA", "F", "CL002");
    r.document("F20_%-0003", {{10}});
    r.document("FA-2024-0004", {{60}});
    ExecuterSql("UPDATE FACTDEV SET DF_REGLEE = 'T' WHERE DF_NUM = 'FA-2024-0004'");
    r.document("FA-2024-0001", {{999}}, "DV"); // a quote sharing a number
    for (const char* sql : {
             "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE, ENVOI_MAIL) VALUES ('FA-2024-0001', 2, '2024-03-10', 'F')",
             "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE, ENVOI_MAIL) VALUES ('FA-2024-0001', 1, '2024-03-01', 'T')",
             "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE, ENVOI_MAIL) VALUES ('FA-2024-0002', 1, '2024-03-05', 'F')",
             "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE, ENVOI_MAIL) VALUES ('F20_%-0003', 1, '2024-03-06', 'F')",
             "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE, ENVOI_MAIL) VALUES ('FA-2024-0004', 1, '2024-03-02', 'F')",
             "INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE, ENVOI_MAIL) VALUES ('FA-2099-0001', 1, '2024-03-02', 'F')",
         })
        ExecuterSql(sql);
    TMdRelance md;
    struct Cas {
        const char* numero;
        const char* client;
        QStringList attendu;
    };
    const QString f1 = QStringLiteral("FA-2024-0001"), f2 = QStringLiteral("FA-2024-0002"),
                  f3 = QStringLiteral("F20_%-0003");
    const Cas table[] = {
        {"", "  ", {f1, f2, f3, f1}}, // by date: paid and missing invoices left out
        {"fa-2024", "", {f1, f2, f1}},
        {"F20_", "", {f3}},           // the wildcards typed are characters
        {"F2_", "", {}},
        {"", "002", {f2}},            // client codes that contain it
        {"FA", "cl001", {f1, f1}},
        {"'", "", {}},
    };
    for (const Cas& c : table) {
        md.Filtrer(QString::fromLatin1(c.numero), QString::fromLatin1(c.client));
        EXPECT_EQ(lrNumeros(*md.TblRelance), c.attendu) << c.numero << "/" << c.client;
    }
    md.Filtrer({}, {});
    EXPECT_EQ(lrNumeros(*md.TblRelance, "NUMERO_ENVOI"),
              (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
    md.TblRelance->First();
    EXPECT_EQ(md.TblRelance->FieldByName(QStringLiteral("DF_MONTANT")).DisplayText(), QStringLiteral("120,00"));
}

TEST(MdListeAttVal, DraftInvoicesAndDepositsWithTheirTotals) {
    Reglements r;
    r.document("FA-2024-0001", {{100}});
    r.document("FA-2024-0002", {{80.5}});
    r.document("FA-2023-0007", {{40}});
    r.document("FA-2025-0001", {{999}});
    r.document("FA-2024-0003", {{70}}); // validated: not listed
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'F' WHERE DF_NUM <> 'FA-2024-0003'");
    ExecuterSql("UPDATE FACTDEV SET ID_EXERCICE = 0 WHERE DF_NUM = 'FA-2023-0007'");
    ExecuterSql("UPDATE FACTDEV SET ID_EXERCICE = 2 WHERE DF_NUM = 'FA-2025-0001'");
    ExecuterSql("UPDATE FACTDEV SET ENTITE_RAISOC = 'L''Atelier' WHERE DF_NUM = 'FA-2024-0002'");
    ExecuterSql("INSERT INTO TAXE_SEJOUR (DF_NUM, DF_TYPE, ID_EXERCICE, MNT_TOT_TS, MNT_TAXE_ADITIONNELLE, REGLEE) "
                "VALUES ('FA-2024-0001', 'FA', 1, 12.4, 1.6, 'F')");
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_DATE_ACT, DF_MONTANT, DF_VALIDE, DF_REGLEE, "
                "DF_ANNULEE, ID_EXERCICE) VALUES ('AC-0001', 'FA-2024-0002', 'CL001', '2024-03-02', 25, 'F', 'F', 'F', 1)");
    TMdListeAttVal md;
    EXPECT_DOUBLE_EQ(md.Charger(1, QStringLiteral("TOUTES")), 114 + 80.5 + 40 + 25);
    EXPECT_EQ(lrNumeros(*md.TblFactures),
              (QStringList{QStringLiteral("FA-2023-0007"), QStringLiteral("FA-2024-0001"), QStringLiteral("FA-2024-0002"),
                           QStringLiteral("AC-0001")}));
    ASSERT_TRUE(md.TblFactures->Locate(QStringLiteral("DF_NUM"), QStringLiteral("AC-0001")));
    EXPECT_EQ(md.TblFactures->FieldByName(QStringLiteral("DF_TYPE_LIB")).AsString(), QStringLiteral("Acompte"));
    EXPECT_EQ(md.TblFactures->FieldByName(QStringLiteral("DF_REF")).AsString(),
              QStringLiteral("Facture acompte sur facture N° FA-2024-0002"));
    ASSERT_TRUE(md.TblFactures->Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-0001")));
    EXPECT_EQ(md.TblFactures->FieldByName(QStringLiteral("DF_MONTANT")).DisplayText(), QStringLiteral("114,00"));

    EXPECT_DOUBLE_EQ(md.Charger(1, QStringLiteral("L'Atelier")), 80.5 + 25);
    EXPECT_EQ(lrNumeros(*md.TblFactures), (QStringList{QStringLiteral("FA-2024-0002"), QStringLiteral("AC-0001")}));
    EXPECT_DOUBLE_EQ(md.Charger(1, QStringLiteral("Personne")), 0);
    EXPECT_TRUE(md.TblFactures->IsEmpty());
}

} // namespace
