#pragma once
#include "purchases/core/BaseAchats.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDateTime>

// The expenses of two fiscal years, 2023 and 2024 (the current one, on the 15th of June 2024):
// a bank account, two suppliers whose names hold a quote and a "%", a client for the receipts.
struct BaseDepenses : BaseAchats {
    ScopedMember<int> exercice{WExercice, 2};
    ScopedMember<QDate> debut{WDtDebEx, QDate(2024, 1, 1)};
    ScopedMember<QDate> fin{WDtFinEx, QDate(2024, 12, 31)};
    ScopedMember<QDateTime> horloge{AppContext.fixedNow,
                                    QDateTime(QDate(2024, 6, 15), QTime(10, 30), Qt::UTC)};

    BaseDepenses() {
        ParamGene->SetConfAnnulation(false);
        ParamGene->SetOpeConfSupp(false);
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2023-01-01', '2023-12-31', 'F', 'F', 'M')");
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (2, '2024-01-01', '2024-12-31', 'F', 'T', 'M')");
        ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB) VALUES ('BQ', 'Compte courant')");
        fournisseur(QStringLiteral("0000001"), QStringLiteral("Grossiste d'Anjou"));
        fournisseur(QStringLiteral("0000002"), QStringLiteral("Papeterie 100% recyclée"));
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('C1', 'Atelier Dubois')");
        MessageSeam::clear();
    }
};

inline QString Societe() {
    return ParamEnt->EntRaisoc();
}
// An expense row written straight into the database.
inline void Depense(int exercice, int id, const QDate& jour, double montant,
                    const QString& type = QStringLiteral("FOURNITURE"), const QString& fou = {},
                    const QString& paiement = QStringLiteral("CB"), const QString& entite = {},
                    const QString& dfNum = {}, const QString& rbt = {}) {
    ExecuterSql(
        "INSERT INTO ACHAT (ID_EXERCICE, ID, AC_DATE, AC_TYPE_DEP, AC_REF, AC_FOU_CODE, AC_NATURE, "
        "RBA_NOM, AC_PAIEMENT, AC_MONTANT, AC_POINTE, AC_DETAIL, DF_NUM, DF_NUM_RBT, GEN_AUTO_ECH, "
        "ID_ECHEANCE, ENTITE_RAISOC) VALUES (:E, :I, :D, :T, :R, :F, :N, 'BQ', :P, :M, 'F', 'F', :DF, "
        ":RB, 'F', 0, :EN)",
        {{"E", exercice},
         {"I", id},
         {"D", QDateTime(jour, QTime(15, 45))},
         {"T", type},
         {"R", QStringLiteral("REF-%1-%2").arg(exercice).arg(id)},
         {"F", fou.isEmpty() ? QVariant() : QVariant(fou)},
         {"N", QStringLiteral("Nature %1").arg(id)},
         {"P", paiement},
         {"M", montant},
         {"DF", dfNum},
         {"RB", rbt},
         {"EN", entite.isEmpty() ? QVariant() : QVariant(entite)}});
}
// A receipt row under a type of receipt or of expense.
inline void RecetteDepense(int id, const QDate& jour, double montant, const QString& type,
                           const QString& entite = {}) {
    ExecuterSql(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, TYPE_DF, DF_NUM, RC_DATE, RC_TYP_REC, RC_REF, "
        "RC_NATURE, RC_CLI_CODE, RC_MONTANT, RC_PAIEMENT, RBA_NOM, RC_POINTE, RC_DETAIL, ENTITE_RAISOC) "
        "VALUES (2, :I, 1, 'SA', '', :D, :T, 'RBT', 'Remboursement', 'C1', :M, 'CB', 'BQ', 'F', 'F', :EN)",
        {{"I", id},
         {"D", QDateTime(jour, QTime(9, 0))},
         {"T", type},
         {"M", montant},
         {"EN", entite.isEmpty() ? QVariant() : QVariant(entite)}});
}
