/*
 * Shows a read-only sheet of a client's addresses, phone numbers and contacts, taken from the
 * datasets of the TMdClient it is given. The constructor builds empty labels, the contact grid and
 * the navigation buttons; FormShow then opens the detail datasets and fills the labels each time
 * the window is shown. The grid and the buttons work on the data module's own contact dataset, so
 * moving here moves the cursor its other users see. ActualiserNavigation brings the buttons back
 * in line with that cursor.
 */
#include "clients/ui/FInfosCli.h"

#include "clients/core/MClient.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/Navigation.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/ui/DataAware.h"
#include "platform/ui/DatasetTableModel.h"
#include "settings/core/TParamGeneraux.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Reads a field of the current row as trimmed text. A closed or empty dataset and an unknown field
// all give an empty string, so a client without such a row shows blank labels instead of raising
// an error.
QString Texte(TDataSet& ds, const char* champ) {
    if (!ds.Active() || ds.IsEmpty())
        return QString();
    TField* f = ds.FindField(QString::fromLatin1(champ));
    return f ? f->AsString().trimmed() : QString();
}

// Joins only the parts that hold text, so a missing one leaves no stray separator: "12", "" and
// "34" joined by a space give "12 34". Since Texte trims, a field of spaces counts as missing too.
QString Joindre(const QStringList& parties, const QString& entre) {
    QStringList pleines;
    for (const QString& p : parties)
        if (!p.isEmpty())
            pleines << p;
    return pleines.join(entre);
}
} // namespace

// Keeps md without copying it: it must not be null, as its contact source is used right here, and
// it must outlive the window, which goes back to it at each showing and each move.
TFrmInfosCli::TFrmInfosCli(TMdClient* md, QWidget* parent) : TForm(parent), md_(md) {
    setObjectName(QStringLiteral("FrmInfosCli"));
    setWindowTitle(QStringLiteral("Informations client"));
    setFixedSize(900, 560);
    EchapFerme(Fermeture::Reject);

    // Creates an empty value label; its text can be selected with the mouse, so the user can copy
    // a number or an address from a sheet that is otherwise not editable.
    const auto valeur = [this](const char* nom) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nom));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setMinimumWidth(300);
        return l;
    };
    // Lays out the pairs as rows, in the order given, and the group box becomes the parent of the
    // labels.
    const auto bloc = [this](const QString& titre, const std::vector<std::pair<QString, QLabel*>>& lignes) {
        auto* g = new QGroupBox(titre, this);
        auto* f = new QFormLayout(g);
        f->setLabelAlignment(Qt::AlignRight);
        for (const auto& [libelle, l] : lignes)
            f->addRow(libelle, l);
        return g;
    };
    // The labels must exist before the blocks below: each block copies the pointers into its list,
    // so one assigned later would go in as null.
    LblAdrFact = valeur("LblAdrFact");
    LblLieuDitFact = valeur("LblLieuDitFact");
    LblBPFact = valeur("LblBPFact");
    LblCPVilleFact = valeur("LblCPVilleFact");
    LblPaysFact = valeur("LblPaysFact");
    LblAdrLiv = valeur("LblAdrLiv");
    LblLieuDitLiv = valeur("LblLieuDitLiv");
    LblBPLiv = valeur("LblBPLiv");
    LblCPVilleLiv = valeur("LblCPVilleLiv");
    LblPaysLiv = valeur("LblPaysLiv");
    LblTel = valeur("LblTel");
    LblFax = valeur("LblFax");
    LblPortable = valeur("LblPortable");
    LblSiteWeb = valeur("LblSiteWeb");
    LblActivite = valeur("LblActivite");
    auto* facturation =
        bloc(QStringLiteral("Adresse de facturation"), {{QStringLiteral("Adresse"), LblAdrFact},
                                                        {QStringLiteral("Lieu dit"), LblLieuDitFact},
                                                        {QStringLiteral("Boite postale"), LblBPFact},
                                                        {QStringLiteral("C.P. / Ville"), LblCPVilleFact},
                                                        {QStringLiteral("Pays"), LblPaysFact}});
    auto* livraison =
        bloc(QStringLiteral("Adresse de livraison"), {{QStringLiteral("Adresse"), LblAdrLiv},
                                                      {QStringLiteral("Lieu dit"), LblLieuDitLiv},
                                                      {QStringLiteral("Boite postale"), LblBPLiv},
                                                      {QStringLiteral("C.P. / Ville"), LblCPVilleLiv},
                                                      {QStringLiteral("Pays"), LblPaysLiv}});
    auto* complement =
        bloc(QStringLiteral("Complément d'informations"), {{QStringLiteral("Téléphone"), LblTel},
                                                           {QStringLiteral("Fax"), LblFax},
                                                           {QStringLiteral("Portable"), LblPortable},
                                                           {QStringLiteral("Site Web"), LblSiteWeb},
                                                           {QStringLiteral("Activité"), LblActivite}});

    DbgContact = new QTableView(this);
    DbgContact->setObjectName(QStringLiteral("DbgContact"));
    DbgContact->setSelectionBehavior(QAbstractItemView::SelectRows);
    DbgContact->setSelectionMode(QAbstractItemView::SingleSelection);
    DbgContact->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DbgContact->verticalHeader()->hide();
    auto* modele = new DatasetTableModel(md_->DsContactCli, this);
    modele->SetColumns({{QStringLiteral("CLI_INTERLOCUTEUR"), QStringLiteral("Interlocuteur"), {}, 170},
                        {QStringLiteral("CLI_FONCTION"), QStringLiteral("Fonction"), {}, 130},
                        {QStringLiteral("CLI_MAIL"), QStringLiteral("Mail"), {}, 210},
                        {QStringLiteral("CLI_TEL"), QStringLiteral("Téléphone"), {}, 100},
                        {QStringLiteral("CLI_FAX"), QStringLiteral("Fax"), {}, 100},
                        {QStringLiteral("CLI_PORT"), QStringLiteral("Portable"), {}, 100}});
    modele->AttachView(DbgContact);
    DbgContact->horizontalHeader()->setStretchLastSection(true);
    // A click on a row can change the current contact without the buttons, so their state has to
    // be worked out again.
    connect(DbgContact, &QTableView::clicked, this, [this] { ActualiserNavigation(); });

    BoutonsNavigation::Options nav;
    nav.taille = {40, 32};
    nav.forme = [](QPushButton* b) {
        ColorerBoutonSurvol(b, CouleursBouton::kGrisClair, CouleursBouton::kGrisMoyen);
    };
    // The callback reads the four button members, which are assigned only once Creer has returned.
    const BoutonsNavigation n = BoutonsNavigation::Creer(
        this, md_->TblContactCli, [this] { ActualiserNavigation(); }, nav);
    BtnFirst = n.first;
    BtnPrec = n.prec;
    BtnSuiv = n.suiv;
    BtnLast = n.last;
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 32).gris();
    // The button closes with an accepted result, while Escape is set above to reject.
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::accept);

    auto* haut = new QHBoxLayout;
    auto* adresses = new QVBoxLayout;
    adresses->addWidget(facturation);
    adresses->addWidget(livraison);
    haut->addLayout(adresses, 1);
    auto* droite = new QVBoxLayout;
    droite->addWidget(complement);
    // Keeps the details block at the top of its column, as the two address blocks opposite are
    // taller together.
    droite->addStretch();
    haut->addLayout(droite, 1);
    auto* bas = new QHBoxLayout;
    for (QPushButton* b : {BtnFirst, BtnPrec, BtnSuiv, BtnLast})
        bas->addWidget(b);
    bas->addStretch();
    bas->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(haut);
    layout->addWidget(DbgContact, 1);
    layout->addLayout(bas);
    // Only the two ends of the button row are linked explicitly: the grid leads to the first
    // button, and the last one to Fermer.
    setTabOrder(DbgContact, BtnFirst);
    setTabOrder(BtnLast, BtnFermer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

// There is no first-time flag: the labels are read again at every showing, so a window that is
// reused follows the client then current in the data module.
void TFrmInfosCli::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    DataAware::Guarded([this] { FormShow(); });
}

void TFrmInfosCli::FormShow() {
    // Must come before the reads: Texte gives an empty string for a dataset that is still closed,
    // so the labels would stay blank without any error.
    md_->OuvrirSatellites();
    TDataSet& fact = *md_->TblCliAdrFact;
    LblAdrFact->setText(
        Joindre({Texte(fact, "CLI_ADR1_FACT"), Texte(fact, "CLI_ADR2_FACT")}, QStringLiteral(" ")));
    LblLieuDitFact->setText(Texte(fact, "CLI_LIEU_DIT_FACT"));
    LblBPFact->setText(Texte(fact, "CLI_BP_FACT"));
    LblCPVilleFact->setText(
        Joindre({Texte(fact, "CLI_CP_FACT"), Texte(fact, "CLI_VILLE_FACT")}, QStringLiteral(" ")));
    LblPaysFact->setText(Texte(fact, "CLI_PAYS_FACT"));
    // Delivery fields carry the plain names, such as CLI_CP, where the billing dataset adds the
    // suffix _FACT. Swapping the two datasets would blank the labels, not fail.
    TDataSet& liv = *md_->TblCliAdr;
    LblAdrLiv->setText(Joindre({Texte(liv, "CLI_ADR1"), Texte(liv, "CLI_ADR2")}, QStringLiteral(" ")));
    LblLieuDitLiv->setText(Texte(liv, "CLI_LIEU_DIT"));
    LblBPLiv->setText(Texte(liv, "CLI_BP"));
    LblCPVilleLiv->setText(Joindre({Texte(liv, "CLI_CP"), Texte(liv, "CLI_VILLE")}, QStringLiteral(" ")));
    LblPaysLiv->setText(Texte(liv, "CLI_PAYS"));
    TDataSet& tel = *md_->TblCliTel;
    // The prefix comes first, separated by a space; without a prefix the number stands alone.
    LblTel->setText(Joindre({Texte(tel, "CLI_PREF_TEL"), Texte(tel, "CLI_TEL_FIXE")}, QStringLiteral(" ")));
    LblFax->setText(Joindre({Texte(tel, "CLI_PREF_FAX"), Texte(tel, "CLI_FAX")}, QStringLiteral(" ")));
    LblPortable->setText(Joindre({Texte(tel, "CLI_PREF_PORT"), Texte(tel, "CLI_PORT")}, QStringLiteral(" ")));
    TDataSet& client = *md_->TblClient;
    LblSiteWeb->setText(Texte(client, "CLI_SITE_WEB"));
    LblActivite->setText(Texte(client, "CLI_ACTIVITE"));
    // Starts at the first contact whatever row the dataset was on. The button state comes after,
    // as it depends on that position.
    md_->TblContactCli->First();
    ActualiserNavigation();
    BtnFermer->setFocus();
}

// Called after a click, after a move and at each showing. The constructor must have assigned the
// four buttons first.
void TFrmInfosCli::ActualiserNavigation() {
    EtatNavigation(md_->TblContactCli, BtnFirst, BtnPrec, BtnSuiv, BtnLast);
}
