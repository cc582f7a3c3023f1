// The document list's rules and commands without windows: the commands by state, the boxes'
// couplings and the typed searches as bound values (tables of cases), then the commands on a real
// database, each written whole in one transaction or not at all.
#include "DocumentsFixture.h"

#include "common/core/MessageDlg.h"
#include "common/core/ValidationFactures.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/ListeDocuments.h"
#include "sales/core/MFactures_AA.h"
#include "support/MessageSeamHelpers.h"

namespace {

// Parameters are bound by name without the colon: {"N", x} fills :N. A value that is null or does
// not convert to a number reads as 0, the same as a COUNT that finds nothing.
int ltNombre(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> p = {}) {
    return ValeurSql(sql, p).toInt();
}
// A null reads as an empty string. In the state checks that join flags with ||, one null flag
// makes the whole result null, so a missing flag shows up as "" and not as a shorter string.
QString ltValeur(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> p = {}) {
    return ValeurSql(sql, p).toString();
}

// The list's dialogs as a test answers them, put back as they were afterwards.
struct DialoguesListeTest {
    // The copy is taken on construction, so the guard must be declared before a test installs its
    // own handler. The destructor also runs when an ASSERT leaves the test early, which matters
    // because the handlers capture the test's locals by reference and must not stay installed
    // after it.
    DialoguesListe avant = DialoguesListeFenetres();
    ~DialoguesListeTest() { DialoguesListeFenetres() = avant; }
};

// A document saved through the module: the current type, two lines (100 × 2 and 50 × 1).
QString ltDocument(Documents& f) {
    // The number is read after the save, from the row the module still stands on. The lines add up
    // to 200 + 50 = 250, the amount the refund tests expect.
    f.nouveau();
    f.ligne(100, 2);
    f.ligne(50, 1);
    f.enregistrer();
    return Documents::texte(f.doc(), "DF_NUM");
}

// The list commands work on the module's current row, so a test calls this before such a command,
// and again to read the row afresh. ASSERT_TRUE returns from this helper only: a number not found
// is recorded as a failure, but the calling test goes on.
void ltOuvrirSur(Documents& f, const QString& numero) {
    f.ouvrirListe();
    ASSERT_TRUE(f.doc().Locate(QStringLiteral("DF_NUM"), numero)) << numero.toStdString();
}

// A draft invoice of three stock-managed screws (VIS) at 5.00, with its deposit when asked.
QString ltFactureStockee(Documents& f, double acompte = 0) {
    // The article must exist before the line names it, and ART_GESTION_STOCK = 'T' is what marks
    // it as stock-managed.
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, ACTIF, ART_GESTION_STOCK, ART_PRIX_ACHAT) "
        "VALUES ('VIS', 'Vis inox', 'Produits', 'T', 'T', 2)");
    f.nouveau();
    // The deposit goes in before the save, since the save is what makes the deposit invoice.
    // Without one the field is left untouched.
    if (acompte > 0)
        Documents::champ(f.doc(), "DF_ACOMPTE", acompte);
    f.ligne(5, 3);
    // The line is first added by price and quantity, then given its article while the lines'
    // cursor still stands on it. Post has to come before the save for the code to be written with
    // the document.
    TClientDataSet& l = f.md->CdsLigFactAff();
    l.Edit();
    Documents::champ(l, "ART_CODE", "VIS");
    l.Post();
    f.enregistrer();
    return Documents::texte(f.doc(), "DF_NUM");
}

} // namespace

// --- the rules as tables

TEST(ListeDocumentsRegles, TheInvoiceCommandsFollowItsState) {
    using namespace ListeDocuments;
    // One row holds a state and the commands expected to be usable in it. The three letters of
    // etat are cut apart below: "TFF" gives DF_VALIDE = T, DF_REGLEE = F and DF_ANNULEE = F.
    struct Cas {
        const char* etat; // DF_VALIDE, DF_REGLEE, DF_ANNULEE
        bool modifier, visualiser, confirmer, corriger, encaisser, supprimer;
    };
    const Cas cas[] = {
        {"FFF", true, false, true, false, true, true},    // draft: changed, validated, cashed
        {"TFF", false, true, false, true, true, false},   // validated: corrected, cashed
        {"TTF", false, true, false, false, false, false}, // paid
        {"TFT", false, true, false, false, false, false}, // cancelled by a credit note
    };
    for (const Cas& c : cas) {
        const QString e = QString::fromLatin1(c.etat);
        const EtatsCommandes etats = MajBoutons(
            QStringLiteral("FA"), {false, e.mid(0, 1), e.mid(1, 1), e.mid(2, 1)}, [] { return true; });
        // Usable means present in the map, switched on and not hidden. A command left out or with
        // actif unset counts as unusable, while an unset visible counts as shown, so a false
        // expectation accepts any of these ways of withholding the command.
        const auto actif = [&](Commande k) {
            const auto it = etats.find(k);
            return it != etats.end() && it->second.actif.value_or(false) && it->second.visible.value_or(true);
        };
        SCOPED_TRACE(c.etat);
        EXPECT_EQ(actif(Commande::Modifier), c.modifier);
        EXPECT_EQ(actif(Commande::Visualiser), c.visualiser);
        EXPECT_EQ(actif(Commande::Confirmer), c.confirmer);
        EXPECT_EQ(actif(Commande::Corriger), c.corriger);
        EXPECT_EQ(actif(Commande::Encaisser), c.encaisser);
        EXPECT_EQ(actif(Commande::Supprimer), c.supprimer);
    }
    // A flag left empty reads as "F": a validated invoice of an older file is not a draft.
    const EtatsCommandes ancienne = MajBoutons(
        QStringLiteral("FA"), {false, QStringLiteral("T"), QStringLiteral("F"), {}}, [] { return true; });
    // The fallback is the opposite of what is expected, so an actif left unset fails the check,
    // and at() throws when the command is missing. Unlike the table above, this demands an
    // explicit answer for each command tested.
    EXPECT_FALSE(ancienne.at(Commande::Confirmer).actif.value_or(true));
    EXPECT_FALSE(ancienne.at(Commande::Supprimer).actif.value_or(true));
    EXPECT_TRUE(ancienne.at(Commande::Corriger).actif.value_or(false));
    // An empty list offers nothing but the creation.
    const EtatsCommandes vide = MajBoutons(QStringLiteral("FA"), {}, {});
    // With at() and a fallback of true, these commands must be present and explicitly switched
    // off; leaving them out of the map would not pass.
    for (Commande k : {Commande::Confirmer, Commande::Encaisser, Commande::Imprimer, Commande::Supprimer})
        EXPECT_FALSE(vide.at(k).actif.value_or(true));
}

TEST(ListeDocumentsRegles, TheStateBoxesCoupleAsTheListExpects) {
    using namespace ListeDocuments;
    // A row is one click with the ticks expected after it. The slots of apres run: all, paid,
    // validated, cancelled, unpaid. So ticking "paid" gives {false, true, true, false, false}, the
    // validated box being ticked along with it.
    struct Cas {
        Case clic;
        bool coche;
        bool facture;
        std::array<bool, NombreCases> apres;
    };
    const Cas cas[] = {
        // "réglées" needs "validées" and excludes "non réglées"
        {Reglees, true, true, {false, true, true, false, false}},
        // "annulées" on an invoice means a validated one; a quote refused never was
        {Annulees, true, true, {false, false, true, true, false}},
        {Annulees, true, false, {false, false, false, true, false}},
        // "non réglées" stands alone
        {NonReglees, true, true, {false, false, false, false, true}},
    };
    for (const Cas& c : cas) {
        // Every case starts with no box ticked and all of them enabled, so the ticks found
        // afterwards come from the one click.
        Cases k;
        k.coche = {false, false, false, false, false};
        k.actif = {true, true, true, true, true};
        // The clicked box takes its new state before the call, as a real check box does:
        // CliquerCase is told which box was clicked and reads from k whether it is now ticked.
        k.coche[c.clic] = c.coche;
        CliquerCase(k, c.clic, c.facture);
        EXPECT_EQ(k.coche, c.apres) << int(c.clic) << " facture " << c.facture;
    }
    // No tick is set here, so the result rests on the defaults of Cases. Clicking "all" leaves
    // that box alone enabled.
    Cases toutes;
    CliquerCase(toutes, Toutes, true);
    EXPECT_EQ(toutes.actif, (std::array<bool, NombreCases>{true, false, false, false, false}));
}

TEST(ListeDocumentsRegles, TypedSearchesAreBoundValuesWithTheirWildcardsTakenLiterally) {
    using namespace ListeDocuments;
    // The apostrophes would end a quoted SQL literal if the text were pasted into the condition,
    // and % and _ are the wildcards of LIKE. These inputs show both being handled.
    Recherche r;
    r.nom = QStringLiteral("O'Neil");
    r.reference = QStringLiteral("50%_");
    r.entite = QStringLiteral("Boutique d'Anna");
    const Filtre f = FiltreListe(QStringLiteral("FA"), Cases{}, r);
    // The condition may carry parameter names but none of the typed text; that text must turn up
    // in valeurs instead.
    EXPECT_FALSE(f.condition.contains(QStringLiteral("Neil"))) << f.condition.toStdString();
    EXPECT_FALSE(f.condition.contains(QStringLiteral("Anna")));
    EXPECT_EQ(f.valeurs.value("RECH_NOM").toString(), "%O'Neil%");
    // Each wildcard typed gets a "!" before it, then the whole is wrapped in % to match anywhere:
    // 50%_ becomes 50!%!_ and then %50!%!_%.
    EXPECT_EQ(f.valeurs.value("RECH_REF").toString(), "%50!%!_%");
    // The entity is bound as it stands, without surrounding %, unlike the name and the reference.
    EXPECT_EQ(f.valeurs.value("RECH_ENTITE").toString(), "Boutique d'Anna");

    const Filtre d =
        FiltreDuplication({QStringLiteral(" fa-2024 "), QStringLiteral("FA"), {}, QStringLiteral("TOUTES")});
    // The spaces around the typed number are trimmed before the % are added, and its lower case is
    // kept in the bound value.
    EXPECT_EQ(d.valeurs.value("RECH_NUM").toString(), "%fa-2024%");
    EXPECT_EQ(d.valeurs.value("RECH_TYPE").toString(), "FA");
    // With no type chosen, the condition itself limits the list to these three types.
    EXPECT_TRUE(FiltreDuplication({}).condition.contains(QStringLiteral("IN ('DV', 'FA', 'BC')")));
}

TEST(ListeDocumentsRegles, TheDepositCreditNoteButtonsAndTheBatchMessages) {
    using namespace ListeDocuments;
    // The flags go in as text and are empty when the list is. The last three fields are the
    // expected buttons, numero standing for modifierNumero.
    struct Cas {
        bool vide;
        const char *valide, *reglee, *annulee;
        bool rembourser, supprimer, numero;
    };
    // The second and fourth rows differ only in DF_VALIDE: DF_ANNULEE = 'T' blocks the refund of a
    // validated credit note but not that of a draft. The paid flag of the last row withdraws the
    // deletion as well.
    const Cas cas[] = {
        {true, "", "", "", false, false, false},
        {false, "F", "F", "T", true, true, true},   // a draft, whatever its deposit
        {false, "T", "F", "F", true, true, true},   // validated, waiting for its refund
        {false, "T", "F", "T", false, true, false}, // its deposit cancelled
        {false, "T", "T", "F", false, false, false} // refunded
    };
    for (const Cas& c : cas) {
        const BoutonsAvoirAcompte b =
            EtatBoutonsAvoirAcompte(c.vide, QString::fromLatin1(c.valide), QString::fromLatin1(c.reglee),
                                    QString::fromLatin1(c.annulee));
        SCOPED_TRACE(std::string(c.valide) + c.reglee + c.annulee);
        EXPECT_EQ(b.rembourser, c.rembourser);
        EXPECT_EQ(b.supprimer, c.supprimer);
        EXPECT_EQ(b.modifierNumero, c.numero);
        // Printing depends on nothing but there being a row.
        EXPECT_EQ(b.imprimer, !c.vide);
    }
    // The three calls cover the wording for none, one and several; the flag selects validation or
    // the return to draft.
    EXPECT_EQ(MessageFacturesTraitees(0, false), "Aucune facture validée");
    EXPECT_EQ(MessageFacturesTraitees(1, false), "1 facture a été validée");
    EXPECT_EQ(MessageFacturesTraitees(3, true), "3 factures ont été dévalidées");
}

// --- the commands on the database

TEST(CommandesListe, AnAcceptedQuoteBecomesAnInvoiceWithItsLinesAndItsLink) {
    Documents f(QStringLiteral("DV"));
    const QString devis = ltDocument(f);
    ltOuvrirSur(f, devis);
    AccepterDocument(*f.md, QDate(2024, 3, 18));
    // Accepting a quote sets both its validated and its paid flag, and leaves the cancelled one at
    // F.
    EXPECT_EQ(ltValeur("SELECT DF_VALIDE || DF_REGLEE || DF_ANNULEE FROM FACTDEV WHERE DF_NUM = :N",
                       {{"N", devis}}),
              "TTF");
    // CreerFactureDepuisDevis receives no quote number: it takes the module's current document, so
    // the list is opened again on the accepted quote.
    ltOuvrirSur(f, devis);
    CreationFacture c;
    c.date = QDate(2024, 3, 20);
    // The last member is a number typed by the user. Left empty, the number is drawn from the type
    // and the year of the date, here the first of 2024.
    c.numero = {QStringLiteral("FA"), c.date, {}};
    const QString facture = CreerFactureDepuisDevis(*f.md, c);
    EXPECT_EQ(facture, "FA-2024-00001");
    EXPECT_EQ(
        ltNombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = :N AND DF_TYPE = 'FA'", {{"N", facture}}), 2);
    EXPECT_EQ(ltNombre("SELECT COUNT(*) FROM LIEN_DEV_FACT WHERE NUM_DEVIS = :D AND NUM_FACT = :F",
                       {{"D", devis}, {"F", facture}}),
              1);
    EXPECT_EQ(ltValeur("SELECT DF_DEV_FACT FROM FACTDEV WHERE DF_NUM = :N", {{"N", devis}}), "T");
    // The link is also read back through the module's own lookup, which must give this one
    // invoice.
    EXPECT_EQ(FacturesDuDevis(*f.md, devis), QStringList{facture});
    // its total written with it, by the invoicing's own transaction
    EXPECT_NE(
        ltValeur("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'FA'", {{"N", facture}}),
        "0");
    EXPECT_EQ(
        ltValeur("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N AND DF_TYPE = 'FA'", {{"N", facture}}),
        ltValeur("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", devis}}));
    // Checked over the whole table, quote included: the stored amount must equal the one computed
    // by the database. IS DISTINCT FROM also counts a row whose amount is null while its total is
    // not, which <> would pass over.
    EXPECT_EQ(ltNombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_MONTANT IS DISTINCT FROM FACTDEV_TOTAL(DF_NUM, "
                       "DF_TYPE)"),
              0);
}

TEST(CommandesListe, AnInvoicingThatFailsLeavesTheQuoteAndTheNumberingAsTheyWere) {
    Documents f(QStringLiteral("DV"));
    const QString devis = ltDocument(f);
    ltOuvrirSur(f, devis);
    // The contents of the three tables the command writes to are kept for comparison, so a changed
    // value is noticed as well as an added row.
    const QString avant = ContenuTables({"FACTDEV", "LIGNE_DF", "LIEN_DEV_FACT"});
    // The last write of the command refuses its row.
    ExecuterSql("CREATE TRIGGER TST_REFUS_LIEN FOR LIEN_DEV_FACT ACTIVE BEFORE INSERT POSITION 99 AS "
                "BEGIN EXCEPTION TST_REFUS; END");
    CreationFacture c;
    c.date = QDate(2024, 3, 20);
    c.numero = {QStringLiteral("FA"), c.date, {}};
    EXPECT_ANY_THROW(CreerFactureDepuisDevis(*f.md, c));
    EXPECT_EQ(ContenuTables({"FACTDEV", "LIGNE_DF", "LIEN_DEV_FACT"}), avant);
    // The trigger has to go before the retry, which sends the same request c. Had the failed run
    // consumed a number, the retry would return FA-2024-00002.
    ExecuterSql("DROP TRIGGER TST_REFUS_LIEN");
    ltOuvrirSur(f, devis);
    // No number was used up by the failed run.
    EXPECT_EQ(CreerFactureDepuisDevis(*f.md, c), "FA-2024-00001");
}

TEST(CommandesListe, TheBatchValidatesTheTickedInvoicesEachInItsOwnTransaction) {
    Documents f;
    const QString a = ltDocument(f);
    const QString b = ltDocument(f);
    const QString c = ltDocument(f);
    ASSERT_TRUE(ChargerFacturesNonValidees(QStringLiteral("TOUTES")));
    // This dataset belongs to the shared MdBaseFactDev, not to f.md. Both loading functions fill
    // it, so the reference serves for the drafts here and for the validated invoices further down.
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsFactValid"));
    QStringList cochees;
    // Every invoice but b is ticked. The ticked numbers are noted in the order of the list,
    // because the batch follows that order and the trigger below must hit the second one whatever
    // the sorting.
    for (liste.First(); !liste.Eof(); liste.Next()) {
        const QString n = Documents::texte(liste, "DF_NUM");
        liste.Edit();
        Documents::champ(liste, "SELECTION", n == b ? "F" : "T");
        liste.Post();
        if (n != b)
            cochees << n;
    }
    ASSERT_EQ(cochees.size(), 2);
    EXPECT_TRUE(cochees.contains(a) && cochees.contains(c));
    // The second ticked one is refused: the first stays validated, the run stops there.
    ExecuterSql(
        QStringLiteral("CREATE TRIGGER TST_REFUS_VALID FOR FACTDEV ACTIVE BEFORE UPDATE POSITION 99 AS "
                       "BEGIN IF (NEW.DF_NUM = '%1' AND NEW.DF_VALIDE = 'T') THEN EXCEPTION TST_REFUS; END")
            .arg(cochees[1]));
    // The count is passed by reference and not returned, so it survives the exception: it says 1
    // after a run that validated the first invoice and threw on the second.
    int faites = 0;
    EXPECT_ANY_THROW(TraiterFacturesCochees(liste, false, faites));
    EXPECT_EQ(faites, 1);
    EXPECT_EQ(ltNombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_VALIDE = 'T'"), 1);
    // Together with the count above, this shows that the one validated invoice is the first
    // ticked.
    EXPECT_EQ(ltValeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = :N", {{"N", cochees[0]}}), "T");
    ExecuterSql("DROP TRIGGER TST_REFUS_VALID");

    // Made drafts again: the validated one is listed, and only it.
    ASSERT_TRUE(ChargerFacturesValidees(QStringLiteral("TOUTES")));
    EXPECT_EQ(liste.RecordCount(), 1);
    liste.Edit();
    Documents::champ(liste, "SELECTION", "T");
    liste.Post();
    // Set back to zero so that the 1 checked below belongs to this run; the true in the call asks
    // for the return to draft.
    faites = 0;
    TraiterFacturesCochees(liste, true, faites);
    EXPECT_EQ(faites, 1);
    EXPECT_EQ(ltNombre("SELECT COUNT(*) FROM FACTDEV WHERE DF_VALIDE = 'T'"), 0);
}

TEST(CommandesListe, TheBatchLeavesAnInvoiceOutOfTheChronologicalOrderADraftAndSaysWhy) {
    Documents f;
    // The declarators are initialised from left to right, so the numbers rise from a to c. The
    // dates then given are 20, 5 and 25 March: a and b contradict their numbering, while c is
    // later than both and fits.
    const QString a = ltDocument(f), b = ltDocument(f), c = ltDocument(f);
    ExecuterSql("UPDATE FACTDEV SET DF_DATE = '2024-03-20' WHERE DF_NUM = :N", {{"N", a}});
    ExecuterSql("UPDATE FACTDEV SET DF_DATE = '2024-03-05' WHERE DF_NUM = :N", {{"N", b}});
    ExecuterSql("UPDATE FACTDEV SET DF_DATE = '2024-03-25' WHERE DF_NUM = :N", {{"N", c}});
    // Loaded after the updates, so that the list holds the changed dates.
    ASSERT_TRUE(ChargerFacturesNonValidees(QStringLiteral("TOUTES")));
    TClientDataSet& liste = MdBaseFactDev->Cds(QStringLiteral("CdsFactValid"));
    for (liste.First(); !liste.Eof(); liste.Next()) {
        liste.Edit();
        Documents::champ(liste, "SELECTION", "T");
        liste.Post();
    }
    MessageSeam::clear();
    int faites = 0;
    // A date out of order does not throw, unlike the server's refusal in the previous test: the
    // batch reports it and goes on, which is how c still gets validated.
    TraiterFacturesCochees(liste, false, faites);
    // Either of the two out of order stands in the other's way: both stay drafts until one is
    // dated again.
    EXPECT_EQ(faites, 1);
    // The flags are joined without a separator in the order of the numbers, so "FFT" reads a
    // draft, b draft, c validated.
    EXPECT_EQ(ltValeur("SELECT LIST(DF_VALIDE, '') FROM (SELECT * FROM FACTDEV ORDER BY DF_NUM)"), "FFT");
    const QString fin =
        QString::fromUtf8(", les factures et les avoirs étant numérotés dans l'ordre chronologique");
    // In each message %1 is the invoice standing in the way and %2 the one being validated. The
    // first comes from handling a, dated the 20th, which meets b of the 5th; the second from
    // handling b, which meets a. The comparison also fixes their order.
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        (QStringList{QString::fromUtf8("La facture N° %1, numérotée après la facture N° %2, est datée du "
                                       "05/03/2024 : celle-ci ne peut pas être datée du 20/03/2024")
                             .arg(b, a) +
                         fin,
                     QString::fromUtf8("La facture N° %1, numérotée avant la facture N° %2, est datée du "
                                       "20/03/2024 : celle-ci ne peut pas être datée du 05/03/2024")
                             .arg(a, b) +
                         fin}));
}

TEST(CommandesListe, TheServerCopyIsADraftOfTheCurrentYearUnderItsNewNumber) {
    Documents f;
    const QString source = ltDocument(f);
    // The source is made validated and paid directly in the table, so the two F found on the copy
    // show that its state was reset and not carried over.
    ExecuterSql("UPDATE FACTDEV SET DF_VALIDE = 'T', DF_REGLEE = 'T' WHERE DF_NUM = :N", {{"N", source}});
    ltOuvrirSur(f, source);
    const QString copie = DupliquerSurServeur(*f.md, source, QStringLiteral("FA"), 1,
                                              {QStringLiteral("FA"), QDate(2024, 4, 2), {}});
    EXPECT_EQ(copie, "FA-2024-00002");
    // The expected "FF1" is not validated, not paid, and fiscal year 1, the year passed to the
    // call.
    EXPECT_EQ(ltValeur("SELECT DF_VALIDE || DF_REGLEE || ID_EXERCICE FROM FACTDEV WHERE DF_NUM = :N",
                       {{"N", copie}}),
              "FF1");
    EXPECT_EQ(ltNombre("SELECT COUNT(*) FROM LIGNE_DF WHERE DF_NUM = :N", {{"N", copie}}), 2);
    // A typed number already held is refused inside the copy's transaction, nothing copied.
    EXPECT_ANY_THROW(DupliquerSurServeur(*f.md, source, QStringLiteral("FA"), 1,
                                         {QStringLiteral("FA"), QDate(2024, 4, 2), copie}));
    // The two rows are the source and the first copy; the refused attempt added none.
    EXPECT_EQ(ltNombre("SELECT COUNT(*) FROM FACTDEV"), 2);
}

TEST(CommandesListe, ARefundWritesTheExpenseTheCreditNoteAndTheClientCreditTogether) {
    Documents f(QStringLiteral("AV"));
    const QString avoir = ltDocument(f); // 250.00
    ltOuvrirSur(f, avoir);
    DialoguesListeTest d;
    // EnregistrerRemboursement returns an empty Controle when it accepts the entry, otherwise one
    // naming the control at fault. Both results are kept so they can be checked after the command
    // has ended.
    QList<Controle> refus;
    // This handler plays the entry window: RembourserAvoirCourant calls it once CdsRbtAvoir is
    // prepared, and its return value says whether the refund was recorded.
    DialoguesListeFenetres().SaisieRbtAvoir = [&](TMdFactures& md, bool acompte) {
        TClientDataSet& r = md.Cds(QStringLiteral("CdsRbtAvoir"));
        // The amount proposed is the whole credit note, 200 + 50.
        EXPECT_DOUBLE_EQ(r.FieldByName("AV_MONTANT").AsFloat(), 250.0);
        // The mode is required: refused, nothing written, the window stays.
        refus << md.EnregistrerRemboursement(acompte);
        r.Edit();
        Documents::champ(r, "AV_PAIEMENT", "VIR");
        Documents::champ(r, "RBA_NOM", "Banque");
        Documents::champ(r, "AV_MONTANT", 100.0); // a part of the credit now
        r.Post();
        refus << md.EnregistrerRemboursement(acompte);
        return !refus.last();
    };
    // The answer must be queued before the command, since the question is asked while it runs.
    MessageSeam::queueAnswer(true); // the draft is validated by its refund
    EXPECT_TRUE(RembourserAvoirCourant(*f.md));
    // An ASSERT, because the lines below index both results.
    ASSERT_EQ(refus.size(), 2);
    ASSERT_TRUE(refus[0]);
    EXPECT_EQ(refus[0]->controle, "EdModePaiement");
    EXPECT_FALSE(refus[1]);
    EXPECT_EQ(
        ltNombre("SELECT COUNT(*) FROM ACHAT WHERE DF_NUM_AV = :N AND AC_MONTANT = 100 AND AC_TYPE_DEP = "
                 "'AVOIR'",
                 {{"N", avoir}}),
        1);
    // The expected text is paid T, validated T and the payment mode VIR, one after the other.
    EXPECT_EQ(ltValeur("SELECT DF_REGLEE || DF_VALIDE || DF_TYPE_PAIEMENT FROM FACTDEV WHERE DF_NUM = :N",
                       {{"N", avoir}}),
              "TTVIR");
    // No credit row yet: one is made, refunded at once.
    EXPECT_EQ(ltValeur("SELECT DF_RBT FROM CLI_AVOIR WHERE DF_AVOIR = :N", {{"N", avoir}}), "T");
}

TEST(CommandesListe, APartialRefundOfAClientCreditLeavesItOpen) {
    Documents f(QStringLiteral("AV"));
    const QString avoir = ltDocument(f);
    // This row is what sets the case apart from the previous test: the client's credit already
    // exists, 250 with nothing refunded, so the refund has a balance to update.
    ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) VALUES "
                "('CL001', '', :N, 250, 0, 'F')",
                {{"N", avoir}});
    ltOuvrirSur(f, avoir);
    DialoguesListeTest d;
    DialoguesListeFenetres().SaisieRbtAvoir = [&](TMdFactures& md, bool acompte) {
        TClientDataSet& r = md.Cds(QStringLiteral("CdsRbtAvoir"));
        r.Edit();
        Documents::champ(r, "AV_PAIEMENT", "CHQ");
        Documents::champ(r, "RBA_NOM", "Banque");
        Documents::champ(r, "AV_MONTANT", 100.0);
        r.Post();
        // No refusal means success, so the empty Controle is turned into true for the command.
        return !md.EnregistrerRemboursement(acompte);
    };
    MessageSeam::queueAnswer(true);
    ASSERT_TRUE(RembourserAvoirCourant(*f.md));
    // The 100 refunded is added to the row's 0. Being less than the 250 of the credit, it leaves
    // DF_RBT at F.
    EXPECT_DOUBLE_EQ(
        ValeurSql("SELECT MNT_REMBOURSE FROM CLI_AVOIR WHERE DF_AVOIR = :N", {{"N", avoir}}).toDouble(),
        100.0);
    EXPECT_EQ(ltValeur("SELECT DF_RBT FROM CLI_AVOIR WHERE DF_AVOIR = :N", {{"N", avoir}}), "F");
}

TEST(CommandesListe, TheDepositCreditNoteListFindsItsDepositAndRefundsIt) {
    Documents f(QStringLiteral("AA"));
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, CLI_CODE, CLI_RAISOC, DF_MONTANT, DF_DATE, "
        "DF_VALIDE, DF_REGLEE, DF_ANNULEE, DF_DEBOURS) VALUES ('AA-00001', 'AA', 1, 'CL001', 'Dupont', 60, "
        "'2024-03-10', 'T', 'F', 'F', 'F')");
    ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, "
                "DF_REMISE) VALUES ('AA-00001', 'AA', 1, 1, 60, 1, 'A', 0)");
    // DF_AC_AV_ASS ties the deposit invoice to its credit note AA-00001; the AC column of the list
    // is expected to show AC-00007 through it.
    ExecuterSql("INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_AC_AV_ASS, DF_VALIDE, "
                "DF_REGLEE, DF_ANNULEE, ID_EXERCICE) VALUES ('AC-00007', 'FA-2024-00003', 'CL001', 60, "
                "'AA-00001', 'T', 'T', 'F', 1)");
    TMdFactures_AA aa;
    // The second argument searches by deposit number, on a part of it and without regard to case:
    // "ac-0" finds AC-00007. As a wildcard, the "_" of the next search would have matched the
    // hyphen.
    aa.Ouvrir({}, QStringLiteral("ac-0"), {});
    ASSERT_EQ(aa.TblFactureAA->RecordCount(), 1);
    EXPECT_EQ(Documents::texte(*aa.TblFactureAA, "AC"), "AC-00007");
    aa.Ouvrir({}, QStringLiteral("AC_"), {});
    EXPECT_TRUE(aa.TblFactureAA->IsEmpty()); // "_" is no wildcard
    // The search before left the list empty; it is reopened without criteria because the
    // preparation below needs the credit note as its current row.
    aa.Ouvrir({}, {}, {});

    // The entry dataset is prepared directly, without a dialog. AV_MONTANT is not changed
    // afterwards, so the full 60 is what the expense row must show.
    PreparerRemboursementAA(*f.md, *aa.TblFactureAA);
    TClientDataSet& r = f.md->Cds(QStringLiteral("CdsRbtAvoir"));
    EXPECT_EQ(Documents::texte(r, "FACT_ASS"), "AC-00007");
    r.Edit();
    Documents::champ(r, "AV_PAIEMENT", "VIR");
    Documents::champ(r, "RBA_NOM", "Banque");
    r.Post();
    ASSERT_FALSE(f.md->EnregistrerRemboursement(true));
    EXPECT_EQ(ltValeur("SELECT DF_REGLEE FROM FACTDEV WHERE DF_NUM = 'AA-00001'"), "T");
    EXPECT_EQ(ltNombre("SELECT COUNT(*) FROM ACHAT WHERE DF_NUM_AV = 'AA-00001' AND AC_MONTANT = 60"), 1);
    // Opened again, this time by the credit note's own number, so that the paid flag is checked on
    // a fresh read.
    aa.Ouvrir({}, {}, {}, QStringLiteral("AA-00001"));
    EXPECT_EQ(Documents::texte(*aa.TblFactureAA, "DF_REGLEE"), "T");
}

TEST(CommandesListe, ACashInValidationAndACorrectionMoveTheStockOnceWithTheStateInOneSave) {
    Documents f;
    const QString numero = ltFactureStockee(f);
    // Gives the invoice's movements in the order they were written, as type:quantity joined by
    // commas. With no movement LIST returns null, which reads as "".
    const auto stock = [&] {
        return ValeurSql("SELECT LIST(M) FROM (SELECT TYPE_STOCK || ':' || CAST(STOCK_QTE AS INTEGER) AS M "
                         "FROM STOCK "
                         "WHERE DF_NUM = :N ORDER BY ID)",
                         {{"N", numero}})
            .toString();
    };

    // The state refused by the server: neither the state nor the stock movement stays.
    ExecuterSql("CREATE TRIGGER TST_REFUS_ETAT FOR FACTDEV ACTIVE BEFORE UPDATE POSITION 99 AS "
                "BEGIN IF (NEW.DF_VALIDE <> OLD.DF_VALIDE) THEN EXCEPTION TST_REFUS; END");
    MessageSeam::queueAnswer(true);
    EXPECT_ANY_THROW(f.md->ValiderAvantEncaissement());
    EXPECT_EQ(stock(), "");
    EXPECT_EQ(ltValeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = :N", {{"N", numero}}), "F");
    ExecuterSql("DROP TRIGGER TST_REFUS_ETAT");

    // The refused attempt is followed by a fresh opening of the list, so the retry starts from the
    // row as the database holds it.
    ltOuvrirSur(f, numero);
    MessageSeam::queueAnswer(true);
    ASSERT_TRUE(f.md->ValiderAvantEncaissement());
    EXPECT_EQ(stock(), "Sortie:3");
    EXPECT_EQ(ltValeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = :N", {{"N", numero}}), "T");
    // A second validation moves nothing again.
    EXPECT_TRUE(f.md->ValiderAvantEncaissement());
    EXPECT_EQ(stock(), "Sortie:3");

    // The correction: the stock back in with the draft state.
    MessageSeam::queueAnswer(true);
    ASSERT_TRUE(f.md->DevaliderFacture(true));
    // The correction does not remove the first movement; it adds an opposite one of the same
    // quantity, 3 out and 3 in.
    EXPECT_EQ(stock(), "Sortie:3,Entree:3");
    EXPECT_EQ(ltValeur("SELECT DF_VALIDE FROM FACTDEV WHERE DF_NUM = :N", {{"N", numero}}), "F");
}

TEST(CommandesListe, AValidationWritesTheStockTheDepositInvoiceAndTheStateAllOrNothing) {
    Documents f;
    const QString numero = ltFactureStockee(f, 40);
    // The save made the deposit invoice, a draft until the invoice is validated.
    const auto etat = [&] {
        return ltValeur("SELECT F.DF_VALIDE || ':' || COALESCE((SELECT LIST(TYPE_STOCK || CAST(STOCK_QTE AS "
                        "INTEGER)) FROM STOCK WHERE DF_NUM = F.DF_NUM), '') || ':' || COALESCE((SELECT "
                        "LIST(DF_NUM || '=' || CAST(DF_MONTANT AS INTEGER) || DF_VALIDE) FROM FACTACT WHERE "
                        "DF_FACT_ASS = "
                        "F.DF_NUM), '') FROM FACTDEV F WHERE F.DF_NUM = :N",
                        {{"N", numero}});
    };
    // Both attempts go through the same steps. The current row and its lines are loaded first, the
    // messages cleared so that later checks see this run alone, and the two answers queued in the
    // order the questions come.
    const auto valider = [&] {
        ltOuvrirSur(f, numero);
        f.md->ChargerLignesDocument();
        MessageSeam::clear();
        MessageSeam::queueAnswer(true); // the validation
        MessageSeam::queueAnswer(true); // the stock out
        return f.md->ValiderFacture();
    };

    // The state refused by the server: neither the stock row nor the deposit invoice stays.
    ExecuterSql("CREATE TRIGGER TST_REFUS_ETAT FOR FACTDEV ACTIVE BEFORE UPDATE POSITION 99 AS "
                "BEGIN IF (NEW.DF_VALIDE <> OLD.DF_VALIDE) THEN EXCEPTION TST_REFUS; END");
    EXPECT_EQ(etat(), "F::AC-00001=40F");
    EXPECT_ANY_THROW(valider());
    // The text must be the same as before the attempt, which covers the state, the stock and the
    // deposit invoice in one comparison.
    EXPECT_EQ(etat(), "F::AC-00001=40F");
    ExecuterSql("DROP TRIGGER TST_REFUS_ETAT");

    ASSERT_TRUE(valider());
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk,
                      QStringLiteral("Voulez-vous effectuer le destockage du produit (sortie de stock)")))
        << shownTexts(MessageSeam::Kind::InfoAsk).join(" | ").toStdString();
    // All three parts have moved together: the invoice is validated, 3 screws are out of stock,
    // and the deposit invoice keeps its number and amount but is no longer a draft.
    EXPECT_EQ(etat(), "T:Sortie3:AC-00001=40T");
}
