// The refresh of the contribution profile on a real database: the rows it rewrites, the rows it
// keeps, the turnover question, and its pending work written in the caller's transaction only.
#include "contributions/core/ProfilCotisations.h"
#include "BaseCentrale.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every column of a PERIODES row in this order; the training rate of the year's CONT_FORM_PRO row
// comes last as CFP.
const QStringList kColonnes = {"BIENS_SEUIL",
                               "SERV_SEUIL",
                               "BIENS_COTIS",
                               "BIENS_IMPOTS",
                               "SERV_COTIS",
                               "SERV_IMPOTS",
                               "NB_EXO",
                               "NB_TRIM_PREM_PER",
                               "TX_COT_BIENS_PER1",
                               "TX_IMP_BIENS_PER1",
                               "TX_COT_BIENS_PER2",
                               "TX_IMP_BIENS_PER2",
                               "TX_COT_SERV_PER1",
                               "TX_IMP_SERV_PER1",
                               "TX_COT_SERV_PER2",
                               "TX_IMP_SERV_PER2",
                               "DATE_1_DOM",
                               "DATE_2_DOM",
                               "DATE_3_DOM",
                               "TAUX_BIENS_1_DOM",
                               "TAUX_BIENS_2_DOM",
                               "TAUX_BIENS_3_DOM",
                               "TAUX_SERV_1_DOM",
                               "TAUX_SERV_2_DOM",
                               "TAUX_SERV_3_DOM",
                               "TFC_BIENS_COTIS",
                               "TFC_SERV_COTIS",
                               "TX_CONT_FP",
                               "VALEUR_CA",
                               "FORCER_TAUX"};

// Shorthands of the expected rows: one name for several columns, their values comma-separated (a
// single value for all).
const QMap<QString, QStringList> kGroupes = {
    {"PER",
     {"TX_COT_BIENS_PER1", "TX_IMP_BIENS_PER1", "TX_COT_BIENS_PER2", "TX_IMP_BIENS_PER2", "TX_COT_SERV_PER1",
      "TX_IMP_SERV_PER1", "TX_COT_SERV_PER2", "TX_IMP_SERV_PER2"}},
    {"DATES", {"DATE_1_DOM", "DATE_2_DOM", "DATE_3_DOM"}},
    {"DOM",
     {"TAUX_BIENS_1_DOM", "TAUX_BIENS_2_DOM", "TAUX_BIENS_3_DOM", "TAUX_SERV_1_DOM", "TAUX_SERV_2_DOM",
      "TAUX_SERV_3_DOM"}},
    {"TFC", {"TFC_BIENS_COTIS", "TFC_SERV_COTIS"}},
    {"BC", {"BIENS_COTIS"}},
    {"BI", {"BIENS_IMPOTS"}},
    {"SC", {"SERV_COTIS"}},
    {"SI", {"SERV_IMPOTS"}},
    {"EXO", {"NB_EXO", "NB_TRIM_PREM_PER"}},
    {"V", {"VALEUR_CA"}},
    {"CFP", {"CFP"}},
};

// What the rows hold before a refresh: 9.9 in every rate, 9 months and quarters, dates of 2001,
// VALEUR_CA 7, training rates 0.9; the ceilings of a new database.
void remplirTemoins() {
    ExecuterSql(
        "UPDATE PERIODES SET BIENS_COTIS = 9.9, BIENS_IMPOTS = 9.9, SERV_COTIS = 9.9, SERV_IMPOTS = 9.9, "
        "NB_EXO = 9, NB_TRIM_PREM_PER = 9, TX_COT_BIENS_PER1 = 9.9, TX_IMP_BIENS_PER1 = 9.9, "
        "TX_COT_BIENS_PER2 = 9.9, "
        "TX_IMP_BIENS_PER2 = 9.9, TX_COT_SERV_PER1 = 9.9, TX_IMP_SERV_PER1 = 9.9, TX_COT_SERV_PER2 = 9.9, "
        "TX_IMP_SERV_PER2 = 9.9, DATE_1_DOM = '2001-01-01', DATE_2_DOM = '2001-01-01', DATE_3_DOM = "
        "'2001-01-01', "
        "TAUX_BIENS_1_DOM = 9.9, TAUX_BIENS_2_DOM = 9.9, TAUX_BIENS_3_DOM = 9.9, TAUX_SERV_1_DOM = 9.9, "
        "TAUX_SERV_2_DOM = 9.9, TAUX_SERV_3_DOM = 9.9, TFC_BIENS_COTIS = 9.9, TFC_SERV_COTIS = 9.9, "
        "TX_CONT_FP = 9.9, VALEUR_CA = 7, FORCER_TAUX = 'F'");
    ExecuterSql("UPDATE CONT_FORM_PRO SET TX_CONT_FORM = 0.9, FORCER_TAUX = 'F'");
}

QString texte(const QVariant& v) {
    if (v.isNull())
        return "-";
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString("yyyy-MM-dd");
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return QString::number(v.toDouble());
}

// The row of a year as "COLUMN=value", every column.
std::string ligneLue(int annee) {
    TSQuery q;
    q.SetSQL("SELECT P.*, (SELECT C.TX_CONT_FORM FROM CONT_FORM_PRO C WHERE C.ANNEE = P.ANNEE) AS CFP "
             "FROM PERIODES P WHERE P.ANNEE = :ANNEE");
    q.ParamByName("ANNEE").SetAsInteger(annee);
    q.Open();
    QStringList out;
    for (const QString& c : kColonnes + QStringList{"CFP"})
        out << c + "=" + texte(q.FieldByName(c).Value());
    return out.join(' ').toStdString();
}

// The row expected: what ligneLue reads of the row as remplirTemoins left it, with the columns
// written.
std::string ligneAttendue(int annee, const QString& ecrit) {
    QMap<QString, QString> v;
    for (const QString& c : kColonnes)
        v[c] = c == "NB_EXO" || c == "NB_TRIM_PREM_PER" ? "9"
               : c.startsWith("DATE_")                  ? "2001-01-01"
               : c == "VALEUR_CA"                       ? "7"
               : c == "FORCER_TAUX"                     ? "F"
                                                        : "9.9";
    v["BIENS_SEUIL"] =
        ValeurSql("SELECT BIENS_SEUIL FROM PERIODES WHERE ANNEE = :A", {{"A", annee}}).toString();
    v["SERV_SEUIL"] =
        ValeurSql("SELECT SERV_SEUIL FROM PERIODES WHERE ANNEE = :A", {{"A", annee}}).toString();
    v["CFP"] = "0.9";
    for (const QString& mot : ecrit.split(' ', Qt::SkipEmptyParts)) {
        const QString nom = mot.section('=', 0, 0);
        const QStringList valeurs = mot.section('=', 1).split(',');
        const QStringList colonnes = kGroupes.value(nom, {nom});
        for (int i = 0; i < colonnes.size(); ++i)
            v[colonnes[i]] = valeurs.size() == 1 ? valeurs[0] : valeurs.value(i);
    }
    QStringList out;
    for (const QString& c : kColonnes + QStringList{"CFP"})
        out << c + "=" + v[c];
    return out.join(' ').toStdString();
}

ProfilCotisations profilDe(int activite, const QString& caisse, const QDate& debut) {
    ProfilCotisations p;
    p.activite = activite;
    p.cipavPrinc = "F";
    p.alsace = "F";
    p.moselle = "F";
    p.dateDebAccre = WallClock(debut);
    p.caisse = caisse;
    p.ssi = "F";
    return p;
}

// A database with its central module, the clock on 1 March 2026, and a refresh.
struct Base : BaseCentrale {
    ScopedMember<QDateTime> horloge{AppContext.fixedNow, QDateTime(QDate(2026, 3, 1), QTime(10, 0))};
    TProfilCotisations profil;

    TSQuery& periodes() { return central.Requete("QrPeriodes"); }
    TSQuery& contForm() { return central.Requete("QrContFormPro"); }
    // The refresh's work in one save of the two datasets, as the settings save does it.
    void enregistrer() {
        ASSERT_TRUE(Enregistrer(central.DbFactDev(), {&periodes(), &contForm()},
                                {.avant = {}, .apres = [this] { profil.Appliquer(); }}));
        profil.Abandonner();
    }
};

} // namespace

// Each profile on the rows of 2010, 2022, 2024, 2025 and 2026, every column; a start in 2014 pays
// the chamber fees from 2015 without a question. A column the year has no figure for keeps its
// value (9.9 here); the chamber fees are written both, 0 where they are not due.
TEST(ProfilCotisations, EachProfileRewritesItsColumnsOnEveryYear) {
    Base b;
    const QString metropole = "EXO=0 PER=0 DATES=- DOM=0 ";
    const QString domDates = "DATES=2016-05-31,2017-05-31,2017-06-01 ";
    struct Ligne {
        int annee;
        QString ecrit;
    };
    struct Cas {
        int activite;
        QString caisse;
        bool cipav;
        bool ssi;
        std::vector<Ligne> lignes;
    };
    const Cas cas[] = {
        {0,
         "A",
         false,
         false,
         {{2010, metropole + "BC=12 BI=1 SC=0 SI=0 TFC=0 CFP=0"},
          {2022, metropole + "BC=12.8 BI=1 SC=0 SI=0 TFC=0.22,0 V=1 CFP=0.3"},
          {2024, metropole + "BC=12.3 BI=1 SC=0 SI=0 TFC=0.22,0 V=1 CFP=0.3"},
          {2025, metropole + "BC=12.3 BI=1 SC=0 SI=0 TFC=0.22,0 V=1 CFP=0.3"},
          {2026, metropole + "BC=12.3 BI=1 SC=0 SI=0 TFC=0.22,0 V=1 CFP=0.3"}}},
        {1,
         "A",
         false,
         false,
         {{2010, metropole + "BC=12 BI=1 SC=21.3 SI=1.7 TFC=0 CFP=0"},
          {2022, metropole + "BC=12.8 BI=1 SC=22 SI=1.7 TFC=0.22,0.48 V=1 CFP=0.3"},
          {2024, metropole + "BC=12.3 BI=1 SC=21.2 SI=1.7 TFC=0.22,0.48 V=1 CFP=0.3"},
          {2025, metropole + "BC=12.3 BI=1 SC=21.2 SI=1.7 TFC=0.22,0.48 V=1 CFP=0.3"},
          {2026, metropole + "BC=12.3 BI=1 SC=21.2 SI=1.7 TFC=0.22,0.48 V=1 CFP=0.3"}}},
        {3,
         "A",
         false,
         false,
         {{2010, metropole + "BC=0 BI=0 SC=21.3 SI=1.7 TFC=0 CFP=0"},
          {2022, metropole + "BC=0 BI=0 SC=22 SI=1.7 TFC=0,0.48 V=1 CFP=0.3"},
          {2024, metropole + "BC=0 BI=0 SC=21.2 SI=1.7 TFC=0,0.48 V=1 CFP=0.3"},
          {2025, metropole + "BC=0 BI=0 SC=21.2 SI=1.7 TFC=0,0.48 V=1 CFP=0.3"},
          {2026, metropole + "BC=0 BI=0 SC=21.2 SI=1.7 TFC=0,0.48 V=1 CFP=0.3"}}},
        // no chamber fee before 2015
        {4,
         "A",
         false,
         false,
         {{2010, metropole + "BC=0 BI=0 SC=21.3 SI=2.2 TFC=0 CFP=0"},
          {2022, metropole + "BC=0 BI=0 SC=22 SI=2.2 TFC=0,0.48 V=1 CFP=0.3"},
          {2024, metropole + "BC=0 BI=0 SC=21.1 SI=2.2 TFC=0,0.48 V=1 CFP=0.3"},
          {2025, metropole + "BC=0 BI=0 SC=24.6 SI=2.2 TFC=0,0.48 V=1 CFP=0.3"},
          {2026, metropole + "BC=0 BI=0 SC=25.6 SI=2.2 TFC=0,0.48 V=1 CFP=0.3"}}},
        // the main liberal activity: goods at the services' rate; attached to the SSI since 2019
        {6,
         "C",
         true,
         true,
         {{2010, metropole + "BC=18.3 BI=1 SC=18.3 SI=2.2 TFC=0 CFP=0"},
          {2022, metropole + "BC=22 BI=1 SC=22 SI=2.2 TFC=0 CFP=0.2"},
          {2024, metropole + "BC=21.1 BI=1 SC=21.1 SI=2.2 TFC=0 CFP=0.2"},
          {2025, metropole + "BC=24.6 BI=1 SC=24.6 SI=2.2 TFC=0 CFP=0.2"},
          {2026, metropole + "BC=25.6 BI=1 SC=25.6 SI=2.2 TFC=0 CFP=0.2"}}},
        // overseas: no services series up to 2012, no overseas figures from 2025
        {12,
         "A",
         false,
         false,
         {{2010, domDates + "BC=8 BI=1 SI=2.2 EXO=24,0 PER=0 TFC=0 CFP=0"},
          {2022,
           domDates +
               "BC=8.6 BI=1 SC=14.7 SI=2.2 EXO=24,0 PER=0 DOM=2.2,6.4,8.6,3.7,11,14.7 TFC=0.22,0.48 V=1 "
               "CFP=0.3"},
          {2024, domDates +
                     "BC=8.2 BI=1 SC=14.1 SI=2.2 EXO=24,0 PER=0 DOM=2.2,6.2,8.2,3.6,10.6,14.1 TFC=0.22,0.48 "
                     "V=1 CFP=0.3"},
          {2025, domDates + "BI=1 SI=2.2 EXO=24,0 PER=0 TFC=0.22,0.48 V=1 CFP=0.3"},
          {2026, domDates + "BI=1 SI=2.2 EXO=24,0 PER=0 TFC=0.22,0.48 V=1 CFP=0.3"}}},
        {21,
         "T",
         false,
         false,
         {{2010, metropole + "BC=12 BI=1 SC=21.3 SI=1.7 TFC=0 CFP=0"},
          {2022, metropole + "BC=12.8 BI=1 SC=22 SI=1.7 TFC=0.015,0.044 V=1 CFP=0.1"},
          {2024, metropole + "BC=12.3 BI=1 SC=21.2 SI=1.7 TFC=0.015,0.044 V=1 CFP=0.1"},
          {2025, metropole + "BC=12.3 BI=1 SC=21.2 SI=1.7 TFC=0.015,0.044 V=1 CFP=0.1"},
          {2026, metropole + "BC=12.3 BI=1 SC=21.2 SI=1.7 TFC=0.015,0.044 V=1 CFP=0.1"}}},
        // a regulated profession: its training rate is its own fund's from 2012
        {46,
         "C",
         false,
         false,
         {{2010, metropole + "BC=12 BI=1 SC=18.3 SI=2.2 TFC=0 CFP=0"},
          {2022, metropole + "BC=12.8 BI=1 SC=22.2 SI=2.2 TFC=0"},
          {2024, metropole + "BC=12.3 BI=1 SC=21.2 SI=2.2 TFC=0"},
          {2025, metropole + "BC=12.3 BI=1 SC=23.2 SI=2.2 TFC=0"},
          {2026, metropole + "BC=12.3 BI=1 SC=23.2 SI=2.2 TFC=0"}}},
        // overseas regulated liberal BNC: the two liberal periods; 14.8 and 14.2 as third rates
        {57,
         "C",
         false,
         false,
         {{2010, domDates + "BC=0 BI=0 SC=0 SI=2.2 EXO=24,8 PER=0,0,0,0,6.1,2.2,12.2,2.2 TFC=0 CFP=0"},
          {2022, domDates + "BC=0 BI=0 SC=0 SI=2.2 EXO=24,8 PER=0,0,0,0,7.4,2.2,14.7,2.2 "
                            "DOM=2.2,6.4,8.6,3.7,11,14.8 TFC=0"},
          {2024, domDates + "BC=0 BI=0 SC=0 SI=2.2 EXO=24,8 PER=0,0,0,0,7.1,2.2,14.1,2.2 "
                            "DOM=2.1,6.2,8.2,3.6,10.6,14.2 TFC=0"},
          {2025, domDates + "BC=0 BI=0 SC=0 SI=2.2 EXO=24,8 PER=0,0,0,0,9.9,2.2,9.9,2.2 TFC=0"},
          {2026, domDates + "BC=0 BI=0 SC=0 SI=2.2 EXO=24,8 PER=0,0,0,0,9.9,2.2,9.9,2.2 TFC=0"}}},
    };
    for (const Cas& c : cas) {
        remplirTemoins();
        ProfilCotisations p = profilDe(c.activite, c.caisse, QDate(2014, 6, 1));
        p.cipavPrinc = c.cipav ? "T" : "F";
        p.ssi = c.ssi ? "T" : "F";
        p.anneeSsi = c.ssi ? 2019 : 0;
        b.profil.Maj(p);
        b.enregistrer();
        for (const Ligne& l : c.lignes)
            EXPECT_EQ(ligneLue(l.annee), ligneAttendue(l.annee, l.ecrit)) << "profile " << c.activite;
    }
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

// A forced row keeps every column; a refresh that is not applied changes no table, and forgotten
// it leaves nothing pending; a code without profile writes no row.
TEST(ProfilCotisations, ForcedRowsAndAnUnappliedRefreshAreLeftAlone) {
    Base b;
    remplirTemoins();
    ExecuterSql("UPDATE PERIODES SET FORCER_TAUX = 'T' WHERE ANNEE = 2022");
    ExecuterSql("UPDATE PERIODES SET FORCER_TAUX = '' WHERE ANNEE = 2023");
    ExecuterSql("UPDATE CONT_FORM_PRO SET FORCER_TAUX = 'T' WHERE ANNEE = 2022");
    ExecuterSql("UPDATE CONT_FORM_PRO SET FORCER_TAUX = '' WHERE ANNEE = 2023");
    const std::string avant = ContenuTables(kTablesTaux).toStdString();
    const std::string ligne2022 = ligneLue(2022);
    const std::string ligne2023 = ligneLue(2023);

    b.profil.Maj(profilDe(1, "A", QDate(2019, 1, 15)));
    EXPECT_TRUE(b.periodes().UpdatesPending());
    EXPECT_TRUE(b.contForm().UpdatesPending());
    EXPECT_EQ(ContenuTables(kTablesTaux).toStdString(), avant);
    b.profil.Abandonner();
    EXPECT_FALSE(b.periodes().UpdatesPending());
    EXPECT_FALSE(b.contForm().UpdatesPending());
    EXPECT_EQ(ContenuTables(kTablesTaux).toStdString(), avant);

    for (int code : {-1, 8}) {
        b.profil.Maj(profilDe(code, "", QDate(2019, 1, 15)));
        EXPECT_FALSE(b.periodes().UpdatesPending()) << code;
        EXPECT_FALSE(b.contForm().UpdatesPending()) << code;
        b.enregistrer();
        EXPECT_EQ(ContenuTables(kTablesTaux).toStdString(), avant) << code;
    }

    b.profil.Maj(profilDe(1, "A", QDate(2019, 1, 15)));
    b.enregistrer();
    EXPECT_EQ(ligneLue(2022), ligne2022);
    EXPECT_EQ(ligneLue(2023), ligne2023);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2021").toDouble(), 22);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT TX_CONT_FORM FROM CONT_FORM_PRO WHERE ANNEE = 2021").toDouble(), 0.3);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT TX_CONT_FORM FROM CONT_FORM_PRO WHERE ANNEE = 2022").toDouble(), 0.9);
    // the ACRE defaults of the scheme of its start (15/01/2019)
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE").toInt(), 18);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE_2020").toInt(), 0);
}

// The saves the refresh leaves pending run only in the caller's transaction: rolled back, nothing
// is written and the work is still pending for the next save.
TEST(ProfilCotisations, AppliedInTheCallersTransactionAndKeptWhenItRollsBack) {
    Base b;
    const std::string avant = ContenuTables(kTablesTaux).toStdString();
    b.profil.Maj(profilDe(21, "T", QDate(2020, 1, 1)));
    EXPECT_THROW(Enregistrer(b.central.DbFactDev(), {&b.periodes(), &b.contForm()},
                             {.avant = {},
                              .apres =
                                  [&] {
                                      b.profil.Appliquer();
                                      throw EDatabaseError("refus");
                                  }}),
                 EDatabaseError);
    EXPECT_EQ(ContenuTables(kTablesTaux).toStdString(), avant);
    EXPECT_TRUE(b.periodes().UpdatesPending());
    EXPECT_TRUE(b.profil.EnAttente());

    b.enregistrer();
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SERV_COTIS FROM PERIODES WHERE ANNEE = 2024").toDouble(), 21.2);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE").toInt(), 0);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE_2020").toInt(), 7);
    EXPECT_FALSE(b.profil.EnAttente());
}

// The turnover question of the start year N, asked on the row of N + 1 unless receipts of N or a
// stored answer tell; the answer is stored for N after the rows, once.
TEST(ProfilCotisations, TheTurnoverQuestionOfTheStartYearIsAskedOnceAndItsAnswerStored) {
    const QString question2018 = "Avez-vous réalisé un chiffre d'affaires supérieur à 0,00 € en 2018 ?";
    struct Cas {
        const char* nom;
        bool recettes;
        bool reponse;
        int questions;
        double frais2019;
        int valeur2019;
        int valeur2018;
    } cas[] = {
        {"yes", false, true, 1, 0.48, 1, 1},
        {"no", false, false, 1, 0, 0, 0},
        {"receipts of 2018", true, false, 0, 0.48, 7, 1},
    };
    for (const Cas& c : cas) {
        Base b;
        remplirTemoins();
        ExecuterSql("UPDATE PERIODES SET VALEUR_CA = 2 WHERE ANNEE = 2018");
        if (c.recettes)
            ExecuterSql("INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT) "
                        "VALUES (1, 1, 1, '2018-12-31 18:00', 120)");
        MessageSeam::clear();
        if (c.questions)
            MessageSeam::queueAnswer(c.reponse);
        b.profil.Maj(profilDe(3, "A", QDate(2018, 3, 1)));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList(c.questions, question2018)) << c.nom;
        b.enregistrer();
        const auto ligne = [](int annee) {
            return std::pair{
                ValeurSql("SELECT TFC_SERV_COTIS FROM PERIODES WHERE ANNEE = :A", {{"A", annee}}).toDouble(),
                ValeurSql("SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = :A", {{"A", annee}}).toInt()};
        };
        EXPECT_EQ(ligne(2016), std::pair(0.0, 2)) << c.nom; // before the start
        EXPECT_EQ(ligne(2017), std::pair(0.0, 2)) << c.nom;
        EXPECT_EQ(ligne(2018), std::pair(0.0, c.valeur2018)) << c.nom; // the start year, answered
        EXPECT_EQ(ligne(2019), std::pair(c.frais2019, c.valeur2019)) << c.nom;
        EXPECT_EQ(ligne(2020), std::pair(0.48, 1)) << c.nom;
        EXPECT_EQ(ligne(2026), std::pair(0.48, 1)) << c.nom;
    }
}

// Any start year up to the current one has its question: a start in 2025 asks on the row of 2026;
// a refresh done again before the save does not ask again.
TEST(ProfilCotisations, EveryStartYearHasItsQuestionAndAnAnswerIsNotAskedTwice) {
    Base b;
    remplirTemoins();
    ExecuterSql("UPDATE PERIODES SET VALEUR_CA = 2 WHERE ANNEE = 2025");
    MessageSeam::clear();
    MessageSeam::queueAnswer(true);
    b.profil.Maj(profilDe(21, "T", QDate(2025, 5, 1)));
    b.profil.Maj(profilDe(21, "T", QDate(2025, 5, 1)));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Avez-vous réalisé un chiffre d'affaires supérieur à 0,00 € en 2025 ?"});
    b.enregistrer();
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT TFC_BIENS_COTIS FROM PERIODES WHERE ANNEE = 2026").toDouble(), 0.015);
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT TFC_BIENS_COTIS FROM PERIODES WHERE ANNEE = 2025").toDouble(), 0);
    EXPECT_EQ(ValeurSql("SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = 2025").toInt(), 1);
    EXPECT_EQ(ValeurSql("SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = 2024").toInt(), 2);

    // A start in 2015: its question once for every row; "Non" leaves 2015 and 2016 without fees.
    remplirTemoins();
    ExecuterSql("UPDATE PERIODES SET VALEUR_CA = 2 WHERE ANNEE = 2015");
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    b.profil.Maj(profilDe(0, "A", QDate(2015, 1, 2)));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk),
              QStringList{"Avez-vous réalisé un chiffre d'affaires supérieur à 0,00 € en 2015 ?"});
    b.enregistrer();
    for (const auto& [annee, frais, valeur] : {std::tuple{2015, 0.0, 0}, {2016, 0.0, 0}, {2017, 0.22, 1}})
        EXPECT_EQ(
            std::pair(
                ValeurSql("SELECT TFC_BIENS_COTIS FROM PERIODES WHERE ANNEE = :A", {{"A", annee}}).toDouble(),
                ValeurSql("SELECT VALEUR_CA FROM PERIODES WHERE ANNEE = :A", {{"A", annee}}).toInt()),
            std::pair(frais, valeur))
            << annee;
}

// The company's place and registers, and the liberal professions' training rates by their start
// and their attachment to the self-employed scheme (the rule of 2020 to 2022 holds from 2023 on).
TEST(ProfilCotisations, PlaceRegistersAndAttachmentDecideTheFeesAndTheTrainingRate) {
    Base b;
    struct Cas {
        const char* nom;
        int activite;
        QDate debut;
        const char* alsace;
        const char* moselle;
        bool registres;
        const char* ssi;
        int anneeSsi;
        int annee;
        double frais[2];
        double formation;
    } cas[] = {
        {"artisan in Alsace", 0, QDate(2014, 6, 1), "T", "F", false, "F", 0, 2016, {0.29, 0}, 0.17},
        {"artisan in Alsace from 2017", 0, QDate(2014, 6, 1), "T", "F", false, "F", 0, 2017, {0.29, 0}, 0.3},
        {"Moselle", 1, QDate(2014, 6, 1), "F", "T", false, "F", 0, 2020, {0.37, 0.83}, 0.3},
        {"both registers, in Alsace",
         1,
         QDate(2014, 6, 1),
         "T",
         "F",
         true,
         "F",
         0,
         2020,
         {0.007, 0.007},
         0.3},
        {"both registers", 21, QDate(2014, 6, 1), "F", "F", true, "F", 0, 2020, {0.007, 0.007}, 0.1},
        {"code 24 before 2015", 24, QDate(2014, 6, 1), "F", "F", false, "F", 0, 2010, {0, 0}, 0},
        {"code 24 from 2015", 24, QDate(2014, 6, 1), "F", "F", false, "F", 0, 2015, {0, 0.48}, 0.1},
        {"liberal started 2017, not attached",
         5,
         QDate(2017, 3, 1),
         "F",
         "F",
         false,
         "F",
         0,
         2018,
         {0, 0},
         0.1},
        {"liberal attached in 2018", 5, QDate(2017, 3, 1), "F", "F", false, "T", 2018, 2018, {0, 0}, 0.2},
        {"liberal started 2018", 5, QDate(2018, 3, 1), "F", "F", false, "F", 0, 2018, {0, 0}, 0.2},
        {"liberal attached, 2023", 7, QDate(2017, 3, 1), "F", "F", false, "T", 2019, 2023, {0, 0}, 0.2},
        {"liberal attached, 2025", 7, QDate(2017, 3, 1), "F", "F", false, "T", 2020, 2025, {0, 0}, 0.2},
        {"liberal not attached, 2024", 67, QDate(2017, 3, 1), "F", "F", false, "F", 0, 2024, {0, 0}, 0.1},
        {"liberal goods, no fee", 65, QDate(2014, 6, 1), "F", "F", false, "F", 0, 2020, {0, 0}, 0.1},
    };
    for (const Cas& c : cas) {
        remplirTemoins();
        ProfilCotisations p = profilDe(c.activite, "A", c.debut);
        p.alsace = c.alsace;
        p.moselle = c.moselle;
        p.numRcs = c.registres ? "RCS Paris 123" : "";
        p.numRm = "RM 75 456"; // one register alone changes nothing
        p.ssi = c.ssi;
        p.anneeSsi = c.anneeSsi;
        b.profil.Maj(p);
        b.enregistrer();
        EXPECT_DOUBLE_EQ(
            ValeurSql("SELECT TFC_BIENS_COTIS FROM PERIODES WHERE ANNEE = :A", {{"A", c.annee}}).toDouble(),
            c.frais[0])
            << c.nom;
        EXPECT_DOUBLE_EQ(
            ValeurSql("SELECT TFC_SERV_COTIS FROM PERIODES WHERE ANNEE = :A", {{"A", c.annee}}).toDouble(),
            c.frais[1])
            << c.nom;
        EXPECT_DOUBLE_EQ(
            ValeurSql("SELECT TX_CONT_FORM FROM CONT_FORM_PRO WHERE ANNEE = :A", {{"A", c.annee}}).toDouble(),
            c.formation)
            << c.nom;
    }
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

// The ACRE scheme is the one of the start: up to 31/12/2019 the three periods, from 01/01/2020 the
// one period (décret 2019-1215).
TEST(ProfilCotisations, TheAcreDefaultsAreThoseOfTheSchemeOfTheStart) {
    for (const auto& [debut, accre, accre2020] :
         {std::tuple{QDate(2019, 12, 31), 18, 0}, {QDate(2020, 1, 1), 0, 7}}) {
        Base b;
        b.profil.Maj(profilDe(0, "A", debut));
        b.enregistrer();
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE").toInt(), accre) << debut.toString().toStdString();
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ACCRE_2020").toInt(), accre2020);
    }
}

// The refresh writes the changes of rate during each year it rewrites, with the rows; a forced
// year gets none.
TEST(ProfilCotisations, ChangesOfRateDuringTheYearAreWrittenWithTheRows) {
    Base b;
    ExecuterSql("UPDATE PERIODES SET FORCER_TAUX = 'T' WHERE ANNEE = 2022");
    b.profil.Maj(profilDe(2, "A", QDate(2019, 1, 15)));
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PERIODES_CHANGEMENT").toInt(), 0);
    b.enregistrer();
    const auto changement = [](int annee) {
        const QVariant effet = ValeurSql(
            "SELECT CAST(DATE_EFFET AS DATE) FROM PERIODES_CHANGEMENT WHERE ANNEE = :A", {{"A", annee}});
        if (effet.isNull())
            return QString();
        return QStringLiteral("%1 %2/%3")
            .arg(effet.toDate().toString(Qt::ISODate))
            .arg(ValeurSql("SELECT BIENS_COTIS FROM PERIODES_CHANGEMENT WHERE ANNEE = :A", {{"A", annee}})
                     .toDouble())
            .arg(ValeurSql("SELECT SERV_COTIS FROM PERIODES_CHANGEMENT WHERE ANNEE = :A", {{"A", annee}})
                     .toDouble());
    };
    EXPECT_EQ(changement(2024), "2024-07-01 12.3/23.1");
    EXPECT_TRUE(changement(2022).isEmpty());
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM PERIODES_CHANGEMENT").toInt(), 1);
}
