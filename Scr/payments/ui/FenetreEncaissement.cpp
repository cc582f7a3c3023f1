#include "payments/ui/FenetreEncaissement.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/Navigation.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FAjoutModBanque.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/ComposantsModule.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kMontantEncaissement = QStringLiteral("### ##0.00;-### ##0.00;0.00");

TClientDataSet& ouverte(TClientDataSet& cds) {
    if (!cds.Active())
        cds.CreateDataSet();
    return cds;
}
} // namespace

TFrmEncaissementBase::TFrmEncaissementBase(TClientDataSet& recette, TClientDataSet& avoirs, const Textes& t,
                                           QWidget* parent)
    : TForm(parent), recette_(ouverte(recette)), avoirs_(ouverte(avoirs)) {
    setObjectName(QString::fromLatin1(t.nom));
    setWindowTitle(t.titre);
    dsRecette_ = CreerSource(this, "DsRecette", &recette_);
    dsAvoir_ = CreerSource(this, "DsAvoir", &avoirs_);
    QrTypePaiement = CreerRequete(this, "QrTypePaiement",
                                  QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    QrBanque = CreerRequete(this, "QrBanque",
                            QStringLiteral("SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM"));
    auto* dsModes = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    auto* dsBanques = CreerSource(this, "DsBanque", QrBanque);

    LblClient = ControlesLies::libelle(this, "LblClient");
    LblFacture = ControlesLies::libelle(this, "LblFacture");
    LblReference = ControlesLies::libelle(this, "LblReference");
    LblNature = ControlesLies::libelle(this, "LblNature");
    LblNature->setWordWrap(true);
    LblMntFacture = ControlesLies::montant(this, "LblMntFacture", 110);
    LblMntAcompte = ControlesLies::montant(this, "LblMntAcompte", 110);
    LblReste = ControlesLies::montant(this, "LblReste", 110);

    EdDatePaiement = ChampDatePaiement(this, "EdDatePaiement", dsRecette_, "RC_DATE", t.bulleDate);
    EdModePaiement =
        ControlesLies::listeModePaiement(this, "EdModePaiement", dsModes, dsRecette_, "RC_PAIEMENT", 180);
    EdModePaiement->setToolTip(QStringLiteral("Sélectionner le mode de paiement"));
    EdBanque = ControlesLies::liste(this, "EdBanque", dsBanques, "RBA_NOM", dsRecette_, "RBA_NOM", 180);
    EdBanque->setToolTip(QStringLiteral("Sélectionner le poste de trésorerie"));
    BtnAjoutBanque = Bouton(this, "BtnAjoutBanque", QStringLiteral("+"))
                         .bulle(QStringLiteral("Ajouter un compte bancaire"))
                         .taille(30, 26);
    montant_ = ChampMontant(this, t.nomMontant, dsRecette_, "RC_MONTANT", t.entiersMontant, 2, true);
    montant_->setToolTip(QStringLiteral("Saisir le montant du règlement"));

    lblAvoirs_ = ControlesLies::libelle(this, "LblAvoirs", t.texteAvoirs);
    grilleAvoirs_ = CreerGrille(this, t.nomGrille, dsAvoir_, t.colonnesAvoirs);
    // The credit notes' amounts in the house picture, as the amounts beside them.
    for (const char* nom : {"MNT_AVOIR", "MNT_RBT", "MNT_A_REGLER"})
        if (TField* f = avoirs_.FindField(QLatin1String(nom)))
            f->SetDisplayFormat(kMontantEncaissement);
    BtnSelUn = Bouton(this, "BtnSelUn", QStringLiteral("Sélection"))
                   .bulle(QStringLiteral("Cliquer sur ce bouton pour sélectionner l'avoir du tableau"))
                   .taille(100, 30);
    BtnTous = Bouton(this, "BtnTous", QStringLiteral("Tous"))
                  .bulle(QStringLiteral("Cliquer sur ce bouton pour sélectionner tous les avoirs"))
                  .taille(100, 30);
    BtnEnregistrer =
        Bouton(this, "BtnEnregistrer", QStringLiteral("Encaisser")).bulle(t.bulleEnregistrer).taille(110, 34);
    BtnAnnuler =
        Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).bulle(t.bulleAnnuler).taille(110, 34).gris();

    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmEncaissementBase::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmEncaissementBase::BtnAnnulerClick);
    RelierGarde(BtnSelUn, &QPushButton::clicked, this, &TFrmEncaissementBase::BtnSelUnClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmEncaissementBase::BtnTousClick);
    RelierGarde(BtnAjoutBanque, &QPushButton::clicked, this, &TFrmEncaissementBase::BtnAjoutBanqueClick);
    EchapAppelle([this] { BtnAnnulerClick(); });
    // Enter moves on from field to field; on a button it presses it.
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f) && !qobject_cast<QTableView*>(f); });
}

TFrmEncaissementBase::~TFrmEncaissementBase() = default;

void TFrmEncaissementBase::Rangee(QGridLayout* g, int& ligne, const QString& texte, QWidget* w,
                                  QWidget* apres) {
    g->addWidget(new QLabel(texte, w->parentWidget()), ligne, 0);
    if (apres) {
        // the button or the unit right beside its field
        auto* h = new QHBoxLayout;
        h->addWidget(w);
        h->addWidget(apres);
        h->addStretch();
        g->addLayout(h, ligne, 1);
    } else {
        g->addWidget(w, ligne, 1);
    }
    ++ligne;
}

void TFrmEncaissementBase::Disposer(QLayout* haut) {
    auto* boutonsAvoirs = new QVBoxLayout;
    boutonsAvoirs->addWidget(BtnSelUn);
    boutonsAvoirs->addWidget(BtnTous);
    boutonsAvoirs->addStretch();
    auto* ligneAvoirs = new QHBoxLayout;
    ligneAvoirs->addWidget(grilleAvoirs_, 1);
    ligneAvoirs->addLayout(boutonsAvoirs);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BtnEnregistrer);
    boutons->addWidget(BtnAnnuler);
    auto* l = new QVBoxLayout(this);
    l->addLayout(haut);
    l->addWidget(lblAvoirs_);
    l->addLayout(ligneAvoirs, 1);
    l->addLayout(boutons);

    setTabOrder(EdDatePaiement, EdModePaiement);
    setTabOrder(EdModePaiement, EdBanque);
    setTabOrder(EdBanque, BtnAjoutBanque);
    setTabOrder(BtnAjoutBanque, montant_);
    setTabOrder(montant_, grilleAvoirs_);
    setTabOrder(grilleAvoirs_, BtnSelUn);
    setTabOrder(BtnSelUn, BtnTous);
    setTabOrder(BtnTous, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
}

void TFrmEncaissementBase::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (prepare_)
        return;
    prepare_ = true;
    QrTypePaiement->Open();
    QrBanque->Open();
    EdModePaiement->RefreshList();
    EdBanque->RefreshList();
    PreparerEncaissement();
    const bool avoirs = AvoirsSelectionnables();
    grilleAvoirs_->setEnabled(avoirs);
    BtnSelUn->setEnabled(avoirs);
    BtnTous->setEnabled(avoirs);
    BtnTous->setText(QStringLiteral("Tous"));
    afficherMontants();
    montant_->setFocus();
    montant_->selectAll();
}

QString TFrmEncaissementBase::Montant(const char* colonne) const {
    return core::formatFloat(kMontantEncaissement,
                             recette_.FieldByName(QString::fromLatin1(colonne)).AsFloat());
}

void TFrmEncaissementBase::afficherMontants() {
    const TClientDataSet& r = recette_;
    LblClient->setText(TexteChamp(r, "RC_CLI_CODE") + QStringLiteral(" - ") + TexteChamp(r, "CLI_RAISOC"));
    LblFacture->setText(TexteChamp(r, "DF_NUM"));
    LblReference->setText(TexteChamp(r, "RC_REF"));
    LblNature->setText(TexteChamp(r, "RC_NATURE"));
    LblMntFacture->setText(Montant("MNT_TOT_FACT"));
    LblMntAcompte->setText(Montant("MNT_ACPTE"));
    LblReste->setText(Montant("DF_RESTE"));
}

void TFrmEncaissementBase::Conclure(const std::optional<double>& encaisse, const QString& controle) {
    if (!encaisse) {
        if (auto* w = findChild<QWidget*>(controle))
            w->setFocus();
        return;
    }
    encaisse_ = *encaisse;
    accept();
}

void TFrmEncaissementBase::BtnSelUnClick() {
    SelectionnerUnAvoir(avoirs_, BtnTous);
}

void TFrmEncaissementBase::BtnTousClick() {
    SelectionnerTousAvoirs(avoirs_, BtnTous);
}

void TFrmEncaissementBase::BtnAjoutBanqueClick() {
    AjouterPosteTresorerie(this);
    QrBanque->Close();
    QrBanque->Open();
    EdBanque->RefreshList();
    EdBanque->setFocus();
}
