/*
 * Lays out the search criteria above a grid bound to the registration module's data, and leaves
 * the searching and the assignment to that module. The window keeps no result of its own: module
 * and URSSAF client are borrowed by reference and must outlive it. The first showing copies the
 * client's birth date and commune into the criteria and empties the former results. A search then
 * refills the dataset, and the confirmed choice goes back through the module before the dialog is
 * accepted.
 */
#include "companion/ui/urssaf/FRechercheINSEE.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/urssaf/MInscrireClient.h"
#include "companion/ui/UHeritage.h"
#include "companion/ui/urssaf/EntetesGrille.h"
#include "platform/data/Field.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace sap {

namespace {

// The columns and their widths at 96 dots per inch, and what each gives up to an open side menu.
struct RiColonne {
    const char* champ;
    const char* titre;
    int largeur, retrait;
};
const RiColonne kRiColonnes[] = {{"CODEINSEE", "Code INSEE", 81, 19},
                                 {"INTITULE", "Commune", 283, 70},
                                 {"TYPE", "Type", 100, 17},
                                 {"DATECREATION", "Date de création", 91, 17},
                                 {"DATESUPPRESSION", "Date de suppression", 103, 17}};

// Scales a width given for 96 dots per inch to the widget's screen. The multiplication comes first
// and the integer division drops the fraction: 81 pixels at 120 dots per inch give 9720 / 96 =
// 101.
int riEchelle(const QWidget* w, int pixels) {
    return pixels * w->logicalDpiX() / 96;
}

// Derives caption and style from the box's state, so it has to run after each toggle. The empty
// style sheet of an unchecked box takes the bold colour off again.
void riCouleur(QCheckBox* c) {
    c->setText(c->isChecked() ? QStringLiteral("Oui") : QStringLiteral("Non"));
    c->setStyleSheet(c->isChecked() ? QStringLiteral("color: #7575CB; font-weight: bold;") : QString());
}

} // namespace

TFrmRechercheINSEE::TFrmRechercheINSEE(TMdInscrireClient& inscription, TClientUrssaf& client, QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(inscription), client_(client) {
    setObjectName(QStringLiteral("FrmRechercheINSEE"));
    Titre(QStringLiteral("Rechercher le code INSEE d'une commune à une date donnée"));
    ActSauvegarder->setText(QStringLiteral("AFFECTER"));
    ActRechercher = CreerAction("ActRechercher", QStringLiteral("RECHERCHER"), QStringLiteral("BtnInfosDDE"));
    Menu({{ActSauvegarder, ActAnnuler}, {ActRechercher}, {ActFermer}});
    QWidget* p = Contenu();
    auto* corps = new QVBoxLayout(p);
    corps->setContentsMargins(12, 8, 12, 8);
    auto* criteres = new QFormLayout;
    EdDateDebut = new TPlannerDatePicker(p);
    EdDateDebut->setObjectName(QStringLiteral("EdDateDebut"));
    EdDateDebut->setFixedWidth(120);
    SaisieDateControlee(EdDateDebut);
    CbxToutesDates = new QCheckBox(p);
    CbxToutesDates->setObjectName(QStringLiteral("CbxToutesDates"));
    auto* ligneDate = new QHBoxLayout;
    ligneDate->addWidget(EdDateDebut);
    ligneDate->addSpacing(20);
    ligneDate->addWidget(new QLabel(QStringLiteral("Toutes les dates"), p));
    ligneDate->addWidget(CbxToutesDates);
    ligneDate->addStretch();
    criteres->addRow(QStringLiteral("Date"), ligneDate);
    EdRechCommune = new QLineEdit(p);
    EdRechCommune->setObjectName(QStringLiteral("EdRechCommune"));
    EdRechCommune->setToolTip(
        QStringLiteral("Saisir le nom de la commune recherchée ou une partie de celui-ci"));
    EdRechCommune->setPlaceholderText(
        QStringLiteral("Saisir le nom ou une partie du nom de la commune recherchée"));
    EdRechCommune->setMaxLength(100);
    criteres->addRow(QStringLiteral("Nom de la commune"), EdRechCommune);
    CbxCOM = new QCheckBox(p);
    CbxCOM->setObjectName(QStringLiteral("CbxCOM"));
    CbxCOM->setToolTip(
        QStringLiteral("Activer cette case pour inclure dans la recherche les collectivités d'outre mer"));
    criteres->addRow(QStringLiteral("Outre-mer"), CbxCOM);
    corps->addLayout(criteres);
    std::vector<DatasetTableModel::Column> colonnes;
    // The grid's columns follow the order of the table, which imgMenuClick relies on when it uses
    // the same index for both.
    for (const RiColonne& c : kRiColonnes)
        colonnes.push_back(
            {QLatin1String(c.champ), QString::fromUtf8(c.titre), {}, riEchelle(this, c.largeur)});
    DbgListe = CreerGrille(p, "DbgListe", md_.DsRechINSEE, colonnes);
    EntetesEntieres(DbgListe);
    corps->addWidget(DbgListe, 1);
    Navigation = BoutonsNavigation::Creer(
        p, md_.QrRechINSEE, [this] { EtatNavigation(); }, OptionsNavigation());
    auto* barre = new QHBoxLayout;
    barre->addStretch();
    Navigation.AjouterA(barre);
    corps->addLayout(barre);
    // The toggled signal fires only on a change, so the boxes, still unchecked, get their first
    // "Non" here.
    for (QCheckBox* c : {CbxCOM, CbxToutesDates})
        riCouleur(c);

    RelierGarde(CbxCOM, &QCheckBox::toggled, this, [this] { riCouleur(CbxCOM); });
    // Ticking the box puts a null date in the field and locks it. Unticking only unlocks the
    // field: the earlier date is not brought back.
    RelierGarde(CbxToutesDates, &QCheckBox::toggled, this, [this](bool oui) {
        riCouleur(CbxToutesDates);
        if (oui)
            EdDateDebut->setDate(QDate());
        EdDateDebut->setEnabled(!oui);
    });
    RelierGarde(ActRechercher, &QAction::triggered, this, [this] { ActRechercherExecute(); });
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { close(); });
    // A click in the grid can change the current row without the navigation buttons, so their
    // state is worked out again.
    RelierGarde(DbgListe, &QTableView::clicked, this, [this] { EtatNavigation(); });
    setTabOrder(EdDateDebut, CbxToutesDates);
    setTabOrder(CbxToutesDates, EdRechCommune);
    setTabOrder(EdRechCommune, CbxCOM);
    setTabOrder(CbxCOM, DbgListe);
    resize(820, 520);
}

void TFrmRechercheINSEE::showEvent(QShowEvent* e) {
    TFrmAjoutDataRef::showEvent(e);
    // showEvent comes again each time a hidden window is shown; the flag keeps the prefilling to
    // the first time, so criteria typed since are not overwritten.
    if (montre_)
        return;
    montre_ = true;
    const TDataSet& r = *md_.TblCliSAP;
    const TField& naissance = r.FieldByName(QStringLiteral("DATENAISSANCE"));
    if (!naissance.IsNull())
        EdDateDebut->setDate(naissance.AsDateTime().date());
    const QString commune = r.FieldByName(QStringLiteral("LIBELLECOMMUNENAISSANCE")).AsString();
    // Trimming serves the blank test only; the commune goes into the field as it is stored.
    if (!commune.trimmed().isEmpty())
        EdRechCommune->setText(commune);
    EdDateDebut->setFocus();
    // Garde gives back a callable, and the last pair of parentheses runs it at once; without them
    // the former results would stay in the grid.
    Garde([this] {
        md_.ViderRechercheINSEE();
        EtatNavigation();
    })();
}

void TFrmRechercheINSEE::EtatNavigation() {
    ActionMajBoutons(md_.QrRechINSEE, Navigation.first, Navigation.prec, Navigation.last, Navigation.suiv);
}

void TFrmRechercheINSEE::ActRechercherExecute() {
    // The scope guard runs on every way out, an exception from the search included, so the buttons
    // match what the dataset then holds.
    const auto etat = qScopeGuard([this] { EtatNavigation(); });
    md_.RechercherINSEE(client_, EdDateDebut->Date(), CbxToutesDates->isChecked(), EdRechCommune->text(),
                        CbxCOM->isChecked());
}

// A "no" to the question leaves the window open with nothing assigned. accept() comes last, so an
// exception during the assignment also keeps the window open.
void TFrmRechercheINSEE::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    if (!MessageDlgInfoAsk(
            QStringLiteral("Voulez-vous affecter la commune sélectionnée dans le tableau comme étant "
                           "la commune de naissance de votre client ?"),
            QString()))
        return;
    md_.AffecterCommuneINSEE();
    accept();
}

void TFrmRechercheINSEE::imgMenuClick() {
    // Read before the base class handles the click, so true means the menu was open and the
    // columns get their width back. At 96 dots per inch "Commune" goes from 283 to 213 when the
    // menu opens, and back to 283 when it closes.
    const bool ouvert = SV->Ouvert();
    TFrmAjoutDataRef::imgMenuClick();
    for (int i = 0; i < int(std::size(kRiColonnes)); ++i) {
        const int delta = riEchelle(this, kRiColonnes[i].retrait);
        // The floor keeps a narrowed column visible: a width of 30 that gives up 19 becomes 20,
        // not 11.
        DbgListe->setColumnWidth(i, std::max(20, DbgListe->columnWidth(i) + (ouvert ? delta : -delta)));
    }
}

} // namespace sap
