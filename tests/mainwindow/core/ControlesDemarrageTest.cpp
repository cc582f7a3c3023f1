#include "mainwindow/core/ControlesDemarrage.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesCotisations.h"
#include "common/core/VclDeriv.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QDateTime Jour(int a, int m, int j, QTime t = QTime(0, 0)) {
    return QDateTime(QDate(a, m, j), t, Qt::UTC);
}

// A company whose settings pass, the open years given, and the central data module.
class ControlesDemarrageTest : public ::testing::Test {
protected:
    void SetUp() override {
        MdBaseFactDev = AppContext.adopt(std::make_unique<TMdBaseFactDev>());
        EcrireParametresValides();
        ExecuterSql("DELETE FROM EXERCICES");
        ExecuterSql("DELETE FROM ECHEANCIER");
        ExecuterSql("DELETE FROM ACHAT");
        Exercice(1, Jour(2024, 1, 1), Jour(2024, 12, 31), "F");
        CreerObjetsParametres();
        MessageSeam::clear();
        FenetresControlesDemarrage().memoImport = [this](const QString& titre, const QString& fichier) {
            titreMemo = titre;
            QFile f(fichier);
            if (f.open(QIODevice::ReadOnly))
                memo = QString::fromUtf8(f.readAll());
            fichierMemo = fichier;
        };
    }
    void TearDown() override { FenetresControlesDemarrage() = {}; }
    static void Exercice(int id, const QDateTime& debut, const QDateTime& fin, const char* cloture) {
        ExecuterSql(
            "INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT) VALUES (:I, :D, :F, "
            ":C, 'F')",
            {{"I", id}, {"D", debut}, {"F", fin}, {"C", cloture}});
    }
    static void Echeancier(int id, const char* periode, const QDateTime& debut, const QVariant& fin = {}) {
        ExecuterSql(
            "INSERT INTO ECHEANCIER (ID, PERIODE, DATE_DEBUT, DATE_FIN, AC_TYPE_DEP, AC_REF, AC_NATURE, "
            "AC_PAIEMENT, AC_MONTANT, RBA_NOM) VALUES (:I, :P, :D, :F, 'DEP', 'Loyer atelier', 'Loyer', "
            "'VIR', 412.345, 'Banque')",
            {{"I", id}, {"P", periode}, {"D", debut}, {"F", fin}});
    }
    static QStringList DatesAchats() {
        TSQuery q;
        q.SetSQL("SELECT AC_DATE, AC_NUM_PIECE FROM ACHAT ORDER BY AC_DATE");
        q.Open();
        QStringList t;
        for (q.First(); !q.Eof(); q.Next())
            t << q.FieldByName("AC_NUM_PIECE").AsString();
        return t;
    }

    TestDatabase db;
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2024, 3, 20), QTime(14, 2, 9))};
    QString titreMemo, memo, fichierMemo;
};

// The contributions' rewrite as the registered services do it: into the principal connection,
// inside whatever transaction the caller opened.
struct CotisationsEcrivant : IServicesCotisations {
    bool echec = false;
    bool dansTransaction = false;
    void AppliquerProfilCotisations() override {
        dansTransaction = MdBaseFactDev->DbFactDev().InTransaction();
        ExecuterSql("UPDATE EXERCICES SET PER_CALC = 'X' WHERE ID = 1");
        if (echec)
            throw EDatabaseError("échec de la réécriture");
    }
};

} // namespace

TEST_F(ControlesDemarrageTest, AMonthlyScheduleBooksItsDueInstalmentsOnceWithItsLogAndQuestion) {
    Echeancier(1, "04", Jour(2024, 1, 15));
    Echeancier(2, "04", Jour(2024, 5, 1)); // starts later: nothing yet
    MessageSeam::queueAnswer(true);
    ImportEcheancesDepenses();

    EXPECT_EQ(DatesAchats(), (QStringList{"Ech. du 15/01/2024", "Ech. du 15/02/2024", "Ech. du 15/03/2024"}));
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown().front().text,
              "<B>3 échéances de paiement </B> ont été insérées dans le livre de dépenses");
    EXPECT_EQ(MessageSeam::shown().front().question,
              "Cliquez sur \"OUI\" pour visualiser le fichier résultat du traitement");
    EXPECT_EQ(fichierMemo, WorkFolder::file("log_import_echeance-20240320-140209.log"));
    EXPECT_EQ(titreMemo, "Résultat de l'importation des échéances de paiement dans le livre des dépenses");
    EXPECT_TRUE(memo.contains(
        "Insertion de l'échéance Mensuelle \"Loyer atelier\" en date du 15/02/2024 pour un montant "
        "de 412,35 €"))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains("Nombre d'échéances créées dans le livre des dépenses : 3"));
    EXPECT_TRUE(memo.contains("Montant total des échéances insérées                 : 1 237,04 €"))
        << memo.toStdString();
    EXPECT_FALSE(QFile::exists(fichierMemo)) << "the log goes once shown";

    // The next day: the next instalment is 15 April, nothing is booked nor asked, no log is left.
    MessageSeam::clear();
    fichierMemo.clear();
    AppContext.fixedNow = QDateTime(QDate(2024, 3, 21), QTime(9, 0));
    ImportEcheancesDepenses();
    EXPECT_EQ(DatesAchats().size(), 3);
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    EXPECT_TRUE(QDir(WorkFolder::path()).entryList({"log_import_echeance-*"}).isEmpty());
}

TEST_F(ControlesDemarrageTest, InstalmentsOutsideAnOpenYearAreLoggedAndTheLaterOnesStillBooked) {
    ExecuterSql("UPDATE EXERCICES SET DT_DEB_EX = :D WHERE ID = 1", {{"D", Jour(2024, 2, 1)}});
    Exercice(2, Jour(2023, 1, 1), Jour(2024, 1, 31), "T");     // January lies in a closed year
    Echeancier(1, "04", Jour(2024, 1, 15), Jour(2024, 2, 28)); // ends before March
    MessageSeam::queueAnswer(true);
    ImportEcheancesDepenses();
    EXPECT_EQ(DatesAchats(), QStringList{"Ech. du 15/02/2024"});
    EXPECT_TRUE(memo.contains(
        "Insertion impossible de l'échéance Mensuelle \"Loyer atelier\" : La date de l'échéance "
        "15/01/2024 n'est pas comprise dans un exercice ouvert"))
        << memo.toStdString();
    EXPECT_TRUE(memo.contains("Nombre d'échéances en erreur                         : 1"));
    EXPECT_TRUE(memo.contains("Nombre total d'échéances traitées                    : 2"));
}

TEST_F(ControlesDemarrageTest, TheContributionRewriteIsOneTransactionOfItsOwn) {
    auto cotisations = std::make_shared<CotisationsEcrivant>();
    InstallerServicesCotisations(cotisations);
    ControlesDemarrage();
    EXPECT_TRUE(cotisations->dansTransaction);
    EXPECT_EQ(WExercice, 1);
    auto autre = db.attach(); // another workstation sees it: it was committed
    EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES WHERE ID = 1").toString(), "X");

    ExecuterSql("UPDATE EXERCICES SET PER_CALC = 'F' WHERE ID = 1");
    cotisations->echec = true;
    EXPECT_THROW(ControlesDemarrage(), EDatabaseError);
    EXPECT_FALSE(MdBaseFactDev->DbFactDev().InTransaction());
    EXPECT_EQ(ValeurSql("SELECT PER_CALC FROM EXERCICES WHERE ID = 1").toString(), "F");
    InstallerServicesCotisations(nullptr);
}

TEST_F(ControlesDemarrageTest, ANoteDueInThreeDaysAndATaskDueTomorrowAreAnnounced) {
    ExecuterSql(
        "INSERT INTO CLIENT (CLI_CODE, COD_CIV, CLI_RAISOC, ACTIF) VALUES ('CL001', 'SARL', 'Dupont', 'T')");
    int taches = 0;
    QStringList notes;
    FenetresControlesDemarrage().listeTaches = [&] { ++taches; };
    FenetresControlesDemarrage().notesClients = [&](const QString& sql) { notes << sql; };
    const auto tache = [](const char* id, const QDateTime& echeance, const char* terminee, int statut) {
        ExecuterSql("INSERT INTO NOTES (ID, SUJET, LIB_NOTE, DATE_CREATION, DATE_ECHEANCE, TERMINEE, STATUS, "
                    "PRIORITE) "
                    "VALUES (:I, 'Relance', 'Appeler', :C, :E, :T, :S, 2)",
                    {{"I", id}, {"C", Jour(2024, 3, 1)}, {"E", echeance}, {"T", terminee}, {"S", statut}});
    };
    // nothing due: a finished task tomorrow, a task and a note in four days
    tache("0000001", Jour(2024, 3, 21), "T", 3);
    tache("0000002", Jour(2024, 3, 24), "F", 0);
    ExecuterSql(
        "INSERT INTO CLI_NOTES (CLI_CODE, CLI_NOTE_DATE_CREAT, CLI_NOTE_DATE_ECHEANCE, CLI_NOTE_RAPPEL) "
        "VALUES ('CL001', :C, :E, 'T')",
        {{"C", Jour(2024, 3, 1)}, {"E", Jour(2024, 3, 24)}});
    ControlesDemarrage();
    EXPECT_EQ(taches, 0);
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_FALSE(shownContains(MessageSeam::Kind::InfoAsk, "tâches arrivent à échéance"));

    // the clock's tomorrow and in three days, late in the day
    tache("0000003", Jour(2024, 3, 21, QTime(18, 0)), "F", 2);
    ExecuterSql("UPDATE CLI_NOTES SET CLI_NOTE_DATE_ECHEANCE = :E", {{"E", Jour(2024, 3, 23, QTime(20, 0))}});
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);
    ControlesDemarrage();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              "Une ou plusieurs tâches arrivent à échéance dans moins de 3 jours"));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              "Le rappel est activé pour une ou plusieurs notes clients"));
    EXPECT_EQ(taches, 1);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_TRUE(notes.front().contains("CLI_NOTE_RAPPEL = 'T' %s"));
}

// With GEN_CONTRAT_DEBUT 5 and GEN_CONTRAT_FIN 10 at 14:02 on 20 March: a next term 10 days ahead
// and 4 days back is announced, 11 ahead and 5 back is not; the term answered "generate" is
// invoiced on today's date as the (weekly) contract's second term, and not announced again.
TEST_F(ControlesDemarrageTest, ContractsFallingDueWithinTheDaysAroundToday) {
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET GEN_CONTRAT = 'T', GEN_CONTRAT_DEBUT = 5, GEN_CONTRAT_FIN = 10");
    CreerObjetsParametres();
    ScopedMember<int> exercice(WExercice, 1);
    ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, CLI_ADR_FACT) VALUES ('CL001', 'Dupont et Fils', 0)");
    const std::pair<const char*, QDate> prochaines[] = {
        {"CO-A", QDate(2024, 3, 30)}, {"CO-B", QDate(2024, 3, 31)}, {"CO-C", QDate(2024, 3, 16)},
        {"CO-D", QDate(2024, 3, 15)}};
    for (const auto& [num, prochaine] : prochaines) {
        ExecuterSql("INSERT INTO CONTRATS (DF_NUM_CO, DF_DATE, CLI_CODE, CLI_RAISOC, DF_VALIDE, DF_CLOS, "
                    "PERIODICITE_CONTRAT, PERIODICITE_FACTURATION, DATE_DEBUT_CONTRAT, DF_TYPE_REMISE, DF_REMISE) "
                    "VALUES (:N, :D, 'CL001', 'Dupont et Fils', 'T', 'F', '02', '02', :D, 'A', 0)",
                    {{"N", QString::fromLatin1(num)}, {"D", QDateTime(prochaine.addDays(-7), QTime(0, 0))}});
        ExecuterSql("INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, DF_NB_LIG, ART_QTE, ART_PU, DF_TYPE_REMISE, DF_REMISE, "
                    "TYPE_ART) VALUES (:N, 1, 1, 1, 80, 'A', 0, 'Services')",
                    {{"N", QString::fromLatin1(num)}});
        ExecuterSql("INSERT INTO CONTRATS_FACTURE (DF_NUM_CO, DF_NUM, INDICE, DATE_FACTURE, DATE_PROCHAINE_FACTURE) "
                    "VALUES (:N, :F, 1, :D, :P)",
                    {{"N", QString::fromLatin1(num)},
                     {"F", QStringLiteral("ANC-") + QLatin1String(num)},
                     {"D", QDateTime(prochaine.addDays(-7), QTime(0, 0))},
                     {"P", QDateTime(prochaine, QTime(0, 0))}});
    }
    QStringList annonces;
    FenetresControlesDemarrage().questionContrat = [&](const QString& texte1, const QString& texte2,
                                                       const QString& num) {
        annonces << num;
        EXPECT_EQ(texte1, "le contrat " + num + " pour le client Dupont et Fils est arrivé à échéance. ");
        EXPECT_EQ(texte2, "Voulez-vous générer la facture automatiquement, clore le contrat ou avoir un rappel ?");
        return num == QLatin1String("CO-A");
    };
    FacturationContrats();
    EXPECT_EQ(annonces, (QStringList{"CO-A", "CO-C"}));
    EXPECT_TRUE(shownTexts(MessageSeam::Kind::Erreur).isEmpty()) << shownTexts(MessageSeam::Kind::Erreur).join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info), QStringList{"La facture N° FA-2024-00001 a été créée"});
    EXPECT_EQ(ValeurSql("SELECT INDICE FROM CONTRATS_FACTURE WHERE DF_NUM = 'FA-2024-00001'").toInt(), 2);
    EXPECT_EQ(ValeurSql("SELECT DF_DATE FROM FACTDEV WHERE DF_NUM = 'FA-2024-00001'").toDate(), QDate(2024, 3, 20));
    EXPECT_EQ(ValeurSql("SELECT DATE_DEBUT_CONTRAT FROM CONTRATS_FACTURE WHERE DF_NUM = 'FA-2024-00001'").toDate(),
              QDate(2024, 3, 30));
    annonces.clear();
    FacturationContrats();
    EXPECT_EQ(annonces, QStringList{"CO-C"});
}
