/*
 * Builds the client import window, where a spin box per client field holds the number of the sheet
 * column feeding it. The sheet is read once, at the first showing, into feuille_, which fills the
 * preview grid and later feeds the import. The boxes are registered by name in colonnes_ as the
 * constructor creates them, and Colonnes() looks up the same names to turn them into a
 * ColonnesImport, so both lists of names must stay in step. The import button has those columns
 * checked, runs the import behind a progress window, then offers to show the log.
 */
#include "clients/ui/FImpData_2.h"

#include "common/core/LogTaches.h"
#include "common/core/MessageDlg.h"
#include "common/core/Sablier.h"
#include "common/ui/Bouton.h"
#include "common/ui/FAttenteImportProduit.h"
#include "common/ui/FMemoImport.h"
#include "common/ui/ImportClasseur.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/office/Workbook.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The captions of a contact block's fields and their component suffixes.
const std::pair<const char*, const char*> kChampsContact[] = {
    {"Civilité *", "Civ"},       {"Interlocuteur *", "Int"},    {"Fonction", "Fonc"},
    {"Adresse Mail", "AdrMail"}, {"Téléphone fixe", "TelFixe"}, {"Fax", "Fax"},
    {"Portable", "Portable"}};
// The captions of an address block's fields and their component suffixes.
const std::pair<const char*, const char*> kChampsAdresse[] = {{"Adresse Ligne 1*", "Adr1"},
                                                              {"Adresse Ligne 2", "Adr2"},
                                                              {"Lieu dit", "LieuDit"},
                                                              {"Boite postale", "BP"},
                                                              {"Code Postal  *", "CP"},
                                                              {"Ville", "Ville"},
                                                              {"Pays", "Pays"}};

} // namespace

// Keeps only the path of the workbook: nothing is read here, so the window can be built before any
// file error has to be reported. Every column box must be created here, because Colonnes() expects
// to find each one.
TFrmImpData_2::TFrmImpData_2(const QString& fichier, QWidget* parent) : TForm(parent), fichier_(fichier) {
    setObjectName(QStringLiteral("FrmImpData_2"));
    setWindowTitle(QStringLiteral("Import Client"));
    EchapFerme(Fermeture::Reject);

    CbEntete = new QCheckBox(QStringLiteral("Le fichier contient une entête (titre de colonne)"), this);
    CbEntete->setObjectName(QStringLiteral("CbEntete"));
    CbEntete->setToolTip(QStringLiteral("Cochez cette case si votre fichier contient une ligne de titre"));

    auto* blocs = new QWidget;
    blocs->setObjectName(QStringLiteral("PnlColonnes"));
    auto* rangee = new QHBoxLayout(blocs);
    rangee->setContentsMargins(4, 4, 4, 4);
    // Adds a titled group at the bottom of the given column and returns its form layout, so the
    // caller fills the rows afterwards. Groups therefore appear in a column in the order of the
    // calls.
    const auto bloc = [&](const QString& titre, QVBoxLayout* colonne) {
        auto* g = new QGroupBox(titre, blocs);
        auto* f = new QFormLayout(g);
        f->setVerticalSpacing(3);
        f->setLabelAlignment(Qt::AlignRight);
        colonne->addWidget(g);
        return f;
    };
    auto* c1 = new QVBoxLayout;
    auto* c2 = new QVBoxLayout;
    auto* c3 = new QVBoxLayout;
    auto* c4 = new QVBoxLayout;
    QFormLayout* gen = bloc(QStringLiteral("INFOS CLIENT GENERALES"), c1);
    gen->addRow(QStringLiteral("1ière ligne du fichier"), champ(QStringLiteral("SEPremiereligne")));
    gen->addRow(QStringLiteral("Code Client *"), champ(QStringLiteral("SECodeCli")));
    gen->addRow(QStringLiteral("Civilité"), champ(QStringLiteral("SECivilite")));
    gen->addRow(QStringLiteral("Catégorie juridique"), champ(QStringLiteral("SECatJur")));
    gen->addRow(QStringLiteral("SIRET"), champ(QStringLiteral("SESiret")));
    gen->addRow(QStringLiteral("N° TVA Intra."), champ(QStringLiteral("SENumTVAIntra")));
    gen->addRow(QStringLiteral("Raison Sociale *"), champ(QStringLiteral("SERaisoc")));
    // Nom and Prénom share one form row. Their boxes become children of the group only when this
    // inner layout is added to the form, which the tab order loop below relies on.
    auto* noms = new QHBoxLayout;
    noms->addWidget(champ(QStringLiteral("SENom")));
    noms->addWidget(champ(QStringLiteral("SEPrenom")));
    gen->addRow(QStringLiteral("Nom / Prénom *"), noms);
    gen->addRow(QStringLiteral("Activité"), champ(QStringLiteral("SEActivite")));
    gen->addRow(QStringLiteral("Site Internet"), champ(QStringLiteral("SESiteWeb")));
    gen->addRow(QStringLiteral("Téléphone fixe"), champ(QStringLiteral("SECliTelFixe")));
    gen->addRow(QStringLiteral("Fax"), champ(QStringLiteral("SECliFax")));
    gen->addRow(QStringLiteral("Portable"), champ(QStringLiteral("SECliPortable")));
    gen->addRow(QStringLiteral("Prospect"), champ(QStringLiteral("SEProspect")));
    // Both address blocks go in the second column and differ by prefix only: SEFact with Adr1
    // gives SEFactAdr1, SELiv gives SELivAdr1. Colonnes() rebuilds the names from the same two
    // prefixes.
    for (auto [titre, prefixe, colonne] : {std::tuple{"INFOS ADRESSE FACTURATION", "SEFact", c2},
                                           std::tuple{"INFOS ADRESSE LIVRAISON", "SELiv", c2}}) {
        QFormLayout* f = bloc(QString::fromUtf8(titre), colonne);
        for (const auto& [libelle, suffixe] : kChampsAdresse) {
            QString l = QString::fromUtf8(libelle);
            // Only the caption changes for the delivery postal code; the suffix stays CP, so the
            // box is still registered as SELivCP.
            if (QLatin1String(prefixe) == QLatin1String("SELiv") &&
                QLatin1String(suffixe) == QLatin1String("CP"))
                l = QStringLiteral("Code Postal *");
            f->addRow(l, champ(QString::fromLatin1(prefixe) + QString::fromLatin1(suffixe)));
        }
    }
    // Contacts are numbered from 1 in the names, SECont1Civ to SECont4Portable. Blocks 1 and 2
    // fill the third column, 3 and 4 the fourth.
    for (int n = 1; n <= 4; ++n) {
        QFormLayout* f = bloc(QStringLiteral("INFOS CONTACTS N°%1").arg(n), n <= 2 ? c3 : c4);
        for (const auto& [libelle, suffixe] : kChampsContact)
            f->addRow(QString::fromUtf8(libelle),
                      champ(QStringLiteral("SECont%1").arg(n) + QString::fromLatin1(suffixe)));
    }
    // The stretch at the foot of each column keeps its groups packed at the top, since the four
    // columns differ in height.
    for (QVBoxLayout* c : {c1, c2, c3, c4}) {
        c->addStretch();
        rangee->addLayout(c);
    }
    auto* defilement = new QScrollArea(this);
    defilement->setObjectName(QStringLiteral("ScbColonnes"));
    // The scroll area takes ownership of the panel here, which also brings the boxes into this
    // window; setTabOrder needs both of its widgets in the same window.
    defilement->setWidget(blocs);
    defilement->setWidgetResizable(true);
    defilement->setMinimumHeight(260);

    GrdFichier = new QTableWidget(this);
    GrdFichier->setObjectName(QStringLiteral("GrdFichier"));
    GrdFichier->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdFichier->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdFichier->setMinimumHeight(150);
    GrdFichier->verticalHeader()->setDefaultSectionSize(20);

    const BasImport bas = CreerBasImport(
        this, QStringLiteral("* Zone à renseigner (obligatoire)\nRaison Sociale ou Nom Prénom obligatoire"));
    BtnImporter = bas.importer;
    BtnFermer = bas.fermer;
    RelierGarde(BtnImporter, &QPushButton::clicked, this, &TFrmImpData_2::BtnImporterClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CbEntete);
    // The column boxes and the preview share the height 3 to 2, so 600 pixels give about 360 and
    // 240, without going under the minimums of 260 and 150 set above.
    layout->addWidget(defilement, 3);
    layout->addWidget(GrdFichier, 2);
    layout->addLayout(bas.rangee);

    // Chains the boxes in the order findChildren returns them, which is the order of creation:
    // general block, billing, delivery, then contacts 1 to 4. A box added to a block joins the
    // chain by itself at its place in that block.
    QWidget* precedent = CbEntete;
    for (QSpinBox* s : blocs->findChildren<QSpinBox*>()) {
        setTabOrder(precedent, s);
        precedent = s;
    }
    setTabOrder(precedent, GrdFichier);
    setTabOrder(GrdFichier, BtnImporter);
    setTabOrder(BtnImporter, BtnFermer);
    resize(1300, 720);
}

// Creates a column box and registers it under its name. Names must be unique: a second insertion
// would replace the first box in colonnes_, leaving it on screen but no longer read.
QSpinBox* TFrmImpData_2::champ(const QString& nom) {
    QSpinBox* s = BoiteColonneImport(this, nom);
    colonnes_.insert(nom, s);
    return s;
}

void TFrmImpData_2::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (charge_)
        return;
    // Set before the load, so that a window hidden and shown again, or one whose load failed, does
    // not read the file a second time.
    charge_ = true;
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    DataAware::Guarded([this] { chargerFeuille(); });
}

// Fills feuille_ and the preview from the workbook. A workbook error is shown to the user and
// leaves an empty sheet; any other exception passes on to the guard in showEvent.
void TFrmImpData_2::chargerFeuille() {
    HourglassGuard sablier;
    try {
        feuille_ = office::ReadImportSheet(fichier_);
    } catch (const office::EWorkbookError& e) {
        feuille_.clear();
        MessageDlgErreur(e.message());
    }
    AfficherFeuilleImport(GrdFichier, feuille_);
    // An unreadable file and a sheet without rows end the same way: an empty preview and an import
    // button that cannot be pressed.
    BtnImporter->setEnabled(!feuille_.isEmpty());
}

// Takes a snapshot of the boxes, with a negative value brought up to 0, which means no column. A
// name that champ() never registered would give a null pointer, dereferenced at once, so a name
// changed here must change in the constructor too.
ColonnesImport TFrmImpData_2::Colonnes() const {
    const auto v = [this](const QString& nom) { return std::max(0, colonnes_.value(nom)->value()); };
    ColonnesImport c;
    c.entete = CbEntete->isChecked();
    c.premiereLigne = v(QStringLiteral("SEPremiereligne"));
    c.code = v(QStringLiteral("SECodeCli"));
    c.civilite = v(QStringLiteral("SECivilite"));
    c.catJur = v(QStringLiteral("SECatJur"));
    c.siret = v(QStringLiteral("SESiret"));
    c.tva = v(QStringLiteral("SENumTVAIntra"));
    c.raisoc = v(QStringLiteral("SERaisoc"));
    c.nom = v(QStringLiteral("SENom"));
    c.prenom = v(QStringLiteral("SEPrenom"));
    c.activite = v(QStringLiteral("SEActivite"));
    c.siteWeb = v(QStringLiteral("SESiteWeb"));
    c.telFixe = v(QStringLiteral("SECliTelFixe"));
    c.fax = v(QStringLiteral("SECliFax"));
    c.portable = v(QStringLiteral("SECliPortable"));
    c.prospect = v(QStringLiteral("SEProspect"));
    // The pairs carry pointers into c, so writing through bloc fills the result itself and not a
    // copy.
    for (auto [bloc, prefixe] : {std::pair{&c.fact, "SEFact"}, std::pair{&c.liv, "SELiv"}}) {
        const QString p = QString::fromLatin1(prefixe);
        bloc->adr1 = v(p + QStringLiteral("Adr1"));
        bloc->adr2 = v(p + QStringLiteral("Adr2"));
        bloc->lieuDit = v(p + QStringLiteral("LieuDit"));
        bloc->bp = v(p + QStringLiteral("BP"));
        bloc->cp = v(p + QStringLiteral("CP"));
        bloc->ville = v(p + QStringLiteral("Ville"));
        bloc->pays = v(p + QStringLiteral("Pays"));
    }
    // The array counts from 0 and the names from 1: contacts[0] is read from SECont1Civ and its
    // neighbours, contacts[3] from SECont4Civ.
    for (int n = 0; n < 4; ++n) {
        const QString p = QStringLiteral("SECont%1").arg(n + 1);
        ColonnesImport::Contact& k = c.contacts[size_t(n)];
        k.civilite = v(p + QStringLiteral("Civ"));
        k.nom = v(p + QStringLiteral("Int"));
        k.fonction = v(p + QStringLiteral("Fonc"));
        k.mail = v(p + QStringLiteral("AdrMail"));
        k.tel = v(p + QStringLiteral("TelFixe"));
        k.fax = v(p + QStringLiteral("Fax"));
        k.portable = v(p + QStringLiteral("Portable"));
    }
    return c;
}

void TFrmImpData_2::BtnImporterClick() {
    // The columns are read once, before the checks, so the values checked are exactly those
    // imported.
    const ColonnesImport colonnes = Colonnes();
    bool automatique = false;
    for (;;) {
        // Each pass gives either nothing, which lets the import start, or one refusal. A refusal
        // is a question the user may accept, or a list of errors that stops the import.
        const std::optional<DepartImport> refus = ControleDepartImport(colonnes, automatique);
        if (!refus)
            break;
        if (refus->question && MessageDlgInfoAsk(refus->messages.value(0), refus->messages.value(1))) {
            // Accepting does not start the import directly: the check runs again with automatique
            // set, so another refusal can still stop it.
            automatique = true;
            continue;
        }
        if (!refus->question)
            for (const QString& m : refus->messages)
                MessageDlgErreur(m);
        // Reached after errors and also after a question answered No. The refusal names the widget
        // to correct; an unknown name simply leaves the focus where it is.
        if (QWidget* w = findChild<QWidget*>(refus->focus))
            w->setFocus();
        return;
    }
    // The name is computed once, because the import and the viewer at the end must use the same
    // log.
    const QString log = NomLogTache(QString::fromLatin1(NomsLogTaches::ImportClient));
    auto attente = std::make_unique<TFrmAttenteImportProduit>(this);
    attente->LblTitre->setText(QStringLiteral("Traitement du fichier d'import client"));
    attente->LblLibInsert->setText(QStringLiteral("Clients créés"));
    attente->LblLibUpdate->setText(QStringLiteral("Clients mis à jour"));
    attente->LblLibErrors->setText(QStringLiteral("Clients en erreur"));
    attente->LblLibInfos->setText(QStringLiteral("Client (informations)"));
    attente->MontrerInfos(true);
    attente->SetupProgress();
    attente->Progress();
    // One row is taken off the total: 120 rows in the sheet show 119. The lower bound keeps an
    // empty sheet at 0 instead of -1.
    attente->LblTotal->setText(TFrmAttenteImportProduit::Nombre(std::max(0, int(feuille_.size()) - 1)));
    // The progress callback works through this plain pointer, so the window must live until
    // ImporterClients has returned.
    TFrmAttenteImportProduit* a = attente.get();
    const CompteursImport total =
        ImporterClients(colonnes, feuille_, log, [a](const CompteursImport& n, int p) {
            a->LblInsert->setText(TFrmAttenteImportProduit::Nombre(n.crees));
            a->LblUpdate->setText(TFrmAttenteImportProduit::Nombre(n.majs));
            a->LblErrors->setText(TFrmAttenteImportProduit::Nombre(n.erreurs));
            a->LblInfos->setText(TFrmAttenteImportProduit::Nombre(n.infos));
            a->LblAvancement->setText(TFrmAttenteImportProduit::Nombre(n.traites));
            a->StepProgress(p);
        });
    // Destroys the progress window before the question, so that it does not stay on screen behind
    // the summary and the log.
    attente.reset();
    if (MessageDlgInfoAsk(BilanImportClients(total.erreurs),
                          QStringLiteral("Cliquez sur Oui pour visualiser le résultat du traitement")))
        AfficherMemoImport(this, QStringLiteral("Résultat de l'importation des clients"), log);
}
