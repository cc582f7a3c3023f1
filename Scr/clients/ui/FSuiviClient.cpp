/*
 * Shows the follow-ups of the client current in the data module, edits one of them in a card, and
 * prints or mails it. The list and the card work on the same table, TblSuiviCli: the list puts it
 * in insert or edit state before running the card, whose controls are bound to that record. The
 * card then has the module save the record, or cancels the edit as it closes. Both windows
 * register themselves in the module while they live, the list through RafraichirSuivis and the
 * card through SaisieSuivi, and their destructors undo it. Printing fills the module's print
 * dataset first, and the PDF it returns may then be mailed.
 */
#include "clients/ui/FSuiviClient.h"

#include "clients/core/MClient.h"
#include "clients/ui/FTypeSuivi.h"
#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesMessagerie.h"
#include "common/ui/ActionsListe.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/FListeReference.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Dataset.h"
#include "platform/os/Clock.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FicheClient;

namespace {

// Also false while ParamGene is null, so the windows can be built before the general settings
// exist.
bool scBulles() {
    return ParamGene && ParamGene->AppBulleAide();
}

// Cuts the time to whole seconds by taking its own milliseconds away: 10:15:30.742 becomes
// 10:15:30.000.
QDateTime scMaintenant() {
    const QDateTime t = Clock::now();
    return t.addMSecs(-t.time().msec());
}

QLabel* scLibelle(QWidget* parent, const QString& texte) {
    return new QLabel(texte, parent);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The list

TFrmSuiviClient::TFrmSuiviClient(TMdClient& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmSuiviClient"));
    TDataSet& client = *md_->TblClient;
    setWindowTitle(QStringLiteral("Suivi client N°") + TexteChamp(client, "CLI_CODE") +
                   QStringLiteral(" - ") + TexteChamp(client, "CLI_RAISOC"));
    // Escape ends in the same reject() as "Fermer"; no record is being entered in this window, so
    // nothing has to be confirmed.
    EchapAppelle([this] { reject(); });

    // Each column gives the field, its heading, its alignment and its width.
    GrdSuivis = CreerGrille(this, "GrdSuivis", md_->DsSuiviCli,
                            {{QStringLiteral("CLI_SUIV_DATE_CREAT"), QStringLiteral("Création"), {}, 130},
                             {QStringLiteral("CLI_SUIV_DATE_MOD"), QStringLiteral("Modification"), {}, 130},
                             {QStringLiteral("SUIVI"), QStringLiteral("Type Suivi"), {}, 170},
                             {QStringLiteral("CLI_RESUME"), QStringLiteral("Résumé"), {}, 330},
                             {QStringLiteral("STATUT"), QStringLiteral("Statut"), {}, 110}});
    BtnCreer = Bouton(this, "BtnCreer", QStringLiteral("Créer"))
                   .bulle(QStringLiteral("Créer une nouvelle fiche de suivi (Ctrl+Inser)"))
                   .taille(100, 34);
    BtnModifier = Bouton(this, "BtnModifier", QStringLiteral("Modifier"))
                      .bulle(QStringLiteral("Modifier la fiche de suivi sélectionnée (Ctrl+M)"))
                      .taille(100, 34);
    BtnSupprimer = Bouton(this, "BtnSupprimer", QStringLiteral("Supprimer"))
                       .bulle(QStringLiteral("Supprimer la fiche de suivi sélectionnée (Ctrl+Suppr)"))
                       .taille(100, 34);
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(100, 34);
    BoutonsNavigation::Options nav;
    nav.noms = BoutonsNavigation::NomsFrancais();
    nav.bulles = BoutonsNavigation::BullesEnregistrement();
    nav.taille = {40, 34};
    // The callback lets the buttons follow the record when the user moves with the navigation bar
    // rather than in the grid.
    Navigation = BoutonsNavigation::Creer(
        this, md_->TblSuiviCli, [this] { EtatBoutons(); }, nav);
    // The dataset is handed over through a function returning the base type, hence the upcast of
    // TblSuiviCli.
    actions_ = new ActionsListe(this, [this] { return static_cast<TDataSet*>(md_->TblSuiviCli); });
    actions_->Apres = [this] { EtatBoutons(); };
    actions_->Creer([this] { BtnCreerClick(); }, BtnCreer);
    actions_->Modifier([this] { BtnModifierClick(); }, BtnModifier);
    actions_->Supprimer([this] { BtnSupprimerClick(); }, BtnSupprimer);
    actions_->DoubleClic(GrdSuivis);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);
    connect(GrdSuivis, &QTableView::clicked, this, [this] { EtatBoutons(); });

    auto* bas = new QHBoxLayout;
    Navigation.AjouterA(bas);
    bas->addStretch();
    for (QPushButton* b : {BtnCreer, BtnModifier, BtnSupprimer, BtnFermer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GrdSuivis, 1);
    layout->addLayout(bas);
    setTabOrder(GrdSuivis, BtnCreer);
    setTabOrder(BtnCreer, BtnModifier);
    setTabOrder(BtnModifier, BtnSupprimer);
    setTabOrder(BtnSupprimer, BtnFermer);
    resize(940, 520);

    // The card, when open, keeps refreshing its own buttons too.
    rafraichirAvant_ = md_->RafraichirSuivis;
    // The previous callback is saved before this assignment replaces it, then called after this
    // window's own refresh if there was one. The lambda captures this window, so it must not stay
    // in the module after the window is gone.
    md_->RafraichirSuivis = [this] {
        EtatBoutons();
        if (rafraichirAvant_)
            rafraichirAvant_();
    };
    AfficherHint(*this, scBulles());
    // The first state has to be set by hand: the other calls only come from a click, a move, an
    // action or the module's callback.
    EtatBoutons();
}

// Puts back the callback found at construction; otherwise the module would keep calling a lambda
// that points to a destroyed window. Windows chained this way must be destroyed in the reverse
// order of their creation, or an older callback would overwrite a newer one.
TFrmSuiviClient::~TFrmSuiviClient() {
    md_->RafraichirSuivis = rafraichirAvant_;
}

// Brings the navigation bar and the action buttons in line with the table together, so that
// neither shows a state the other has left.
void TFrmSuiviClient::EtatBoutons() {
    Navigation.Etat(md_->TblSuiviCli);
    actions_->Etat();
}

// The insertion comes first because the card binds its controls to the table's current record and
// expects it in entry. exec() blocks until the card closes, and the temporary card is destroyed at
// the end of the statement, which also clears SaisieSuivi.
void TFrmSuiviClient::BtnCreerClick() {
    md_->TblSuiviCli->Insert();
    TFrmAjoutModSuivi(*md_, true, this).exec();
}

// The edit state must be set before the card is shown: passing false for creation makes its first
// display stamp the modification date, which it does only on a record in edition.
void TFrmSuiviClient::BtnModifierClick() {
    md_->TblSuiviCli->Edit();
    TFrmAjoutModSuivi(*md_, false, this).exec();
}

// The question is asked only when the settings require it. If ParamGene is null or the option is
// off, the deletion goes ahead directly; a refusal returns before the module is touched.
void TFrmSuiviClient::BtnSupprimerClick() {
    if (ParamGene && ParamGene->OpeConfSupp() &&
        !MessageDlgInfoAsk(QStringLiteral("Confirmez-vous la suppression de cette fiche de suivi ?"),
                           QString()))
        return;
    md_->SupprimerSuivi();
}

// ---------------------------------------------------------------------------------------------
// The entry

TFrmAjoutModSuivi::TFrmAjoutModSuivi(TMdClient& md, bool creation, QWidget* parent)
    : TForm(parent), md_(&md), creation_(creation) {
    setObjectName(QStringLiteral("FrmAjoutModSuivi"));
    setWindowTitle(QStringLiteral("Ajout / Modification de suivi client"));
    // Escape follows the path of "Annuler", so it asks for the same confirmation before the entry
    // is dropped.
    EchapAppelle([this] { BtnAnnulerClick(); });
    dsSuivi_ = Source(this, md_->TblSuiviCli);
    // Closing and reopening runs the lookup queries again, so the lists show the types, statuses
    // and units as they are now rather than as they were when last opened. It is done before the
    // lists are bound to them.
    for (TSQuery* q : {md_->QrTypeSuivi, md_->QrStatut, md_->QrUnite}) {
        q->Close();
        q->Open();
    }
    TDataSource* dsTypes = Source(this, md_->QrTypeSuivi);
    TDataSource* dsStatuts = Source(this, md_->QrStatut);

    // Builds a framed text bound to one field of the follow-up. It reads dsSuivi_, which must
    // therefore be set before the first call.
    const auto texte = [this](const char* nom, const char* champ) {
        auto* t = new TSDBText(this);
        t->setObjectName(QString::fromLatin1(nom));
        t->setFrameShape(QFrame::StyledPanel);
        t->setMinimumWidth(150);
        t->SetDataField(dsSuivi_, QString::fromLatin1(champ));
        return t;
    };
    DBTxtNumero = texte("DBTxtNumero", "ID");
    DBTxtDateCreat = texte("DBTxtDateCreat", "CLI_SUIV_DATE_CREAT");
    DBTxtDateMod = texte("DBTxtDateMod", "CLI_SUIV_DATE_MOD");
    // The follow-up holds the ID of the chosen type, while the list shows the matching SUIVI text;
    // the status below works the same way with STATUT.
    CbTypeSuivi = listeLiee(this, "CbTypeSuivi", dsSuivi_, "CLI_TYPE_SUIVI", dsTypes, "ID", "SUIVI");
    CbTypeSuivi->setMinimumWidth(240);
    CbTypeSuivi->setToolTip(QStringLiteral("Sélectionner le type de suivi"));
    BtnAjoutTypeSuivi = BoutonOutil(this, "BtnAjoutTypeSuivi", QStringLiteral("+"),
                                    QStringLiteral("Ajouter un type de suivi"));
    CbStatut = listeLiee(this, "CbStatut", dsSuivi_, "STATUS", dsStatuts, "ID", "STATUT");
    CbStatut->setMinimumWidth(240);
    CbStatut->setToolTip(QStringLiteral("Sélectionner le statut du suivi"));
    // Five characters are just enough for hh:mm, as in 01:30. The permitted characters alone would
    // let "::::9" through, so each key also goes to HeureKey and the whole text to ControleHeure
    // when the box is left.
    EdTempsPasse = saisie(this, "EdTempsPasse", dsSuivi_, "CLI_SUIV_TPS_PASSE", 5, TAdvEditType::etValidChars,
                          QStringLiteral("0123456789:"));
    EdTempsPasse->setPlaceholderText(QStringLiteral("hh:mm"));
    EdTempsPasse->setFixedWidth(70);
    EdTempsPasse->setToolTip(QStringLiteral("Saisir le temps passé (hh:mm)"));
    EdTempsPasse->OnKeyPress = [this](QChar& key) { HeureKey(key, EdTempsPasse); };
    EdTempsPasse->OnExit = [this] { ControleHeure(EdTempsPasse->text(), EdTempsPasse); };
    EdResume = saisie(this, "EdResume", dsSuivi_, "CLI_RESUME", 60);
    EdResume->setMinimumWidth(420);
    EdResume->setToolTip(QStringLiteral("Saisir le résumé du suivi"));
    EdCommentaire = new TEditeurDesignation(this, {.couleurs = true, .image = true, .objets = false});
    EdCommentaire->setObjectName(QStringLiteral("EdCommentaire"));
    EdCommentaire->Texte()->setObjectName(QStringLiteral("RvCommentaire"));
    // The comment is bound to its field, but the handlers that save or print still call Ecrire()
    // themselves before they use the record.
    EdCommentaire->Lier(dsSuivi_, QStringLiteral("CLI_COMMENTAIRE"));

    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer la fenêtre"))
                    .taille(110, 34);
    BtnImprimer = Bouton(this, "BtnImprimer", QStringLiteral("Imprimer"))
                      .bulle(QStringLiteral("Imprimer le suivi"))
                      .taille(110, 34);
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie"))
                     .taille(110, 34);
    BtnEnregistrer = Bouton(this, "BtnEnregistrer", QStringLiteral("Enregistrer"))
                         .bulle(QStringLiteral("Enregistrer le suivi"))
                         .taille(110, 34);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutModSuivi::BtnEnregistrerClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModSuivi::BtnAnnulerClick);
    RelierGarde(BtnImprimer, &QPushButton::clicked, this, &TFrmAjoutModSuivi::BtnImprimerClick);
    RelierGarde(BtnAjoutTypeSuivi, &QToolButton::clicked, this, &TFrmAjoutModSuivi::BtnAjoutTypeSuiviClick);
    connect(BtnFermer, &QPushButton::clicked, this, &QDialog::reject);

    auto* grille = new QGridLayout;
    // l is the current row of the grid. The last widget placed on a row advances it with l++, so
    // moving or adding a line here shifts everything after it. For instance the number takes row
    // 0, and both dates share row 1.
    int l = 0;
    grille->addWidget(scLibelle(this, QStringLiteral("Numéro de suivi")), l, 0);
    grille->addWidget(DBTxtNumero, l++, 1);
    grille->addWidget(scLibelle(this, QStringLiteral("Date de création")), l, 0);
    grille->addWidget(DBTxtDateCreat, l, 1);
    grille->addWidget(scLibelle(this, QStringLiteral("Date de modification")), l, 2);
    grille->addWidget(DBTxtDateMod, l++, 3);
    grille->addWidget(scLibelle(this, QStringLiteral("Type de suivi *")), l, 0);
    grille->addLayout(ligne({CbTypeSuivi, BtnAjoutTypeSuivi}, true), l, 1);
    grille->addWidget(scLibelle(this, QStringLiteral("Statut *")), l, 2);
    grille->addWidget(CbStatut, l++, 3);
    grille->addWidget(scLibelle(this, QStringLiteral("Temps passé")), l, 0);
    grille->addWidget(EdTempsPasse, l++, 1, Qt::AlignLeft);
    grille->addWidget(scLibelle(this, QStringLiteral("Résumé")), l, 0);
    // Spans columns 1 to 3, the width taken by two label and value pairs on the rows above.
    grille->addWidget(EdResume, l++, 1, 1, 3);
    grille->setColumnStretch(3, 1);
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(this));
    bas->addStretch();
    for (QPushButton* b : {BtnFermer, BtnImprimer, BtnAnnuler, BtnEnregistrer})
        bas->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grille);
    layout->addWidget(scLibelle(this, QStringLiteral("Commentaire *")));
    layout->addWidget(EdCommentaire, 1);
    layout->addLayout(bas);

    setTabOrder(CbTypeSuivi, BtnAjoutTypeSuivi);
    setTabOrder(BtnAjoutTypeSuivi, CbStatut);
    setTabOrder(CbStatut, EdTempsPasse);
    setTabOrder(EdTempsPasse, EdResume);
    // The focus goes to the inner text of the comment editor, not to its frame. After it comes
    // "Enregistrer", so the keyboard order of the buttons is the reverse of their order on screen.
    setTabOrder(EdResume, EdCommentaire->Texte());
    setTabOrder(EdCommentaire->Texte(), BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnImprimer);
    setTabOrder(BtnImprimer, BtnFermer);
    resize(860, 640);
    // From here the module can reach the card through IFenetreClient. The controls already exist
    // and have their object names, which MontrerControle needs to find them.
    md_->SaisieSuivi = this;
    AfficherHint(*this, scBulles());
}

// Clears the pointer only if it still designates this card, so another card registered in the
// meantime keeps its place.
TFrmAjoutModSuivi::~TFrmAjoutModSuivi() {
    if (md_->SaisieSuivi == this)
        md_->SaisieSuivi = nullptr;
}

// The control is looked up by object name among the children, so renaming one in the constructor
// breaks the link with whoever asks for it. An unknown name does nothing, and the page is ignored
// because the card has no pages.
void TFrmAjoutModSuivi::MontrerControle(const QString&, const QString& controle) {
    if (auto* w = findChild<QWidget*>(controle))
        w->setFocus();
}

void TFrmAjoutModSuivi::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (montre_)
        return;
    // Qt sends a show event each time the window is shown again; the flag keeps the stamp and the
    // initial focus to the first one.
    montre_ = true;
    // The modification date is written when the card opens, not when it is saved. It belongs to
    // the pending edit, so cancelling the card drops it as well. A creation is left out.
    if (!creation_ && EnEdition(md_->TblSuiviCli))
        EcrireChamp(*md_->TblSuiviCli, "CLI_SUIV_DATE_MOD", scMaintenant());
    CbTypeSuivi->setFocus();
}

// Ecrire() has to come first, so that the comment typed in the editor is in the record when the
// module saves it. accept() is reached only if the save returns normally; an exception leaves the
// card open with the entry on screen.
void TFrmAjoutModSuivi::BtnEnregistrerClick() {
    EdCommentaire->Ecrire();
    md_->EnregistrerSuivi();
    accept();
}

void TFrmAjoutModSuivi::BtnAnnulerClick() {
    if (AnnulationConfirmee())
        reject();
}

// accept(), reject() and the window's close box all end here in a QDialog, which makes it the one
// place to undo an unsaved entry. Any result other than Accepted cancels the pending insertion or
// edit before the dialog finishes, so the list gets back a table no longer in entry.
void TFrmAjoutModSuivi::done(int r) {
    if (r != QDialog::Accepted && EnEdition(md_->TblSuiviCli))
        md_->TblSuiviCli->Cancel();
    TForm::done(r);
}

// The query is run again before RefreshList(), since the list can only show a new type once the
// query has read it. This happens whatever the outcome of the type window.
void TFrmAjoutModSuivi::BtnAjoutTypeSuiviClick() {
    AjouterTypeSuivi(this);
    md_->QrTypeSuivi->Close();
    md_->QrTypeSuivi->Open();
    CbTypeSuivi->RefreshList();
    CbTypeSuivi->setFocus();
}

// Moves the typed comment into the record so that the print includes it, without saving the
// follow-up or closing the card.
void TFrmAjoutModSuivi::BtnImprimerClick() {
    EdCommentaire->Ecrire();
    ImprimerSuiviClient(this, *md_);
}

// ---------------------------------------------------------------------------------------------
// The report's title and the print

TFrmNomRapport::TFrmNomRapport(QWidget* parent) : TForm(parent) {
    setObjectName(QStringLiteral("FrmNomRapport"));
    setWindowTitle(QStringLiteral("Saisir le titre du rapport"));
    EchapFerme(Fermeture::Reject);
    EntreeValide([this] { BtnValiderClick(); });
    EdTitre = new TAdvEdit(this);
    EdTitre->setObjectName(QStringLiteral("EdTitre"));
    // Twenty characters is exactly the length of the example below, "Rapport d'assistance".
    EdTitre->setMaxLength(20);
    EdTitre->setPlaceholderText(QStringLiteral("ex : Rapport d'assistance"));
    EdTitre->setToolTip(QStringLiteral("Saisir le titre du rapport"));
    EdTitre->setMinimumWidth(240);
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider le titre du rapport"))
                     .taille(110, 34)
                     .gris();
    connect(BtnValider, &QPushButton::clicked, this, &TFrmNomRapport::BtnValiderClick);
    auto* layout = new QVBoxLayout(this);
    auto* haut = new QHBoxLayout;
    haut->addWidget(scLibelle(this, QStringLiteral("Titre du rapport")));
    haut->addWidget(EdTitre, 1);
    layout->addLayout(haut);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    layout->addLayout(bas);
    setTabOrder(EdTitre, BtnValider);
    resize(420, 110);
    AfficherHint(*this, scBulles());
}

// A title made only of spaces counts as empty. The trimming serves this test alone: the text read
// by the caller keeps its outer spaces.
void TFrmNomRapport::BtnValiderClick() {
    if (EdTitre->text().trimmed().isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Le titre du rapport est <B> obigatoire </B>, veuillez vérifier votre saisie"));
        EdTitre->setFocus();
        return;
    }
    accept();
}

bool SaisirTitreRapport(QString& titre, QWidget* parent) {
    TFrmNomRapport fenetre(parent);
    // The window is a local object, so its title box can still be read after exec() has returned.
    // Without validation the caller's string is emptied, whatever it held before.
    const bool valide = fenetre.exec() == QDialog::Accepted;
    titre = valide ? fenetre.EdTitre->text() : QString();
    return valide;
}

void ImprimerSuiviClient(QWidget* parent, TMdClient& md) {
    QString titre;
    SaisirTitreRapport(titre, parent);
    // Must come before the print, which reads CdsImpSuivi.
    md.RemplirImpSuivi();
    // A follow-up never saved has no number yet: 0 names its PDF and its mail.
    const int numero = md.TblSuiviCli->FieldByName(QStringLiteral("ID")).AsInteger();
    const QString code = TexteChamp(*md.TblClient, "CLI_CODE");
    const std::optional<TSortieRelationClient> sortie = ImprimerRelationClient(
        parent, TEtatRelationClient{QStringLiteral("RI"), md.CdsImpSuivi, titre, code, numero});
    // The work ends here when the print returned no result or when no mail was requested.
    if (!sortie || !sortie->EnvoiMail)
        return;
    QStringList adresses;
    TDataSet& mails = *md.QrClientMail;
    // Goes back to the first contact because the cursor may be anywhere, and leaves the query at
    // its end. Blank addresses are skipped, so a contact without one does not leave an empty
    // recipient.
    for (mails.First(); !mails.Eof(); mails.Next()) {
        const QString a = TexteChamp(mails, "CLI_MAIL").trimmed();
        if (!a.isEmpty())
            adresses << a;
    }
    // By this point the print step is over; only the mail is given up.
    if (adresses.isEmpty()) {
        MessageDlgErreur(
            QStringLiteral("Aucun contact avec une adresse mail renseignée existe pour ce client, "
                           "envoi de la facture par mail impossible !"));
        return;
    }
    MailSortant mail;
    // One mail goes to all the contacts, their addresses separated by semicolons. The subject ends
    // with the number: follow-up 12 gives "Assistance N°12".
    mail.destinataires = adresses.join(QLatin1Char(';'));
    mail.sujet = QStringLiteral("[") + ParamEnt->EntRaisoc() + QStringLiteral("] - Assistance N°") +
                 QString::number(numero);
    mail.document = sortie->Pdf;
    ServicesMessagerie().EnvoyerMail(mail);
}
