/*
 * Runs the two data modules behind the treasury post card and the bank name list against a real
 * database, and compares what they answer with what the tables then hold. A test puts its rows in
 * place with plain SQL, opens the module on them, then edits its dataset and saves or deletes
 * through the module. Outcomes are read three ways: the pair of message and control name that a
 * save yields, the messages recorded by MessageSeam, and fresh SQL queries. The default post also
 * lives in ParamEnt, so the tests that touch it check that copy against the table.
 */
#include "payments/core/MBanque.h"
#include "common/core/UCommun.h"
#include "payments/core/BasePaiements.h"
#include "payments/core/MListeBanque.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/objects/TEntreprise.h"

#include <gtest/gtest.h>

namespace {
// The treasury posts of a company with the posts A (default) and B.
struct Postes : BasePaiements {
    TMdBanque md;
    // Both rows and the default in ParamEnt are set before Ouvrir, so the module opens on a state
    // where table and memory already agree on A.
    Postes() {
        poste("A", "T");
        poste("B", "F");
        ParamEnt->SetBanqueDefaut(QStringLiteral("A"));
        brancher(md);
        md.Ouvrir();
    }
    // Writes the row by SQL, past the module's own checks, with the flag stored as the letter T or
    // F.
    static void poste(const char* code, const char* defaut) {
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT) VALUES (:C, :L, :D)",
                    {{"C", QString::fromLatin1(code)},
                     {"L", QStringLiteral("Compte ") + QString::fromLatin1(code)},
                     {"D", QString::fromLatin1(defaut)}});
    }
    TDataSet& tbl() const { return *md.TblBanque; }
    // Leaves an unsaved insert pending; the caller must post it. The given values are written last
    // and win over the valid defaults, so {"RBA_NOM", "A"} turns post C into a duplicate of A.
    void nouveau(std::initializer_list<std::pair<const char*, QVariant>> valeurs) {
        tbl().Insert();
        champs(tbl(), {{"RBA_NOM", "C"}, {"RBA_LIB", "Compte courant"}});
        champs(tbl(), valeurs);
    }
    // Joins the codes of all flagged posts in name order. Two defaults would give "A,B", so
    // comparing with "B" checks both which post is flagged and that it is alone. With no flagged
    // row LIST yields null, which toString turns into an empty string.
    static QString defauts() {
        return ValeurSql("SELECT LIST(RBA_NOM, ',') FROM (SELECT RBA_NOM FROM BANQUE WHERE RBA_DEFAUT = 'T' "
                         "ORDER BY RBA_NOM)")
            .toString();
    }
};

const QString kNumerique =
    QStringLiteral("Le code banque, le code guichet et la clé RIB doivent être numériques, "
                   "veuillez vérifier votre saisie");
const QString k9Chiffres =
    QStringLiteral("Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le "
                   "préfixe est +33 (France), veuillez vérifier votre saisie");
const QString kDebut =
    QStringLiteral("Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, "
                   "8 ou 9, veuillez vérifier votre saisie");
} // namespace

TEST(MdBanque, EachRefusalOfThePostCardAndWhatPasses) {
    struct Cas {
        const char* nom;
        // The arrays behind these lists live as long as the table of cases only because Cas is an
        // aggregate filled with braces. Giving it a constructor would leave the lists dangling by
        // the time the loop reads them.
        std::initializer_list<std::pair<const char*, QVariant>> valeurs;
        // Message first, then the control to go back to; kAccepte stands for a save that went
        // through.
        std::pair<QString, QString> attendu;
    };
    // Each case changes an otherwise valid post C, so a refusal comes from the listed fields
    // alone. Some values sit right on a limit: "3000 " has five characters but its final blank
    // does not count, and the account "0000157841" is one short of the accepted "0000157841Z",
    // whose letter is allowed. A key brings the numeric check into play, while a key of one blank
    // counts as empty and lets a bank code stand alone. The Belgian number passes with four digits
    // because the length and first digit rules apply to +33.
    const Cas cas[] = {
        {"an existing code",
         {{"RBA_NOM", "A"}},
         Refuse(QStringLiteral("<B>Ce poste de trésorerie existe déjà</B>, veuillez vérifier votre saisie"),
                "EdRbaNom")},
        {"a blank code", {{"RBA_NOM", "  "}}, Refuse(Obligatoire("Poste de trésorerie"), "EdRbaNom")},
        {"a blank label", {{"RBA_LIB", " "}}, Refuse(Obligatoire("Libellé"), "EdRbaLib")},
        {"4-character bank code",
         {{"RBA_BANQUE", "3000"}},
         Refuse(QStringLiteral("Si vous saisissez le code banque, tous les caractères doivent être saisis"),
                "EdRbaBanque")},
        {"bank code ending in a blank",
         {{"RBA_BANQUE", "3000 "}},
         Refuse(QStringLiteral("Si vous saisissez le code banque, tous les caractères doivent être saisis"),
                "EdRbaBanque")},
        {"4-character branch code",
         {{"RBA_BANQUE", "30002"}, {"RBA_GUICHET", "0055"}},
         Refuse(QStringLiteral("Si vous saisissez le code guichet, tous les caractères doivent être saisis"),
                "EdRbaGuichet")},
        {"10-character account",
         {{"RBA_COMPTE", "0000157841"}},
         Refuse(
             QStringLiteral("Si vous saisissez le numéro de compte, tous les caractères doivent être saisis"),
             "EdRbaCompte")},
        {"a key without a bank code",
         {{"RBA_GUICHET", "00550"}, {"RBA_CLERIB", "25"}},
         Refuse(kNumerique, "EdRbaBanque")},
        {"letters in the bank code",
         {{"RBA_BANQUE", "3OOO2"}, {"RBA_GUICHET", "00550"}, {"RBA_CLERIB", "25"}},
         Refuse(kNumerique, "EdRbaBanque")},
        {"letters in the key",
         {{"RBA_BANQUE", "30002"}, {"RBA_GUICHET", "00550"}, {"RBA_CLERIB", "2A"}},
         Refuse(kNumerique, "EdRbaCleRib")},
        {"a prefix without +",
         {{"RBA_PREF_TEL_FIXE", "33"}, {"RBA_TEL_FIXE", "145678912"}},
         Refuse(
             QStringLiteral("Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier "
                            "votre saisie"),
             "EdPrefTel")},
        {"+33 with 8 digits",
         {{"RBA_PREF_TEL_FIXE", "+33"}, {"RBA_TEL_FIXE", "14567891"}},
         Refuse(k9Chiffres, "EdTel")},
        {"+33 mobile",
         {{"RBA_PREF_TEL_FIXE", "+33"}, {"RBA_TEL_FIXE", "612345678"}},
         Refuse(kDebut, "EdTel")},
        {"a fax prefix without +",
         {{"RBA_PREF_FAX_FIXE", "0033"}},
         Refuse(QStringLiteral("Le premier caractère du prefixe téléphonique (Fax) doit être un +, veuillez "
                               "vérifier votre saisie"),
                "EdPrefFax")},
        {"+33 fax with 10 digits",
         {{"RBA_PREF_FAX_FIXE", "+33"}, {"RBA_FAX_FIXE", "0145678912"}},
         Refuse(QStringLiteral("Vous devez saisir 9 chiffres pour le n° de fax lorsque le préfixe est +33 "
                               "(France), veuillez vérifier votre saisie"),
                "EdFax")},
        {"+33 fax beginning with 7",
         {{"RBA_PREF_FAX_FIXE", "+33"}, {"RBA_FAX_FIXE", "745678912"}},
         Refuse(QStringLiteral(
                    "Un numéro de téléphone fax français (+33) doit commencer par 1, 2, 3, 4, 5, 8 ou "
                    "9, veuillez vérifier votre saisie"),
                "EdFax")},
        {"a whole RIB and French numbers",
         {{"RBA_BANQUE", "30002"},
          {"RBA_GUICHET", "00550"},
          {"RBA_COMPTE", "0000157841Z"},
          {"RBA_CLERIB", "25"},
          {"RBA_PREF_TEL_FIXE", "+33"},
          {"RBA_TEL_FIXE", "145678912"},
          {"RBA_PREF_FAX_FIXE", "+33"},
          {"RBA_FAX_FIXE", "945678912"}},
         kAccepte},
        {"no RIB, a Belgian number", {{"RBA_PREF_TEL_FIXE", "+32"}, {"RBA_TEL_FIXE", "0612"}}, kAccepte},
        {"an empty key skips the RIB check", {{"RBA_BANQUE", "30002"}, {"RBA_CLERIB", " "}}, kAccepte},
    };
    for (const Cas& c : cas) {
        // All cases share the same assertions, so the name is what tells a failing one apart.
        SCOPED_TRACE(c.nom);
        // A new fixture per case keeps a saved post C from making the next case a duplicate.
        Postes t;
        const QString avant = ContenuTables({QStringLiteral("BANQUE")});
        t.nouveau(c.valeurs);
        EXPECT_EQ(t.poster(t.md), c.attendu);
        if (c.attendu != kAccepte) {
            // A refusal must keep the insert open, so the user can correct the entry instead of
            // typing it again.
            EXPECT_EQ(t.tbl().State(), TDataSetState::dsInsert);
            EXPECT_EQ(ContenuTables({QStringLiteral("BANQUE")}), avant);
        } else {
            EXPECT_EQ(Postes::nb("SELECT COUNT(*) FROM BANQUE WHERE RBA_NOM = 'C'"), 1);
        }
    }
}

TEST(MdBanque, AKeyThatDoesNotMatchIsConfirmedOrCorrected) {
    Postes t;
    // The matching key is 25: with Z read as 9, (89 x 30002 + 15 x 550 + 3 x 1578419) mod 97 is
    // 72, and 97 - 72 = 25. Hence 26 is numeric and complete but wrong, which leads to a question
    // rather than a refusal.
    t.nouveau({{"RBA_BANQUE", "30002"},
               {"RBA_GUICHET", "00550"},
               {"RBA_COMPTE", "0000157841Z"},
               {"RBA_CLERIB", "26"}});
    EXPECT_EQ(t.essayer([&] {
        // The answer is queued before the save because the question comes up during it. Answering
        // no yields no error text, just a return to the key field.
        MessageSeam::queueAnswer(false);
        t.md.Enregistrer();
    }),
              std::make_pair(QString(), QStringLiteral("EdRbaCleRib")));
    EXPECT_TRUE(
        shownContains(MessageSeam::Kind::InfoAsk,
                      "La clé RIB saisie ne correspond pas au code banque, au code guichet et au numéro "
                      "de compte"));
    EXPECT_EQ(Postes::nb("SELECT COUNT(*) FROM BANQUE WHERE RBA_NOM = 'C'"), 0);
    // The same pending insert is saved again without refilling it, so this also shows that the
    // first attempt lost nothing.
    EXPECT_EQ(t.essayer([&] {
        MessageSeam::queueAnswer(true);
        t.md.Enregistrer();
    }),
              kAccepte);
    // The confirmed key is stored as typed, not replaced by the computed one.
    EXPECT_EQ(ValeurSql("SELECT RBA_CLERIB FROM BANQUE WHERE RBA_NOM = 'C'").toString(), "26");
    // a negative code: the computation says so and the save goes on
    t.nouveau({{"RBA_NOM", "D"}, {"RBA_BANQUE", "-1234"}, {"RBA_GUICHET", "00550"}, {"RBA_CLERIB", "12"}});
    // "-1234" is five characters long and gets past the numeric check, so the failure only shows
    // up in the key computation. C is taken by now, hence the code D.
    EXPECT_EQ(t.poster(t.md), kAccepte);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{"Problème lors du calcul de la clé RIB"});
}

TEST(MdBanque, TheDefaultPostMovesInOneTransactionAndMemoryFollows) {
    Postes t;
    // A second connection sees only committed data, which makes it a witness for what other users
    // would read during the save.
    auto autre = t.base.attach();
    const auto defautsVus = [&] {
        auto st = autre->prepare(QStringLiteral("SELECT COUNT(*) FROM BANQUE WHERE RBA_DEFAUT = 'T'"));
        QVariant n;
        // Each reading has its own transaction, so a later call can see what was committed since.
        // The statement is released before that transaction ends.
        autre->startTransaction();
        st->open();
        st->fetch(&n);
        st->close();
        st.reset();
        autre->commit();
        return n.toInt();
    };
    QList<int> pendant;
    // Takes a reading just before each commit of the save, when the changes are written but not
    // yet visible elsewhere.
    MdBaseFactDev->DbFactDev().BeforeCommit = [&](TSDataBase&) { pendant << defautsVus(); };

    ASSERT_TRUE(t.tbl().Locate("RBA_NOM", "B"));
    t.tbl().Edit();
    // Only B is flagged here; taking the flag off A is left to the module.
    Postes::champs(t.tbl(), {{"RBA_DEFAUT", "T"}});
    EXPECT_EQ(t.poster(t.md), kAccepte);
    // The hook refers to locals of this test and would add readings for the later saves, so it is
    // removed as soon as the save is done.
    MdBaseFactDev->DbFactDev().BeforeCommit = nullptr;
    // One entry means one commit. Had A been cleared in a commit of its own, the list would hold a
    // second reading, of 0.
    EXPECT_EQ(pendant, QList<int>{1}) << "another workstation sees the old default until the commit";
    EXPECT_EQ(Postes::defauts(), "B");
    EXPECT_EQ(defautsVus(), 1);
    EXPECT_EQ(ParamEnt->BanqueDefaut(), "B");
    // the card reopens the list on the post saved, as its "Enregistrer" does
    Refreshe(t.tbl(), {QStringLiteral("RBA_NOM")});

    // saving A without the flag leaves B the default
    ASSERT_TRUE(t.tbl().Locate("RBA_NOM", "A"));
    t.tbl().Edit();
    Postes::champs(t.tbl(), {{"RBA_LIB", "Compte épargne"}});
    EXPECT_EQ(t.poster(t.md), kAccepte);
    EXPECT_EQ(Postes::defauts(), "B");
    EXPECT_EQ(ParamEnt->BanqueDefaut(), "B");

    // deleting the default leaves none, in the table and in memory
    ASSERT_TRUE(t.tbl().Locate("RBA_NOM", "B"));
    EXPECT_TRUE(t.md.Supprimer());
    EXPECT_EQ(Postes::defauts(), "");
    EXPECT_EQ(ParamEnt->BanqueDefaut(), "");
}

TEST(MdBanque, APostInUseStays) {
    Postes t;
    // The two posts are held by different tables and columns: A by a receipt through RBA_NOM, B by
    // a remittance slip through RBA_CODE. Each is enough to block the deletion.
    ExecuterSql("INSERT INTO RECETTE (ID, ID_EXERCICE, ORDER_ID, RBA_NOM) VALUES (1, 1, 0, 'A')");
    ExecuterSql("INSERT INTO BORDEREAU (ID, RBA_CODE) VALUES (1, 'B')");
    for (const char* code : {"A", "B"}) {
        ASSERT_TRUE(t.tbl().Locate("RBA_NOM", code));
        // Without this the second round would also list the message of the first.
        MessageSeam::clear();
        EXPECT_FALSE(t.md.Supprimer());
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
                  QStringList{"Ce poste de trésorerie est utilisé dans l'application, <B>suppression "
                              "impossible</B>"});
    }
    EXPECT_EQ(Postes::nb("SELECT COUNT(*) FROM BANQUE"), 2);
    EXPECT_EQ(ParamEnt->BanqueDefaut(), "A");
}

TEST(MdListeBanque, NamesAreUniqueBlanksAsideAndAPostsBankStays) {
    BasePaiements t;
    ExecuterSql("INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('Crédit Mutuel')");
    ExecuterSql("INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('La Poste')");
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM, BANQUE) VALUES ('CCP', 'La Poste')");
    // The slip is the sole user of this name, whereas La Poste is used by a treasury post; the
    // deletions below depend on that difference.
    ExecuterSql("INSERT INTO BORDEREAU (ID, BQE_1) VALUES (1, 'Crédit Mutuel')");
    TMdListeBanque md;
    t.brancher(md);
    md.Ouvrir();
    // Returns the outcome of the save. A refused insert stays pending, so it is cancelled to let
    // the next call start a new one.
    const auto ajouter = [&](const char* nom) {
        md.Tbl->Insert();
        BasePaiements::champs(*md.Tbl, {{"BANQUE", QString::fromUtf8(nom)}});
        auto r = t.poster(md);
        if (r != kAccepte)
            md.Tbl->Cancel();
        return r;
    };
    const QString doublon = QStringLiteral("Cette banque saisie existe déjà, veuillez vérifier votre saisie");
    EXPECT_EQ(ajouter("Crédit Mutuel"), Refuse(doublon, "EdBanque"));
    // Blanks at both ends are dropped before the comparison, so this is the same name as above.
    EXPECT_EQ(ajouter("  Crédit Mutuel "), Refuse(doublon, "EdBanque"));
    EXPECT_EQ(ajouter("   "), Refuse(Obligatoire("BANQUE"), "EdBanque"));
    EXPECT_EQ(ajouter(" Banque Populaire "), kAccepte);
    // SQL equality ignores trailing blanks but not leading ones, so this proves the leading blank
    // was removed before storing. The joined list at the end would show a trailing one before the
    // comma.
    EXPECT_EQ(BasePaiements::nb("SELECT COUNT(*) FROM LISTE_BANQUE WHERE BANQUE = 'Banque Populaire'"), 1);

    ASSERT_TRUE(md.Tbl->Locate("BANQUE", "La Poste"));
    MessageSeam::clear();
    EXPECT_FALSE(md.Supprimer());
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"Cette banque est utilisé dans l'application, <B>suppression impossible</B>"});
    ASSERT_TRUE(md.Tbl->Locate("BANQUE", "Crédit Mutuel"));
    EXPECT_TRUE(md.Supprimer()) << "a name used only on remittance slips can go";
    EXPECT_EQ(ValeurSql("SELECT LIST(BANQUE, ',') FROM (SELECT BANQUE FROM LISTE_BANQUE ORDER BY BANQUE)")
                  .toString(),
              "Banque Populaire,La Poste");
}
