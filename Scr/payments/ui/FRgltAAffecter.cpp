#include "payments/ui/FRgltAAffecter.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/RelierGarde.h"
#include "payments/core/AffectationReglements.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/ComposantsModule.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kRaMontant = QStringLiteral("### ##0.00;-### ##0.00;0.00");

// The list of waiting payments: only "Montant à affecter" takes a value.
class RaModeleAffectation : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = DatasetTableModel::flags(index);
        const TField* champ = FieldAt(index.column());
        if (!champ || champ->FieldName() != QLatin1String("MNT_RGLT_AFF"))
            f &= ~Qt::ItemIsEditable;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        const TField* champ = FieldAt(index.column());
        if (role == Qt::DisplayRole && champ && champ->FieldName() == QLatin1String("TYPE_DF")) {
            const QString t = DatasetTableModel::data(index, role).toString();
            return t == QLatin1String("FA")   ? QStringLiteral("Facture")
                   : t == QLatin1String("AC") ? QStringLiteral("Acompte")
                                              : t;
        }
        return DatasetTableModel::data(index, role);
    }
};

QLabel* raLibelle(QWidget* parent, const char* nom, const QString& texte = {}) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}
} // namespace

TFrmRgltAAffecter::TFrmRgltAAffecter(QWidget* parent, TClientDataSet& recette, TClientDataSet& rglt, int mode,
                                     const QString& typeDoc, const QString& numAcompte,
                                     const QString& numFacture, const QString& cliCode)
    : TForm(parent), rglt_(rglt) {
    setObjectName(QStringLiteral("FrmRgltAAffecter"));
    setWindowTitle(QStringLiteral("Sélectionnez les règlements à affecter au paiement de cette facture"));
    if (!recette.Active())
        recette.CreateDataSet();
    aff_ = std::make_unique<TAffectationReglements>(
        recette, rglt, mode == 1 ? TAffectationReglements::Acompte : TAffectationReglements::Facture, typeDoc,
        numAcompte, numFacture, cliCode);
    aff_->SelectAcompteAAffecter = [this, cliCode](double montant) {
        return ::SelectAcompteAAffecter(cliCode, montant, this);
    };
    aff_->SelectAcompteAAffecter2 = [this, cliCode] { return ::SelectAcompteAAffecter2(cliCode, this); };
    aff_->Remplir();
    dsRglt_ = CreerSource(this, "DsRgltRecette", &rglt);

    const bool acompte = mode == 1;
    LblTitre = raLibelle(this, "LblTitre",
                         acompte ? QStringLiteral("<b>Encaissement de l'acompte</b>")
                                 : QStringLiteral("<b>Encaissement de la facture</b>"));
    LblClient =
        raLibelle(this, "LblClient",
                  QStringLiteral("Client : ") + TexteChamp(recette, "RC_CLI_CODE") + QStringLiteral(" - ") +
                      TexteChamp(recette, "CLI_RAISOC") + QStringLiteral("    Facture N° ") + numFacture);
    const auto montant = [&recette](const char* c) {
        return core::formatFloat(kRaMontant, recette.FieldByName(QString::fromLatin1(c)).AsFloat());
    };
    LblMontant = raLibelle(this, "LblMontant",
                           acompte ? QStringLiteral("Montant de l'acompte : ") + montant("RC_MONTANT")
                                   : QStringLiteral("Montant de la facture : ") + montant("MNT_TOT_FACT"));
    LblReste =
        raLibelle(this, "LblReste", QStringLiteral("Reste à régler sur facture : ") + montant("DF_RESTE"));
    LblReste->setVisible(!acompte);
    LblAide =
        raLibelle(this, "LblAide",
                  QStringLiteral("Saisir dans la colonne \"Montant à affecter\", le montant du réglement que "
                                 "vous souhaitez à affecter à cette facture."));
    LblAide->setWordWrap(true);

    GrdRglt = new QTableView(this);
    GrdRglt->setObjectName(QStringLiteral("GrdRglt"));
    GrdRglt->verticalHeader()->hide();
    GrdRglt->horizontalHeader()->setStretchLastSection(true);
    auto* modele = new RaModeleAffectation(dsRglt_, GrdRglt);
    modele->SetColumns({{QStringLiteral("RC_DATE"), QStringLiteral("Date paiement"), {}, 110},
                        {QStringLiteral("TYPE_DF"), QStringLiteral("Fact. / Acompte"), {}, 120},
                        {QStringLiteral("RC_MONTANT"), QStringLiteral("Montant règlement"), {}, 140},
                        {QStringLiteral("MNT_RGLT_AFF"), QStringLiteral("Montant à affecter"), {}, 140}});
    modele->SetEditable(true);
    modele->AttachView(GrdRglt);
    GrdRglt->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (const char* c : {"RC_MONTANT", "MNT_RGLT_AFF"})
        if (TField* f = rglt.FindField(QString::fromLatin1(c)))
            f->SetDisplayFormat(kRaMontant);

    BoutonsNavigation::Options options;
    options.noms = BoutonsNavigation::NomsFrancais();
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    navigation_ = BoutonsNavigation::Creer(
        this, &rglt, [this] { EtatNavigation(); }, options);
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Encaisser"))
                         .bulle(QStringLiteral("Valider l'encaissement de la facture"))
                         .taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();

    auto* bas = new QHBoxLayout;
    navigation_.AjouterA(bas);
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addWidget(LblTitre);
    l->addWidget(LblClient);
    l->addWidget(LblMontant);
    l->addWidget(LblReste);
    l->addWidget(LblAide);
    l->addWidget(GrdRglt, 1);
    l->addLayout(bas);
    setTabOrder(GrdRglt, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);

    connect(GrdRglt->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatNavigation(); });
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmRgltAAffecter::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    EtatNavigation();
    resize(620, 420);
}

TFrmRgltAAffecter::~TFrmRgltAAffecter() {
    // An amount typed and never posted goes with the screen.
    if (rglt_.Active())
        rglt_.Cancel();
}

void TFrmRgltAAffecter::EtatNavigation() {
    navigation_.Etat(&rglt_);
}

void TFrmRgltAAffecter::BtnEnregistrerClick() {
    switch (aff_->Encaisser()) {
    case TAffectationReglements::Resultat::Reste:
        GrdRglt->setFocus();
        return;
    case TAffectationReglements::Resultat::Ferme:
        reject();
        return;
    case TAffectationReglements::Resultat::Affecte:
        affecte_ = true;
        AppContext.principale.WMajTdB = true;
        accept();
        return;
    }
}

// --- the deposit pickers

TFrmAideAcptRgltNAff::TFrmAideAcptRgltNAff(const QString& cliCode, std::optional<double> montant,
                                           QWidget* parent)
    : TForm(parent), cliCode_(cliCode), montant_(montant) {
    setObjectName(montant ? QStringLiteral("FrmAideAcptRgltNAff") : QStringLiteral("FrmAideAcptRgltNAff2"));
    setWindowTitle(QStringLiteral("Sélection de l'acompte à affecter au réglement"));
    QrRechAcompte = CreerRequete(this, "QrRechAcompte", QString());
    auto* ds = CreerSource(this, "DsRechAcompte", QrRechAcompte);
    EdNumAcompte = new QLineEdit(this);
    EdNumAcompte->setObjectName(QStringLiteral("EdNumAcompte"));
    EdNumAcompte->setMaxLength(15);
    EdNumFacture = new QLineEdit(this);
    EdNumFacture->setObjectName(QStringLiteral("EdNumFacture"));
    EdNumFacture->setMaxLength(60);
    GrdAcomptes =
        CreerGrille(this, "GrdAcomptes", ds,
                    {{QStringLiteral("DF_NUM"), QStringLiteral("N° Acompte"), {}, 120},
                     {QStringLiteral("DF_FACT_ASS"), QStringLiteral("Référence facture associée"), {}, 200},
                     {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison sociale client"), {}, 180},
                     {QStringLiteral("DF_DATE_ACT"), QStringLiteral("Date"), {}, 90},
                     {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 90}});
    BoutonsNavigation::Options options;
    options.noms = BoutonsNavigation::NomsFrancais();
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    navigation_ = BoutonsNavigation::Creer(this, QrRechAcompte, [this] { EtatNavigation(); }, options);
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).taille(100, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(100, 34).gris();
    auto* filtres = new QHBoxLayout;
    filtres->addWidget(new QLabel(QStringLiteral("N° Acompte"), this));
    filtres->addWidget(EdNumAcompte);
    filtres->addWidget(new QLabel(QStringLiteral("Facture associée"), this));
    filtres->addWidget(EdNumFacture, 1);
    auto* boutons = new QHBoxLayout;
    navigation_.AjouterA(boutons);
    boutons->addStretch();
    boutons->addWidget(BtnValider);
    boutons->addWidget(BtnAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addLayout(filtres);
    l->addWidget(GrdAcomptes, 1);
    l->addLayout(boutons);
    connect(EdNumAcompte, &QLineEdit::textChanged, this, Garde([this] { FiltrerAcomptes(); }));
    connect(EdNumFacture, &QLineEdit::textChanged, this, Garde([this] { FiltrerAcomptes(); }));
    RelierGarde(BtnValider, &QPushButton::clicked, this, [this] { valider(); });
    connect(GrdAcomptes, &QTableView::doubleClicked, this, Garde([this] { valider(); }));
    connect(GrdAcomptes->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EtatNavigation(); });
    connect(GrdAcomptes, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(BtnAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    if (montant)
        EntreeValide([this] { valider(); }, [this](QWidget* f) { return f == GrdAcomptes; });
    EchapFerme(Fermeture::Reject);
    FiltrerAcomptes();
    resize(740, 400);
}

void TFrmAideAcptRgltNAff::FiltrerAcomptes() {
    OuvrirAcomptesAAffecter(*QrRechAcompte, cliCode_, montant_, EdNumAcompte->text(), EdNumFacture->text());
    QrRechAcompte->First();
    BtnValider->setEnabled(!QrRechAcompte->IsEmpty());
    EtatNavigation();
}

void TFrmAideAcptRgltNAff::EtatNavigation() {
    navigation_.Etat(QrRechAcompte);
}

void TFrmAideAcptRgltNAff::valider() {
    if (QrRechAcompte->IsEmpty())
        return;
    choisi_ = TexteChamp(*QrRechAcompte, "DF_NUM");
    accept();
}

QString SelectAcompteAAffecter(const QString& cliCode, double montant, QWidget* parent) {
    TFrmAideAcptRgltNAff f(cliCode, montant, parent);
    return f.exec() == QDialog::Accepted ? f.Choisi() : QString();
}

QString SelectAcompteAAffecter2(const QString& cliCode, QWidget* parent) {
    TFrmAideAcptRgltNAff f(cliCode, std::nullopt, parent);
    return f.exec() == QDialog::Accepted ? f.Choisi() : QString();
}
