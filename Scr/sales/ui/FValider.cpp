/*
 * Shows a list of invoices with a tick on each and runs the batch validation, or the de-validation
 * when devalider_ is set, on the ticked ones. The ticks live in the SELECTION field of the
 * caller's dataset, "T" for ticked, so the buttons edit records and the grid reads them through
 * source_. After a run the list is loaded again for the entity shown, and the window closes if
 * nothing is left and no error came. traitees_ remembers that something was done, and closeEvent
 * uses it to decide on refreshing the home page.
 */
#include "sales/ui/FValider.h"

#include "common/core/MessageDlg.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/ValidationFactures.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"
#include "platform/data/Field.h"
#include "sales/core/CommandesListe.h"
#include "settings/core/TParamGeneraux.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString lv(const char* texte) {
    return QString::fromUtf8(texte);
}

// Writes valeur in the SELECTION of each record. The controls are disabled during the walk so that
// the grid does not follow the cursor from record to record, and the bookmark brings back the row
// the user was on.
void cocherTout(TDataSet& liste, const QString& valeur) {
    const TBookmark ici = liste.GetBookmark();
    liste.DisableControls();
    for (liste.First(); !liste.Eof(); liste.Next()) {
        liste.Edit();
        liste.FieldByName(QStringLiteral("SELECTION")).SetValue(valeur);
        liste.Post();
    }
    if (liste.BookmarkValid(ici))
        liste.GotoBookmark(ici);
    liste.EnableControls();
}

// Stops at the first record whose SELECTION is not "T", so an empty value counts as unticked. An
// empty list answers false, as a fully ticked one does, which is why MajTous tests for emptiness
// first.
bool uneNonCochee(TDataSet& liste) {
    bool trouve = false;
    const TBookmark ici = liste.GetBookmark();
    liste.DisableControls();
    for (liste.First(); !liste.Eof() && !trouve; liste.Next())
        trouve = liste.FieldByName(QStringLiteral("SELECTION")).AsString() != QLatin1String("T");
    if (liste.BookmarkValid(ici))
        liste.GotoBookmark(ici);
    liste.EnableControls();
    return trouve;
}

} // namespace

TFrmValider::TFrmValider(TDataSet& liste, QWidget* parent) : TFrmValider(liste, false, parent) {}

TFrmDeValider::TFrmDeValider(TDataSet& liste, QWidget* parent) : TFrmValider(liste, true, parent) {}

TFrmValider::TFrmValider(TDataSet& liste, bool devalider, QWidget* parent)
    : TForm(parent), liste_(&liste), devalider_(devalider) {
    setObjectName(devalider ? QStringLiteral("FrmDeValider") : QStringLiteral("FrmValider"));
    const QString titre = devalider
                              ? lv("Dé-validation des factures (aucun encaissement perçu sur ces factures)")
                              : lv("Validation de factures");
    setWindowTitle(titre);
    resize(860, 560);
    // Lowered on opening and raised by ActCreerExecute; closeEvent refreshes the home page only if
    // it is still up.
    AppContext.principale.WMajTdB = false;
    EchapAppelle([this] { BtnFermerClick(); });
    source_ = new TDataSource(this);
    source_->SetDataSet(liste_);
    // The totals shown as amounts ("1 250,00").
    if (TField* montant = liste_->FindField(QStringLiteral("DF_MONTANT")))
        montant->SetDisplayFormat(QStringLiteral("### ##0.00;-### ##0.00;0.00"));

    LblTitre = new QLabel(titre, this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setStyleSheet(QStringLiteral("QLabel { font-size: 15px; font-weight: bold; color: #12128E; }"));

    PnlEntite = new QWidget(this);
    PnlEntite->setObjectName(QStringLiteral("PnlEntite"));
    LblEntite = new QLabel(lv("Entité"), PnlEntite);
    LblEntite->setObjectName(QStringLiteral("LblEntite"));
    EdEntite = new QComboBox(PnlEntite);
    EdEntite->setObjectName(QStringLiteral("EdEntite"));
    EdEntite->setMinimumWidth(240);
    LblEntite->setBuddy(EdEntite);
    EdEntite->addItems(EntitesListe());
    const int i = EdEntite->findText(ServicesPrincipale().EntiteCourante());
    EdEntite->setCurrentIndex(i < 0 ? 0 : i);
    auto* entite = new QHBoxLayout(PnlEntite);
    entite->setContentsMargins(0, 0, 0, 0);
    entite->addWidget(LblEntite);
    entite->addWidget(EdEntite);
    entite->addStretch();
    if (!ParamGene || !ParamGene->MultiEntites()) {
        // The validation hides its whole panel, the de-validation only the label and the box.
        LblEntite->hide();
        EdEntite->hide();
        if (!devalider_)
            PnlEntite->hide();
    }
    // Connected after the box is filled and positioned, so that setting the starting entity does
    // not reload the list the caller passed in.
    RelierGarde(EdEntite, &QComboBox::currentIndexChanged, this, [this] { EdEntiteChange(); });

    DbgExercice = CreerGrille(
        this, "DbgExercice", source_,
        {{QStringLiteral("DF_NUM"), lv("N°"), {}, 110},
         {QStringLiteral("DF_REF"), lv("Référence"), {}, 220},
         {QStringLiteral("DF_DATE"), lv("Date"), {}, 90},
         {QStringLiteral("CLI_RAISOC"), lv("Raison sociale client"), {}, 220},
         {QStringLiteral("DF_MONTANT"), lv("Montant"), Qt::AlignRight | Qt::AlignVCenter, 100},
         {QStringLiteral("SELECTION"), lv("Sélection"), Qt::AlignCenter, 70, QStringLiteral("T")}});
    connect(DbgExercice, &QTableView::clicked, this, [this] { MajNavigation(); });
    if (devalider_)
        RelierGarde(DbgExercice, &QTableView::doubleClicked, this, [this] { BtnSelUnClick(); });

    BtnSelUn = Bouton(this, "BtnSelUn", lv("Sélection"))
                   .bulle(lv("Sélectionner ou désélectionner la facture"))
                   .taille(110, 34)
                   .gris();
    BtnTous = Bouton(this, "BtnTous", lv("Tous"))
                  .bulle(lv("Sélectionner ou désélectionner toutes les factures"))
                  .taille(110, 34)
                  .gris();
    BtnNouveau = Bouton(this, "BtnNouveau", lv("Lancer"))
                     .bulle(devalider_ ? lv("Lancer la dé-validation des factures sélectionnées")
                                       : lv("Lancer la validation des factures sélectionnées"))
                     .taille(110, 34)
                     .accent();
    BtnFermer = Bouton(this, "BtnFermer", lv("Fermer")).bulle(lv("Fermer la fenêtre")).taille(110, 34).gris();
    RelierGarde(BtnSelUn, &QPushButton::clicked, this, &TFrmValider::BtnSelUnClick);
    RelierGarde(BtnTous, &QPushButton::clicked, this, &TFrmValider::BtnTousClick);
    RelierGarde(BtnNouveau, &QPushButton::clicked, this, &TFrmValider::ActCreerExecute);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmValider::BtnFermerClick);
    // Ctrl+Insert depends on the state of "Lancer", so disabling the button for an empty list
    // turns the shortcut off too.
    Raccourci(
        Qt::Key_Insert, Qt::ControlModifier, [this] { ActCreerExecute(); },
        [this] { return BtnNouveau->isEnabled(); });

    BoutonsNavigation::Options options;
    options.bulles = BoutonsNavigation::BullesEnregistrement();
    Navigation = BoutonsNavigation::Creer(
        this, liste_, [this] { MajNavigation(); }, options);

    auto* boutons = new QHBoxLayout;
    boutons->addWidget(BtnSelUn);
    boutons->addWidget(BtnTous);
    boutons->addSpacing(20);
    Navigation.AjouterA(boutons);
    boutons->addStretch();
    boutons->addWidget(BtnNouveau);
    boutons->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LblTitre);
    layout->addWidget(PnlEntite);
    layout->addWidget(DbgExercice, 1);
    layout->addLayout(boutons);
    setTabOrder(EdEntite, DbgExercice);
    setTabOrder(DbgExercice, BtnSelUn);
    setTabOrder(BtnSelUn, BtnTous);
    setTabOrder(BtnTous, BtnNouveau);
    setTabOrder(BtnNouveau, BtnFermer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    if (liste_->Active())
        liste_->First();
    MajTous();
    MajNavigation();
}

void TFrmValider::MajNavigation() {
    Navigation.Etat(liste_);
}

// The caption names what the next click will do: "Aucun" only when the list holds records and all
// are ticked, "Tous" otherwise. With three invoices of which two are ticked, it stays "Tous".
// BtnTousClick reads this text as its state, so it has to be recomputed after a change of ticks or
// of list.
void TFrmValider::MajTous() {
    BtnTous->setText(liste_->Active() && !liste_->IsEmpty() && !uneNonCochee(*liste_) ? lv("Aucun")
                                                                                      : lv("Tous"));
}

void TFrmValider::BtnSelUnClick() {
    if (!liste_->Active() || liste_->IsEmpty())
        return;
    TField& selection = liste_->FieldByName(QStringLiteral("SELECTION"));
    liste_->Edit();
    selection.SetValue(selection.AsString() == QLatin1String("F") ? QStringLiteral("T")
                                                                  : QStringLiteral("F"));
    liste_->Post();
    MajTous();
}

void TFrmValider::BtnTousClick() {
    if (!liste_->Active() || liste_->IsEmpty())
        return;
    // The caption decides the value written, so this text must stay identical to the one MajTous
    // sets; a different wording would make each click untick.
    const bool tous = BtnTous->text() == lv("Tous");
    cocherTout(*liste_, tous ? QStringLiteral("T") : QStringLiteral("F"));
    BtnTous->setText(tous ? lv("Aucun") : lv("Tous"));
}

// The callers go on reading liste_ afterwards, so the load has to refill the very dataset the
// window was given.
bool TFrmValider::Recharger() {
    const QString entite = EdEntite->currentText();
    return devalider_ ? ChargerFacturesValidees(entite) : ChargerFacturesNonValidees(entite);
}

void TFrmValider::EdEntiteChange() {
    const bool liste = Recharger();
    if (!liste)
        MessageDlgErreur(devalider_ ? lv("Aucune facture à dévalider pour cette entité")
                                    : lv("Aucune facture à valider pour cette entité"));
    // An entity without invoices leaves the window open with its actions off; choosing one that
    // has some turns them on again.
    for (QPushButton* b : {BtnTous, BtnSelUn, BtnNouveau})
        b->setEnabled(liste);
    liste_->First();
    MajTous();
    MajNavigation();
}

// Runs the batch, reports, reloads, and only then lets an error out. The exception is held in
// erreur so that the controls are enabled again, traitees_ is updated and the list is read afresh
// even when the batch stopped part way. faites is passed by reference, so the count reached is
// still there after a throw.
void TFrmValider::ActCreerExecute() {
    AppContext.principale.WMajTdB = true;
    const int ligne = DbgExercice->currentIndex().row();
    int faites = 0;
    std::exception_ptr erreur;
    liste_->DisableControls();
    try {
        TraiterFacturesCochees(*liste_, devalider_, faites);
    } catch (...) {
        erreur = std::current_exception();
    }
    liste_->EnableControls();
    // Accumulates over the runs of this window: a first run with 2 invoices and a second with 0
    // still leave it true.
    traitees_ = traitees_ || faites > 0;
    MessageDlgInfo(MessageFacturesTraitees(faites, devalider_));
    const bool reste = Recharger();
    if (reste) {
        liste_->First();
        // Goes back to the same position, not to the same invoice, as the treated ones may have
        // left the list: row 3 before the run gives First() and then three records down. Row 0, or
        // -1 when no row was current, stays on the first record.
        if (ligne > 0)
            liste_->MoveBy(ligne);
    }
    MajTous();
    MajNavigation();
    // Thrown before the closing test, so after an error the window stays open even if the list is
    // now empty.
    if (erreur)
        std::rethrow_exception(erreur);
    if (!reste)
        BtnFermerClick();
}

void TFrmValider::BtnFermerClick() {
    close();
}

void TFrmValider::closeEvent(QCloseEvent* e) {
    TForm::closeEvent(e);
    // Further close events stop here, so one window refreshes the home page at most once.
    if (fermee_)
        return;
    fermee_ = true;
    // Whatever was validated changes the year's figures: the home is computed again, also when
    // the run emptied the list and closed the window.
    if (traitees_ && AppContext.principale.WMajTdB && ParamGene && ParamGene->CalculAuto())
        ServicesPrincipale().ActualiserAccueil();
}
