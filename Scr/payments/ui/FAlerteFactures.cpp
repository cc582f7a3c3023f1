/*
 * Shows two read-out lists, overdue invoices above and expired quotes below, each with its own
 * navigation bar. The datasets come from the caller; the constructor opens them if needed and
 * formats their amounts before the grids are built on them. Row changes in either grid and moves
 * by the bars both end in EtatNavigation, which refreshes the two bars together. Printing uses a
 * third dataset, handed over untouched.
 */
#include "payments/ui/FAlerteFactures.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "payments/core/LargeursColonnes.h"
#include "payments/ui/ChampsPaiements.h"
#include "platform/data/ClientDataSet.h"
#include "printing/ui/EtatsListes.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Returns the dataset it was given, so that opening and formatting can happen inside the
// initializer list, before any grid reads the fields. A dataset already open keeps its rows.
TClientDataSet& afListe(TClientDataSet& cds) {
    if (!cds.Active())
        cds.Open();
    // Three sections, for positive, negative and zero amounts. The space groups the thousands, so
    // 1234.5 reads 1 234 followed by two decimals, and zero gets a plain form.
    const QString format = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    for (const char* c : {"DF_MONTANT", "DF_DEJA_REGLE", "DF_RESTE"})
        if (TField* f = cds.FindField(QString::fromLatin1(c)))
            f->SetDisplayFormat(format);
    return cds;
}
// The bold comes from QLabel detecting rich text, so texte must not contain markup characters such
// as "<".
QLabel* afTitre(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(QStringLiteral("<b>") + texte + QStringLiteral("</b>"), parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}
} // namespace

// The three datasets are kept by reference: they stay the caller's and must outlive the window.
TFrmAlerteFactures::TFrmAlerteFactures(TClientDataSet& factures, TClientDataSet& devis,
                                       TClientDataSet& impression, QWidget* parent)
    : TForm(parent), factures_(afListe(factures)), devis_(afListe(devis)), impression_(impression) {
    setObjectName(QStringLiteral("FrmAlerteFactures"));
    setWindowTitle(QStringLiteral("Liste des factures et des devis dont la date d'échéance est dépassée."));
    // The last number of each column is its starting width, which stays in force when
    // ReglerColonnes has no preferences to work from.
    DbgFactures = CreerGrille(this, "DbgFactures", CreerSource(this, "DsFactures", &factures),
                              {{QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 90},
                               {QStringLiteral("DF_NUM"), QStringLiteral("Numéro"), {}, 120},
                               {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 230},
                               {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 80},
                               {QStringLiteral("DF_DEJA_REGLE"), QStringLiteral("Réglé"), {}, 80},
                               {QStringLiteral("DF_RESTE"), QStringLiteral("En Att."), {}, 80},
                               {QStringLiteral("DF_DATE_ECHE"), QStringLiteral("Echéance"), {}, 100},
                               {QStringLiteral("NB_RELANCE"), QStringLiteral("Relance"), {}, 66},
                               {QStringLiteral("DATE_RELANCE"), QStringLiteral("Dernière le"), {}, 109}});
    DbgDevis = CreerGrille(this, "DbgDevis", CreerSource(this, "DsDevis", &devis),
                           {{QStringLiteral("DF_DATE"), QStringLiteral("Emis le..."), {}, 90},
                            {QStringLiteral("DF_NUM"), QStringLiteral("Numéro"), {}, 120},
                            {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale"), {}, 230},
                            {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 240},
                            {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 80},
                            {QStringLiteral("DF_DATE_ECHE"), QStringLiteral("Echéance"), {}, 90}});
    // The suffix goes into the button names, which keeps the two bars apart under the same parent
    // form.
    const auto navigation = [this](TDataSet* ds, const QString& suffixe) {
        BoutonsNavigation::Options o;
        o.noms = BoutonsNavigation::NomsFrancais(suffixe);
        o.bulles = BoutonsNavigation::BullesEnregistrement();
        return BoutonsNavigation::Creer(
            this, ds, [this] { EtatNavigation(); }, o);
    };
    navFactures_ = navigation(&factures, QStringLiteral("Fact"));
    navDevis_ = navigation(&devis, QStringLiteral("Devis"));
    BtnImprimer = Bouton(this, "BtnImprimer", QStringLiteral("Imprimer"))
                      .bulle(QStringLiteral("Imprimer les listes de factures & devis"))
                      .taille(110, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();

    auto* l = new QVBoxLayout(this);
    l->addWidget(
        afTitre(this, "LblFactures",
                QStringLiteral("LISTE DES FACTURES NON REGLEES DONT LA DATE D'ECHEANCE DU PAIEMENT EST "
                               "DEPASSEE")));
    // Both grids get stretch 1, so they share the spare height equally when the window is resized.
    l->addWidget(DbgFactures, 1);
    auto* nf = new QHBoxLayout;
    navFactures_.AjouterA(nf);
    nf->addStretch();
    l->addLayout(nf);
    l->addWidget(
        afTitre(this, "LblDevis", QStringLiteral("LISTE DES DEVIS AVEC UNE DATE DE VALIDITE DEPASSEE")));
    l->addWidget(DbgDevis, 1);
    auto* nd = new QHBoxLayout;
    navDevis_.AjouterA(nd);
    nd->addStretch();
    nd->addWidget(BtnImprimer);
    nd->addWidget(BtnFermer);
    l->addLayout(nd);

    // Catches moves made with the mouse or keyboard in a grid, which the bars would not see
    // otherwise. It must come after the grids are built, since a view gets a new selection model
    // with its model.
    for (QTableView* g : {DbgFactures, DbgDevis})
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { EtatNavigation(); });
    // Prints from the separate printing dataset, not from the two lists on screen.
    RelierGarde(BtnImprimer, &QPushButton::clicked, this,
                [this] { EditerAlerteFactures(this, impression_); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    // No row change has been signalled yet, so the bars' first state is set by hand.
    EtatNavigation();
    ReglerColonnes();
    resize(1040, 600);
}

void TFrmAlerteFactures::ReglerColonnes() {
    // Without loaded preferences the number lengths are unknown, and the grids keep the widths
    // they were created with.
    if (!ParamPref)
        return;
    AppliquerLargeurs(DbgFactures, LargeursColonnes(ListeCreances::FacturesEchues, ParamPref->LgNumFA(), false));
    // The quotes grid has a reference column, so its widths also depend on the reference setting,
    // taken as off when the general settings are not loaded. Invoices have no such column and pass
    // false.
    AppliquerLargeurs(DbgDevis, LargeursColonnes(ListeCreances::DevisEchus, ParamPref->LgNumDV(),
                                                 ParamGene && ParamGene->SaisieReference()));
}

// Refreshes both bars whichever list moved, so callers need not say which one it was.
void TFrmAlerteFactures::EtatNavigation() {
    navFactures_.Etat(&factures_);
    navDevis_.Etat(&devis_);
}
