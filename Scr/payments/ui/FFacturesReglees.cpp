#include "payments/ui/FFacturesReglees.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/LigneTotaux.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "payments/core/LargeursColonnes.h"
#include "payments/core/MFacturesReglees.h"
#include "payments/core/SelectionListe.h"
#include "payments/ui/ChampsPaiements.h"
#include "payments/ui/FAjoutModBanque.h"
#include "payments/ui/FEncaisFA.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kFrMontant = QStringLiteral("### ##0.00;-### ##0.00;0.00");

TDBAdvEdit* frTexte(QWidget* parent, const char* nom, TSDataSource* ds, const char* colonne, int longueur) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    e->setMaxLength(longueur);
    e->setMinimumWidth(260);
    return e;
}
void frBas(QVBoxLayout* l, std::initializer_list<QWidget*> gauche, std::initializer_list<QWidget*> droite,
           const BoutonsNavigation* navigation = nullptr) {
    auto* bas = new QHBoxLayout;
    if (navigation)
        navigation->AjouterA(bas);
    for (QWidget* w : gauche)
        bas->addWidget(w);
    bas->addStretch();
    for (QWidget* w : droite)
        bas->addWidget(w);
    l->addLayout(bas);
}
} // namespace

// --- step 1

TFrmFacturesReglees::TFrmFacturesReglees(QWidget* parent) : TForm(parent), md_(new TMdFacturesReglees(this)) {
    setObjectName(QStringLiteral("FrmFacturesReglees"));
    setWindowTitle(QStringLiteral("Etape 1/3 - Liste des factures non réglées - Sélectionnez les factures"));
    LblTitre =
        ControlesLies::libelle(this, "LblTitre", QStringLiteral("Sélectionner les factures à imputer sur le règlement de votre client"));
    DbgFD = CreerGrille(this, "DbgFD", md_->DsFactures1,
                        {{QStringLiteral("SELECTION"), QStringLiteral("Sélection"), {}, 70, QStringLiteral("T")},
                         {QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 80},
                         {QStringLiteral("DF_NUM"), QStringLiteral("N° Facture"), {}, 130},
                         {QStringLiteral("DF_TYPE_LIB"), QStringLiteral("Type"), {}, 70},
                         {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 181},
                         {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison sociale"), {}, 200},
                         {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 70},
                         {QStringLiteral("DF_DEJA_REGLE"), QStringLiteral("Réglé"), {}, 70},
                         {QStringLiteral("MNT_AVOIR"), QStringLiteral("Avoir"), {}, 70},
                         {QStringLiteral("DF_RESTE"), QStringLiteral("En attente"), {}, 70}});
    LblTotMontant = ControlesLies::montant(this, "LblTotMontant", 90);
    LblTotRegle = ControlesLies::montant(this, "LblTotRegle", 90);
    LblTotAvoir = ControlesLies::montant(this, "LblTotAvoir", 90);
    LblTotReste = ControlesLies::montant(this, "LblTotReste", 90);
    const ChoixEntite entite = CreerChoixEntite(this);
    LblEntite = entite.libelle;
    CbEntite = entite.choix;
    BtnTous = Bouton(this, "BtnTous", QStringLiteral("Tous"))
                  .bulle(QStringLiteral("Cliquer sur ce bouton pour sélectionner toutes les factures"))
                  .taille(100, 30);
    BtnSelection = Bouton(this, "BtnSelection", QStringLiteral("Sélection"))
                       .bulle(QStringLiteral("Cliquer sur ce bouton pour sélectionner l'avoir du tableau"))
                       .taille(100, 30);
    navigation_ = NavigationListe(this, md_->CdsFactures, [this] { EtatNavigation(); });
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer la fenêtre")).taille(110, 34).gris();
    BtnEtapeSuivante = Bouton(this, "BtnEtapeSuivante", QStringLiteral("Etape suivante"))
                           .bulle(QStringLiteral("Passer à l'étape suivante"))
                           .taille(130, 34);

    auto* l = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    haut->addWidget(LblTitre);
    haut->addLayout(entite.ligne, 1);
    l->addLayout(haut);
    l->addWidget(DbgFD, 1);
    auto* totaux = new LigneTotaux(DbgFD, QStringLiteral("Totaux"), this);
    totaux->Ajouter(LblTotMontant, QStringLiteral("DF_MONTANT"));
    totaux->Ajouter(LblTotRegle, QStringLiteral("DF_DEJA_REGLE"));
    totaux->Ajouter(LblTotAvoir, QStringLiteral("MNT_AVOIR"));
    totaux->Ajouter(LblTotReste, QStringLiteral("DF_RESTE"));
    l->addWidget(totaux);
    frBas(l, {BtnTous, BtnSelection}, {BtnFermer, BtnEtapeSuivante}, &navigation_);

    connect(CbEntite, &QComboBox::currentIndexChanged, this, Garde([this] { ChargerFactures(); }));
    connect(DbgFD->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { EtatNavigation(); });
    connect(DbgFD, &QTableView::clicked, this, [this] { EtatNavigation(); });
    connect(DbgFD, &QTableView::doubleClicked, this, Garde([this] { BtnSelectionClick(); }));
    RelierGarde(BtnSelection, &QPushButton::clicked, this, &TFrmFacturesReglees::BtnSelectionClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmFacturesReglees::BtnTousClick);
    RelierGarde(BtnEtapeSuivante, &QPushButton::clicked, this, &TFrmFacturesReglees::BtnEtapeSuivanteClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    setTabOrder(CbEntite, DbgFD);
    setTabOrder(DbgFD, BtnTous);
    setTabOrder(BtnTous, BtnSelection);
    setTabOrder(BtnSelection, BtnEtapeSuivante);
    setTabOrder(BtnEtapeSuivante, BtnFermer);
    resize(1060, 560);
}

TFrmFacturesReglees::~TFrmFacturesReglees() = default;

int TFrmFacturesReglees::Executer(QPointer<TFrmFacturesReglees>& instance, QWidget* parent) {
    if (instance) {
        for (QWidget* w : {static_cast<QWidget*>(instance->etape3_), static_cast<QWidget*>(instance->etape2_),
                           static_cast<QWidget*>(instance.data())})
            if (w && w->isVisible()) {
                w->raise();
                w->activateWindow();
                break;
            }
        return QDialog::Rejected;
    }
    TFrmFacturesReglees* f = nullptr;
    {
        HourglassGuard sablier;
        try {
            f = new TFrmFacturesReglees(parent);
        } catch (const std::exception& e) {
            MessageDlgStandard(QString::fromUtf8(e.what()));
            throw;
        }
    }
    instance = f;
    f->preparerEtape(f);
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Waits on the wizard's end, never on a window: step 1 finishes however the run closes, and a
    // hidden step keeps no loop of its own.
    QEventLoop boucle;
    int resultat = QDialog::Rejected;
    connect(f, &QDialog::finished, &boucle, [&resultat, &boucle](int r) {
        resultat = r;
        boucle.quit();
    });
    connect(f, &QObject::destroyed, &boucle, &QEventLoop::quit);
    f->show();
    boucle.exec(QEventLoop::DialogExec);
    return resultat;
}

void TFrmFacturesReglees::preparerEtape(TForm* etape) {
    etape->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    etape->setWindowModality(Qt::ApplicationModal);
    etape->setKeyPreview(true);
    if (etape == this)
        return;
    etape->setAttribute(Qt::WA_DeleteOnClose);
    // A later step closed ("Fermer", Escape, its title bar, or the run done) ends the wizard.
    connect(etape, &QDialog::finished, this, [this](int r) {
        if (!fermeture_)
            done(r == QDialog::Accepted ? QDialog::Accepted : QDialog::Rejected);
    });
}

void TFrmFacturesReglees::montrerEtape(TForm* etape) {
    etape->show();
    etape->raise();
    etape->activateWindow();
}

void TFrmFacturesReglees::revenir(TForm* precedente, TForm* courante) {
    montrerEtape(precedente);
    courante->hide();
}

void TFrmFacturesReglees::allerEtape3() {
    if (!etape3_) {
        etape3_ = new TFrmFacturesRegleesEtp3(*md_, this);
        preparerEtape(etape3_);
        connect(etape3_, &TFrmFacturesRegleesEtp3::EtapePrecedente, this, [this] { revenir(etape2_, etape3_); });
    }
    etape2_->hide();
    montrerEtape(etape3_);
}

void TFrmFacturesReglees::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (charge_)
        return;
    charge_ = true;
    ChargerFactures();
    ReglerColonnes();
}

void TFrmFacturesReglees::done(int r) {
    if (fermeture_)
        return;
    fermeture_ = true;
    // The later steps first, shown or hidden, so that none outlives the run.
    for (TForm* etape : {static_cast<TForm*>(etape3_), static_cast<TForm*>(etape2_)})
        if (etape)
            etape->close();
    TForm::done(r);
    fermeture_ = false;
    if (md_->Enregistre())
        RafraichirTableauBordSiModifie();
}

void TFrmFacturesReglees::ChargerFactures() {
    const auto prendre = [](const QString& num, double credit) {
        return MessageDlgInfoAsk(QStringLiteral("Un avoir d'un montant de ") +
                                     core::formatFloat(QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €"), credit) +
                                     QStringLiteral(" existe pour ce client"),
                                 QStringLiteral("Voulez-vous le prendre en compte dans le règlement de la facture ") +
                                     num + QStringLiteral(" ?"));
    };
    const TMdFacturesReglees::TotauxSelection t = md_->ChargerFactures(WExercice, CbEntite->currentText(), prendre);
    const bool vide = md_->CdsFactures->IsEmpty();
    for (QWidget* w : std::initializer_list<QWidget*>{BtnTous, BtnSelection, BtnEtapeSuivante, DbgFD})
        w->setEnabled(!vide);
    LblTotMontant->setText(core::formatFloat(kFrMontant, t.montant));
    LblTotRegle->setText(core::formatFloat(kFrMontant, t.regle));
    LblTotAvoir->setText(core::formatFloat(kFrMontant, t.avoir));
    LblTotReste->setText(core::formatFloat(kFrMontant, t.reste));
    BtnTous->setText(QStringLiteral("Tous"));
    EtatNavigation();
    if (vide)
        MessageDlgErreur(QStringLiteral("Aucunes factures ne peuvent faire l'objet d'un encaissement"));
}

void TFrmFacturesReglees::ReglerColonnes() {
    AppliquerLargeurs(DbgFD, LargeursColonnes(ListeCreances::FacturesReglees, LongueurNumeroFactures(),
                                              ParamGene && ParamGene->SaisieReference()));
}

void TFrmFacturesReglees::BtnSelectionClick() {
    if (md_->CdsFactures->IsEmpty())
        return;
    BasculerSelection(*md_->CdsFactures);
    BtnTous->setText(ResteNonSelectionne(*md_->CdsFactures) ? QStringLiteral("Tous") : QStringLiteral("Aucun"));
}

void TFrmFacturesReglees::BtnTousClick() {
    const bool tous = BtnTous->text() == QLatin1String("Tous");
    SelectionnerTout(*md_->CdsFactures, tous);
    BtnTous->setText(tous ? QStringLiteral("Aucun") : QStringLiteral("Tous"));
}

void TFrmFacturesReglees::BtnEtapeSuivanteClick() {
    if (!md_->PreparerReglement())
        return;
    if (!etape2_) {
        etape2_ = new TFrmFacturesRegleesEtp2(*md_, this);
        preparerEtape(etape2_);
        connect(etape2_, &TFrmFacturesRegleesEtp2::EtapePrecedente, this, [this] { revenir(this, etape2_); });
        connect(etape2_, &TFrmFacturesRegleesEtp2::EtapeSuivante, this, [this] { allerEtape3(); });
    }
    hide();
    montrerEtape(etape2_);
}

void TFrmFacturesReglees::EtatNavigation() {
    navigation_.Etat(md_->CdsFactures);
}

// --- step 2

TFrmFacturesRegleesEtp2::TFrmFacturesRegleesEtp2(TMdFacturesReglees& md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmFacturesRegleesEtp2"));
    setWindowTitle(QStringLiteral("Etape 2/3 - Sélectionnez le mode de répartition"));
    TSDataSource* ds = md_.DsRepartition;
    QrTypePaiement =
        CreerRequete(this, "QrTypePaiement", QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE"));
    QrBanque = CreerRequete(this, "QrBanque", QStringLiteral("SELECT RBA_NOM, RBA_LIB FROM BANQUE ORDER BY RBA_NOM"));
    QrTypeDepense = CreerRequete(
        this, "QrTypeDepense",
        QStringLiteral("SELECT CODE_TYP_DEP, LIB_TYP_DEP FROM TYPE_DEPENSE ORDER BY CODE_TYP_DEP"));

    EdMntTotal = ChampMontant(this, "EdMntTotal", ds, "MNT_TOTAL", 9, 2, false);
    EdMntTotal->setToolTip(QStringLiteral("Saisir le montant encaissé à répartir sur les factures sélectionnées"));
    RgRepartition = new TRadioGroup(QStringLiteral("RgRepartition"), QStringLiteral("Mode de répartition *"),
                                    {QStringLiteral("Solder les factures"), QStringLiteral("Répartition égale"),
                                     QStringLiteral("Saisie manuelle")},
                                    this);
    EdDatePaiement = new TDBPlannerDatePicker(this);
    EdDatePaiement->setObjectName(QStringLiteral("EdDatePaiement"));
    EdDatePaiement->setFixedWidth(120);
    EdDatePaiement->SetDataField(ds, QStringLiteral("DATE_PAIEMENT"));
    SaisieDateControlee(EdDatePaiement);
    EdModePaiement = ControlesLies::listeModePaiement(this, "EdModePaiement",
                                                      CreerSource(this, "DsTypePaiement", QrTypePaiement), ds,
                                                      "DF_TYPE_PAIEMENT", 200);
    EdBanque = ControlesLies::liste(this, "EdBanque", CreerSource(this, "DsBanque", QrBanque), "RBA_NOM", ds,
                                    "RBA_NOM", 200);
    BtnAjoutBanque = Bouton(this, "BtnAjoutBanque", QStringLiteral("+"))
                         .bulle(QStringLiteral("Ajouter un compte bancaire"))
                         .taille(30, 26);
    EdNatureRglt = frTexte(this, "EdNatureRglt", ds, "NATURE_RGLT", 40);
    EdRefRglt = frTexte(this, "EdRefRglt", ds, "REF_RGLT", 40);
    ChkCommission = ControlesLies::caseLiee(this, "ChkCommission",
                                            QStringLiteral("Imputer une commission sur ce règlement"), ds, "COMMISSION");
    LblMntCommission = ControlesLies::libelle(this, "LblMntCommission");
    LblNatureComm = ControlesLies::libelle(this, "LblNatureComm");
    LblRefComm = ControlesLies::libelle(this, "LblRefComm");
    LblTypeDepense = ControlesLies::libelle(this, "LblTypeDepense");
    EdMntCommission = ChampMontant(this, "EdMntCommission", ds, "MNT_COMMISSION", 9, 2, false);
    EdNatureComm = frTexte(this, "EdNatureComm", ds, "NATURE_COMM", 40);
    EdRefComm = frTexte(this, "EdRefComm", ds, "REF_COMM", 40);
    EdTypeDepense = ControlesLies::liste(this, "EdTypeDepense", CreerSource(this, "DsTypeDepense", QrTypeDepense),
                                         "CODE_TYP_DEP", ds, "AC_TYP_DEP", 200);
    // The expense types are entered in their own list.
    BtnAjoutTypeDepense = Bouton(this, "BtnAjoutTypeDepense", QStringLiteral("+"))
                              .bulle(QStringLiteral("Ajouter un type de dépense"))
                              .taille(30, 26);
    BtnAjoutTypeDepense->setEnabled(false);
    BtnEtapePrecedente = Bouton(this, "BtnEtapePrecedente", QStringLiteral("Etape précédente")).taille(130, 34);
    BtnEtapeSuivante = Bouton(this, "BtnEtapeSuivante", QStringLiteral("Etape suivante")).taille(130, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer la fenêtre")).taille(110, 34).gris();

    auto* g = new QGridLayout;
    int ligne = 0;
    const auto rangee = [&](QWidget* libelle, QWidget* w, QWidget* apres = nullptr) {
        g->addWidget(libelle, ligne, 0);
        auto* h = new QHBoxLayout;
        h->addWidget(w);
        if (apres)
            h->addWidget(apres);
        h->addStretch();
        g->addLayout(h, ligne, 1);
        ++ligne;
    };
    const auto texte = [this](const QString& t) { return new QLabel(t, this); };
    rangee(texte(QStringLiteral("Montant encaissé à répartir")), EdMntTotal, texte(QStringLiteral("€")));
    g->addWidget(RgRepartition, ligne++, 0, 1, 2);
    rangee(texte(QStringLiteral("Date de règlement *")), EdDatePaiement);
    rangee(texte(QStringLiteral("Mode de règlement *")), EdModePaiement);
    rangee(texte(QStringLiteral("Poste de trésorerie *")), EdBanque, BtnAjoutBanque);
    rangee(texte(QStringLiteral("Nature règlement *")), EdNatureRglt);
    rangee(texte(QStringLiteral("Réf. règlement *")), EdRefRglt);
    g->addWidget(ChkCommission, ligne++, 0, 1, 2);
    rangee(LblMntCommission, EdMntCommission, texte(QStringLiteral("€")));
    rangee(LblNatureComm, EdNatureComm);
    rangee(LblRefComm, EdRefComm);
    rangee(LblTypeDepense, EdTypeDepense, BtnAjoutTypeDepense);
    g->addWidget(texte(QStringLiteral("* champs obligatoires")), ligne++, 0, 1, 2);
    g->setColumnStretch(1, 1);
    auto* l = new QVBoxLayout(this);
    l->addLayout(g);
    l->addStretch();
    frBas(l, {BtnEtapePrecedente}, {BtnFermer, BtnEtapeSuivante});

    connect(RgRepartition, &TRadioGroup::Click, this, Garde([this] {
                TClientDataSet& r = *md_.CdsRepartition;
                r.Edit();
                EcrireChamp(r, "CHOIX_REPART", RgRepartition->ItemIndex());
                r.Post();
            }));
    connect(ChkCommission, &QCheckBox::toggled, this, [this] { EtatCommission(); });
    RelierGarde(BtnAjoutBanque, &QPushButton::clicked, this, &TFrmFacturesRegleesEtp2::BtnAjoutBanqueClick);
    RelierGarde(BtnEtapeSuivante, &QPushButton::clicked, this, &TFrmFacturesRegleesEtp2::BtnEtapeSuivanteClick);
    connect(BtnEtapePrecedente, &QPushButton::clicked, this, &TFrmFacturesRegleesEtp2::EtapePrecedente);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f); });
    QWidget* ordre[] = {EdMntTotal,     RgRepartition->Item(0), RgRepartition->Item(1), RgRepartition->Item(2),
                        EdDatePaiement, EdModePaiement,         EdBanque,               BtnAjoutBanque,
                        EdNatureRglt,   EdRefRglt,              ChkCommission,          EdMntCommission,
                        EdNatureComm,   EdRefComm,              EdTypeDepense,          BtnEtapePrecedente,
                        BtnEtapeSuivante, BtnFermer};
    for (size_t i = 1; i < std::size(ordre); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    resize(620, 600);
}

void TFrmFacturesRegleesEtp2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    for (TSQuery* q : {QrTypePaiement, QrBanque, QrTypeDepense}) {
        q->Close();
        q->Open();
    }
    for (TSDBLookupComboBox* c : {EdModePaiement, EdBanque, EdTypeDepense})
        c->RefreshList();
    RgRepartition->SetItemIndex(md_.CdsRepartition->FieldByName(QStringLiteral("CHOIX_REPART")).AsInteger());
    EtatCommission();
    EdMntTotal->setFocus();
}

void TFrmFacturesRegleesEtp2::EtatCommission() {
    const bool avec = ChkCommission->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EdMntCommission, EdNatureComm, EdRefComm, EdTypeDepense,
                                                      LblMntCommission, LblNatureComm, LblRefComm, LblTypeDepense})
        w->setEnabled(avec);
    const QString etoile = avec ? QStringLiteral(" *") : QString();
    LblMntCommission->setText(QStringLiteral("Montant commission") + etoile);
    LblNatureComm->setText(QStringLiteral("Nature commission") + etoile);
    LblRefComm->setText(QStringLiteral("Référence commission"));
    LblTypeDepense->setText(QStringLiteral("Type de dépense") + etoile);
}

void TFrmFacturesRegleesEtp2::BtnAjoutBanqueClick() {
    AjouterPosteTresorerie(this);
    QrBanque->Close();
    QrBanque->Open();
    EdBanque->RefreshList();
    EdBanque->setFocus();
}

void TFrmFacturesRegleesEtp2::BtnEtapeSuivanteClick() {
    md_.CdsRepartition->UpdateRecord();
    const QString refus = md_.VerifierReglement();
    if (!refus.isEmpty()) {
        if (auto* w = findChild<QWidget*>(refus))
            w->setFocus();
        return;
    }
    md_.ConstruireLignes();
    emit EtapeSuivante();
}

// --- step 3

TFrmFacturesRegleesEtp3::TFrmFacturesRegleesEtp3(TMdFacturesReglees& md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmFacturesRegleesEtp3"));
    setWindowTitle(QStringLiteral("Etape 3/3 - Validation de la répartition du réglement"));
    LblMntAEncaisser = ControlesLies::montant(this, "LblMntAEncaisser", 90);
    DbgFD = CreerGrille(this, "DbgFD", md_.DsFacturesEtp3,
                        {{QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 80, {}, true},
                         {QStringLiteral("DF_NUM"), QStringLiteral("N° Facture"), {}, 130, {}, true},
                         {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 170, {}, true},
                         {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison sociale"), {}, 200, {}, true},
                         {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), {}, 80, {}, true},
                         {QStringLiteral("DF_DEJA_REGLE"), QStringLiteral("Réglé"), {}, 80, {}, true},
                         {QStringLiteral("MNT_AVOIR"), QStringLiteral("Avoir"), {}, 80},
                         {QStringLiteral("DF_RESTE"), QStringLiteral("En attente"), {}, 80, {}, true},
                         {QStringLiteral("RC_MONTANT"), QStringLiteral("A Encaisser"), {}, 90}});
    // The credit used and the amount cashed are typed in the grid itself.
    if (auto* modele = qobject_cast<DatasetTableModel*>(DbgFD->model()))
        modele->SetEditable(true);
    DbgFD->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    EdRcMontant = ChampMontant(this, "EdRcMontant", md_.DsFacturesEtp3, "RC_MONTANT", 9, 2, false);
    EdRcMontant->setToolTip(QStringLiteral("Saisir le montant à encaisser sur la facture sélectionnée"));
    navigation_ = NavigationListe(this, md_.CdsFacturesEtp3, [this] { EtatNavigation(); });
    BtnPremier = navigation_.first;
    BtnPrecedent = navigation_.prec;
    BtnSuivant = navigation_.suiv;
    BtnDernier = navigation_.last;
    BtnEtapePrecedente = Bouton(this, "BtnEtapePrecedente", QStringLiteral("Etape précédente")).taille(130, 34);
    BtnTerminer = Bouton(this, "BtnTerminer", QStringLiteral("Terminer"))
                      .bulle(QStringLiteral("Enregistrer le règlement des factures"))
                      .taille(110, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).bulle(QStringLiteral("Fermer la fenêtre")).taille(110, 34).gris();

    auto* l = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    haut->addWidget(ControlesLies::libelle(this, "LblLibMntAEncaisser", QStringLiteral("Montant à encaisser")));
    haut->addWidget(LblMntAEncaisser);
    haut->addStretch();
    l->addLayout(haut);
    l->addWidget(DbgFD, 1);
    auto* saisie = new QHBoxLayout;
    auto* ls = ControlesLies::libelle(this, "LblRcMontant", QStringLiteral("Montant à encaisser"));
    ls->setBuddy(EdRcMontant);
    saisie->addStretch();
    saisie->addWidget(ls);
    saisie->addWidget(EdRcMontant);
    saisie->addWidget(new QLabel(QStringLiteral("€"), this));
    l->addLayout(saisie);
    frBas(l, {BtnEtapePrecedente}, {BtnFermer, BtnTerminer}, &navigation_);

    connect(DbgFD->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { EtatNavigation(); });
    RelierGarde(BtnTerminer, &QPushButton::clicked, this, &TFrmFacturesRegleesEtp3::BtnTerminerClick);
    connect(BtnEtapePrecedente, &QPushButton::clicked, this, [this] {
        md_.CdsFacturesEtp3->CheckBrowseMode();
        emit EtapePrecedente();
    });
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    EchapFerme(Fermeture::Reject);
    EntreeAvance([](QWidget* f) { return !qobject_cast<QPushButton*>(f) && !qobject_cast<QTableView*>(f); });
    setTabOrder(DbgFD, EdRcMontant);
    setTabOrder(EdRcMontant, BtnEtapePrecedente);
    setTabOrder(BtnEtapePrecedente, BtnTerminer);
    setTabOrder(BtnTerminer, BtnFermer);
    resize(1040, 520);
}

void TFrmFacturesRegleesEtp3::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    AfficherMontant();
    md_.CdsFacturesEtp3->First();
    EtatNavigation();
    EdRcMontant->setFocus();
}

void TFrmFacturesRegleesEtp3::BtnTerminerClick() {
    md_.CdsFacturesEtp3->UpdateRecord();
    md_.CdsFacturesEtp3->CheckBrowseMode();
    bool fini = false;
    try {
        fini = md_.Terminer(
            [this](const QString& num, const QString& type) { return ChoixEcartReglement(num, type, this); });
    } catch (...) {
        // The invoices recorded before the failure have left the lines and the amount.
        AfficherMontant();
        EtatNavigation();
        throw;
    }
    AfficherMontant();
    if (fini) {
        accept();
        return;
    }
    EdRcMontant->setFocus();
}

void TFrmFacturesRegleesEtp3::AfficherMontant() {
    // The amount received, less what the run recorded: the ceiling of what the lines cash.
    LblMntAEncaisser->setText(core::formatFloat(
        kFrMontant, md_.CdsRepartition->FieldByName(QStringLiteral("MNT_TOTAL")).AsFloat()));
}

void TFrmFacturesRegleesEtp3::EtatNavigation() {
    navigation_.Etat(md_.CdsFacturesEtp3);
}
