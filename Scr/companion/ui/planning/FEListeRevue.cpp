#include "companion/ui/planning/FEListeRevue.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFonts.h"
#include "printing/ui/FEditionOther.h"

namespace sap {

namespace {

const QString kSqlListe = QStringLiteral(
    "SELECT ID, CLI_CODE, CLI_RAISOC, ART_CODE, ART_LIBCOURT, INTERVENANT, DATE_PRESTA_DEBUT, DATE_PRESTA, "
    "INT_DUREE, TX_HORAIRE, TOTAL_TTC, SELECTION, UNIT_J_H, "
    "IIF(SELECTION = 'T', INT_DUREE, 0) AS INT_DUREE_EDT, IIF(SELECTION = 'T', TOTAL_TTC, 0) AS "
    "TOTAL_TTC_EDT "
    "FROM SAP_DATA_FACT_TEMP ORDER BY CLI_RAISOC, CLI_CODE, ART_CODE, TX_HORAIRE, DATE_PRESTA, ID");
const QString kPictureNombre = QStringLiteral("### ### ##0.00;-### ### ##0.00;0.00");
const QString kPictureMonnaie = QStringLiteral("### ### ##0.00 €;-### ### ##0.00 €;0.00 €");

QFont lrPolice(qreal points, bool gras = false) {
    return rpt::reportFont(QStringLiteral("Segoe UI"), points, gras);
}

rpt::Label* lrLibelle(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h, qreal l,
                      qreal ht, const QFont& f, Qt::Alignment a = Qt::AlignLeft) {
    auto* e = new rpt::Label(b, nom, texte);
    e->setFont(f);
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    return e;
}

// A date, with its time when it has one (an appointment's own).
QString lrMoment(const QVariant& v) {
    const QDateTime d =
        v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime(v.toDate(), QTime(0, 0));
    if (!d.isValid())
        return {};
    return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                   : d.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

struct Colonne {
    const char* nom;
    const char* titre;
    qreal gauche, largeur;
    Qt::Alignment alignement;
};
const Colonne kColonnes[] = {{"Prestation", "Prestation", 0, 138, Qt::AlignLeft},
                             {"Intervenant", "Intervenant", 140, 110, Qt::AlignLeft},
                             {"Debut", "Début", 252, 90, Qt::AlignLeft},
                             {"Fin", "Fin", 344, 90, Qt::AlignLeft},
                             {"Duree", "Durée", 436, 48, Qt::AlignRight},
                             {"Tarif", "Tarif", 486, 60, Qt::AlignRight},
                             {"Total", "Total", 548, 66, Qt::AlignRight},
                             {"Selection", "Sélection", 616, 50, Qt::AlignHCenter},
                             {"Forfait", "Forfait", 668, 50, Qt::AlignHCenter}};

} // namespace

TFrmEListeRevue::TFrmEListeRevue(QObject* owner, const QDate& debut, const QDate& fin) : QObject(owner) {
    setObjectName(QStringLiteral("FrmEListeRevue"));
    QrSAPDataFactTemp = new TSQuery(this);
    QrSAPDataFactTemp->setObjectName(QStringLiteral("QrSAPDataFactTemp"));
    QrSAPDataFactTemp->SetSQL(kSqlListe);
    QrSAPDataFactTemp->Open();
    TSQuery* q = QrSAPDataFactTemp;

    frxListe = new rpt::Report(this);
    frxListe->setObjectName(QStringLiteral("frxListe"));
    frxListe->setTitle(QStringLiteral("Rendez-vous à facturer"));
    frxListe->setPageSize(QPageSize(QPageSize::A4));
    frxListe->setMargins(QMarginsF(10, 10, 10, 10));
    frxListe->setPrintIfEmpty(false);
    source_ = std::make_unique<rpt::DataSetRowSource>(*QrSAPDataFactTemp);
    frxListe->setRowSource(source_.get());
    const qreal largeur = frxListe->bandWidth();

    rpt::Band* titre = frxListe->addBand(rpt::BandKind::Title, QStringLiteral("BandTitre"));
    titre->setHeight(52);
    lrLibelle(titre, QStringLiteral("LblTitre"),
              QStringLiteral("Liste des rendez-vous facturables sur la période"), 0, 0, largeur, 26,
              lrPolice(14, true), Qt::AlignHCenter);
    lrLibelle(titre, QStringLiteral("LblPeriode"),
              QStringLiteral("Période : ") + debut.toString(QStringLiteral("dd/MM/yyyy")) +
                  QStringLiteral(" au ") + fin.toString(QStringLiteral("dd/MM/yyyy")),
              0, 28, largeur, 20, lrPolice(10), Qt::AlignHCenter);
    rpt::Band* entete = frxListe->addBand(rpt::BandKind::ColumnHeader, QStringLiteral("BandColonnes"));
    entete->setHeight(20);
    entete->setFrame(Qt::BottomEdge);
    for (const Colonne& c : kColonnes)
        lrLibelle(entete, QStringLiteral("LblCol") + QLatin1String(c.nom), QString::fromUtf8(c.titre),
                  c.gauche, 0, c.largeur, 20, lrPolice(8, true), c.alignement);

    rpt::Band* client = frxListe->addBand(rpt::BandKind::GroupHeader, QStringLiteral("BandClient"));
    client->setHeight(22);
    client->setGroupKeyField(QStringLiteral("CLI_CODE"));
    lrLibelle(client, QStringLiteral("MemoClient"), {}, 0, 2, largeur, 18, lrPolice(10, true))
        ->setOnPrint([q](QString& t) { t = QStringLiteral("Client : ") + TexteChamp(*q, "CLI_RAISOC"); });
    client->setBeforePrint([this](rpt::Band&, bool&) { grise_ = false; });

    rpt::Band* d = frxListe->addBand(rpt::BandKind::Detail, QStringLiteral("MasterData"));
    d->setHeight(18);
    d->setBeforePrint([this](rpt::Band& b, bool&) {
        b.setBackground(grise_ ? QColor(240, 240, 240) : QColor());
        grise_ = !grise_;
    });
    const QFont f = lrPolice(8);
    const auto texte = [&](int i, std::function<QString()> valeur) {
        const Colonne& c = kColonnes[i];
        lrLibelle(d, QStringLiteral("Memo") + QLatin1String(c.nom), {}, c.gauche, 1, c.largeur, 16, f,
                  c.alignement)
            ->setOnPrint([valeur](QString& t) { t = valeur(); });
    };
    texte(0, [q] { return TexteChamp(*q, "ART_LIBCOURT"); });
    texte(1, [q] { return TexteChamp(*q, "INTERVENANT"); });
    texte(2, [q] { return lrMoment(q->FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).Value()); });
    texte(3, [q] { return lrMoment(q->FieldByName(QStringLiteral("DATE_PRESTA")).Value()); });
    const auto nombre = [&](int i, const char* champ, const QString& image) {
        const Colonne& c = kColonnes[i];
        auto* e = new rpt::DataText(d, QStringLiteral("Memo") + QLatin1String(c.nom),
                                    QString::fromLatin1(champ), image);
        e->setFont(f);
        e->setAlignment(c.alignement | Qt::AlignVCenter);
        e->setGeometry(c.gauche, 1, c.largeur, 16);
    };
    nombre(4, "INT_DUREE", kPictureNombre);
    nombre(5, "TX_HORAIRE", kPictureMonnaie);
    nombre(6, "TOTAL_TTC", kPictureMonnaie);
    texte(7, [q] {
        return TexteChamp(*q, "SELECTION") == QLatin1String("T") ? QStringLiteral("X") : QString();
    });
    texte(8, [q] {
        return q->FieldByName(QStringLiteral("UNIT_J_H")).AsInteger() == 2 ? QStringLiteral("X") : QString();
    });

    // the selected rows' durations and totals, per client and for the period
    const auto totaux = [&](rpt::Band* b, const char* suffixe, const QString& legende, bool remettre) {
        b->setHeight(20);
        b->setFrame(Qt::TopEdge);
        lrLibelle(b, QStringLiteral("LblTotal") + QLatin1String(suffixe), legende, 140, 2, 270, 16,
                  lrPolice(8, true), Qt::AlignRight);
        for (const auto& [champ, colonne] : {std::pair{"INT_DUREE_EDT", 4}, std::pair{"TOTAL_TTC_EDT", 6}}) {
            const Colonne& c = kColonnes[colonne];
            auto* s = new rpt::Sum(b, QStringLiteral("Sum") + QLatin1String(champ) + QLatin1String(suffixe),
                                   QString::fromLatin1(champ), kPictureNombre, remettre);
            s->setFont(lrPolice(8, true));
            s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            s->setGeometry(c.gauche - 20, 2, c.largeur + 20, 16);
        }
    };
    rpt::Band* pied = frxListe->addBand(rpt::BandKind::GroupFooter, QStringLiteral("FooterClient"));
    client->setFooter(pied);
    pied->setKeepTogether(true);
    totaux(pied, "Client", QStringLiteral("Total sélection client :"), true);
    rpt::Band* resume = frxListe->addBand(rpt::BandKind::Summary, QStringLiteral("BandTotal"));
    resume->setKeepTogether(true);
    totaux(resume, "Periode", QStringLiteral("Total sélection à facturer :"), false);

    rpt::Band* p = frxListe->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooter"));
    p->setHeight(20);
    auto* page = new rpt::SysData(p, QStringLiteral("SysPage"), rpt::SysDataKind::PageNumber,
                                  QStringLiteral("Made with love by Brevalis - Page "));
    page->setFont(lrPolice(8));
    page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->setGeometry(0, 2, largeur, 16);
}

TFrmEListeRevue::~TFrmEListeRevue() = default;

void InstallerEtatRevue() {
    EnregistrerEtatPdf(kCodeEtatRevue,
                       {NomFichierEtat::Unique,
                        [](const TValeursEtat&) { return QStringLiteral("Rendez-vous à facturer.pdf"); },
                        [](QObject* owner, const TValeursEtat& v, bool) {
                            auto etat = std::make_unique<TFrmEListeRevue>(owner, v.DateDebut.date(),
                                                                          v.DateFin.date());
                            rpt::Report* r = etat->frxListe;
                            return EditionConstruite{std::move(etat), r};
                        }});
}

} // namespace sap
