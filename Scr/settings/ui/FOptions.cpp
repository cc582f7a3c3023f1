/*
 * Shows and edits the company record, the general settings and the numbering settings in one
 * tabbed window, over the records held by the module md_. Bound controls follow their column;
 * radio groups are not bound, so the window sets them from the record and a click writes them
 * back. The activity detail boxes, the passwords and the folders live in the window until the
 * module takes them through Etat. The build order is fixed: module, pages, connections, then the
 * reading of the records. Logo changes go to the file at once, without waiting for a save.
 */
#include "settings/ui/FOptions.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/ControlesLies.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/VclDerivControles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/os/WorkFolder.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/MOptions.h"
#include "settings/core/TChemins.h"
#include "settings/ui/FSelNAF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace ControlesLies;

namespace {
const QString kConfirmezSaisie = QStringLiteral("Confirmez-vous votre saisie ?");
// The position in this list is the number stored in the ID_COULEUR columns: 0 is Bleu, 2 is
// Orange, 4 is Gris. Moving an entry would change the colour shown for the choices already stored;
// a new one belongs at the end.
const QStringList kCouleurs = {QStringLiteral("Bleu"), QStringLiteral("Rose"), QStringLiteral("Orange"),
                               QStringLiteral("Vert"), QStringLiteral("Gris")};

// Loading, saving and deleting the logo all go through this one path.
QString fichierLogo() {
    return WorkFolder::file(QStringLiteral("logo.jpg"));
}

// The numbering patterns of a document type: the texts offered and the patterns stored.
QStringList itemsNumerotation(const QString& l) {
    // Same order as modelesNumerotation, since a choice is known only by its position: for DV,
    // position 3 reads "DV-AAAA-N° (exemple : DV-2011-00001)" and stores "DV-AAAA-". An entry
    // added to one list needs its counterpart at the same place in the other.
    return {l + QStringLiteral("-N° (exemple : ") + l + QStringLiteral("-00001)"),
            l + QStringLiteral("-MMAAAA-N° (exemple : ") + l + QStringLiteral("-012011-00001)"),
            l + QStringLiteral("-AAAAMM-N° (exemple : ") + l + QStringLiteral("-201101-00001)"),
            l + QStringLiteral("-AAAA-N° (exemple : ") + l + QStringLiteral("-2011-00001)"),
            QStringLiteral("Saisie Manuelle")};
}
QStringList modelesNumerotation(const QString& l) {
    // The counter is not part of the stored pattern, which ends at its last dash. "Manuelle" must
    // keep this exact spelling, because TPrefixe::LongueurNumero compares it case-sensitively to
    // tell typed numbers from computed ones.
    return {l + QStringLiteral("-"), l + QStringLiteral("-MMAAAA-"), l + QStringLiteral("-AAAAMM-"),
            l + QStringLiteral("-AAAA-"), QStringLiteral("Manuelle")};
}

// Ties a radio group to the PREFIXE column that holds its pattern and to the letters its patterns
// begin with. The pointer to member lets one static table serve whichever window is built.
struct Numerotation {
    TRadioGroup* TFrmOptions::*groupe;
    const char* nom;
    const char* titre;
    const char* colonne;
    const char* lettres;
};
// relier goes through this table to store the clicks and AdvParamFactDevChange to show the stored
// patterns, so a document type added here gets both. Its group must have been created by a page
// function first, or the pointer to member leads to no widget.
const Numerotation kNumerotations[] = {
    {&TFrmOptions::RgPrefixeFacture, "RgPrefixeFacture", "Préfixe Facture *", "PREF_FACT", "FA"},
    {&TFrmOptions::RgPrefixeFactureAV, "RgPrefixeFactureAV", "Préfixe Facture d'avoir *", "PREF_FACT_AV",
     "AV"},
    {&TFrmOptions::RgPrefixeFactureD, "RgPrefixeFactureD", "Préfixe Facture d'acompte *", "PREF_FACT_D",
     "AC"},
    {&TFrmOptions::RgPrefixeAA, "RgPrefixeAA", "Préfixe Avoir d'acompte *", "PREF_FACT_AA", "AA"},
    {&TFrmOptions::RgPrefDevis, "RgPrefDevis", "Préfixe Devis *", "PREF_DEV", "DV"},
    {&TFrmOptions::RgPrefBdC, "RgPrefBdC", "Préfixe Bons de commande *", "PREF_BDC", "BC"},
    {&TFrmOptions::RgPrefBdcFour, "RgPrefBdcFour", "Préfixe Bons de commande fournisseur *", "PREF_BDC_FOU",
     "CF"},
};

// Unlike the numbering groups, the colour groups are also created from their table: once the
// window declares the member, an entry added here is enough for its group to be shown, filled and
// stored.
struct Couleur {
    TRadioGroup* TFrmOptions::*groupe;
    const char* nom;
    const char* titre;
    const char* colonne;
};
const Couleur kCouleursDocuments[] = {
    {&TFrmOptions::RGCouleurFA, "RGCouleurFA", "Couleur Facture *", "ID_COULEUR_FACT"},
    {&TFrmOptions::RgCouleurDV, "RgCouleurDV", "Couleur Devis *", "ID_COULEUR_DEV"},
    {&TFrmOptions::RgCouleurAC, "RgCouleurAC", "Couleur acompte *", "ID_COULEUR_ACP"},
    {&TFrmOptions::RgCouleurAV, "RgCouleurAV", "Couleur avoirs sur factures *", "ID_COULEUR_AAV"},
    {&TFrmOptions::RgCouleurAA, "RgCouleurAA", "Couleur avoirs sur d'acomptes *", "ID_COULEUR_AAC"},
    {&TFrmOptions::RGCouleurBC, "RGCouleurBC", "Couleur Bon de commande", "ID_COULEUR_BDC"},
    {&TFrmOptions::RGCouleurBCFour, "RGCouleurBCFour", "Couleur Bon de commande fournisseur",
     "ID_COULEUR_BDC_FOU"},
};
} // namespace

// The module is created in the initialiser list because the page functions bind their controls to
// its data sources. relier comes after the pages, as it dereferences the widgets they have made,
// and only then are the records read.
TFrmOptions::TFrmOptions(QWidget* parent) : TForm(parent), md_(new TMdOptions(this)) {
    setObjectName(QStringLiteral("FrmOptions"));
    setWindowTitle(QStringLiteral("Options / Paramétrage"));
    setFixedSize(944, 572);
    EchapAppelle([this] { BtnFermerClick(); });
    // Enter moves on, as the tab key does; in a footer it starts a new line.
    EntreeAvance([](QWidget* focus) {
        return !qobject_cast<QTextEdit*>(focus) && !qobject_cast<QPushButton*>(focus) &&
               !qobject_cast<QToolButton*>(focus);
    });
    construirePages();
    relier();
    // FormCreate: the module reads its records once the controls can show them.
    md_->SetFenetre(this);
    md_->Ouvrir();
    EdEntCP->show();
    EdEntVille->show();
    EdListCP->hide();
    EdListVille->hide();
    chargerLogo();
}

TFrmOptions::~TFrmOptions() {
    // The module outlives this destructor body, and the window it would call back is being taken
    // apart from here on, so it has to forget it first.
    md_->SetFenetre(nullptr);
}

// The first two outer pages hold a tab widget of their own and the third is a plain page. The page
// functions return their widget without adding it; addTab takes ownership. The order of the tabs
// counts: FormShow opens tab 0 of each, and AfficherActivite does its work only while the
// coordinates are in front.
void TFrmOptions::construirePages() {
    AdVOfficePager1 = new QTabWidget(this);
    AdVOfficePager1->setObjectName(QStringLiteral("AdVOfficePager1"));
    AdvOfficePage1 = new QWidget;
    AdvOfficePage1->setObjectName(QStringLiteral("AdvOfficePage1"));
    AdvParamFactDev = new QTabWidget(AdvOfficePage1);
    AdvParamFactDev->setObjectName(QStringLiteral("AdvParamFactDev"));
    (new QVBoxLayout(AdvOfficePage1))->addWidget(AdvParamFactDev);
    AdvParamFactDev->addTab(pageCoordonnees(), QStringLiteral("Coordonnées"));
    AdvParamFactDev->addTab(pageLogoCouleurs(), QStringLiteral("Logo && Couleurs "));
    AdvParamFactDev->addTab(pageDevis(), QStringLiteral("Devis && BdC"));
    AdvParamFactDev->addTab(pageFactures(), QStringLiteral("Factures"));
    AdvParamFactDev->addTab(pageAcomptes(), QStringLiteral("Acomptes"));
    AdvParamFactDev->addTab(pageClients(), QStringLiteral("Clients"));
    AdvOfficePage2 = new QWidget;
    AdvOfficePage2->setObjectName(QStringLiteral("AdvOfficePage2"));
    AdvOptions = new QTabWidget(AdvOfficePage2);
    AdvOptions->setObjectName(QStringLiteral("AdvOptions"));
    (new QVBoxLayout(AdvOfficePage2))->addWidget(AdvOptions);
    AdvOptions->addTab(pageGeneral(), QStringLiteral("Général"));
    AdvOptions->addTab(pageSauvegarde(), QStringLiteral("Sauvegarde"));
    AdVOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Paramétrage Factures / Devis"));
    AdVOfficePager1->addTab(AdvOfficePage2, QStringLiteral("Options application"));
    AdVOfficePager1->addTab(pageChemins(), QStringLiteral("Chemins PDF"));

    BtnEnregistrer = bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"));
    BtnEnregistrer->setToolTip(QStringLiteral("Enregistrer la saisie"));
    BtnFermer = bouton(this, "BtnFermer", QStringLiteral("Fermer"));
    BtnAnnuler = bouton(this, "BtnAnnuler", QStringLiteral("Annuler"));
    ColorerBoutonSurvol(BtnEnregistrer, CouleursBouton::kAccent, CouleursBouton::kAccentSurvol);
    ColorerBoutonSurvol(BtnAnnuler, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    ColorerBoutonSurvol(BtnFermer, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnEnregistrer);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AdVOfficePager1);
    layout->addLayout(bas);
}

// Identity and address fill the left column over two rows; registration and activity share the
// right one. The controls are bound to the company record, except the activity choice with its
// detail boxes, which AfficherActivite fills.
QWidget* TFrmOptions::pageCoordonnees() {
    AdvCoordonnees = new QWidget;
    AdvCoordonnees->setObjectName(QStringLiteral("AdvCoordonnees"));
    // The longest page: it scrolls within the window rather than make the window taller than a
    // 1366 × 768 screen when the activity's details are all shown.
    auto* defilement = new QScrollArea(AdvCoordonnees);
    defilement->setObjectName(QStringLiteral("ScrCoordonnees"));
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    auto* cadre = new QVBoxLayout(AdvCoordonnees);
    cadre->setContentsMargins(0, 0, 0, 0);
    cadre->addWidget(defilement);
    QWidget* p = new QWidget;
    p->setObjectName(QStringLiteral("AdvCoordonneesContenu"));
    defilement->setWidget(p);
    TDataSource* ds = md_->DsEntreprise;
    auto* g = new QGridLayout(p);

    // Identity and address (left column).
    auto* identite = new QFormLayout;
    EdRaisoc = edit(p, "EdRaisoc", ds, "ENT_RAISOC");
    identite->addRow(QStringLiteral("Raison sociale *"), EdRaisoc);
    EdEntAdr1 = edit(p, "EdEntAdr1", ds, "ENT_ADR1");
    identite->addRow(QStringLiteral("Adresse *"), EdEntAdr1);
    DBAdvEdit2 = edit(p, "DBAdvEdit2", ds, "ENT_ADR2");
    identite->addRow(QString(), DBAdvEdit2);
    DBAdvEdit3 = edit(p, "DBAdvEdit3", ds, "ENT_LIEU_DIT");
    identite->addRow(QStringLiteral("Lieu-dit"), DBAdvEdit3);
    DBAdvEdit4 = edit(p, "DBAdvEdit4", ds, "ENT_BP");
    identite->addRow(QStringLiteral("BP"), DBAdvEdit4);
    EdEntCP = edit(p, "EdEntCP", ds, "ENT_CP");
    // The edit and the list box are bound to the same column and stand side by side in one row.
    // The list box offers the rows of the postcode look-up; the window opens with the edit shown
    // and the list hidden. The town below works in the same way.
    EdListCP = new QComboBox(p);
    EdListCP->setObjectName(QStringLiteral("EdListCP"));
    FieldBinder::BindLookup(EdListCP, ds, QStringLiteral("ENT_CP"), md_->DsCodePostaux,
                            QStringLiteral("CODE_POSTAL"), QStringLiteral("CODE_POSTAL"));
    auto* cp = new QHBoxLayout;
    cp->addWidget(EdEntCP);
    cp->addWidget(EdListCP);
    identite->addRow(QStringLiteral("Code postal *"), cp);
    EdEntVille = edit(p, "EdEntVille", ds, "ENT_VILLE");
    EdListVille = new QComboBox(p);
    EdListVille->setObjectName(QStringLiteral("EdListVille"));
    FieldBinder::BindLookup(EdListVille, ds, QStringLiteral("ENT_VILLE"), md_->DsListeVille,
                            QStringLiteral("VILLE"), QStringLiteral("VILLE"));
    auto* ville = new QHBoxLayout;
    ville->addWidget(EdEntVille);
    ville->addWidget(EdListVille);
    identite->addRow(QStringLiteral("Ville *"), ville);
    EdCliPRefTel = edit(p, "EdCliPRefTel", ds, "ENT_PREF_TEL");
    EdEntTel = edit(p, "EdEntTel", ds, "ENT_TEL");
    EdEntPrefPort = edit(p, "EdEntPrefPort", ds, "ENT_PREF_PORT");
    EdEntPort = edit(p, "EdEntPort", ds, "ENT_PORTABLE");
    EdCliPRefFax = edit(p, "EdCliPRefFax", ds, "ENT_PREF_FAX");
    EdCliFax = edit(p, "EdCliFax", ds, "ENT_FAX");
    // Three rows of the same make: a short prefix edit, at most 60 pixels wide, followed by the
    // number. The two are separate columns, so a prefix is stored apart from its number.
    for (auto [titre, prefixe, numero] : {std::tuple{"Téléphone", EdCliPRefTel, EdEntTel},
                                          {"Portable", EdEntPrefPort, EdEntPort},
                                          {"Fax", EdCliPRefFax, EdCliFax}}) {
        prefixe->setMaximumWidth(60);
        auto* ligne = new QHBoxLayout;
        ligne->addWidget(prefixe);
        ligne->addWidget(numero);
        identite->addRow(QString::fromUtf8(titre), ligne);
    }
    EdEntMail = edit(p, "EdEntMail", ds, "ENT_MAIL");
    identite->addRow(QStringLiteral("E-mail"), EdEntMail);
    EdSiteWeb = edit(p, "EdSiteWeb", ds, "ENT_WEB");
    identite->addRow(QStringLiteral("Site web"), EdSiteWeb);
    g->addLayout(identite, 0, 0, 2, 1);

    // Registration (right column).
    auto* immat = new QFormLayout;
    CbxEnCoursImmat = caseLiee(p, "CbxEnCoursImmat", QStringLiteral("SIRET en cours d'immatriculation"), ds,
                               "EN_COURS_IMMAT_SIRET");
    immat->addRow(CbxEnCoursImmat);
    EdSIRET = edit(p, "EdSIRET", ds, "ENT_SIRET");
    AdvToolButton1 = new QToolButton(p);
    AdvToolButton1->setObjectName(QStringLiteral("AdvToolButton1"));
    AdvToolButton1->setText(QStringLiteral("?"));
    // The SIRET help window belongs to the clients' windows; the button shows with it.
    AdvToolButton1->hide();
    auto* siret = new QHBoxLayout;
    siret->addWidget(EdSIRET);
    siret->addWidget(AdvToolButton1);
    immat->addRow(QStringLiteral("SIRET"), siret);
    EdSiren = edit(p, "EdSiren", ds, "ENT_SIREN");
    immat->addRow(QStringLiteral("SIREN"), EdSiren);
    EdNAF = edit(p, "EdNAF", ds, "ENT_NAF");
    BtnAide = new QToolButton(p);
    BtnAide->setObjectName(QStringLiteral("BtnAide"));
    BtnAide->setText(QStringLiteral("?"));
    auto* naf = new QHBoxLayout;
    naf->addWidget(EdNAF);
    naf->addWidget(BtnAide);
    immat->addRow(QStringLiteral("NAF / APE"), naf);
    // The NAF label is only displayed: BtnAideClick writes it together with the code chosen in the
    // search window.
    DBText1 = new TSDBText(p);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->SetDataField(ds, QStringLiteral("LIB_NAF"));
    DBText1->setWordWrap(true);
    immat->addRow(DBText1);
    DBAdvOfficeCheckBox1 = caseLiee(p, "DBAdvOfficeCheckBox1",
                                    QStringLiteral("Règlement par chèques accepté (Membre Asso)"), ds, "CGA");
    DBAdvOfficeCheckBox13 =
        caseLiee(p, "DBAdvOfficeCheckBox13", QStringLiteral("Inscrit RCS"), ds, "ENT_RCS");
    DBAdvOfficeCheckBox14 = caseLiee(p, "DBAdvOfficeCheckBox14", QStringLiteral("Inscrit RM"), ds, "ENT_RM");
    for (QCheckBox* c : {DBAdvOfficeCheckBox1, DBAdvOfficeCheckBox13, DBAdvOfficeCheckBox14})
        immat->addRow(c);
    g->addLayout(immat, 0, 1);

    // Activity (right column, below).
    auto* activite = new QVBoxLayout;
    EdDateDebAct = new TDBPlannerDatePicker(p);
    EdDateDebAct->setObjectName(QStringLiteral("EdDateDebAct"));
    EdDateDebAct->SetDataField(ds, QStringLiteral("DT_DEBUT_ACT"));
    auto* debut = new QFormLayout;
    debut->addRow(QStringLiteral("Début de l'activité"), EdDateDebAct);
    activite->addLayout(debut);
    CbxACCRE = caseLiee(p, "CbxACCRE", QStringLiteral("Bénéficiaire de l'ACCRE"), ds, "ACCRE");
    CbxPrevLib =
        caseLiee(p, "CbxPrevLib", QStringLiteral("Versement libératoire de l'impôt"), ds, "PREV_LIB");
    CbxEntDom =
        caseLiee(p, "CbxEntDom",
                 QStringLiteral("Entreprise située dans un département d'Outre-mer, à Saint-Martin ou à "
                                "Saint-Barthélemy"),
                 ds, "ENT_DOM");
    for (QCheckBox* c : {CbxACCRE, CbxPrevLib, CbxEntDom})
        activite->addWidget(c);
    // Position 0 is stored in ENT_CAISSE as "R" and position 1 as "C". Each of the two group boxes
    // that follow holds the details of one of them, and AfficherActivite shows the one that
    // applies.
    RGEntCaisse = new TRadioGroup(
        QStringLiteral("RGEntCaisse"), QStringLiteral("Activité *"),
        {QStringLiteral("Artisan / Commerçant"), QStringLiteral("Profession libérale")}, p, 2);
    activite->addWidget(RGEntCaisse);
    auto* rsi = new QGroupBox(QStringLiteral("Détail de l'activité *"), p);
    rsi->setObjectName(QStringLiteral("GBRSI"));
    GBRSI = rsi;
    auto* lrsi = new QVBoxLayout(rsi);
    // These boxes are tied to no column. The single number in ACTIVITE sums them up and
    // AfficherActivite takes it apart; the way back goes through Etat, and a click must put the
    // record in edit by hand since no binder does it.
    CbxRSIBiens =
        caseLibre(rsi, "CbxRSIBiens", QStringLiteral("Vente de marchandises - prestations d'hébergement"));
    CbxRSIServ = caseLibre(rsi, "CbxRSIServ",
                           QStringLiteral("Prestations de services de natures commerciales ou artisanales"));
    CbxRSIAL = caseLibre(rsi, "CbxRSIAL", QStringLiteral("Activités libérales"));
    for (QCheckBox* c : {CbxRSIBiens, CbxRSIServ, CbxRSIAL})
        lrsi->addWidget(c);
    activite->addWidget(rsi);
    auto* cipav = new QGroupBox(QStringLiteral("Détail de l'activité *"), p);
    cipav->setObjectName(QStringLiteral("GBCIPAV"));
    GBCIPAV = cipav;
    auto* lcipav = new QVBoxLayout(cipav);
    CbxCIPAVBiens = caseLibre(cipav, "CbxCIPAVBiens",
                              QStringLiteral("Vente de marchandises - prestations d'hébergement"));
    CbxCIPAVAL = caseLibre(cipav, "CbxCIPAVAL", QStringLiteral("Activités libérales"));
    RGCIPAVActivitePrinc =
        new TRadioGroup(QStringLiteral("RGCIPAVActivitePrinc"), QStringLiteral("Activité principale"),
                        {QStringLiteral("Oui"), QStringLiteral("Non")}, cipav, 2);
    lcipav->addWidget(CbxCIPAVBiens);
    lcipav->addWidget(CbxCIPAVAL);
    lcipav->addWidget(RGCIPAVActivitePrinc);
    activite->addWidget(cipav);
    g->addLayout(activite, 1, 1);

    // The support contract: kept, never shown.
    CbxEntCAPE = caseLiee(p, "CbxEntCAPE", QStringLiteral("Bénéficiaire de la CAPE"), ds, "ENT_CAPE");
    EdEntCAPERaisoc = edit(p, "EdEntCAPERaisoc", ds, "ENT_CAPE_RAISOC");
    EdEntCAPESiege = edit(p, "EdEntCAPESiege", ds, "ENT_CAPE_SIEGE");
    EdDateFinCAPE = new TDBPlannerDatePicker(p);
    EdDateFinCAPE->setObjectName(QStringLiteral("EdDateFinCAPE"));
    EdDateFinCAPE->SetDataField(ds, QStringLiteral("ENT_CAPE_DATE_FIN"));
    // They are in no layout, so without this they would appear in the top left corner of the page,
    // over the other controls.
    for (QWidget* w :
         std::initializer_list<QWidget*>{CbxEntCAPE, EdEntCAPERaisoc, EdEntCAPESiege, EdDateFinCAPE})
        w->hide();
    return AdvCoordonnees;
}

QWidget* TFrmOptions::pageLogoCouleurs() {
    AdvLogoCouleur = new QWidget;
    AdvLogoCouleur->setObjectName(QStringLiteral("AdvLogoCouleur"));
    QWidget* p = AdvLogoCouleur;
    auto* g = new QGridLayout(p);
    AdvPicture = libelle(p, "AdvPicture");
    AdvPicture->setFixedSize(240, 160);
    AdvPicture->setScaledContents(true);
    BtnCharger = bouton(p, "BtnCharger", QStringLiteral("Charger"));
    BtnSupprimer = bouton(p, "BtnSupprimer", QStringLiteral("Supprimer"));
    g->addWidget(AdvPicture, 0, 0, 1, 2);
    g->addWidget(BtnCharger, 1, 0);
    g->addWidget(BtnSupprimer, 1, 1);
    int i = 0;
    // The groups are created without a choice taken from the record; AdvParamFactDevChange sets it
    // when this page is entered.
    for (const Couleur& c : kCouleursDocuments) {
        auto* groupe =
            new TRadioGroup(QString::fromLatin1(c.nom), QString::fromUtf8(c.titre), kCouleurs, p, 5);
        this->*c.groupe = groupe;
        // Two groups to a row, below the picture and its buttons: the seventh has i = 6 and goes
        // to row 5, column 0.
        g->addWidget(groupe, 2 + i / 2, i % 2);
        ++i;
    }
    return p;
}

// The page draws on two records: validity periods, footers and patterns belong to the numbering
// settings, the deposit percentage to the general ones. Its three radio groups are unbound, filled
// by AdvParamFactDevChange and stored by the clicks connected in relier.
QWidget* TFrmOptions::pageDevis() {
    AdvDevis = new QWidget;
    AdvDevis->setObjectName(QStringLiteral("AdvDevis"));
    QWidget* p = AdvDevis;
    auto* g = new QGridLayout(p);
    TDataSource* pref = md_->DsPrefixe;
    RgPrefDevis = new TRadioGroup(QStringLiteral("RgPrefDevis"), QStringLiteral("Préfixe Devis *"),
                                  itemsNumerotation(QStringLiteral("DV")), p);
    g->addWidget(RgPrefDevis, 0, 0);
    auto* devis = new QFormLayout;
    EdNbJoursValidDevis = edit(p, "EdNbJoursValidDevis", pref, "DF_DUR_VAL_DEV");
    devis->addRow(QStringLiteral("Durée de validité des devis (jours)"), EdNbJoursValidDevis);
    DBAdvEdit5 = edit(p, "DBAdvEdit5", md_->DsParamGene, "POURC_ACOMPTE");
    devis->addRow(QStringLiteral("Pourcentage d'acompte (%)"), DBAdvEdit5);
    DBRichEdit1 = texteRiche(p, "DBRichEdit1", pref, "PIED_DEVIS");
    devis->addRow(QStringLiteral("Pied de page des devis"), DBRichEdit1);
    g->addLayout(devis, 0, 1);
    RgPrefBdC = new TRadioGroup(QStringLiteral("RgPrefBdC"), QStringLiteral("Préfixe Bons de commande *"),
                                itemsNumerotation(QStringLiteral("BC")), p);
    g->addWidget(RgPrefBdC, 1, 0);
    auto* bdc = new QFormLayout;
    DBAdvEdit6 = edit(p, "DBAdvEdit6", pref, "DF_DUR_VAL_BDC");
    bdc->addRow(QStringLiteral("Durée de validité des bons de commande (jours)"), DBAdvEdit6);
    DBRichEdit3 = texteRiche(p, "DBRichEdit3", pref, "PIED_BDC");
    bdc->addRow(QStringLiteral("Pied de page des bons de commande"), DBRichEdit3);
    g->addLayout(bdc, 1, 1);
    RgPrefBdcFour = new TRadioGroup(QStringLiteral("RgPrefBdcFour"),
                                    QStringLiteral("Préfixe Bons de commande fournisseur *"),
                                    itemsNumerotation(QStringLiteral("CF")), p);
    g->addWidget(RgPrefBdcFour, 2, 0);
    return p;
}

// Headings, footer and patterns come from the numbering settings, the six check boxes and the
// penalty rate from the general settings, so a change on this page can concern either record.
QWidget* TFrmOptions::pageFactures() {
    AdvFactures = new QWidget;
    AdvFactures->setObjectName(QStringLiteral("AdvFactures"));
    QWidget* p = AdvFactures;
    auto* g = new QGridLayout(p);
    TDataSource* pref = md_->DsPrefixe;
    TDataSource* gene = md_->DsParamGene;
    auto* entete = new QFormLayout;
    DBAdvEdit19 = edit(p, "DBAdvEdit19", pref, "ENTETE_FACT_LIG1");
    DBAdvEdit20 = edit(p, "DBAdvEdit20", pref, "ENTETE_FACT_LIG2");
    DBAdvEdit21 = edit(p, "DBAdvEdit21", pref, "ENTETE_FACT_LIG3");
    entete->addRow(QStringLiteral("En-tête ligne 1"), DBAdvEdit19);
    entete->addRow(QStringLiteral("En-tête ligne 2"), DBAdvEdit20);
    entete->addRow(QStringLiteral("En-tête ligne 3"), DBAdvEdit21);
    DBRichEdit2 = texteRiche(p, "DBRichEdit2", pref, "PIED_FACT");
    entete->addRow(QStringLiteral("Pied de page des factures"), DBRichEdit2);
    g->addLayout(entete, 0, 0, 2, 1);
    RgPrefixeFacture =
        new TRadioGroup(QStringLiteral("RgPrefixeFacture"), QStringLiteral("Préfixe Facture *"),
                        itemsNumerotation(QStringLiteral("FA")), p);
    RgPrefixeFactureAV =
        new TRadioGroup(QStringLiteral("RgPrefixeFactureAV"), QStringLiteral("Préfixe Facture d'avoir *"),
                        itemsNumerotation(QStringLiteral("AV")), p);
    g->addWidget(RgPrefixeFacture, 0, 1);
    g->addWidget(RgPrefixeFactureAV, 1, 1);
    auto* options = new QVBoxLayout;
    CbxAppAlerteFact =
        caseLiee(p, "CbxAppAlerteFact",
                 QStringLiteral("Afficher alertes pour factures, devis et bons de commandes en attente"),
                 gene, "APP_ALERTE_FACT");
    CbxEcoPart = caseLiee(p, "CbxEcoPart", QStringLiteral("Eco-particpation dans les devis et factures"),
                          gene, "ECO_PART");
    CbxEscompte = caseLiee(p, "CbxEscompte", QStringLiteral("Escompte dans les factures"), gene, "ESCOMPTE");
    CbxAppFraisPort =
        caseLiee(p, "CbxAppFraisPort", QStringLiteral("Frais de port dans les devis et factures"), gene,
                 "APP_FRAIS_PORT");
    CbxFraisDossier =
        caseLiee(p, "CbxFraisDossier", QStringLiteral("Frais de dossier dans les devis et factures"), gene,
                 "FRAIS_DOSSIER");
    CbxSousTotFact = caseLiee(p, "CbxSousTotFact",
                              QStringLiteral("Edition de devis et factures, sous-totaux matériel & MO"), gene,
                              "SOUS_TOT_FACT");
    for (QCheckBox* c :
         {CbxAppAlerteFact, CbxEcoPart, CbxEscompte, CbxAppFraisPort, CbxFraisDossier, CbxSousTotFact})
        options->addWidget(c);
    auto* penalites = new QFormLayout;
    EdRemise = edit(p, "EdRemise", gene, "NL_TX_PEN");
    penalites->addRow(QStringLiteral("Taux de pénalités de retard (%)"), EdRemise);
    options->addLayout(penalites);
    g->addLayout(options, 2, 0, 1, 2);
    return p;
}

// Deposit invoices and their credit notes are numbered apart: AC goes with PREF_FACT_D and AA with
// PREF_FACT_AA. The letters given here only make the texts; they must match those of
// kNumerotations, from which the stored patterns are built.
QWidget* TFrmOptions::pageAcomptes() {
    AdvAcompte = new QWidget;
    AdvAcompte->setObjectName(QStringLiteral("AdvAcompte"));
    QWidget* p = AdvAcompte;
    auto* l = new QHBoxLayout(p);
    RgPrefixeFactureD =
        new TRadioGroup(QStringLiteral("RgPrefixeFactureD"), QStringLiteral("Préfixe Facture d'acompte *"),
                        itemsNumerotation(QStringLiteral("AC")), p);
    RgPrefixeAA = new TRadioGroup(QStringLiteral("RgPrefixeAA"), QStringLiteral("Préfixe Avoir d'acompte *"),
                                  itemsNumerotation(QStringLiteral("AA")), p);
    l->addWidget(RgPrefixeFactureD);
    l->addWidget(RgPrefixeAA);
    return p;
}

// RgPrefCli stands for a number of characters: its first choice is 5 and its last 7, and relier
// stores 5 plus the position. The three choices must therefore stay in increasing order.
QWidget* TFrmOptions::pageClients() {
    AdvClient = new QWidget;
    AdvClient->setObjectName(QStringLiteral("AdvClient"));
    QWidget* p = AdvClient;
    TDataSource* gene = md_->DsParamGene;
    auto* l = new QFormLayout(p);
    CbxPrefCli = caseLiee(p, "CbxPrefCli", QStringLiteral("Préfixer le code client"), gene, "PREF_CLI");
    l->addRow(CbxPrefCli);
    EdPrefCodCli = edit(p, "EdPrefCodCli", gene, "PREF_CLI_VAL");
    l->addRow(QStringLiteral("Préfixe"), EdPrefCodCli);
    RgPrefCli = new TRadioGroup(
        QStringLiteral("RgPrefCli"), QStringLiteral("Nombre de caractères du code client *"),
        {QStringLiteral("5 caractères (exemple avec préfixe : CL001 - sans préfixe 00001)"),
         QStringLiteral("6 caractères (exemple avec préfixe : CL0001 - sans préfixe 000001)"),
         QStringLiteral("7 caractères (exemple avec préfixe : CL0001 - sans préfixe 0000001)")},
        p);
    l->addRow(RgPrefCli);
    DBAdvEdit1 = edit(p, "DBAdvEdit1", gene, "NUM_DEP_CLI");
    l->addRow(QStringLiteral("Premier numéro client"), DBAdvEdit1);
    return p;
}

QWidget* TFrmOptions::pageGeneral() {
    AdvGeneral = new QWidget;
    AdvGeneral->setObjectName(QStringLiteral("AdvGeneral"));
    QWidget* p = AdvGeneral;
    TDataSource* gene = md_->DsParamGene;
    auto* l = new QVBoxLayout(p);
    CbxAppBulleAide =
        caseLiee(p, "CbxAppBulleAide", QStringLiteral("Afficher les infos-bulles"), gene, "APP_BULLE_AIDE");
    CbxEpureNoteAuto = caseLiee(p, "CbxEpureNoteAuto",
                                QStringLiteral("Supprimer les notes arrivées à échéance automatiquement"),
                                gene, "EPURE_NOTE_AUTO");
    CbxOpeConfSupp =
        caseLiee(p, "CbxOpeConfSupp", QStringLiteral("Confirmer la suppression d'un enregistrement"), gene,
                 "OPE_CONF_SUPP");
    CbxAppCreatCliAuto =
        caseLiee(p, "CbxAppCreatCliAuto",
                 QStringLiteral("Créer automatiquement les clients lors de la création de factures ou devis"),
                 gene, "APP_CREAT_CLI_AUTO");
    CbxViewProspect = caseLiee(p, "CbxViewProspect", QStringLiteral("Prospects"), gene, "VIEW_PROSPECT");
    CbxViewProspect->hide();
    CbxAppMdp =
        caseLiee(p, "CbxAppMdp", QStringLiteral("Accès au logiciel par mot de passe"), gene, "APP_MDP");
    for (QCheckBox* c :
         {CbxAppBulleAide, CbxEpureNoteAuto, CbxOpeConfSupp, CbxAppCreatCliAuto, CbxViewProspect, CbxAppMdp})
        l->addWidget(c);
    auto* mdp = new QFormLayout;
    // The password edits are bound to no column. What is typed stays in them until Etat hands it
    // to the module, and typing marks the password as changed through the connection made in
    // relier.
    const auto motDePasse = [p](const char* nom) {
        auto* e = new QLineEdit(p);
        e->setObjectName(QString::fromLatin1(nom));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    EdAncienMdp = motDePasse("EdAncienMdp");
    EdNewMdp = motDePasse("EdNewMdp");
    EdConfMdp = motDePasse("EdConfMdp");
    mdp->addRow(QStringLiteral("Ancien mot de passe"), EdAncienMdp);
    mdp->addRow(QStringLiteral("Nouveau mot de passe"), EdNewMdp);
    mdp->addRow(QStringLiteral("Confirmation"), EdConfMdp);
    l->addLayout(mdp);
    // The position chooses the letter stored in CHOIX_PERIODE: M, T, A, E in this order.
    RGVueTab = new TRadioGroup(QStringLiteral("RGVueTab"), QStringLiteral("Vue tableau de bord par défaut"),
                               {QStringLiteral("Mensuelle"), QStringLiteral("Trimestrielle"),
                                QStringLiteral("Annuelle"), QStringLiteral("Exercice")},
                               p, 4);
    l->addWidget(RGVueTab);
    l->addStretch();
    return p;
}

// Automatic backup has two forms that exclude each other, at each closing of the program or as a
// reminder with a number of days. The three click handlers and AdvOptionsChange keep the columns
// and the enabled states in step with that rule.
QWidget* TFrmOptions::pageSauvegarde() {
    AdvSauvegarde = new QWidget;
    AdvSauvegarde->setObjectName(QStringLiteral("AdvSauvegarde"));
    QWidget* p = AdvSauvegarde;
    TDataSource* gene = md_->DsParamGene;
    auto* l = new QFormLayout(p);
    CbxSvgAuto =
        caseLiee(p, "CbxSvgAuto", QStringLiteral("Sauvegarde automatique des données"), gene, "SVG_AUTO");
    CbxSvgAutoFerme = caseLiee(p, "CbxSvgAutoFerme", QStringLiteral("A chaque fermeture de l'application"),
                               gene, "SVG_AUTO_FERME");
    CbxSvgRappel = caseLiee(p, "CbxSvgRappel", QStringLiteral("Rappel automatique de la sauvegarde"), gene,
                            "SVG_AUTO_RAPPEL");
    l->addRow(CbxSvgAuto);
    l->addRow(CbxSvgAutoFerme);
    l->addRow(CbxSvgRappel);
    EdNbJours = edit(p, "EdNbJours", gene, "SVG_AUTO_NB_JOURS");
    l->addRow(QStringLiteral("Nombre de jours"), EdNbJours);
    LblDateDernSvg = new TSDBText(p);
    LblDateDernSvg->setObjectName(QStringLiteral("LblDateDernSvg"));
    LblDateDernSvg->SetDataField(gene, QStringLiteral("SVG_DATE_DERN_SVG"));
    l->addRow(QStringLiteral("Dernière sauvegarde"), LblDateDernSvg);
    LblDateDernRest = new TSDBText(p);
    LblDateDernRest->setObjectName(QStringLiteral("LblDateDernRest"));
    LblDateDernRest->SetDataField(gene, QStringLiteral("SVG_DATE_DERN_REST"));
    l->addRow(QStringLiteral("Dernière restauration"), LblDateDernRest);
    // The backup folder has index 7 in FCheminsSaisis. Its row is here and not on the folders
    // page, but it is chosen, shown and handed to the module like the nine others.
    HTMLButton7 = bouton(p, "HTMLButton7", QStringLiteral("Répertoire"));
    LblChemSauveg = libelle(p, "LblChemSauveg");
    l->addRow(HTMLButton7, LblChemSauveg);
    return p;
}

// A row here only makes the button and the label. The folder they stand for is decided by their
// position in the lists of relier, afficherChemins and FormShow, so a folder added here must be
// added to those three at the same index, and FCheminsSaisis sized for it.
QWidget* TFrmOptions::pageChemins() {
    AdvPageChemins = new QWidget;
    AdvPageChemins->setObjectName(QStringLiteral("AdvPageChemins"));
    QWidget* p = AdvPageChemins;
    auto* l = new QFormLayout(p);
    const std::tuple<QPushButton * TFrmOptions::*, const char*, const char*, QLabel * TFrmOptions::*,
                     const char*>
        lignes[] = {
            {&TFrmOptions::BtnDEvis, "BtnDEvis", "Devis", &TFrmOptions::LblChemDevis, "LblChemDevis"},
            {&TFrmOptions::HTMLButton1, "HTMLButton1", "Factures", &TFrmOptions::LblChemFacture,
             "LblChemFacture"},
            {&TFrmOptions::HTMLButton3, "HTMLButton3", "Avoirs", &TFrmOptions::LblChemAvoir, "LblChemAvoir"},
            {&TFrmOptions::HTMLButton2, "HTMLButton2", "Acomptes", &TFrmOptions::LblChemAcompte,
             "LblChemAcompte"},
            {&TFrmOptions::HTMLButton4, "HTMLButton4", "Avoirs Acptes", &TFrmOptions::LblChemAAcompte,
             "LblChemAAcompte"},
            {&TFrmOptions::HTMLButton5, "HTMLButton5", "Résultats", &TFrmOptions::LblChemResultat,
             "LblChemResultat"},
            {&TFrmOptions::HTMLButton6, "HTMLButton6", "Contacts", &TFrmOptions::LblChemContact,
             "LblChemContact"},
            {&TFrmOptions::HTMLButton8, "HTMLButton8", "Bons de Comm.", &TFrmOptions::LblChemBdc,
             "LblChemBdc"},
            {&TFrmOptions::HTMLButton9, "HTMLButton9", "BdC Fournisseurs", &TFrmOptions::LblChemBdCFour,
             "LblChemBdCFour"},
        };
    // One width for every folder button, so that the folders line up.
    constexpr int kLargeurBouton = 130;
    for (const auto& [b, nomBouton, texte, lbl, nomLibelle] : lignes) {
        this->*b = bouton(p, nomBouton, QString::fromUtf8(texte));
        (this->*b)->setFixedWidth(kLargeurBouton);
        this->*lbl = libelle(p, nomLibelle);
        l->addRow(this->*b, this->*lbl);
    }
    return p;
}

// The check boxes are followed through clicked and not toggled: Qt emits clicked for the user's
// action only, so a refresh from the record ticks boxes without setting off these rules. For a
// bound box toggled comes first, and its column has therefore been written when the handler runs.
void TFrmOptions::relier() {
    connect(BtnEnregistrer, &QPushButton::clicked, this, &TFrmOptions::BtnEnregistrerClick);
    connect(BtnAnnuler, &QPushButton::clicked, this, &TFrmOptions::BtnAnnulerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &TFrmOptions::BtnFermerClick);
    connect(AdVOfficePager1, &QTabWidget::currentChanged, this, [this] { AdVOfficePager1Change(); });
    connect(AdvParamFactDev, &QTabWidget::currentChanged, this, [this] { AdvParamFactDevChange(); });
    connect(AdvOptions, &QTabWidget::currentChanged, this, [this] { AdvOptionsChange(); });

    // Activity.
    connect(RGEntCaisse, &TRadioGroup::Click, this, &TFrmOptions::RGEntCaisseClick);
    // The state of these two boxes is in no column, so the record has to be put in edit for a save
    // to take their change into account. No other control depends on them.
    for (QCheckBox* c : {CbxRSIBiens, CbxCIPAVBiens})
        connect(c, &QCheckBox::clicked, this, [this] { entrepriseEnEdition(); });
    connect(CbxRSIServ, &QCheckBox::clicked, this, &TFrmOptions::CbxRSIServClick);
    connect(CbxRSIAL, &QCheckBox::clicked, this, &TFrmOptions::CbxRSIALClick);
    connect(CbxCIPAVAL, &QCheckBox::clicked, this, &TFrmOptions::CbxCIPAVALClick);
    connect(RGCIPAVActivitePrinc, &TRadioGroup::Click, this, &TFrmOptions::RGCIPAVActivitePrincClick);
    connect(CbxEntDom, &QCheckBox::clicked, this, &TFrmOptions::CbxEntDomClick);
    for (QCheckBox* c : {CbxACCRE, DBAdvOfficeCheckBox13, DBAdvOfficeCheckBox14})
        connect(c, &QCheckBox::clicked, this, &TFrmOptions::CbxACCREClick);
    connect(CbxPrevLib, &QCheckBox::clicked, this, &TFrmOptions::CbxPrevLibClick);
    connect(CbxEnCoursImmat, &QCheckBox::clicked, this, &TFrmOptions::CbxEnCoursImmatClick);
    connect(CbxEntCAPE, &QCheckBox::clicked, this, &TFrmOptions::CbxEntCAPEClick);
    connect(BtnAide, &QToolButton::clicked, this, &TFrmOptions::BtnAideClick);
    EdDateDebAct->OnKeyPress = [this](QChar& key) { DateKey(key, EdDateDebAct); };
    // An empty date is accepted: the check runs only when there is text.
    EdDateDebAct->OnExit = [this] {
        if (!EdDateDebAct->text().isEmpty())
            ControleDate(EdDateDebAct->text(), EdDateDebAct);
    };

    // Postcode and town of the head office: their fields leave through the key-preview filter.
    adrSiege_ = {md_->TblEntreprise, "ENT_CP",    "ENT_VILLE",       EdEntCP, EdEntVille,
                 EdListCP,           EdListVille, &FChoixListeSiege, false};
    // adrSiege_ must be filled before this call. Its initialiser is positional, in the order
    // AdresseRecherche declares its fields; the last one is false because this is not the billing
    // address.
    SuivreChoixListe(adrSiege_, this);

    // Logo, colours, numbering, client codes.
    connect(BtnCharger, &QPushButton::clicked, this, &TFrmOptions::BtnChargerClick);
    connect(BtnSupprimer, &QPushButton::clicked, this, &TFrmOptions::BtnSupprimerClick);
    for (const Couleur& c : kCouleursDocuments) {
        const char* colonne = c.colonne;
        // The position is stored as it is, so the order of kCouleurs gives the column its meaning.
        // colonne points to a literal of a static table and stays valid for as long as the
        // connection.
        connect(this->*c.groupe, &TRadioGroup::Click, this, [this, colonne](int index) {
            md_->QrParamGene->Edit();
            EcrireChamp(*md_->QrParamGene, colonne, index);
        });
    }
    for (const Numerotation& n : kNumerotations) {
        const char* colonne = n.colonne;
        // The list is built once for each group and captured by value, because the lambda outlives
        // this loop.
        const QStringList modeles = modelesNumerotation(QString::fromLatin1(n.lettres));
        connect(this->*n.groupe, &TRadioGroup::Click, this, [this, colonne, modeles](int index) {
            if (index < 0 || index >= modeles.size())
                return;
            md_->QrPrefixe->Edit();
            EcrireChamp(*md_->QrPrefixe, colonne, modeles[index]);
        });
    }
    connect(RgPrefCli, &TRadioGroup::Click, this, [this](int index) {
        md_->QrParamGene->Edit();
        // The choices stand for 5, 6 and 7 characters: a click on the second, position 1, stores
        // 6.
        EcrireChamp(*md_->QrParamGene, "PREF_CLI_NB", 5 + index);
    });
    connect(RGVueTab, &TRadioGroup::Click, this, [this](int index) {
        static const char* const periodes[] = {"M", "T", "A", "E"};
        if (index < 0 || index > 3)
            return;
        md_->QrParamGene->Edit();
        EcrireChamp(*md_->QrParamGene, "CHOIX_PERIODE", QString::fromLatin1(periodes[index]));
    });

    // Password and backups.
    connect(CbxAppMdp, &QCheckBox::clicked, this, [this](bool on) {
        for (QLineEdit* e : {EdAncienMdp, EdNewMdp, EdConfMdp})
            e->setEnabled(on);
    });
    for (QLineEdit* e : {EdAncienMdp, EdNewMdp, EdConfMdp})
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited is emitted for the user's typing only, so filling or clearing the edits
            // from code does not mark the password as changed. The record is put in edit by hand,
            // because these edits have no binder.
            md_->SetMdpModifie(true);
            md_->QrParamGene->Edit();
        });
    connect(CbxSvgAuto, &QCheckBox::clicked, this, &TFrmOptions::CbxSvgAutoClick);
    connect(CbxSvgAutoFerme, &QCheckBox::clicked, this, &TFrmOptions::CbxSvgAutoFermeClick);
    connect(CbxSvgRappel, &QCheckBox::clicked, this, &TFrmOptions::CbxSvgRappelClick);

    // Folders.
    const std::pair<QPushButton*, QLabel*> dossiers[] = {
        {BtnDEvis, LblChemDevis},      {HTMLButton1, LblChemFacture},  {HTMLButton3, LblChemAvoir},
        {HTMLButton2, LblChemAcompte}, {HTMLButton4, LblChemAAcompte}, {HTMLButton5, LblChemResultat},
        {HTMLButton6, LblChemContact}, {HTMLButton7, LblChemSauveg},   {HTMLButton8, LblChemBdc},
        {HTMLButton9, LblChemBdCFour},
    };
    // i is the index in FCheminsSaisis, so the list above must keep the order used in FormShow:
    // HTMLButton3 comes third because the credit notes folder has index 2, whatever the number in
    // its name.
    for (int i = 0; i < 10; ++i) {
        QLabel* l = dossiers[i].second;
        connect(dossiers[i].first, &QPushButton::clicked, this, [this, i, l] { choisirDossier(i, l); });
    }
}

// --- showing and pages

void TFrmOptions::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    FormShow();
}

// Brings the window back to its opening state when it is shown: edits instead of lists, first tab
// everywhere, activity and folders reread. Folders chosen but not saved are replaced by those of
// ParamChem, if there is one.
void TFrmOptions::FormShow() {
    EdEntCP->show();
    EdEntVille->show();
    EdListCP->hide();
    EdListVille->hide();
    for (QTabWidget* t : {AdVOfficePager1, AdvParamFactDev, AdvOptions}) {
        // Blocked so that the change handlers do not run for each tab widget in turn. The page in
        // front is refreshed by the two calls after the loop, and AfficherActivite counts on the
        // coordinates being current by then.
        const QSignalBlocker bloque(t);
        t->setCurrentIndex(0);
    }
    AdvParamFactDevChange();
    AfficherActivite();
    if (ParamChem) {
        // This order gives FCheminsSaisis its indexes: 0 for quotes, 7 for backups, 9 for supplier
        // orders; afficherChemins and relier repeat it. The texts are copied, so a choice made in
        // the window leaves ParamChem untouched.
        const QString* dossiers[] = {&ParamChem->WChemDevis(),    &ParamChem->WChemFacture(),
                                     &ParamChem->WChemAvoir(),    &ParamChem->WChemAcompte(),
                                     &ParamChem->WChemAAcompte(), &ParamChem->WChemResultat(),
                                     &ParamChem->WChemContact(),  &ParamChem->WChemSauveg(),
                                     &ParamChem->WChemBdC(),      &ParamChem->WChemBdcFou()};
        for (size_t i = 0; i < FCheminsSaisis.size(); ++i)
            FCheminsSaisis[i] = *dossiers[i];
    }
    afficherChemins();
}

void TFrmOptions::chargerLogo() {
    const QImage image(fichierLogo());
    // A file that is missing or cannot be read gives a null image; the picture is then hidden.
    if (image.isNull()) {
        AdvPicture->hide();
        return;
    }
    AdvPicture->setPixmap(QPixmap::fromImage(image));
    AdvPicture->show();
}

void TFrmOptions::afficherChemins() {
    QLabel* const libelles[] = {LblChemDevis,    LblChemFacture,  LblChemAvoir,   LblChemAcompte,
                                LblChemAAcompte, LblChemResultat, LblChemContact, LblChemSauveg,
                                LblChemBdc,      LblChemBdCFour};
    for (size_t i = 0; i < FCheminsSaisis.size(); ++i)
        libelles[i]->setText(QDir::toNativeSeparators(FCheminsSaisis[i]));
}

// Switching the outer tabs does not make the inner ones emit currentChanged, so the general tab is
// refreshed from here too when it comes into view.
void TFrmOptions::AdVOfficePager1Change() {
    QWidget* page = AdVOfficePager1->currentWidget();
    if (page == AdvPageChemins) {
        afficherChemins();
    } else if (page == AdvOfficePage2 && AdvOptions->currentWidget() == AdvGeneral) {
        rafraichirGeneral();
        selectionPeriode();
    }
}

// Sets what the bindings do not cover for the page in front: choices of radio groups and enabled
// states. It runs at each change of tab and from FormShow, so a page is brought up to date when it
// is entered, not while it is hidden.
void TFrmOptions::AdvParamFactDevChange() {
    QWidget* page = AdvParamFactDev->currentWidget();
    TDataSet& gene = *md_->QrParamGene;
    TDataSet& pref = *md_->QrPrefixe;
    if (page == AdvLogoCouleur) {
        for (const Couleur& c : kCouleursDocuments)
            (this->*c.groupe)->SetItemIndex(gene.FieldByName(QString::fromLatin1(c.colonne)).AsInteger());
    } else if (page == AdvCoordonnees) {
        // Overseas department and ACCRE exclude each other: whichever is ticked locks the other
        // box. If the record holds both, the first test wins and ACCRE is the one locked.
        if (CbxEntDom->isChecked()) {
            CbxACCRE->setEnabled(false);
        } else {
            CbxACCRE->setEnabled(true);
            if (CbxACCRE->isChecked())
                CbxEntDom->setEnabled(false);
        }
    } else if (page == AdvFactures || page == AdvAcompte || page == AdvDevis) {
        // The seven groups are spread over three pages and are set together whichever of the three
        // is entered. The stored pattern is looked for as it stands: "FA-AAAAMM-" is found at
        // position 2.
        for (const Numerotation& n : kNumerotations) {
            const int i =
                int(modelesNumerotation(QString::fromLatin1(n.lettres)).indexOf(TexteChamp(pref, n.colonne)));
            if (i >= 0) // a pattern outside the five leaves the choice shown
                (this->*n.groupe)->SetItemIndex(i);
        }
    } else if (page == AdvClient) {
        EdPrefCodCli->setEnabled(TexteChamp(gene, "PREF_CLI") != QLatin1String("F"));
        // The column counts characters: 5, 6 and 7 give positions 0, 1 and 2. A 0 clears the
        // choice, and another number leaves the group as it is.
        const int nb = gene.FieldByName(QStringLiteral("PREF_CLI_NB")).AsInteger();
        if (nb == 0)
            RgPrefCli->SetItemIndex(-1);
        else if (nb >= 5 && nb <= 7)
            RgPrefCli->SetItemIndex(nb - 5);
    }
}

void TFrmOptions::AdvOptionsChange() {
    QWidget* page = AdvOptions->currentWidget();
    TDataSet& gene = *md_->QrParamGene;
    if (page == AdvSauvegarde) {
        LblChemSauveg->setText(QDir::toNativeSeparators(FCheminsSaisis[7]));
        // These enabled states repeat the rules of the click handlers, because boxes filled from
        // the record emit no click. Without automatic backup its two forms are locked, and the
        // number of days is open only with the reminder. Only an exact "F" counts as switched off.
        const bool automatique = TexteChamp(gene, "SVG_AUTO") != QLatin1String("F");
        CbxSvgAutoFerme->setEnabled(automatique);
        CbxSvgRappel->setEnabled(automatique);
        EdNbJours->setEnabled(automatique && ChampVrai(gene, "SVG_AUTO_RAPPEL"));
    } else if (page == AdvGeneral) {
        rafraichirGeneral();
    }
    selectionPeriode();
}

void TFrmOptions::rafraichirGeneral() {
    const bool mdp = TexteChamp(*md_->QrParamGene, "APP_MDP") != QLatin1String("F");
    for (QLineEdit* e : {EdAncienMdp, EdNewMdp, EdConfMdp})
        e->setEnabled(mdp);
}

void TFrmOptions::selectionPeriode() {
    const QString periode = TexteChamp(*md_->QrParamGene, "CHOIX_PERIODE");
    if (periode == QLatin1String("A"))
        RGVueTab->SetItemIndex(2);
    else if (periode == QLatin1String("T"))
        RGVueTab->SetItemIndex(1);
    else if (periode == QLatin1String("M"))
        RGVueTab->SetItemIndex(0);
}

// --- what the module reads of the window

EtatFenetreOptions TFrmOptions::Etat() const {
    // A copy of what the module cannot read directly from its records: detail boxes, passwords and
    // folders. The overseas box has a column of its own but goes along with the activity.
    // rgPrefCli is the position in the group, -1 with no choice, and not the number of characters.
    EtatFenetreOptions e;
    e.activite.biensRSI = CbxRSIBiens->isChecked();
    e.activite.servicesRSI = CbxRSIServ->isChecked();
    e.activite.liberalRSI = CbxRSIAL->isChecked();
    e.activite.biensCIPAV = CbxCIPAVBiens->isChecked();
    e.activite.liberalCIPAV = CbxCIPAVAL->isChecked();
    e.activite.dom = CbxEntDom->isChecked();
    e.rgPrefCli = RgPrefCli->ItemIndex();
    e.motDePasse = {EdAncienMdp->text(), EdNewMdp->text(), EdConfMdp->text()};
    e.cheminsSaisis = FCheminsSaisis;
    return e;
}

void TFrmOptions::ActiverControle(const QString& nom, bool actif) {
    // Controls are found by object name, through all the levels of pages, so the names given in
    // the page functions are an interface of the window: after renaming one, a call with the
    // former name does nothing and reports no error.
    if (QWidget* w = findChild<QWidget*>(nom))
        w->setEnabled(actif);
}

void TFrmOptions::AfficherActivite() {
    // Works only while the coordinates tab is in front. A call that arrives during another returns
    // at once, as the code below also writes to the record it displays.
    if (AdvParamFactDev->currentWidget() != AdvCoordonnees || affichageEnCours_)
        return;
    const bool avant = std::exchange(affichageEnCours_, true);
    // The destructor puts the flag back on every way out, an exception included.
    const struct Fin {
        bool& d;
        bool v;
        ~Fin() { d = v; }
    } fin{affichageEnCours_, avant};
    const QString caisse = champ("ENT_CAISSE");
    const int code = md_->TblEntreprise->FieldByName(QStringLiteral("ACTIVITE")).AsInteger();
    RGEntCaisse->SetItemIndex(caisse == QLatin1String("R") ? 0 : caisse == QLatin1String("C") ? 1 : -1);
    if (caisse.isEmpty()) {
        GBRSI->hide();
        GBCIPAV->hide();
    } else if (caisse == QLatin1String("C")) {
        GBRSI->hide();
        GBCIPAV->show();
        // The last digit tells which boxes are ticked: 5 is goods alone, 6 goods and liberal work,
        // 7 liberal work alone. With code 16 unite is 6 and both boxes are ticked. A code outside
        // the six tested leaves the boxes as they were.
        const int unite = code % 10;
        if ((code == 5 || code == 15 || code == 6 || code == 16 || code == 7 || code == 17)) {
            CbxCIPAVBiens->setChecked(unite != 7);
            CbxCIPAVAL->setChecked(unite != 5);
            RGCIPAVActivitePrinc->setEnabled(unite != 5);
            RGCIPAVActivitePrinc->SetItemIndex(champ("ENT_CIPAV_PRINC") == QLatin1String("T") ? 0 : 1);
        }
    } else if (caisse == QLatin1String("R")) {
        // The main activity choice belongs to "C" only and is stored as "F" for "R", as
        // RGEntCaisseClick does. Showing an "R" company therefore also writes to its record and
        // puts it in edit.
        ecrire("ENT_CIPAV_PRINC", QStringLiteral("F"));
        GBRSI->show();
        GBCIPAV->hide();
        if ((code >= 0 && code <= 4) || (code >= 10 && code <= 14)) {
            // 0 is goods alone, 1 goods and services, 2 goods and liberal work, 3 services alone,
            // 4 liberal work alone. Code 13 gives unite 3 and ticks only the services box. None of
            // these has services and liberal work together, in line with the click handlers that
            // exclude one another.
            const int unite = code % 10;
            CbxRSIBiens->setChecked(unite <= 2);
            CbxRSIServ->setChecked(unite == 1 || unite == 3);
            CbxRSIAL->setChecked(unite == 2 || unite == 4);
        }
    }
}

// --- buttons

void TFrmOptions::BtnEnregistrerClick() {
    md_->Enregistrer();
}

void TFrmOptions::BtnAnnulerClick() {
    md_->AnnulerModifications();
}

void TFrmOptions::BtnFermerClick() {
    // Changes not saved go with the module; nothing is asked.
    close();
}

// --- activity

QString TFrmOptions::champ(const char* colonne) const {
    return TexteChamp(*md_->TblEntreprise, colonne);
}

// The record is put in edit before the field is written, so callers can write several columns in a
// row without caring about its state.
void TFrmOptions::ecrire(const char* colonne, const QVariant& valeur) {
    entrepriseEnEdition();
    EcrireChamp(*md_->TblEntreprise, colonne, valeur);
}

void TFrmOptions::entrepriseEnEdition() {
    md_->TblEntreprise->Edit();
}

// The choice is written first, then the detail box that goes with it replaces the other. Hiding a
// group box does not clear its ticks, and Etat passes on both sets.
void TFrmOptions::RGEntCaisseClick(int index) {
    ecrire("ENT_CAISSE", index == 0 ? QStringLiteral("R") : QStringLiteral("C"));
    GBRSI->setVisible(index == 0);
    GBCIPAV->setVisible(index != 0);
    if (index == 0)
        ecrire("ENT_CIPAV_PRINC", QStringLiteral("F"));
}

void TFrmOptions::CbxRSIServClick() {
    entrepriseEnEdition();
    // Services and liberal activity are never ticked together for this fund.
    if (CbxRSIServ->isChecked())
        CbxRSIAL->setChecked(false);
}

void TFrmOptions::CbxRSIALClick() {
    entrepriseEnEdition();
    // The mirror of CbxRSIServClick. Unticking from code emits no clicked, so the two handlers do
    // not call each other.
    if (CbxRSIAL->isChecked())
        CbxRSIServ->setChecked(false);
}

void TFrmOptions::CbxCIPAVALClick() {
    entrepriseEnEdition();
    const bool liberal = CbxCIPAVAL->isChecked();
    RGCIPAVActivitePrinc->setEnabled(liberal);
    // Ticking proposes "Oui" as main activity; unticking leaves no choice. The column is then
    // written explicitly, so that it does not depend on the group sending its own signal.
    RGCIPAVActivitePrinc->SetItemIndex(liberal ? 0 : -1);
    ecrire("ENT_CIPAV_PRINC", liberal ? QStringLiteral("T") : QStringLiteral("F"));
}

void TFrmOptions::RGCIPAVActivitePrincClick(int index) {
    ecrire("ENT_CIPAV_PRINC", index == 0 ? QStringLiteral("T") : QStringLiteral("F"));
}

void TFrmOptions::CbxEntDomClick() {
    // ACCRE and its start date go when the overseas box is ticked; the empty QVariant stands for
    // no date. Unticking only unlocks the ACCRE box and does not bring the former values back.
    if (CbxEntDom->isChecked()) {
        ecrire("ACCRE", QStringLiteral("F"));
        ecrire("DATE_DEB_ACCRE", QVariant());
        CbxACCRE->setEnabled(false);
    } else {
        CbxACCRE->setEnabled(true);
    }
}

void TFrmOptions::CbxACCREClick() {
    entrepriseEnEdition();
    // The other half of the exclusion: ticking ACCRE writes "F" in ENT_DOM, the column the
    // overseas box is bound to.
    if (CbxACCRE->isChecked()) {
        ecrire("ENT_DOM", QStringLiteral("F"));
        CbxEntDom->setEnabled(false);
    } else {
        CbxEntDom->setEnabled(true);
    }
}

void TFrmOptions::CbxPrevLibClick() {
    // The box has already written its own column. It is written again after the question because
    // the answer may go against the tick; unticking asks nothing.
    if (!CbxPrevLib->isChecked()) {
        ecrire("PREV_LIB", QStringLiteral("F"));
        return;
    }
    bool oui =
        MessageDlgInfoAsk(QStringLiteral("Pour prétendre au prélèvement libératoire, vous devez avoir opté "
                                         "pour le régime micro-social simplifié et avoir un revenu fiscal de "
                                         "référence n'excédant pas 26 420€ par part de quotient familial en "
                                         "2011"),
                          kConfirmezSaisie);
    ecrire("PREV_LIB", oui ? QStringLiteral("T") : QStringLiteral("F"));
    if (CbxEntDom->isChecked()) {
        oui = MessageDlgInfoAsk(
            QStringLiteral("Pour les auto-entreprises situées dans les DOM, le prélèvement "
                           "libératoire n'est possible qu'à l'issue de la période d'exonération, "
                           "si vous cochez cette case le montant des charges fiscales sera "
                           "valorisé à 0 pendant la période d'exonération."),
            kConfirmezSaisie);
        ecrire("PREV_LIB", oui ? QStringLiteral("T") : QStringLiteral("F"));
    }
}

void TFrmOptions::CbxEnCoursImmatClick() {
    const bool enCours = CbxEnCoursImmat->isChecked();
    // Locking goes with blanking: while the registration is in progress the SIRET, SIREN and NAF
    // columns are emptied. Unticking only unlocks the edits, and the values have to be entered
    // again.
    for (QWidget* w : std::initializer_list<QWidget*>{EdSIRET, EdSiren, EdNAF, BtnAide})
        w->setEnabled(!enCours);
    if (enCours)
        for (const char* c : {"ENT_SIRET", "ENT_SIREN", "ENT_NAF"})
            ecrire(c, QString());
}

void TFrmOptions::CbxEntCAPEClick() {
    const bool cape = CbxEntCAPE->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{EdEntCAPERaisoc, EdEntCAPESiege, EdDateFinCAPE})
        w->setEnabled(cape);
    if (!cape) {
        ecrire("ENT_CAPE_RAISOC", QString());
        ecrire("ENT_CAPE_SIEGE", QString());
        ecrire("ENT_CAPE_DATE_FIN", QVariant());
    }
}

void TFrmOptions::BtnAideClick() {
    QString code, libelleNaf;
    if (!RechercheCodeNAF(code, libelleNaf))
        return;
    ecrire("ENT_NAF", code);
    ecrire("LIB_NAF", libelleNaf); // shown only: this window does not store it
}

// --- postcode and town of the head office

bool TFrmOptions::eventFilter(QObject* objet, QEvent* e) {
    // The filter sees the events of the whole application, the window's construction included.
    if (e->type() == QEvent::FocusOut && md_)
        SortieChampAdresse(adrSiege_, {md_->QrRechCP, md_->QrListeVille, md_->QrCodePostaux}, objet, e);
    return TForm::eventFilter(objet, e);
}

// --- logo, backups, folders

void TFrmOptions::BtnChargerClick() {
    // A picker set in the application context replaces the file dialog. An empty path, which the
    // dialog returns when it is cancelled, changes nothing.
    const QString fichier =
        AppContext.pictureChoice
            ? AppContext.pictureChoice(this)
            : QFileDialog::getOpenFileName(
                  this, QString(), QString(),
                  QStringLiteral("All (*.jpg *.jpeg);;JPEG Image File (*.jpg);;JPEG Image "
                                 "File (*.jpeg)"));
    if (fichier.isEmpty())
        return;
    const QImage image(fichier);
    if (image.isNull())
        return;
    // The old logo goes only once the new picture has been decoded: an unreadable file leaves it
    // in place, and picking the current logo file itself works because its image is already in
    // memory. Quality 100 keeps the loss of the new JPEG encoding small.
    QFile::remove(fichierLogo());
    image.save(fichierLogo(), "JPG", 100);
    chargerLogo();
}

void TFrmOptions::BtnSupprimerClick() {
    if (!MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression du logo ?"), QString()))
        return;
    QFile::remove(fichierLogo()); // a missing file is no error
    AdvPicture->hide();
}

void TFrmOptions::CbxSvgAutoClick() {
    TDataSet& gene = *md_->QrParamGene;
    // Ticking only unlocks the two forms of automatic backup, and the days edit also waits for the
    // reminder flag. Unticking clears both flags, so that no form stays active behind a locked
    // box.
    if (CbxSvgAuto->isChecked()) {
        CbxSvgAutoFerme->setEnabled(true);
        CbxSvgRappel->setEnabled(true);
        EdNbJours->setEnabled(ChampVrai(gene, "SVG_AUTO_RAPPEL"));
        return;
    }
    gene.Edit();
    CbxSvgAutoFerme->setEnabled(false);
    EcrireChamp(gene, "SVG_AUTO_FERME", QStringLiteral("F"));
    CbxSvgRappel->setEnabled(false);
    EcrireChamp(gene, "SVG_AUTO_RAPPEL", QStringLiteral("F"));
    EdNbJours->setEnabled(false);
}

void TFrmOptions::CbxSvgAutoFermeClick() {
    // Unticking leaves the rest as it is. Ticking takes the reminder away, since the two forms
    // exclude each other, and puts its number of days back to 0.
    if (!CbxSvgAutoFerme->isChecked())
        return;
    TDataSet& gene = *md_->QrParamGene;
    gene.Edit();
    EcrireChamp(gene, "SVG_AUTO_RAPPEL", QStringLiteral("F"));
    EcrireChamp(gene, "SVG_AUTO_NB_JOURS", 0);
    EdNbJours->setEnabled(false);
}

void TFrmOptions::CbxSvgRappelClick() {
    // The reverse of CbxSvgAutoFermeClick: ticking the reminder drops the backup at closing. The
    // days edit opens and closes with this box, and its value is not touched here.
    if (CbxSvgRappel->isChecked()) {
        TDataSet& gene = *md_->QrParamGene;
        gene.Edit();
        EcrireChamp(gene, "SVG_AUTO_FERME", QStringLiteral("F"));
    }
    EdNbJours->setEnabled(CbxSvgRappel->isChecked());
}

// index is the place in FCheminsSaisis, from 0 to 9 as numbered by relier; it is not checked here.
void TFrmOptions::choisirDossier(int index, QLabel* libelleDossier) {
    const QString titre = QStringLiteral("Sélectionner un répertoire");
    const QString dossier = AppContext.folderChoice
                                ? AppContext.folderChoice(this, titre, QDir::rootPath())
                                : QFileDialog::getExistingDirectory(this, titre, QDir::rootPath());
    if (dossier.isEmpty())
        return;
    // The folder is kept with forward slashes and one at its end, so "D:/Devis" becomes
    // "D:/Devis/" and a file name can be appended directly. Only the window's copy changes;
    // ParamChem is not touched here.
    FCheminsSaisis[size_t(index)] = QDir::cleanPath(dossier) + QLatin1Char('/');
    libelleDossier->setText(QDir::toNativeSeparators(FCheminsSaisis[size_t(index)]));
    // The save, which writes the folders, runs when the company record is posted.
    entrepriseEnEdition();
}
