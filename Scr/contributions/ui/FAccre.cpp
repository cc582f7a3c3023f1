#include "contributions/ui/FAccre.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/FormOpener.h"
#include "contributions/core/MAccre.h"
#include "contributions/ui/FAjoutModACCRE.h"
#include "platform/os/Clock.h"
#include "platform/ui/DataAware.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TEntreprise.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

QPointer<TFrmAccre> FrmAccre;

namespace {

std::vector<DatasetTableModel::Column> colonnesAccre(int periodes) {
    std::vector<DatasetTableModel::Column> c{
        {QStringLiteral("ANNEE"), QStringLiteral("Année"), Qt::AlignCenter, 50}};
    for (int p = 1; p <= periodes; ++p) {
        const QString n = QString::number(p);
        // The first period's contribution columns end with a point, the others not.
        const QString cotis = p == 1 ? QStringLiteral("Tx. Cotis.") : QStringLiteral("Tx. Cotis");
        c.push_back({"BIENS_TX_COT_" + n, "Marchandises\n" + cotis, {}, 79});
        c.push_back({"BIENS_TX_IMP_" + n, QStringLiteral("Marchandises\nTx. Imp *"), {}, 79});
        c.push_back({"SERV_TX_COT_" + n, "Services\n" + cotis, {}, 79});
        c.push_back({"SERV_TX_IMP_" + n, QStringLiteral("Services\nTx. Imp *"), {}, 79});
    }
    return c;
}

QString dateAccre(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrmAccreBase::TFrmAccreBase(TMdAccreBase* md, const QString& nom, const QStringList& periodes,
                             QWidget* parent)
    : TFrmListeAnnuelle(md,
                        {nom, QStringLiteral("Taux de cotisations (ACRE) liés à votre activité déclarée"),
                         periodes.size() > 1 ? QSize(1010, 560) : QSize(800, 520)},
                        parent) {
    auto* bandeau = new QHBoxLayout;
    for (int i = 0; i < periodes.size(); ++i) {
        auto* panneau = new QFrame(this);
        panneau->setObjectName(QStringLiteral("PnlPeriode%1").arg(i + 1));
        panneau->setFrameShape(QFrame::StyledPanel);
        auto* l = new QVBoxLayout(panneau);
        auto* titre = new QLabel(periodes[i], panneau);
        titre->setObjectName(QStringLiteral("LblTitrePeriode%1").arg(i + 1));
        titre->setAlignment(Qt::AlignCenter);
        QFont gras = titre->font();
        gras.setBold(true);
        titre->setFont(gras);
        auto* dates = new QLabel(panneau);
        dates->setObjectName(QStringLiteral("LblPeriode%1").arg(i + 1));
        dates->setAlignment(Qt::AlignCenter);
        l->addWidget(titre);
        l->addWidget(dates);
        LblPeriodes << dates;
        bandeau->addWidget(panneau);
    }
    Contenu()->addLayout(bandeau);
    QTableView* grille = CreerGrille(
        QStringLiteral("GrdAccre"), colonnesAccre(int(periodes.size())),
        QStringLiteral("Liste des taux de l'ACCRE selon les années - Utiliser la molette de la souris ou les "
                       "boutons pour naviguer dans la grille"));
    Contenu()->addWidget(grille, 1);
    // The window is as wide as every column of every period, so that the grid never scrolls
    // sideways.
    int colonnes = 0;
    for (int c = 0; c < grille->horizontalHeader()->count(); ++c)
        colonnes += grille->horizontalHeader()->sectionSize(c);
    const QMargins marges = layout()->contentsMargins();
    const int largeur = colonnes + grille->verticalScrollBar()->sizeHint().width() +
                        2 * grille->frameWidth() + marges.left() + marges.right() + 4;
    if (largeur > width())
        setFixedSize(largeur, height());
    Contenu()->addWidget(
        Note(QStringLiteral("LblNote1"),
             QStringLiteral("N.B. : Les dates affichées sont calculées par rapport à votre date de "
                            "début d'activité")));
    Contenu()->addWidget(
        Note(QStringLiteral("LblNote2"),
             QStringLiteral("* Taux applicable en cas de prélèvement libératoire de l'impôt")));

    BtnValeursDefaut = new QPushButton(QStringLiteral("Valeurs par défaut"), this);
    BtnValeursDefaut->setObjectName(QStringLiteral("BtnValeursDefaut"));
    BtnValeursDefaut->setAutoDefault(false);
    BtnValeursDefaut->setMinimumWidth(150);
    // Beside the other actions, before "Fermer".
    if (auto* bas = qobject_cast<QHBoxLayout*>(layout()->itemAt(1)->layout()))
        bas->insertWidget(bas->indexOf(BtnFermer), BtnValeursDefaut);
    connect(BtnValeursDefaut, &QPushButton::clicked, this, [this] {
        DataAware::Guarded([this] {
            if (!MessageDlgInfoAsk(
                    QStringLiteral(
                        "Confirmez-vous le positionnement des valeurs par défaut pour les taux de l'ACRE ?"),
                    {}))
                return;
            MdAccre()->ValeursDefaut();
        });
        EtatNavigation();
        EtatBoutons();
    });
    setTabOrder(grille, BtnCreer);
    setTabOrder(BtnCreer, BtnModifier);
    setTabOrder(BtnModifier, BtnSupprimer);
    setTabOrder(BtnSupprimer, BtnValeursDefaut);
    setTabOrder(BtnValeursDefaut, BtnFermer);
}

TMdAccreBase* TFrmAccreBase::MdAccre() const {
    return static_cast<TMdAccreBase*>(Md());
}

void TFrmAccreBase::OuvrirListe() {
    ColorerBoutonSurvol(BtnValeursDefaut, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    Md()->Rouvrir();
    // The first opening of an empty table writes the defaults of the company's activity.
    if (Md()->Vide())
        MdAccre()->ValeursDefaut();
    AfficherPeriodes();
}

void TFrmAccreBase::AfficherPeriodes() {
    const std::vector<QDate> fins = MdAccre()->FinsPeriodes();
    QDate debut = ParamEnt ? ParamEnt->DtDebutAct().date() : QDate();
    for (size_t i = 0; i < fins.size() && i < size_t(LblPeriodes.size()); ++i) {
        LblPeriodes[qsizetype(i)]->setText(QStringLiteral("Du ") + dateAccre(debut) + QStringLiteral(" au ") +
                                           dateAccre(fins[i]));
        debut = fins[i].addDays(1);
    }
    if (!fins.empty() && fins.back().isValid() && fins.back().addDays(1) <= Clock::today())
        MessageDlgInfo(QStringLiteral("Votre droit au bénéfice de l'ACCRE a expiré au ") +
                       dateAccre(fins.back()) +
                       QStringLiteral(" , vous êtes désormais soumis au taux plein"));
}

void TFrmAccreBase::EtatBoutons() {
    TFrmListeAnnuelle::EtatBoutons();
    const bool supprimable = !Md()->Vide() && TexteChamp(*Md()->Qr, "SUPP_POSSIBLE") != QLatin1String("F");
    BtnSupprimer->setEnabled(supprimable);
    ActSupprimer->setEnabled(supprimable);
}

void TFrmAccreBase::Supprimer() {
    TDataSet& qr = *Md()->Qr;
    if (TexteChamp(qr, "SUPP_POSSIBLE") == QLatin1String("F")) {
        MessageDlgErreur(QStringLiteral("Cette année est liée au paramétrage d'Brevalis ME, <B> Suppression "
                                        "Impossible </B>"));
        return;
    }
    SupprimerAnneeSansDocuments(QStringLiteral(
        "Confirmez-vous la suppression des taux de cotisations et d'impostions pour l'année "));
}

TFrmAccre::TFrmAccre(QWidget* parent)
    : TFrmAccreBase(new TMdAccre, QStringLiteral("FrmAccre"),
                    {QStringLiteral("Première période"), QStringLiteral("Seconde période"),
                     QStringLiteral("Troisième période")},
                    parent) {}

void TFrmAccre::OuvrirDialogue() {
    CreerFicheSelect(FrmAjoutModACCRE, [this] { return new TFrmAjoutModACCRE(MdAccre()); });
}
