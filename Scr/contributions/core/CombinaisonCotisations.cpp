#include "contributions/core/CombinaisonCotisations.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/BasePrincipale.h"
#include "platform/data/DbValues.h"

#include <QStringList>

namespace {

// Adds a group's figures to a piece's combination, each taken to the cent, the refunds taken off.
void ccAjouter(CombinaisonCotisations& c, const TDataSet& r, bool deduite) {
    const double signe = deduite ? -1 : 1;
    const auto somme = [&](double& total, const char* colonne) {
        total = arrondi(total + signe * arrondi(r.FieldByName(QString::fromLatin1(colonne)).AsFloat(), 2), 2);
    };
    somme(c.caBiens, "MNT_BIENS");
    somme(c.caServices, "MNT_SERV");
    somme(c.cotisBiens, "MNT_CHRG_SOC_BIENS");
    somme(c.cotisServices, "MNT_CHRG_SOC_SERV");
    somme(c.impotBiens, "MNT_IMP_BIENS");
    somme(c.impotServices, "MNT_IMP_SERV");
    somme(c.fraisChambreBiens, "MNT_FC_BIENS");
    somme(c.fraisChambreServices, "MNT_FC_SERV");
}

} // namespace

std::vector<PieceCotisations> CombinerCotisationsPieces(const QDate& debut, const QDate& fin,
                                                        const QString& entite,
                                                        const std::vector<QDate>& debuts) {
    std::vector<PieceCotisations> pieces;
    QStringList liste;
    QDate du = debut;
    for (const QDate& d : debuts) {
        pieces.push_back({du, d.addDays(-1), {}, 0});
        liste << d.toString(Qt::ISODate);
        du = d;
    }
    pieces.push_back({du, fin, {}, 0});

    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(
        QStringLiteral("SELECT PIECE_DU, GROUPE, MNT_BIENS, MNT_SERV, MNT_CHRG_SOC_BIENS, MNT_CHRG_SOC_SERV, "
                       "MNT_IMP_BIENS, MNT_IMP_SERV, MNT_FC_BIENS, MNT_FC_SERV, MNT_CONT_FORM_PRO "
                       "FROM CHARGES_PIECES(:DEBUT, :FIN, :ENTITE, :PIECES)"));
    q.ParamByName(QStringLiteral("DEBUT")).SetAsDateTime(WallClock(debut));
    q.ParamByName(QStringLiteral("FIN")).SetAsDateTime(WallClock(fin));
    q.ParamByName(QStringLiteral("ENTITE")).SetAsString(entite);
    q.ParamByName(QStringLiteral("PIECES")).SetAsString(liste.join(QLatin1Char(',')));
    q.Open();
    size_t i = 0;
    for (; !q.Eof(); q.Next()) {
        const QDate du = q.FieldByName(QStringLiteral("PIECE_DU")).AsDateTime().date();
        // The rows come by group, each group's pieces in order.
        while (i > 0 && pieces[i].debut > du)
            --i;
        while (i + 1 < pieces.size() && pieces[i].debut < du)
            ++i;
        const bool deduite =
            q.FieldByName(QStringLiteral("GROUPE")).AsString().startsWith(QLatin1String("AVOIR"));
        ccAjouter(pieces[i].combinaison, q, deduite);
        pieces[i].contFormPro +=
            (deduite ? -1 : 1) * q.FieldByName(QStringLiteral("MNT_CONT_FORM_PRO")).AsFloat();
    }
    return pieces;
}

CombinaisonCotisations CombinerCotisations(const QDate& debut, const QDate& fin, const QString& entite) {
    return CombinerCotisationsPieces(debut, fin, entite, {}).front().combinaison;
}

double ArrondiMontantDeclare(double montant) {
    return ArrondiEntierPair(arrondi(montant, 2));
}

MontantsADeclarer MontantsADeclarerPiece(const PieceCotisations& piece) {
    const CombinaisonCotisations& c = piece.combinaison;
    const auto r = ArrondiMontantDeclare;
    MontantsADeclarer m;
    m.caBiens = r(c.caBiens);
    m.caServices = r(c.caServices);
    m.cotisations = r(c.cotisBiens) + r(c.cotisServices);
    m.impot = r(c.impotBiens) + r(c.impotServices);
    m.fraisChambre = r(c.fraisChambreBiens) + r(c.fraisChambreServices);
    m.contFormPro = r(piece.contFormPro);
    return m;
}

MontantsADeclarer CalculerMontantsADeclarer(const QDate& debut, const QDate& fin, const QString& entite) {
    return MontantsADeclarerPiece(CombinerCotisationsPieces(debut, fin, entite, {}).front());
}
