#include "books/ui/EtatTreso.h"

#include "books/core/MTreso.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Cotisations.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Dataset.h"
#include "platform/report/Report.h"
#include "printing/ui/FEditionOther.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"

namespace {
const QString kFormatTreso = QStringLiteral("### ##0.00;-### ##0.00;0.00");
const QString kFormatMouvement = QStringLiteral("### ##0.00;-### ##0.00;''");
const QString kFormatPied = QStringLiteral("### ### ##0.00;-### ### ##0.00");

qreal mm(qreal x) {
    return x * rpt::kUnitsPerMm;
}

// A footer's sum of a column, started again after each print of its footer.
rpt::Sum* cumul(rpt::Band* b, const char* nom, const char* champ, qreal gauche, qreal largeur,
                const QFont& f) {
    auto* s = new rpt::Sum(b, QString::fromLatin1(nom), QString::fromLatin1(champ), kFormatPied);
    s->setFont(f);
    s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    s->setGeometry(mm(gauche), mm(2), mm(largeur), mm(5));
    return s;
}
} // namespace

TFrmETresoLivre::TFrmETresoLivre(QObject* owner, GenreTreso genre, bool noirEtBlanc, const QDate& debut,
                                 const QDate& fin, double recettes, double depenses, const QString& compte,
                                 const QString& libCompte, TDataSet& treso, bool pdf)
    : TFrmEListe(owner, QStringLiteral("QrTreso"), QStringLiteral("Livre de trésorerie"), pdf, noirEtBlanc,
                 QPageLayout::Portrait, QMarginsF(10, 10, 10, 10)),
      QrTreso(Etat()), Genre(genre), FDateDebut(debut), FDateFin(fin), FTotalRecettes(recettes),
      FTotalDepenses(depenses), FNomCompte(compte), FLibCompte(libCompte), treso_(&treso) {
    const bool tous = genre == GenreTreso::T1 || genre == GenreTreso::T2;
    const bool mois = genre == GenreTreso::T1 || genre == GenreTreso::T3;
    rpt::Band* h = bande(int(rpt::BandKind::PageHeader), QStringLiteral("PageHeaderBand1"), mm(9.3));
    h->setFrame(Qt::BottomEdge);
    h->setFramePen(QPen(Qt::black, 2));
    libelle(h, QStringLiteral("QrEntreprise"), {}, mm(2.3), mm(2), mm(150), mm(5), police(10));

    rpt::Band* t = bande(int(rpt::BandKind::Title), QStringLiteral("TitleBand1"), mm(15.9));
    libelle(t, QStringLiteral("QRLabel1"), QStringLiteral("Livre de Trésorerie"), mm(72), mm(0.5), mm(70),
            mm(6), police(14, true));
    libelle(t, QStringLiteral("LblBanque"),
            tous ? QStringLiteral("Tous les postes de trésorerie") : QString(), mm(2.6), mm(6.5), mm(150),
            mm(4.5), police(10));
    libelle(t, QStringLiteral("QRLabel2"), QStringLiteral("Période du"), mm(2.3), mm(11), mm(18), mm(4.5),
            police(10));
    libelle(t, QStringLiteral("QrDateDu"), {}, mm(21.2), mm(11), mm(20), mm(4.5), police(10));
    libelle(t, QStringLiteral("QRLabel3"), QStringLiteral("au"), mm(41.3), mm(11), mm(5), mm(4.5),
            police(10));
    libelle(t, QStringLiteral("QrDateAu"), {}, mm(46.6), mm(11), mm(20), mm(4.5), police(10));

    if (tous)
        groupe(QStringLiteral("Compte"), QStringLiteral("NUM_BANQUE"), true, false);
    if (mois)
        groupe(QStringLiteral("Mois"), QStringLiteral("MOIS_LIBAN"), false, true);
    else {
        rpt::Band* c = bande(int(rpt::BandKind::ColumnHeader), QStringLiteral("ColumnHeaderBand1"), mm(6.5));
        const QFont g = police(10, true);
        libelle(c, QStringLiteral("QRLabel4"), QStringLiteral("Date"), mm(2.3), mm(1), mm(20), mm(4.5), g);
        libelle(c, QStringLiteral("QRLabel5"), QStringLiteral("Nature"), mm(22.8), mm(1), mm(60), mm(4.5), g);
        libelle(c, QStringLiteral("QRLabel6"), QStringLiteral("Recette"), mm(123.4), mm(1), mm(19.8), mm(4.5),
                g, Qt::AlignHCenter);
        libelle(c, QStringLiteral("QRLabel7"), QStringLiteral("Dépense"), mm(144.9), mm(1), mm(22.5), mm(4.5),
                g, Qt::AlignHCenter);
        libelle(c, QStringLiteral("QRLabel8"), QStringLiteral("Solde"), mm(169.3), mm(1), mm(18.9), mm(4.5),
                g, Qt::AlignHCenter);
    }

    rpt::Band* d = bande(int(rpt::BandKind::Detail), QStringLiteral("QRBand3"), mm(6));
    const QFont f = police(9);
    donnee(d, QStringLiteral("QRDBText1"), QStringLiteral("RC_DATE"), mm(2.6), mm(0.5), mm(19), mm(5), f,
           Qt::AlignLeft, QStringLiteral("dd/mm/yyyy"));
    donnee(d, QStringLiteral("QRDBText2"), QStringLiteral("RC_NATURE"), mm(22.8), mm(0.5), mm(98.2), mm(5),
           f);
    donnee(d, QStringLiteral("QRDBText3"), QStringLiteral("RECETTE"), mm(123), mm(0.5), mm(19.8), mm(5), f,
           Qt::AlignRight, kFormatMouvement);
    donnee(d, QStringLiteral("QRDBText4"), QStringLiteral("DEPENSE"), mm(144.9), mm(0.5), mm(22.5), mm(5), f,
           Qt::AlignRight, kFormatMouvement);
    donnee(d, QStringLiteral("QRDBText5"), QStringLiteral("SOLDE"), mm(169.3), mm(0.5), mm(18.9), mm(5), f,
           Qt::AlignRight, kFormatTreso);
    d->setBeforePrint([this](rpt::Band&, bool&) {
        // QRBand3BeforePrint: the balance in red below 0, in green-yellow otherwise.
        const double solde = Genre == GenreTreso::T1 ? FTotalRecettes - FTotalDepenses
                                                     : treso_->FieldByName(QStringLiteral("SOLDE")).AsFloat();
        D("QRDBText5")
            ->setColor(FNoirEtBlanc ? QColor(Qt::black)
                       : solde < 0  ? QColor(Qt::red)
                                    : QColor(0xCC, 0xDB, 0x46));
    });

    rpt::Band* s = bande(int(rpt::BandKind::Summary), QStringLiteral("SummaryBand1"), mm(16.2));
    libelle(s, QStringLiteral("LblInit"), QStringLiteral("Montant initial sur la période"), mm(62.5), mm(1),
            mm(58), mm(5), police(11), Qt::AlignRight);
    for (const auto& [nom, gauche] :
         {std::pair{"LblMontantInitRec", 119.1}, std::pair{"LblMontantInitDep", 144.9},
          std::pair{"LblSoldeInit", 169.3}})
        libelle(s, QString::fromLatin1(nom), {}, mm(gauche), mm(1),
                mm(gauche < 120   ? 23.7
                   : gauche < 150 ? 22.5
                                  : 18.9),
                mm(5), police(10), Qt::AlignRight);
    libelle(s, QStringLiteral("QRLabel9"), QStringLiteral("TOTAL TRESORERIE"), mm(67.5), mm(8), mm(50), mm(6),
            police(12, true), Qt::AlignRight);
    for (const auto& [nom, gauche] :
         {std::pair{"LblRecette", 119.1}, std::pair{"LblDepense", 144.9}, std::pair{"LblSolde", 169.3}})
        libelle(s, QString::fromLatin1(nom), {}, mm(gauche), mm(8),
                mm(gauche < 120   ? 23.7
                   : gauche < 150 ? 22.5
                                  : 18.9),
                mm(6), police(10, true), Qt::AlignRight);
    pied(mm(9.3), {mm(2), mm(120), mm(131), mm(152), mm(164), mm(169)});
    lignes(treso);
}

void TFrmETresoLivre::groupe(const QString& nom, const QString& cle, bool nouvellePage, bool mois) {
    rpt::Band* h =
        bande(int(rpt::BandKind::GroupHeader), QStringLiteral("QRGroup") + nom, mm(mois ? 12.2 : 10.6));
    h->setGroupKeyField(cle);
    h->setForceNewPage(nouvellePage);
    h->setReprintOnNewPage(mois);
    const QString entete = QStringLiteral("LblEntete") + nom;
    libelle(h, entete, {}, mm(2.6), mm(1), mm(150), mm(5), police(mois ? 10 : 12, true));
    if (mois) {
        const QFont g = police(10, true);
        libelle(h, QStringLiteral("LblDate") + nom, QStringLiteral("Date"), mm(2.3), mm(7), mm(20), mm(4.5),
                g);
        libelle(h, QStringLiteral("LblNature") + nom, QStringLiteral("Nature"), mm(22.8), mm(7), mm(60),
                mm(4.5), g);
        libelle(h, QStringLiteral("LblRecette") + nom, QStringLiteral("Recette"), mm(123.4), mm(7), mm(19.8),
                mm(4.5), g, Qt::AlignHCenter);
        libelle(h, QStringLiteral("LblDepense") + nom, QStringLiteral("Dépense"), mm(144.9), mm(7), mm(22.5),
                mm(4.5), g, Qt::AlignHCenter);
        libelle(h, QStringLiteral("LblSolde") + nom, QStringLiteral("Solde"), mm(169.3), mm(7), mm(18.9),
                mm(4.5), g, Qt::AlignHCenter);
    }
    h->setBeforePrint([this, entete, mois](rpt::Band&, bool&) {
        L(entete.toLatin1().constData())
            ->setText(
                mois ? treso_->FieldByName(QStringLiteral("MOIS_LIB")).AsString() + QStringLiteral(" - ") +
                           treso_->FieldByName(QStringLiteral("ANNEE")).AsString()
                     : treso_->FieldByName(QStringLiteral("RBA_NOM")).AsString() + QStringLiteral(" - ") +
                           treso_->FieldByName(QStringLiteral("RBA_LIB")).AsString());
    });
    rpt::Band* p =
        bande(int(rpt::BandKind::GroupFooter), QStringLiteral("QRPied") + nom, mm(mois ? 9.3 : 10.6));
    h->setFooter(p);
    p->setFrame(Qt::BottomEdge);
    p->setFramePen(QPen(Qt::black, mois ? 1 : 2));
    p->setKeepTogether(mois);
    const QString total = QStringLiteral("LblTotal") + nom;
    libelle(p, total, {}, mm(mois ? 62.5 : 14.9), mm(2), mm(mois ? 58 : 104), mm(5), police(10, true),
            Qt::AlignRight);
    const QFont fi = police(10, true, true);
    rpt::Sum* r = cumul(p, ("QRExprRec" + nom).toLatin1().constData(), "RECETTE", mois ? 123.4 : 119.1,
                        mois ? 19.8 : 23.7, fi);
    rpt::Sum* d = cumul(p, ("QRExprDep" + nom).toLatin1().constData(), "DEPENSE", 144.9, 22.5, fi);
    const QString solde = QStringLiteral("LblSoldeGroupe") + nom;
    libelle(p, solde, {}, mm(169.3), mm(2), mm(18.9), mm(5), fi, Qt::AlignRight);
    p->setBeforePrint([this, total, solde, mois, r, d](rpt::Band&, bool&) {
        L(total.toLatin1().constData())
            ->setText(
                QStringLiteral("TOTAL : ") +
                (mois ? treso_->FieldByName(QStringLiteral("MOIS_LIB")).AsString() + QStringLiteral(" - ") +
                            treso_->FieldByName(QStringLiteral("ANNEE")).AsString()
                      : treso_->FieldByName(QStringLiteral("RBA_NOM")).AsString() + QStringLiteral(" - ") +
                            treso_->FieldByName(QStringLiteral("RBA_LIB")).AsString()));
        L(solde.toLatin1().constData())
            ->setText(core::formatFloat(kFormatPied, SoldeGroupe(r->value(), d->value())));
    });
}

void TFrmETresoLivre::remplir() {
    if (Genre == GenreTreso::T3 || Genre == GenreTreso::T4)
        L("LblBanque")->setText(FNomCompte + QStringLiteral(" - ") + FLibCompte);
    L("QrEntreprise")->setText(ParamEnt ? ParamEnt->EntRaisoc() : QString());
    L("QrDateDu")->setText(FDateDebut.toString(QStringLiteral("dd/MM/yyyy")));
    L("QrDateAu")->setText(FDateFin.toString(QStringLiteral("dd/MM/yyyy")));
    const bool initial = ParamEdt && ParamEdt->ImpInitCa();
    double ca = 0, dep = 0;
    if (initial) {
        const QDateTime deb(FDateDebut, QTime(0, 0)), fin(FDateFin, QTime(0, 0));
        const auto r = Bdd::CALCUL_CA_INIT(
            {.DATE_DEB = deb, .DATE_FIN = fin, .ENTITE_RAISOC = QStringLiteral("TOUTES")});
        ca = r.MNT_CA_INIT_BIENS + r.MNT_CA_INIT_SERV;
        dep = Bdd::CALCUL_CA_INIT_DEP(
                  {.DATE_DEB = deb, .DATE_FIN = fin, .ENTITE_RAISOC = QStringLiteral("TOUTES")})
                  .MNT_CA_INIT_DEP;
    }
    for (const char* n : {"LblInit", "LblMontantInitRec", "LblMontantInitDep", "LblSoldeInit"})
        L(n)->setVisible(initial);
    L("LblMontantInitRec")->setText(core::formatFloat(kFormatTreso, ca));
    L("LblMontantInitDep")->setText(core::formatFloat(kFormatTreso, dep));
    L("LblSoldeInit")->setText(core::formatFloat(kFormatTreso, ca - dep));
    L("LblRecette")->setText(core::formatFloat(kFormatTreso, ca + FTotalRecettes));
    L("LblDepense")->setText(core::formatFloat(kFormatTreso, dep + FTotalDepenses));
    L("LblSolde")->setText(core::formatFloat(kFormatTreso, (ca + FTotalRecettes) - (dep + FTotalDepenses)));
}

TFrmETreso::TFrmETreso(QObject* owner, const QDate& debut, const QDate& fin, double recettes, double depenses,
                       double solde, bool noirEtBlanc, TDataSet& treso)
    : TFrmETreso(owner, debut, fin, recettes, depenses, solde, noirEtBlanc, treso, false) {}
TFrmETreso::TFrmETreso(QObject* owner, const QDate& debut, const QDate& fin, double recettes, double depenses,
                       double solde, bool noirEtBlanc, TDataSet& treso, bool pdf)
    : TFrmETresoLivre(owner, GenreTreso::T1, noirEtBlanc, debut, fin, recettes, depenses, {}, {}, treso, pdf),
      FSoldeFinal(solde) {}
TFrmETresoPDF::TFrmETresoPDF(QObject* owner, const QDate& debut, const QDate& fin, double recettes,
                             double depenses, double solde, bool noirEtBlanc, TDataSet& treso)
    : TFrmETreso(owner, debut, fin, recettes, depenses, solde, noirEtBlanc, treso, true) {}
TFrmETreso_2::TFrmETreso_2(QObject* owner, bool noirEtBlanc, const QDate& debut, const QDate& fin,
                           double recettes, double depenses, TDataSet& treso)
    : TFrmETresoLivre(owner, GenreTreso::T2, noirEtBlanc, debut, fin, recettes, depenses, {}, {}, treso,
                      false) {}
TFrmETreso_3::TFrmETreso_3(QObject* owner, bool noirEtBlanc, const QDate& debut, const QDate& fin,
                           double recettes, double depenses, const QString& compte, const QString& libelle,
                           TDataSet& treso)
    : TFrmETresoLivre(owner, GenreTreso::T3, noirEtBlanc, debut, fin, recettes, depenses, compte, libelle,
                      treso, false) {}
TFrmETreso_4::TFrmETreso_4(QObject* owner, bool noirEtBlanc, const QDate& debut, const QDate& fin,
                           double recettes, double depenses, const QString& compte, const QString& libelle,
                           TDataSet& treso)
    : TFrmETresoLivre(owner, GenreTreso::T4, noirEtBlanc, debut, fin, recettes, depenses, compte, libelle,
                      treso, false) {}

LivreTresoConstruit CreerLivreTreso(const TMdTreso& md, const QString& compte, const QString& libelle,
                                    bool sousTotaux, bool noirEtBlanc, const QDate& debut, const QDate& fin) {
    TDataSet& cds = *md.CdsTreso;
    if (compte == QLatin1String("Tous")) {
        if (sousTotaux)
            return {std::make_unique<TFrmETreso>(nullptr, debut, fin, md.TotalRecettes, md.TotalDepenses,
                                                 md.SoldeFinal(), noirEtBlanc, cds),
                    QStringLiteral("T1")};
        return {std::make_unique<TFrmETreso_2>(nullptr, noirEtBlanc, debut, fin, md.TotalRecettes,
                                               md.TotalDepenses, cds),
                QStringLiteral("T2")};
    }
    if (sousTotaux)
        return {std::make_unique<TFrmETreso_3>(nullptr, noirEtBlanc, debut, fin, md.TotalRecettesCompte,
                                               md.TotalDepensesCompte, compte, libelle, cds),
                QStringLiteral("T3")};
    return {std::make_unique<TFrmETreso_4>(nullptr, noirEtBlanc, debut, fin, md.TotalRecettesCompte,
                                           md.TotalDepensesCompte, compte, libelle, cds),
            QStringLiteral("T4")};
}

QString NomFichierTreso(const QString& code, const QString& compte, const QDate& debut, const QDate& fin) {
    const QString periode = debut.toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('-') +
                            fin.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".pdf");
    if (code == QLatin1String("T1"))
        return QStringLiteral("Tresorerie.pdf-") + periode;
    if (code == QLatin1String("T2"))
        return QStringLiteral("Tresorerie-") + periode;
    return QStringLiteral("Tresorerie-") + compte + QLatin1Char('-') + periode;
}

void InstallerEtatsTreso() {
    const auto nom = [](const TValeursEtat& v) {
        return NomFichierTreso(v.CodeEtat, v.Texte, v.DateDebut.date(), v.DateFin.date());
    };
    EnregistrerEtatPdf(QStringLiteral("T1"),
                       {NomFichierEtat::Unique, nom, [](QObject* owner, const TValeursEtat& v, bool nb) {
                            const auto* p = std::any_cast<TDataSet*>(&v.Donnees);
                            if (!p || !*p)
                                return EditionConstruite{};
                            auto e = std::make_unique<TFrmETresoPDF>(owner, v.DateDebut.date(),
                                                                     v.DateFin.date(), v.TotalRecettes,
                                                                     v.TotalDepenses, v.SoldeFinal, nb, **p);
                            rpt::Report* r = e->Etat();
                            return EditionConstruite{std::move(e), r};
                        }});
    // The other three export the book being previewed as it stands.
    for (const char* code : {"T2", "T3", "T4"})
        EnregistrerEtatPdf(QString::fromLatin1(code),
                           {NomFichierEtat::Unique, nom, [](QObject*, const TValeursEtat& v, bool) {
                                return EditionConstruite{nullptr, v.Apercu};
                            }});
}
