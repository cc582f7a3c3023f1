#include "personalservices/ui/FLstFacturesSP.h"

#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/FormOpener.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "personalservices/core/MFacturesSP.h"
#include "personalservices/ui/FDetailFactureSP.h"
#include "platform/os/Clock.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr TColor kLfVert = 0x4F9D00;
constexpr TColor kLfFramboise = 0x8E12E7;
constexpr TColor kLfBleu = 0x9C5A18;

QColor lfCouleur(TColor c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The invoices paid in the window's text colour, the others validated in green, the rest in
// raspberry; the cancelled ones struck out in blue italics.
class ModeleFacturesSP : public DatasetTableModel {
public:
    using DatasetTableModel::DatasetTableModel;
    QVariant data(const QModelIndex& index, int role) const override {
        TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
        if (!ds || !index.isValid() || (role != Qt::ForegroundRole && role != Qt::FontRole))
            return DatasetTableModel::data(index, role);
        auto coche = [&](const char* champ) {
            const TField* f = ds->FindField(QString::fromLatin1(champ));
            return f && ds->DisplayValue(index.row(), *f).toString() == QLatin1String("T");
        };
        const bool annulee = coche("DF_ANNULEE");
        if (role == Qt::FontRole) {
            if (!annulee)
                return DatasetTableModel::data(index, role);
            QFont f;
            f.setItalic(true);
            f.setStrikeOut(true);
            return f;
        }
        if (annulee)
            return lfCouleur(kLfBleu);
        if (coche("DF_REGLEE"))
            return DatasetTableModel::data(index, role);
        return lfCouleur(coche("DF_VALIDE") ? kLfVert : kLfFramboise);
    }
};

void lfRefuser(const QString& message, QWidget* focus) {
    MessageDlgErreur(message);
    focus->setFocus();
    throw EAbort();
}

QDate lfDate(TPlannerDatePicker* picker) {
    const auto d = LireDateSaisie(picker->text());
    if (!d)
        ControleDate(picker->text(), picker); // reports and aborts
    return *d;
}

} // namespace

TFrmAttenteSP::TFrmAttenteSP(QWidget* parent)
    : TFrmAttenteBase(QStringLiteral("Veuillez patienter quelques instants"),
                      QStringLiteral("Préparation pour la génération des attestations...."), parent) {
    setObjectName(QStringLiteral("FrmAttenteSP"));
    setStyleSheet(QStringLiteral("background: white;"));
}

TFrmLstFacturesSP::TFrmLstFacturesSP(QWidget* parent) : TForm(parent), md_(new TMdFacturesSP(this)) {
    setObjectName(QStringLiteral("FrmLstFacturesSP"));
    setWindowTitle(QStringLiteral("Liste des factures avec Service à la Personne"));
    EchapFerme(Fermeture::Reject);

    EdDateDebut = new TPlannerDatePicker(this);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateFin = new TPlannerDatePicker(this);
    EdDateFin->setObjectName(QStringLiteral("EdDateFin"));
    for (TPlannerDatePicker* p : {EdDateDebut, EdDateFin}) {
        p->setFixedWidth(120);
        p->OnKeyPress = [p](QChar& key) { DateKey2(key, p); };
    }
    EdDateDebut->OnExit = [this] { EdDateDebutExit(); };
    EdDateFin->OnExit = [this] { EdDateFinExit(); };
    LblEntite = new QLabel(QStringLiteral("Entité"), this);
    LblEntite->setObjectName(QStringLiteral("LblEntite"));
    EdEntite = new QComboBox(this);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(220);
    BtnNouveau = Bouton(this, "BtnNouveau", QStringLiteral("Rechercher")).taille(110, 30);

    DbgFD = new QTableView(this);
    DbgFD->setObjectName(QStringLiteral("DbgFD"));
    DbgFD->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgFD->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgFD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgFD->verticalHeader()->hide();
    DbgFD->setAlternatingRowColors(true);
    DbgFD->setStyleSheet(
        QStringLiteral("QTableView { background: white; alternate-background-color: #F5F5F5; }"));
    DbgFD->setMinimumHeight(206);
    auto* modele = new ModeleFacturesSP(md_->DsFactures, this);
    const Qt::Alignment droite = Qt::AlignRight;
    modele->SetColumns(
        {{QStringLiteral("DF_NUM"), QStringLiteral("Facture"), {}, 100},
         {QStringLiteral("CLI_CODE"), QStringLiteral("Code Client"), {}, 85},
         {QStringLiteral("CLI_RAISOC"), QStringLiteral("Raison Sociale / Nom Prénom"), {}, 385},
         {QStringLiteral("DF_REF"), QStringLiteral("Référence"), {}, 0},
         {QStringLiteral("DF_DATE"), QStringLiteral("Date"), {}, 80},
         {QStringLiteral("DF_MONTANT"), QStringLiteral("Montant"), droite, 80},
         {QStringLiteral("DF_VALIDE"), QStringLiteral("Valide"), {}, 50, QStringLiteral("T")},
         {QStringLiteral("DF_REGLEE"), QStringLiteral("Réglée"), {}, 50, QStringLiteral("T")},
         {QStringLiteral("DF_DATE_REGLEE"), QStringLiteral("le..."), {}, 80},
         {QStringLiteral("DF_ANNULEE"), QStringLiteral("Annulée"), {}, 65, QStringLiteral("T")}});
    modele->AttachView(DbgFD);
    connect(DbgFD, &QTableView::clicked, this, [this] { EtatNavigation(); });

    BoutonsNavigation::Options nav;
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 30};
    nav.forme = [](QPushButton* b) {
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    };
    Navigation = BoutonsNavigation::Creer(
        this, md_->TblFactures, [this] { EtatNavigation(); }, nav);

    BtnVisualiser = Bouton(this, "BtnVisualiser", QStringLiteral("Détail"))
                        .bulle(QStringLiteral("Visualiser les éléments de la facture"))
                        .taille(78, 65)
                        .gris();
    LblVisualiser = new QLabel(QStringLiteral("Visualiser"), this);
    LblVisualiser->setObjectName(QStringLiteral("LblVisualiser"));
    BtnControler = Bouton(this, "BtnControler", QStringLiteral("Contrôle"))
                       .bulle(QStringLiteral("Contrôler les factures de Services à la Personne"))
                       .taille(78, 65)
                       .gris();
    LblControler = new QLabel(QStringLiteral("Vérifier"), this);
    LblControler->setObjectName(QStringLiteral("LblControler"));
    auto boite = [this](const char* nom, const char* texte) {
        auto* b = new QCheckBox(QString::fromUtf8(texte), this);
        b->setObjectName(QString::fromLatin1(nom));
        return b;
    };
    CbxToutesLesFactures = boite("CbxToutesLesFactures", "Afficher toutes les factures");
    CbxFacturesReglees = boite("CbxFacturesReglees", "Afficher les factures réglées");
    CbxFacturesNonReglees = boite("CbxFacturesNonReglees", "Afficher les factures non réglées");
    CbxFacturesValidees = boite("CbxFacturesValidees", "Afficher les factures validées");
    CbxFacturesAnnulees = boite("CbxFacturesAnnulees", "Afficher les factures annulées");
    BtnQuitter = Bouton(this, "BtnQuitter", QStringLiteral("Fermer"))
                     .bulle(QStringLiteral("Fermer la fenêtre"))
                     .taille(110, 34);

    // A box's rule applies however it changes (a click, or another box's rule), as its effect
    // on the others; the list is read again once per click.
    for (QCheckBox* b : {CbxToutesLesFactures, CbxFacturesReglees, CbxFacturesNonReglees, CbxFacturesValidees,
                         CbxFacturesAnnulees}) {
        connect(b, &QCheckBox::toggled, this, [this, b] { FiltreClique(b); });
        connect(b, &QCheckBox::clicked, this, Garde([this] {
                    FiltrerFactures(EdDateDebut->Date(), EdDateFin->Date());
                    EtatNavigation();
                }));
    }
    RelierGarde(BtnNouveau, &QPushButton::clicked, this, &TFrmLstFacturesSP::BtnNouveauClick);
    RelierGarde(BtnControler, &QPushButton::clicked, this, &TFrmLstFacturesSP::BtnControlerClick);
    RelierGarde(BtnVisualiser, &QPushButton::clicked, this, &TFrmLstFacturesSP::BtnVisualiserClick);
    connect(BtnQuitter, &QPushButton::clicked, this, &QDialog::reject);
    md_->TblFactures->AfterScroll = [this](TDataSet&) {
        EtatBoutons();
        EtatNavigation();
    };

    auto* recherche = new QHBoxLayout;
    recherche->addWidget(new QLabel(QStringLiteral("Période du"), this));
    recherche->addWidget(EdDateDebut);
    recherche->addWidget(new QLabel(QStringLiteral("au"), this));
    recherche->addWidget(EdDateFin);
    recherche->addSpacing(20);
    recherche->addWidget(LblEntite);
    recherche->addWidget(EdEntite);
    recherche->addStretch();
    recherche->addWidget(BtnNouveau);
    auto* navigation = new QHBoxLayout;
    navigation->addStretch();
    Navigation.AjouterA(navigation);
    navigation->addStretch();
    auto* actions = new QGridLayout;
    actions->addWidget(BtnVisualiser, 0, 0, Qt::AlignHCenter);
    actions->addWidget(BtnControler, 0, 1, Qt::AlignHCenter);
    actions->addWidget(LblVisualiser, 1, 0, Qt::AlignHCenter);
    actions->addWidget(LblControler, 1, 1, Qt::AlignHCenter);
    auto* filtres = new QGridLayout;
    // two by two: the window keeps to a small screen's width
    filtres->addWidget(CbxToutesLesFactures, 0, 0);
    filtres->addWidget(CbxFacturesReglees, 1, 0);
    filtres->addWidget(CbxFacturesNonReglees, 1, 1);
    filtres->addWidget(CbxFacturesValidees, 2, 0);
    filtres->addWidget(CbxFacturesAnnulees, 2, 1);
    auto* bas = new QHBoxLayout;
    bas->addLayout(actions);
    bas->addSpacing(30);
    bas->addLayout(filtres);
    bas->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(45, 25, 45, 25);
    layout->addLayout(recherche);
    layout->addWidget(DbgFD, 1);
    layout->addLayout(navigation);
    layout->addLayout(bas);
    auto* fin = new QHBoxLayout;
    fin->addStretch();
    fin->addWidget(BtnQuitter);
    layout->addLayout(fin);
    setStyleSheet(QStringLiteral("TFrmLstFacturesSP { background: white; }"));
    resize(979, 547);

    // Creation: the boxes' start, the hints, the entities, the interventions brought in step.
    ColorerBoutonSurvol(BtnQuitter, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnNouveau, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    CbxToutesLesFactures->setChecked(true);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    const bool multi = ParamGene && ParamGene->MultiEntites();
    EdEntite->addItems(TMdFacturesSP::Entites());
    if (multi)
        EdEntite->setCurrentIndex(std::max(0, EdEntite->findText(ServicesPrincipale().EntiteCourante())));
    LblEntite->setVisible(multi);
    EdEntite->setVisible(multi);
    TFrmAttenteSP attente;
    attente.show();
    attente.repaint();
    TMdFacturesSP::MajInterventions();
}

TFrmLstFacturesSP::~TFrmLstFacturesSP() {
    md_->TblFactures->AfterScroll = nullptr;
    DbgFD->setModel(nullptr);
}

FactureSP TFrmLstFacturesSP::FactureCourante() const {
    const TDataSet& f = *md_->TblFactures;
    FactureSP facture;
    if (!f.Active() || f.IsEmpty())
        return facture;
    facture.dfNum = TexteChamp(f, "DF_NUM");
    facture.dfType = TexteChamp(f, "DF_TYPE");
    facture.cliCode = TexteChamp(f, "CLI_CODE");
    facture.dfDate = f.FieldByName(QStringLiteral("DF_DATE")).AsDateTime().date();
    return facture;
}

void TFrmLstFacturesSP::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!premier_)
        return;
    premier_ = false;
    EdDateDebut->setDate(WDtDebEx);
    EdDateFin->setDate(WDtFinEx);
    Garde([this] {
        TMdFacturesSP::MajMontant();
        FiltrerFactures(WDtDebEx, WDtFinEx);
    })();
    EtatBoutons();
    EtatNavigation();
    ReglerColonnes();
}

void TFrmLstFacturesSP::FiltreClique(QCheckBox* box) {
    const bool coche = box->isChecked();
    auto vider = [](std::initializer_list<QCheckBox*> boites, bool actives) {
        // every box cleared before any is disabled: a box cleared may enable the others
        for (QCheckBox* b : boites)
            b->setChecked(false);
        for (QCheckBox* b : boites)
            b->setEnabled(actives);
    };
    if (box == CbxToutesLesFactures) {
        if (coche)
            vider({CbxFacturesReglees, CbxFacturesNonReglees, CbxFacturesValidees, CbxFacturesAnnulees},
                  false);
        else
            for (QCheckBox* b :
                 {CbxFacturesReglees, CbxFacturesNonReglees, CbxFacturesValidees, CbxFacturesAnnulees})
                b->setEnabled(true);
    } else if (box == CbxFacturesNonReglees) {
        if (coche) {
            vider({CbxFacturesReglees, CbxFacturesValidees, CbxFacturesAnnulees}, false);
        } else {
            for (QCheckBox* b : {CbxFacturesReglees, CbxFacturesValidees, CbxFacturesAnnulees})
                b->setEnabled(true);
            CbxFacturesValidees->setChecked(false);
            CbxFacturesAnnulees->setChecked(false);
        }
    } else if (box == CbxFacturesReglees) {
        if (coche) {
            CbxFacturesValidees->setChecked(true);
            CbxFacturesValidees->setEnabled(false);
            CbxFacturesAnnulees->setChecked(false);
            vider({CbxFacturesNonReglees}, false);
        } else {
            CbxFacturesValidees->setEnabled(true);
            CbxFacturesNonReglees->setEnabled(true);
        }
    } else if (box == CbxFacturesAnnulees && coche) {
        CbxFacturesReglees->setChecked(false);
        CbxFacturesValidees->setChecked(true);
    }
}

void TFrmLstFacturesSP::FiltrerFactures(const QDate& debut, const QDate& fin) {
    FiltresFacturesSP f;
    f.toutes = CbxToutesLesFactures->isChecked();
    f.nonReglees = CbxFacturesNonReglees->isChecked();
    f.reglees = CbxFacturesReglees->isChecked();
    f.validees = CbxFacturesValidees->isChecked();
    f.annulees = CbxFacturesAnnulees->isChecked();
    f.entite = EdEntite->currentText();
    md_->Filtrer(debut, fin, f);
    EtatBoutons();
}

void TFrmLstFacturesSP::ReglerColonnes() {
    struct Largeurs {
        int longueur, num, raisocSeule, raisocAvecRef, ref;
    };
    static constexpr Largeurs kLargeurs[] = {
        {8, 100, 395, 200, 195}, {13, 115, 380, 193, 187}, {15, 130, 365, 185, 180}};
    const int longueur = ParamPref ? ParamPref->LgNumFA() : 0;
    for (const Largeurs& l : kLargeurs) {
        if (l.longueur != longueur)
            continue;
        const bool reference = ParamGene && ParamGene->SaisieReference();
        DbgFD->setColumnWidth(0, l.num);
        DbgFD->setColumnWidth(2, reference ? l.raisocAvecRef : l.raisocSeule);
        DbgFD->setColumnWidth(3, reference ? l.ref : 0);
        DbgFD->setColumnHidden(3, !reference);
        const int autres[] = {80, 80, 50, 50, 80, 65};
        for (int i = 0; i < 6; ++i)
            DbgFD->setColumnWidth(4 + i, autres[i]);
    }
    EdDateDebut->setFocus();
}

void TFrmLstFacturesSP::EtatBoutons() {
    const TDataSet& f = *md_->TblFactures;
    const bool lignes = f.Active() && !f.IsEmpty();
    for (QWidget* w :
         std::initializer_list<QWidget*>{BtnControler, LblControler, BtnVisualiser, LblVisualiser})
        w->setEnabled(lignes);
}

void TFrmLstFacturesSP::EtatNavigation() {
    Navigation.Etat(md_->TblFactures);
}

void TFrmLstFacturesSP::EdDateDebutExit() {
    if (!EdDateDebut->text().trimmed().isEmpty())
        ControleDate(EdDateDebut->text(), EdDateDebut);
}

void TFrmLstFacturesSP::EdDateFinExit() {
    if (EdDateFin->text().trimmed().isEmpty())
        return;
    if (const auto d = LireDateSaisie(EdDateFin->text()))
        EdDateFin->setText(d->toString(QStringLiteral("dd/MM/yyyy")));
    ControleDate(EdDateFin->text(), EdDateFin);
}

void TFrmLstFacturesSP::BtnNouveauClick() {
    if (EdDateDebut->text().trimmed().isEmpty())
        lfRefuser(
            QStringLiteral("La date de début de période est obligatoire, veuillez vérifier votre saisie"),
            EdDateDebut);
    if (EdDateFin->text().trimmed().isEmpty())
        lfRefuser(QStringLiteral("La date de fin de période est obligatoire, veuillez vérifier votre saisie"),
                  EdDateFin);
    const QDate debut = lfDate(EdDateDebut);
    const QDate fin = lfDate(EdDateFin);
    if (fin < debut)
        lfRefuser(QStringLiteral(
                      "La date de fin est antérieure à la date de début, veuillez vérifier votre saisie"),
                  EdDateDebut);
    FiltrerFactures(debut, fin);
    EtatNavigation();
}

void TFrmLstFacturesSP::BtnControlerClick() {
    const TMdFacturesSP::Resultat r = md_->Controler(Clock::now());
    if (r.erreurs == 0) {
        MessageDlgInfo(QStringLiteral("Aucune erreur détectée"));
        return;
    }
    if (MessageDlgInfoAsk(QStringLiteral("Contrôle terminé avec des erreurs"),
                          QStringLiteral("Cliquez sur Oui pour visualiser les erreurs")))
        AfficherMemoImport(this, QStringLiteral("Erreurs dans les services à la personne"), r.fichier);
}

void TFrmLstFacturesSP::BtnVisualiserClick() {
    const FactureSP facture = FactureCourante();
    if (facture.dfNum.isEmpty())
        return;
    CreerFicheSelect(FrmDetailFactureSP, [this, &facture] { return new TFrmDetailFactureSP(facture, this); });
}
