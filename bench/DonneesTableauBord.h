#pragma once
// The benches' ten years of a busy micro-business (2015 to 2024: 500 clients, 2 000 invoices a
// year with three lines each, nine in ten paid twelve days later, a quote every fourth invoice,
// 1 000 expenses a year, initial turnover of the first year), one fiscal year per calendar year,
// the last the default one, contributions declared by quarter.
#include "Taille.h"
#include "platform/data/DbValues.h"
#include "platform/data/FirebirdDriver.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <QString>

constexpr int kPremiereAnnee = 2015;
inline const int kAnnees = Taille(10, 2);

// The ten fiscal years, the clients and the documents, receipts and expenses, written by the
// database itself so that the set-up takes seconds.
inline void genererDonnees(TestDatabase& base) {
    EcrireParametresValides();
    ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = 1, ACTIVITE_PRINC = 'C', DT_DEBUT_ACT = :D",
                {{"D", WallClock(QDate(kPremiereAnnee, 1, 1))}});
    base.attach()->executeScript(QStringLiteral(R"sql(
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE A INTEGER;
  DECLARE I INTEGER;
  DECLARE J INTEGER;
  DECLARE N INTEGER = 0;
  DECLARE R INTEGER = 0;
  DECLARE D DATE;
  DECLARE NUM VARCHAR(15);
  DECLARE CLI VARCHAR(7);
  DECLARE MNT DOUBLE PRECISION;
BEGIN
  I = 1;
  WHILE (I <= 500) DO
  BEGIN
    INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C' || LPAD(:I, 6, '0'), 'Client ' || :I);
    I = I + 1;
  END
  A = %1;
  WHILE (A < %1 + %2) DO
  BEGIN
    INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC)
    VALUES (:A - %1 + 1, DATEADD(YEAR, :A - 2000, DATE '2000-01-01'),
            DATEADD(YEAR, :A - 2000, DATE '2000-12-31'), 'F', IIF(:A = %1 + %2 - 1, 'T', 'F'), 'T');
    I = 0;
    WHILE (I < %3) DO
    BEGIN
      N = N + 1;
      D = DATEADD(DAY, MOD(I * 7, 365), DATEADD(YEAR, :A - 2000, DATE '2000-01-01'));
      NUM = 'FA' || LPAD(:N, 8, '0');
      CLI = 'C' || LPAD(MOD(:I, 500) + 1, 6, '0');
      MNT = 40 + MOD(I * 37, 900) + 0.25;
      INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, CLI_RAISOC, DF_VALIDE,
                           DF_REGLEE, DF_ANNULEE, DF_DATE_REGLEE, DF_DATE_ECHEANCE, DF_DEV_FACT, DF_DEV_BDC,
                           DF_TYPE_REMISE)
      VALUES (:NUM, 'FA', :D, :MNT, '', :CLI, 'Client', 'T', IIF(MOD(:I, 10) = 0, 'F', 'T'), 'F',
              IIF(MOD(:I, 10) = 0, NULL, DATEADD(DAY, 12, :D)), DATEADD(DAY, 30, :D), 'F', 'F', 'A');
      J = 1;
      WHILE (J <= 3) DO
      BEGIN
        INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, TYPE_ART, ART_CODE, ART_LIBCOURT, ART_PU, ART_QTE,
                              DF_MNT_LIG, DF_TYPE_REMISE)
        VALUES (:NUM, 'FA', :J, IIF(:J = 1, 'Biens', 'Services'), 'ART' || MOD(:I + :J, 60), 'Article',
                :MNT / 3, 1, :MNT / 3, 'A');
        J = J + 1;
      END
      IF (MOD(I, 10) <> 0) THEN
      BEGIN
        R = R + 1;
        INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, RC_DATE, RC_MONTANT, DF_NUM, TYPE_DF, RC_TYP_REC,
                             ENTITE_RAISOC, RC_CLI_CODE)
        VALUES (:A - %1 + 1, :R, 1, DATEADD(DAY, 12, :D), :MNT, :NUM, 'FA', 'RECETTE', '', :CLI);
      END
      IF (MOD(I, 4) = 0) THEN
        INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_MONTANT, ENTITE_RAISOC, CLI_CODE, DF_VALIDE, DF_REGLEE,
                             DF_ANNULEE, DF_DEV_FACT, DF_DEV_BDC, DF_TYPE_REMISE)
        VALUES ('DV' || LPAD(:N, 8, '0'), 'DV', :D, :MNT, '', :CLI, 'T', 'F', 'F', 'F', 'F', 'A');
      IF (MOD(I, 2) = 0) THEN
        INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_MONTANT, AC_TYPE_DEP, ENTITE_RAISOC)
        VALUES (:A - %1 + 1, :N, :D, 15 + MOD(:I, 200), IIF(MOD(:I, 50) = 0, 'CHRGES SOC', 'DIVERS'), '');
      I = I + 1;
    END
    A = A + 1;
  END
  INSERT INTO INIT_CA (ANNEE, ENTITE_RAISOC, BIENS_01, SERV_01, DEP_01, FACT_01)
  VALUES (%1, '', 1500, 2500, 300, 12);
END^
SET TERM ; ^
)sql")
                                     .arg(kPremiereAnnee)
                                     .arg(kAnnees)
                                     .arg(Taille(2000, 40)));
    // The totals and shares the saves would have left, as in a business used every day.
    base.attach()->executeSql(QStringLiteral("EXECUTE PROCEDURE MAJ_MONTANT"));
}
