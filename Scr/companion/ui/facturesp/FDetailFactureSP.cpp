#include "companion/ui/facturesp/FDetailFactureSP.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/RelierGarde.h"
#include "companion/ui/ImagesCompagnon.h"
#include "companion/ui/UHeritage.h"
#include "companion/ui/facturesp/FModInterSP.h"
#include "personalservices/ui/FDetailFactureSP.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

QLabel* titrePanneau(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QLatin1String(nom));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("QLabel { background: rgb(245, 245, 245); padding: 6px; }"));
    return l;
}

// The widths the side menu gives or takes back: "Désignation" 140, "Nom" and "Prénom" 70 each.
constexpr int kColonneDesignation = 1;
constexpr int kColonneNom = 1;
constexpr int kColonnePrenom = 2;

} // namespace

TFrmDetailFactureSP::TFrmDetailFactureSP(QWidget* owner, const QString& client, const QString& numero,
                                         const QString& type, const QDate& date, bool visu)
    : TFenetreSaisie(owner), Client(client), NumFact(numero), TypeDF(type), DateFacture(date), Visu(visu),
      md_(new TMdDetailFactureSP({numero, type, client, date}, this, Programme::BrevalisSAP)) {
    setObjectName(QStringLiteral("FrmDetailFactureSP"));
    Titre(QStringLiteral("Détail de la facture"));
    Menu({{ActFermer}});
    ActFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    EchapFerme(Fermeture::Reject);

    const Qt::Alignment droite = Qt::AlignRight | Qt::AlignVCenter;
    DbgDetailFacture =
        CreerGrille(Contenu(), "DbgDetailFacture", md_->DsLigneDF,
                    {{QStringLiteral("ART_CODE"), QStringLiteral("Prestation"), {}, 87},
                     {QStringLiteral("ART_LIBCOURT"), QStringLiteral("Désignation"), {}, 200},
                     {QStringLiteral("ART_QTE"), QStringLiteral("Quantité"), droite, 72},
                     {QStringLiteral("UNITE"), QStringLiteral("Unité"), {}, 56},
                     {QStringLiteral("ART_PU"), QStringLiteral("Prix. Unit."), droite, 80},
                     {QStringLiteral("DF_MNT_LIG"), QStringLiteral("Total brut"), droite, 80},
                     {QStringLiteral("DF_TYPE_REMISE"), QStringLiteral("Remise"), {}, 72},
                     {QStringLiteral("DF_REMISE"), QStringLiteral("Montant"), droite, 72},
                     {QStringLiteral("DF_MNT_LIG_TTC"), QStringLiteral("Total remisé"), droite, 92}});
    DbgDetailFacture->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgDetailFacture->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgListe =
        CreerGrille(Contenu(), "DbgListe", md_->DsInterventions,
                    {{QStringLiteral("INT_CODE"), QStringLiteral("Intervenant"), {}, 88},
                     {QStringLiteral("NOM"), QStringLiteral("Nom"), {}, 195},
                     {QStringLiteral("PRENOM"), QStringLiteral("Prénom"), {}, 160},
                     {QStringLiteral("DATE_PRESTA_DEBUT"), QStringLiteral("Début prestation"), {}, 130},
                     {QStringLiteral("DATE_PRESTA"), QStringLiteral("Fin prestation"), {}, 115},
                     {QStringLiteral("INT_DUREE"), QStringLiteral("Durée"), droite, 94}});

    BoutonsNavigation::Options nav = OptionsNavigation();
    Navigation = BoutonsNavigation::Creer(
        Contenu(), md_->TblInterventions, [this] { EtatInterventions(); }, nav);
    nav.noms = {QStringLiteral("BtnFirstFacture"), QStringLiteral("BtnPriorFacture"),
                QStringLiteral("BtnNextFacture"), QStringLiteral("BtnLastFacture")};
    // the same aqua arrows under their own names
    nav.forme = [noms = nav.noms](QPushButton* b) {
        const int i = int(std::find(noms.begin(), noms.end(), b->objectName()) - noms.begin());
        b->setText(QString());
        b->setIcon(ImageAqua(i));
    };
    NavigationLignes = BoutonsNavigation::Creer(
        Contenu(), md_->TblLigneDF, [this] { NavigationLignes.Etat(md_->TblLigneDF); }, nav);

    auto* l = new QVBoxLayout(Contenu());
    l->setContentsMargins(12, 12, 12, 12);
    l->addWidget(
        titrePanneau(Contenu(), "PnlTitreLignes", QStringLiteral("Détails des lignes de la facture")));
    l->addWidget(DbgDetailFacture, 1);
    auto* barreLignes = new QHBoxLayout;
    barreLignes->addStretch();
    NavigationLignes.AjouterA(barreLignes);
    l->addLayout(barreLignes);
    l->addWidget(titrePanneau(Contenu(), "PnlTitreInterventions",
                              QStringLiteral("Liste des interventions associées à la ligne de facture")));
    l->addWidget(DbgListe, 1);
    auto* barre = new QHBoxLayout;
    barre->addStretch();
    Navigation.AjouterA(barre);
    l->addLayout(barre);
    resize(1080, 600);

    RelierGarde(ActFermer, &QAction::triggered, this, [this] { ActFermerExecute(); });
    md_->EtatInterventions = [this] { EtatInterventions(); };
    md_->MontrerControle = [this](const QString& nom) {
        QWidget* editeur =
            FrmModInterSP_M ? static_cast<QWidget*>(FrmModInterSP_M.data()) : FrmModInterSP.data();
        if (QWidget* w = editeur ? editeur->findChild<QWidget*>(nom) : nullptr)
            w->setFocus();
    };
}

TFrmDetailFactureSP::~TFrmDetailFactureSP() {
    md_->EtatInterventions = nullptr;
    md_->MontrerControle = nullptr;
    DbgDetailFacture->setModel(nullptr);
    DbgListe->setModel(nullptr);
}

void TFrmDetailFactureSP::showEvent(QShowEvent* e) {
    TFenetreSaisie::showEvent(e);
    if (!premier_)
        return;
    premier_ = false;
    lblTitle->setText(QStringLiteral("Détail de la facture ") + NumFact);
    BtnFermeture = false;
    // Standing on the first line reads its interventions, the automatic one written when it has
    // none, even when the invoice is only looked at.
    Garde([this] {
        md_->Ouvrir();
        NavigationLignes.Etat(md_->TblLigneDF);
        EtatInterventions();
    })();
}

void TFrmDetailFactureSP::EtatInterventions() {
    Navigation.Etat(md_->TblInterventions);
}

void TFrmDetailFactureSP::imgMenuClick() {
    const bool ouvert = SV->Ouvert();
    TFenetreSaisie::imgMenuClick();
    const int large = LargeurMenuEcran(this);
    const int demi = large / 2;
    const int sens = ouvert ? 1 : -1; // closing the menu widens the columns
    DbgDetailFacture->setColumnWidth(kColonneDesignation,
                                     DbgDetailFacture->columnWidth(kColonneDesignation) + sens * large);
    DbgListe->setColumnWidth(kColonneNom, DbgListe->columnWidth(kColonneNom) + sens * demi);
    DbgListe->setColumnWidth(kColonnePrenom, DbgListe->columnWidth(kColonnePrenom) + sens * demi);
}

bool TFrmDetailFactureSP::ControleOK() {
    return ControlerDetailFactureSP(this, *md_, Programme::BrevalisSAP);
}

void TFrmDetailFactureSP::ActFermerExecute() {
    BtnFermeture = true;
    if (!ControleOK() && !MessageDlgInfoAsk(kQuestionFermerErreursGestion, QString())) {
        BtnFermeture = false;
        return;
    }
    TFenetreSaisie::reject();
}

void TFrmDetailFactureSP::reject() {
    if (BtnFermeture) {
        TFenetreSaisie::reject();
        return;
    }
    bool fermer = false;
    // a check that cannot write its log keeps the window open, its error shown
    Garde([&] { fermer = ControleOK() || MessageDlgInfoAsk(kQuestionFermerSansCorriger, QString()); })();
    if (fermer)
        TFenetreSaisie::reject();
}

void TFrmDetailFactureSP::ModifierIntervention() {
    const TDataSet& i = *md_->TblInterventions;
    if (!i.Active() || i.IsEmpty())
        return;
    struct Fin {
        TFrmDetailFactureSP* f;
        ~Fin() {
            f->md_->FinEditeur();
            f->EtatInterventions();
        }
    } fin{this};
    if (md_->Modifier() == EditeurIntervention::Mensuel)
        CreerFicheSelect(FrmModInterSP_M, [this] { return new TFrmModInterSP_M(*md_, this); });
    else
        CreerFicheSelect(FrmModInterSP, [this] { return new TFrmModInterSP(*md_, this); });
}

void InstallerDetailFactureSP() {
    EnregistrerOuvreur<FactureSAPChoisie>(
        Ouvreurs::DetailFactureSP, [](QWidget* parent, FactureSAPChoisie* f) {
            if (!f || f->numero.isEmpty())
                return;
            QPointer<TFrmDetailFactureSP> fenetre;
            CreerFicheSelect(fenetre, [&] {
                return new TFrmDetailFactureSP(parent, f->client, f->numero, f->type, f->date, f->visu);
            });
        });
}

} // namespace sap
