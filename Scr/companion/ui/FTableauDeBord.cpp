#include "companion/ui/FTableauDeBord.h"

#include "common/ui/PlacementFenetres.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AxesGraphique.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/MTableauDeBordSAP.h"
#include "platform/data/DbTypes.h"
#include "platform/os/Clock.h"

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLegend>
#include <QShowEvent>
#include <QVBoxLayout>

namespace sap {
namespace {

const QColor tbAccent(0xCB, 0x75, 0x75);
const QColor tbVert(0xA3, 0xC9, 0xC7);

struct LigneChiffre {
    QLabel** label;
    const char* nom;
    const char* legende; // none: the panel's total, shown large
    const char* bulle = nullptr;
};

// One panel of key figures: its heading, its total large, then a caption and its figure per line.
QFrame* tbPanneau(QWidget* parent, const char* nom, const QString& titre, const QList<LigneChiffre>& lignes) {
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(nom));
    auto* g = new QGridLayout(p);
    g->setContentsMargins(12, 8, 12, 8);
    g->setVerticalSpacing(3);
    auto* t = new QLabel(titre, p);
    t->setObjectName(QStringLiteral("Lbl") + QLatin1String(nom).mid(3));
    QFont gras = t->font();
    gras.setBold(true);
    t->setFont(gras);
    g->addWidget(t, 0, 0, 1, 2);
    int ligne = 1;
    for (const LigneChiffre& l : lignes) {
        auto* valeur = new QLabel(p);
        valeur->setObjectName(QLatin1String(l.nom));
        valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (l.bulle)
            valeur->setToolTip(QString::fromUtf8(l.bulle));
        *l.label = valeur;
        if (!l.legende) {
            QFont grand = valeur->font();
            grand.setPointSizeF(grand.pointSizeF() * 1.8);
            grand.setBold(true);
            valeur->setFont(grand);
            g->addWidget(valeur, ligne, 0, 1, 2);
        } else {
            g->addWidget(new QLabel(QString::fromUtf8(l.legende), p), ligne, 0);
            g->addWidget(valeur, ligne, 1);
        }
        ++ligne;
    }
    g->setRowStretch(ligne, 1);
    g->setColumnStretch(0, 1);
    return p;
}

} // namespace

TFrmTableauDeBord::TFrmTableauDeBord(QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(new TMdTableauDeBord(this)) {
    setObjectName(QStringLiteral("FrmTableauDeBord"));
    setWindowTitle(QStringLiteral("Tableau de bord de mon activité"));
    lblTitle->setText(QStringLiteral("Tableau de bord de mon activité avance immédiate"));
    ActSuiviClients = CreerAction("ActSuiviClients", QStringLiteral("SUIVI CLIENTS"),
                                  QStringLiteral("icone-clients-black"));
    ActSuiviDP = CreerAction("ActSuiviDP", QStringLiteral("SUIVI DEMANDES PAIEMENT"),
                             QStringLiteral("icone-liste-black"));
    Menu({{ActSuiviClients, ActSuiviDP}, {ActFermer}});

    QWidget* c = Contenu();
    auto* corps = new QVBoxLayout(c);
    corps->setContentsMargins(14, 12, 14, 12);
    corps->setSpacing(12);
    auto* chiffres = new QHBoxLayout;
    chiffres->setSpacing(10);
    chiffres->addWidget(
        tbPanneau(c, "PnlChiffresCles", QStringLiteral("Demandes de paiements"),
                  {{&LblDdePaiement, "LblDdePaiement", nullptr},
                   {&LblDdePaiementMois, "LblDdePaiementMois", "Ce mois-ci"},
                   {&LblDdePaiementAttVal, "LblDdePaiementAttVal", "En att. de validation"},
                   {&LblDdePaiementPayee, "LblDdePaiementPayee", "Payées"},
                   {&LblDdePaiementRejetee, "LblDdePaiementRejetee", "Rejetées"},
                   {&LblDdePaiementIntegree, "LblDdePaiementIntegree", "Intégrée Urssaf"},
                   {&LblDdePaiementValidees, "LblDdePaiementValidees", "Validées par le particulier"}}),
        1);
    chiffres->addWidget(tbPanneau(c, "PnlChiffresCles1", QStringLiteral("Clients inscrits"),
                                  {{&LblClientsInscrits, "LblClientsInscrits", nullptr},
                                   {&LblClientsInscritsMois, "LblClientsInscritsMois", "inscrits ce mois-ci"},
                                   {&LblClients, "LblClients", "Clients"},
                                   {&LblPourcInscrits, "LblPourcInscrits", "% inscriptions"}}),
                        1);
    chiffres->addWidget(
        tbPanneau(c, "PnlChiffresCles3", QStringLiteral("CA mensuel"),
                  {{&LblCAMensuel, "LblCAMensuel", nullptr},
                   {&LblEvolCA, "LblEvolCA", "Evolution CA", "Evolution par rapport au mois précédent"},
                   {&LblCAAnnuel, "LblCAAnnuel", "CA annuel"}}),
        1);
    chiffres->addWidget(
        tbPanneau(c, "PnlChiffresClesFact", QStringLiteral("Factures"),
                  {{&LblFactures, "LblFactures", nullptr},
                   {&LblFacturesTransmisesMois, "LblFacturesTransmisesMois", "Transmises ce mois-ci"},
                   {&LblFacturesTransmisesTotal, "LblFacturesTransmisesTotal", "Transmises"},
                   {&LblPourcTransmises, "LblPourcTransmises", "% "}}),
        1);
    corps->addLayout(chiffres);

    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("CA (Période N / Période N-1)"));
    QFont titre(QStringLiteral("Segoe UI"), 9);
    chart->setTitleFont(titre);
    chart->setTitleBrush(QColor(0x73, 0x73, 0x73));
    chart->legend()->setVisible(true);
    chart->legend()->setFont(QFont(QStringLiteral("Segoe UI"), 7));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(10, 10, 10, 4));
    chart->setBackgroundPen(QPen(QColor(0xE0, 0xE0, 0xE0)));
    DBSuiviVentes = new QChartView(chart, c);
    DBSuiviVentes->setObjectName(QStringLiteral("DBSuiviVentes"));
    DBSuiviVentes->setRenderHint(QPainter::Antialiasing);
    DBSuiviVentes->setMinimumHeight(190);
    corps->addWidget(DBSuiviVentes, 1);

    const auto bientot = [] { MessageDlgInfo(QStringLiteral("Bientôt disponible")); };
    RelierGarde(ActSuiviClients, &QAction::triggered, this, bientot);
    RelierGarde(ActSuiviDP, &QAction::triggered, this, bientot);
    resize(1000, 600);
}

bool TFrmTableauDeBord::event(QEvent* e) {
    const bool traite = TFrmAjoutDataRef::event(e);
    // The figures widen their panels, and so the window, after its first showing placed it: back
    // within the screen when it grew past its edge.
    if (e->type() == QEvent::LayoutRequest && montre_ && !ZoneDisponible(this).contains(frameGeometry()))
        PlacerDansEcran(this);
    return traite;
}

void TFrmTableauDeBord::showEvent(QShowEvent* e) {
    TFrmAjoutDataRef::showEvent(e);
    if (!montre_ && !e->spontaneous()) {
        montre_ = true;
        DataAware::Guarded([this] { FormShow(); });
    }
}

void TFrmTableauDeBord::FormShow() {
    const QDate jour = Clock::today();
    const ChiffresTableauDeBord c = md_->ChiffresCles(jour);
    LblDdePaiement->setText(TexteNombreTdb(c.nbDdePaiement));
    LblDdePaiementMois->setText(TexteNombreTdb(c.nbDdePaiementMois));
    LblDdePaiementAttVal->setText(TexteNombreTdb(c.nbDdeAttVal));
    LblDdePaiementPayee->setText(TexteNombreTdb(c.nbDdePayee));
    LblDdePaiementRejetee->setText(TexteNombreTdb(c.nbDdeRejetee));
    LblDdePaiementIntegree->setText(TexteNombreTdb(c.nbDdeIntegree));
    LblDdePaiementValidees->setText(TexteNombreTdb(c.nbDdeValidee));
    LblClientsInscrits->setText(TexteNombreTdb(c.clientsInscrits));
    LblClientsInscritsMois->setText(TexteNombreTdb(c.clientsInscritsMois));
    LblClients->setText(TexteNombreTdb(c.clients));
    LblPourcInscrits->setText(TextePourcentTdb(c.pourcInscrits()));
    LblCAMensuel->setText(TexteEurosTdb(c.caMensuel));
    LblEvolCA->setText(TextePourcentTdb(c.caMensuelEvo));
    LblCAAnnuel->setText(TexteEurosTdb(c.caAnnuel));
    LblFactures->setText(TexteNombreTdb(c.factures));
    LblFacturesTransmisesMois->setText(TexteNombreTdb(c.facturesTransmisesMois));
    LblFacturesTransmisesTotal->setText(TexteNombreTdb(c.facturesTransmisesTotal));
    LblPourcTransmises->setText(TextePourcentTdb(c.pourcTransmises()));
    Graphique_A(jour);
}

void TFrmTableauDeBord::Graphique_A(const QDate& jour) {
    const QList<MoisSuiviAnnuel> mois = md_->SuiviAnnuel(jour);
    QChart* chart = DBSuiviVentes->chart();
    chart->removeAllSeries();
    chart->setTitle(
        QStringLiteral("Evolution du chiffre d'affaires \"Avance immédiate\" sur les 12 derniers mois"));
    auto* courant = new QBarSet(QStringLiteral("Période en cours"));
    auto* precedent = new QBarSet(QStringLiteral("Période précédente"));
    courant->setColor(tbAccent);
    precedent->setColor(tbVert);
    courant->setBorderColor(tbAccent);
    precedent->setBorderColor(tbVert);
    QStringList libelles;
    double maxi = 0;
    for (const MoisSuiviAnnuel& m : mois) {
        *courant << m.mntCa;
        *precedent << m.mntCaMoins1;
        libelles << m.moisAnnee;
        maxi = std::max({maxi, m.mntCa, m.mntCaMoins1});
    }
    auto* barres = new QBarSeries;
    barres->setObjectName(QStringLiteral("SeriesVentes"));
    barres->append(courant);
    barres->append(precedent);
    chart->addSeries(barres);
    AxesGraphique::De(chart)->Definir(libelles, 0, maxi, QStringLiteral("Mois/Année"));
}

void TFrmTableauDeBord::imgMenuClick() {
    BasculerMenuEtLargeur();
}

} // namespace sap
