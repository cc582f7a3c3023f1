/*
 * Shows the rows of a query handed in by the caller, in a grid with first, previous, next and last
 * buttons, without opening or running that query itself. The grid and the buttons work on the same
 * query, so a change of row leads to EtatNavigation, which sets the buttons from the query's
 * state. Escape and Fermer both reject the dialog.
 */
#include "payments/ui/FControleRecette.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "settings/core/ComposantsModule.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmControleRecette::TFrmControleRecette(TSQuery& resultat, QWidget* parent) : TForm(parent), q_(resultat) {
    setObjectName(QStringLiteral("FrmControleRecette"));
    setWindowTitle(
        QStringLiteral("Facture(s) en erreur lors du controle de cohérence entre montant de la facture "
                       "et le montant encaissé pour la facture"));
    TSQuery& q = q_;
    const QString montant = QStringLiteral("### ##0.00;-### ##0.00;0.00");
    // The test for an open query and the null test on FindField let the window be built over a
    // result without these columns.
    if (q.Active())
        for (const char* c : {"MNT_FACTURE", "MNT_RECETTE"})
            if (TField* f = q.FindField(QString::fromLatin1(c)))
                f->SetDisplayFormat(montant);
    ds_ = CreerSource(this, "DsControleCoherence", &q);
    // The widths add up to 905, which fits the 960 the window opens with.
    GrdCoherence =
        CreerGrille(this, "GrdCoherence", ds_,
                    {{QStringLiteral("DF_NUM"), QStringLiteral("Facture"), {}, 120},
                     {QStringLiteral("CLI_RAISOC"), QStringLiteral("Client"), {}, 200},
                     {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 170},
                     {QStringLiteral("DF_DATE"), QStringLiteral("Date facture"), {}, 90},
                     {QStringLiteral("DF_DATE_REGLEE"), QStringLiteral("Date règlement"), {}, 115},
                     {QStringLiteral("MNT_FACTURE"), QStringLiteral("Mnt. Facture"), {}, 100},
                     {QStringLiteral("MNT_RECETTE"), QStringLiteral("Montant Encaissé"), {}, 110}});
    LblMessage = new QLabel(QStringLiteral("Des erreurs ont été détectées, veuillez prendre contact avec "
                                           "l'assistance BREVALIS pour les résoudre"),
                            this);
    LblMessage->setObjectName(QStringLiteral("LblMessage"));
    LblMessage->setWordWrap(true);
    BoutonsNavigation::Options options;
    options.noms = BoutonsNavigation::NomsFrancais();
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    // The callback reads navigation_ when it is called, so it works on the member filled by this
    // assignment. The four public pointers are aliases of its buttons.
    navigation_ = BoutonsNavigation::Creer(
        this, &q, [this] { EtatNavigation(); }, options);
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    auto* bas = new QHBoxLayout;
    navigation_.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* l = new QVBoxLayout(this);
    l->addWidget(GrdCoherence, 1);
    l->addWidget(LblMessage);
    l->addLayout(bas);
    // A view gets a new selection model whenever its model is replaced, so this connection must
    // follow the grid's creation and the grid must keep its model.
    connect(GrdCoherence->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatNavigation(); });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    if (q.Active())
        q.First();
    // Sets the buttons for the starting row even if First moved nothing and no signal came.
    EtatNavigation();
    resize(960, 420);
}

void TFrmControleRecette::EtatNavigation() {
    navigation_.Etat(&q_);
}
