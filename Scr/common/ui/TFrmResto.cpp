/*
 * Shows the backup history in a grid and starts restores and deletions from it. CdsSauvegarde
 * holds the rows and the grid mirrors them index for index, so a grid row number selects the
 * record to act on. Showing the dialog reloads the list through ChargerListe, then AfficherListe
 * fills the grid and Positionner picks a row and updates the navigation buttons. A restore, from
 * the list or from a chosen file, closes the dialog as accepted; a deletion removes the file, then
 * the history row, then the list entry.
 */
#include "common/ui/TFrmResto.h"

#include "common/core/MessageDlg.h"
#include "common/ui/ColorerBouton.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TParamGeneraux.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Returns the chosen path, or an empty string when the user cancels, which the caller takes as
// nothing to do.
QString frChoisirFichierDialogue(QWidget* parent) {
    QFileDialog dlg(parent, QStringLiteral("Sélection du fichier à restaurer"), WorkFolder::path(),
                    QStringLiteral("FBK (*.FBK *.fbk)"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setLabelText(QFileDialog::Accept, QStringLiteral("Restaurer"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().first();
}

QPushButton* frBouton(QWidget* parent, const char* nom, const QString& texte, const QString& bulle = {}) {
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    b->setAutoDefault(false);
    // The tooltip text is only stored here; the constructor turns it into a real tooltip if the
    // settings ask for them.
    if (!bulle.isEmpty())
        b->setProperty("bulle", bulle);
    return b;
}

} // namespace

TFrmResto::TFrmResto(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmResto"));
    setWindowTitle(QStringLiteral("Liste des sauvegardes de l'application Brevalis ae"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    GrdSauvegarde = new QTableWidget(0, 4, this);
    GrdSauvegarde->setObjectName(QStringLiteral("GrdSauvegarde"));
    GrdSauvegarde->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Dossier"),
                                              QStringLiteral("Fichier"), QStringLiteral("Version")});
    GrdSauvegarde->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdSauvegarde->setSelectionMode(QAbstractItemView::SingleSelection);
    GrdSauvegarde->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdSauvegarde->horizontalHeader()->setStretchLastSection(true);
    GrdSauvegarde->verticalHeader()->hide();

    BtnPremier = frBouton(this, "BtnPremier", QStringLiteral("|<"), QStringLiteral("Premier enregistrement"));
    BtnPrecedent =
        frBouton(this, "BtnPrecedent", QStringLiteral("<"), QStringLiteral("Enregistrement précédent"));
    BtnSuivant = frBouton(this, "BtnSuivant", QStringLiteral(">"), QStringLiteral("Enregistrement suivant"));
    BtnDernier = frBouton(this, "BtnDernier", QStringLiteral(">|"), QStringLiteral("Dernier enregistrement"));
    BtnSupprimer = frBouton(this, "BtnSupprimer", QStringLiteral("X"), QStringLiteral("Supprimer"));
    LblSupprimer = new QLabel(QStringLiteral("Supprimer"), this);
    LblSupprimer->setObjectName(QStringLiteral("LblSupprimer"));
    BtnRestaurer = frBouton(this, "BtnRestaurer", QStringLiteral("Restaurer"));
    BtnRestManuelle = frBouton(this, "BtnRestManuelle", QStringLiteral("Restauration manuelle"));
    BtnFermer = frBouton(this, "BtnFermer", QStringLiteral("Fermer"));

    auto* nav = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(BtnPremier), static_cast<QWidget*>(BtnPrecedent),
                       static_cast<QWidget*>(BtnSuivant), static_cast<QWidget*>(BtnDernier)})
        nav->addWidget(w);
    nav->addStretch();
    nav->addWidget(BtnSupprimer);
    nav->addWidget(LblSupprimer);
    auto* actions = new QHBoxLayout;
    actions->addWidget(BtnRestManuelle);
    actions->addStretch();
    actions->addWidget(BtnRestaurer);
    actions->addWidget(BtnFermer);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(nav);
    layout->addWidget(GrdSauvegarde);
    layout->addLayout(actions);
    resize(720, 420);

    // Tooltips as the general settings say.
    const bool bulles = ParamGene->AppBulleAide();
    // A button created without a tooltip text has no such property, which converts to an empty
    // string and so to no tooltip.
    for (QPushButton* b : findChildren<QPushButton*>())
        if (bulles)
            b->setToolTip(b->property("bulle").toString());

    connect(BtnRestaurer, &QPushButton::clicked, this, &TFrmResto::BtnRestaurerClick);
    // A double click makes its row current first, so the shared handler restores the row under the
    // mouse.
    connect(GrdSauvegarde, &QTableWidget::cellDoubleClicked, this, [this] { BtnRestaurerClick(); });
    connect(BtnRestManuelle, &QPushButton::clicked, this, &TFrmResto::BtnRestManuelleClick);
    connect(BtnSupprimer, &QPushButton::clicked, this, &TFrmResto::BtnSupprimerClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnPremier, &QPushButton::clicked, this, &TFrmResto::BtnPremierClick);
    connect(BtnPrecedent, &QPushButton::clicked, this, &TFrmResto::BtnPrecedentClick);
    connect(BtnSuivant, &QPushButton::clicked, this, &TFrmResto::BtnSuivantClick);
    connect(BtnDernier, &QPushButton::clicked, this, &TFrmResto::BtnDernierClick);
    connect(GrdSauvegarde, &QTableWidget::currentCellChanged, this, [this] { MajBoutons(); });
}

void TFrmResto::showEvent(QShowEvent* event) {
    ColorerBouton(BtnRestaurer, CouleursBouton::kAccent);
    ColorerBouton(BtnFermer, CouleursBouton::kGrisClair);
    ColorerBouton(BtnRestManuelle, CouleursBouton::kGrisClair);
    ChargerListe();
    QDialog::showEvent(event);
}

void TFrmResto::ChargerListe() {
    // Emptied first, so a failed read leaves an empty list with its buttons disabled instead of
    // rows from an earlier showing.
    CdsSauvegarde.clear();
    try {
        auto db = AttacherBaseSauvegarde();
        CdsSauvegarde = LireHistoriqueSauvegardes(*db);
        db->close();
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message());
    } catch (const SecretStore::ESecretError& e) { // a server's password that cannot be read
        // The box is given HTML elsewhere, so the characters of this message are escaped to appear
        // as written.
        MessageDlgErreur(e.message().toHtmlEscaped());
    }
    AfficherListe();
}

void TFrmResto::AfficherListe() {
    GrdSauvegarde->setRowCount(int(CdsSauvegarde.size()));
    for (int i = 0; i < CdsSauvegarde.size(); ++i) {
        const TLigneSauvegarde& l = CdsSauvegarde[i];
        const QStringList valeurs = {l.DATE_SVG.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), l.CHEMIN,
                                     l.NOM_FIC, l.VERSION_APP};
        // setItem gives the cell to the table, which deletes the item it replaces, so refilling
        // needs no clean-up here.
        for (int c = 0; c < valeurs.size(); ++c)
            GrdSauvegarde->setItem(i, c, new QTableWidgetItem(valeurs[c]));
    }
    // Every date, folder and file name in full; the last column takes what is left.
    GrdSauvegarde->resizeColumnsToContents();
    // Switching the stretch off and on makes the header size its last column again after the
    // resize above.
    GrdSauvegarde->horizontalHeader()->setStretchLastSection(false);
    GrdSauvegarde->horizontalHeader()->setStretchLastSection(true);
    const bool vide = CdsSauvegarde.isEmpty();
    BtnRestaurer->setEnabled(!vide);
    BtnSupprimer->setEnabled(!vide);
    LblSupprimer->setEnabled(!vide);
    Positionner(vide ? -1 : 0);
}

// Gives -1 when there is no record or no current row; the restore and delete handlers test for it
// before indexing CdsSauvegarde.
int TFrmResto::Courant() const {
    return CdsSauvegarde.isEmpty() ? -1 : GrdSauvegarde->currentRow();
}

void TFrmResto::Positionner(int ligne) {
    if (ligne >= 0)
        GrdSauvegarde->setCurrentCell(ligne, 0);
    // Called even though a change of cell already triggers it: setting the cell that is already
    // current emits no signal, and -1 moves nothing.
    MajBoutons();
}

// With three rows, row 0 enables only the forward pair, row 2 only the backward pair and row 1 all
// four; an empty list enables none.
void TFrmResto::MajBoutons() {
    const int n = int(CdsSauvegarde.size());
    const int i = Courant();
    BtnPremier->setEnabled(n > 0 && i > 0);
    BtnPrecedent->setEnabled(n > 0 && i > 0);
    BtnSuivant->setEnabled(n > 0 && i < n - 1);
    BtnDernier->setEnabled(n > 0 && i < n - 1);
}

void TFrmResto::BtnPremierClick() {
    Positionner(CdsSauvegarde.isEmpty() ? -1 : 0);
}
void TFrmResto::BtnPrecedentClick() {
    Positionner(std::max(0, Courant() - 1));
}
void TFrmResto::BtnSuivantClick() {
    // Stops at the last row: of three rows, row 2 gives min(2, 3) = 2. An empty list gives min(-1,
    // 0) = -1, which moves nothing.
    Positionner(std::min(int(CdsSauvegarde.size()) - 1, Courant() + 1));
}
void TFrmResto::BtnDernierClick() {
    Positionner(int(CdsSauvegarde.size()) - 1);
}

void TFrmResto::BtnRestaurerClick() {
    const int i = Courant();
    if (i < 0)
        return;
    // A copy, so the values passed do not depend on the list staying unchanged during the restore.
    const TLigneSauvegarde ligne = CdsSauvegarde[i];
    RestaurerSauvegarde(ligne.ID, ligne.CHEMIN, ligne.NOM_FIC);
    accept();
}

void TFrmResto::BtnRestManuelleClick() {
    const QString fichier =
        AppContext.restoreFileChoice ? AppContext.restoreFileChoice(this) : frChoisirFichierDialogue(this);
    if (fichier.isEmpty())
        return;
    const QFileInfo info(fichier);
    // A file picked on disk comes without a history row, hence 0 as its ID. The folder is passed
    // with a closing slash: /svg/a.fbk becomes /svg/ and a.fbk.
    RestaurerSauvegarde(0, info.absolutePath() + QLatin1Char('/'), info.fileName());
    accept();
}

void TFrmResto::BtnSupprimerClick() {
    const int i = Courant();
    if (i < 0)
        return;
    // Asked unless the general settings say not to.
    const bool demander = ParamGene->OpeConfSupp();
    if (demander &&
        !MessageDlgInfoAsk(QStringLiteral("Etes vous certain de vouloir supprimer cet enregistrement ?"),
                           QString()))
        return;
    const TLigneSauvegarde ligne = CdsSauvegarde[i];
    // The row goes only once its file is gone, so no backup file is ever left unlisted.
    QString raison;
    if (!SupprimerFichierSauvegarde(ligne.CHEMIN, ligne.NOM_FIC, &raison)) {
        MessageDlgErreur(raison);
        return;
    }
    try {
        auto db = AttacherBaseSauvegarde();
        SupprimerLigneSauvegarde(*db, ligne.ID);
        db->close();
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(e.message());
        return;
    } catch (const SecretStore::ESecretError& e) {
        MessageDlgErreur(e.message().toHtmlEscaped());
        return;
    }
    // Reached only when the file deletion succeeded and the database raised no error, so the entry
    // leaves the screen without reading the history again.
    CdsSauvegarde.removeAt(i);
    AfficherListe();
    // AfficherListe went to row 0; this returns to the place of the deletion. Of four rows,
    // deleting row 1 selects the one that followed, deleting row 3 gives min(3, 2) = 2, and
    // deleting a sole row gives -1.
    Positionner(std::min(i, int(CdsSauvegarde.size()) - 1));
}
