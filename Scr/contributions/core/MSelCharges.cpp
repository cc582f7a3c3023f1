#include "contributions/core/MSelCharges.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "contributions/core/CombinaisonCotisations.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Cotisations.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "platform/os/Clock.h"
#include "settings/core/ComposantsModule.h"

#include <QMap>
#include <utility>

namespace {

// The payment records of the year's periods, with the three amounts of their expense rows when
// those are dated on the payment.
const char* const kSqlPaiements =
    "SELECT R.PERIODE_DU, R.PERIODE_AU, R.DATE_RGLT, C.AC_MONTANT AS MNT_CHRG, F.AC_MONTANT AS MNT_CFP, "
    "H.AC_MONTANT AS MNT_FC FROM RGLT_CHARGES R "
    "LEFT JOIN ACHAT C ON C.ID = R.ID_AC_CHRG AND C.AC_DATE = R.DATE_RGLT "
    "LEFT JOIN ACHAT F ON F.ID = R.ID_AC_CONT_FORM AND F.AC_DATE = R.DATE_RGLT "
    "LEFT JOIN ACHAT H ON H.ID = R.ID_AC_FRAIS_CHAMBRE AND H.AC_DATE = R.DATE_RGLT "
    "WHERE R.PERIODE_DU >= :DEBUT AND R.PERIODE_AU <= :FIN";

struct Paiement {
    QDate date;
    double charges = 0, contForm = 0, fraisChambre = 0;
};

} // namespace

std::vector<PeriodeDeclaration> PeriodesDeclarationExercice(const QDate& aujourdhui) {
    std::vector<PeriodeDeclaration> periodes;
    const auto prem = Bdd::DATE_PREM_RGLT({.EXERCICE = WExercice});
    if (!prem.DATE_DEB.isValid() || !prem.DATE_FIN.isValid())
        return periodes;
    periodes.push_back({prem.DATE_DEB.date(), prem.DATE_FIN.date(), prem.DATE_RGLT.date()});
    const QDate finMois(aujourdhui.year(), aujourdhui.month(), aujourdhui.daysInMonth());
    QDate limite = periodes.back().fin;
    // A past year stops at its end: its periods do not grow with today's month.
    while (finMois >= limite && periodes.back().fin < WDtFinEx) {
        const QDate debut = periodes.back().fin.addDays(1);
        const auto suiv = Bdd::DATE_RGLT_SUIV({.EXERCICE = WExercice, .DATE_DEBUT = WallClock(debut)});
        if (!suiv.DATE_FIN.isValid() || suiv.DATE_FIN.date() < debut)
            break;
        periodes.push_back({debut, suiv.DATE_FIN.date(), suiv.DATE_RGLT.date()});
        limite = periodes.back().dateRglt;
    }
    return periodes;
}

TMdSelCharges::TMdSelCharges(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdSelCharges"));
    CdsPeriode = new TClientDataSet(this);
    CdsPeriode->setObjectName(QStringLiteral("CdsPeriode"));
    for (const char* c : {"PERIODE_DU", "PERIODE_AU", "DATE_RGLT", "DATE_R"})
        CdsPeriode->CreateField(QString::fromLatin1(c), TFieldType::ftDate);
    for (const char* c : {"CHARGES_SOC", "PREV_LIB", "CONT_FORM_PRO", "MNT_FRAIS_CHAMBRE", "MNT_TOT_BIENS_R",
                          "MNT_TOT_SERV_R", "CHARGES_SOC_RGLT", "CONT_FORM_PRO_RGLT", "MNT_FRAIS_CHAMBRE_RGLT"})
        CdsPeriode->CreateField(QString::fromLatin1(c), TFieldType::ftFloat);
    CdsPeriode->CreateField(QStringLiteral("DECLAREE"), TFieldType::ftString, 1);
    CdsPeriode->CreateDataSet();
    for (const char* c : {"CHARGES_SOC", "PREV_LIB", "CONT_FORM_PRO", "MNT_FRAIS_CHAMBRE", "CHARGES_SOC_RGLT",
                          "CONT_FORM_PRO_RGLT", "MNT_FRAIS_CHAMBRE_RGLT"})
        CdsPeriode->FieldByName(QString::fromLatin1(c))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));
    DsPeriode = CreerSource(this, "DsPeriode", CdsPeriode);
}

void TMdSelCharges::Construire() {
    CdsPeriode->EmptyDataSet();
    const std::vector<PeriodeDeclaration> periodes = PeriodesDeclarationExercice(Clock::today());
    if (periodes.empty())
        return;
    std::vector<QDate> debuts;
    for (size_t i = 1; i < periodes.size(); ++i)
        debuts.push_back(periodes[i].debut);
    const std::vector<PieceCotisations> pieces = CombinerCotisationsPieces(
        periodes.front().debut, periodes.back().fin, QStringLiteral("TOUTES"), debuts);

    QMap<std::pair<QDate, QDate>, Paiement> paiements;
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QString::fromLatin1(kSqlPaiements));
    q.ParamByName(QStringLiteral("DEBUT")).SetAsDateTime(WallClock(periodes.front().debut));
    q.ParamByName(QStringLiteral("FIN")).SetAsDateTime(WallClock(periodes.back().fin));
    q.Open();
    for (; !q.Eof(); q.Next())
        paiements.insert({q.FieldByName(QStringLiteral("PERIODE_DU")).AsDateTime().date(),
                          q.FieldByName(QStringLiteral("PERIODE_AU")).AsDateTime().date()},
                         {q.FieldByName(QStringLiteral("DATE_RGLT")).AsDateTime().date(),
                          q.FieldByName(QStringLiteral("MNT_CHRG")).AsFloat(),
                          q.FieldByName(QStringLiteral("MNT_CFP")).AsFloat(),
                          q.FieldByName(QStringLiteral("MNT_FC")).AsFloat()});

    TClientDataSet& cds = *CdsPeriode;
    const auto ecrire = [&cds](const char* c, const QVariant& v) { cds.FieldByName(QString::fromLatin1(c)).SetValue(v); };
    for (size_t i = 0; i < periodes.size(); ++i) {
        const PeriodeDeclaration& p = periodes[i];
        const MontantsADeclarer m = MontantsADeclarerPiece(pieces[i]);
        cds.Append();
        ecrire("PERIODE_DU", p.debut);
        ecrire("PERIODE_AU", p.fin);
        ecrire("DATE_RGLT", p.dateRglt);
        ecrire("MNT_TOT_BIENS_R", m.caBiens);
        ecrire("MNT_TOT_SERV_R", m.caServices);
        ecrire("PREV_LIB", m.impot);
        ecrire("CHARGES_SOC", m.cotisations + m.impot);
        ecrire("CONT_FORM_PRO", m.contFormPro);
        ecrire("MNT_FRAIS_CHAMBRE", m.fraisChambre);
        const auto paye = paiements.constFind({p.debut, p.fin});
        const bool declaree = paye != paiements.constEnd();
        ecrire("DECLAREE", declaree ? QStringLiteral("T") : QStringLiteral("F"));
        ecrire("DATE_R", declaree ? QVariant(paye->date) : QVariant());
        ecrire("CHARGES_SOC_RGLT", declaree ? paye->charges : 0.0);
        ecrire("CONT_FORM_PRO_RGLT", declaree ? paye->contForm : 0.0);
        ecrire("MNT_FRAIS_CHAMBRE_RGLT", declaree ? paye->fraisChambre : 0.0);
        cds.Post();
    }
    cds.MergeChangeLog();
    cds.First();
}
