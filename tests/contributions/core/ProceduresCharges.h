#pragma once
// Fixed bodies for the contribution procedures (CHARGES_IMPOTS…, CHARGES_CONT_FORM) in the test's
// database: each gives the outputs written here for the period and the entity "TOUTES", and zeros
// for any other input, so that a test sees both the combination and what it passed.
#include "common/core/MBaseFactDev.h"
#include "common/core/VclDeriv.h"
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
} // namespace procedures_charges

// procedure: CHARGES_IMPOTS, CHARGES_IMPOTS_PP, CHARGES_IMPOTS_ACOMPTE, CHARGES_IMPOTS_AVOIR_ACPT,
// CHARGES_IMPOTS_AVOIR_FACT or CHARGES_IMPOTS_RGLT_NAFF.
inline void DefinirProcedureCharges(const QString& procedure, const QDate& debut, const QDate& fin,
                                    const SortiesCharges& s) {
    using namespace procedures_charges;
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
            .arg(procedure, entete, autres, zeros, condition(debut, fin), affectations);
    MdBaseFactDev->DbFactDev().Connection().executeSql(sql);
}

inline void DefinirChargesContForm(const QDate& debut, const QDate& fin, double montant) {
    using namespace procedures_charges;
    MdBaseFactDev->DbFactDev().Connection().executeSql(
        QStringLiteral("CREATE OR ALTER PROCEDURE CHARGES_CONT_FORM (DATE_DEB TIMESTAMP, DATE_FIN TIMESTAMP, "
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
