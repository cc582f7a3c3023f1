/*
 * Shows the outstanding invoices with three totals aligned under their grid columns. The
 * constructor builds the widgets, ties each total label to a field and connects the signals,
 * without loading anything. Showing the window or changing the entity leads to Charger, which
 * takes the rows and totals from the data module in one call, formats the totals and then updates
 * the navigation buttons. Column widths are set separately, after the load, each time the window
 * is shown.
 */
#include "payments/ui/FListeReglement.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/Bouton.h"
#include "common/ui/LigneTotaux.h"
#include "common/ui/RelierGarde.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/core/LargeursColonnes.h"
#include "payments/core/MListeReglement.h"
#include "platform/context/ApplicationContext.h"
#include "platform/core/NumberPicture.h"
#include "sales/core/CommandesListe.h"
#include "settings/objects/TParamGeneraux.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The label starts without text and is filled by Charger. Right alignment keeps the decimals of
// the figures lined up with the amounts above, and the parent widget owns the label.
QLabel* lrTotal(QWidget* parent, const char* nom) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(nom));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(100);
    return l;
}
} // namespace

TFrmListeReglement::TFrmListeReglement(QWidget* parent) : TForm(parent), md_(new TMdListeReglement(this)) {
    setObjectName(QStringLiteral("FrmListeReglement"));
    setWindowTitle(QStringLiteral("Liste des règlements en attente"));
    // The widths given here are starting values; ReglerColonnes applies the ones that depend on
    // the settings when the window is shown.
    DbgFD = CreerGrille(this, "DbgFD", md_->DsFactures,
                        {{QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 80},
                         {QStringLiteral("DF_NUM"), QStringLiteral("N° Facture"), {}, 130},
                         {QStringLiteral("DF_TYPE_LIB"), QStringLiteral("Type"), {}, 70},
                         {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 220},
                         {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison sociale"), {}, 220},
                         {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 80},
                         {QStringLiteral("DF_DEJA_REGLE"), QStringLiteral("Réglé"), {}, 80},
                         {QStringLiteral("DF_RESTE"), QStringLiteral("En attente"), {}, 80}});
    LblTotMontant = lrTotal(this, "LblTotMontant");
    LblTotRegle = lrTotal(this, "LblTotRegle");
    LblTotReste = lrTotal(this, "LblTotReste");
    const ChoixEntite entite = CreerChoixEntite(this);
    LblEntite = entite.libelle;
    CbEntite = entite.choix;

    // The four button members below are only shortcuts to the buttons held by navigation_, so
    // enabling or disabling them is left to EtatNavigation.
    navigation_ = NavigationListe(this, md_->TblFactures, [this] { EtatNavigation(); });
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();

    // Each label is attached to a column by field name. The names must match those given to the
    // grid above: renaming DF_RESTE in one place only would leave its total without its column.
    auto* totaux = new LigneTotaux(DbgFD, QStringLiteral("Totaux"), this);
    totaux->Ajouter(LblTotMontant, QStringLiteral("DF_MONTANT"));
    totaux->Ajouter(LblTotRegle, QStringLiteral("DF_DEJA_REGLE"));
    totaux->Ajouter(LblTotReste, QStringLiteral("DF_RESTE"));
    auto* bas = new QHBoxLayout;
    navigation_.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addLayout(entite.ligne);
    l->addWidget(DbgFD, 1);
    l->addWidget(totaux);
    l->addLayout(bas);

    // Connected once the entity list is ready, so that its preparation does not start a load
    // before the window is shown.
    connect(CbEntite, &QComboBox::currentIndexChanged, this, Garde([this] { Charger(); }));
    connect(DbgFD->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatNavigation(); });
    // This covers a click on the current row, for which the row-change signal above stays silent.
    connect(DbgFD, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    resize(1000, 520);
}

TFrmListeReglement::~TFrmListeReglement() = default;

void TFrmListeReglement::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Loading at each show rather than in the constructor means a window hidden and shown again
    // reads the current data.
    Charger();
    ReglerColonnes();
}

void TFrmListeReglement::ReglerColonnes() {
    // The list kind picks the set of widths, then the invoice number length and the reference
    // option adjust it. With no settings loaded, the && stops before the call and the option is
    // taken as off.
    AppliquerLargeurs(DbgFD, LargeursColonnes(ListeCreances::AttentePaiement, LongueurNumeroFactures(),
                                              ParamGene && ParamGene->SaisieReference()));
}

void TFrmListeReglement::Charger() {
    const TMdListeReglement::Totaux t = md_->OuvrirAttente(WExercice, CbEntite->currentText());
    // The three parts of the picture are for positive, negative and zero amounts, in that order,
    // so a zero total has its own short form, 0.00.
    const QString format = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    LblTotMontant->setText(core::formatFloat(format, t.montant));
    LblTotRegle->setText(core::formatFloat(format, t.regle));
    LblTotReste->setText(core::formatFloat(format, t.reste));
    // This comes last because the buttons depend on the rows just loaded: a change of entity may
    // leave a different number of them, or none.
    EtatNavigation();
}

void TFrmListeReglement::EtatNavigation() {
    navigation_.Etat(md_->TblFactures);
}
