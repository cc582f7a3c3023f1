// The one-pass contribution procedure against the day-by-day computation it replaces: for every
// month and every quarter of six years of receipts, refunds, deposits and unallocated payments,
// each group's quantities equal to the cent, with ACRE of either scheme, an overseas company before
// and after 2021, a forced year, income tax on and off, and one entity.
#include "ProcTestSupport.h"

#include "platform/data/DbValues.h"

#include <QDate>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The bodies the contributions had before: each day's amounts at the rates of ACCRE_TX and
// CONT_FORM_TX of that day.
const char* const kReferenceGroupe = R"sql(
CREATE PROCEDURE REF_CHARGES_GROUPE (DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, ENTITE_RAISOC VARCHAR(64),
  GROUPE VARCHAR(10))
RETURNS (MNT_CHRG_SOC_BIENS DOUBLE PRECISION, MNT_CHRG_SOC_SERV DOUBLE PRECISION, MNT_IMP_BIENS DOUBLE PRECISION,
  MNT_IMP_SERV DOUBLE PRECISION, MNT_FC_BIENS DOUBLE PRECISION, MNT_FC_SERV DOUBLE PRECISION,
  MNT_BIENS DOUBLE PRECISION, MNT_SERV DOUBLE PRECISION, MNT_CONT_FORM_PRO DOUBLE PRECISION)
AS
  DECLARE JOUR DATE;
  DECLARE B DOUBLE PRECISION;
  DECLARE S DOUBLE PRECISION;
  DECLARE MT DOUBLE PRECISION;
  DECLARE TCB DOUBLE PRECISION;
  DECLARE TCS DOUBLE PRECISION;
  DECLARE TIB DOUBLE PRECISION;
  DECLARE TIS DOUBLE PRECISION;
  DECLARE TFB DOUBLE PRECISION;
  DECLARE TFS DOUBLE PRECISION;
  DECLARE TX DOUBLE PRECISION;
BEGIN
  MNT_CHRG_SOC_BIENS = 0; MNT_CHRG_SOC_SERV = 0; MNT_IMP_BIENS = 0; MNT_IMP_SERV = 0;
  MNT_FC_BIENS = 0; MNT_FC_SERV = 0; MNT_BIENS = 0; MNT_SERV = 0; MNT_CONT_FORM_PRO = 0;
  FOR SELECT M.JOUR, SUM(M.BIENS), SUM(M.SERV), SUM(M.MONTANT)
      FROM MOUVEMENTS_CA(:DATE_DEB, :DATE_FIN, :ENTITE_RAISOC, NULL) M
      WHERE M.GROUPE = :GROUPE
      GROUP BY M.JOUR
      INTO :JOUR, :B, :S, :MT
  DO
  BEGIN
    EXECUTE PROCEDURE ACCRE_TX(:JOUR) RETURNING_VALUES :TCB, :TCS, :TIB, :TIS, :TFB, :TFS;
    EXECUTE PROCEDURE CONT_FORM_TX(:JOUR) RETURNING_VALUES :TX;
    MNT_CHRG_SOC_BIENS = MNT_CHRG_SOC_BIENS + B * TCB / 100;
    MNT_CHRG_SOC_SERV = MNT_CHRG_SOC_SERV + S * TCS / 100;
    MNT_IMP_BIENS = MNT_IMP_BIENS + B * TIB / 100;
    MNT_IMP_SERV = MNT_IMP_SERV + S * TIS / 100;
    MNT_FC_BIENS = MNT_FC_BIENS + B * TFB / 100;
    MNT_FC_SERV = MNT_FC_SERV + S * TFS / 100;
    MNT_BIENS = MNT_BIENS + B;
    MNT_SERV = MNT_SERV + S;
    MNT_CONT_FORM_PRO = MNT_CONT_FORM_PRO + MT * TX / 100;
  END
  SUSPEND;
END)sql";

// Every kind of movement, every few days from 2019 to 2024, on two entities.
const char* const kMouvements = R"sql(
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
  DECLARE D DATE = DATE '2019-01-02';
  DECLARE NUM VARCHAR(15);
  DECLARE MNT DOUBLE PRECISION;
  DECLARE ENT VARCHAR(64);
  DECLARE R INTEGER = 0;
BEGIN
  WHILE (D <= DATE '2024-12-31') DO
  BEGIN
    I = I + 1;
    NUM = 'FA' || LPAD(:I, 8, '0');
    MNT = 35 + MOD(I * 37, 700) + MOD(I, 7) * 0.13;
    ENT = IIF(MOD(I, 5) = 0, 'Second', '');
    INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, DF_VALIDE, DF_REGLEE,
                         DF_ANNULEE, DF_DEV_FACT, DF_DEV_BDC, DF_TYPE_REMISE)
    VALUES (:NUM, 'FA', :D, :MNT, :ENT, 'C1', 'T', IIF(MOD(:I, 3) = 0, 'F', 'T'), 'F', 'F', 'F', 'A');
    INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE)
    VALUES (:NUM, 'FA', 1, 'Biens', :MNT / 3, 1, :MNT / 3, 'A');
    INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE)
    VALUES (:NUM, 'FA', 2, 'Services', :MNT * 2 / 3, 1, :MNT * 2 / 3, 'A');
    R = R + 1;
    INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, ENTITE_RAISOC)
    VALUES (1, :R, 1, DATEADD(DAY, MOD(:I, 9), :D), IIF(MOD(:I, 3) = 0, :MNT / 2, :MNT), :NUM, 'FA', 'RECETTE',
            :ENT);
    IF (MOD(I, 7) = 0) THEN
    BEGIN
      R = R + 1;
      INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, ENTITE_RAISOC)
      VALUES (1, :R, 1, :D, 120.35, 'TEMPO', NULL, 'RECETTE', :ENT);
    END
    IF (MOD(I, 13) = 0) THEN
    BEGIN
      INSERT INTO FACTACT (DF_NUM, DF_DATE_ACT, DF_MONTANT, TYPE_ART, DF_FACT_ASS, ENTITE_RAISOC)
      VALUES ('AC' || LPAD(:I, 8, '0'), :D, 90, IIF(MOD(:I, 2) = 0, 'Biens', 'Services'), :NUM, :ENT);
      R = R + 1;
      INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC, ENTITE_RAISOC)
      VALUES (1, :R, 1, :D, 90, 'AC' || LPAD(:I, 8, '0'), 'AC', 'RECETTE', :ENT);
    END
    IF (MOD(I, 11) = 0) THEN
    BEGIN
      INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, DF_VALIDE, DF_REGLEE,
                           DF_ANNULEE, DF_DEV_FACT, DF_DEV_BDC, DF_TYPE_REMISE)
      VALUES ('AV' || LPAD(:I, 8, '0'), 'AV', :D, 40.5, :ENT, 'C1', 'T', 'T', 'F', 'F', 'F', 'A');
      INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_PU, ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE)
      VALUES ('AV' || LPAD(:I, 8, '0'), 'AV', 1, 'Services', 40.5, 1, 40.5, 'A');
      INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, DF_NUM, DF_NUM_AV, ENTITE_RAISOC)
      VALUES (1, :I, DATEADD(DAY, 3, :D), 40.5, 'AVOIR', :NUM, 'AV' || LPAD(:I, 8, '0'), :ENT);
    END
    D = DATEADD(DAY, 1 + MOD(I, 3), D);
  END
END)sql";

// Rates for every year: a row's own, the chamber fees, the training contribution, ACRE rows of
// both schemes, overseas periods, and the changes of 1 October 2022 and 1 July 2024.
void taux(ProcDb& t) {
    t.exec(
        "UPDATE PERIODES SET BIENS_COTIS = 12.8, SERV_COTIS = 22, BIENS_IMPOTS = 1, SERV_IMPOTS = 1.7, "
        "TFC_BIENS_COTIS = 0.015, TFC_SERV_COTIS = 0.044, NB_EXO = 6, NB_TRIM_PREM_PER = 3, "
        "TX_COT_BIENS_PER1 = 3.1, TX_IMP_BIENS_PER1 = 0.5, TX_COT_SERV_PER1 = 5.3, TX_IMP_SERV_PER1 = 0.8, "
        "TX_COT_BIENS_PER2 = 6.4, TX_IMP_BIENS_PER2 = 1, TX_COT_SERV_PER2 = 11, TX_IMP_SERV_PER2 = 1.7, "
        "DATE_1_DOM = '2021-02-28', DATE_2_DOM = '2022-02-28', DATE_3_DOM = '2022-03-01', "
        "TAUX_BIENS_1_DOM = 2.2, TAUX_BIENS_2_DOM = 6.4, TAUX_BIENS_3_DOM = 8.6, TAUX_SERV_1_DOM = 3.7, "
        "TAUX_SERV_2_DOM = 11, TAUX_SERV_3_DOM = 14.7, FORCER_TAUX = 'F'");
    t.exec("UPDATE PERIODES SET BIENS_COTIS = 12.3, SERV_COTIS = 21.1 WHERE ANNEE >= 2023");
    t.exec("INSERT INTO PERIODES_CHANGEMENT (ANNEE, DATE_EFFET, BIENS_COTIS, SERV_COTIS) VALUES "
           "(2022, '2022-10-01', 12.3, 21.1)");
    t.exec("INSERT INTO PERIODES_CHANGEMENT (ANNEE, DATE_EFFET, BIENS_COTIS, SERV_COTIS) VALUES "
           "(2024, '2024-07-01', 12.3, 23.1)");
    t.exec("UPDATE CONT_FORM_PRO SET TX_CONT_FORM = 0.3 WHERE ANNEE < 2022");
    t.exec("UPDATE CONT_FORM_PRO SET TX_CONT_FORM = 0.1 WHERE ANNEE >= 2022");
    for (int an = 2019; an <= 2024; ++an) {
        t.exec(
            "INSERT INTO ACCRE (ANNEE, BIENS_TX_COT_1, BIENS_TX_IMP_1, SERV_TX_COT_1, SERV_TX_IMP_1, "
            "BIENS_TX_COT_2, BIENS_TX_IMP_2, SERV_TX_COT_2, SERV_TX_IMP_2, BIENS_TX_COT_3, BIENS_TX_IMP_3, "
            "SERV_TX_COT_3, SERV_TX_IMP_3, FORCER_TAUX) VALUES (:A, 3.2, 1, 5.5, 1.7, 6.4, 1, 11, 1.7, 9.6, "
            "1, "
            "16.5, 1.7, 'F')",
            {{"A", an}});
        t.exec("INSERT INTO ACCRE_2020 (ANNEE, BIENS_TX_COT_1, BIENS_TX_IMP_1, SERV_TX_COT_1, SERV_TX_IMP_1) "
               "VALUES (:A, 6.2, 1, 10.6, 1.7)",
               {{"A", an}});
    }
}

struct Situation {
    const char* nom;
    QDate debut;
    bool acre, dom, prevLib, force2024;
    const char* entite;
};

const char* const kGroupes[] = {"REGLEE", "PP", "ACPT", "NAFF", "AVOIR_ACPT", "AVOIR_FACT"};
const char* const kQuantites[] = {"MNT_BIENS",         "MNT_SERV",      "MNT_CHRG_SOC_BIENS",
                                  "MNT_CHRG_SOC_SERV", "MNT_IMP_BIENS", "MNT_IMP_SERV",
                                  "MNT_FC_BIENS",      "MNT_FC_SERV",   "MNT_CONT_FORM_PRO"};

double cent(double v) {
    return std::round(v * 100) / 100;
}

// The pieces of a year: months or quarters.
std::vector<QDate> debuts(int annee, int mois) {
    std::vector<QDate> d;
    for (int m = 1 + mois; m <= 12; m += mois)
        d.push_back(QDate(annee, m, 1));
    return d;
}

} // namespace

TEST(ProcChargesPieces, EveryPieceEqualsTheDayByDayComputationToTheCent) {
    ProcDb t;
    t.exec(kReferenceGroupe);
    t.exec(kMouvements);
    taux(t);
    const Situation situations[] = {
        {"sans ACRE", QDate(2018, 3, 1), false, false, true, false, "TOUTES"},
        {"ACRE avant 2020", QDate(2019, 5, 10), true, false, true, false, "TOUTES"},
        {"ACRE 2020 à travers le 01/07/2024", QDate(2023, 11, 15), true, false, true, false, "TOUTES"},
        {"outre-mer", QDate(2019, 3, 1), false, true, true, false, "TOUTES"},
        {"2024 forcée, sans impôt", QDate(2018, 3, 1), false, false, false, true, "TOUTES"},
        {"une entité", QDate(2018, 3, 1), false, false, true, false, "Second"},
    };
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.nom);
        t.exec("DELETE FROM ENTREPRISE");
        t.exec("INSERT INTO ENTREPRISE (ENT_RAISOC, ACTIVITE, DT_DEBUT_ACT, DATE_DEB_ACCRE, ACCRE, ENT_DOM, "
               "PREV_LIB) "
               "VALUES ('Atelier', 1, :D, :D, :A, :DOM, :P)",
               {{"D", WallClock(s.debut)},
                {"A", s.acre ? "T" : "F"},
                {"DOM", s.dom ? "T" : "F"},
                {"P", s.prevLib ? "T" : "F"}});
        t.exec(QStringLiteral("UPDATE PERIODES SET FORCER_TAUX = '%1' WHERE ANNEE = 2024")
                   .arg(s.force2024 ? "T" : "F"));
        for (int annee = 2019; annee <= 2024; ++annee) {
            for (int mois : {1, 3}) {
                const std::vector<QDate> d = debuts(annee, mois);
                QStringList liste;
                for (const QDate& j : d)
                    liste << j.toString(Qt::ISODate);
                const auto lignes = t.rows(
                    "SELECT PIECE_DU, GROUPE, MNT_BIENS, MNT_SERV, MNT_CHRG_SOC_BIENS, MNT_CHRG_SOC_SERV, "
                    "MNT_IMP_BIENS, MNT_IMP_SERV, MNT_FC_BIENS, MNT_FC_SERV, MNT_CONT_FORM_PRO FROM "
                    "CHARGES_PIECES(:D, :F, :E, :P)",
                    {{"D", WallClock(QDate(annee, 1, 1))},
                     {"F", WallClock(QDate(annee, 12, 31))},
                     {"E", s.entite},
                     {"P", liste.join(',')}});
                std::vector<QDate> tous{QDate(annee, 1, 1)};
                tous.insert(tous.end(), d.begin(), d.end());
                for (size_t p = 0; p < tous.size(); ++p) {
                    const QDate du = tous[p];
                    const QDate au = p + 1 < tous.size() ? tous[p + 1].addDays(-1) : QDate(annee, 12, 31);
                    for (const char* g : kGroupes) {
                        const auto ref =
                            t.rows("SELECT * FROM REF_CHARGES_GROUPE(:D, :F, :E, :G)",
                                   {{"D", WallClock(du)}, {"F", WallClock(au)}, {"E", s.entite}, {"G", g}});
                        std::vector<double> obtenu(9, 0.0);
                        for (const auto& l : lignes)
                            if (ToWallClock(l[0]).date() == du && l[1].toString() == QLatin1String(g))
                                for (int q = 0; q < 9; ++q)
                                    obtenu[q] = l[2 + q].toDouble();
                        // REF_CHARGES_GROUPE's outputs: the six rates' figures, goods, services, training.
                        const int ordreRef[] = {6, 7, 0, 1, 2, 3, 4, 5, 8};
                        for (int q = 0; q < 9; ++q)
                            EXPECT_EQ(cent(obtenu[q]), cent(ref[0][ordreRef[q]].toDouble()))
                                << du.toString(Qt::ISODate).toStdString() << " " << g << " " << kQuantites[q];
                    }
                }
            }
        }
    }
}
