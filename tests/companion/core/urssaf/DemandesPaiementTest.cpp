// The rules of the payment-request window on a real database and the test peer: the procedures
// of the requests, the list's filters, the opening refresh, the edit record's rows, the save of a
// new and of a modified request, a failure in the middle of a rewrite, the recalculation, the
// deletion, the history's identifier, the sending of the selected request and of all, and the
// follow-up of the requests the URSSAF holds.
#include "companion/core/urssaf/DemandesFixture.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "companion/core/urssaf/DemandesPaiement.h"
#include "companion/core/urssaf/MDdeLstFacturesSP.h"
#include "companion/core/urssaf/MInfosDdePaiement.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/UClasses.h"
#include "db/procedures/Compagnon.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "platform/os/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using MessageSeam::Kind;
using Point = PairUrssaf::Point;

namespace {

// Each test starts from BaseDemandesPaiement's database and peer, puts rows in directly or through
// the rules, calls one or more rules, then compares the stored rows with short strings. Those
// strings hold several columns at once, so a mismatch shows the whole state and not one field.
struct Demandes : BaseDemandesPaiement, ::testing::Test {
    TMdDdePaiement md;
    // The rules keep working on md, so md has to be declared before them. In the same way urssaf
    // stands before client, which is built on it and, being declared last, is destroyed first.
    TDemandesPaiement regles{md};
    TModuleUrssafBase urssaf;
    QStringList memos;
    std::unique_ptr<TClientUrssaf> client;

    Demandes() {
        FenetresUrssaf f;
        // The callback captures this, so the client must not outlive the test object; holding it
        // as a member guarantees that.
        f.memoImport = [this](const QString& titre, const QString&) { memos << titre; };
        client = std::make_unique<TClientUrssaf>(urssaf, f);
    }

    // The boxes that told something (the questions left out).
    static QStringList Boites() {
        QStringList l;
        // The seam goes on collecting until MessageSeam::clear() is called. A test that compares
        // the whole list after an earlier box therefore clears first, and one that skips the clear
        // can look only at the last box.
        for (const MessageSeam::Shown& s : MessageSeam::shown())
            if (s.kind == Kind::Erreur || s.kind == Kind::Info)
                l << s.text;
        return l;
    }
    // Tells a refusal from a breakdown: EAbort gives true, a normal return false, and an exception
    // of another type goes through and fails the test. A database error can thus not pass for a
    // rule that stopped the action. The text shown to the user is checked apart, with Boites().
    template <class F> static bool Interrompu(F&& f) {
        try {
            f();
            return false;
        } catch (const EAbort&) {
            return true;
        }
    }
    // The list of every request, on the row (ID, ORDER_ID).
    void Liste(int id = 0, int ordre = 1) {
        // The default filters list every request. Several rules then work on the row the cursor
        // stands on, so the Locate chooses what Supprimer, Transmettre or the history act on; with
        // id 0 the cursor stays where the search left it.
        regles.Recherche({});
        if (id)
            md.TblDdePaiement->Locate(QStringLiteral("ID;ORDER_ID"), QVariantList{id, ordre});
    }
    // The edit record is one wide row whose columns carry the line number as a suffix, such as
    // MONTANT_TTC_2. DisplayText gives what the page shows, so the expected values are in the
    // French format: "55,00", "04/03/2024".
    QString Slot(const char* c, int n) const {
        return md.CdsDdePaiement->FieldByName(QStringLiteral("%1_%2").arg(QLatin1String(c)).arg(n))
            .DisplayText();
    }
    // The request's lines: "ORDER_ID.ORDER_ID_DETAIL:activity/quantity/unit/TTC/HT/VAT/approval".
    static QString Details(int id) {
        // A query of its own, so that the result is what the table holds and not what the edit
        // record still keeps in memory. The ORDER BY makes the joined string stable enough to be
        // compared whole.
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT * FROM SAP_DDE_PAIEMENT_DETAIL_2 WHERE ID = :ID ORDER BY ORDER_ID, "
                                "ORDER_ID_DETAIL"));
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        q.Open();
        QStringList l;
        const auto n = [&q](const char* c) {
            // QString::number writes six significant digits at most and drops useless zeros, so
            // 45.00 reads "45" and 3.333 stays "3.333".
            return QString::number(q.FieldByName(QLatin1String(c)).AsFloat());
        };
        for (; !q.Eof(); q.Next())
            l << TexteChamp(q, "ORDER_ID") + QLatin1Char('.') + TexteChamp(q, "ORDER_ID_DETAIL") +
                     QLatin1Char(':') + TexteChamp(q, "CODE_ACTIVITE") + QLatin1Char('/') + n("QUANTITE") +
                     QLatin1Char('/') + n("MNTUNITAIRETTC") + QLatin1Char('/') + n("MNTPRESTATIONTTC") +
                     QLatin1Char('/') + n("MNTPRESTATIONHT") + QLatin1Char('/') + n("MNTPRESTATIONTVA") +
                     QLatin1Char('/') + TexteChamp(q, "COMPLEMENT2");
        return l.join(QLatin1Char(' '));
    }
    // Columns of the request's rows, each as text ("null" for none), numbers as short as they go.
    static QString Colonnes(int id, const QStringList& colonnes) {
        TSQuery q;
        q.SetSQL(QStringLiteral("SELECT * FROM SAP_DDE_PAIEMENT WHERE ID = :ID ORDER BY ORDER_ID"));
        q.ParamByName(QStringLiteral("ID")).SetAsInteger(id);
        q.Open();
        QStringList lignes;
        for (; !q.Eof(); q.Next()) {
            QStringList l;
            for (const QString& c : colonnes) {
                const TField& f = q.FieldByName(c);
                // Null is written out because it differs from an empty text: "55/0/null/" means a
                // deposit of 0, no payment date, and an identifier that is present but empty. A
                // timestamp keeps its date alone.
                l << (f.IsNull()                               ? QStringLiteral("null")
                      : f.DataType() == TFieldType::ftFloat    ? QString::number(f.AsFloat())
                      : f.DataType() == TFieldType::ftDateTime ? f.AsDateTime().date().toString(Qt::ISODate)
                                                               : f.AsString());
            }
            lignes << l.join(QLatin1Char('/'));
        }
        return lignes.join(QLatin1Char(' '));
    }
};

} // namespace

TEST_F(Demandes, TheProceduresOfTheRequests) {
    Ligne_(41, 1, "FA-1", 1);
    Ligne_(41, 2, "FA-2", 2);
    Ligne_(42, 1, "FA-9", 1, "C000002");
    // The next number follows the highest stored, then the sequence.
    EXPECT_EQ(TMdDdePaiement::ProchainIdDemande(), 43);
    // Request 43 was never stored, yet the second call gives 44: asking for a number uses it up,
    // so the call must not serve merely to look at the next one.
    EXPECT_EQ(TMdDdePaiement::ProchainIdDemande(), 44);
    EXPECT_TRUE(TMdDdePaiement::ModificationPossible(41));
    // One invoice at status 20 closes the whole request to modification, though the other two
    // stand at 1 and 2. The request 99, which has no row, answers false as well.
    Ligne_(41, 3, "FA-3", 20);
    EXPECT_FALSE(TMdDdePaiement::ModificationPossible(41));
    EXPECT_FALSE(TMdDdePaiement::ModificationPossible(99));

    // The last receipt that the amount paid counts: the invoice's and its deposits' not cancelled.
    FactureMars("FA-7");
    // The deposits hang on the invoice through DF_FACT_ASS. AC-1 is live and AC-2 cancelled, so
    // that a receipt on each shows which one counts.
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_ANNULEE) VALUES "
                "('AC-1', 'C000001', 'FA-7', 'F')");
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, CLI_CODE, DF_FACT_ASS, DF_ANNULEE) VALUES "
                "('AC-2', 'C000001', 'FA-7', 'T')");
    const auto recette = [](int id, const char* num, const char* type, const char* date,
                            const char* typeRec) {
        ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_DATE, RC_MONTANT, "
                    "RC_TYP_REC, RC_CLI_CODE) VALUES (1, :ID, 1, :N, :T, :D, 10, :R, 'C000001')",
                    {{"ID", id},
                     {"N", QLatin1String(num)},
                     {"T", QLatin1String(type)},
                     {"D", QLatin1String(date)},
                     {"R", QLatin1String(typeRec)}});
    };
    // Without a receipt there is no date at all, and the result is an empty optional rather than
    // some default date.
    EXPECT_FALSE(TMdDdePaiement::DateAcompteVerse(QStringLiteral("FA-7")).has_value());
    // Four receipts of 10 each. The one of the 20th is a loss (PERTE) and that of the 25th belongs
    // to the cancelled deposit, so both are left out although they are the latest. There remain
    // the 10th and the 15th: last date 15 March, amount paid 10 + 10 = 20. The date and the amount
    // must follow the same selection.
    recette(1, "FA-7", "FA", "2024-03-10", "");
    recette(2, "FA-7", "FA", "2024-03-20", "PERTE");
    recette(3, "AC-1", "AC", "2024-03-15", "");
    recette(4, "AC-2", "AC", "2024-03-25", "");
    EXPECT_EQ(TMdDdePaiement::DateAcompteVerse(QStringLiteral("FA-7")), QDate(2024, 3, 15));
    EXPECT_DOUBLE_EQ(TMdDdePaiement::MontantPaye(QStringLiteral("FA-7")), 20);

    // One invoice of a request, then the request, each with its lines.
    TMdDdePaiement::SupprimerFactureDemande(41, 2);
    // The remaining rows keep their ORDER_ID, 1 and 3: this deletion leaves a hole and renumbers
    // nothing.
    EXPECT_EQ(Lignes(41), "1:FA-1/1 3:FA-3/20");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT_DETAIL_2 WHERE ID = 41"), 2);
    TMdDdePaiement::SupprimerDemande(41);
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT WHERE ID = 41"), 0);
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT_DETAIL_2 WHERE ID = 41"), 0);
    // Request 42 is the witness that the deletion stays within the identifier it was given.
    EXPECT_EQ(Lignes(42), "1:FA-9/1");

    ExecuterSql("INSERT INTO SAP_RECHINSEE (CODEINSEE, INTITULE) VALUES ('44109', 'Nantes')");
    Bdd::SUPP_SAP_RECHINSEE();
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_RECHINSEE"), 0);
}

TEST_F(Demandes, TheListFiltersMatchLiterally) {
    Ligne_(1, 1, "FA-1", 70);
    Ligne_(1, 2, "FA-2", 20);
    Ligne_(2, 1, "FA-3", 70, "C000002");
    Ligne_(3, 1, "FA-4", 1, "C000003");
    ExecuterSql("UPDATE SAP_DDE_PAIEMENT SET PRENOMS = 'Anne-Marie O''Brien 100%' WHERE ID = 3");
    // Gives the invoice numbers in the order the list shows them, so that each case checks the
    // filter and the sort together. By default the highest request comes first, and its invoices
    // follow in ascending order: 3, 2, then 1/1 and 1/2.
    const auto lignes = [this](const FiltresDemandes& f) {
        regles.Recherche(f);
        QStringList l;
        TSQuery& t = *md.TblDdePaiement;
        for (t.First(); !t.Eof(); t.Next())
            l << TexteChamp(t, "NUMFACTURECLIENT");
        return l.join(QLatin1Char(' '));
    };
    const auto f = [](StatutsListe statuts, const char* client = "", const char* nom = "",
                      const char* prenoms = "") {
        return FiltresDemandes{statuts, QString::fromUtf8(client), QString::fromUtf8(nom),
                               QString::fromUtf8(prenoms)};
    };
    // The text filters find a fragment without regard to case, and blanks alone filter nothing.
    // The typed text must reach the query as plain characters: "%" finds only the first name that
    // contains a percent sign, where a wildcard would have brought back all four rows, and the
    // text with quotes finds nothing instead of making the condition true.
    const struct {
        FiltresDemandes f;
        const char* attendu;
    } cas[] = {
        {f(StatutsListe::Toutes), "FA-4 FA-3 FA-1 FA-2"},
        {f(StatutsListe::Payees), "FA-3 FA-1"},
        {f(StatutsListe::NonPayees), "FA-4 FA-2"},
        {f(StatutsListe::Payees, "id-1"), "FA-1"},   // the URSSAF identifier
        {f(StatutsListe::Toutes, "000002"), "FA-3"}, // the client's code
        {f(StatutsListe::Toutes, "   "), "FA-4 FA-3 FA-1 FA-2"},
        {f(StatutsListe::Toutes, "", "dupont"), "FA-1 FA-2"},
        {f(StatutsListe::Toutes, "", "", "o'b"), "FA-4"},
        {f(StatutsListe::Toutes, "", "", "0%"), "FA-4"},
        {f(StatutsListe::Toutes, "", "", "%"), "FA-4"},
        {f(StatutsListe::Toutes, "", "", "x' OR '1'='1"), ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(lignes(c.f), QLatin1String(c.attendu))
            << c.f.client.toStdString() << c.f.prenoms.toStdString();
    // A column's order, and a field that is none of the list's: the request number.
    EXPECT_EQ(OrdreColonne(QStringLiteral("NUMFACTURECLIENT"), false),
              " ORDER BY S.NUMFACTURECLIENT, S.ID, S.ORDER_ID");
    // The field name ends up inside the SQL text, where no parameter can stand for it, so it has
    // to be one of the list's known names. Anything else falls back on S.ID, while the direction
    // asked for is kept. The trailing S.ID, S.ORDER_ID settles ties.
    EXPECT_EQ(OrdreColonne(QStringLiteral("ID; DELETE FROM CLIENT"), true),
              " ORDER BY S.ID DESC, S.ID, S.ORDER_ID");
}

TEST_F(Demandes, TheOpeningRefreshTakesTheInvoicesAsTheyAreNow) {
    FactureMars("FA-1");
    FactureMars("FA-2");
    Ligne_(1, 1, "FA-1", 1);
    Ligne_(1, 2, "FA-2", 20);
    Ligne_(2, 1, "FA-GONE", 2);
    // Every row gets the same outdated dates, so a row the refresh rewrites can be told from one
    // it leaves alone.
    ExecuterSql("UPDATE SAP_DDE_PAIEMENT SET DATEFACTURE = '2024-02-01', DATEDEBUTEMPLOI = '2024-02-01', "
                "DATEFINEMPLOI = '2024-02-02'");
    // The invoice date moves but the interventions do not. For row 1/1 the refresh must therefore
    // give 2 April as the invoice date, and 4 to 28 March for the employment, which come from the
    // interventions.
    ExecuterSql("UPDATE FACTDEV SET DF_DATE = '2024-04-02' WHERE DF_NUM IN ('FA-1', 'FA-2')");
    TDemandesPaiement::RafraichirOuverture();
    // Each date is replaced by '-' when null, since in SQL a null in a concatenation makes the
    // whole result null. The inner cast drops the time of day.
    const auto dates = [](int id, int ordre) {
        return ValeurSql(
                   "SELECT COALESCE(CAST(CAST(DATEFACTURE AS DATE) AS VARCHAR(10)), '-') || ' ' || "
                   "COALESCE(CAST(CAST(DATEDEBUTEMPLOI AS DATE) AS VARCHAR(10)), '-') || ' ' || "
                   "COALESCE(CAST(CAST(DATEFINEMPLOI AS DATE) AS VARCHAR(10)), '-') FROM SAP_DDE_PAIEMENT "
                   "WHERE ID = :I AND ORDER_ID = :O",
                   {{"I", id}, {"O", ordre}})
            .toString();
    };
    EXPECT_EQ(dates(1, 1), "2024-04-02 2024-03-04 2024-03-28");
    EXPECT_EQ(dates(1, 2), "2024-02-01 2024-02-01 2024-02-02"); // held by the URSSAF: as sent
    EXPECT_EQ(dates(2, 1), "- - -");                            // its invoice is gone
}

TEST_F(Demandes, TheRowsOfTheEditRecord) {
    for (const char* n : {"FA-1", "FA-2", "FA-3", "FA-4", "FA-5"})
        FactureMars(n);
    regles.NouvelleDemande(QStringLiteral("C000001"));
    EXPECT_EQ(Slot("STATUT", 1), "Création");
    int nb = 1;
    // The number of visible rows belongs to the caller: each rule takes it and returns the new
    // one. A refusal returns it unchanged, here 1, and tells the user why.
    EXPECT_EQ(regles.RetirerDerniereLigne(nb), 1);
    EXPECT_EQ(Boites(), QStringList{"Vous ne pouvez pas supprimer première ligne"});
    const char* nums[] = {"FA-1", "FA-2", "FA-3", "FA-4", "FA-5"};
    for (int n = 1; n <= 5; ++n) {
        if (n > 1)
            nb = regles.AjouterLigne(nb);
        regles.RemplirLigne(n, QLatin1String(nums[n - 1]), QDate(2024, 3, 31), QStringLiteral("C000001"));
    }
    EXPECT_EQ(nb, 5);
    // 55 is the sum of the two lines of the invoice, 2 × 22.50 = 45 and 10. The employment dates
    // below are those of its first and last interventions.
    EXPECT_EQ(Slot("MONTANT_TTC", 2), "55,00");
    EXPECT_EQ(Slot("DATE_DEB_EMPLOI", 2), "04/03/2024");
    EXPECT_EQ(Slot("DATE_FIN_EMPLOI", 2), "28/03/2024");
    // An invoice already in another row of the same request.
    MessageSeam::clear();
    nb = regles.AjouterLigne(nb);
    // The number is typed in lower case on purpose: "fa-2" must be recognised as the FA-2 of row
    // 2. The refusal has to leave row 6 empty, otherwise a later save would store the invoice
    // twice.
    EXPECT_TRUE(Interrompu([&] { regles.RemplirLigne(6, "fa-2", QDate(2024, 3, 31), "C000001"); }));
    EXPECT_EQ(Boites(), QStringList{"Cette facture est déjà présente dans une demande de paiement"});
    EXPECT_EQ(regles.NumFacture(6), "");
    nb = regles.RetirerDerniereLigne(nb);
    // Row 3 cleared: the later rows move up, the last one is emptied and hidden.
    nb = regles.SupprimerLigne(3, nb);
    EXPECT_EQ(nb, 4);
    EXPECT_EQ(regles.NumFacture(3), "FA-4");
    EXPECT_EQ(regles.NumFacture(4), "FA-5");
    EXPECT_EQ(regles.NumFacture(5), "");
    // The row left free by the shift must be wholly out of use. A leftover number or status there
    // would be saved again, or would show on the page for a row that holds nothing.
    EXPECT_FALSE(regles.EnUsage(5));
    EXPECT_EQ(regles.CodeStatut(10), 0);
    EXPECT_EQ(Slot("STATUT", 10), "");
    // Ten rows: no eleventh.
    while (nb < 10)
        nb = regles.AjouterLigne(nb);
    // At ten rows the call returns 10 and shows the box without raising EAbort, so a caller must
    // compare the count to know whether a row was added.
    MessageSeam::clear();
    EXPECT_EQ(regles.AjouterLigne(nb), 10);
    EXPECT_EQ(Boites(),
              QStringList{"Le maximum de lignes (10) est atteint, vous ne pouvez pas ajouter de ligne "
                          "supplémentaire"});

    // A request whose second invoice the URSSAF holds: that row is neither cleared nor removed.
    Ligne_(9, 1, "FA-1", 1);
    Ligne_(9, 2, "FA-9", 20);
    // ChargerDemande returns the number of rows loaded, which then serves as the count for the
    // other rules. FA-9 was never created as an invoice here: the row is loaded from the stored
    // request.
    ASSERT_EQ(regles.ChargerDemande(9), 2);
    EXPECT_EQ(regles.CodeStatut(2), 20);
    MessageSeam::clear();
    // The two ways to take a row away are both tried, because each needs the check. Each returns
    // the count unchanged and shows the message, hence the same text twice in the list.
    EXPECT_EQ(regles.SupprimerLigne(2, 2), 2);
    EXPECT_EQ(regles.RetirerDerniereLigne(2), 2);
    const QString integree = QStringLiteral(
        "Cette facture a été intégrée par l'Urssaf, elle ne peut pas être retirée de la demande de paiement");
    EXPECT_EQ(Boites(), (QStringList{integree, integree}));
    EXPECT_EQ(regles.NumFacture(2), "FA-9");
}

TEST_F(Demandes, ANewRequestIsWrittenWithItsLines) {
    FactureMars("FA-1");
    // Three lines to cover three cases: an ordinary one of 2 × 25, one of zero quantity which must
    // not be sent, and a fixed price with more than two decimals to see the rounding.
    Facture("FA-3", "C000001", QDate(2024, 3, 30),
            {{2, 25, "HR", {{QDate(2024, 3, 11), QDate(2024, 3, 11), 2}}},
             {0, 10, "HR", {}}, // no quantity: not asked for
             {1, 12.3456, "FORFAIT", {{QDate(2024, 3, 12), QDate(2024, 3, 12), 1}}, 12.3456, "200A001"}});
    // Nothing typed: nothing stored.
    regles.NouvelleDemande(QStringLiteral("C000001"));
    // An empty page is no error: the save returns 0, which is not a valid request number, and
    // leaves the table empty.
    EXPECT_EQ(regles.Enregistrer(ModeDemande::Creation, 0), 0);
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT"), 0);
    // Rows 1 and 3, row 2 left empty.
    regles.NouvelleDemande(QStringLiteral("C000001"));
    int nb = regles.AjouterLigne(regles.AjouterLigne(1));
    ASSERT_EQ(nb, 3);
    regles.RemplirLigne(1, "FA-1", QDate(2024, 3, 31), "C000001");
    regles.RemplirLigne(3, "FA-3", QDate(2024, 3, 30), "C000001");
    std::pair<int, int> derniere;
    const int id = regles.Enregistrer(ModeDemande::Creation, 0, &derniere);
    EXPECT_GT(id, 0);
    // The optional last argument receives the request number and the ORDER_ID of the last row
    // written. That is 3 and not 2, because the empty row 2 leaves a hole and the invoices keep
    // the place they had on the page.
    EXPECT_EQ(derniere, (std::pair{id, 3}));
    EXPECT_EQ(Lignes(id), "1:FA-1/1 3:FA-3/1");
    // The zero-quantity line is skipped without using a number, so FA-3 has details 3.1 and 3.2.
    // The price 12.3456 is kept at three decimals, 12.346, while the amount is rounded to the
    // cent, 12.35.
    EXPECT_EQ(Details(id),
              "1.1:100A00/2/22.5/45/45/0/SAP732829320 1.2:100A00/3/3.333/10/10/0/SAP732829320 "
              "3.1:100A00/2/25/50/50/0/SAP732829320 3.2:200A00/1/12.346/12.35/12.35/0/SAP732829320");
    // The totals follow from the rounded lines: 45 + 10 = 55, and 50 + 12.35 = 62.35. With no
    // payment received, the deposit date stays null. The employment period runs from the first to
    // the last intervention, the 11th and the 12th for FA-3.
    EXPECT_EQ(Colonnes(id, {"MNTFACTURETTC", "MNTFACTUREHT", "DATEVERSEMENTACOMPTE", "IDCLIENT",
                            "DATEDEBUTEMPLOI", "DATEFINEMPLOI"}),
              "55/55/null/ID-1/2024-03-04/2024-03-28 62.35/62.35/null/ID-1/2024-03-11/2024-03-12");
    // Its invoices are in a request now: the next one gets its own number.
    FactureMars("FA-4");
    regles.NouvelleDemande(QStringLiteral("C000001"));
    regles.RemplirLigne(1, "FA-4", QDate(2024, 3, 31), "C000001");
    EXPECT_EQ(regles.Enregistrer(ModeDemande::Creation, 0), id + 1);
    // A request shown only is not written.
    EXPECT_EQ(regles.Enregistrer(ModeDemande::Visualisation, id), 0);
}

TEST_F(Demandes, AModificationKeepsWhatTheUrssafHoldsAndTheSendingMarks) {
    for (const char* n : {"FA-1", "FA-2", "FA-3"})
        FactureMars(n);
    Ligne_(7, 1, "FA-1", 1);
    // Row 2 is at status 20 with an identifier given by the URSSAF. The rewrite must not build it
    // afresh from the invoice, or the link with the request held on the other side would be lost.
    Ligne_(7, 2, "FA-2", 20, "C000001", "idd-2");
    // FA-1 went out without an answer: its mark stays through the rewrite.
    ExecuterSql(
        "UPDATE SAP_DDE_PAIEMENT SET DATE_ENVOI_DEMANDE = '2024-04-01 10:00:00' WHERE ID = 7 AND ORDER_ID = "
        "1");
    ASSERT_EQ(regles.ChargerDemande(7), 2);
    int nb = regles.AjouterLigne(2);
    regles.RemplirLigne(3, "FA-3", QDate(2024, 3, 31), "C000001");
    regles.Enregistrer(ModeDemande::Modification, 7);
    // Row 1 is rewritten and row 3 added around the held row 2, which keeps its status. The
    // sending date checked next must survive too: it is the trace that FA-1 may already have
    // reached the URSSAF.
    EXPECT_EQ(Lignes(7), "1:FA-1/1 2:FA-2/20 3:FA-3/1");
    EXPECT_EQ(
        ValeurSql("SELECT CAST(DATE_ENVOI_DEMANDE AS VARCHAR(24)) FROM SAP_DDE_PAIEMENT WHERE ID = 7 AND "
                  "ORDER_ID = 1")
            .toString(),
        "2024-04-01 10:00:00.0000");
    EXPECT_EQ(Colonnes(7, {"IDDEMANDEPAIEMENT", "MNTFACTURETTC"}).section(QLatin1Char(' '), 1, 1),
              "idd-2/55"); // untouched
    // Row 1 cleared: the held invoice moves up into row 1 with its lines, FA-1 leaves.
    ASSERT_EQ(regles.ChargerDemande(7), 3);
    // The shift moves a held invoice to another place, which is allowed, as opposed to clearing
    // it. What has to follow it to row 1 is its status and its stored detail lines.
    nb = regles.SupprimerLigne(1, 3);
    EXPECT_EQ(nb, 2);
    regles.Enregistrer(ModeDemande::Modification, 7);
    EXPECT_EQ(Lignes(7), "1:FA-2/20 2:FA-3/1");
    // The count of lines tells moved from rebuilt. FA-3, written by the rules, has the two lines
    // of its invoice; FA-2 keeps the single line it was stored with, where a rebuild would have
    // given it two as well.
    EXPECT_EQ(
        ValeurSql("SELECT LIST(ORDER_ID, ' ') FROM (SELECT ORDER_ID FROM SAP_DDE_PAIEMENT_DETAIL_2 WHERE "
                  "ID = 7 ORDER BY ORDER_ID, ORDER_ID_DETAIL)")
            .toString(),
        "1 2 2");
    // Every row emptied: the rows not held go, the held one stays.
    ASSERT_EQ(regles.ChargerDemande(7), 2);
    regles.SupprimerLigne(2, 2);
    regles.Enregistrer(ModeDemande::Modification, 7);
    EXPECT_EQ(Lignes(7), "1:FA-2/20");
}

TEST_F(Demandes, AFailureInTheMiddleOfARewriteLeavesTheRequestAsItWas) {
    for (const char* n : {"FA-1", "FA-2", "FA-3"})
        FactureMars(n);
    regles.NouvelleDemande(QStringLiteral("C000001"));
    regles.RemplirLigne(1, "FA-1", QDate(2024, 3, 31), "C000001");
    regles.AjouterLigne(1);
    regles.RemplirLigne(2, "FA-2", QDate(2024, 3, 31), "C000001");
    const int id = regles.Enregistrer(ModeDemande::Creation, 0);
    // The state before the failure, lines included, taken as text to be compared with what the
    // tables hold afterwards.
    const QString lignes = Lignes(id), details = Details(id);
    ASSERT_EQ(lignes, "1:FA-1/1 2:FA-2/1");
    // The lines of FA-3 cannot be written: the whole rewrite goes back.
    ExecuterSql("UPDATE LIGNE_DF SET ART_LIBCOURT = 'ECHEC' WHERE DF_NUM = 'FA-3'");
    // The trigger makes the database itself refuse the insertion. The short label set on the lines
    // of FA-3 arrives in COMPLEMENT1, so only that invoice fails, and it fails when the change of
    // the other rows is already under way.
    ExecuterSql("CREATE TRIGGER TST_ECHEC_DETAIL FOR SAP_DDE_PAIEMENT_DETAIL_2 BEFORE INSERT AS BEGIN IF "
                "(NEW.COMPLEMENT1 = 'ECHEC') THEN EXCEPTION PROCEDURE_NON_DISPONIBLE; END");
    ASSERT_EQ(regles.ChargerDemande(id), 2);
    // After this FA-2 moves up to row 1 and FA-3 takes row 2. The rewrite therefore drops one
    // invoice, moves another and fails on the third, so a partial commit would show in Lignes(id).
    regles.SupprimerLigne(1, 2);
    regles.AjouterLigne(1);
    regles.RemplirLigne(2, "FA-3", QDate(2024, 3, 31), "C000001");
    // The error is the database's own and not a refusal by a rule, hence any exception here and
    // not Interrompu.
    EXPECT_ANY_THROW(regles.Enregistrer(ModeDemande::Modification, id));
    EXPECT_EQ(Lignes(id), lignes);
    EXPECT_EQ(Details(id), details);
    // What was built is gone with it: a later save writes what the page holds, nothing more.
    ExecuterSql("DROP TRIGGER TST_ECHEC_DETAIL");
    // Rolling back the transaction is not enough: the changes still waiting in the dataset must be
    // dropped too, otherwise the next save would send them along with its own.
    EXPECT_FALSE(md.TblDdePaiement->UpdatesPending());
    ASSERT_EQ(regles.ChargerDemande(id), 2);
    regles.Enregistrer(ModeDemande::Modification, id);
    EXPECT_EQ(Lignes(id), lignes);

    // An approval number that cannot be formed stops before anything is written.
    ExecuterSql("UPDATE SERV_PERS SET SP_ASSOCIATION_SAP = 'T'");
    // With SP_ASSOCIATION_SAP at 'T', the approval number depends on the SIREN of the person who
    // did the work, and this record is stored without one. The save must stop with a message that
    // names the invoice, and leave both the rows and their lines as they were.
    ExecuterSql("INSERT INTO INTERVENANT (INT_CODE, INT_NOM) VALUES ('IN001', 'Morel')");
    ASSERT_EQ(regles.ChargerDemande(id), 2);
    MessageSeam::clear();
    EXPECT_TRUE(Interrompu([&] { regles.Enregistrer(ModeDemande::Modification, id); }));
    EXPECT_EQ(Boites(),
              QStringList{"Une erreur s'est produite sur la facture N°FA-1, le numéro de SIREN pour "
                          "l'intervenant n'a pas été renseigné"});
    EXPECT_EQ(Lignes(id), lignes);
    EXPECT_EQ(Details(id), details);
}

TEST_F(Demandes, TheRecalculationRewritesTheInvoicesNotHeldInOneTransaction) {
    for (const char* n : {"FA-1", "FA-2", "FA-3"})
        FactureMars(n);
    Ligne_(5, 1, "FA-1", 1);
    // Status 10 counts as held, like 20 in the other tests, while 1 and 2 may still be rewritten.
    // The three rows thus show the recalculation on each side of that limit within one request.
    Ligne_(5, 2, "FA-2", 10, "C000001", "idd-2");
    Ligne_(5, 3, "FA-3", 2);
    // FA-1 changed since the request was saved; a payment came on FA-3.
    ExecuterSql(
        "UPDATE SAP_DDE_PAIEMENT SET MNTFACTURETTC = 0, MNTFACTUREHT = 0 WHERE ID = 5 AND ORDER_ID = 1");
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_DATE, RC_MONTANT, RC_CLI_CODE) "
        "VALUES (1, 1, 1, 'FA-3', 'FA', '2024-04-02', 15, 'C000001')");
    ASSERT_EQ(regles.ChargerDemande(5), 3);
    // The recalculation takes the amounts and payments again from the invoices. FA-3 comes back
    // from status 2 to 1, ready to be sent, while FA-2 is left alone with its status and
    // identifier.
    regles.Rafraichir(5);
    EXPECT_EQ(Lignes(5), "1:FA-1/1 2:FA-2/10 3:FA-3/1");
    // Row 1 finds its 55 again after the zero set above. Row 3 now carries the payment of 15 and
    // its date, with the total still at 55: the deposit is stored beside the amount and not taken
    // off it.
    EXPECT_EQ(Colonnes(5, {"MNTFACTURETTC", "MNTACOMPTE", "DATEVERSEMENTACOMPTE", "IDDEMANDEPAIEMENT"}),
              "55/0/null/ 55/0/null/idd-2 55/15/2024-04-02/");
    // The approval number marks the lines written by the rules; those put in by the fixture do not
    // have it. Four occurrences therefore mean that the two lines of FA-1 and of FA-3 were rebuilt
    // and that the line of FA-2 was not.
    EXPECT_EQ(Details(5).count(QStringLiteral("SAP732829320")), 4); // rows 1 and 3 rewritten, two lines each
}

TEST_F(Demandes, ADeletionIsRefusedWhileTheUrssafHoldsAnyInvoice) {
    Ligne_(3, 1, "FA-1", 1);
    Ligne_(3, 2, "FA-2", 20);
    Ligne_(4, 1, "FA-3", 2);
    // The selected row is the one at status 1, which could go if it stood alone. The refusal must
    // come from its neighbour at 20, so the check has to cover the whole request and not the row
    // under the cursor.
    Liste(3, 1);
    EXPECT_TRUE(Interrompu([&] { regles.Supprimer(); }));
    EXPECT_EQ(Boites(),
              QStringList{"Suppression impossible d'une demande de paiement qui a été intégrée au système "
                          "d'information de l'Urssaf"});
    EXPECT_EQ(Lignes(3), "1:FA-1/1 2:FA-2/20");
    // Status 2 does not hold the request: it is deleted with its detail lines, which would
    // otherwise stay without a parent.
    Liste(4, 1);
    regles.Supprimer();
    EXPECT_EQ(Lignes(4), "");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_DDE_PAIEMENT_DETAIL_2 WHERE ID = 4"), 0);
}

TEST_F(Demandes, TheHistoryGivesARowTheIdentifierItMissed) {
    Ligne_(3, 1, "FA-1", 1);
    const auto retour = [](int id, const char* idd, const char* date) {
        ExecuterSql(
            "INSERT INTO SAP_DDE_PAIEMENT_RETOUR (ID, IDCLIENT, NUMFACTURETIERS, IDDEMANDEDEPAIEMENT, "
            "STATUT, DATE_RETOUR) VALUES (:I, 'C000001', 'FA-1', :D, '10', :T)",
            {{"I", id}, {"D", QLatin1String(idd)}, {"T", QLatin1String(date)}});
    };
    // Three answers for the same invoice: an old identifier, a newer one, and the latest without
    // any. The right one is the most recent that is not empty, so taking simply the last answer
    // would write an empty identifier.
    retour(1, "idd-ancien", "2024-04-01 10:00:00");
    retour(2, "idd-recent", "2024-04-03 10:00:00");
    retour(3, "", "2024-04-05 10:00:00");
    Liste(3, 1);
    // The order matters: the list must stand on the request, then the history of its invoice is
    // read, and only then can the correction compare the two.
    md.LireHistorique(QStringLiteral("FA-1"));
    regles.CorrigerIdentifiantHistorique();
    EXPECT_EQ(ValeurSql("SELECT IDDEMANDEPAIEMENT FROM SAP_DDE_PAIEMENT WHERE ID = 3").toString(),
              "idd-recent");
    // Once it has one, nothing changes it.
    ExecuterSql("UPDATE SAP_DDE_PAIEMENT_RETOUR SET IDDEMANDEDEPAIEMENT = 'idd-autre' WHERE ID = 2");
    md.LireHistorique(QStringLiteral("FA-1"));
    regles.CorrigerIdentifiantHistorique();
    EXPECT_EQ(ValeurSql("SELECT IDDEMANDEPAIEMENT FROM SAP_DDE_PAIEMENT WHERE ID = 3").toString(),
              "idd-recent");
}

TEST_F(Demandes, SendingTheSelectedRequestOrAllOnePostPerRequest) {
    for (const char* n : {"FA-1", "FA-2", "FA-5"})
        FactureMars(n);
    FactureMars("FA-3", "C000002");
    FactureMars("FA-4", "C000003");
    // Builds the request through the rules rather than by direct insertion, so that the stored
    // amounts agree with the invoices. The sending compares them and stops when they differ.
    const auto demande = [this](const char* client, QList<const char*> nums) {
        regles.NouvelleDemande(QLatin1String(client));
        int n = 0, nb = 1;
        for (const char* num : nums) {
            if (++n > 1)
                nb = regles.AjouterLigne(nb);
            regles.RemplirLigne(n, QLatin1String(num), QDate(2024, 3, 31), QLatin1String(client));
        }
        return regles.Enregistrer(ModeDemande::Creation, 0);
    };
    const int d1 = demande("C000001", {"FA-1", "FA-2"});
    const int d2 = demande("C000002", {"FA-3"});
    const int d3 = demande("C000001", {"FA-5"});
    // A request of a client never registered (its rows written as older editions could).
    Ligne_(90, 1, "FA-4", 1, "C000003");

    // "Sélection": the request of the selected row, every invoice of it.
    Liste(d3, 1);
    // The answers are queued before the call, which consumes them when it asks. In the order of
    // the buttons 0 is "Toutes", 1 "Sélection" and 2 "Abandonner".
    MessageSeam::queueChoix(1);
    EXPECT_TRUE(regles.Transmettre(*client, {}));
    EXPECT_EQ(pair.PostsFacture("FA-5"), 1);
    EXPECT_EQ(Boites().last(),
              "Votre demande de paiement a été envoyée avec succès, votre client va être averti de "
              "votre demande par l'URSSAF");
    // Sent already: refused.
    Liste(d3, 1);
    // The box of the successful sending is still in the seam; without this the comparison of the
    // whole list below would find it too.
    MessageSeam::clear();
    MessageSeam::queueChoix(1);
    EXPECT_TRUE(Interrompu([&] { regles.Transmettre(*client, {}); }));
    EXPECT_EQ(Boites(),
              QStringList{"Votre demande de paiement a déjà été envoyée, veuillez sélectionner une autre "
                          "demande de paiement"});
    // "Abandonner": nothing.
    MessageSeam::queueChoix(2);
    EXPECT_FALSE(regles.Transmettre(*client, {}));
    // The selected row's client is not registered: refused whatever is chosen.
    Liste(90, 1);
    MessageSeam::clear();
    // No choice is queued here: the registration of the client is checked before the question is
    // put.
    EXPECT_TRUE(Interrompu([&] { regles.Transmettre(*client, {}); }));
    EXPECT_EQ(Boites(),
              QStringList{"Votre client n'a pas encore été inscrit au service, vous devez procéder à son "
                          "inscription avant d'envoyer des demandes de paiement le concernant"});

    // "Toutes": each request not sent once, however many of its invoices the list shows.
    Liste(d1, 1);
    MessageSeam::clear();
    MessageSeam::queueChoix(0);
    // Sending everything asks for a confirmation besides the choice, and this is the yes.
    MessageSeam::queueAnswer(true);
    QStringList resultats;
    // Calls are counted from here, since the sending of d3 above already made one.
    const int avant = pair.Appels(Point::Paiement);
    EXPECT_TRUE(regles.Transmettre(
        *client, {[&](const QString& titre, const QString& fichier) { resultats << titre << fichier; }}));
    // Two posts for three unsent requests: d1 goes out once with its two invoices, d2 once, and
    // request 90 is not posted because its client is not registered. The request d3 was sent
    // before and is skipped, so FA-5 stays at a single post.
    EXPECT_EQ(pair.Appels(Point::Paiement) - avant, 2);
    for (const char* n : {"FA-1", "FA-2", "FA-3", "FA-5"})
        EXPECT_EQ(pair.PostsFacture(QLatin1String(n)), 1) << n;
    EXPECT_EQ(pair.PostsFacture("FA-4"), 0);
    // Both invoices of the single post are brought to status 10. From then on the request is held,
    // and the rules above refuse to delete it.
    EXPECT_EQ(Lignes(d1), "1:FA-1/10 2:FA-2/10");
    EXPECT_EQ(Lignes(d2), "1:FA-3/10");
    // The callback ran once, with a title and a log file. The refusal of one request does not
    // prevent the others from leaving: the title announces errors, while the log also reports the
    // invoices that were sent.
    ASSERT_EQ(resultats.size(), 2);
    EXPECT_EQ(resultats[0], "Erreur(s) rencontrée(s) lors de la transmission de votre demande de paiement");
    QFile log(resultats[1]);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texte.contains(QStringLiteral(" DEBUT DU TRAITEMENT D'ENVOI DES DEMANDES DE PAIEMENT")));
    EXPECT_TRUE(QFileInfo(resultats[1]).fileName().startsWith(QStringLiteral("log_Envoi_demandes-")));
    EXPECT_TRUE(texte.contains(
        QStringLiteral("Demande de paiement pour la facture N° FA-2 a été envoyée avec succès")));
    // Everything sent: a new run posts nothing.
    MessageSeam::queueChoix(0);
    regles.Transmettre(*client, {});
    EXPECT_EQ(pair.Appels(Point::Paiement) - avant, 2);
}

TEST_F(Demandes, SendingStopsOnAnInvoiceChangedSinceItsSave) {
    FactureMars("FA-1");
    Ligne_(3, 1, "FA-1", 1);
    // The stored amount no longer agrees with the invoice, which is worth 55. The comparison has
    // to come before the post, as the URSSAF would otherwise receive an amount that the invoice
    // does not bear; hence zero calls at the end.
    ExecuterSql("UPDATE SAP_DDE_PAIEMENT SET MNTFACTURETTC = 0 WHERE ID = 3");
    Liste(3, 1);
    MessageSeam::queueChoix(1);
    EXPECT_TRUE(Interrompu([&] { regles.Transmettre(*client, {}); }));
    EXPECT_EQ(Boites(),
              QStringList{"La facture N°FA-1 a été modifiée, dans la page suivante, cliquez sur le bouton "
                          "\"Rafraichir\" puis sur le bouton \"Enregistrer\" avant de transmettre à nouveau "
                          "votre demande de paiement"});
    EXPECT_EQ(pair.Appels(Point::Paiement), 0);
}

TEST_F(Demandes, TheFollowUpSearchesTenRequestsAtATime) {
    // 23 requests the URSSAF holds, in March; the URSSAF now says 40 for one, 70 for another.
    for (int i = 1; i <= 23; ++i) {
        // The number is padded to two digits, FA-01 to FA-23, and must be the same on the row and
        // at the peer.
        const QString num = QStringLiteral("FA-%1").arg(i, 2, 10, QLatin1Char('0'));
        const QString idd = QStringLiteral("idd-%1").arg(i);
        // qPrintable points into a temporary that lives until the end of this statement, which
        // suffices for the call but not for a pointer kept beyond it.
        Ligne_(i, 1, qPrintable(num), 10, "C000001", qPrintable(idd));
        PairUrssaf::Demande d;
        d.idDemandePaiement = idd;
        d.idClient = QStringLiteral("ID-1");
        d.numFactureTiers = num;
        d.dateDebutEmploi = QDate(2024, 3, 4);
        if (i == 5) {
            d.statut = QStringLiteral("40");
            d.libelle = QStringLiteral("Refusée");
            d.codeRejet = QStringLiteral("ERR_REFUS_PARTICULIER");
            d.commentaireRejet = QStringLiteral("Refusée par le particulier");
        } else if (i == 7) {
            // A paid request carries the transfer as well. The date comes as an ISO text in UTC
            // and must be stored as 10 April.
            d.statut = QStringLiteral("70");
            d.libelle = QStringLiteral("Payée");
            d.mntVirement = 55;
            d.dateVirement = QStringLiteral("2024-04-10T00:00:00Z");
        }
        pair.AjouterDemande(d);
    }
    Ligne_(30, 1, "FA-30", 2); // never taken in: not followed
    TMdInfosDdePaiement infos;
    infos.Recherche(QDate(2024, 3, 1), QDate(2024, 3, 31));
    // The work list is a dataset shared through MdBaseFactDev, which the search fills with the
    // requests to follow. The test reads it to see what remains to be searched.
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsIdDP"));
    EXPECT_EQ(TMdInfosDdePaiement::ARechercher(liste), 23);
    EXPECT_EQ(infos.TblDdePaiement->RecordCount(), 23);
    // 23 requests by groups of ten make 10 + 10 + 3, so three searches; the value returned is that
    // number and not the number of rows changed. The last, incomplete group must go out too.
    EXPECT_EQ(infos.MettreAJour(*client, QDate(2024, 3, 1), QDate(2024, 3, 31)), 3);
    EXPECT_EQ(pair.Appels(Point::Recherche), 3);
    // Request 4 is the witness between the two changed ones: the URSSAF still gives 10 for it. The
    // identifiers 5 and 7 fall in the same group, so each answer has to reach its own row.
    EXPECT_EQ(
        ValeurSql(
            "SELECT LIST(ID || ':' || STATUTDEMANDE || ' ' || LIBSTATUTDEMANDE, ', ') FROM (SELECT * FROM "
            "SAP_DDE_PAIEMENT WHERE ID IN (4, 5, 7) ORDER BY ID)")
            .toString(),
        "4:10 Intégrée, 5:40 Refusée, 7:70 Payée");
    EXPECT_EQ(ValeurSql("SELECT CODEREJET FROM SAP_DDE_PAIEMENT WHERE ID = 5").toString(),
              "ERR_REFUS_PARTICULIER");
    EXPECT_EQ(ValeurSql("SELECT CAST(MNTVIREMENT AS INTEGER) || ' ' || CAST(CAST(DATEVIREMENT AS DATE) AS "
                        "VARCHAR(10)) FROM SAP_DDE_PAIEMENT WHERE ID = 7")
                  .toString(),
              "55 2024-04-10");
    // The work list read again from the new list: everything to search once more.
    EXPECT_EQ(TMdInfosDdePaiement::ARechercher(liste), 23);
    // The trace mode: one search of the period alone (more than ten requests in it: the URSSAF
    // refuses, and its refusal ends the action).
    MessageSeam::clear();
    EXPECT_TRUE(Interrompu([&] { infos.Tracer(*client, QDate(2024, 3, 1), QDate(2024, 3, 31)); }));
    EXPECT_EQ(pair.Appels(Point::Recherche), 4);
    // The body without a list of identifiers proves that the trace asked for the period only. The
    // 23 requests in it exceed the ten allowed, which explains the EAbort expected above.
    EXPECT_FALSE(pair.Requetes().last().body.contains("idDemandePaiements"));
    // Nothing in the period: one search still.
    infos.Recherche(QDate(2023, 1, 1), QDate(2023, 1, 31));
    MessageSeam::clear();
    // Without a request to follow, the search goes out by period instead of being skipped, and its
    // outcome here is again an EAbort. The counter goes from 4 to 5.
    EXPECT_TRUE(Interrompu([&] { infos.MettreAJour(*client, QDate(2023, 1, 1), QDate(2023, 1, 31)); }));
    EXPECT_EQ(pair.Appels(Point::Recherche), 5);
}

TEST_F(Demandes, TheFollowUpWithoutCredentials) {
    // Blanks alone count as a missing identifier: the value must be trimmed before it is tested,
    // or an unusable request for a token would leave. The zero calls on Point::Jeton confirm that
    // the check comes first.
    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = '   '");
    TMdInfosDdePaiement infos;
    EXPECT_TRUE(Interrompu([&] { infos.MettreAJour(*client, QDate(2024, 3, 1), QDate(2024, 3, 31)); }));
    EXPECT_TRUE(Interrompu([&] { infos.Tracer(*client, QDate(2024, 3, 1), QDate(2024, 3, 31)); }));
    const QString texte =
        QStringLiteral("Vous devez renseigner dans le paramétrage des services à la personne votre "
                       "client-id et client-secret fournis par l'Urssaf");
    EXPECT_EQ(Boites(), (QStringList{texte, texte}));
    EXPECT_EQ(pair.Appels(Point::Jeton), 0);
}

// --- the invoice picker

TEST_F(Demandes, ThePickerOffersOnlyTheInvoicesARequestMayTake) {
    // FA-OK is the invoice that should remain. Each of the others differs from it by one
    // condition: paid, cancelled, another document type, another client, another year, no line of
    // personal services, or already in a request.
    FactureMars("FA-OK");
    FactureMars("FA-OK2");
    Facture("FA-PAYEE", "C000001", QDate(2024, 3, 31), {{1, 10}}, "T");
    Facture("FA-ANNULEE", "C000001", QDate(2024, 3, 31), {{1, 10}}, "F", "T");
    Facture("DV-1", "C000001", QDate(2024, 3, 31), {{1, 10}}, "F", "F", "DV");
    Facture("FA-AUTRE", "C000002", QDate(2024, 3, 31), {{1, 10}});
    Facture("FA-2023", "C000001", QDate(2023, 12, 31), {{1, 10}});
    Facture("FA-BIENS", "C000001", QDate(2024, 3, 31), {{1, 10}});
    // The exclusion rests on the lines and not on the invoice header: here no line is marked as a
    // personal service.
    ExecuterSql("UPDATE LIGNE_DF SET SERV_PERS = 'F' WHERE DF_NUM = 'FA-BIENS'");
    // Already in a request, even another client's.
    Ligne_(8, 1, "FA-OK2", 1, "C000002");
    TSQuery q;
    const auto offertes = [&q](const QDate& debut, const QDate& fin) {
        TMdDdeLstFacturesSP::Recherche_Factures(q, QStringLiteral("C000001"), debut, fin);
        QStringList l;
        for (q.First(); !q.Eof(); q.Next())
            l << TexteChamp(q, "DF_NUM");
        return l.join(QLatin1Char(' '));
    };
    EXPECT_EQ(offertes(QDate(2024, 1, 1), QDate(2024, 12, 31)), "FA-OK");
    // Both ends of the period are included: FA-OK is dated 31 March, the last day asked for. The
    // more recent invoice comes first. One day less, in the next check, and the list is empty.
    EXPECT_EQ(offertes(QDate(2023, 1, 1), QDate(2024, 3, 31)), "FA-OK FA-2023");
    EXPECT_EQ(offertes(QDate(2024, 1, 1), QDate(2024, 3, 30)), "");
}

TEST_F(Demandes, TheCheckOfAnInvoiceComparesAtTheCent) {
    // 2 = 1.5 + 0.5; 3 × 20 minutes as 0.33 + 0.33 + 0.34; a line without intervention; 2 against 1.5.
    Facture("FA-1", "C000001", QDate(2024, 3, 31),
            {{2,
              20,
              "HR",
              {{QDate(2024, 3, 4), QDate(2024, 3, 4), 1.5}, {QDate(2024, 3, 5), QDate(2024, 3, 5), 0.5}}},
             {1,
              20,
              "HR",
              {{QDate(2024, 3, 6), QDate(2024, 3, 6), 1.0 / 3},
               {QDate(2024, 3, 7), QDate(2024, 3, 7), 1.0 / 3},
               {QDate(2024, 3, 8), QDate(2024, 3, 8), 1.0 / 3}}},
             {3, 20, "HR", {}},
             {2, 20, "HR", {{QDate(2024, 3, 9), QDate(2024, 3, 9), 1.5}}}});
    FactureMars("FA-2");
    TMdDdeLstFacturesSP md;
    // The date and time are passed in rather than read from the clock, so the caller decides the
    // moment of the report. The result gives the number of errors and the path of the file
    // written.
    const TMdDdeLstFacturesSP::Verification v = md.Verifier(QStringLiteral("FA-1"), QStringLiteral("FA"),
                                                            QDateTime(QDate(2024, 4, 15), QTime(9, 30, 5)));
    EXPECT_EQ(v.erreurs, 2);
    QFile f(v.fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Carriage returns and empty lines are removed so that the positions do not depend on line
    // endings. Six lines remain, with the two errors at indexes 3 and 4 and the conclusion at 5.
    const QStringList lignes =
        QString::fromUtf8(f.readAll()).remove(QLatin1Char('\r')).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 6);
    EXPECT_TRUE(QFileInfo(v.fichier).fileName().startsWith(QStringLiteral("log_erreurs_SP-")));
    EXPECT_TRUE(lignes[1].endsWith(QStringLiteral(" FICHIERS DES ERREURS SUR LES SERVICES A LA PERSONNE  ")));
    EXPECT_EQ(lignes[3].trimmed(),
              "Facture N° FA-1 - Ligne N° : 3 - Prestation : AIDE La quantité indiquée sur la "
              "ligne de facture est de : 3,00 alors que la somme totale des interventions "
              "déclarée pour cette ligne de facture est de 0,00");
    EXPECT_TRUE(lignes[4].contains(QStringLiteral("Ligne N° : 4 ")))
        << lignes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lignes[5].startsWith(QStringLiteral("2 erreurs ont été détectées, veuillez les corriger dans "
                                                    "l'application de gestion ou contacter Brevalis à ")));
    // Gives the last line of a new report, where the conclusion stands. Its wording changes with
    // the count: none, one in the singular, several in the plural.
    const auto fin = [&md](const char* num) {
        const auto r = md.Verifier(QLatin1String(num), QStringLiteral("FA"), QDateTime::currentDateTime());
        QFile f(r.fichier);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).trimmed().section(QLatin1Char('\n'), -1).trimmed();
    };
    EXPECT_EQ(fin("FA-2"), "Aucune erreur détectée pour la facture N° FA-2");
    EXPECT_EQ(fin(""),
              "Aucune erreur détectée pour la facture N°"); // the number empty (the line trimmed here)
    ExecuterSql("DELETE FROM INTERVENTIONS WHERE DF_NUM = 'FA-2' AND DF_LIG = 2");
    EXPECT_TRUE(
        fin("FA-2").startsWith(QStringLiteral("1 erreur détectée, veuillez la corriger dans l'application de "
                                              "gestion ou contacter Brevalis à ")))
        << fin("FA-2").toStdString();
}
