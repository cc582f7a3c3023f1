// The program's rules and a new database hold the same yearly figures: the rules read the figures
// file, the database was built from the scripts generated from it.
#include "contributions/core/ChiffresAnnuels.h"
#include "BaseCentrale.h"
#include "common/core/QrSigma.h"
#include "contributions/core/TauxDefaut.h"
#include "db/procedures/Cotisations.h"
#include "support/ParametresFixture.h"

#include <gtest/gtest.h>

namespace {

std::optional<double> colonne(const EcrituresLigne& e, const char* nom) {
    for (const EcritureColonne& c : e)
        if (c.colonne == QLatin1String(nom))
            return c.valeur.toDouble();
    return std::nullopt;
}

std::optional<double> lu(TDataSet& q, const char* nom) {
    const TField& f = q.FieldByName(QString::fromLatin1(nom));
    return f.IsNull() ? std::nullopt : std::optional<double>(f.AsFloat());
}

} // namespace

TEST(ChiffresAnnuels, TheProfilesDefaultRatesOfTheDatabaseAreThoseOfTheRules) {
    BaseCentrale b;
    TSQuery q;
    q.SetSQL("SELECT * FROM TAUX_DEFAUT_PROFIL(:ACTIVITE, :CIPAV) ORDER BY ANNEE");
    int lignes = 0;
    for (int code = -1; code <= 70; ++code) {
        for (const char* cipav : {"F", "T"}) {
            q.Close();
            q.ParamByName("ACTIVITE").SetAsInteger(code);
            q.ParamByName("CIPAV").SetAsString(cipav);
            q.Open();
            int annee = PremiereAnneeChiffres();
            for (q.First(); !q.Eof(); q.Next(), ++annee, ++lignes) {
                ASSERT_EQ(q.FieldByName("ANNEE").AsInteger(), annee);
                EXPECT_EQ(q.FieldByName("GROUPE").AsInteger(), GroupeTaux(code)) << code;
                const EcrituresLigne e = TauxDefautPeriode(code, annee, QString(cipav) == "T", {});
                for (const char* nom : {"BIENS_COTIS", "BIENS_IMPOTS", "SERV_COTIS", "SERV_IMPOTS"})
                    EXPECT_EQ(lu(q, nom), colonne(e, nom))
                        << code << " " << cipav << " " << annee << " " << nom;
            }
            EXPECT_EQ(annee, DerniereAnneeChiffres() + 1);
        }
    }
    EXPECT_EQ(lignes, 72 * 2 * 18);
}

TEST(ChiffresAnnuels, CeilingsVatThresholdsAndPensionAmountsOfTheDatabaseAreThoseOfTheRules) {
    BaseCentrale b;
    TSQuery periodes;
    periodes.SetSQL("SELECT ANNEE, BIENS_SEUIL, SERV_SEUIL FROM PERIODES ORDER BY ANNEE");
    periodes.Open();
    for (periodes.First(); !periodes.Eof(); periodes.Next()) {
        const int annee = periodes.FieldByName("ANNEE").AsInteger();
        const auto p = PlafondsCADefaut(annee);
        ASSERT_TRUE(p) << annee;
        EXPECT_EQ(periodes.FieldByName("BIENS_SEUIL").AsFloat(), p->biens) << annee;
        EXPECT_EQ(periodes.FieldByName("SERV_SEUIL").AsFloat(), p->services) << annee;
    }
    EXPECT_FALSE(PlafondsCADefaut(2008));
    EXPECT_FALSE(PlafondsCADefaut(2027));
    EXPECT_EQ(PlafondsCADefaut(2021)->services, 72600);
    // The start of the ACRE scheme of 2020 is one day for the windows and the database.
    EXPECT_EQ(DebutAcre2020(), QDate(2020, 1, 1));
    EXPECT_EQ(ValeurSql("SELECT ACCRE_DEBUT_2020() FROM RDB$DATABASE").toDate(), DebutAcre2020());

    TSQuery tva;
    tva.SetSQL("SELECT * FROM SEUILS_TVA_DEFAUT_ANNEES(:MGR)");
    for (const bool mgr : {false, true}) {
        tva.Close();
        tva.ParamByName("MGR").SetAsString(mgr ? "T" : "F");
        tva.Open();
        int n = 0;
        for (tva.First(); !tva.Eof(); tva.Next(), ++n) {
            const int annee = tva.FieldByName("ANNEE").AsInteger();
            const auto s = SeuilsTvaDefautAnnee(annee, mgr);
            ASSERT_TRUE(s) << annee;
            EXPECT_EQ(tva.FieldByName("SEUILS_TVA_BIENS").AsFloat(), s->biens) << annee;
            EXPECT_EQ(tva.FieldByName("SEUILS_TVA_SERVICES").AsFloat(), s->services) << annee;
            EXPECT_EQ(tva.FieldByName("SEUILS_TVA_TOLERANCE_BIENS").AsFloat(), s->toleranceBiens) << annee;
            EXPECT_EQ(tva.FieldByName("SEUILS_TVA_TOLERANCE_SERVICES").AsFloat(), s->toleranceServices)
                << annee;
        }
        EXPECT_EQ(n, 14);
    }
    EXPECT_EQ(SeuilsTvaDefautAnnee(2020, true)->biens, 100000);
    EXPECT_EQ(SeuilsTvaDefautAnnee(2023, true)->biens, 91900);
    EXPECT_FALSE(SeuilsTvaDefautAnnee(2012, false));

    TSQuery retraite;
    retraite.SetSQL("SELECT * FROM RETRAITE ORDER BY ANNEE, ACTIVITE");
    retraite.Open();
    int n = 0;
    for (retraite.First(); !retraite.Eof(); retraite.Next(), ++n) {
        const int annee = retraite.FieldByName("ANNEE").AsInteger();
        const QString lettre = retraite.FieldByName("ACTIVITE").AsString();
        const auto bases = BasesRetraiteDefaut(annee);
        const auto montants = MontantsRetraiteDefaut(annee, lettre);
        ASSERT_TRUE(bases && montants) << annee << " " << lettre.toStdString();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(retraite.FieldByName(QString("VAL_%1_TRIM").arg(i + 1)).AsFloat(),
                      montants->montants[i]);
            EXPECT_EQ(retraite.FieldByName(QString("VAL_%1_TRIM_BASE").arg(i + 1)).AsFloat(),
                      bases->bases[i]);
        }
        EXPECT_EQ(retraite.FieldByName("ABATTEMENT").AsFloat(), montants->abattement);
        EXPECT_EQ(retraite.FieldByName("SMIC_BRUTH").AsFloat(), bases->smicHoraireBrut);
        EXPECT_EQ(retraite.FieldByName("COEF_MULTI").AsInteger(), bases->coefficient);
    }
    EXPECT_EQ(n, 64);
    EXPECT_FALSE(MontantsRetraiteDefaut(2020, "X"));
    EXPECT_FALSE(BasesRetraiteDefaut(2025));
}

// The defaults of the years 2009 to 2012 in the database are the rules' of 2012, for every code:
// the rates and exemption counts of its profile, the two periods of an overseas liberal
// profession, the company's overseas dates, its training rate; the three-period overseas rates
// only where the figures have them (from 2021: zero here).
TEST(ChiffresAnnuels, TheDefaultsOf2009To2012AreThoseOf2012) {
    BaseCentrale b;
    ExecuterSql("DELETE FROM ENTREPRISE");
    ExecuterSql("INSERT INTO ENTREPRISE (ENT_RAISOC, DT_DEBUT_ACT) VALUES ('Atelier', '2010-03-15')");
    const auto dom = Bdd::CALCUL_DATE_DOM({});
    ASSERT_EQ(dom.DATE_1.date(), QDate(2012, 3, 14));
    int periodes = 0, dates = 0;
    for (int code = -1; code <= 70; ++code) {
        const auto s = Bdd::TAUX_DEFAUT_2009_2012({.ACTIVITE = code});
        const EcrituresLigne e = TauxDefautPeriode(code, 2012, false, {dom.DATE_1, dom.DATE_2, dom.DATE_3});
        const std::pair<const char*, double> lus[] = {{"BIENS_COTIS", s.BIENS_COTIS},
                                                      {"BIENS_IMPOTS", s.BIENS_IMPOTS},
                                                      {"SERV_COTIS", s.SERV_COTIS},
                                                      {"SERV_IMPOTS", s.SERV_IMPOTS},
                                                      {"NB_EXO", s.NB_EXO},
                                                      {"NB_TRIM_PREM_PER", s.NB_TRIM_PREM_PER},
                                                      {"TX_COT_BIENS_PER1", s.TX_COT_BIENS_PER1},
                                                      {"TX_IMP_BIENS_PER1", s.TX_IMP_BIENS_PER1},
                                                      {"TX_COT_BIENS_PER2", s.TX_COT_BIENS_PER2},
                                                      {"TX_IMP_BIENS_PER2", s.TX_IMP_BIENS_PER2},
                                                      {"TX_COT_SERV_PER1", s.TX_COT_SERV_PER1},
                                                      {"TX_IMP_SERV_PER1", s.TX_IMP_SERV_PER1},
                                                      {"TX_COT_SERV_PER2", s.TX_COT_SERV_PER2},
                                                      {"TX_IMP_SERV_PER2", s.TX_IMP_SERV_PER2},
                                                      {"TAUX_BIENS_1_DOM", s.TAUX_BIENS_1_DOM},
                                                      {"TAUX_BIENS_2_DOM", s.TAUX_BIENS_2_DOM},
                                                      {"TAUX_BIENS_3_DOM", s.TAUX_BIENS_3_DOM},
                                                      {"TAUX_SERV_1_DOM", s.TAUX_SERV_1_DOM},
                                                      {"TAUX_SERV_2_DOM", s.TAUX_SERV_2_DOM},
                                                      {"TAUX_SERV_3_DOM", s.TAUX_SERV_3_DOM}};
        for (const auto& [nom, valeur] : lus)
            EXPECT_EQ(valeur, colonne(e, nom).value_or(0)) << code << " " << nom;
        periodes += s.TX_COT_SERV_PER1 > 0;
        ProfilCotisations profil;
        profil.activite = code;
        EXPECT_EQ(s.TX_CONT_FP, TauxFormationAnnee(2012, profil).value_or(0)) << code;
        EXPECT_EQ(s.TFC_BIENS_COTIS + s.TFC_SERV_COTIS, 0) << code;
        const std::pair<const char*, QDateTime> jours[] = {
            {"DATE_1_DOM", s.DATE_1_DOM}, {"DATE_2_DOM", s.DATE_2_DOM}, {"DATE_3_DOM", s.DATE_3_DOM}};
        for (const auto& [nom, jour] : jours) {
            QVariant attendu;
            for (const EcritureColonne& c : e)
                if (c.colonne == QLatin1String(nom))
                    attendu = c.valeur;
            EXPECT_EQ(jour.isValid(), attendu.isValid() && !attendu.isNull()) << code << " " << nom;
            if (jour.isValid()) {
                EXPECT_EQ(jour.date(), attendu.toDateTime().date()) << code << " " << nom;
            }
        }
        dates += s.DATE_3_DOM.isValid();
    }
    // Every overseas code has the company's dates; the four liberal ones their two periods.
    EXPECT_EQ(dates, 16);
    EXPECT_EQ(periodes, 4);
    const auto liberal = Bdd::TAUX_DEFAUT_2009_2012({.ACTIVITE = 17});
    EXPECT_EQ(liberal.TX_COT_SERV_PER1, 6.1);
    EXPECT_EQ(liberal.TX_COT_SERV_PER2, 12.2);
    EXPECT_EQ(liberal.TX_IMP_SERV_PER2, 2.2);
    EXPECT_EQ(liberal.DATE_3_DOM.date(), QDate(2013, 3, 15));
}
