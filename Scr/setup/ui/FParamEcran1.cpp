#include "setup/ui/FParamEcran1.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/GlobalesFinParametrage.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/FAideSIRET.h"
#include "common/ui/FormOpener.h"
#include "common/ui/Images.h"
#include "common/ui/OuvreurImport.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "platform/os/WorkFolder.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/TEntreprise.h"
#include "settings/ui/FSelNAF.h"
#include "setup/core/FinParametrage.h"
#include "setup/ui/FCGU.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

QPointer<TFrmParamEcran1> FrmParamEcran1;

namespace {
const QString kQuitter = QStringLiteral("Etes-vous sur de vouloir quitter l'application ?");
const QString kNonEnregistree = QStringLiteral("Votre saisie ne sera pas enregistrée");

TDBAdvEdit* edit(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int max = 0) {
    auto* e = new TDBAdvEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->SetDataField(ds, QString::fromLatin1(colonne));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

QCheckBox* caseLibre(QWidget* parent, const char* nom, const QString& texte) {
    auto* c = new QCheckBox(texte, parent);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

QLabel* libelle(QWidget* parent, const char* nom, const QString& texte) {
    auto* l = new QLabel(texte, parent);
    l->setObjectName(QString::fromLatin1(nom));
    return l;
}

QWidget* page(const char* nom, const QString& titre) {
    auto* p = new QWidget;
    p->setObjectName(QString::fromLatin1(nom));
    p->setWindowTitle(titre);
    return p;
}

QHBoxLayout* ligneBoutons(std::initializer_list<QWidget*> gauche, std::initializer_list<QWidget*> droite) {
    auto* l = new QHBoxLayout;
    for (QWidget* w : gauche)
        l->addWidget(w);
    l->addStretch();
    for (QWidget* w : droite)
        l->addWidget(w);
    return l;
}

QString fichierLogo() {
    return WorkFolder::file(QStringLiteral("logo.jpg"));
}
QString fichierLogoTmp() {
    return WorkFolder::file(QStringLiteral("logo.tmp"));
}
} // namespace

TFrmParamEcran1::TFrmParamEcran1(QWidget* parent) : TForm(parent), md_(new TMdParamEcran(this)) {
    setObjectName(QStringLiteral("FrmParamEcran1"));
    EchapFerme(Fermeture::Close);
    setFixedSize(970, 620);
    // FormCreate: the records first, so that the controls show them once built.
    md_->Ouvrir();
    md_->SetEtapeUrssaf(this);
    PcPages = new QStackedWidget(this);
    PcPages->setObjectName(QStringLiteral("PcPages"));
    PageEtape1 = construireEtape1();
    PageEtape2 = construireEtape2();
    PageEtape3 = construireEtape3();
    PageEtape4 = construireEtape4();
    PageEtape6 = construireEtape6();
    for (QWidget* p : {PageEtape1, PageEtape2, PageEtape3, PageEtape4, PageEtape6})
        PcPages->addWidget(p);
    connect(PcPages, &QStackedWidget::currentChanged, this,
            [this](int i) { setWindowTitle(PcPages->widget(i)->windowTitle()); });
    (new QVBoxLayout(this))->addWidget(PcPages);
    afficher(PageEtape1);
    EdEntVille->show();
    EdEntCP->show();
    EdListVille->hide();
    EdListCP->hide();
    activerAdresseFacturation(TexteChamp(*md_->TblEntreprise, "ENT_ADR_F") != QLatin1String("F"));
    CbxAdrFacturation->setChecked(TexteChamp(*md_->TblEntreprise, "ENT_ADR_F") == QLatin1String("T"));
}

TFrmParamEcran1::~TFrmParamEcran1() {
    md_->SetEtapeUrssaf(nullptr);
}

QString TFrmParamEcran1::EtapeCourante() const {
    return PcPages->currentWidget()->objectName();
}

void TFrmParamEcran1::afficher(QWidget* p) {
    PcPages->setCurrentWidget(p);
    setWindowTitle(p->windowTitle());
}

void TFrmParamEcran1::ecrire(TDataSet& ds, const char* colonne, const QVariant& v) {
    if (!EnEdition(&ds))
        ds.Edit();
    EcrireChamp(ds, colonne, v);
}

void TFrmParamEcran1::refuser(const EchecControle& echec) {
    for (const QString& m : echec.messages)
        MessageDlgErreur(m);
    if (!echec.controle.isEmpty())
        if (auto* w = findChild<QWidget*>(echec.controle))
            w->setFocus();
}

// ---------------------------------------------------------------- step 1

QWidget* TFrmParamEcran1::construireEtape1() {
    QWidget* p = page(
        "TFrmParamEcran1",
        QStringLiteral("Paramétrage de l'application [ETAPE N°1 - Coordonnées de votre auto-entreprise]"));
    TDataSource* ds = md_->DsEntreprise;
    auto* l = new QVBoxLayout(p);
    auto* ident = new QFormLayout;
    EdRaisoc = edit(p, "EdRaisoc", ds, "ENT_RAISOC", 64);
    EdRaisoc->setPlaceholderText(
        QStringLiteral("Saisir votre Raison Sociale ou votre nom précédé ou suivi de la mention EI"));
    ident->addRow(QStringLiteral("Raison  Sociale *"), EdRaisoc);
    const auto telephone = [&](const char* titre, TDBAdvEdit*& pref, const char* nomPref, const char* colPref,
                               TDBAdvEdit*& num, const char* nomNum, const char* colNum) {
        pref = edit(p, nomPref, ds, colPref, 5);
        pref->setFixedWidth(60);
        num = edit(p, nomNum, ds, colNum, 10);
        SaisieTelephone(num);
        auto* h = new QHBoxLayout;
        h->addWidget(pref);
        h->addWidget(num);
        ident->addRow(QString::fromUtf8(titre), h);
    };
    telephone("Téléphone", EdCliPRefTel, "EdCliPRefTel", "ENT_PREF_TEL", EdEntTel, "EdEntTel", "ENT_TEL");
    EdCliPRefTel->setToolTip(QStringLiteral("Le préfixe du téléphone est '+33' pour la France"));
    telephone("Fax", EdCliPRefFax, "EdCliPRefFax", "ENT_PREF_FAX", EdCliFax, "EdCliFax", "ENT_FAX");
    telephone("Portable", EdEntPrefPort, "EdEntPrefPort", "ENT_PREF_PORT", EdEntPort, "EdEntPort",
              "ENT_PORTABLE");
    EdEntMail = edit(p, "EdEntMail", ds, "ENT_MAIL", 64);
    ident->addRow(QStringLiteral("Courriel *"), EdEntMail);
    EdSiteWeb = edit(p, "EdSiteWeb", ds, "ENT_WEB", 64);
    ident->addRow(QStringLiteral("Site Web"), EdSiteWeb);
    l->addLayout(ident);

    auto* blocs = new QHBoxLayout;
    GbxAdrSiege = new QGroupBox(QStringLiteral("Adresse Siège social ou domicile"), p);
    GbxAdrSiege->setObjectName(QStringLiteral("GbxAdrSiege"));
    auto* s = new QFormLayout(GbxAdrSiege);
    EdEntAdr1 = edit(GbxAdrSiege, "EdEntAdr1", ds, "ENT_ADR1", 38);
    EdEntADr2 = edit(GbxAdrSiege, "EdEntADr2", ds, "ENT_ADR2", 38);
    EdLieuDit = edit(GbxAdrSiege, "EdLieuDit", ds, "ENT_LIEU_DIT", 38);
    EdBoitePostale = edit(GbxAdrSiege, "EdBoitePostale", ds, "ENT_BP", 15);
    s->addRow(QStringLiteral("Adresse *"), EdEntAdr1);
    s->addRow(QString(), EdEntADr2);
    s->addRow(QStringLiteral("Lieu dit"), EdLieuDit);
    s->addRow(QStringLiteral("Boite Postale"), EdBoitePostale);
    EdEntCP = edit(GbxAdrSiege, "EdEntCP", ds, "ENT_CP", 10);
    EdEntCP->setFixedWidth(80);
    EdListCP = new QComboBox(GbxAdrSiege);
    EdListCP->setObjectName(QStringLiteral("EdListCP"));
    FieldBinder::BindLookup(EdListCP, ds, QStringLiteral("ENT_CP"), md_->DsCodePostaux,
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    EdEntVille = edit(GbxAdrSiege, "EdEntVille", ds, "ENT_VILLE", 54);
    EdListVille = new QComboBox(GbxAdrSiege);
    EdListVille->setObjectName(QStringLiteral("EdListVille"));
    FieldBinder::BindLookup(EdListVille, ds, QStringLiteral("ENT_VILLE"), md_->DsListeVille,
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    auto* cpVille = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(EdEntCP), static_cast<QWidget*>(EdListCP),
                       static_cast<QWidget*>(EdEntVille), static_cast<QWidget*>(EdListVille)})
        cpVille->addWidget(w);
    s->addRow(QStringLiteral("C.P. / Ville *"), cpVille);
    blocs->addWidget(GbxAdrSiege);

    auto* fact = new QVBoxLayout;
    CbxAdrFacturation = ControlesLies::caseLiee(
        p, "CbxAdrFacturation", QStringLiteral("Autre adresse de facturation"), ds, "ENT_ADR_F");
    fact->addWidget(CbxAdrFacturation);
    GbxAdrFact = new QGroupBox(p);
    GbxAdrFact->setObjectName(QStringLiteral("GbxAdrFact"));
    auto* f = new QGridLayout(GbxAdrFact);
    LblAdrFact = libelle(GbxAdrFact, "LblAdrFact", QStringLiteral("Adresse *"));
    LblLieuDitFact = libelle(GbxAdrFact, "LblLieuDitFact", QStringLiteral("Lieu dit"));
    LblBPFact = libelle(GbxAdrFact, "LblBPFact", QStringLiteral("Boite Postale"));
    LBlCPVilleFact = libelle(GbxAdrFact, "LBlCPVilleFact", QStringLiteral("C.P. / Ville *"));
    EdEntAdr1Fact = edit(GbxAdrFact, "EdEntAdr1Fact", ds, "ENT_ADR_1_FACT", 38);
    EdEntAdr2Fact = edit(GbxAdrFact, "EdEntAdr2Fact", ds, "ENT_ADR_2_FACT", 38);
    EdLieuDitFact = edit(GbxAdrFact, "EdLieuDitFact", ds, "ENT_LIEU_DIT_FACT", 38);
    EdEntBPFact = edit(GbxAdrFact, "EdEntBPFact", ds, "ENT_ADR_BP_FACT", 15);
    EdEntCPFact = edit(GbxAdrFact, "EdEntCPFact", ds, "ENT_ADR_CP_FACT", 10);
    EdEntCPFact->setFixedWidth(80);
    EdEntVilleFact = edit(GbxAdrFact, "EdEntVilleFact", ds, "ENT_ADR_VILLE_FACT", 54);
    LstEntCPFact = new QComboBox(GbxAdrFact);
    LstEntCPFact->setObjectName(QStringLiteral("LstEntCPFact"));
    FieldBinder::BindLookup(LstEntCPFact, ds, QStringLiteral("ENT_ADR_CP_FACT"), md_->DsCodePostaux,
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    LstEntVilleFact = new QComboBox(GbxAdrFact);
    LstEntVilleFact->setObjectName(QStringLiteral("LstEntVilleFact"));
    FieldBinder::BindLookup(LstEntVilleFact, ds, QStringLiteral("ENT_ADR_VILLE_FACT"), md_->DsListeVille,
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    LstEntCPFact->hide();
    LstEntVilleFact->hide();
    f->addWidget(LblAdrFact, 0, 0);
    f->addWidget(EdEntAdr1Fact, 0, 1, 1, 2);
    f->addWidget(EdEntAdr2Fact, 1, 1, 1, 2);
    f->addWidget(LblLieuDitFact, 2, 0);
    f->addWidget(EdLieuDitFact, 2, 1, 1, 2);
    f->addWidget(LblBPFact, 3, 0);
    f->addWidget(EdEntBPFact, 3, 1, 1, 2);
    f->addWidget(LBlCPVilleFact, 4, 0);
    f->addWidget(EdEntCPFact, 4, 1);
    f->addWidget(LstEntCPFact, 4, 1);
    f->addWidget(EdEntVilleFact, 4, 2);
    f->addWidget(LstEntVilleFact, 4, 2);
    fact->addWidget(GbxAdrFact);
    blocs->addLayout(fact);
    l->addLayout(blocs);
    l->addStretch();

    BtnImporterVintra =
        Bouton(p, "BtnImporterVintra", QStringLiteral("Importer données Vintra")).minimum(120).gris();
    BtnImporterAltora =
        Bouton(p, "BtnImporterAltora", QStringLiteral("Importer données Altora")).minimum(120).gris();
    // The take-over of the older editions' data, when the program has it.
    BtnImporterVintra->setEnabled(OuvreurDisponible(QStringLiteral("ImportAncienneVersion")));
    BtnImporterAltora->setEnabled(OuvreurDisponible(QStringLiteral("ImportAncienneVersion")));
    BtnRestaurer = Bouton(p, "BtnRestaurer", QStringLiteral("Restaurer une sauvegarde")).minimum(120).gris();
    BtnSuivant1 = Bouton(p, "BtnSuivant", QStringLiteral("Suivant")).minimum(120).accent();
    l->addLayout(ligneBoutons({BtnImporterVintra, BtnImporterAltora, BtnRestaurer}, {BtnSuivant1}));

    RelierGarde(BtnSuivant1, &QPushButton::clicked, this, &TFrmParamEcran1::BtnSuivantClick);
    RelierGarde(BtnRestaurer, &QPushButton::clicked, this, &TFrmParamEcran1::BtnRestaurerClick);
    connect(BtnImporterVintra, &QPushButton::clicked, this, [this] { BtnImporterClick(false); });
    connect(BtnImporterAltora, &QPushButton::clicked, this, [this] { BtnImporterClick(true); });
    connect(CbxAdrFacturation, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            TDataSet& e = *md_->TblEntreprise;
            for (const char* c : {"ENT_ADR_1_FACT", "ENT_ADR_2_FACT", "ENT_LIEU_DIT_FACT", "ENT_ADR_BP_FACT",
                                  "ENT_ADR_CP_FACT", "ENT_ADR_VILLE_FACT"})
                ecrire(e, c, QString());
            ecrire(e, "ENT_ADR_F", QStringLiteral("F"));
        }
        activerAdresseFacturation(on);
    });
    TDataSet* e = md_->TblEntreprise;
    siege_ = {e, "ENT_CP", "ENT_VILLE", EdEntCP, EdEntVille, EdListCP, EdListVille, &siegeResolu_};
    fact_ = {e,
             "ENT_ADR_CP_FACT",
             "ENT_ADR_VILLE_FACT",
             EdEntCPFact,
             EdEntVilleFact,
             LstEntCPFact,
             LstEntVilleFact,
             &factResolu_};
    brancherRecherche(siege_);
    brancherRecherche(fact_);
    return p;
}

void TFrmParamEcran1::activerAdresseFacturation(bool actif) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             LblAdrFact, LblLieuDitFact, LblBPFact, LBlCPVilleFact, EdEntAdr1Fact, EdEntAdr2Fact,
             EdLieuDitFact, EdEntBPFact, EdEntCPFact, LstEntCPFact, EdEntVilleFact, LstEntVilleFact})
        w->setEnabled(actif);
}

void TFrmParamEcran1::brancherRecherche(AdresseRecherche& b) {
    AdresseRecherche* bloc = &b;
    connect(b.edCP, &QLineEdit::textEdited, this, [bloc] { *bloc->choixListe = false; });
    connect(b.edVille, &QLineEdit::textEdited, this, [bloc] { *bloc->choixListe = false; });
    RelierGarde(b.edCP, &QLineEdit::editingFinished, this, [this, bloc] { rechercheCP(*bloc); });
    RelierGarde(b.edVille, &QLineEdit::editingFinished, this, [this, bloc] { rechercheVille(*bloc); });
    // The list box writes the chosen key itself; the other column comes from the chosen row (the
    // list's rows are the query's, in its order).
    connect(b.lstVille, &QComboBox::activated, this, [this, bloc](int i) {
        TSQuery& q = *md_->QrListeVille;
        if (i < 0 || !q.Active())
            return;
        q.SetRecNo(i + 1);
        ecrire(*bloc->ds, bloc->colonneCP, q.FieldByName(QStringLiteral("CODE_POSTAL")).AsString());
        bloc->lstVille->hide();
        bloc->edVille->show();
        *bloc->choixListe = true;
    });
    connect(b.lstCP, &QComboBox::activated, this, [this, bloc](int i) {
        TSQuery& q = *md_->QrCodePostaux;
        if (i < 0 || !q.Active())
            return;
        q.SetRecNo(i + 1);
        ecrire(*bloc->ds, bloc->colonneVille, q.FieldByName(QStringLiteral("VILLE")).AsString());
        bloc->lstCP->hide();
        bloc->edCP->show();
        *bloc->choixListe = true;
    });
}

void TFrmParamEcran1::rechercheCP(AdresseRecherche& b) {
    if (FieldBinder* f = FieldBinder::Of(b.edCP))
        f->CommitTyped();
    const QString tape = b.edCP->text();
    if (*b.choixListe || tape.isEmpty() || tape.size() > 5)
        return;
    TDataSet& e = *b.ds;
    const int n = md_->ChercherCodePostal(tape);
    if (n == 0) {
        *b.choixListe = false;
        ecrire(e, b.colonneVille, QString());
        if (MessageDlgInfoAsk(QStringLiteral("Aucune commune trouvée pour ce code postal"), kConfirmez)) {
            b.lstVille->hide();
            b.edVille->show();
            b.edVille->setFocus();
        } else {
            b.edCP->setFocus();
        }
    } else if (n == 1) {
        TSQuery& q = *md_->QrRechCP;
        ecrire(e, b.colonneCP, q.FieldByName(QStringLiteral("CODE_POSTAL")).AsString());
        ecrire(e, b.colonneVille, q.FieldByName(QStringLiteral("VILLE")).AsString());
        b.lstVille->hide();
        b.edVille->show();
        *b.choixListe = true;
    } else {
        TSQuery& villes = *md_->QrListeVille;
        villes.Close();
        villes.ParamByName(QStringLiteral("CODE_POSTAL")).SetAsString(tape.toUpper());
        villes.ParamByName(QStringLiteral("VILLE")).SetAsString(QString());
        villes.Open();
        b.edVille->hide();
        b.lstVille->show();
        b.lstVille->setFocus();
        *b.choixListe = false;
    }
}

void TFrmParamEcran1::rechercheVille(AdresseRecherche& b) {
    if (FieldBinder* f = FieldBinder::Of(b.edVille))
        f->CommitTyped();
    const QString tape = b.edVille->text();
    if (*b.choixListe || tape.isEmpty())
        return;
    const int n = md_->ChercherVille(tape);
    if (n == 0) {
        *b.choixListe = false;
        if (!MessageDlgInfoAsk(QStringLiteral("Aucun code postal trouvé pour cette commune"),
                               QStringLiteral("Confirmez vous votre saisie ?")))
            b.edVille->setFocus();
    } else if (n == 1) {
        ecrire(*b.ds, b.colonneCP, md_->QrCodePostaux->FieldByName(QStringLiteral("CODE_POSTAL")).AsString());
        *b.choixListe = true;
    } else {
        b.edCP->hide();
        b.lstCP->show();
        b.lstCP->setFocus();
        *b.choixListe = false;
    }
}

void TFrmParamEcran1::EdEntCPExit() {
    rechercheCP(siege_);
}
void TFrmParamEcran1::EdEntVilleExit() {
    rechercheVille(siege_);
}
void TFrmParamEcran1::EdEntCPFactExit() {
    rechercheCP(fact_);
}
void TFrmParamEcran1::EdEntVilleFactExit() {
    rechercheVille(fact_);
}

void TFrmParamEcran1::BtnSuivantClick() {
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (FieldBinder* b = FieldBinder::Of(e))
            b->CommitTyped();
    if (auto echec = md_->ControleEtape1())
        return refuser(*echec);
    md_->OuvrirEditions();
    afficher(PageEtape2);
    BtnPrec2->setVisible(true);
    BtnSuivant2->setFocus();
}

void TFrmParamEcran1::BtnRestaurerClick() {
    const QString fichier =
        ChoisirSauvegarde
            ? ChoisirSauvegarde()
            : QFileDialog::getOpenFileName(this, QStringLiteral("Sélection du fichier à restaurer"),
                                           QString(), QStringLiteral("FBK (*.FBK *.fbk)"));
    if (fichier.isEmpty())
        return;
    const QFileInfo info(fichier);
    RestaurerSauvegarde(0, info.absolutePath() + QLatin1Char('/'), info.fileName());
    // Only a database actually restored ends the wizard; a declined or failed restore leaves the
    // user on this step, with what was typed.
    if (!Application::Terminated())
        return;
    restaure_ = true;
    WDonneesImportees = true;
    fin_ = true;
    accept();
}

void TFrmParamEcran1::BtnImporterClick(bool altora) {
    AppelImportAncienneVersion appel;
    appel.altora = altora;
    appel.assistant = true;
    OuvrirFenetre(QStringLiteral("ImportAncienneVersion"), appel, this);
    // The take-over told its outcome; after a complete one the program ends, and so does the
    // wizard. Otherwise the user stays on this step with what was typed.
    if (!appel.importe)
        return;
    importe_ = true;
    fin_ = true;
    accept();
}

// ---------------------------------------------------------------- step 2

QWidget* TFrmParamEcran1::construireEtape2() {
    QWidget* p =
        page("TFrmParam_Ecran_1bis",
             QStringLiteral(
                 "Paramétrage de l'application [ETAPE N°2 - Données Urssaf de votre micro-entreprise]"));
    TDataSource* ds = md_->DsEntreprise;
    auto* l = new QVBoxLayout(p);
    auto* haut = new QGridLayout;
    CbxEnCoursImmat = ControlesLies::caseLiee(
        p, "CbxEnCoursImmat", QStringLiteral("SIRET en cours d'immatriculation"), ds, "EN_COURS_IMMAT_SIRET");
    haut->addWidget(CbxEnCoursImmat, 0, 0, 1, 3);
    EdSIRET = edit(p, "EdSIRET", ds, "ENT_SIRET", 14);
    BtnAideSIRET = Bouton(p, "BtnAideSIRET", QStringLiteral("?")).minimum(120).gris();
    BtnAideSIRET->setMinimumWidth(30);
    BtnAideSIRET->setToolTip(QStringLiteral("Afficher l'aide sur le SIRET"));
    ColorerBouton(BtnAideSIRET, 0x9C5A18);
    haut->addWidget(new QLabel(QStringLiteral("SIRET *"), p), 1, 0);
    haut->addWidget(EdSIRET, 1, 1);
    haut->addWidget(BtnAideSIRET, 1, 2);
    EdSIREN = edit(p, "EdSIREN", ds, "ENT_SIREN", 9);
    haut->addWidget(new QLabel(QStringLiteral("SIREN *"), p), 2, 0);
    haut->addWidget(EdSIREN, 2, 1);
    EdNAF = edit(p, "EdNAF", ds, "ENT_NAF", 5);
    EdNAF->setPlaceholderText(QStringLiteral("9602A"));
    BtnAide = Bouton(p, "BtnAide", QStringLiteral("?")).minimum(120).gris();
    BtnAide->setMinimumWidth(30);
    BtnAide->setToolTip(QStringLiteral("Aide sur le code NAF/APE"));
    ColorerBouton(BtnAide, 0x9C5A18);
    haut->addWidget(new QLabel(QStringLiteral("NAF / APE *"), p), 3, 0);
    haut->addWidget(EdNAF, 3, 1);
    haut->addWidget(BtnAide, 3, 2);
    lblLibelleNAF = libelle(p, "lblLibelleNAF", QString());
    lblLibelleNAF->setWordWrap(true);
    haut->addWidget(lblLibelleNAF, 4, 1, 1, 2);
    EdDateDebAct = new TDBPlannerDatePicker(p);
    EdDateDebAct->setObjectName(QStringLiteral("EdDateDebAct"));
    EdDateDebAct->SetDataField(ds, QStringLiteral("DT_DEBUT_ACT"));
    haut->addWidget(new QLabel(QStringLiteral("Début de l'activité *"), p), 5, 0);
    haut->addWidget(EdDateDebAct, 5, 1);
    RgPeriode =
        new TRadioGroup(QStringLiteral("RgPeriode"), QStringLiteral("Période de règlement des cotisations *"),
                        {QStringLiteral("Trimestrielle"), QStringLiteral("Mensuelle")}, p, 2);
    haut->addWidget(RgPeriode, 6, 0, 1, 3);
    RGEntCaisse = new TRadioGroup(
        QStringLiteral("RGEntCaisse"), QStringLiteral("Activité *"),
        {QStringLiteral("Artisan"), QStringLiteral("Commerçant"), QStringLiteral("Profession libérale")}, p,
        3);
    haut->addWidget(RGEntCaisse, 7, 0, 1, 3);
    GBRSI = new QGroupBox(QStringLiteral("Détail de l'activité *"), p);
    GBRSI->setObjectName(QStringLiteral("GBRSI"));
    auto* rsi = new QVBoxLayout(GBRSI);
    CbxRSIBiens =
        caseLibre(GBRSI, "CbxRSIBiens", QStringLiteral("Vente de marchandises - prestations d'hébergement"));
    CbxRSIServ =
        caseLibre(GBRSI, "CbxRSIServ",
                  QStringLiteral("Prestations de services de natures commerciales ou artisanales (BIC)"));
    CbxRSIAL = caseLibre(GBRSI, "CbxRSIAL", QStringLiteral("Activités libérales (BNC)"));
    for (QCheckBox* c : {CbxRSIBiens, CbxRSIServ, CbxRSIAL})
        rsi->addWidget(c);
    GBCIPAV = new QGroupBox(QStringLiteral("Précisions sur l'activités *"), p);
    GBCIPAV->setObjectName(QStringLiteral("GBCIPAV"));
    auto* cipav = new QVBoxLayout(GBCIPAV);
    CbxCIPAVBiens = caseLibre(GBCIPAV, "CbxCIPAVBiens",
                              QStringLiteral("Vente de marchandises - prestations d'hébergement"));
    CbxCIPAVAL = caseLibre(GBCIPAV, "CbxCIPAVAL", QStringLiteral("Activités libérales (BNC)"));
    RGCIPAVActivitePrinc =
        new TRadioGroup(QStringLiteral("RGCIPAVActivitePrinc"), QStringLiteral("Activité principale"),
                        {QStringLiteral("Oui "), QStringLiteral("Non")}, GBCIPAV, 2);
    RGCIPAVActivitePrinc->setEnabled(false);
    CbxProfRglt = ControlesLies::caseLiee(GBCIPAV, "CbxProfRglt", QStringLiteral("Prof. réglementée"), ds,
                                          "PROF_REGLEMENTEE");
    for (QWidget* w :
         std::initializer_list<QWidget*>{CbxCIPAVBiens, CbxCIPAVAL, RGCIPAVActivitePrinc, CbxProfRglt})
        cipav->addWidget(w);
    haut->addWidget(GBRSI, 8, 0, 1, 3);
    haut->addWidget(GBCIPAV, 9, 0, 1, 3);
    GBRSI->hide();
    GBCIPAV->hide();

    auto* droite = new QVBoxLayout;
    CbxAccre = ControlesLies::caseLiee(p, "CbxAccre", QStringLiteral("Bénéficiaire de l'ACRE"), ds, "ACCRE");
    CbxCGA = ControlesLies::caseLiee(
        p, "CbxCGA", QStringLiteral("Membre d'une association agréée, le règlement par chèques est accepté"),
        ds, "CGA");
    CbxPrevLib = ControlesLies::caseLiee(p, "CbxPrevLib", QStringLiteral("Versement libératoire de l'impôt"),
                                         ds, "PREV_LIB");
    CbxEntDOM = ControlesLies::caseLiee(
        p, "CbxEntDOM",
        QStringLiteral("Entreprise située dans un département d'Outre-mer, à Saint-Martin ou à "
                       "Saint-Barthélemy"),
        ds, "ENT_DOM");
    CbxEntMGR = ControlesLies::caseLiee(
        p, "CbxEntMGR", QStringLiteral("Entreprise située en Guadeloupe, Martinique ou à la Réunion"), ds,
        "ENT_MGR");
    CbxEntMGR->setEnabled(false);
    CbxAlsace = ControlesLies::caseLiee(p, "CbxAlsace", QStringLiteral("Entreprise domiciliée en Alsace"), ds,
                                        "ENT_ALSACE");
    CbxMoselle = ControlesLies::caseLiee(p, "CbxMoselle", QStringLiteral("Entreprise domiciliée en Moselle"),
                                         ds, "ENT_MOSELLE");
    CbxRCS = ControlesLies::caseLiee(
        p, "CbxRCS", QStringLiteral("Inscrit au Registre du Commerce et des Sociétés (RCS)"), ds, "ENT_RCS");
    LblNumRCS = libelle(p, "LblNumRCS", QStringLiteral("- N° RCS"));
    EdNumRCS = edit(p, "EdNumRCS", ds, "NUM_RCS", 60);
    CbxRM = ControlesLies::caseLiee(p, "CbxRM", QStringLiteral("Inscrit au Registre des Métiers (RM)"), ds,
                                    "ENT_RM");
    LblNumRM = libelle(p, "LblNumRM", QStringLiteral("- N° RM"));
    EdNumRM = edit(p, "EdNumRM", ds, "NUM_RM", 30);
    CbxSSI = ControlesLies::caseLiee(p, "CbxSSI", QStringLiteral("Rattachement à la SSI"), ds, "SSI");
    LblAnneeRattachementSSI =
        libelle(p, "LblAnneeRattachementSSI", QStringLiteral("Année de rattachement à la SSI"));
    EdAnneeRattachementSSI = edit(p, "EdAnneeRattachementSSI", ds, "ANNEE_SSI", 4);
    for (QWidget* w : std::initializer_list<QWidget*>{CbxAccre, CbxCGA, CbxPrevLib, CbxEntDOM, CbxEntMGR,
                                                      CbxAlsace, CbxMoselle, CbxRCS})
        droite->addWidget(w);
    const auto ligne = [&](QWidget* a, QWidget* b) {
        auto* h = new QHBoxLayout;
        h->addSpacing(20);
        h->addWidget(a);
        h->addWidget(b);
        droite->addLayout(h);
    };
    ligne(LblNumRCS, EdNumRCS);
    droite->addWidget(CbxRM);
    ligne(LblNumRM, EdNumRM);
    droite->addWidget(CbxSSI);
    ligne(LblAnneeRattachementSSI, EdAnneeRattachementSSI);
    droite->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{LblNumRCS, EdNumRCS, LblNumRM, EdNumRM})
        w->setEnabled(false);
    auto* corps = new QHBoxLayout;
    corps->addLayout(haut, 2);
    corps->addLayout(droite, 3);
    l->addLayout(corps);
    l->addStretch();
    Btnaideactivite = Bouton(p, "Btnaideactivite", QStringLiteral("Aide choix activité")).minimum(120).gris();
    ColorerBoutonSurvol(Btnaideactivite, 0x9C5A18, 0x9C5A18);
    BtnPrec2 = Bouton(p, "BtnPrec", QStringLiteral("Précédent")).minimum(120).gris();
    BtnSuivant2 = Bouton(p, "BtnSuivant", QStringLiteral("Suivant")).minimum(120).accent();
    l->addLayout(ligneBoutons({Btnaideactivite}, {BtnPrec2, BtnSuivant2}));
    const bool ssi = TexteChamp(*md_->TblEntreprise, "SSI") == QLatin1String("T");
    LblAnneeRattachementSSI->setEnabled(ssi);
    EdAnneeRattachementSSI->setEnabled(ssi);

    RelierGarde(BtnSuivant2, &QPushButton::clicked, this, &TFrmParamEcran1::BtnSuivant2Click);
    connect(BtnPrec2, &QPushButton::clicked, this, [this] { afficher(PageEtape1); });
    RelierGarde(RGEntCaisse, &TRadioGroup::Click, this, &TFrmParamEcran1::rgEntCaisseClick);
    connect(CbxRSIServ, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CbxRSIAL->setChecked(false);
    });
    connect(CbxRSIAL, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            CbxRSIServ->setChecked(false);
    });
    connect(CbxCIPAVAL, &QCheckBox::clicked, this, [this](bool on) {
        RGCIPAVActivitePrinc->setEnabled(on);
        if (!on) {
            RGCIPAVActivitePrinc->SetItemIndex(-1);
            ecrire(*md_->TblEntreprise, "ENT_CIPAV_PRINC", QString());
        }
    });
    connect(RGCIPAVActivitePrinc, &TRadioGroup::Click, this, [this](int i) {
        ecrire(*md_->TblEntreprise, "ENT_CIPAV_PRINC", i == 0 ? QStringLiteral("T") : QStringLiteral("F"));
    });
    connect(CbxProfRglt, &QCheckBox::clicked, this, [this](bool on) {
        TDataSet& e = *md_->TblEntreprise;
        const QDateTime debut = e.FieldByName(QStringLiteral("DT_DEBUT_ACT")).AsDateTime();
        const bool avant2018 = !debut.isValid() || debut.date() < QDate(2018, 1, 1);
        if (on) {
            ecrire(e, "SSI", QStringLiteral("F"));
            ActiverSSI(false, false);
        } else if (avant2018) {
            CbxSSI->setEnabled(true);
        } else {
            ecrire(e, "SSI", QStringLiteral("T"));
            ecrire(e, "ANNEE_SSI", debut.date().year());
        }
    });
    connect(CbxSSI, &QCheckBox::toggled, this, [this](bool on) {
        LblAnneeRattachementSSI->setEnabled(on);
        EdAnneeRattachementSSI->setEnabled(on);
    });
    connect(CbxAccre, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            ecrire(*md_->TblEntreprise, "DATE_DEB_ACCRE", QVariant());
    });
    connect(CbxEnCoursImmat, &QCheckBox::clicked, this, [this](bool on) {
        for (QWidget* w : std::initializer_list<QWidget*>{EdSIRET, EdSIREN, EdNAF, BtnAideSIRET, BtnAide})
            w->setEnabled(!on);
        if (on)
            for (const char* c : {"ENT_SIRET", "ENT_SIREN", "ENT_NAF"})
                ecrire(*md_->TblEntreprise, c, QString());
    });
    connect(CbxEntDOM, &QCheckBox::clicked, this, [this](bool on) {
        TDataSet& e = *md_->TblEntreprise;
        if (on) {
            for (const char* c : {"ACCRE", "ENT_ALSACE", "ENT_MOSELLE"})
                ecrire(e, c, QStringLiteral("F"));
            ecrire(e, "DATE_DEB_ACCRE", QVariant());
        } else {
            ecrire(e, "ENT_MGR", QStringLiteral("F"));
        }
        CbxEntMGR->setEnabled(on);
        CbxAccre->setEnabled(!on);
    });
    const auto region = [this](const char* colonne, const char* autre, const QStringList& departements,
                               const QString& message) {
        TDataSet& e = *md_->TblEntreprise;
        if (autre)
            ecrire(e, autre, QStringLiteral("F"));
        else
            for (const char* c : {"ENT_ALSACE", "ENT_MOSELLE"})
                ecrire(e, c, QStringLiteral("F"));
        if (autre && ChampVrai(e, "ENT_DOM")) {
            ecrire(e, "ENT_DOM", QStringLiteral("F"));
            ecrire(e, "ENT_MGR", QStringLiteral("F"));
            CbxAccre->setEnabled(true);
        }
        const QString cp = TexteChamp(e, "ENT_CP");
        for (const QString& d : departements)
            if (cp.startsWith(d))
                return;
        if (!MessageDlgInfoAsk(message, kConfirmez))
            ecrire(e, colonne, QStringLiteral("F"));
    };
    connect(CbxAlsace, &QCheckBox::clicked, this, [region](bool on) {
        if (on)
            DataAware::Guarded([&] {
                region("ENT_ALSACE", "ENT_MOSELLE", {"67", "68"},
                       QStringLiteral(
                           "ATTENTION, le code postal de l'adresse de votre entreprise ne correspond pas "
                           "aux départements de l'Alsace"));
            });
    });
    connect(CbxMoselle, &QCheckBox::clicked, this, [region](bool on) {
        if (on)
            DataAware::Guarded([&] {
                region("ENT_MOSELLE", "ENT_ALSACE", {"57"},
                       QStringLiteral(
                           "ATTENTION, le code postal de l'adresse de votre entreprise ne correspond pas "
                           "au département de la Moselle"));
            });
    });
    connect(CbxEntMGR, &QCheckBox::clicked, this, [region](bool on) {
        if (on)
            DataAware::Guarded([&] {
                region("ENT_MGR", nullptr, {"971", "972", "974"},
                       QStringLiteral(
                           "ATTENTION, le code postal de l'adresse de votre entreprise ne correspond pas "
                           "aux départements de la Guadeloupe, la Martinique ou de le Réunion"));
            });
    });
    connect(CbxPrevLib, &QCheckBox::clicked, this, [this](bool on) {
        if (!on)
            return;
        TDataSet& e = *md_->TblEntreprise;
        bool oui = MessageDlgInfoAsk(
            QStringLiteral(
                "Pour prétendre au prélèvement libératoire, vous devez avoir opté pour le régime "
                "micro-social simplifié et avoir un revenu fiscal de référence n'excédant pas 26 818 € "
                "par part de quotient familial en 2016"),
            kConfirmez);
        ecrire(e, "PREV_LIB", oui ? QStringLiteral("T") : QStringLiteral("F"));
        if (ChampVrai(e, "ENT_DOM")) {
            oui = MessageDlgInfoAsk(
                QStringLiteral("Pour les auto-entreprises situées dans les DOM, le prélèvement "
                               "libératoire n'est possible qu'à l'issue de la période "
                               "d'exonération"),
                kConfirmez);
            ecrire(e, "PREV_LIB", oui ? QStringLiteral("T") : QStringLiteral("F"));
        }
    });
    const auto registre = [this](QLabel* lbl, TDBAdvEdit* ed, const char* colonne) {
        return [this, lbl, ed, colonne](bool on) {
            lbl->setEnabled(on);
            ed->setEnabled(on);
            if (!on)
                ecrire(*md_->TblEntreprise, colonne, QString());
        };
    };
    connect(CbxRCS, &QCheckBox::clicked, this, registre(LblNumRCS, EdNumRCS, "NUM_RCS"));
    connect(CbxRM, &QCheckBox::clicked, this, registre(LblNumRM, EdNumRM, "NUM_RM"));
    connect(BtnAideSIRET, &QPushButton::clicked, this, [] { CreerFicheSelect(FrmAideSIRET); });
    connect(BtnAide, &QPushButton::clicked, this, [this] {
        QString code, lib;
        if (RechercheCodeNAF(code, lib)) {
            ecrire(*md_->TblEntreprise, "ENT_NAF", code);
            lblLibelleNAF->setText(lib);
        }
    });
    connect(Btnaideactivite, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(
            QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("Aide_Choix_Activites.htm"))));
    });
    EdDateDebAct->OnExit = [this] {
        if (!EdDateDebAct->text().isEmpty())
            ControleDate(EdDateDebAct->text(), EdDateDebAct);
    };
    EdDateDebAct->OnKeyPress = [this](QChar& k) { DateKey(k, EdDateDebAct); };
    return p;
}

bool TFrmParamEcran1::ProfessionLiberale() const {
    return RGEntCaisse->ItemIndex() == 2;
}

void TFrmParamEcran1::ActiverSSI(bool caseSsi, bool annee) {
    CbxSSI->setEnabled(caseSsi);
    LblAnneeRattachementSSI->setEnabled(annee);
    EdAnneeRattachementSSI->setEnabled(annee);
}

void TFrmParamEcran1::rgEntCaisseClick(int index) {
    TDataSet& e = *md_->TblEntreprise;
    const QDateTime debut = e.FieldByName(QStringLiteral("DT_DEBUT_ACT")).AsDateTime();
    if (index <= 1) {
        ecrire(e, "ENT_CAISSE", index == 0 ? QStringLiteral("A") : QStringLiteral("T"));
        ActiverSSI(false, false);
        ecrire(e, "SSI", QStringLiteral("F"));
        GBRSI->show();
        GBCIPAV->hide();
        CbxCIPAVBiens->setChecked(false);
        CbxCIPAVAL->setChecked(false);
        RGCIPAVActivitePrinc->SetItemIndex(-1);
        return;
    }
    ecrire(e, "ENT_CAISSE", QStringLiteral("C"));
    if (!debut.isValid() || debut.date() < QDate(2018, 1, 1)) {
        ActiverSSI(true, false);
        ecrire(e, "SSI", QStringLiteral("F"));
    } else {
        ActiverSSI(false, false);
        ecrire(e, "SSI", ChampVrai(e, "PROF_REGLEMENTEE") ? QStringLiteral("F") : QStringLiteral("T"));
        ecrire(e, "ANNEE_SSI", debut.date().year());
    }
    GBRSI->hide();
    GBCIPAV->show();
    for (QCheckBox* c : {CbxRSIBiens, CbxRSIServ, CbxRSIAL})
        c->setChecked(false);
}

void TFrmParamEcran1::BtnSuivant2Click() {
    for (QLineEdit* ed : PageEtape2->findChildren<QLineEdit*>())
        if (FieldBinder* b = FieldBinder::Of(ed))
            b->CommitTyped();
    EtatEtapeUrssaf etat;
    etat.cases.biensRSI = CbxRSIBiens->isChecked();
    etat.cases.servicesRSI = CbxRSIServ->isChecked();
    etat.cases.liberalRSI = CbxRSIAL->isChecked();
    etat.cases.biensCIPAV = CbxCIPAVBiens->isChecked();
    etat.cases.liberalCIPAV = CbxCIPAVAL->isChecked();
    etat.cases.dom = CbxEntDOM->isChecked();
    etat.periode = RgPeriode->ItemIndex();
    if (auto echec = md_->ControleEtape2(etat))
        return refuser(*echec);
    if (etape3_) {
        afficher(PageEtape3);
        majEtape3();
        return;
    }
    if (MessageDlgInfoAsk(QStringLiteral("Avez-vous une activité de Services à la Personne ?"), QString())) {
        etape3_ = true;
        if (!EnEdition(md_->QrServPers))
            md_->QrServPers->Edit();
        afficher(PageEtape3);
        majEtape3();
        return;
    }
    etape4_ = true;
    afficher(PageEtape4);
    majEtape4();
}

// ---------------------------------------------------------------- step 3

QWidget* TFrmParamEcran1::construireEtape3() {
    QWidget* p = page("TFrmParamEcran2",
                      QStringLiteral("Paramétrage de l'application [ETAPE N°3 - Services à la Personne]"));
    TDataSource* ds = md_->DsServPers;
    auto* l = new QVBoxLayout(p);
    auto* g = new QGridLayout;
    CbxSPAgrSimple =
        ControlesLies::caseLiee(p, "CbxSPAgrSimple", QStringLiteral("Déclaration"), ds, "SP_AGR_SIMPLE");
    Label42 = libelle(p, "Label42", QStringLiteral("N° de déclaration"));
    EdNumAgrSimple = edit(p, "EdNumAgrSimple", ds, "SP_NUM_AGR_SIMPLE", 35);
    EdNumAgrSimple->setPlaceholderText(QStringLiteral("Saisir votre N° de déclaration d'activité"));
    Label43 = libelle(p, "Label43", QStringLiteral("Date d'obtention"));
    EdSPDateSimple = new TDBPlannerDatePicker(p);
    EdSPDateSimple->setObjectName(QStringLiteral("EdSPDateSimple"));
    EdSPDateSimple->SetDataField(ds, QStringLiteral("SP_DATE_AGR_SIMPLE"));
    CbxSPAgrQualite = ControlesLies::caseLiee(p, "CbxSPAgrQualite", QStringLiteral("Agrément Qualité"), ds,
                                              "SP_AGR_QUALITE");
    Label1 = libelle(p, "Label1", QStringLiteral("N° d'agrément"));
    EdNumAgrQualite = edit(p, "EdNumAgrQualite", ds, "SP_NUM_AGR_QUALITE", 35);
    EdNumAgrQualite->setPlaceholderText(
        QStringLiteral("Saisir votre N° d'agrément de Service à la Personne"));
    Label2 = libelle(p, "Label2", QStringLiteral("Date d'obtention"));
    EdSPDateQualite = new TDBPlannerDatePicker(p);
    EdSPDateQualite->setObjectName(QStringLiteral("EdSPDateQualite"));
    EdSPDateQualite->SetDataField(ds, QStringLiteral("SP_DATE_AGR_QUALITE"));
    g->addWidget(CbxSPAgrSimple, 0, 0, 1, 2);
    g->addWidget(Label42, 1, 0);
    g->addWidget(EdNumAgrSimple, 1, 1);
    g->addWidget(Label43, 2, 0);
    g->addWidget(EdSPDateSimple, 2, 1);
    g->addWidget(CbxSPAgrQualite, 3, 0, 1, 2);
    g->addWidget(Label1, 4, 0);
    g->addWidget(EdNumAgrQualite, 4, 1);
    g->addWidget(Label2, 5, 0);
    g->addWidget(EdSPDateQualite, 5, 1);
    CbxConnexionUrssaf = ControlesLies::caseLiee(
        p, "CbxConnexionUrssaf",
        QStringLiteral(
            "Identifiants de connexion au service URSSAF pour l'avance au crédit d'impôt immédiat"),
        ds, "SP_CONNEXION_URSSAF");
    LblClientID = libelle(p, "LblClientID", QStringLiteral("client-id"));
    EdClientID = edit(p, "EdClientID", ds, "CLIENT_ID", 36);
    EdClientID->setPlaceholderText(QStringLiteral("Saisir le client-id fourni par l'URSSAF"));
    LblClientSecret = libelle(p, "LblClientSecret", QStringLiteral("client-secret"));
    // Not bound: the record holds the sealed secret, never what is typed.
    EdClientSecret = new QLineEdit(p);
    EdClientSecret->setObjectName(QStringLiteral("EdClientSecret"));
    EdClientSecret->setEchoMode(QLineEdit::Password);
    EdClientSecret->setMaxLength(36);
    EdClientSecret->setPlaceholderText(QStringLiteral("Saisir le client-secret fourni par l'URSSAF"));
    g->addWidget(CbxConnexionUrssaf, 6, 0, 1, 2);
    g->addWidget(LblClientID, 7, 0);
    g->addWidget(EdClientID, 7, 1);
    g->addWidget(LblClientSecret, 8, 0);
    g->addWidget(EdClientSecret, 8, 1);
    CbxSPFacturationMensuelle = ControlesLies::caseLiee(
        p, "CbxSPFacturationMensuelle", QStringLiteral("Facturation mensuelle de vos clients particuliers"),
        ds, "SP_FACTURATION_MENS");
    DBAdvOfficeCheckBox2 = ControlesLies::caseLiee(
        p, "DBAdvOfficeCheckBox2",
        QStringLiteral(
            "Description automatique dans les documents (Contrats/Devis/Bons de commande/Factures)"),
        ds, "SP_DESCRIPTION_SAP");
    CbxAssociationSAP = ControlesLies::caseLiee(
        p, "CbxAssociationSAP", QStringLiteral("Je suis une association de Services à la Personne"), ds,
        "SP_ASSOCIATION_SAP");
    g->addWidget(CbxSPFacturationMensuelle, 9, 0, 1, 2);
    g->addWidget(DBAdvOfficeCheckBox2, 10, 0, 1, 2);
    g->addWidget(CbxAssociationSAP, 11, 0, 1, 2);
    g->setColumnStretch(1, 1);
    l->addLayout(g);
    l->addStretch();
    BtnPrec3 = Bouton(p, "BtnPrec", QStringLiteral("Précédent")).minimum(120).gris();
    BtnSuivant3 = Bouton(p, "BtnSuivant", QStringLiteral("Suivant")).minimum(120).accent();
    l->addLayout(ligneBoutons({libelle(p, "LblObligatoire", QStringLiteral("* Champs obligatoires"))},
                              {BtnPrec3, BtnSuivant3}));

    RelierGarde(BtnSuivant3, &QPushButton::clicked, this, &TFrmParamEcran1::BtnSuivant3Click);
    connect(BtnPrec3, &QPushButton::clicked, this, [this] { afficher(PageEtape2); });
    connect(CbxConnexionUrssaf, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            ecrire(*md_->QrServPers, "CLIENT_ID", QString());
            ecrire(*md_->QrServPers, "CLIENT_SECRET", QString());
            EdClientSecret->clear();
        }
        majEtape3();
    });
    const auto agrement = [this](const char* numero, const char* date) {
        return [this, numero, date](bool on) {
            if (!on) {
                ecrire(*md_->QrServPers, numero, QString());
                ecrire(*md_->QrServPers, date, QVariant());
            }
            majEtape3();
        };
    };
    connect(CbxSPAgrSimple, &QCheckBox::clicked, this, agrement("SP_NUM_AGR_SIMPLE", "SP_DATE_AGR_SIMPLE"));
    connect(CbxSPAgrQualite, &QCheckBox::clicked, this,
            agrement("SP_NUM_AGR_QUALITE", "SP_DATE_AGR_QUALITE"));
    for (TDBPlannerDatePicker* d : {EdSPDateSimple, EdSPDateQualite}) {
        d->OnExit = [d] {
            if (!d->text().isEmpty())
                ControleDate(d->text(), d);
        };
        d->OnKeyPress = [d](QChar& k) { DateKey(k, d); };
    }
    return p;
}

void TFrmParamEcran1::majEtape3() {
    BtnPrec3->setVisible(true);
    const bool urssaf = CbxConnexionUrssaf->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EdClientID, EdClientSecret})
        w->setEnabled(urssaf);
    LblClientID->setText(urssaf ? QStringLiteral("client-id *") : QStringLiteral("client-id"));
    LblClientSecret->setText(urssaf ? QStringLiteral("client-secret *") : QStringLiteral("client-secret"));
    const auto bloc = [](bool on, QLabel* lNum, QWidget* num, QLabel* lDate, QWidget* date,
                         const char* tNum) {
        num->setEnabled(on);
        date->setEnabled(on);
        lNum->setText(QString::fromUtf8(tNum) + (on ? QStringLiteral(" *") : QString()));
        lDate->setText(QStringLiteral("Date d'obtention") + (on ? QStringLiteral(" *") : QString()));
    };
    bloc(CbxSPAgrSimple->isChecked(), Label42, EdNumAgrSimple, Label43, EdSPDateSimple, "N° de déclaration");
    bloc(CbxSPAgrQualite->isChecked(), Label1, EdNumAgrQualite, Label2, EdSPDateQualite, "N° d'agrément");
}

void TFrmParamEcran1::BtnSuivant3Click() {
    for (QLineEdit* ed : PageEtape3->findChildren<QLineEdit*>())
        if (FieldBinder* b = FieldBinder::Of(ed))
            b->CommitTyped();
    if (auto echec = md_->ControleEtape3(EdClientSecret->text()))
        return refuser(*echec);
    if (!etape4_ && !EnEdition(md_->QrParamGene))
        md_->QrParamGene->Edit();
    etape4_ = true;
    afficher(PageEtape4);
    majEtape4();
}

// ---------------------------------------------------------------- step 4

QWidget* TFrmParamEcran1::construireEtape4() {
    QWidget* p =
        page("TFrmParamEcran4", QStringLiteral("Paramétrage de l'application [ETAPE N°4 - Logo & Options]"));
    TDataSource* ds = md_->DsParamGene;
    TDataSource* logo = md_->DsParamTailleLogo;
    auto* l = new QVBoxLayout(p);
    auto* haut = new QHBoxLayout;
    auto* gLogo = new QGroupBox(QStringLiteral("Logo"), p);
    gLogo->setObjectName(QStringLiteral("GbxLogo"));
    auto* gl = new QGridLayout(gLogo);
    AdvPicture = libelle(gLogo, "AdvPicture", QString());
    AdvPicture->setFixedSize(200, 110);
    AdvPicture->setAlignment(Qt::AlignCenter);
    AdvPicture->setFrameShape(QFrame::Box);
    BtnInsererLogo = Bouton(gLogo, "BtnInsererLogo", QStringLiteral("Insérer Logo")).minimum(120).gris();
    CbxForcerTailleLogo =
        ControlesLies::caseLiee(gLogo, "CbxForcerTailleLogo",
                                QStringLiteral("Définir la taille de votre logo"), logo, "FORCER_TAILLE");
    EdLogoWidth = edit(gLogo, "EdLogoWidth", logo, "LOGO_WIDTH");
    EdLogoHeight = edit(gLogo, "EdLogoHeight", logo, "LOGO_HEIGHT");
    BtnAppliquer = Bouton(gLogo, "BtnAppliquer", QStringLiteral("Appliquer format")).minimum(120).gris();
    Label72 =
        libelle(gLogo, "Label72",
                QStringLiteral("En modifiant la taille de votre logo, faites des essais à l'impression des "
                               "factures pour ne pas masquer des mentions obligatoires"));
    Label72->setWordWrap(true);
    gl->addWidget(AdvPicture, 0, 0, 4, 1);
    gl->addWidget(BtnInsererLogo, 0, 1, 1, 3);
    gl->addWidget(CbxForcerTailleLogo, 1, 1, 1, 3);
    gl->addWidget(new QLabel(QStringLiteral("Longueur (max)"), gLogo), 2, 1);
    gl->addWidget(EdLogoWidth, 2, 2);
    gl->addWidget(new QLabel(QStringLiteral("px"), gLogo), 2, 3);
    gl->addWidget(new QLabel(QStringLiteral("Hauteur (max)"), gLogo), 3, 1);
    gl->addWidget(EdLogoHeight, 3, 2);
    gl->addWidget(new QLabel(QStringLiteral("px"), gLogo), 3, 3);
    gl->addWidget(BtnAppliquer, 4, 1, 1, 3);
    gl->addWidget(Label72, 5, 0, 1, 4);
    haut->addWidget(gLogo, 1);

    auto* opt = new QVBoxLayout;
    CbxAppMdp = ControlesLies::caseLiee(p, "CbxAppMdp", QStringLiteral("Accès au logiciel par mot de passe"),
                                        ds, "APP_MDP");
    EdNewMdp = new QLineEdit(p);
    EdNewMdp->setObjectName(QStringLiteral("EdNewMdp"));
    EdConfMdp = new QLineEdit(p);
    EdConfMdp->setObjectName(QStringLiteral("EdConfMdp"));
    auto* mdp = new QFormLayout;
    for (QLineEdit* e : {EdNewMdp, EdConfMdp}) {
        e->setEchoMode(QLineEdit::Password);
    }
    mdp->addRow(QStringLiteral("Mot de passe"), EdNewMdp);
    mdp->addRow(QStringLiteral("Confirmation mot de passe"), EdConfMdp);
    opt->addWidget(CbxAppMdp);
    opt->addLayout(mdp);
    CbxSvgAuto = ControlesLies::caseLiee(
        p, "CbxSvgAuto", QStringLiteral("Sauvegarde automatique des données"), ds, "SVG_AUTO");
    CbxSvgAutoFerme = ControlesLies::caseLiee(
        p, "CbxSvgAutoFerme", QStringLiteral("A chaque fermeture de l'application"), ds, "SVG_AUTO_FERME");
    CbxSvgRappel = ControlesLies::caseLiee(
        p, "CbxSvgRappel", QStringLiteral("Rappel automatique de la sauvegarde"), ds, "SVG_AUTO_RAPPEL");
    EdNbJours = edit(p, "EdNbJours", ds, "SVG_AUTO_NB_JOURS");
    opt->addWidget(CbxSvgAuto);
    opt->addWidget(CbxSvgAutoFerme);
    opt->addWidget(CbxSvgRappel);
    auto* jours = new QFormLayout;
    jours->addRow(QStringLiteral("Nombre de jours entre deux rappels "), EdNbJours);
    opt->addLayout(jours);
    CbxPU3Dec = ControlesLies::caseLiee(
        p, "CbxPU3Dec", QStringLiteral("Prix unitaire sur 3 décimales pour les articles et prestations"), ds,
        "PARAM_GENE_APPLI_3_DEC");
    opt->addWidget(CbxPU3Dec);
    haut->addLayout(opt, 1);
    l->addLayout(haut);

    auto* cli = new QGroupBox(QStringLiteral("Code client"), p);
    cli->setObjectName(QStringLiteral("GbxCodeClient"));
    auto* gc = new QGridLayout(cli);
    CbxPrefCli =
        ControlesLies::caseLiee(cli, "CbxPrefCli", QStringLiteral("Préfixer le code client"), ds, "PREF_CLI");
    EdPrefCodCli = edit(cli, "EdPrefCodCli", ds, "PREF_CLI_VAL", 2);
    EdPrefCodCli->setToolTip(QStringLiteral("Saisir le préfixe du code client (2 caractères maximum)"));
    EdPrefCodCli->setPlaceholderText(QStringLiteral("CL"));
    EdPrefCodCli->setFixedWidth(60);
    DBAdvEdit4 = edit(cli, "DBAdvEdit4", ds, "NUM_DEP_CLI");
    DBAdvEdit4->setFixedWidth(100);
    RgPrefCli = new TRadioGroup(
        QStringLiteral("RgPrefCli"), QStringLiteral("Nombre de caractères du code client"),
        {QStringLiteral("5 caractères (exemple avec préfixe : CL001 - sans préfixe 00001)"),
         QStringLiteral("6 caractères (exemple avec préfixe : CL0001 - sans préfixe 000001)"),
         QStringLiteral("7 caractères (exemple avec préfixe : CL00001 - sans préfixe 0000001)")},
        cli);
    gc->addWidget(CbxPrefCli, 0, 0);
    gc->addWidget(EdPrefCodCli, 0, 1);
    gc->addWidget(new QLabel(QStringLiteral("Premier numéro client"), cli), 1, 0);
    gc->addWidget(DBAdvEdit4, 1, 1);
    gc->addWidget(RgPrefCli, 0, 2, 3, 1);
    gc->setColumnStretch(2, 1);
    l->addWidget(cli);
    l->addStretch();
    BtnPrec4 = Bouton(p, "BtnPrec", QStringLiteral("Précédent")).minimum(120).gris();
    BtnSuivant4 = Bouton(p, "BtnSuivant", QStringLiteral("Terminer")).minimum(120).accent();
    l->addLayout(ligneBoutons({}, {BtnPrec4, BtnSuivant4}));

    RelierGarde(BtnSuivant4, &QPushButton::clicked, this, &TFrmParamEcran1::BtnSuivant4Click);
    connect(BtnPrec4, &QPushButton::clicked, this, [this] { afficher(etape3_ ? PageEtape3 : PageEtape2); });
    RelierGarde(BtnInsererLogo, &QPushButton::clicked, this, &TFrmParamEcran1::BtnInsererLogoClick);
    RelierGarde(BtnAppliquer, &QPushButton::clicked, this, &TFrmParamEcran1::BtnAppliquerClick);
    connect(CbxAppMdp, &QCheckBox::clicked, this, [this] { majEtape4(); });
    connect(CbxPrefCli, &QCheckBox::clicked, this, [this](bool on) {
        ecrire(*md_->QrParamGene, "PREF_CLI_VAL", on ? QStringLiteral("CL") : QString());
        majEtape4();
    });
    connect(CbxSvgAuto, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) {
            ecrire(*md_->QrParamGene, "SVG_AUTO_FERME", QStringLiteral("F"));
            ecrire(*md_->QrParamGene, "SVG_AUTO_RAPPEL", QStringLiteral("F"));
        }
        majEtape4();
    });
    connect(CbxSvgAutoFerme, &QCheckBox::clicked, this, [this](bool on) {
        if (on) {
            ecrire(*md_->QrParamGene, "SVG_AUTO_RAPPEL", QStringLiteral("F"));
            ecrire(*md_->QrParamGene, "SVG_AUTO_NB_JOURS", 0);
        }
        majEtape4();
    });
    connect(CbxSvgRappel, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            ecrire(*md_->QrParamGene, "SVG_AUTO_FERME", QStringLiteral("F"));
        majEtape4();
    });
    connect(CbxForcerTailleLogo, &QCheckBox::clicked, this, [this](bool on) {
        majEtape4();
        if (on)
            return;
        ecrire(*md_->QrParamTailleLogo, "LOGO_WIDTH", 150);
        ecrire(*md_->QrParamTailleLogo, "LOGO_HEIGHT", 300);
        const QString source = TexteChamp(*md_->QrParamTailleLogo, "CHEMIN_LOGO_ORIGINE");
        if (source.isEmpty())
            return;
        DataAware::Guarded([&] {
            if (!QFileInfo::exists(source)) {
                MessageDlgErreur(QStringLiteral("Fichier ") + source + QStringLiteral(" non trouvé"));
                return;
            }
            rendreLogo(source, 150, 300);
        });
    });
    if (QFileInfo::exists(fichierLogo()))
        AdvPicture->setPixmap(QPixmap(fichierLogo()).scaled(AdvPicture->size(), Qt::KeepAspectRatio));
    return p;
}

void TFrmParamEcran1::majEtape4() {
    BtnPrec4->setVisible(true);
    const bool svg = CbxSvgAuto->isChecked();
    CbxSvgAutoFerme->setEnabled(svg);
    CbxSvgRappel->setEnabled(svg);
    EdNbJours->setEnabled(svg && CbxSvgRappel->isChecked());
    const bool taille = CbxForcerTailleLogo->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EdLogoWidth, EdLogoHeight, BtnAppliquer})
        w->setEnabled(taille);
    EdNewMdp->setEnabled(CbxAppMdp->isChecked());
    EdConfMdp->setEnabled(CbxAppMdp->isChecked());
    EdPrefCodCli->setEnabled(CbxPrefCli->isChecked());
}

void TFrmParamEcran1::tailleLogo(int& largeur, int& hauteur) const {
    largeur = 150;
    hauteur = 300;
    if (CbxForcerTailleLogo->isChecked()) {
        largeur = md_->QrParamTailleLogo->FieldByName(QStringLiteral("LOGO_WIDTH")).AsInteger();
        hauteur = md_->QrParamTailleLogo->FieldByName(QStringLiteral("LOGO_HEIGHT")).AsInteger();
    }
}

void TFrmParamEcran1::rendreLogo(const QString& source, int largeur, int hauteur) {
    const QString logo = fichierLogo();
    const QString tmp = fichierLogoTmp();
    QFile::remove(tmp);
    if (QFile::exists(logo))
        QFile::copy(logo, tmp);
    const QImage image(source);
    if (image.isNull() || !(QFile::remove(logo), image.save(logo, "JPG", 100)) ||
        !RedimensionnerLogo(logo, largeur, hauteur)) {
        // The previous logo comes back.
        QFile::remove(logo);
        if (QFile::exists(tmp))
            QFile::rename(tmp, logo);
    }
    if (QFile::exists(logo))
        AdvPicture->setPixmap(QPixmap(logo).scaled(AdvPicture->size(), Qt::KeepAspectRatio));
    AdvPicture->setVisible(true);
}

void TFrmParamEcran1::BtnInsererLogoClick() {
    const QString fichier =
        ChoisirLogo
            ? ChoisirLogo()
            : QFileDialog::getOpenFileName(
                  this, QString(), QString(),
                  QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg)"));
    if (fichier.isEmpty())
        return;
    ecrire(*md_->QrParamTailleLogo, "CHEMIN_LOGO_ORIGINE", fichier);
    int l = 0, h = 0;
    tailleLogo(l, h);
    rendreLogo(fichier, l, h);
}

void TFrmParamEcran1::BtnAppliquerClick() {
    for (TDBAdvEdit* e : {EdLogoWidth, EdLogoHeight})
        if (FieldBinder* b = FieldBinder::Of(e))
            b->CommitTyped();
    const QString source = TexteChamp(*md_->QrParamTailleLogo, "CHEMIN_LOGO_ORIGINE");
    if (source.isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Vous ne pouvez appliquer la modification qu'une fois le logo chargé une "
                           "première fois. Cliquez sur le bouton \"Charger\" pour intégrer votre logo "
                           "à l'application"));
        return;
    }
    if (!QFileInfo::exists(source)) {
        MessageDlgErreur(QStringLiteral("Fichier ") + source + QStringLiteral(" non trouvé"));
        return;
    }
    int l = 0, h = 0;
    tailleLogo(l, h);
    rendreLogo(source, l, h);
}

void TFrmParamEcran1::BtnSuivant4Click() {
    for (QLineEdit* ed : PageEtape4->findChildren<QLineEdit*>())
        if (FieldBinder* b = FieldBinder::Of(ed))
            b->CommitTyped();
    EtatEtapeOptions etat;
    etat.rgPrefCli = RgPrefCli->ItemIndex();
    etat.motDePasse = CbxAppMdp->isChecked();
    etat.nouveau = EdNewMdp->text();
    etat.confirmation = EdConfMdp->text();
    if (auto echec = md_->ControleEtape4(etat))
        return refuser(*echec);
    if (!md_->Enregistrer(RgPeriode->ItemIndex()))
        return; // stays on step 4 for another try
    afficher(PageEtape6);
    EdCodePostal->setText(ParamEnt ? TexteChamp(*md_->TblEntreprise, "ENT_CP").left(5) : QString());
    EdMail->setText(TexteChamp(*md_->TblEntreprise, "ENT_MAIL"));
    BtnSuivant6->setFocus();
}

// ---------------------------------------------------------------- last step

QWidget* TFrmParamEcran1::construireEtape6() {
    QWidget* p = page("TFrmParamEcran6",
                      QStringLiteral("Mieux vous connaître pour vous apporter une réponse adaptée"));
    auto* l = new QVBoxLayout(p);
    HTMLabel1 = libelle(
        p, "HTMLabel1",
        QStringLiteral(
            "<p>Pour terminer votre paramétrage, répondez aux quatre questions ci-dessous puis cliquez sur "
            "<b>Terminer</b>.</p>"
            "<p>Après avoir répondu à l'enquête de satisfaction du menu « A Propos », une remise vous est "
            "offerte : "
            "le code promotion est envoyé à l'adresse e-mail indiquée ici.</p>"
            "<p>Ces informations sont utilisées par Brevalis seul et ne sont jamais cédées. Vous disposez "
            "d'un droit "
            "d'accès et de rectification en écrivant à Brevalis, service clients.</p>"));
    HTMLabel1->setWordWrap(true);
    l->addWidget(HTMLabel1);
    auto* f = new QFormLayout;
    EdCodePostal = new QLineEdit(p);
    EdCodePostal->setObjectName(QStringLiteral("EdCodePostal"));
    EdCodePostal->setMaxLength(5);
    EdCodePostal->setFixedWidth(80);
    f->addRow(QStringLiteral("Code postal"), EdCodePostal);
    EdMail = new QLineEdit(p);
    EdMail->setObjectName(QStringLiteral("EdMail"));
    EdMail->setPlaceholderText(
        QStringLiteral("Saisir votre adresse e-mail (obligatoire pour recevoir le code promotion)"));
    f->addRow(QStringLiteral("Adresse e-mail"), EdMail);
    CbxTrouve = new QComboBox(p);
    CbxTrouve->setObjectName(QStringLiteral("CbxTrouve"));
    CbxTrouve->addItems({"Moteur de recherche", "Fédération des Auto-Entrepreneurs", "Réseaux sociaux",
                         "Presse", "Flyer", "Publicité", "Collègues", "Amis", "Autres"});
    CbxTrouve->setCurrentIndex(-1);
    f->addRow(QStringLiteral("Comment avez-vous connu Brevalis"), CbxTrouve);
    EdSecteur = new QLineEdit(p);
    EdSecteur->setObjectName(QStringLiteral("EdSecteur"));
    EdSecteur->setPlaceholderText(
        QStringLiteral("Saisir votre secteur d'activité (ex : Bien être, Multi-services, etc.)"));
    f->addRow(QStringLiteral("Votre secteur d'activité"), EdSecteur);
    l->addLayout(f);
    auto* cgu = new QHBoxLayout;
    CbxCGU = caseLibre(p, "CbxCGU", QString());
    CbxCGU->setChecked(true);
    Label5 = libelle(
        p, "Label5",
        QStringLiteral("<a href=\"cgu\">Je reconnais avoir pris connaissance des conditions d'utilisation "
                       "du logiciel</a>"));
    cgu->addWidget(CbxCGU);
    cgu->addWidget(Label5, 1);
    l->addLayout(cgu);
    l->addStretch();
    BtnSuivant6 = Bouton(p, "BtnSuivant", QStringLiteral("Terminer")).minimum(120).accent();
    l->addLayout(ligneBoutons({}, {BtnSuivant6}));
    connect(Label5, &QLabel::linkActivated, this, [] { CreerFicheSelect(FrmCGU); });
    RelierGarde(BtnSuivant6, &QPushButton::clicked, this, &TFrmParamEcran1::BtnSuivant6Click);
    return p;
}

void TFrmParamEcran1::BtnSuivant6Click() {
    WInfoClientCP = EdCodePostal->text();
    if (!EdMail->text().trimmed().isEmpty()) {
        if (!EmailValide(EdMail->text())) {
            MessageDlgErreur(
                QStringLiteral("Il existe une erreur dans la saisie de l'adresse e-mail, veuillez "
                               "vérifier votre saisie"));
            EdMail->setFocus();
            return;
        }
        WInfoClientMail = EdMail->text();
    }
    WInfoClientTrouve = CbxTrouve->currentIndex();
    WInfoClientSecteur = EdSecteur->text();
    if (!CbxCGU->isChecked()) {
        MessageDlgErreur(
            QStringLiteral("Vous devez prendre connaissance des conditions générales d'utilisation du "
                           "logiciel avant de valider votre paramétrage (cocher la case \"Je reconnais "
                           "avoir pris connaissance...\")"));
        CbxCGU->setFocus();
        return;
    }
    MessageDlgInfo(QStringLiteral("Vous pouvez modifier les paramétrages de l'application via le menu "
                                  "\"Paramétrage\" puis les sous-menus \"Paramétrage | Application\""));
    fin_ = true;
    accept();
    // The start-of-day checks are run by the start-up, once, after the wizard.
    EnvoiFinParametrage(ParamEnt ? ParamEnt->EntMail() : QString(),
                        ParamEnt ? ParamEnt->EntRaisoc() : QString());
}

// ---------------------------------------------------------------- closing

void TFrmParamEcran1::closeEvent(QCloseEvent* e) {
    if (fin_) {
        e->accept();
        return;
    }
    QWidget* p = PcPages->currentWidget();
    if (p == PageEtape6) {
        // Closing the last step is finishing it; a refused check keeps it open.
        e->ignore();
        DataAware::Guarded([this] { BtnSuivant6Click(); });
        return;
    }
    if (p == PageEtape2) {
        // Step 2 ends the wizard without a question; nothing is saved.
        e->accept();
        return;
    }
    if (!MessageDlgInfoAsk(kQuitter, kNonEnregistree)) {
        e->ignore();
        return;
    }
    e->accept();
    Application::Terminate();
}
