/*
 * Builds the window around one data module and keeps its three displays in step: the grid rows,
 * the total under them and the navigation buttons. The constructor only creates and wires the
 * widgets; the rows are asked for when the window is shown, then again whenever the entity choice
 * changes. Both paths go through ChargerFactures, which ends by refreshing the buttons. Every way
 * of closing that reaches done also calls the dashboard refresh.
 */
#include "payments/ui/FListeAttVal.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "payments/core/LargeursColonnes.h"
#include "payments/core/MListeAttVal.h"
#include "payments/ui/ChampsPaiements.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"
#include "sales/core/CommandesListe.h"
#include "settings/objects/TParamGeneraux.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmListeAttVal::TFrmListeAttVal(QWidget* parent) : TForm(parent), md_(new TMdListeAttVal(this)) {
    setObjectName(QStringLiteral("FrmListeAttVal"));
    setWindowTitle(QStringLiteral("Liste des factures en attente de validation"));
    // The flag belongs to the shared application context, so building this window discards
    // whatever value an earlier screen left in it, even before anything is shown.
    AppContext.principale.WMajTdB = false;
    DbgFactures = CreerGrille(this, "DbgFactures", md_->DsFactures,
                              {{QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 80},
                               {QStringLiteral("DF_NUM"), QStringLiteral("N° Facture"), {}, 130},
                               {QStringLiteral("DF_TYPE_LIB"), QStringLiteral("Type"), {}, 70},
                               {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 330},
                               {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison sociale"), {}, 210},
                               {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 80}});
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    LblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblTotal->setMinimumWidth(100);
    const ChoixEntite entite = CreerChoixEntite(this);
    LblEntite = entite.libelle;
    CbEntite = entite.choix;

    navigation_ = NavigationListe(this, md_->TblFactures, [this] { EtatNavigation(); });
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34)
                    .gris();

    auto* total = new QHBoxLayout;
    total->addStretch();
    auto* lt = new QLabel(QStringLiteral("Total"), this);
    lt->setObjectName(QStringLiteral("LblLibTotal"));
    total->addWidget(lt);
    total->addWidget(LblTotal);
    auto* bas = new QHBoxLayout;
    navigation_.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addLayout(entite.ligne);
    l->addWidget(DbgFactures, 1);
    l->addLayout(total);
    l->addLayout(bas);

    // Wired after CreerChoixEntite has prepared the list, so preparing it loads nothing; the first
    // load belongs to showEvent.
    connect(CbEntite, &QComboBox::currentIndexChanged, this, Garde([this] { ChargerFactures(); }));
    // A Qt view gets a new selection model when its model is replaced, so this connection holds
    // only while the grid keeps the model it has now.
    connect(DbgFactures->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatNavigation(); });
    // A click on the row that is already current raises no currentRowChanged, so clicks refresh
    // the buttons as well.
    connect(DbgFactures, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    resize(960, 520);
}

TFrmListeAttVal::~TFrmListeAttVal() = default;

// Qt also sends this event when a minimised window is restored, and the event's origin is not
// tested, so the list is read again then too.
void TFrmListeAttVal::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    ChargerFactures();
    ReglerColonnes();
}

// The base class closes the window first; the dashboard call comes after, so it does not hold up
// the closing.
void TFrmListeAttVal::done(int r) {
    TForm::done(r);
    RafraichirTableauBordSiModifie();
}

void TFrmListeAttVal::ChargerFactures() {
    // One call reads the list and returns its total, so both answer to the same year and entity.
    // The entity is passed as the displayed text, not as an index.
    const double total = md_->Charger(WExercice, CbEntite->currentText());
    LblTotal->setText(core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;0.00"), total));
    EtatNavigation();
}

void TFrmListeAttVal::ReglerColonnes() {
    // The null test must stay on the left: without loaded settings the reference option counts as
    // off instead of being read through a null pointer.
    AppliquerLargeurs(DbgFactures, LargeursColonnes(ListeCreances::AttenteValidation, LongueurNumeroFactures(),
                                                    ParamGene && ParamGene->SaisieReference()));
}

void TFrmListeAttVal::EtatNavigation() {
    navigation_.Etat(md_->TblFactures);
}
