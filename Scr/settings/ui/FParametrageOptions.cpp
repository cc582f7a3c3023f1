// The pages of the application options: personal services, password, backups, general and
// document options, mileage scale, loyalty, scanner, languages and trading entities.
#include "common/core/MessageDlg.h"
#include "common/core/ServicesCotisations.h"
#include "common/ui/Navigation.h"
#include "common/ui/Ouvreurs.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Query.h"
#include "platform/ui/DatasetTableModel.h"
#include "platform/ui/FieldBinder.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/MParametrage.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/ui/FParametrage.h"
#include "settings/ui/FParametragePages.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace ControlesLies;
using namespace PagesParametrage;

namespace {} // namespace

// Builds the personal-services form and binds most of its controls to columns of QrServPers
// through DsServPers. Three check boxes each govern a group: declaration number and date, approval
// number and date, and URSSAF client-id and client-secret. Their handlers enable the group, star
// its labels and, on unticking, erase the stored values. They hang on clicked, which Qt emits for
// a user's action and not for setChecked, so showing a record erases nothing.
// AfficherConnexionUrssaf sets the same states when the record is shown.
TPageParamSP::TPageParamSP(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsServPers;
    auto* g = new QFormLayout(p);
    g->setVerticalSpacing(3);
    g->addRow(titre(p, QStringLiteral("Agrément simple")));
    auto* simple = caseChamp(p, "CbxSPAgrSimple", QStringLiteral("Déclaration de Services à la personne"), ds,
                             "SP_AGR_SIMPLE");
    g->addRow(simple);
    g->addRow(etiquette(p, "Label42", QStringLiteral("N° déclaration")),
              champ(p, "EdNumAgrSimple", ds, "SP_NUM_AGR_SIMPLE", 60));
    // Makes a date picker bound to column col. The object name has to match the strings passed to
    // activer in the handlers and in AfficherConnexionUrssaf, since the pickers are reached by
    // name and no pointer is kept.
    auto date = [&](const char* nom, const char* col) {
        auto* d = new TDBPlannerDatePicker(p);
        d->setObjectName(QString::fromLatin1(nom));
        d->SetDataField(ds, QString::fromLatin1(col));
        return d;
    };
    g->addRow(etiquette(p, "Label43", QStringLiteral("Date d'obtention")),
              date("EdSPDateSimple", "SP_DATE_AGR_SIMPLE"));
    auto* qualite = caseChamp(p, "CbxSPAgrQualite", QStringLiteral("Agrément"), ds, "SP_AGR_QUALITE");
    g->addRow(qualite);
    g->addRow(etiquette(p, "LblNumAgrement", QStringLiteral("N° d'agrément")),
              champ(p, "EdNumAgrQualite", ds, "SP_NUM_AGR_QUALITE", 60));
    g->addRow(etiquette(p, "LblbDateObtention", QStringLiteral("Date d'obtention")),
              date("EdSPDateQualite", "SP_DATE_AGR_QUALITE"));
    auto* inter = new QComboBox(p);
    inter->setObjectName(QStringLiteral("EdIntervenant"));
    // The combo ties SP_INTERVENANT to INT_CODE and lists people by PRENOM_NOM, so its list comes
    // from the QrIntervenant rows and has to be read again when one is added.
    FieldBinder::BindLookup(inter, ds, QStringLiteral("SP_INTERVENANT"), md_->DsIntervenant,
                            QStringLiteral("INT_CODE"), QStringLiteral("PRENOM_NOM"));
    auto* ajout = ControlesLies::bouton(p, "BtnAjoutInter", QStringLiteral("+"));
    ajout->setToolTip(QStringLiteral("Ajouter un intervenant"));
    // Tested once, while the page is being built: if no opener is registered for this window at
    // that moment, the button stays disabled.
    ajout->setEnabled(OuvreurDisponible(QStringLiteral("TFrmAjoutModIntervenant")));
    auto* h = new QHBoxLayout;
    h->addWidget(inter, 1);
    h->addWidget(ajout);
    g->addRow(QStringLiteral("Intervenant principal"), h);
    auto* urssaf =
        caseChamp(p, "CbxConnexionUrssaf",
                  QStringLiteral(
                      "Identifiants de connexion au service URSSAF pour l'avance au crédit d'impôt immédiat"),
                  ds, "SP_CONNEXION_URSSAF");
    g->addRow(urssaf);
    g->addRow(etiquette(p, "LblClientID", QStringLiteral("client-id")),
              champ(p, "EdClientID", ds, "CLIENT_ID", 60));
    // The secret is typed in clear, never shown back, and sealed by the module.
    auto* secret = new QLineEdit(p);
    secret->setObjectName(QStringLiteral("EdClientSecret"));
    // This edit is not bound to CLIENT_SECRET, unlike the client-id above it. What is typed
    // reaches the module through the textEdited handler below.
    secret->setEchoMode(QLineEdit::Password);
    secret->setMaxLength(60);
    g->addRow(etiquette(p, "LblClientSecret", QStringLiteral("client-secret")), secret);
    g->addRow(caseChamp(p, "CbxSPFacturationMensuelle",
                        QStringLiteral("Facturation mensuelle de vos clients particuliers"), ds,
                        "SP_FACTURATION_MENS"));
    g->addRow(caseChamp(
        p, "DBAdvOfficeCheckBox2",
        QStringLiteral(
            "Description automatique dans les documents (Contrats/Devis/Bons de commande/Factures)"),
        ds, "SP_DESCRIPTION_SAP"));
    g->addRow(caseChamp(p, "CbxAssociationSAP",
                        QStringLiteral("Je suis une association de Services à la Personne"), ds,
                        "SP_ASSOCIATION_SAP"));
    TDataSet* q = md_->QrServPers;
    // textEdited is emitted for the user's typing and not for setText or clear, so emptying the
    // edit from code does not come through here.
    connect(secret, &QLineEdit::textEdited, this, [this](const QString& t) { md_->SaisirClientSecret(t); });
    // The star in the labels marks the number and date as required while the box is ticked. The
    // same two label names are rewritten by AfficherConnexionUrssaf, so a change to this rule has
    // to be made in both places.
    connect(simple, &QCheckBox::clicked, this, [this, q](bool c) {
        activer({"EdNumAgrSimple", "EdSPDateSimple"}, c);
        C<QLabel>("Label42")->setText(c ? QStringLiteral("N° de déclaration *")
                                        : QStringLiteral("N° de déclaration"));
        C<QLabel>("Label43")->setText(c ? QStringLiteral("Date de déclaration *")
                                        : QStringLiteral("Date de déclaration"));
        // Unticking drops the stored number and date at once, so ticking the box again starts from
        // empty fields. The number becomes an empty string, while the date is given an invalid
        // QVariant because a date column has no empty text.
        if (!c) {
            ecrire(q, "SP_NUM_AGR_SIMPLE", QString());
            ecrire(q, "SP_DATE_AGR_SIMPLE", QVariant());
        }
    });
    // Same rule as the declaration box, applied to the approval group: enable, star the labels,
    // and erase both columns when unticked.
    connect(qualite, &QCheckBox::clicked, this, [this, q](bool c) {
        activer({"EdNumAgrQualite", "EdSPDateQualite"}, c);
        C<QLabel>("LblNumAgrement")
            ->setText(c ? QStringLiteral("N° d'agrément *") : QStringLiteral("N° d'agrément"));
        C<QLabel>("LblbDateObtention")
            ->setText(c ? QStringLiteral("Date d'obtention *") : QStringLiteral("Date d'obtention"));
        if (!c) {
            ecrire(q, "SP_NUM_AGR_QUALITE", QString());
            ecrire(q, "SP_DATE_AGR_QUALITE", QVariant());
        }
    });
    // Works as the two boxes above, with one more step on unticking: the secret's edit is not
    // bound to the record, so writing CLIENT_SECRET does not empty it and it is cleared by hand.
    connect(urssaf, &QCheckBox::clicked, this, [this, q, secret](bool c) {
        activer({"EdClientID", "EdClientSecret"}, c);
        C<QLabel>("LblClientID")->setText(c ? QStringLiteral("client-id *") : QStringLiteral("client-id"));
        C<QLabel>("LblClientSecret")
            ->setText(c ? QStringLiteral("client-secret *") : QStringLiteral("client-secret"));
        if (!c) {
            ecrire(q, "CLIENT_ID", QString());
            ecrire(q, "CLIENT_SECRET", QString());
            secret->clear();
        }
    });
    connect(ajout, &QPushButton::clicked, this, [this, inter] {
        OuvrirFenetre(QStringLiteral("TFrmAjoutModIntervenant"), window());
        // Closing and reopening runs the query again, so that a person added in the window just
        // opened appears in the combo. Without it the list would keep the rows read earlier.
        md_->QrIntervenant->Close();
        md_->QrIntervenant->Open();
        inter->setFocus();
    });
}

// Brings the three groups in line with the record: enabled fields and starred labels where the
// flag is true, plain and disabled where it is not. It handles the declaration and approval groups
// as well as the URSSAF one. It reads QrServPers and writes nothing to it, so the record must be
// loaded first, and calling it again does no harm to the data.
void TPageParamSP::AfficherConnexionUrssaf() {
    TDataSet* q = md_->QrServPers;
    const bool u = ChampVrai(*q, "SP_CONNEXION_URSSAF"), s = ChampVrai(*q, "SP_AGR_SIMPLE"),
               a = ChampVrai(*q, "SP_AGR_QUALITE");
    activer({"EdClientID", "EdClientSecret"}, u);
    C<QLabel>("LblClientID")->setText(u ? QStringLiteral("client-id *") : QStringLiteral("client-id"));
    C<QLabel>("LblClientSecret")
        ->setText(u ? QStringLiteral("client-secret *") : QStringLiteral("client-secret"));
    activer({"EdNumAgrSimple", "EdSPDateSimple"}, s);
    C<QLabel>("Label42")->setText(s ? QStringLiteral("N° déclaration *") : QStringLiteral("N° déclaration"));
    C<QLabel>("Label43")->setText(s ? QStringLiteral("Date d'obtention *")
                                    : QStringLiteral("Date d'obtention"));
    activer({"EdNumAgrQualite", "EdSPDateQualite"}, a);
    C<QLabel>("LblNumAgrement")
        ->setText(a ? QStringLiteral("N° d'agrément *") : QStringLiteral("N° d'agrément"));
    C<QLabel>("LblbDateObtention")
        ->setText(a ? QStringLiteral("Date d'obtention *") : QStringLiteral("Date d'obtention"));
}

// Builds the password page. The switch is bound to APP_MDP, but the three password edits are plain
// widgets: nothing typed in them goes to the record from here. The page just tells the module that
// the password was touched, through SetMdpModifie.
TPageParamMDP::TPageParamMDP(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    auto* f = new QFormLayout(p);
    auto* app = caseChamp(p, "CbxAppMdp", QStringLiteral("Accès au logiciel par mot de passe"),
                          md_->DsParamGene, "APP_MDP");
    f->addRow(app);
    // The first element names std::pair so that the type of the whole list can be deduced; the
    // others follow from it. The texts hold accents in other pages too, hence fromUtf8 for the
    // label and fromLatin1 for the plain object name.
    for (auto [nom, texte] : {std::pair{"EdAncienMdp", "Ancien mot de passe"},
                              {"EdNewMdp", "Nouveau mot de passe"},
                              {"EdConfMdp", "Confirmation mot de passe"}}) {
        auto* e = new QLineEdit(p);
        e->setObjectName(QString::fromLatin1(nom));
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(20);
        e->setFixedWidth(200);
        f->addRow(QString::fromUtf8(texte), e);
        // Since these edits are not bound, typing in them would leave QrParamGene in browse state.
        // The dataset is put in edit here, unless it already is, so that a password change counts
        // as a pending change of the options.
        connect(e, &QLineEdit::textEdited, this, [this] {
            md_->SetMdpModifie(true);
            if (!EnEdition(md_->QrParamGene))
                md_->QrParamGene->Edit();
        });
    }
    // Turning password access on or off counts as a password change too, even if none of the three
    // edits was used.
    connect(app, &QCheckBox::clicked, this, [this](bool c) {
        activer({"EdAncienMdp", "EdNewMdp", "EdConfMdp"}, c);
        md_->SetMdpModifie(true);
    });
}

// Opens the password edits unless APP_MDP holds exactly "F", so a value that is neither "T" nor
// "F" counts as on. The controls are set before EntrerPage is called, so the page is entered in
// its final state.
void TPageParamMDP::AfficherMotDePasse() {
    activer({"EdAncienMdp", "EdNewMdp", "EdConfMdp"},
            TexteChamp(*md_->QrParamGene, "APP_MDP") != QLatin1String("F"));
    fenetre_.EntrerPage(15);
}

// Builds the backup page. Its options depend on one another: automatic backup opens the choice
// between a backup at each closing and a reminder, these two exclude each other, and the number of
// days has a meaning only with the reminder. The handlers below keep the record to those rules;
// AfficherSauvegarde applies the same enabling to a loaded record.
TPageParamSvgRest::TPageParamSvgRest(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsParamGene;
    auto* f = new QFormLayout(p);
    auto* rep = ControlesLies::bouton(p, "BtnRepSvg", QStringLiteral("Sélection dossier"));
    auto* h = new QHBoxLayout;
    h->addWidget(rep);
    h->addWidget(etiquette(p, "LblChemSauveg", QString()), 1);
    f->addRow(QStringLiteral("Dossier de sauvegarde"), h);
    auto* aut =
        caseChamp(p, "CbxSvgAuto", QStringLiteral("Sauvegarde automatique des données"), ds, "SVG_AUTO");
    auto* ferme = caseChamp(p, "CbxSvgAutoFerme", QStringLiteral("A chaque fermeture de l'application"), ds,
                            "SVG_AUTO_FERME");
    auto* rappel = caseChamp(p, "CbxSvgRappel", QStringLiteral("Rappel automatique de la sauvegarde"), ds,
                             "SVG_AUTO_RAPPEL");
    f->addRow(aut);
    f->addRow(ferme);
    f->addRow(rappel);
    f->addRow(QStringLiteral("Nombre de jours entre deux rappels"),
              champ(p, "EdNbJours", ds, "SVG_AUTO_NB_JOURS", 4, Filtre::Chiffres));
    auto* der = new QLabel(p);
    // The two dates are bound to labels and not to edits: the user can read them here but not
    // change them.
    der->setObjectName(QStringLiteral("LblDateDernSvg"));
    FieldBinder::Bind(der, ds, QStringLiteral("SVG_DATE_DERN_SVG"));
    f->addRow(QStringLiteral("Date de dernière sauvegarde"), der);
    auto* rest = new QLabel(p);
    rest->setObjectName(QStringLiteral("LblDateDernRest"));
    FieldBinder::Bind(rest, ds, QStringLiteral("SVG_DATE_DERN_REST"));
    f->addRow(QStringLiteral("Date de dernière restauration"), rest);
    auto* lim = caseChamp(p, "CbxLimit", QStringLiteral("Limiter la conservation des fichiers de sauvegarde"),
                          ds, "SVG_LIMIT");
    f->addRow(lim);
    f->addRow(QStringLiteral("Nombre de jours de conservation"),
              champ(p, "EdSvgJoursLimit", ds, "SVG_LIMIT_JOURS", 4, Filtre::Chiffres));
    TDataSet* q = md_->QrParamGene;
    // The number 7 is the slot of this folder in FCheminsSaisis. AfficherSauvegarde reads the same
    // slot to fill the label, so the two must change together.
    connect(rep, &QPushButton::clicked, this, [this] { choisirDossier(7, "LblChemSauveg"); });
    // Switching automatic backup off also writes "F" in both dependent options, so no sub-option
    // stays on behind a disabled box. The number of days is left as it was.
    connect(aut, &QCheckBox::clicked, this, [this, q](bool c) {
        activer({"CbxSvgAutoFerme", "CbxSvgRappel"}, c);
        // The days field needs both conditions. With automatic backup just ticked and
        // SVG_AUTO_RAPPEL still false, it stays closed until the reminder is ticked.
        activer({"EdNbJours"}, c && ChampVrai(*q, "SVG_AUTO_RAPPEL"));
        if (!c) {
            ecrire(q, "SVG_AUTO_FERME", "F");
            ecrire(q, "SVG_AUTO_RAPPEL", "F");
        }
    });
    // Ticking the backup at closing cancels the reminder. For example, with a reminder every 15
    // days, a tick here writes "F" in SVG_AUTO_RAPPEL and 0 in SVG_AUTO_NB_JOURS, then closes the
    // days field. Unticking changes nothing else, because having neither option is allowed.
    connect(ferme, &QCheckBox::clicked, this, [this, q](bool c) {
        if (!c)
            return;
        ecrire(q, "SVG_AUTO_RAPPEL", "F");
        ecrire(q, "SVG_AUTO_NB_JOURS", 0);
        activer({"EdNbJours"}, false);
    });
    // The other half of the exclusion: a ticked reminder turns off the backup at closing.
    // Unticking it closes the days field but keeps the stored number, unlike the handler above,
    // which resets it to 0.
    connect(rappel, &QCheckBox::clicked, this, [this, q](bool c) {
        if (c)
            ecrire(q, "SVG_AUTO_FERME", "F");
        activer({"EdNbJours"}, c);
    });
    // This box opens or closes its field and no more; the stored number of days is kept when the
    // limit is turned off.
    connect(lim, &QCheckBox::clicked, this, [this](bool c) { activer({"EdSvgJoursLimit"}, c); });
}

// Shows the record's backup settings without changing them. The folder label is filled by hand
// from FCheminsSaisis, because it is not bound to a column.
void TPageParamSvgRest::AfficherSauvegarde() {
    TDataSet* q = md_->QrParamGene;
    C<QLabel>("LblChemSauveg")->setText(FCheminsSaisis[7]);
    // SVG_AUTO is on unless it is exactly "F", whereas the reminder and the limit below must be
    // true. A value that is not set therefore does not close the two dependent boxes.
    const bool aut = TexteChamp(*q, "SVG_AUTO") != QLatin1String("F");
    activer({"CbxSvgAutoFerme", "CbxSvgRappel"}, aut);
    activer({"EdNbJours"}, aut && ChampVrai(*q, "SVG_AUTO_RAPPEL"));
    activer({"EdSvgJoursLimit"}, ChampVrai(*q, "SVG_LIMIT"));
}

// Builds the scanner page on its own dataset, QrParamScan. The resolution is bound directly, but
// the radio group is not: its choice is written by the handler below and read back by Entrer.
TPageParamScanner::TPageParamScanner(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    auto* f = new QFormLayout(p);
    f->addRow(titre(p, QStringLiteral("Valeurs par défaut pour le scanner")));
    f->addRow(QStringLiteral("Résolution DPI"),
              champ(p, "DBAdvEdit6", md_->DsParamScan, "DPI", 4, Filtre::Chiffres));
    auto* rg = new TRadioGroup(QStringLiteral("DBAdvOfficeRadioGroup1"), QStringLiteral("Résolution image"),
                               {QStringLiteral("Couleur"), QStringLiteral("Niveau de gris")}, p, 2);
    f->addRow(rg);
    // INTENT stores the position of the button: 0 for colour, 1 for grey levels. Changing the
    // order of the captions would change the meaning of the values already stored.
    connect(rg, &TRadioGroup::Click, this, [this](int i) { ecrire(md_->QrParamScan, "INTENT", i); });
}

// Builds the general options page. The check boxes and the two day fields are bound to
// QrParamGene; the dashboard view and the Excel folder are not, so handlers write them and
// AfficherChoixPeriode shows them.
TPageParamDivers::TPageParamDivers(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsParamGene;
    auto* v = new QVBoxLayout(p);
    v->setSpacing(2);
    v->addWidget(caseChamp(p, "DBAdvOfficeCheckBox12", QStringLiteral("Afficher les infos-bulles"), ds,
                           "APP_BULLE_AIDE"));
    v->addWidget(caseChamp(p, "DBAdvOfficeCheckBox13",
                           QStringLiteral("Demander confirmation avant la suppression d'un enregistrement"),
                           ds, "OPE_CONF_SUPP"));
    v->addWidget(caseChamp(p, "DBAdvOfficeCheckBox17",
                           QStringLiteral("Demander confirmation avant annulation d'une saisie"), ds,
                           "CONF_ANNULATION"));
    auto* rg = new TRadioGroup(QStringLiteral("RGVueTab"), QStringLiteral("Vue tableau de bord par défaut"),
                               {QStringLiteral("Mensuelle"), QStringLiteral("Trimestrielle"),
                                QStringLiteral("Annuelle"), QStringLiteral("Exercice")},
                               p, 4);
    v->addWidget(rg);
    auto* h = new QHBoxLayout;
    auto* xls = ControlesLies::bouton(p, "BtnExportXls", QStringLiteral("Répertoire Exports Excel"));
    h->addWidget(xls);
    h->addWidget(etiquette(p, "LblExportExcel", QString()), 1);
    v->addLayout(h);
    v->addWidget(caseChamp(p, "CbxReplaceFichier", QStringLiteral("Remplacer les fichiers PDF"), ds,
                           "REPLACE_FICHIER"));
    v->addWidget(caseChamp(p, "CbxCalculAuto",
                           QStringLiteral("Activer le calcul automatique du C.A., des cotisations sociales, "
                                          "fiscales, C.F.P et frais de chambre"),
                           ds, "CALCUL_AUTO"));
    v->addWidget(caseChamp(p, "DBAdvOfficeCheckBox21",
                           QStringLiteral("Masquer le tableau de bord à l'ouverture de l'application"), ds,
                           "MASQUER_TDB_OUVERTURE"));
    auto* gen = caseChamp(
        p, "CbxGenContrat",
        QStringLiteral("Générer la facture automatiquement lorsque le contrat est arrivé à échéance"), ds,
        "GEN_CONTRAT");
    v->addWidget(gen);
    auto* inter = new QHBoxLayout;
    inter->addWidget(
        new QLabel(QStringLiteral("Intervalle de calcul (jours) pour la création de contrat, entre"), p));
    auto* deb = champ(p, "EdGenContratDebut", ds, "GEN_CONTRAT_DEBUT", 3, Filtre::Chiffres);
    auto* fin = champ(p, "EdGenContratFin", ds, "GEN_CONTRAT_FIN", 3, Filtre::Chiffres);
    deb->setFixedWidth(50);
    fin->setFixedWidth(50);
    inter->addWidget(deb);
    inter->addWidget(new QLabel(QStringLiteral("et"), p));
    inter->addWidget(fin);
    inter->addWidget(new QLabel(QStringLiteral("jours"), p));
    inter->addStretch();
    v->addLayout(inter);
    v->addStretch();
    TDataSet* q = md_->QrParamGene;
    connect(rg, &TRadioGroup::Click, this, [this, q](int i) {
        // Maps the button to the letter stored, in the order of the captions: button 1, the
        // quarterly view, gives "T". AfficherChoixPeriode does the reverse with the string "MTAE",
        // so the captions, this table and that string must keep one order.
        static const char* const kVues[] = {"M", "T", "A", "E"};
        ecrire(q, "CHOIX_PERIODE", kVues[i]);
    });
    // Slot 10 of FCheminsSaisis belongs to the Excel folder; AfficherChoixPeriode reads that slot
    // again for the label.
    connect(xls, &QPushButton::clicked, this, [this] { choisirDossier(10, "LblExportExcel"); });
    // Without automatic invoicing the interval has no use: unticking closes both bounds and sets
    // them to 0, so earlier values have to be typed again if the option comes back.
    connect(gen, &QCheckBox::clicked, this, [this, q](bool c) {
        activer({"EdGenContratDebut", "EdGenContratFin"}, c);
        if (!c) {
            ecrire(q, "GEN_CONTRAT_DEBUT", 0);
            ecrire(q, "GEN_CONTRAT_FIN", 0);
        }
    });
}

// Brings the unbound parts of the general options in line with the record. It also sets two boxes
// created by TPageParamDivers2, CbxFDD and CbxFDP, so it serves more than its own page.
void TPageParamDivers::AfficherChoixPeriode() {
    TDataSet* q = md_->QrParamGene;
    // The position of the letter in "MTAE" is the button's index: "A" gives 2, the yearly view.
    // The length is tested as well because indexOf returns 0 for an empty string and for "MT",
    // which would both select the monthly view. With an unknown letter the radio keeps its current
    // choice.
    const int i = QStringLiteral("MTAE").indexOf(TexteChamp(*q, "CHOIX_PERIODE"));
    if (i >= 0 && TexteChamp(*q, "CHOIX_PERIODE").size() == 1)
        C<TRadioGroup>("RGVueTab")->SetItemIndex(i);
    // Putting a fee in the global discount makes sense only if that fee is in use. Here a fee
    // counts as used unless its field is exactly "F"; afterwards the handlers in TPageParamDivers2
    // follow the clicks.
    activer({"CbxFDD"}, TexteChamp(*q, "FRAIS_DOSSIER") != QLatin1String("F"));
    activer({"CbxFDP"}, TexteChamp(*q, "APP_FRAIS_PORT") != QLatin1String("F"));
    activer({"EdGenContratDebut", "EdGenContratFin"}, ChampVrai(*q, "GEN_CONTRAT"));
    C<QLabel>("LblExportExcel")->setText(FCheminsSaisis[10]);
}

// Builds the document options. The check boxes go in one tight column, the rates and the font in a
// form below it, and the last grid row takes the spare height so the rest stays at the top. The
// font combo is the one input that is not bound to a column.
TPageParamDivers2::TPageParamDivers2(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsParamGene;
    auto* g = new QGridLayout(p);
    g->setVerticalSpacing(1);
    auto* v = new QVBoxLayout;
    v->setSpacing(0);
    // Creates a bound check box and appends it to the column, so the order of the calls is the
    // order on screen. The pointer it returns is kept just for the two fee boxes, which need a
    // handler.
    auto cas = [&](const char* n, const char* t, const char* c) {
        auto* b = caseChamp(p, n, QString::fromUtf8(t), ds, c);
        v->addWidget(b);
        return b;
    };
    cas("DBAdvOfficeCheckBox3", "Afficher alertes pour factures, devis et bons de commandes en attente",
        "APP_ALERTE_FACT");
    cas("DBAdvOfficeCheckBox4", "Eco-participation dans les devis et factures", "ECO_PART");
    auto* port = cas("CbxAppFraisPort", "Frais de port dans les devis et factures", "APP_FRAIS_PORT");
    auto* dossier = cas("CbxFraisDossier", "Frais de dossier dans les devis et factures", "FRAIS_DOSSIER");
    cas("DBAdvOfficeCheckBox10", "Escompte dans les factures", "ESCOMPTE");
    cas("CbxFDP", "Inclure les frais de port dans la remise globale", "REM_FDP");
    cas("CbxFDD", "Inclure les frais de dossier dans la remise globale", "REM_FDD");
    cas("Cbx", "Date d'encaissement par défaut à la date du jour", "DATE_ENCAISSEMENT");
    cas("CbxDevFacCom",
        "Transformation d'un devis ou bon de commande en facture - Copier le commentaire du document "
        "d'origine",
        "DEV_TO_FACT_COM");
    cas("CbxDuplicom", "Duplication devis/bdc/facture - Copier le commentaire du document d'origine",
        "DUPLI_COM");
    cas("DBAdvOfficeCheckBox11",
        "Afficher la saisie de la référence dans les devis, bons de commande, factures...",
        "SAISIE_REFERENCE");
    cas("DBAdvOfficeCheckBox15", "Créer automatiquement les clients lors de la création de factures ou devis",
        "APP_CREAT_CLI_AUTO");
    cas("DBAdvOfficeCheckBox5", "Prix unitaire sur 3 décimales (par défaut 2 décimales)",
        "PARAM_GENE_APPLI_3_DEC");
    cas("CbxArtPuUnique", "Prix unitaire ou d'achat unique par article", "ART_PU_UNIQUE");
    cas("DBAdvOfficeCheckBox19", "Afficher les familles dans le tableau des articles / prestations",
        "FAMILLE");
    cas("DBAdvOfficeCheckBox20", "Afficher les sous-familles dans le tableau des articles / prestations",
        "SOUS_FAMILLE");
    g->addLayout(v, 0, 0, 1, 2);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Pourcentage d'acompte à positionner dans les devis  et bons de commande (%)"),
              champ(p, "DBAdvEdit5", ds, "POURC_ACOMPTE", 0, Filtre::Nombre));
    f->addRow(QStringLiteral("Taux de pénalités de retard * (%)"),
              champ(p, "EdRemise", ds, "NL_TX_PEN", 0, Filtre::Nombre));
    f->addRow(QStringLiteral("Taux de marge par défaut pour les produits (%)"),
              champ(p, "EdTauxMarge", ds, "TAUX_MARGE", 0, Filtre::Nombre));
    auto* police = new QComboBox(p);
    police->setObjectName(QStringLiteral("CmbFontName"));
    // The list is the set of font families installed on this machine, so a font stored from
    // another one may be missing from it; Entrer has to cope with that.
    police->addItems(QFontDatabase::families());
    f->addRow(QStringLiteral("Police de caractères dans les description (devis, factures,...)"), police);
    g->addLayout(f, 1, 0, 1, 2);
    g->setRowStretch(2, 1);
    // These two handlers enable or disable the matching discount box as its fee is ticked or not.
    // The stored REM_FDP and REM_FDD values are left alone. AfficherChoixPeriode sets the same
    // state from the record.
    connect(port, &QCheckBox::clicked, this, [this](bool c) { activer({"CbxFDP"}, c); });
    connect(dossier, &QCheckBox::clicked, this, [this](bool c) { activer({"CbxFDD"}, c); });
    // activated is emitted when the user picks an item, not when setCurrentIndex is called, so
    // Entrer can show the stored font without passing through ChoisirPolice.
    connect(police, qOverload<int>(&QComboBox::activated), this,
            [this, police] { md_->ChoisirPolice(police->currentText()); });
}

// Builds the mileage page: a main switch, a radio of three methods and a stack of two inner pages,
// one with a single amount per kilometre and one with the grid of intervals. The handlers change
// the record or the interval list, then call AfficherParamIK, which alone decides what is visible
// and enabled.
TPageParamIK::TPageParamIK(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsParamGene;
    auto* v = new QVBoxLayout(p);
    auto* sw = caseChamp(p, "CbxParamIK",
                         QStringLiteral("Facturation indemnités kilométriques (Devis - BdC -  Factures)"), ds,
                         "PARAM_IK");
    v->addWidget(sw);
    auto* rg = new TRadioGroup(
        QStringLiteral("RGTypeIK"), QStringLiteral("Méthode de facturation"),
        {QStringLiteral("Montant au kilomètre (ex : 0,40 €/km)"),
         QStringLiteral("Barème kilométrique (ex : 0,40€/km entre 0 & 9.99 kms,  0,38€/km euros entre 10 & "
                        "19.99 kms, etc.)"),
         QStringLiteral(
             "Barème forfaitaire (ex : 4,00€ entre 0 & 9.99 kms, 3,80€ entre 10 & 19.99 kms, etc)")},
        p);
    v->addWidget(rg);
    v->addWidget(caseChamp(
        p, "CbxIKAR", QStringLiteral("Appliquer Aller-Retour dans les devis, BdC & factures"), ds, "IK_AR"));
    v->addWidget(caseChamp(p, "CbxIKInter",
                           QStringLiteral("Appliquer le calcul par intervalle (Barème forfaitaire et kms)"),
                           ds, "IK_INTER"));
    auto* pager = new QStackedWidget(p);
    pager->setObjectName(QStringLiteral("AdvParamIK"));
    // The two inner pages are made without a parent; the stacked widget takes ownership when they
    // are added below. Amount first, grid second: AfficherParamIK relies on these being pages 0
    // and 1.
    auto* mnt = new QWidget;
    mnt->setObjectName(QStringLiteral("AdvMntKM"));
    auto* fm = new QFormLayout(mnt);
    fm->addRow(QStringLiteral("Montant au kilomètre (€)"),
               champ(mnt, "EdArtQte", ds, "MONTANT_IK_KM", 0, Filtre::Nombre));
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("AdvBaremeIK"));
    auto* vb = new QVBoxLayout(bar);
    vb->addWidget(CreerGrille(bar, "DbgParamIK", md_->DsParamIK,
                              {{QStringLiteral("IND_DE"), QStringLiteral("De (km)"), {}, 120},
                               {QStringLiteral("IND_A"), QStringLiteral("A (km)"), {}, 120},
                               {QStringLiteral("IND_FORF"), QStringLiteral("Forfait"), {}, 80},
                               {QStringLiteral("MONTANT_KM"), QStringLiteral("Montant"), {}, 120}}));
    auto* nav = new QHBoxLayout;
    for (auto [n, t] :
         {std::pair{"BtnFirstIK", "|<"}, {"BtnPrecIK", "<"}, {"BtnNextIK", ">"}, {"BtnLastIK", ">|"}})
        nav->addWidget(ControlesLies::bouton(bar, n, QString::fromLatin1(t)));
    nav->addStretch();
    auto* creer = ControlesLies::bouton(bar, "BtnNouveauIK", QStringLiteral("Créer"));
    auto* modif = ControlesLies::bouton(bar, "BtnModifierIK", QStringLiteral("Modifier"));
    auto* supp = ControlesLies::bouton(bar, "BtnSuppIK", QStringLiteral("Supprimer"));
    nav->addWidget(creer);
    nav->addWidget(modif);
    nav->addWidget(supp);
    vb->addLayout(nav);
    pager->addWidget(mnt);
    pager->addWidget(bar);
    v->addWidget(pager, 1);
    TDataSet* ik = md_->QrParamIK;
    // The handler ignores the signal's argument because AfficherParamIK reads PARAM_IK from the
    // record itself.
    connect(sw, &QCheckBox::clicked, this, [this](bool) { AfficherParamIK(); });
    // The order counts: the index is written first because AfficherParamIK reads METHODE_PARAM_IK
    // back from the record, and the module switches method before the refresh because the grid
    // buttons depend on the rows then in QrParamIK.
    connect(rg, &TRadioGroup::Click, this, [this](int i) {
        ecrire(md_->QrParamGene, "METHODE_PARAM_IK", i);
        md_->ChangerMethodeIK(i);
        AfficherParamIK();
    });
    // The new row is opened before the window is called, so the window receives a dataset already
    // in insert state. The refresh comes last because a first interval makes the modify and delete
    // buttons usable.
    connect(creer, &QPushButton::clicked, this, [this, ik] {
        ik->Append();
        ServicesCotisations().OuvrirParamIK(*ik, md_->FBaremeIK());
        AfficherParamIK();
    });
    // As for creation, but on the current row. AfficherParamIK keeps this button disabled on an
    // empty list, so there is a row to edit.
    connect(modif, &QPushButton::clicked, this, [this, ik] {
        ik->Edit();
        ServicesCotisations().OuvrirParamIK(*ik, md_->FBaremeIK());
        AfficherParamIK();
    });
    // Confirmation is asked only if ParamGene exists and its OpeConfSupp option is on; otherwise
    // the row goes at once. RemplirBaremeIK is called after the delete, when the interval is no
    // longer in the dataset.
    connect(supp, &QPushButton::clicked, this, [this, ik] {
        if (ParamGene && ParamGene->OpeConfSupp() &&
            !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cet intervalle ?"),
                               QString()))
            return;
        ik->Delete();
        md_->RemplirBaremeIK();
        AfficherParamIK();
    });
    // One handler body serves the four arrows, numbered 0 to 3 for first, prior, next and last.
    // The capture is written m = m because a structured binding cannot be captured by its plain
    // name in C++17. The refresh then updates the arrows for the new position.
    for (auto [n, m] : {std::pair{"BtnFirstIK", 0}, {"BtnPrecIK", 1}, {"BtnNextIK", 2}, {"BtnLastIK", 3}})
        connect(C<QPushButton>(n), &QPushButton::clicked, this, [this, ik, m = m] {
            m == 0 ? ik->First() : m == 1 ? ik->Prior() : m == 2 ? ik->Next() : ik->Last();
            AfficherParamIK();
        });
}

// Recomputes the whole state of the mileage page from QrParamGene and QrParamIK, and writes to
// neither. Example: switch on and method 2 select the third radio button, enable the calculation
// by interval and show the grid. With method 7 the radio shows no choice and the stack is hidden,
// but the radio stays enabled so that a valid method can be picked.
void TPageParamIK::AfficherParamIK() {
    TDataSet* g = md_->QrParamGene;
    TDataSet* ik = md_->QrParamIK;
    const bool sw = ChampVrai(*g, "PARAM_IK");
    const int m = g->FieldByName(QStringLiteral("METHODE_PARAM_IK")).AsInteger();
    // A method the radio does not know selects nothing and shows neither inner page.
    const bool connue = m >= 0 && m <= 2;
    C<TRadioGroup>("RGTypeIK")->SetItemIndex(connue ? m : -1);
    activer({"RGTypeIK", "CbxIKAR"}, sw);
    // The calculation by interval needs intervals, so it is closed for method 0, the single amount
    // per kilometre, as well as for an unknown method.
    activer({"CbxIKInter"}, sw && connue && m != 0);
    auto* pager = C<QStackedWidget>("AdvParamIK");
    pager->setVisible(sw && connue);
    // Methods 1 and 2 share the grid page. An unknown method lands on it too, but the stack has
    // just been hidden.
    pager->setCurrentIndex(m == 0 ? 0 : 1);
    // A closed dataset counts as an empty list. Active is tested first, so IsEmpty is asked of an
    // open dataset only.
    const bool vide = !ik->Active() || ik->IsEmpty();
    activer({"BtnModifierIK", "BtnSuppIK"}, !vide);
    EtatNavigation(ik, C<QPushButton>("BtnFirstIK"), C<QPushButton>("BtnPrecIK"), C<QPushButton>("BtnNextIK"),
                   C<QPushButton>("BtnLastIK"));
}

// Builds the loyalty page, with one group box for each rule: points earned per amount spent, and a
// discount every so many paid invoices. Texts, dates and check boxes are bound to QrParamFidelite.
// The three combos are not: they store their index through handlers and AfficherFidelite sets them
// again from the record.
TPageParamFidelite::TPageParamFidelite(IFenetrePages& fenetre) : TPageParametrage(fenetre) {
    QWidget* p = this;
    TDataSource* ds = md_->DsParamFidelite;
    auto* v = new QVBoxLayout(p);
    auto date = [&](QWidget* w, const char* nom, const char* col) {
        auto* d = new TDBPlannerDatePicker(w);
        d->setObjectName(QString::fromLatin1(nom));
        d->SetDataField(ds, QString::fromLatin1(col));
        return d;
    };
    auto* r1 = new QGroupBox(QStringLiteral("Règle d'attribution des points de fidélité"), p);
    auto* f1 = new QGridLayout(r1);
    f1->setVerticalSpacing(2);
    auto* a1 = caseChamp(r1, "CbxFidActif1", QStringLiteral("Activer la règle"), ds, "FID_ACTIF_1");
    f1->addWidget(a1, 0, 0);
    f1->addWidget(new QLabel(QStringLiteral("Date de début"), r1), 0, 1);
    f1->addWidget(date(r1, "EdFidDateDebut1", "FID_DATE_DEBUT_1"), 0, 2);
    f1->addWidget(new QLabel(QStringLiteral("Nombre de points obtenus"), r1), 1, 0);
    f1->addWidget(champ(r1, "EdFidNbPoints", ds, "FID_NB_POINTS_1", 5, Filtre::Chiffres), 1, 1);
    f1->addWidget(new QLabel(QStringLiteral("pour"), r1), 1, 2);
    f1->addWidget(champ(r1, "EdFidMontant1", ds, "FID_MONTANT_1", 0, Filtre::Nombre), 1, 3);
    f1->addWidget(new QLabel(QStringLiteral("€ d'achat"), r1), 1, 4);
    auto* m1 = new QComboBox(r1);
    m1->setObjectName(QStringLiteral("EdModeCalc1"));
    m1->addItems({QStringLiteral("Remise en pourcentage sur la facture"),
                  QStringLiteral("Remise en montant fixe sur la facture")});
    f1->addWidget(new QLabel(QStringLiteral("Mode de calcul"), r1), 2, 0);
    f1->addWidget(m1, 2, 1, 1, 4);
    f1->addWidget(new QLabel(QStringLiteral("Nombre de points pour remise"), r1), 3, 0);
    f1->addWidget(champ(r1, "EdFidNbTotPoints1", ds, "FID_NB_TOT_POINTS_1", 5, Filtre::Chiffres), 3, 1);
    f1->addWidget(new QLabel(QStringLiteral("Remise"), r1), 3, 2);
    f1->addWidget(champ(r1, "EdFidRemise1", ds, "FID_REMISE_1", 0, Filtre::Nombre), 3, 3);
    // Holds the unit of the first rule's discount, "%" or "€". Despite its number this label
    // belongs to rule 1; the one of rule 2 is LblRemise4.
    f1->addWidget(etiquette(r1, "LblRemise2", QString()), 3, 4);
    auto* ap = new QComboBox(r1);
    ap->setObjectName(QStringLiteral("EdApplicRemise"));
    ap->addItems({QStringLiteral("Sur la facture ou le nombre de points est atteint"),
                  QStringLiteral("Sur la facture suivant celle ou le nombre de points est atteint")});
    f1->addWidget(new QLabel(QStringLiteral("Application de la remise"), r1), 4, 0);
    f1->addWidget(ap, 4, 1, 1, 4);
    f1->addWidget(caseChamp(r1, "CbxFidRgArrondiSup", QStringLiteral("Arrondir au point supérieur"), ds,
                            "FID_RG_ARRONDI_SUP_1"),
                  5, 0);
    f1->addWidget(new QLabel(QStringLiteral("Durée de validité des points (mois)"), r1), 5, 1, 1, 2);
    f1->addWidget(champ(r1, "EdFidValide1", ds, "FID_VALIDE_1", 3, Filtre::Chiffres), 5, 3);
    v->addWidget(r1);
    auto* r2 = new QGroupBox(
        QStringLiteral(
            "Règle d'attribution d'une remise client (sur la base d'un nombre de factures atteint)"),
        p);
    auto* f2 = new QGridLayout(r2);
    f2->setVerticalSpacing(2);
    auto* a2 = caseChamp(r2, "CbxFidActif2", QStringLiteral("Activer la règle"), ds, "FID_ACTIF_2");
    f2->addWidget(a2, 0, 0);
    f2->addWidget(new QLabel(QStringLiteral("Date de début"), r2), 0, 1);
    f2->addWidget(date(r2, "EdFidDateDebut2", "FID_DATE_DEBUT_2"), 0, 2);
    f2->addWidget(new QLabel(QStringLiteral("Remise fidelité toutes les"), r2), 1, 0);
    f2->addWidget(champ(r2, "EdFidNbFactures2", ds, "FID_NB_FACTURES_2", 4, Filtre::Chiffres), 1, 1);
    f2->addWidget(new QLabel(QStringLiteral("factures réglées"), r2), 1, 2);
    auto* m2 = new QComboBox(r2);
    m2->setObjectName(QStringLiteral("EdModeCalc2"));
    m2->addItems({QStringLiteral("Remise en pourcentage sur la facture"),
                  QStringLiteral("Remise en montant fixe sur la facture")});
    f2->addWidget(new QLabel(QStringLiteral("Mode de calcul"), r2), 2, 0);
    f2->addWidget(m2, 2, 1, 1, 3);
    f2->addWidget(new QLabel(QStringLiteral("Remise"), r2), 3, 0);
    f2->addWidget(champ(r2, "EdFidRemise2", ds, "FID_REMISE_2", 0, Filtre::Nombre), 3, 1);
    f2->addWidget(etiquette(r2, "LblRemise4", QString()), 3, 2);
    f2->addWidget(new QLabel(QStringLiteral("Durée de validité (mois)"), r2), 4, 0);
    f2->addWidget(champ(r2, "EdFidValide2", ds, "FID_VALIDE_2", 3, Filtre::Chiffres), 4, 1);
    v->addWidget(r2);
    v->addStretch();
    TDataSet* q = md_->QrParamFidelite;
    // The unit follows the calculation mode: index 0 is a percentage, 1 a fixed amount, and any
    // other value gives no unit. AfficherFidelite has its own copy of this rule, to be kept equal
    // to this one.
    auto unite = [](int i) {
        return i == 0 ? QStringLiteral("%") : i == 1 ? QStringLiteral("€") : QString();
    };
    // A rule's box only opens or closes its controls: what they show is the record's already.
    connect(a1, &QCheckBox::clicked, this, [this](bool coche) { ActiverFidelite(1, coche); });
    connect(a2, &QCheckBox::clicked, this, [this](bool coche) { ActiverFidelite(2, coche); });
    // The stored mode is the position in the list, so the order of the items must not change. The
    // unit label is not bound and has to be updated here, or it would show the former mode beside
    // the discount.
    connect(m1, qOverload<int>(&QComboBox::activated), this, [this, q, unite](int i) {
        ecrire(q, "FID_MODE_CALC_1", i);
        C<QLabel>("LblRemise2")->setText(unite(i));
    });
    connect(m2, qOverload<int>(&QComboBox::activated), this, [this, q, unite](int i) {
        ecrire(q, "FID_MODE_CALC_2", i);
        C<QLabel>("LblRemise4")->setText(unite(i));
    });
    // FID_RG_CALCUL_1 receives 0 when the discount applies to the invoice that reaches the points,
    // 1 when it applies to the next one.
    connect(ap, qOverload<int>(&QComboBox::activated), this,
            [this, q](int i) { ecrire(q, "FID_RG_CALCUL_1", i); });
}

// Enables or disables one rule's controls as a block. Any number other than 1 is taken as rule 2.
// The controls are listed by name, so one added to a group box must be added here too, or it will
// stay usable while its rule is off.
void TPageParamFidelite::ActiverFidelite(int regle, bool actif) {
    // Every control of the rule but its own "Activer la règle" box.
    if (regle == 1)
        activer({"EdFidDateDebut1", "EdFidNbPoints", "EdFidMontant1", "EdModeCalc1", "EdFidNbTotPoints1",
                 "EdFidRemise1", "LblRemise2", "EdApplicRemise", "CbxFidRgArrondiSup", "EdFidValide1"},
                actif);
    else
        activer({"EdFidDateDebut2", "EdFidNbFactures2", "EdModeCalc2", "EdFidRemise2", "LblRemise4",
                 "EdFidValide2"},
                actif);
}

// Shows the loyalty record: enabled state first, then the unbound combos and unit labels.
// setCurrentIndex does not emit activated, so the handlers that write to the dataset are not run.
// A stored index outside the list leaves the combo without a selection, and a mode outside 0 and 1
// leaves the unit empty.
void TPageParamFidelite::AfficherFidelite() {
    const TDataSet& q = *md_->QrParamFidelite;
    auto unite = [](int i) {
        return i == 0 ? QStringLiteral("%") : i == 1 ? QStringLiteral("€") : QString();
    };
    auto entier = [&q](const char* colonne) {
        return q.FieldByName(QString::fromLatin1(colonne)).AsInteger();
    };
    ActiverFidelite(1, ChampVrai(q, "FID_ACTIF_1"));
    ActiverFidelite(2, ChampVrai(q, "FID_ACTIF_2"));
    // The choices shown are the record's whether the rule is on or off, so that ticking a rule
    // never shows an empty choice over a stored one the checks would let through.
    C<QComboBox>("EdModeCalc1")->setCurrentIndex(entier("FID_MODE_CALC_1"));
    C<QComboBox>("EdApplicRemise")->setCurrentIndex(entier("FID_RG_CALCUL_1"));
    C<QLabel>("LblRemise2")->setText(unite(entier("FID_MODE_CALC_1")));
    C<QComboBox>("EdModeCalc2")->setCurrentIndex(entier("FID_MODE_CALC_2"));
    C<QLabel>("LblRemise4")->setText(unite(entier("FID_MODE_CALC_2")));
}

TPageParamPromotion::TPageParamPromotion(IFenetrePages& fenetre) : TPageParametrage(fenetre) {}

// --- Languages and trading entities ----------------------------------------------------------

TPageParamListe::TPageParamListe(IFenetrePages& fenetre, bool entites)
    : TPageParametrage(fenetre), entites_(entites) {
    // One class builds two pages, chosen by entites: the trading entities or the document
    // languages. They share the layout and the logic, and differ in control names, dataset, switch
    // column and assistant window. The names must differ because etatsListe reaches the controls
    // of either page from the other.
    QWidget* p = this;
    auto* v = new QVBoxLayout(p);
    auto* sw = caseChamp(p, entites ? "CbxMultiEntite" : "CbxMultiLingue",
                         entites ? QStringLiteral("Paramétrer la gestion multi-entités pour vos documents "
                                                  "(devis/BdC/Factures...) à destination de vos clients")
                                 : QStringLiteral("Paramétrer la gestion multi-langage de vos documents "
                                                  "(devis/BdC/Factures...) à destination de vos clients"),
                         md_->DsParamGene, entites ? "MULTI_ENTITES" : "MULTI_LINGUE");
    v->addWidget(sw);
    QTableView* grid =
        entites ? CreerGrille(p, "DbgEntites", md_->DsEntites,
                              {{QStringLiteral("ENTITE_RAISOC"), QStringLiteral("Entité"), {}, 400}})
                : CreerGrille(p, "DbgLangue", md_->DsLanguage,
                              {{QStringLiteral("CODE_LANG"), QStringLiteral("Code Langue"), {}, 100},
                               {QStringLiteral("LIBELLE_LANG"), QStringLiteral("Libellé "), {}, 300}});
    v->addWidget(grid, 1);
    auto* nav = new QHBoxLayout;
    // The position in this table gives the role: 0 to 3 are the moves, 4 creates, 5 modifies, 6
    // deletes. The captions and the connections below use the same positions.
    const char* const noms[7] = {
        entites ? "BtnEntitesFirst" : "BtnFirst",         entites ? "BtnEntitesPrior" : "BtnPrec",
        entites ? "BtnEntitesNext" : "BtnSuiv",           entites ? "BtnEntitesLast" : "BtnLast",
        entites ? "BtnNewEntite" : "BtnNouveau",          entites ? "BtnModifierEntite" : "BtnModifier",
        entites ? "BtnSupprimerEntite" : "BtnSupprimerML"};
    const char* const textes[7] = {"|<", "<", ">", ">|", "Créer", "Modifier", "Supprimer"};
    for (int i = 0; i < 7; ++i) {
        // The stretch goes in just before the create button, so the four arrows stay on the left
        // and the three actions on the right.
        if (i == 4)
            nav->addStretch();
        nav->addWidget(ControlesLies::bouton(p, noms[i], QString::fromUtf8(textes[i])));
    }
    v->addLayout(nav);
    TDataSet* ds = entites ? md_->QrEntites : md_->QrLanguage;
    // The arrows act on the dataset and then refresh the buttons, since reaching either end of the
    // list changes which moves are still possible.
    for (int i = 0; i < 4; ++i)
        connect(C<QPushButton>(noms[i]), &QPushButton::clicked, this, [this, ds, i, entites] {
            i == 0 ? ds->First() : i == 1 ? ds->Prior() : i == 2 ? ds->Next() : ds->Last();
            etatsListe(entites);
        });
    // Create and modify go through the same method; the argument says whether a row is appended or
    // the current one edited.
    RelierGarde(C<QPushButton>(noms[4]), &QPushButton::clicked, this, [this] { ouvrirAssistant(true); });
    RelierGarde(C<QPushButton>(noms[5]), &QPushButton::clicked, this, [this] { ouvrirAssistant(false); });
    // Deletion goes through up to two barriers before Delete: the confirmation, if the options ask
    // for it, then the usage check, which concerns entities and not languages. Refusing either one
    // leaves the row and the page untouched.
    connect(C<QPushButton>(noms[6]), &QPushButton::clicked, this, [this, ds, entites] {
        const bool conf = ParamGene && ParamGene->OpeConfSupp();
        if (conf &&
            !MessageDlgInfoAsk(entites ? QStringLiteral("Confirmez-vous la suppression de cette entité ?")
                                       : QStringLiteral("Confirmez-vous la suppression de ce code langue ?"),
                               QString()))
            return;
        // VerifSuppEntite shows its own message when it refuses, so there is nothing to add here.
        // It works on the current row, the same one Delete removes.
        if (entites && !VerifSuppEntite())
            return;
        ds->Delete();
        entrepriseEnEdition();
        etatsListe(entites);
    });
    // A click on a row can change the current record, so the arrows have to be worked out again.
    connect(grid, &QTableView::clicked, this, [this, entites] { etatsListe(entites); });
    // A double click creates on an empty list and modifies otherwise, as the buttons allow.
    RelierGarde(grid, &QTableView::doubleClicked, this, [this, ds, noms] {
        // The button's enabled state is the test, so a double click obeys the same rules as
        // etatsListe: nothing happens if the switch is off or the assistant cannot be opened. The
        // lambda holds its own copy of the table of names, whose strings are literals and outlive
        // the constructor.
        const bool vide = !ds->Active() || ds->IsEmpty();
        if (C<QPushButton>(noms[vide ? 4 : 5])->isEnabled())
            ouvrirAssistant(vide);
    });
    // Turning on multi-entity management while the multi-language one is on warns the user and
    // turns the latter off. Other clicks just refresh this page's own controls.
    connect(sw, &QCheckBox::clicked, this, [this, entites](bool c) {
        if (entites && c && C<QCheckBox>("CbxMultiLingue")->isChecked()) {
            MessageDlgInfo(
                QStringLiteral("Attention ! La gestion en multi-entité désactive la gestion multi-langue"));
            // The field is written before etatsListe(false), which reads the CbxMultiLingue box
            // and then closes the grid and buttons of the language page.
            ecrire(md_->QrParamGene, "MULTI_LINGUE", "F");
            etatsListe(false);
        }
        etatsListe(entites);
    });
}

// Opens the assistant of the current list on a row already in insert or edit state. The creation
// flag of that list is set first, so it holds the right value when Append or Edit runs.
void TPageParamListe::ouvrirAssistant(bool creation) {
    TDataSet* ds = entites_ ? md_->QrEntites : md_->QrLanguage;
    (entites_ ? FCreationEntite : FCreationLangue) = creation;
    if (creation)
        ds->Append();
    else
        ds->Edit();
    // The assistant posts the row or puts it back; a row it left in edit (it could not open) is
    // not left for the next move to post.
    const auto fin = qScopeGuard([this, ds] {
        // The guard is set after Append or Edit and runs on every way out of the method, an
        // exception included. A row that was posted is no longer in edit and is left alone; a row
        // still open is cancelled. The buttons are then refreshed from the final list.
        if (EnEdition(ds))
            ds->Cancel();
        etatsListe(entites_);
    });
    // The assistant receives the data module and the creation flag through this local object,
    // which lives until the method ends.
    SaisieListeParametrage saisie{md_, creation};
    OuvrirFenetre(entites_ ? QStringLiteral("TFrmEntites") : QStringLiteral("TFrmLangueEtape1"), saisie,
                  window());
}

// Sets the grid, the three actions and the arrows of one list. It takes entites as an argument
// instead of using entites_, because the entity page also refreshes the language page. Example:
// switch on, assistant available and no row give an enabled create button, with modify and delete
// disabled.
void TPageParamListe::etatsListe(bool entites) {
    // The state comes from the box on screen and not from the record, so whatever changes the
    // option must have reached the box before this is called.
    const bool on = C<QCheckBox>(entites ? "CbxMultiEntite" : "CbxMultiLingue")->isChecked();
    TDataSet* ds = entites ? md_->QrEntites : md_->QrLanguage;
    const bool vide = !ds->Active() || ds->IsEmpty();
    const QString assistant = entites ? QStringLiteral("TFrmEntites") : QStringLiteral("TFrmLangueEtape1");
    // Creating and modifying need the assistant window, so both are closed if it has no opener.
    // Deleting does not need it and depends just on the switch and on there being a row.
    const bool ouvrable = OuvreurDisponible(assistant);
    if (entites) {
        activer({"DbgEntites"}, on);
        activer({"BtnNewEntite"}, on && ouvrable);
        activer({"BtnModifierEntite"}, on && ouvrable && !vide);
        activer({"BtnSupprimerEntite"}, on && !vide);
        // With the switch off a null dataset is passed in place of the list, so the arrows are
        // worked out without the list's position.
        EtatNavigation(on ? ds : nullptr, C<QPushButton>("BtnEntitesFirst"),
                       C<QPushButton>("BtnEntitesPrior"), C<QPushButton>("BtnEntitesNext"),
                       C<QPushButton>("BtnEntitesLast"));
    } else {
        activer({"DbgLangue"}, on);
        activer({"BtnNouveau"}, on && ouvrable);
        activer({"BtnModifier"}, on && ouvrable && !vide);
        activer({"BtnSupprimerML"}, on && !vide);
        EtatNavigation(on ? ds : nullptr, C<QPushButton>("BtnFirst"), C<QPushButton>("BtnPrec"),
                       C<QPushButton>("BtnSuiv"), C<QPushButton>("BtnLast"));
    }
}

// Tells whether the current entity may be deleted: true if none of the three lookups finds a use
// of it. The entity is searched for by its name, ENTITE_RAISOC. At the first use found, the
// message of that lookup is shown and the remaining ones are not run.
bool TPageParamListe::VerifSuppEntite() {
    const QString nom = TexteChamp(*md_->QrEntites, "ENTITE_RAISOC");
    // Each query is paired with the reason shown if it returns a row: sales documents, expense
    // book, payment schedule. A new place that refers to entities would need its own pair here.
    const std::pair<TSQuery*, const char*> verifs[] = {
        {md_->QrVerifSuppEntite, "Suppression de cette entité impossible, celle-ci est utilisée dans les "
                                 "devis, bons de commande et/ou factures"},
        {md_->QrVerifSuppEntite2,
         "Suppression de cette entité impossible, celle-ci est utilisée dans le livre des dépenses"},
        {md_->QrVerifSuppEntite3,
         "Suppression de cette entité impossible, celle-ci est utilisée dans l'échéancier de paiement"}};
    for (const auto& [q, message] : verifs) {
        // The query may still be open from an earlier check. It is closed before the parameter is
        // set, so that Open runs it for this entity instead of keeping the former rows.
        q->Close();
        q->ParamByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(nom);
        q->Open();
        // A single row is enough to refuse; its content is not read.
        if (!q->IsEmpty()) {
            MessageDlgErreur(QString::fromUtf8(message));
            return false;
        }
    }
    return true;
}

// Shows the stored INTENT in the radio group, which is not bound to it. The value is used as the
// button's index, the reverse of what the Click handler writes.
void TPageParamScanner::Entrer() {
    C<TRadioGroup>("DBAdvOfficeRadioGroup1")
        ->SetItemIndex(md_->QrParamScan->FieldByName(QStringLiteral("INTENT")).AsInteger());
}

// Shows the stored font in its combo, which is not bound to FONT_NAME. If no font is stored the
// combo keeps its present choice.
void TPageParamDivers2::Entrer() {
    auto* cmb = C<QComboBox>("CmbFontName");
    const QString police = TexteChamp(*md_->QrParamGene, "FONT_NAME");
    if (cmb && !police.isEmpty())
        cmb->setCurrentIndex(cmb->findText(police));
}
