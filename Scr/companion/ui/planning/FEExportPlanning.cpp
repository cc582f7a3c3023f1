#include "companion/ui/planning/FEExportPlanning.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "companion/core/planning/ExportPlanning.h"
#include "companion/ui/planning/GrillePlanning.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportFonts.h"

#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QSaveFile>

namespace sap {

namespace {

constexpr quint32 kTheme = 7697867;              // red 203, green 117, blue 117
const QColor kTurquoise = QColor(163, 201, 199); // the days' and the totals' bands

QFont epPolice(qreal pixels, bool gras = false, const QString& famille = QStringLiteral("Segoe UI")) {
    return rpt::reportFont(famille, pixels * 72.0 / 96.0, gras);
}

rpt::Label* epLibelle(rpt::Band* b, const QString& nom, const QString& texte, qreal g, qreal h, qreal l,
                      qreal ht, const QFont& f, const QColor& couleur = Qt::black,
                      Qt::Alignment a = Qt::AlignLeft) {
    auto* e = new rpt::Label(b, nom, texte);
    e->setFont(f);
    e->setColor(couleur);
    e->setAlignment(a | Qt::AlignVCenter);
    e->setGeometry(g, h, l, ht);
    return e;
}

// The slots with all a list prints, in the order of "Par période" or of "Par client"; the
// weeks by their Monday, so that the last week of December comes after the others.
const QString kSqlDetail = QStringLiteral(
    "SELECT D.ID_PLAN AS ID_PLAN, I.INT_CODE, CAST(COALESCE(N.INT_PRENOM, '') || ' - ' || "
    "COALESCE(N.INT_NOM, '') "
    "AS VARCHAR(83)) AS INT_NOM_PRENOM, S.NUM_SEMAINE AS NUM_SEMAINE, S.DATE_DEBUT_SEM AS DATE_DEBUT_SEM, "
    "S.DATE_FIN_SEM AS DATE_FIN_SEM, D.DATE_PRESTATION AS DATE_PRESTATION, "
    "D.HEURE_DEBUT_PRESTATION AS HEURE_DEBUT_PRESTATION, "
    "D.HEURE_FIN_PRESTATION AS HEURE_FIN_PRESTATION, D.CLI_CODE, C.CLI_RAISOC, "
    "D.ART_CODE, "
    "A.ART_LIBCOURT, D.DUREE AS DUREE, D.TEMPS_PASSE AS TEMPS_PASSE, R.CLI_CODE AS ADR_CLIENT, R.CLI_ADR1, "
    "R.CLI_ADR2, R.CLI_LIEU_DIT, R.CLI_BP, "
    "R.CLI_CP, R.CLI_VILLE "
    "FROM SAP_PLANNING_DETAIL_DATES D "
    "JOIN SAP_PLANNING_SEMAINES S ON S.ID_PLAN = D.ID_PLAN AND S.NUM_SEMAINE = D.NUM_SEMAINE "
    "JOIN SAP_PLANNING_INTERVENANT I ON I.ID_PLAN = D.ID_PLAN "
    "LEFT JOIN INTERVENANT N ON N.INT_CODE = I.INT_CODE LEFT JOIN CLIENT C ON C.CLI_CODE = D.CLI_CODE "
    "LEFT JOIN ARTICLES A ON A.ART_CODE = D.ART_CODE LEFT JOIN CLI_ADR R ON R.CLI_CODE = D.CLI_CODE "
    "ORDER BY %1");

QString epHeure(const QVariant& v) {
    const QTime t = v.typeId() == QMetaType::QDateTime ? v.toDateTime().time() : v.toTime();
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
}

QString epDate(const QVariant& v) {
    const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

QString CheminListePlanning(const QDateTime& moment) {
    return WorkFolder::file(QStringLiteral("Planning_") +
                            moment.toString(QStringLiteral("dd-MM-yyyy-hh-mm-ss")) + QStringLiteral(".pdf"));
}

TFrmEExportPlanning::TFrmEExportPlanning(QObject* owner, bool parClient, bool coordonnees)
    : QObject(owner), coordonnees_(coordonnees) {
    setObjectName(QStringLiteral("FrmEExportPlanning"));
    QrDetail = new TSQuery(this);
    QrDetail->setObjectName(QStringLiteral("QrSAP_Planning_Detail_Dates"));
    QrDetail->SetSQL(kSqlDetail.arg(
        parClient ? QStringLiteral("D.ID_PLAN, D.CLI_CODE, S.DATE_DEBUT_SEM, D.DATE_PRESTATION, "
                                   "D.HEURE_DEBUT_PRESTATION, D.HEURE_FIN_PRESTATION")
                  : QStringLiteral("D.ID_PLAN, S.DATE_DEBUT_SEM, D.DATE_PRESTATION, "
                                   "D.HEURE_DEBUT_PRESTATION, D.HEURE_FIN_PRESTATION, "
                                   "D.CLI_CODE")));
    QrDetail->Open();
    frxReport = new rpt::Report(this);
    frxReport->setObjectName(parClient ? QStringLiteral("frxReport1") : QStringLiteral("frxReport"));
    frxReport->setTitle(QStringLiteral("Planning intervenant"));
    frxReport->setPageSize(QPageSize(QPageSize::A4));
    frxReport->setOrientation(QPageLayout::Portrait);
    frxReport->setMargins(QMarginsF(10, 10, 10, 10));
    frxReport->setPrintIfEmpty(false);
    source_ = std::make_unique<rpt::DataSetRowSource>(*QrDetail);
    frxReport->setRowSource(source_.get());

    // the worker, each on a new page
    rpt::Band* w = frxReport->addBand(rpt::BandKind::GroupHeader, QStringLiteral("BandIntervenant"));
    w->setHeight(20);
    w->setGroupKeyField(QStringLiteral("ID_PLAN"));
    w->setForceNewPage(true);
    epLibelle(w, QStringLiteral("LblIntervenant"), QStringLiteral("Intervenant :"), 8, 0, 88, 20,
              epPolice(13, true));
    auto* nom = new rpt::DataText(w, QStringLiteral("MemoIntervenant"), QStringLiteral("INT_NOM_PRENOM"));
    nom->setFont(epPolice(13, true));
    nom->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nom->setGeometry(96, 0, 600, 20);
    if (parClient)
        ConcevoirParClient();
    else
        ConcevoirParPeriode();

    rpt::Band* p = frxReport->addBand(rpt::BandKind::PageFooter, QStringLiteral("PageFooter"));
    p->setHeight(22);
    auto* regle = new rpt::Shape(p, QStringLiteral("LignePied"), rpt::Shape::HorizontalLine);
    regle->setGeometry(0, 0, frxReport->bandWidth(), 1);
    auto* page = new rpt::SysData(p, QStringLiteral("SysPage"), rpt::SysDataKind::PageNumber,
                                  QStringLiteral("Planning, made with love by Brevalis - Page "));
    page->setFont(epPolice(11, false, QStringLiteral("Arial")));
    page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    page->setGeometry(0, 3, frxReport->bandWidth(), 17);
}

TFrmEExportPlanning::~TFrmEExportPlanning() = default;

void TFrmEExportPlanning::ConcevoirParPeriode() {
    rpt::Report* r = frxReport;
    TSQuery* q = QrDetail;
    rpt::Band* s = r->addBand(rpt::BandKind::GroupHeader, QStringLiteral("BandSemaine"));
    s->setHeight(20);
    s->setGroupKey([q] {
        return QVariant(TexteChamp(*q, "ID_PLAN") + u'|' +
                        q->FieldByName(QStringLiteral("DATE_DEBUT_SEM")).AsString());
    });
    s->setBackground(rpt::fromTColor(kTheme));
    epLibelle(s, QStringLiteral("LblSemaine"), QStringLiteral("Semaine :"), 8, 0, 75, 20, epPolice(13, true),
              Qt::white);
    epLibelle(s, QStringLiteral("MemoNumSemaine"), {}, 83, 0, 24, 20, epPolice(13, true), Qt::white)
        ->setOnPrint([q](QString& t) { t = TexteChamp(*q, "NUM_SEMAINE"); });
    epLibelle(s, QStringLiteral("MemoDatesSemaine"), {}, 107, 0, 400, 20, epPolice(13, true), Qt::white)
        ->setOnPrint([q](QString& t) {
            t = QStringLiteral("( ") + epDate(q->FieldByName(QStringLiteral("DATE_DEBUT_SEM")).Value()) +
                QStringLiteral(" => ") + epDate(q->FieldByName(QStringLiteral("DATE_FIN_SEM")).Value()) +
                QStringLiteral(" )");
        });
    rpt::Band* j = r->addBand(rpt::BandKind::GroupHeader, QStringLiteral("BandJour"));
    j->setHeight(24);
    j->setGroupKey([q] {
        return QVariant(TexteChamp(*q, "ID_PLAN") + u'|' +
                        q->FieldByName(QStringLiteral("DATE_PRESTATION")).AsString());
    });
    j->setBackground(kTurquoise);
    epLibelle(j, QStringLiteral("MemoJour"), {}, 8, 0, 500, 24, epPolice(12))->setOnPrint([q](QString& t) {
        const QVariant v = q->FieldByName(QStringLiteral("DATE_PRESTATION")).Value();
        const QDate d = v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        t = QLocale(QLocale::French, QLocale::France).toString(d, QStringLiteral("ddd d MMMM yyyy"));
    });
    rpt::Band* d = r->addBand(rpt::BandKind::Detail, QStringLiteral("MasterData"));
    d->setHeight(64);
    epLibelle(d, QStringLiteral("MemoHoraire"), {}, 8, 4, 700, 18, epPolice(12, true))
        ->setOnPrint([q](QString& t) {
            t = epHeure(q->FieldByName(QStringLiteral("HEURE_DEBUT_PRESTATION")).Value()) +
                QStringLiteral(" => ") +
                epHeure(q->FieldByName(QStringLiteral("HEURE_FIN_PRESTATION")).Value()) +
                QStringLiteral(" (") + TexteChamp(*q, "TEMPS_PASSE") + u')';
        });
    epLibelle(d, QStringLiteral("LblClient"), QStringLiteral("Client :"), 32, 24, 72, 18, epPolice(12));
    epLibelle(d, QStringLiteral("MemoClient"), {}, 104, 24, 610, 18, epPolice(12))
        ->setOnPrint([this, q](QString& t) {
            t = TexteChamp(*q, "CLI_RAISOC");
            if (coordonnees_ && !TexteChamp(*q, "ADR_CLIENT").isEmpty())
                t += u' ' + AdresseExportPlanning(TexteChamp(*q, "CLI_ADR1"), TexteChamp(*q, "CLI_ADR2"),
                                                  TexteChamp(*q, "CLI_LIEU_DIT"), TexteChamp(*q, "CLI_BP"),
                                                  TexteChamp(*q, "CLI_CP"), TexteChamp(*q, "CLI_VILLE"));
        });
    epLibelle(d, QStringLiteral("LblActivite"), QStringLiteral("Activité :"), 32, 44, 72, 18, epPolice(12));
    auto* activite = new rpt::DataText(d, QStringLiteral("MemoActivite"), QStringLiteral("ART_LIBCOURT"));
    activite->setFont(epPolice(12));
    activite->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    activite->setGeometry(104, 44, 610, 18);
    auto* trait = new rpt::Shape(d, QStringLiteral("LigneDetail"), rpt::Shape::VerticalLine);
    trait->setGeometry(24, 24, 1, 36);
}

void TFrmEExportPlanning::ConcevoirParClient() {
    rpt::Report* r = frxReport;
    TSQuery* q = QrDetail;
    rpt::Band* c = r->addBand(rpt::BandKind::GroupHeader, QStringLiteral("BandClient"));
    c->setHeight(20);
    c->setGroupKey([q] { return QVariant(TexteChamp(*q, "ID_PLAN") + u'|' + TexteChamp(*q, "CLI_CODE")); });
    c->setBackground(rpt::fromTColor(kTheme));
    auto* nom = new rpt::DataText(c, QStringLiteral("MemoClient"), QStringLiteral("CLI_RAISOC"));
    nom->setFont(epPolice(13, true));
    nom->setColor(Qt::white);
    nom->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    nom->setGeometry(5, 0, 296, 20);
    epLibelle(c, QStringLiteral("MemoAdresse"), {}, 304, 0, 414, 20, epPolice(13, true), Qt::white)
        ->setOnPrint([this, q](QString& t) {
            t = coordonnees_ && !TexteChamp(*q, "ADR_CLIENT").isEmpty()
                    ? AdresseExportPlanning(TexteChamp(*q, "CLI_ADR1"), TexteChamp(*q, "CLI_ADR2"),
                                            TexteChamp(*q, "CLI_LIEU_DIT"), TexteChamp(*q, "CLI_BP"),
                                            TexteChamp(*q, "CLI_CP"), TexteChamp(*q, "CLI_VILLE"))
                    : QString();
        });
    rpt::Band* d = r->addBand(rpt::BandKind::Detail, QStringLiteral("MasterData"));
    d->setHeight(40);
    epLibelle(d, QStringLiteral("MemoHoraire"), {}, 20, 3, 690, 18, epPolice(12, true))
        ->setOnPrint([q](QString& t) {
            t = epDate(q->FieldByName(QStringLiteral("DATE_PRESTATION")).Value()) + QStringLiteral(" - ") +
                epHeure(q->FieldByName(QStringLiteral("HEURE_DEBUT_PRESTATION")).Value()) +
                QStringLiteral(" => ") +
                epHeure(q->FieldByName(QStringLiteral("HEURE_FIN_PRESTATION")).Value()) +
                QStringLiteral(" (") + TexteChamp(*q, "TEMPS_PASSE") + u')';
        });
    epLibelle(d, QStringLiteral("LblActivite"), QStringLiteral("Activité :"), 44, 21, 72, 18, epPolice(12));
    auto* activite = new rpt::DataText(d, QStringLiteral("MemoActivite"), QStringLiteral("ART_LIBCOURT"));
    activite->setFont(epPolice(12));
    activite->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    activite->setGeometry(116, 21, 598, 18);
    rpt::Band* f = r->addBand(rpt::BandKind::GroupFooter, QStringLiteral("FooterClient"));
    f->setHeight(20);
    f->setBackground(kTurquoise);
    f->setKeepTogether(true);
    c->setFooter(f);
    epLibelle(f, QStringLiteral("LblTempsTotal"), QStringLiteral("Temps total :"), 468, 0, 97, 20,
              epPolice(13, true), Qt::white);
    auto* total = new rpt::Sum(f, QStringLiteral("SumDuree"), QStringLiteral("DUREE"),
                               QStringLiteral("### ### ##0.00;-### ### ##0.00;0.00"));
    total->setFont(epPolice(13, true));
    total->setColor(Qt::white);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    total->setGeometry(565, 0, 80, 20);
    epLibelle(f, QStringLiteral("LblHeures"), QStringLiteral("heure(s)"), 648, 0, 70, 20, epPolice(13, true),
              Qt::white);
}

void EcrirePlanningPDF(const TGrillePlanning& grille, const QString& chemin) {
    // a grid of its own at a fixed width, whatever the window's
    TGrillePlanning copie;
    copie.setJours(grille.Premier(), grille.Jours());
    copie.setItems(grille.Items());
    const QSize taille(1100, copie.sizeHint().height());
    copie.resize(taille);
    // the grid drawn once, then each page shows the days' header and its share of the half-hours
    QPicture dessin;
    {
        QPainter pp(&dessin);
        copie.render(&pp);
    }
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly))
        throw rpt::EReportError(QStringLiteral("Impossible d'écrire le fichier %1").arg(chemin));
    {
        QPdfWriter pdf(&fichier);
        pdf.setTitle(QStringLiteral("Planning"));
        pdf.setCreator(QStringLiteral("Brevalis"));
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        pdf.setResolution(300);
        QPainter p(&pdf);
        const QRect zone = p.viewport();
        const double echelle = double(zone.width()) / taille.width();
        const int haut = int(zone.height() * 0.06), bas = int(zone.height() * 0.05);
        const int entete = TGrillePlanning::kHauteurEntete;
        // a picture plays back at its own size in inches: undo the ratio of the resolutions, so
        // that one pixel of the grid is one unit of the scale above
        const double retour = double(dessin.logicalDpiX()) / pdf.logicalDpiX();
        // as many whole half-hours as fit under the header
        const int hauteurSource = int((zone.height() - haut - bas) / echelle) - entete;
        const int parPage =
            std::max(1, hauteurSource / TGrillePlanning::kHauteurCase) * TGrillePlanning::kHauteurCase;
        QFont f(rpt::substituteFamily(QStringLiteral("Segoe UI")));
        int page = 1;
        for (int y = entete; y < taille.height(); y += parPage, ++page) {
            if (page > 1)
                pdf.newPage();
            f.setPointSizeF(12);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(0, 0, zone.width(), haut), Qt::AlignCenter, QStringLiteral("PLANNING"));
            const int h = std::min(parPage, taille.height() - y);
            p.save();
            p.translate(0, haut);
            p.scale(echelle, echelle);
            p.save();
            p.setClipRect(QRect(0, 0, taille.width(), entete));
            p.scale(retour, retour);
            p.drawPicture(0, 0, dessin);
            p.restore();
            p.setClipRect(QRect(0, entete, taille.width(), h));
            p.translate(0, entete - y);
            p.scale(retour, retour);
            p.drawPicture(0, 0, dessin);
            p.restore();
            f.setPointSizeF(9);
            f.setBold(false);
            p.setFont(f);
            p.drawText(QRect(0, zone.height() - bas, zone.width(), bas), Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(page));
        }
    }
    if (!fichier.commit())
        throw rpt::EReportError(QStringLiteral("Impossible d'écrire le fichier %1").arg(chemin));
}

} // namespace sap
