#include "contributions/core/MCharges.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "contributions/core/CombinaisonCotisations.h"
#include "db/procedures/Cotisations.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "settings/core/ComposantsModule.h"

#include <algorithm>

std::vector<PieceCharges> PeriodesDeclarationJusqua(const QDate& fin) {
    std::vector<PieceCharges> periodes;
    const auto prem = Bdd::DATE_PREM_RGLT({.EXERCICE = WExercice});
    if (!prem.DATE_DEB.isValid() || !prem.DATE_FIN.isValid())
        return periodes;
    periodes.push_back({prem.DATE_DEB.date(), prem.DATE_FIN.date()});
    while (periodes.back().fin < fin && (!WDtFinEx.isValid() || periodes.back().fin < WDtFinEx)) {
        const QDate debut = periodes.back().fin.addDays(1);
        const QDate f =
            Bdd::DATE_RGLT_SUIV({.EXERCICE = WExercice, .DATE_DEBUT = WallClock(debut)}).DATE_FIN.date();
        if (!f.isValid() || f < debut)
            break;
        periodes.push_back({debut, f});
    }
    return periodes;
}

std::vector<PieceCharges> CouperPeriode(const std::vector<PieceCharges>& periodes, const QDate& debut,
                                        const QDate& fin) {
    std::vector<PieceCharges> pieces;
    QDate jour = debut;
    for (const PieceCharges& p : periodes) {
        if (jour > fin)
            break;
        if (jour < p.debut) {
            if (fin <= p.debut) {
                // Before the period, the range ends: the rest of it is one piece.
                pieces.push_back({jour, fin});
                jour = fin.addDays(1);
                break;
            }
            pieces.push_back({jour, p.debut.addDays(-1)});
            jour = p.debut;
        }
        if (jour <= p.fin) {
            pieces.push_back({jour, std::min(fin, p.fin)});
            jour = p.fin.addDays(1);
        }
    }
    // The days after the last period are not dropped.
    if (jour <= fin)
        pieces.push_back({jour, fin});
    return pieces;
}

TMdCharges::TMdCharges(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdCharges"));
    CdsChrgImp = new TClientDataSet(this);
    CdsChrgImp->setObjectName(QStringLiteral("CdsChrgImp"));
    for (const char* c : {"PERIODE_DU", "PERIODE_AU"})
        CdsChrgImp->CreateField(QString::fromLatin1(c), TFieldType::ftDate);
    const char* const montants[] = {"MNT_TOT_BIENS_R",   "MNT_TOT_SERV_R",     "MNT_CHRG_SOC_BIENS",
                                    "MNT_CHRG_SOC_SERV", "MNT_TOT_CHRG_BIENS", "MNT_TOT_CHRG_SERV",
                                    "MNT_CHRG_FORM_PRO", "MNT_FRAIS_CHAMBRE"};
    for (const char* c : montants)
        CdsChrgImp->CreateField(QString::fromLatin1(c), TFieldType::ftFloat);
    CdsChrgImp->CreateDataSet();
    for (const char* c : montants)
        CdsChrgImp->FieldByName(QString::fromLatin1(c))
            .SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;''"));
    DsChrgImp = CreerSource(this, "DsChrgImp", CdsChrgImp);
}

void TMdCharges::CalculerCharges(const QDate& debut, const QDate& fin, const QString& entite) {
    CdsChrgImp->EmptyDataSet();
    const std::vector<PieceCharges> pieces = CouperPeriode(PeriodesDeclarationJusqua(fin), debut, fin);
    if (pieces.empty())
        return;
    std::vector<QDate> debuts;
    for (size_t i = 1; i < pieces.size(); ++i)
        debuts.push_back(pieces[i].debut);
    const std::vector<PieceCotisations> montants =
        CombinerCotisationsPieces(pieces.front().debut, pieces.back().fin, entite, debuts);
    TClientDataSet& cds = *CdsChrgImp;
    const auto ecrire = [&cds](const char* c, const QVariant& v) {
        cds.FieldByName(QString::fromLatin1(c)).SetValue(v);
    };
    const auto R = [](double v) { return ArrondiMontantDeclare(v); };
    for (size_t i = 0; i < pieces.size(); ++i) {
        const CombinaisonCotisations& c = montants[i].combinaison;
        cds.Append();
        ecrire("PERIODE_DU", pieces[i].debut);
        ecrire("PERIODE_AU", pieces[i].fin);
        ecrire("MNT_TOT_BIENS_R", R(c.caBiens));
        ecrire("MNT_TOT_SERV_R", R(c.caServices));
        const double biens = R(c.cotisBiens) + R(c.impotBiens),
                     services = R(c.cotisServices) + R(c.impotServices);
        ecrire("MNT_CHRG_SOC_BIENS", biens);
        ecrire("MNT_CHRG_SOC_SERV", services);
        ecrire("MNT_TOT_CHRG_BIENS", biens);
        ecrire("MNT_TOT_CHRG_SERV", services);
        ecrire("MNT_CHRG_FORM_PRO", R(montants[i].contFormPro));
        ecrire("MNT_FRAIS_CHAMBRE", R(c.fraisChambreBiens) + R(c.fraisChambreServices));
        cds.Post();
    }
    cds.MergeChangeLog();
    cds.First();
}
