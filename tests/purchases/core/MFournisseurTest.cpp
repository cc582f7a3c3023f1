/*
 * Runs the supplier module against a test database, from a new entry to its save, deletion and
 * search. A supplier is spread over four tables: its own row, an address, phone numbers and
 * contacts. The entry is filled through the module's datasets and stays pending until
 * EnregistrerFournisseur writes everything together, whereas a contact is checked as soon as it is
 * posted. The tests compare refusals, shown messages and row counts per supplier code, and rows
 * inserted by SQL play the part of data that already exists or that another workstation adds.
 */
#include "purchases/core/MFournisseur.h"
#include "common/core/AccesChamps.h"
#include "platform/data/FirebirdDriver.h"
#include "purchases/core/BaseAchats.h"

#include <gtest/gtest.h>

namespace {
using Valeurs = std::initializer_list<std::pair<const char*, QVariant>>;

// The supplier file with the editor's save on a new supplier.
struct Fournisseurs : BaseAchats {
    TMdFournisseur md;
    Fournisseurs() {
        brancherModule(md);
        // Called without criteria, it opens the complete list, which has to be open before a
        // supplier can be inserted.
        md.Filtrer();
    }
    TDataSet& f() const { return *md.TblFournisseur; }
    TDataSet& adr() const { return *md.TblFouAdr; }
    TDataSet& tel() const { return *md.TblFouTel; }
    TDataSet& contact() const { return *md.TblContactFou; }
    // A new supplier that passes every check.
    void nouveau() {
        f().Insert();
        // Has to come between the insert and the filling of the address: it prepares the detail
        // datasets, where the defaults France and +33 are then found.
        md.OuvrirFiche();
        champs(f(), {{"COD_CIV", "SARL"}, {"FOU_RAISOC", "Grossiste"}, {"DF_TYPE_PAIEMENT", "CB"}});
        champs(adr(), {{"FOU_ADR1", "1 rue du Port"}, {"FOU_CP", "44000"}, {"FOU_VILLE", "NANTES"}});
    }
    std::pair<QString, QString> enregistrer() {
        // Turns the outcome of the save into a value: kAccepte, or the refusal's message with its
        // control. Tests that expect another kind of failure call EnregistrerFournisseur directly.
        return essayer([&] { md.EnregistrerFournisseur(); });
    }
    void ajouterContact(const char* nom, Valeurs valeurs = {}) {
        contact().Insert();
        champs(contact(), {{"FOU_CIVILITE", 2}, {"FOU_INTERLOCUTEUR", nom}});
        // Applied after the two defaults, so a case can replace the civility or the name as well
        // as add fields. The checks run at the Post that follows, not here.
        champs(contact(), valeurs);
        contact().Post();
    }
    // Adds up the rows bearing this code in the four tables. A saved supplier gives 3 without a
    // contact and 4 with one; 0 means that nothing of it was written.
    static int nbTables(const QString& code) {
        int n = 0;
        for (const char* t : {"FOURNISSEUR", "FOU_ADR", "FOU_TEL", "CONTACT_FOURNISSEUR"})
            n +=
                ValeurSql(
                    QStringLiteral("SELECT COUNT(*) FROM %1 WHERE FOU_CODE = :C").arg(QString::fromLatin1(t)),
                    {{"C", code}})
                    .toInt();
        return n;
    }
};

// One text serves the supplier's fixed, fax and mobile prefixes and the contact's fixed and mobile
// ones; the control named beside it tells them apart.
QString prefixe() {
    return QStringLiteral(
        "Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie");
}
} // namespace

TEST(MdFournisseur, ANewSupplierTakesTheNextNumberZeroFilledAndSavesItsFourTables) {
    Fournisseurs t;
    t.fournisseur(QStringLiteral("0000041"));
    // The list was opened by the fixture before supplier 0000041 was added, so it is opened again
    // before the new entry.
    t.md.Filtrer();
    t.nouveau();
    EXPECT_EQ(TexteChamp(t.f(), "FOU_CODE"), QStringLiteral("0000042"));
    EXPECT_EQ(TexteChamp(t.adr(), "FOU_PAYS"), QStringLiteral("France"));
    EXPECT_EQ(TexteChamp(t.tel(), "FOU_PREF_TEL") + TexteChamp(t.tel(), "FOU_PREF_FAX") +
                  TexteChamp(t.tel(), "FOU_PREF_PORT"),
              QStringLiteral("+33+33+33"));
    t.ajouterContact("Durand", {{"FOU_MAIL", "durand@exemple.fr"}, {"ENVOI_BDC", "T"}});
    EXPECT_EQ(t.enregistrer(), kAccepte);
    // One row in each table, the contact included, all under the number shown at the start of the
    // entry.
    EXPECT_EQ(Fournisseurs::nbTables(QStringLiteral("0000042")), 4);
    EXPECT_EQ(TexteChamp(t.f(), "LIB_CIV"), QString()) << "the list reads the label on its next opening";
}

TEST(MdFournisseur, TheSupplierChecksInTheirOrder) {
    struct Cas {
        const char* nom;
        // An initializer_list only points to its values. Those arrays live as long as the table
        // below because they are written directly in its initialisation; a list built elsewhere
        // and copied in could outlive its values.
        Valeurs fournisseur, adresse, telephone;
        std::pair<QString, QString> attendu;
    };
    // Each case names only what differs from the valid supplier of nouveau. With +33 the number is
    // typed without its zero: 0145678912 has 10 digits and is refused, 612345678 has 9 but begins
    // like a mobile, and 240000000 passes. The same 612345678 is accepted as a fixed number under
    // +32, since the French rules depend on the prefix. A prefix without its + is refused even
    // when no number goes with it, as the fax and mobile cases show. An unknown address lifts the
    // need for street, postcode and town.
    const Cas cas[] = {
        {"no category", {{"COD_CIV", ""}}, {}, {}, Refuse(Obligatoire("Catégorie juridique"), "CbCatJur")},
        {"a blank name",
         {{"FOU_RAISOC", "  "}},
         {},
         {},
         Refuse(Obligatoire("Raison sociale ou nom prénom"), "EdRaisoc")},
        {"no address line",
         {},
         {{"FOU_ADR1", " "}},
         {},
         Refuse(QStringLiteral("Le champ <B>ADRESSE</B> est obligatoire"), "EdAdr1")},
        {"the lieu-dit alone is an address",
         {},
         {{"FOU_ADR1", ""}, {"FOU_LIEU_DIT", "La Motte"}},
         {},
         kAccepte},
        {"no postcode", {}, {{"FOU_CP", ""}}, {}, Refuse(Obligatoire("Code postal"), "EdCP")},
        {"no town", {}, {{"FOU_VILLE", ""}}, {}, Refuse(Obligatoire("Ville"), "EdVille")},
        {"unknown address",
         {},
         {{"ADR_INCONNUE", "T"}, {"FOU_ADR1", ""}, {"FOU_CP", ""}, {"FOU_VILLE", ""}},
         {},
         kAccepte},
        {"fixed prefix without +",
         {},
         {},
         {{"FOU_PREF_TEL", "33"}, {"FOU_TEL_FIXE", "145678912"}},
         Refuse(prefixe(), "EdPrefTel")},
        {"+33 fixed with 10 digits",
         {},
         {},
         {{"FOU_TEL_FIXE", "0145678912"}},
         Refuse(QStringLiteral(
                    "Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
                    "(France), veuillez vérifier votre saisie"),
                "EdTelFixe")},
        {"+33 fixed beginning with 6",
         {},
         {},
         {{"FOU_TEL_FIXE", "612345678"}},
         Refuse(QStringLiteral(
                    "Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, "
                    "veuillez vérifier votre saisie"),
                "EdTelFixe")},
        {"another prefix leaves the number",
         {},
         {},
         {{"FOU_PREF_TEL", "+32"}, {"FOU_TEL_FIXE", "612345678"}},
         kAccepte},
        {"fax prefix without +", {}, {}, {{"FOU_PREF_FAX", "0033"}}, Refuse(prefixe(), "EdPrefFax")},
        {"+33 fax of 8 digits",
         {},
         {},
         {{"FOU_FAX", "14567891"}},
         Refuse(QStringLiteral(
                    "Vous devez saisir 9 chiffres pour le n° de téléphone du fax lorsque le préfixe est +33 "
                    "(France), veuillez vérifier votre saisie"),
                "EdFax")},
        {"+33 fax beginning with 7",
         {},
         {},
         {{"FOU_FAX", "745678912"}},
         Refuse(QStringLiteral(
                    "Un numéro de fax français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou 9, veuillez "
                    "vérifier votre saisie"),
                "EdFax")},
        {"mobile prefix without +", {}, {}, {{"FOU_PREF_PORT", "33"}}, Refuse(prefixe(), "EdPrefPort")},
        {"+33 mobile with its leading zero",
         {},
         {},
         {{"FOU_PORT", "0612345678"}},
         Refuse(QStringLiteral(
                    "Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est "
                    "+33 (France), veuillez vérifier votre saisie"),
                "EdPort")},
        {"+33 mobile beginning with 1",
         {},
         {},
         {{"FOU_PORT", "112345678"}},
         Refuse(QStringLiteral(
                    "Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez "
                    "vérifier votre saisie"),
                "EdPort")},
        {"French numbers",
         {},
         {},
         {{"FOU_TEL_FIXE", "240000000"}, {"FOU_FAX", "240000001"}, {"FOU_PORT", "712345678"}},
         kAccepte},
        {"no payment mode",
         {{"DF_TYPE_PAIEMENT", ""}},
         {},
         {},
         Refuse(Obligatoire("Mode de paiement par défaut"), "CbModePaiement")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fournisseurs t;
        t.nouveau();
        // The changes come after nouveau, so they overwrite its valid values; an empty list leaves
        // that part as it was.
        t.champs(t.f(), c.fournisseur);
        t.champs(t.adr(), c.adresse);
        t.champs(t.tel(), c.telephone);
        EXPECT_EQ(t.enregistrer(), c.attendu);
        // No contact is added here, so a complete save counts 3 rows: supplier, address and
        // phones. The code is 0000001 in each case because each one starts with its own fixture
        // and no supplier.
        EXPECT_EQ(Fournisseurs::nbTables(QStringLiteral("0000001")), c.attendu == kAccepte ? 3 : 0);
        if (c.attendu != kAccepte) {
            EXPECT_EQ(t.f().State(), TDataSetState::dsInsert) << "the entry stays as typed";
        }
    }
}

TEST(MdFournisseur, TheContactChecksInTheirOrder) {
    struct Cas {
        const char* nom;
        Valeurs valeurs;
        std::pair<QString, QString> attendu;
    };
    // The contact's numbers follow the opposite rule to the supplier's: with +33 they keep their
    // leading zero and count 10 digits. So 145678912 is refused here although the supplier's fixed
    // number would take it, and 0612345678 is a valid mobile here but not there. The fax has no
    // check at all, as the value 12 in the last case shows. An address is optional until the
    // contact is marked to receive the orders by mail.
    const Cas cas[] = {
        {"no civility",
         {{"FOU_CIVILITE", -1}},
         Refuse(QStringLiteral("La <B>civilité</B> est obligatoire"), "RgCivilite")},
        {"no name", {{"FOU_INTERLOCUTEUR", " "}}, Refuse(Obligatoire("Interlocuteur"), "EdInterlocuteur")},
        {"a wrong address",
         {{"FOU_MAIL", "durand@"}},
         Refuse(
             QStringLiteral(
                 "Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"),
             "EdMail")},
        {"fixed prefix without +", {{"FOU_PREF_TEL", "33"}}, Refuse(prefixe(), "EdContactPrefTel")},
        {"mobile prefix without +", {{"FOU_PREF_PORT", "0033"}}, Refuse(prefixe(), "EdContactPrefPort")},
        {"+33 fixed of 9 digits",
         {{"FOU_PREF_TEL", "+33"}, {"FOU_TEL", "145678912"}},
         Refuse(QStringLiteral(
                    "Vous n'avez pas saisi 10 chiffres pour le n° de téléphone fixe, veuillez vérifier votre "
                    "saisie"),
                "EdContactTel")},
        {"+33 fixed beginning with 06",
         {{"FOU_PREF_TEL", "+33"}, {"FOU_TEL", "0612345678"}},
         Refuse(QStringLiteral(
                    "Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 ou "
                    "09, veuillez vérifier votre saisie"),
                "EdContactTel")},
        {"+33 mobile without its leading zero",
         {{"FOU_PREF_PORT", "+33"}, {"FOU_PORT", "612345678"}},
         Refuse(QStringLiteral(
                    "Vous n'avez pas saisi 10 chiffres pour le n° de téléphone portable, veuillez vérifier "
                    "votre saisie"),
                "EdContactPort")},
        {"+33 mobile beginning with 01",
         {{"FOU_PREF_PORT", "+33"}, {"FOU_PORT", "0112345678"}},
         Refuse(QStringLiteral(
                    "Un numéro de téléphone portable français (+33) doit commencer par 06 ou 07, veuillez "
                    "vérifier votre saisie"),
                "EdContactPort")},
        {"orders by mail without an address",
         {{"ENVOI_BDC", "T"}},
         Refuse(QStringLiteral(
                    "Si vous cochez la case \"destinataire bon de commande par mail\", vous devez saisir une "
                    "adresse e-mail pour ce contact"),
                "EdMail")},
        {"+33 numbers with their zero, the fax unchecked",
         {{"FOU_PREF_TEL", "+33"},
          {"FOU_TEL", "0145678912"},
          {"FOU_PREF_PORT", "+33"},
          {"FOU_PORT", "0612345678"},
          {"FOU_FAX", "12"}},
         kAccepte},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Fournisseurs t;
        t.nouveau();
        // The refusal comes from the contact's own Post inside ajouterContact; the supplier is not
        // saved in this test.
        EXPECT_EQ(t.essayer([&] { t.ajouterContact("Durand", c.valeurs); }), c.attendu);
        // A refused Post leaves the contact in insertion with what was typed, while an accepted
        // one ends the insertion.
        EXPECT_EQ(t.contact().State() == TDataSetState::dsInsert, c.attendu != kAccepte)
            << "the window stays open";
    }
}

TEST(MdFournisseur, ContactsReachTheDatabaseOnlyWithTheSupplier) {
    Fournisseurs t;
    t.nouveau();
    t.ajouterContact("Durand");
    t.ajouterContact("Martin");
    // Both contacts are posted in their dataset, yet the table is still empty: they wait for the
    // supplier's save.
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM CONTACT_FOURNISSEUR"), 0);
    t.md.AnnulerFournisseur();
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM CONTACT_FOURNISSEUR") + t.nb("SELECT COUNT(*) FROM FOURNISSEUR"), 0);

    // Two contacts of one name: the duplicate key is told and nothing of the supplier is written.
    t.md.Filtrer();
    t.nouveau();
    t.ajouterContact("Durand");
    t.ajouterContact("Durand");
    // Only the messages of the failing save should be read below.
    MessageSeam::clear();
    // The two Durand pass the contact checks and collide only when written. The failure comes out
    // as an exception, not as a refusal, hence the direct call.
    EXPECT_ANY_THROW(t.md.EnregistrerFournisseur());
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Standard)
                    .join(QString())
                    .startsWith(QStringLiteral(
                        "La création de l'enregistrement suivant a échoué car le code saisi existe déjà")));
    // The supplier, address and phones were valid by themselves; their absence shows that the save
    // is all or nothing.
    EXPECT_EQ(Fournisseurs::nbTables(QStringLiteral("0000001")), 0);
}

TEST(MdFournisseur, ACodeTakenMeanwhileElsewhereGivesTheNextOne) {
    Fournisseurs t;
    t.nouveau();
    ASSERT_EQ(TexteChamp(t.f(), "FOU_CODE"), QStringLiteral("0000001"));
    t.ajouterContact("Durand");
    // Written straight to the database while the entry is open, it takes the number the entry is
    // already showing.
    BaseAchats::fournisseur(QStringLiteral("0000001"), QStringLiteral("Autre poste"));
    EXPECT_EQ(t.enregistrer(), kAccepte);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              QStringList{QStringLiteral(
                  "Le code fournisseur 0000001 a été attribué entre-temps sur un autre poste, ce "
                  "fournisseur est enregistré sous le code 0000002")});
    // The count of 4 shows that the address, the phones and the contact moved to the new code with
    // the supplier; a row left under the old one would be missing here.
    EXPECT_EQ(Fournisseurs::nbTables(QStringLiteral("0000002")), 4);
    // The supplier that took the number first keeps its own name: the save did not overwrite it.
    EXPECT_EQ(ValeurSql("SELECT FOU_RAISOC FROM FOURNISSEUR WHERE FOU_CODE = '0000001'").toString(),
              QStringLiteral("Autre poste"));
}

TEST(MdFournisseur, DeletionIsGuardedByThePurchaseBookAndTakesEverythingElse) {
    Fournisseurs t;
    // 0000001 gets a purchase, which blocks deletion; 0000002 gets a contact and an order, which
    // do not.
    BaseAchats::fournisseur(QStringLiteral("0000001"));
    BaseAchats::fournisseur(QStringLiteral("0000002"));
    ExecuterSql("INSERT INTO CONTACT_FOURNISSEUR (FOU_CODE, FOU_INTERLOCUTEUR) VALUES ('0000002', 'Durand')");
    ExecuterSql("INSERT INTO ACHAT (ID_EXERCICE, ID, AC_FOU_CODE, AC_MONTANT) VALUES (1, 1, '0000001', 10)");
    ExecuterSql("INSERT INTO FOU_BDC (DF_NUM, FOU_CODE, DF_TYPE) VALUES ('CF1', '0000002', 'CF')");
    // Comes after the inserts so that both suppliers are in the list for the Locate calls below.
    t.md.Filtrer();

    ASSERT_TRUE(t.f().Locate(QStringLiteral("FOU_CODE"), QStringLiteral("0000001")));
    MessageSeam::clear();
    EXPECT_FALSE(t.md.Supprimer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral(
                  "Ce fournisseur est utilisé dans le livre des achats, <B>Suppression Impossible</B>")});
    // The refusal leaves the supplier, address and phone rows in place.
    EXPECT_EQ(Fournisseurs::nbTables(QStringLiteral("0000001")), 3);

    ASSERT_TRUE(t.f().Locate(QStringLiteral("FOU_CODE"), QStringLiteral("0000002")));
    EXPECT_TRUE(t.md.Supprimer());
    // The contact added by SQL goes with the other three rows, though it was never loaded or
    // deleted by the test.
    EXPECT_EQ(Fournisseurs::nbTables(QStringLiteral("0000002")), 0);
    EXPECT_EQ(t.nb("SELECT COUNT(*) FROM FOU_BDC"), 1) << "its orders do not hold it";
}

TEST(MdFournisseur, SearchTextsAreLiteral) {
    Fournisseurs t;
    BaseAchats::fournisseur(QStringLiteral("0000001"), QStringLiteral("L'Atelier du bois"));
    BaseAchats::fournisseur(QStringLiteral("0000002"), QStringLiteral("Remises 100% bio"));
    BaseAchats::fournisseur(QStringLiteral("0000003"), QStringLiteral("Latelier"));
    struct Cas {
        CriteresFournisseur criteres;
        QString codes;
    };
    // Only the criteria named in a case are set. The underscore is the telling one: as a wildcard,
    // l_t would find the "Lat" of Latelier, but as plain text it finds nothing. The apostrophe of
    // l'at is searched like any letter, and case is ignored. A code matches on a part, 3 finding
    // 0000003, and two criteria given together must both hold.
    const Cas cas[] = {
        {{.nom = QStringLiteral("l'at")}, QStringLiteral("0000001")},
        {{.nom = QStringLiteral("0%")}, QStringLiteral("0000002")},
        {{.nom = QStringLiteral("l_t")}, QString()},
        {{.code = QStringLiteral("3")}, QStringLiteral("0000003")},
        {{.categorie = QStringLiteral("resp."), .ville = QStringLiteral("nant")},
         QStringLiteral("0000001,0000002,0000003")},
        {{.codePostal = QStringLiteral("75")}, QString()},
    };
    for (const Cas& c : cas) {
        t.md.Filtrer(c.criteres);
        QStringList codes;
        // The codes are joined in the order of the list, so the expected text also fixes its
        // sorting.
        for (t.f().First(); !t.f().Eof(); t.f().Next())
            codes << TexteChamp(t.f(), "FOU_CODE");
        EXPECT_EQ(codes.join(QLatin1Char(',')), c.codes) << c.criteres.nom.toStdString();
    }
}
