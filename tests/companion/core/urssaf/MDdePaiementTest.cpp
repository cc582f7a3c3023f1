// The payment requests' data: the global discount rate and the lines' net amounts, the dates of
// a slot, the defaults of a new request row, the check of an invoice typed into a slot, and the
// one-transaction save, in a real database.
#include "companion/core/urssaf/MDdePaiement.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "support/ContextGuard.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(DdePaiementMontants, TheGlobalRateOfEveryDiscountPair) {
    const double H = 200, R = 10, F = 5;
    const struct {
        const char* type;
        bool fid;
        const char* u;
        double w;
    } cas[] = {
        {"A", false, "M", 0},
        {"A", true, "A", 0},
        {"A", true, "M", F * 100 / H},
        {"A", true, "P", F},
        {"M", false, "P", R * 100 / H},
        {"M", true, "A", R * 100 / H},
        {"M", true, "M", (F + R) * 100 / H},
        {"M", true, "P", (H - (1 - F / 100) * (H - R)) * 100 / H},
        {"P", false, "M", R},
        {"P", true, "A", R},
        {"P", true, "M", (H - ((1 - R / 100) * H - F)) * 100 / H},
        {"P", true, "P", (H - (1 - F / 100) * ((1 - R / 100) * H)) * 100 / H},
        {"X", true, "P", 0},
        {"P", true, "Z", 0},
    };
    for (const auto& c : cas) {
        int appels = 0;
        const double w = TauxRemiseGlobale(QLatin1String(c.type), R, c.fid, QLatin1String(c.u), F, [&] {
            ++appels;
            return H;
        });
        EXPECT_DOUBLE_EQ(w, c.w) << c.type << c.fid << c.u;
        EXPECT_LE(appels, 1);
    }
    // H is asked only where the rate needs it.
    int appels = 0;
    TauxRemiseGlobale("P", R, false, "A", F, [&] { return double(++appels); });
    EXPECT_EQ(appels, 0);
    // An invoice without amount: no rate rather than an infinite one.
    for (const char* type : {"M", "P"}) {
        const double w = TauxRemiseGlobale(QLatin1String(type), R, true, "M", F, [] { return 0.0; });
        EXPECT_EQ(w, 0) << type;
    }
}

TEST(DdePaiementMontants, TheNetAmountOfALine) {
    // 10 % off the invoice, 20 % off a line of 2 × 50.00.
    const MontantsLigneDemande p =
        MontantsLigne("P", 2, 50, 20, 80, TauxRemiseGlobale("P", 10, false, "A", 0, {}));
    ASSERT_TRUE(p.htRemise && p.remise);
    EXPECT_NEAR(*p.htRemise, 72.00, 1e-9);
    EXPECT_NEAR(*p.remise, 8.00, 1e-9);
    const MontantsLigneDemande m = MontantsLigne("M", 2, 50, 15, 85, 0);
    EXPECT_NEAR(*m.htRemise, 85, 1e-9);
    EXPECT_NEAR(*m.remise, 0, 1e-9);
    EXPECT_NEAR(*MontantsLigne("A", 3, 10, 0, 30, 50).htRemise, 15, 1e-9);
    const MontantsLigneDemande x = MontantsLigne("", 2, 50, 0, 100, 0);
    EXPECT_FALSE(x.htRemise.has_value());
    EXPECT_FALSE(x.remise.has_value());
}

TEST(DdePaiementMontants, ModifyOrView) {
    EXPECT_EQ(ActionModifierDemande(true).libelle, "MODIFIER");
    EXPECT_EQ(ActionModifierDemande(true).image, 6);
    EXPECT_EQ(ActionModifierDemande(false).libelle, "VISUALISER");
    EXPECT_EQ(ActionModifierDemande(false).image, 28);
}

namespace {

// The window's reads, answered from fixed values, and where the focus went.
struct FacturesFixes : IFacturesDemande {
    QList<int> focus;
    void RechercheDateMinDateMax(const QString&, QDate& debut, QDate& fin) override {
        debut = QDate(2024, 3, 4);
        fin = QDate(2024, 3, 28);
    }
    double CalculMontantFact(const QString&, const QString&) override { return 123.45; }
    double RechercheAcompteVerse(const QString& num) override { return num == "FA-2" ? 20 : 0; }
    QDate RechercheDateAcompteVerse(const QString& num) override {
        return num == "FA-2" ? QDate(2024, 3, 1) : QDate(1899, 12, 30);
    }
    void FocusNumFacture(int n) override { focus << n; }
};

struct DonneesDemande : ::testing::Test {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    FacturesFixes factures;
    std::unique_ptr<TMdDdePaiement> md;

    void SetUp() override {
        ExecuterSql(
            "INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, NOMNAISSANCE, NOMUSAGE, PRENOMS) VALUES "
            "('C1', 'ID-1', 'MARTIN', 'DUPONT', 'Marie')");
        Facture("FA-1", "C1", "F", "F");
        Facture("FA-2", "C1", "F", "F");
        Facture("FA-PAYEE", "C1", "T", "F");
        Facture("FA-ANNULEE", "C1", "F", "T");
        Facture("FA-AUTRE", "C2", "F", "F");
        Facture("FA-DEJA", "C1", "F", "F");
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE) VALUES ('AV-1', 'AV', 'C1', "
                    "'2024-03-30')");
        ExecuterSql(
            "INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDTIERSFACTURATION, "
            "IDCLIENT, DATENAISSANCECLIENT, DATEFACTURE, DATEDEBUTEMPLOI, DATEFINEMPLOI, MNTFACTURETTC, "
            "MNTFACTUREHT) VALUES (1, 1, 'C1', 'FA-DEJA', 'Brevalis', 'ID-1', '1970-01-01', '2024-03-01', "
            "'2024-03-01', '2024-03-01', 10, 10)");
        md = std::make_unique<TMdDdePaiement>();
        md->SetFactures(&factures);
        MessageSeam::clear();
    }

    static void Facture(const char* num, const char* client, const char* reglee, const char* annulee) {
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_CODE, DF_DATE, DF_REGLEE, DF_ANNULEE) VALUES (:N, "
            "'FA', :C, '2024-03-31', :R, :A)",
            {{"N", QLatin1String(num)},
             {"C", QLatin1String(client)},
             {"R", QLatin1String(reglee)},
             {"A", QLatin1String(annulee)}});
    }

    // Types the number into slot n: true when it was taken.
    bool Taper(int n, const char* num) {
        TDataSet& e = *md->CdsDdePaiement;
        try {
            e.FieldByName(QStringLiteral("DF_NUM_%1").arg(n)).SetAsString(QLatin1String(num));
            return true;
        } catch (const EAbort&) {
            return false;
        }
    }

    QString Texte(const char* c, int n) const {
        return md->CdsDdePaiement->FieldByName(QStringLiteral("%1_%2").arg(QLatin1String(c)).arg(n))
            .DisplayText();
    }
};

const QString kInconnue =
    QStringLiteral("Aucune référence à cette facture trouvée dans l'application de gestion, "
                   "utilisez le bouton \"Loupe\" pour sélectionner la facture à intégrer");

} // namespace

TEST_F(DonneesDemande, ANewRecordAndATypedInvoiceFillTheSlot) {
    TDataSet& e = *md->CdsDdePaiement;
    e.Append();
    EXPECT_TRUE(e.FieldByName("CODE_STATUT_1").IsNull());
    EXPECT_EQ(e.FieldByName("CODE_STATUT_10").AsInteger(), 1);
    EXPECT_EQ(TexteChamp(e, "STATUT_2"), "Création");
    EcrireChamp(e, "CLI_CODE", QStringLiteral("C1"));
    ASSERT_TRUE(Taper(2, "FA-2")) << MessageSeam::shown().value(0).text.toStdString();
    EXPECT_EQ(Texte("DATE_FACT", 2), "31/03/2024");
    EXPECT_EQ(Texte("DATE_DEB_EMPLOI", 2), "04/03/2024");
    EXPECT_EQ(Texte("DATE_FIN_EMPLOI", 2), "28/03/2024");
    EXPECT_EQ(Texte("MONTANT_TTC", 2), "123,45");
    EXPECT_EQ(Texte("ACPTE_VERSE", 2), "20,00");
    EXPECT_EQ(e.FieldByName("DATE_VERSEMENT_ACOMPTE_2").AsDate(), QDate(2024, 3, 1));
    EXPECT_EQ(TexteChamp(e, "NOMNAISSANCE") + TexteChamp(e, "NOMUSAGE") + TexteChamp(e, "PRENOMS"),
              "MARTINDUPONTMarie");
    // No deposit: no date, and a zero amount shows "-".
    ASSERT_TRUE(Taper(1, "FA-1"));
    EXPECT_TRUE(e.FieldByName("DATE_VERSEMENT_ACOMPTE_1").IsNull());
    EXPECT_EQ(Texte("ACPTE_VERSE", 1), "-");
    // The zero date and no date show nothing.
    e.FieldByName("DATE_FACT_3").SetValue(QDate(1899, 12, 30));
    EXPECT_EQ(Texte("DATE_FACT", 3), "");
    EXPECT_EQ(Texte("DATE_FIN_EMPLOI", 4), "");
    // Cleared: no look-up, the rest of the slot as it was.
    ASSERT_TRUE(Taper(2, ""));
    EXPECT_EQ(Texte("DATE_FACT", 2), "31/03/2024");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

TEST_F(DonneesDemande, InvoicesTheSlotRefuses) {
    TDataSet& e = *md->CdsDdePaiement;
    e.Append();
    EcrireChamp(e, "CLI_CODE", QStringLiteral("C1"));
    ASSERT_TRUE(Taper(5, "FA-1"));
    const struct {
        int slot;
        const char* num;
        QString message;
        bool focus;
    } cas[] = {
        {5, "FA-AUTRE", kInconnue, true},    // another client's
        {4, "AV-1", kInconnue, false},       // a credit note
        {1, "FA-PAYEE", kInconnue, true},    // paid
        {10, "FA-ANNULEE", kInconnue, true}, // cancelled
        {6, "FA-INEXISTANTE", kInconnue, false},
        {3, "FA-DEJA", QStringLiteral("Cette facture est déjà présente dans une demande de paiement"), false},
    };
    for (const auto& c : cas) {
        MessageSeam::clear();
        factures.focus.clear();
        EXPECT_FALSE(Taper(c.slot, c.num)) << c.num;
        ASSERT_EQ(MessageSeam::shown().size(), 1) << c.num;
        EXPECT_EQ(MessageSeam::shown()[0].text, c.message);
        EXPECT_EQ(factures.focus, c.focus ? QList<int>{c.slot} : QList<int>{}) << c.num;
    }
    // The refused number leaves the slot as it was.
    EXPECT_FALSE(Taper(5, "FA-AUTRE"));
    EXPECT_EQ(TexteChamp(e, "DF_NUM_5"), "FA-1");
}

TEST_F(DonneesDemande, ANewRequestRowAndItsSaveInOneTransaction) {
    md->OuvrirListe(QStringLiteral("WHERE S.ID = :ID ORDER BY S.ID, S.ORDER_ID"), {{"ID", 2}});
    TDataSet& t = *md->TblDdePaiement;
    for (int ordre : {1, 2}) {
        t.Append();
        EXPECT_EQ(TexteChamp(t, "IDTIERSFACTURATION"), "Brevalis");
        EXPECT_EQ(t.FieldByName("STATUTDEMANDE").AsInteger(), 1);
        EXPECT_EQ(TexteChamp(t, "LIBSTATUTDEMANDE"), "Création");
        EXPECT_TRUE(t.FieldByName("DATE_ENVOI_DEMANDE").IsNull());
        EXPECT_EQ(t.FieldByName("MNTFACTURETTC").AsFloat(), 0);
        EcrireChamp(t, "ID", 2);
        EcrireChamp(t, "ORDER_ID", ordre);
        EcrireChamp(t, "CLI_CODE", QStringLiteral("C1"));
        EcrireChamp(t, "NUMFACTURECLIENT", QStringLiteral("FA-%1").arg(ordre));
        EcrireChamp(t, "IDCLIENT", QStringLiteral("ID-1"));
        for (const char* c : {"DATENAISSANCECLIENT", "DATEFACTURE", "DATEDEBUTEMPLOI", "DATEFINEMPLOI"})
            EcrireChamp(t, c, QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC));
        t.Post();
    }
    // The second row's key is taken by another request meanwhile: nothing of this one is written.
    ExecuterSql("INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, IDTIERSFACTURATION, "
                "IDCLIENT, DATENAISSANCECLIENT, DATEFACTURE, DATEDEBUTEMPLOI, DATEFINEMPLOI, MNTFACTURETTC, "
                "MNTFACTUREHT) VALUES (2, 2, 'C9', 'FA-9', 'Brevalis', 'ID-9', '1970-01-01', '2024-03-01', "
                "'2024-03-01', '2024-03-01', 10, 10)");
    EXPECT_ANY_THROW(md->ValiderDdePaiement());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT WHERE ID = 2").toInt(), 1);
    EXPECT_TRUE(t.UpdatesPending());
    ExecuterSql("DELETE FROM SAP_DDE_PAIEMENT WHERE ID = 2");
    MessageSeam::clear();
    md->ValiderDdePaiement();
    EXPECT_FALSE(t.UpdatesPending());
    EXPECT_EQ(ValeurSql("SELECT LIST(NUMFACTURECLIENT || '/' || STATUTDEMANDE, ' ') FROM (SELECT * FROM "
                        "SAP_DDE_PAIEMENT WHERE ID = 2 ORDER BY ORDER_ID)")
                  .toString(),
              "FA-1/1 FA-2/1");
}

TEST_F(DonneesDemande, TheLinesOfAnInvoiceWithTheirNetAmounts) {
    ExecuterSql(
        "UPDATE FACTDEV SET DF_TYPE_REMISE = 'P', DF_REMISE = 10, REM_FID = 'F' WHERE DF_NUM = 'FA-1'");
    const struct {
        int lig;
        const char* type;
        double remise, montant;
    } lignes[] = {{1, "P", 20, 80}, {2, "M", 15, 85}, {3, "A", 0, 100}, {4, "", 0, 100}};
    for (const auto& l : lignes)
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_QTE, ART_PU, DF_REMISE, DF_TYPE_REMISE, "
            "DF_MNT_LIG) VALUES ('FA-1', 'FA', :L, 2, 50, :R, :T, :M)",
            {{"L", l.lig}, {"R", l.remise}, {"T", QLatin1String(l.type)}, {"M", l.montant}});
    md->LireLignes(QStringLiteral("FA-1"), QStringLiteral("FA"));
    TDataSet& q = *md->TblLigneDF;
    QStringList vus;
    for (q.First(); !q.Eof(); q.Next()) {
        const TField& ht = q.FieldByName("DF_MNT_HT_REMISE");
        vus << (ht.IsNull() ? QStringLiteral("null") : QString::number(ht.AsFloat(), 'f', 2)) + '|' +
                   (q.FieldByName("DF_MNT_REMISE").IsNull()
                        ? QStringLiteral("null")
                        : QString::number(q.FieldByName("DF_MNT_REMISE").AsFloat(), 'f', 2)) +
                   '|' + q.FieldByName("DF_REMISE").DisplayText();
    }
    EXPECT_EQ(vus, (QStringList{"72.00|8.00|20,00%", "76.50|8.50|15,00€", "90.00|10.00|0", "null|null|0"}));
}
