#include "mainwindow/core/EstimationCharges.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UPaiCom1.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Cotisations.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DbValues.h"
#include "settings/objects/TParamGeneraux.h"

#include <cmath>

namespace {

QDateTime jour(const QDate& d) {
    return WallClock(d);
}

// A declaration period of a fiscal year has at most a year of months; a longer walk means the
// database returned periods that do not move forward.
constexpr int kPeriodesMax = 40;

} // namespace

QString EntiteSelectionnee() {
    const QString e = ServicesPrincipale().EntiteCourante();
    return e.isEmpty() ? QStringLiteral("TOUTES") : e;
}

MontantsCharges CalculChargesEstimees(const QDate& fin, const QDate& debut) {
    const QString entite = EntiteSelectionnee();
    // Contributions, income tax and chamber fees, goods then services, and the training
    // contribution: those of the receipts on paid invoices, partial payments, deposits and payments
    // not allocated, less the refunds of credit notes on deposits and on invoices, all groups of
    // the period in one pass of the database.
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QStringLiteral("SELECT GROUPE, MNT_CHRG_SOC_BIENS, MNT_CHRG_SOC_SERV, MNT_IMP_BIENS, MNT_IMP_SERV, "
                            "MNT_FC_BIENS, MNT_FC_SERV, MNT_CONT_FORM_PRO FROM CHARGES_PIECES(:DEBUT, :FIN, :ENTITE, "
                            "NULL)"));
    q.ParamByName(QStringLiteral("DEBUT")).SetAsDateTime(jour(debut));
    q.ParamByName(QStringLiteral("FIN")).SetAsDateTime(jour(fin));
    q.ParamByName(QStringLiteral("ENTITE")).SetAsString(entite);
    q.Open();
    double sommes[3][2] = {};
    double contForm = 0;
    static const char* const colonnes[3][2] = {{"MNT_CHRG_SOC_BIENS", "MNT_CHRG_SOC_SERV"},
                                               {"MNT_IMP_BIENS", "MNT_IMP_SERV"},
                                               {"MNT_FC_BIENS", "MNT_FC_SERV"}};
    for (; !q.Eof(); q.Next()) {
        const double signe =
            q.FieldByName(QStringLiteral("GROUPE")).AsString().startsWith(QLatin1String("AVOIR")) ? -1 : 1;
        for (int k = 0; k < 3; ++k)
            for (int bs = 0; bs < 2; ++bs)
                sommes[k][bs] += signe * q.FieldByName(QString::fromLatin1(colonnes[k][bs])).AsFloat();
        contForm += signe * q.FieldByName(QStringLiteral("MNT_CONT_FORM_PRO")).AsFloat();
    }
    auto entier = [&](int k) { return ArrondiEntierPair(sommes[k][0]) + ArrondiEntierPair(sommes[k][1]); };
    MontantsCharges m;
    m.chargesSoc = entier(0);
    m.impots = entier(1);
    m.fraisChambre = entier(2);
    m.contForm = ArrondiEntierPair(contForm);
    return m;
}

std::vector<TPeriodeCharges> RechPeriodesRglt(const QDate& e) {
    std::vector<TPeriodeCharges> periodes;
    const auto prem = Bdd::DATE_PREM_RGLT({.EXERCICE = WExercice});
    const QDate d0 = prem.DATE_DEB.date();
    QDate l = prem.DATE_FIN.date();
    if (!d0.isValid() || !l.isValid())
        return periodes;
    periodes.push_back({d0, l});
    const QDate limite = WDtFinEx.isValid() && WDtFinEx < e ? WDtFinEx : e;
    while (l < limite && int(periodes.size()) < kPeriodesMax) {
        const QDate debut = l.addDays(1);
        const QDate f =
            Bdd::DATE_RGLT_SUIV({.EXERCICE = WExercice, .DATE_DEBUT = jour(debut)}).DATE_FIN.date();
        if (!f.isValid() || f < debut)
            break;
        periodes.push_back({debut, f});
        l = f;
    }
    return periodes;
}

std::vector<TPeriodeCharges> DecouperPeriodes(const std::vector<TPeriodeCharges>& periodes, const QDate& s,
                                              const QDate& e) {
    std::vector<TPeriodeCharges> pieces;
    auto piece = [&](const QDate& a, const QDate& b) { pieces.push_back({a, b}); };
    QDate c = s;
    for (const TPeriodeCharges& p : periodes) {
        const QDate ps = p.debut, pe = p.fin;
        if (c == ps && e < pe) {
            piece(c, e);
            piece(e.addDays(1), pe);
            c = pe.addDays(1);
        } else if (c == ps) {
            piece(c, pe);
            c = pe.addDays(1);
        } else if (c < ps && ps < e) {
            piece(c, ps.addDays(-1));
            piece(ps, pe);
            c = pe.addDays(1);
        } else if (ps < c && e < pe) {
            piece(ps, c.addDays(-1));
            piece(c, e);
            piece(e.addDays(1), pe);
            c = pe.addDays(1);
        } else if (ps < c && e == pe) {
            piece(ps, c.addDays(-1));
            piece(c, e);
        } else if (c < ps && e <= ps) {
            piece(c, e);
        } else if (ps < c && c < pe && pe < e) {
            piece(c, pe);
            c = pe.addDays(1);
        }
    }
    return pieces;
}

void CalculMontantsCharges(std::vector<TPeriodeCharges>& pieces, const QDate& e, const QDate& s) {
    const bool touteEntite = !ParamGene->MultiEntites() || EntiteSelectionnee() == QLatin1String("TOUTES");
    for (TPeriodeCharges& p : pieces) {
        const QDate q0 = p.debut, q1 = p.fin;
        QDate a, b;
        if (s <= q0 && q1 <= e) {
            a = q0, b = q1;
        } else if (q0 <= s && q1 <= e && s <= q1) {
            a = s, b = q1;
        } else if (s <= q0 && q0 <= e && e <= q1) {
            a = q0, b = e;
        } else if (q0 <= s && q0 <= e && e <= q1) {
            a = s, b = e;
        } else {
            continue;
        }
        if (touteEntite) {
            TSQuery& qr = MdBaseFactDev->Requete(QStringLiteral("QrRgltCharges"));
            qr.Close();
            qr.ParamByName(QStringLiteral("PERIODE_DU")).SetValue(jour(a));
            qr.ParamByName(QStringLiteral("PERIODE_AU")).SetValue(jour(b));
            qr.Open();
            if (!qr.IsEmpty()) {
                p.chargesSoc = qr.FieldByName(QStringLiteral("MNT_CHARGES")).AsFloat();
                p.contForm = qr.FieldByName(QStringLiteral("MNT_CONT_FP")).AsFloat();
                p.fraisChambre = qr.FieldByName(QStringLiteral("MNT_FRAIS_CHAMBRE")).AsFloat();
                p.payee = true;
                continue;
            }
        }
        const MontantsCharges m = CalculChargesEstimees(b, a);
        p.chargesSoc = m.chargesSoc;
        p.impots = m.impots;
        p.contForm = m.contForm;
        p.fraisChambre = m.fraisChambre;
        p.payee = false;
    }
}

void MajTableauBordCharges(const MontantsCharges& m) {
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsTablBord"));
    auto champ = [&](const char* nom) -> TField& { return cds.FieldByName(QString::fromLatin1(nom)); };
    cds.Edit();
    champ("MNT_CHARGES_SOC").SetAsFloat(m.chargesSoc + m.impots);
    champ("CONT_FORM_PRO").SetAsFloat(ArrondiEntierPair(m.contForm));
    champ("FRAIS_CHAMBRE").SetAsFloat(ArrondiEntierPair(m.fraisChambre));
    const double ca = champ("MNT_CA").AsFloat();
    const double resultat = arrondi(ca - champ("MNT_CHARGES_SOC").AsFloat() -
                                        champ("CONT_FORM_PRO").AsFloat() - champ("FRAIS_CHAMBRE").AsFloat(),
                                    2);
    champ("RESULTAT").SetAsFloat(resultat);
    const double net = arrondi(resultat - champ("MNT_ACHAT").AsFloat() + champ("MNT_AUT_REC").AsFloat(), 2);
    champ("RESULTAT_NET").SetAsFloat(net);
    const double marge = ca == 0 ? 0 : net / ca * 100;
    champ("MARGE").SetAsFloat(std::isfinite(marge) ? arrondi(marge, 2) : 0);
    cds.Post();
}

void CalculPeriodesCharges(const QString& vue, const QDate& s, const QDate& e) {
    if (vue == QLatin1String("M") || vue == QLatin1String("T")) {
        MajTableauBordCharges(CalculChargesEstimees(e, s));
        return;
    }
    if (vue != QLatin1String("A") && vue != QLatin1String("E") && vue != QLatin1String("P"))
        return;
    const std::vector<TPeriodeCharges> periodes = RechPeriodesRglt(e);
    // Without a fiscal year there is no period to split along: the span is one piece.
    std::vector<TPeriodeCharges> pieces =
        periodes.empty() ? std::vector<TPeriodeCharges>{{s, e}} : DecouperPeriodes(periodes, s, e);
    CalculMontantsCharges(pieces, e, s);
    MontantsCharges total;
    for (const TPeriodeCharges& p : pieces) {
        total.chargesSoc += p.chargesSoc;
        total.impots += p.impots;
        total.contForm += p.contForm;
        total.fraisChambre += p.fraisChambre;
    }
    // The row ends with the totals; the steps in between write nothing another reader could see.
    MajTableauBordCharges(total);
}
