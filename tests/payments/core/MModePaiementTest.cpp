#include "payments/core/MModePaiement.h"
#include "payments/core/BasePaiements.h"
#include "platform/data/FirebirdDriver.h"

#include <gtest/gtest.h>

namespace {
// The modes module on the delivered modes, opened on its list.
struct Modes : BasePaiements {
    TMdModePaiement md;
    Modes() {
        brancher(md);
        md.Ouvrir();
    }
    TDataSet& qr() const { return *md.QrModePai; }
    void nouveau(const char* code, const char* libelle = "Libellé", const char* paiement = "Chèque") {
        qr().Insert();
        champs(qr(), {{"CODE", QString::fromUtf8(code)},
                      {"LIBELLE", QString::fromUtf8(libelle)},
                      {"PAIEMENT", QString::fromUtf8(paiement)}});
    }
    static QString ligne(const char* code) {
        return ValeurSql(
                   "SELECT CHOIX || '/' || JOURS || '/' || FIN_MOIS || '/' || RECETTE FROM TYPE_PAIEMENT "
                   "WHERE CODE = :C",
                   {{"C", QString::fromLatin1(code)}})
            .toString();
    }
    // A commission row for the mode, with bands from-to.
    static void commission(const char* code, std::initializer_list<std::pair<double, double>> bandes = {}) {
        ExecuterSql(
            "INSERT INTO COMMISSION_BQE (CODE, COMM_FIXE, COMM_FIXE_MNT, COMM_FIXE_UNITE, COMM_VARIABLE, "
            "FOU_CODE, TYPE_DEPENSE_COMM) VALUES (:C, 'F', 0, '', :V, '', 'COMM')",
            {{"C", QString::fromLatin1(code)},
             {"V", bandes.size() ? QStringLiteral("T") : QStringLiteral("F")}});
        for (const auto& [de, a] : bandes)
            ExecuterSql("INSERT INTO COMMISSION_BQE_VAR (CODE, COMM_VAR_DE, COMM_VAR_A, COMM_VAR_VALEUR, "
                        "COMM_VAR_UNITE, COMM_FIXE, COMM_FIXE_VALEUR) VALUES (:C, :DE, :A, 1, 'M', 'F', 0)",
                        {{"C", QString::fromLatin1(code)}, {"DE", de}, {"A", a}});
    }
    static QString etatCommissions() {
        return ContenuTables({QStringLiteral("TYPE_PAIEMENT"), QStringLiteral("COMMISSION_BQE"),
                              QStringLiteral("COMMISSION_BQE_VAR")});
    }
    // The commission window opened on the mode, as "Commission bancaire" does.
    void ouvrirCommission(const char* code) {
        ASSERT_TRUE(qr().Locate(QStringLiteral("CODE"), QString::fromLatin1(code)));
        md.OuvrirCommission();
        md.PreparerCommission();
    }
    TDataSet& bandes() const { return *md.QrCommissionBQEVar; }
    std::pair<QString, QString> bande(double de, double a, const char* unite = "M", double valeur = 1) {
        md.NouvelleBande();
        champs(bandes(), {{"COMM_VAR_DE", de},
                          {"COMM_VAR_A", a},
                          {"COMM_VAR_UNITE", QString::fromLatin1(unite)},
                          {"COMM_VAR_VALEUR", valeur}});
        auto r = essayer([&] { md.EnregistrerBande(); });
        if (r != kAccepte)
            bandes().Cancel();
        return r;
    }
};

const QString kDoublon = QStringLiteral("Un mode de paiement avec un code identique a déjà été paramétré,<B> "
                                        "création impossible, veuillez vérifier votre saisie</B>");
const QString kChevauchement =
    QStringLiteral("Le chevauchement est interdit, veuillez vérifier votre saisie.");
} // namespace

TEST(MdModePaiement, EachRefusalNamesItsFieldAndWritesNothing) {
    Modes t;
    const QString avant = Modes::etatCommissions();
    struct Cas {
        const char* code;
        const char* libelle;
        const char* paiement;
        int choix;
        QVariant jours;
        std::pair<QString, QString> attendu;
    } cas[] = {
        {"  ", "Libellé", "Chèque", 0, 0, Refuse(Obligatoire("Code"), "EdCode")},
        {"TRAITE", " ", "Chèque", 0, 0, Refuse(Obligatoire("Libellé"), "EdLibelle")},
        {"TRAITE", "Traite", "", 0, 0, Refuse(Obligatoire("Mode de paiement"), "CbPaiement")},
        {"TRAITE", "Traite", "Chèque", 4, 0, Refuse(Obligatoire("Jours"), "EdJours")},
        {"TRAITE", "Traite", "Chèque", 4, QVariant(), Refuse(Obligatoire("Jours"), "EdJours")},
        // the duplicate probe compares the code in upper case
        {"chq", "Chèque bis", "Chèque", 0, 0, Refuse(kDoublon, "EdCode")},
        {" Vir ", "Virement bis", "VIREMENT", 0, 0, Refuse(kDoublon, "EdCode")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        t.nouveau(c.code, c.libelle, c.paiement);
        Modes::champs(t.qr(), {{"CHOIX", c.choix}, {"JOURS", c.jours}});
        EXPECT_EQ(t.poster(t.md), c.attendu);
        EXPECT_EQ(t.qr().State(), TDataSetState::dsInsert);
        t.qr().Cancel();
    }
    EXPECT_EQ(Modes::etatCommissions(), avant);
}

TEST(MdModePaiement, NewModeStoredInUpperCaseWithItsTerms) {
    Modes t;
    t.nouveau(" traite ", "Traite à 45 jours fin de mois", "Chèque");
    EXPECT_EQ(t.qr().FieldByName("CHOIX").AsInteger(), 0);
    EXPECT_EQ(t.qr().FieldByName("RECETTE").AsString(), "2");
    t.md.ChoisirEcheance(Echeance::NbJours);
    Modes::champs(t.qr(), {{"JOURS", 45}, {"FIN_MOIS", "T"}});
    EXPECT_EQ(t.poster(t.md), kAccepte);
    EXPECT_EQ(Modes::ligne("TRAITE"), "4/45/T/2");

    // back to "30": the days and the end of month go
    ASSERT_TRUE(t.qr().Locate("CODE", "TRAITE"));
    t.md.ChoisirEcheance(Echeance::Jours30);
    EXPECT_EQ(t.poster(t.md), kAccepte);
    EXPECT_EQ(Modes::ligne("TRAITE"), "1/0/F/2");

    // a modification never meets the duplicate probe
    ASSERT_TRUE(t.qr().Locate("CODE", "CHQ"));
    t.qr().Edit();
    Modes::champs(t.qr(), {{"LIBELLE", "Chèque bancaire"}});
    EXPECT_EQ(t.poster(t.md), kAccepte);
    EXPECT_EQ(ValeurSql("SELECT LIBELLE FROM TYPE_PAIEMENT WHERE CODE = 'CHQ'").toString(),
              "Chèque bancaire");
}

TEST(MdModePaiement, AUsedModeStaysWithItsCommissionAnUnusedOneGoesWithIt) {
    Modes t;
    Modes::commission("CB", {{0, 100}, {100.01, 500}});
    Modes::commission("PREL", {{0, 50}});
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_TYPE_PAIEMENT) VALUES ('FA-1', 'FA', 'Carte bancaire')");
    t.md.Ouvrir();
    const QString avant = Modes::etatCommissions();
    ASSERT_TRUE(t.qr().Locate("CODE", "CB"));
    EXPECT_FALSE(t.md.Supprimer());
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"Ce mode de paiement est utilisé dans l'application, <B>suppression impossible</B>"});
    EXPECT_EQ(Modes::etatCommissions(), avant);

    ASSERT_TRUE(t.qr().Locate("CODE", "PREL"));
    EXPECT_TRUE(t.md.Supprimer());
    EXPECT_EQ(Modes::nb("SELECT COUNT(*) FROM TYPE_PAIEMENT WHERE CODE = 'PREL'"), 0);
    EXPECT_EQ(Modes::nb("SELECT COUNT(*) FROM COMMISSION_BQE WHERE CODE = 'PREL'"), 0);
    EXPECT_EQ(Modes::nb("SELECT COUNT(*) FROM COMMISSION_BQE_VAR WHERE CODE = 'PREL'"), 0);
    EXPECT_EQ(Modes::nb("SELECT COUNT(*) FROM COMMISSION_BQE_VAR WHERE CODE = 'CB'"), 2);
    EXPECT_FALSE(t.qr().UpdatesPending());
}

TEST(MdModePaiement, ADeletionTheDatabaseRefusesRemovesNothing) {
    Modes t;
    Modes::commission("PREL", {{0, 50}});
    // a lock held by another workstation on the mode's band
    auto autre = t.base.attach();
    autre->startTransaction();
    autre->executeSql(
        QStringLiteral("UPDATE COMMISSION_BQE_VAR SET COMM_VAR_VALEUR = 2 WHERE CODE = 'PREL'"));
    t.md.Ouvrir();
    const QString avant = Modes::etatCommissions();
    ASSERT_TRUE(t.qr().Locate("CODE", "PREL"));
    EXPECT_ANY_THROW(t.md.Supprimer());
    autre->rollback();
    EXPECT_EQ(Modes::etatCommissions(), avant);
    EXPECT_TRUE(t.qr().Locate("CODE", "PREL")) << "the row comes back in the list";
}

// Bands of 8.109: a shared bound overlaps, a cent between two bands is no gap.
TEST(MdModePaiement, BandsRefuseOverlapsAndTheClosingTestFindsTheFirstGap) {
    Modes t;
    Modes::commission("CB");
    t.ouvrirCommission("CB");
    t.md.ChangerVariable(true);
    EXPECT_EQ(t.bande(0, 100), kAccepte);
    EXPECT_EQ(t.bande(100, 150), Refuse(kChevauchement, "EdComVarDe"));
    EXPECT_EQ(t.bande(200, 300), kAccepte);
    EXPECT_EQ(t.bande(50, 350), Refuse(kChevauchement, "EdComVarDe"));
    EXPECT_EQ(t.bande(300, 400), Refuse(kChevauchement, "EdComVarDe"));
    EXPECT_EQ(t.md.ControleCoherenceComm(),
              Refus(QStringLiteral("Vous n'avez pas défini d'intervalle entre 100,01 € et 199,99 € Veuillez "
                                   "vérifier votre saisie")));
    EXPECT_EQ(t.bande(100.01, 199.99), kAccepte);
    EXPECT_EQ(t.md.ControleCoherenceComm(), std::nullopt);
    EXPECT_EQ(Modes::nb("SELECT COUNT(*) FROM COMMISSION_BQE_VAR WHERE CODE = 'CB'"), 3)
        << "each band is written as soon as it is saved";

    // 0-100 and 100.02-200: one cent missing, named twice
    Modes::commission("PREL", {{0, 100}, {100.02, 200}});
    t.md.QuitterCommission();
    t.ouvrirCommission("PREL");
    EXPECT_EQ(t.md.ControleCoherenceComm(),
              Refus(QStringLiteral("Vous n'avez pas défini d'intervalle entre 100,01 € et 100,01 € Veuillez "
                                   "vérifier votre saisie")));
    EXPECT_EQ(
        t.essayer([&] { t.md.QuitterCommission(); }).first,
        "Vous n'avez pas défini d'intervalle entre 100,01 € et 100,01 € Veuillez vérifier votre saisie");
}

TEST(MdModePaiement, BandChecksInTheirOrder) {
    Modes t;
    Modes::commission("CB");
    t.ouvrirCommission("CB");
    t.md.ChangerVariable(true);
    EXPECT_EQ(t.bande(0, 0), Refuse(Obligatoire("Jusqu'à ___"), "EdComVarA"));
    EXPECT_EQ(t.bande(50, 50), Refuse(QStringLiteral("Le montant (DE) ne peut être supérieur ou égal au "
                                                     "montant (A)"),
                                      "EdComVarDe"));
    EXPECT_EQ(t.bande(50, 40), Refuse(QStringLiteral("Le montant (DE) ne peut être supérieur ou égal au "
                                                     "montant (A)"),
                                      "EdComVarDe"));
    EXPECT_EQ(t.bande(0, 50, ""),
              Refuse(Obligatoire("Type commission (Montant ou Pourcentage)"), "CbComVarUnite"));
    t.md.NouvelleBande();
    Modes::champs(t.bandes(), {{"COMM_VAR_A", 50}, {"COMM_VAR_UNITE", "P"}, {"COMM_FIXE", "T"}});
    EXPECT_EQ(t.essayer([&] { t.md.EnregistrerBande(); }),
              Refuse(Obligatoire("Montant commission fixe"), "EdComFixeValeur"));
    Modes::champs(t.bandes(), {{"COMM_FIXE_VALEUR", 0.5}});
    EXPECT_EQ(t.essayer([&] { t.md.EnregistrerBande(); }), kAccepte);
    EXPECT_EQ(
        ValeurSql("SELECT COMM_VAR_UNITE || COMM_FIXE || COMM_FIXE_VALEUR FROM COMMISSION_BQE_VAR WHERE "
                  "CODE = 'CB'")
            .toString()
            .left(4),
        "PT0.");
}

TEST(MdModePaiement, CommissionRowChecksAndTheVariableBox) {
    Modes t;
    t.ouvrirCommission("CB");
    EXPECT_EQ(t.md.QrCommissionBQE->State(), TDataSetState::dsInsert)
        << "a mode without commission gets a row";
    auto enregistrer = [&] { return t.essayer([&] { t.md.EnregistrerCommission(); }); };
    // the fixed box
    t.md.ChangerFixe(true);
    EXPECT_EQ(enregistrer(), Refuse(Obligatoire("Type de dépense"), "CbTypeDepense"))
        << "the expense type first, whatever else is set";
    Modes::champs(*t.md.QrCommissionBQE, {{"TYPE_DEPENSE_COMM", "COMM"}});
    EXPECT_EQ(enregistrer(), Refuse(Obligatoire("Montant commission fixe"), "EdComFixeMnt"));
    Modes::champs(*t.md.QrCommissionBQE, {{"COMM_FIXE_MNT", 0.5}});
    EXPECT_EQ(enregistrer(),
              Refuse(Obligatoire("Type commission (Montant ou Pourcentage)"), "CbComFixeUnite"));
    Modes::champs(*t.md.QrCommissionBQE, {{"COMM_FIXE_UNITE", "M"}});
    t.md.ChangerFixe(false);
    EXPECT_EQ(t.md.QrCommissionBQE->FieldByName("COMM_FIXE_MNT").AsFloat(), 0);
    EXPECT_EQ(t.md.QrCommissionBQE->FieldByName("COMM_FIXE_UNITE").AsString(), "");
    // the variable box without a band
    t.md.ChangerVariable(true);
    EXPECT_EQ(enregistrer(),
              Refuse(QStringLiteral("Vous avez coché la case \"Commission variable\" sans avoir "
                                    "saisi d'intervalle, vous pouvez soit décocher la case, soit "
                                    "saisir un ou plusieurs intervalles"),
                     "ChkComVariable"));
    EXPECT_EQ(t.bande(0, 100), kAccepte);
    EXPECT_EQ(enregistrer(), kAccepte);
    EXPECT_EQ(
        ValeurSql("SELECT COMM_FIXE || COMM_VARIABLE || TYPE_DEPENSE_COMM FROM COMMISSION_BQE WHERE CODE = "
                  "'CB'")
            .toString(),
        "FTCOMM");

    // unticking the variable box removes the bands at once, whatever the row becomes
    t.ouvrirCommission("CB");
    t.md.ChangerVariable(false);
    EXPECT_EQ(Modes::nb("SELECT COUNT(*) FROM COMMISSION_BQE_VAR WHERE CODE = 'CB'"), 0);
    EXPECT_TRUE(t.bandes().IsEmpty());
    EXPECT_TRUE(t.md.ListeCommVar.empty());
}

TEST(MdModePaiement, LeavingWithTheVariablePartOffDeletesTheBands) {
    Modes t;
    Modes::commission("CB", {{0, 100}});
    ExecuterSql("UPDATE COMMISSION_BQE SET COMM_VARIABLE = 'F' WHERE CODE = 'CB'");
    t.ouvrirCommission("CB");
    EXPECT_EQ(t.essayer([&] { t.md.QuitterCommission(); }), kAccepte);
    EXPECT_EQ(Modes::nb("SELECT COUNT(*) FROM COMMISSION_BQE_VAR WHERE CODE = 'CB'"), 0);
    EXPECT_EQ(t.md.QrCommissionBQE->State(), TDataSetState::dsBrowse);
}
