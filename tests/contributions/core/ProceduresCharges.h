#pragma once
// Fixed bodies for the contribution procedures (CHARGES_IMPOTS…, CHARGES_CONT_FORM) in the test's
// database: each gives the outputs written here for the period and the entity "TOUTES", and zeros
// for any other input, so that a test sees both the combination and what it passed. The one-pass
// procedure the program reads (CHARGES_PIECES) is given a body over them: one piece, the span, one
// row per procedure's group, the training contribution on the first.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "db/BasePrincipale.h"
#include "platform/data/FirebirdDriver.h"

#include <QDate>
#include <QString>

struct SortiesCharges {
    double caBiens = 0; // MNT_BIENS_REGLEE, ACPT_PP_BIENS or AVOIR_RBT_BIENS by procedure
    double caServices = 0;
    double cotisBiens = 0; // MNT_CHRG_SOC_BIENS
    double cotisServices = 0;
    double impotBiens = 0; // MNT_IMP_BIENS
    double impotServices = 0;
    double fcBiens = 0; // MNT_FC_BIENS
    double fcServices = 0;
};

namespace procedures_charges {
inline QString nombre(double v) {
    return QString::number(v, 'g', 17);
}
inline QString date(const QDate& d) {
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}
inline QString condition(const QDate& debut, const QDate& fin) {
    return QStringLiteral("IF (ENTITE_RAISOC = 'TOUTES' AND CAST(DATE_DEB AS DATE) = %1 AND "
                          "CAST(DATE_FIN AS DATE) = %2) THEN\n")
        .arg(date(debut), date(fin));
}
inline bool procedureExiste(const QString& nom) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS NB FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :NOM"));
    q.ParamByName(QStringLiteral("NOM")).SetAsString(nom);
    q.Open();
    return q.FieldByName(QStringLiteral("NB")).AsInteger() > 0;
}

inline void executer(const QString& sql) {
    MdBaseFactDev->DbFactDev().Connection().executeSql(sql);
}

// CHARGES_PIECES over the six fixed procedures and the fixed training contribution
// (TEST_CONT_FORM), every one giving zeros until a test sets it; once per database.
inline void piecesSurProcedures() {
    if (procedureExiste(QStringLiteral("TEST_CONT_FORM")))
        return;
    executer(QStringLiteral(
        "CREATE PROCEDURE TEST_CONT_FORM (DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, ENTITE_RAISOC "
        "VARCHAR(64))\nRETURNS (MNT_CONT_FORM_PRO DOUBLE PRECISION)\nAS\nBEGIN\n"
        "  MNT_CONT_FORM_PRO = 0;\nEND"));
    const struct {
        const char* procedure;
        const char* groupe;
    } groupes[] = {{"CHARGES_IMPOTS", "REGLEE"},
                   {"CHARGES_IMPOTS_PP", "PP"},
                   {"CHARGES_IMPOTS_ACOMPTE", "ACPT"},
                   {"CHARGES_IMPOTS_AVOIR_ACPT", "AVOIR_ACPT"},
                   {"CHARGES_IMPOTS_AVOIR_FACT", "AVOIR_FACT"},
                   {"CHARGES_IMPOTS_RGLT_NAFF", "NAFF"}};
    QString corps;
    for (const auto& g : groupes)
        corps +=
            QStringLiteral("  GROUPE = '%1';\n"
                           "  EXECUTE PROCEDURE %2(:DATE_DEB, :DATE_FIN, :ENTITE_RAISOC) RETURNING_VALUES "
                           ":MNT_CHRG_SOC_BIENS, :MNT_CHRG_SOC_SERV, :MNT_IMP_BIENS, :MNT_IMP_SERV, "
                           ":MNT_FC_BIENS, :MNT_FC_SERV, :MNT_BIENS, :MNT_SERV%3;\n"
                           "  SUSPEND;\n  MNT_CONT_FORM_PRO = 0;\n")
                .arg(QLatin1String(g.groupe), QLatin1String(g.procedure),
                     QLatin1String(g.groupe) == QLatin1String("ACPT")
                         ? QStringLiteral(", :X, :X, :X, :X, :X, :X, :N")
                         : QString());
    executer(
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE CHARGES_PIECES (DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, ENTITE_RAISOC "
            "VARCHAR(64), PIECES VARCHAR(8000))\nRETURNS (PIECE_DU TIMESTAMP, PIECE_AU TIMESTAMP, GROUPE "
            "VARCHAR(10), MNT_BIENS DOUBLE PRECISION, MNT_SERV DOUBLE PRECISION, MNT_CHRG_SOC_BIENS DOUBLE "
            "PRECISION, MNT_CHRG_SOC_SERV DOUBLE PRECISION, MNT_IMP_BIENS DOUBLE PRECISION, MNT_IMP_SERV "
            "DOUBLE PRECISION, MNT_FC_BIENS DOUBLE PRECISION, MNT_FC_SERV DOUBLE PRECISION, "
            "MNT_CONT_FORM_PRO DOUBLE PRECISION)\nAS\n  DECLARE X DOUBLE PRECISION;\n  DECLARE N "
            "VARCHAR(15);\nBEGIN\n  PIECE_DU = DATE_DEB;\n  PIECE_AU = DATE_FIN;\n"
            "  EXECUTE PROCEDURE TEST_CONT_FORM(:DATE_DEB, :DATE_FIN, :ENTITE_RAISOC) RETURNING_VALUES "
            ":MNT_CONT_FORM_PRO;\n%1END")
            .arg(corps));
}
} // namespace procedures_charges

// procedure: CHARGES_IMPOTS, CHARGES_IMPOTS_PP, CHARGES_IMPOTS_ACOMPTE, CHARGES_IMPOTS_AVOIR_ACPT,
// CHARGES_IMPOTS_AVOIR_FACT or CHARGES_IMPOTS_RGLT_NAFF.
// With `enErreur`, the procedure fails with a database error instead (a division by zero).
inline void DefinirProcedureCharges(const QString& procedure, const QDate& debut, const QDate& fin,
                                    const SortiesCharges& s, bool enErreur = false) {
    using namespace procedures_charges;
    if (!procedureExiste(QStringLiteral("TEST_CONT_FORM"))) {
        piecesSurProcedures();
        // Every group gives zeros until set.
        for (const char* p :
             {"CHARGES_IMPOTS", "CHARGES_IMPOTS_PP", "CHARGES_IMPOTS_ACOMPTE", "CHARGES_IMPOTS_AVOIR_ACPT",
              "CHARGES_IMPOTS_AVOIR_FACT", "CHARGES_IMPOTS_RGLT_NAFF"})
            if (procedure != QLatin1String(p))
                DefinirProcedureCharges(QString::fromLatin1(p), debut, fin, {});
    }
    QString caBiens = QStringLiteral("MNT_BIENS_REGLEE"), caServ = QStringLiteral("MNT_SERV_REGLEE");
    QString autres;
    if (procedure == QLatin1String("CHARGES_IMPOTS_ACOMPTE")) {
        caBiens = QStringLiteral("ACPT_PP_BIENS");
        caServ = QStringLiteral("ACPT_PP_SERV");
        autres =
            QStringLiteral(", MNT_BIENS_ACPTE DOUBLE PRECISION, MNT_SERV_ACPTE DOUBLE PRECISION, "
                           "MNT_CA DOUBLE PRECISION, MNT_BIENS DOUBLE PRECISION, MNT_SERV DOUBLE PRECISION, "
                           "MNT_PARTIEL DOUBLE PRECISION, NUM_ACPT VARCHAR(15)");
    } else if (procedure.startsWith(QLatin1String("CHARGES_IMPOTS_AVOIR"))) {
        caBiens = QStringLiteral("AVOIR_RBT_BIENS");
        caServ = QStringLiteral("AVOIR_RBT_SERV");
    }
    const QString sorties[] = {QStringLiteral("MNT_CHRG_SOC_BIENS"),
                               QStringLiteral("MNT_CHRG_SOC_SERV"),
                               QStringLiteral("MNT_IMP_BIENS"),
                               QStringLiteral("MNT_IMP_SERV"),
                               QStringLiteral("MNT_FC_BIENS"),
                               QStringLiteral("MNT_FC_SERV"),
                               caBiens,
                               caServ};
    const double valeurs[] = {s.cotisBiens, s.cotisServices, s.impotBiens, s.impotServices,
                              s.fcBiens,    s.fcServices,    s.caBiens,    s.caServices};
    QString entete, zeros, affectations;
    for (int i = 0; i < 8; ++i) {
        entete += (i ? QStringLiteral(", ") : QString()) + sorties[i] + QStringLiteral(" DOUBLE PRECISION");
        zeros += QStringLiteral("  %1 = 0;\n").arg(sorties[i]);
        affectations += QStringLiteral("  %1 = %2;\n").arg(sorties[i], nombre(valeurs[i]));
    }
    const QString sql =
        QStringLiteral("CREATE OR ALTER PROCEDURE %1 (DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, "
                       "ENTITE_RAISOC VARCHAR(64))\nRETURNS (%2%3)\nAS\nBEGIN\n%4%5BEGIN\n%6END\nEND")
            .arg(procedure, entete, autres, zeros,
                 enErreur ? QStringLiteral("IF (1 / 0 = 0) THEN\n") : condition(debut, fin), affectations);
    MdBaseFactDev->DbFactDev().Connection().executeSql(sql);
}

inline void DefinirChargesContForm(const QDate& debut, const QDate& fin, double montant) {
    using namespace procedures_charges;
    piecesSurProcedures();
    MdBaseFactDev->DbFactDev().Connection().executeSql(
        QStringLiteral("CREATE OR ALTER PROCEDURE TEST_CONT_FORM (DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, "
                       "ENTITE_RAISOC VARCHAR(64))\nRETURNS (MNT_CONT_FORM_PRO DOUBLE PRECISION)\nAS\nBEGIN\n"
                       "  MNT_CONT_FORM_PRO = 0;\n%1  MNT_CONT_FORM_PRO = %2;\nEND")
            .arg(condition(debut, fin), nombre(montant)));
}

// Every contribution procedure giving zeros, CHARGES_IMPOTS the outputs given, and the training
// contribution given.
inline void DefinirChargesPeriode(const QDate& debut, const QDate& fin, const SortiesCharges& chargesImpots,
                                  double contForm = 0) {
    for (const char* p : {"CHARGES_IMPOTS_PP", "CHARGES_IMPOTS_ACOMPTE", "CHARGES_IMPOTS_AVOIR_ACPT",
                          "CHARGES_IMPOTS_AVOIR_FACT", "CHARGES_IMPOTS_RGLT_NAFF"})
        DefinirProcedureCharges(QString::fromLatin1(p), debut, fin, {});
    DefinirProcedureCharges(QStringLiteral("CHARGES_IMPOTS"), debut, fin, chargesImpots);
    DefinirChargesContForm(debut, fin, contForm);
}
