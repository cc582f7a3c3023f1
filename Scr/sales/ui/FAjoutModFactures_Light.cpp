// The sales document editor: its construction, its set-up by type and state, its closing and its
// save.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/UPaiCom1.h"
#include "common/ui/Bouton.h"
#include "common/ui/ColorerBouton.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/HandlerGuard.h"
#include "platform/ui/DataAware.h"
#include "sales/core/EtatDocument.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/EditeurFactureEntete.h"
#include "sales/ui/EditeurFactureEtat.h"
#include "sales/ui/EditeurFactureFidelite.h"
#include "sales/ui/EditeurFactureLignes.h"
#include "sales/ui/EditeurFactureTotaux.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QVBoxLayout>

// Builds and drives the editor window of one sales document, whose rows live in the TMdFactures
// module passed in. The constructor creates the panels and buttons, wires them and ends in
// ActualiserEcran, which sets the whole window from the document's type, its mode and the state of
// its dataset, and which runs again after a successful save. The module reaches the window through
// Contexte().Editeur and calls back into it when its rows, totals or lines change. Each way out
// leads to closeEvent, where fermetureDecidee_ tells whether the question about unsaved typing is
// already settled.
QPointer<TFrmAjoutModFactures_Light> FrmAjoutModFactures_Light;

using EditeurFacture::champ;
using EditeurFacture::libelle;
using EditeurFacture::montrer;
using EditeurFacture::u;

namespace {
// Insert and edit both mean a row with typing not yet posted. The save and cancel buttons, the
// question on leaving and the deposit calculation all rest on this test.
bool enSaisie(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}
QFrame* trait(QWidget* parent) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}
} // namespace

TFrmAjoutModFactures_Light::TFrmAjoutModFactures_Light(TMdFactures& md, QWidget* parent)
    : TForm(parent), md_(&md), fidelite_(md) {
    setObjectName(QStringLiteral("FrmAjoutModFactures_Light"));
    FrmAjoutModFactures_Light = this;
    // Contexte().Editeur is given up by hand in two places: closeEvent, and the destructor for a
    // window destroyed without being closed.
    md_->Contexte().Editeur = this;
    // Escape cancels, in view mode too where the cancel button is disabled; Enter moves on in the
    // fields as Tab does, and keeps its meaning on a button and in the lines.
    EchapAppelle([this] { BtnAnnulerClick(); });
    EntreeAvance([](QWidget* focus) {
        return focus && !qobject_cast<QAbstractButton*>(focus) && !qobject_cast<QAbstractItemView*>(focus);
    });

    // The panels have to exist before the layouts, the tab order and FormCreate below, because
    // ActualiserEcran calls all of them without testing for null.
    entete_ = new TPanneauEntete(*this, this);
    lignes_ = new TPanneauLignes(*this, this);
    totaux_ = new TPanneauTotaux(*this, this);
    etatDoc_ = new TPanneauEtat(*this, this);
    fideliteDoc_ = new TPanneauFidelite(*this, this);

    BtnEnregistrer = Bouton(this, "BtnEnregistrer", u("Enregistrer"))
                         .bulle(u("Enregistrer le document"))
                         .taille(120, 34)
                         .accent();
    BtnAnnuler =
        Bouton(this, "BtnAnnuler", u("Annuler")).bulle(u("Annuler la saisie")).taille(110, 34).gris();
    BtnFermer = Bouton(this, "BtnFermer", u("Fermer")).bulle(u("Fermer la fenêtre")).taille(110, 34).gris();
    BtnFinaliser = Bouton(this, "BtnFinaliser", u("Finaliser")).taille(100, 34).gris();
    BtnImprimer = Bouton(this, "BtnImprimer", u("Imprimer")).taille(100, 34);
    ColorerBoutonSurvol(BtnImprimer, 0x9C5A18, 0x9C5A18);
    BtnApercu = Bouton(this, "BtnApercu", u("Aperçu")).taille(100, 34).gris();
    BtnEncaisser = Bouton(this, "BtnEncaisser", u("Encaisser")).taille(150, 34).gris();
    BtnAvoir = Bouton(this, "BtnAvoir", u("Avoir")).taille(90, 34).gris();
    BtnFDP_Eco_Part = Bouton(this, "BtnFDP_Eco_Part", u("Frais / Eco-part.")).taille(130, 34).gris();
    BtnFactAC = Bouton(this, "BtnFactAC", u("Acomptes client")).taille(130, 34).gris();
    BtnVisuAvoirs = Bouton(this, "BtnVisuAvoirs", u("Avoirs client")).taille(120, 34).gris();
    BtnCommentaire = Bouton(this, "BtnCommentaire", u("Commentaire"))
                         .bulle(u("Ajouter/Modifier un commentaire"))
                         .taille(120, 34)
                         .gris();
    BtnIK = Bouton(this, "BtnIK", u("Indemnités km")).taille(120, 34).gris();
    BtnContrat = Bouton(this, "BtnContrat", u("Contrat")).taille(100, 34);
    ColorerBoutonSurvol(BtnContrat, 0x9C5A18, 0x9C5A18);
    BtnTaxeSejour = Bouton(this, "BtnTaxeSejour", u("Taxe de séjour")).taille(130, 34).gris();
    // The actions of the document's state start disabled; those built are set for the document
    // (etatBoutonsActions), the others stay so until their windows come.
    for (QPushButton* b : {BtnFinaliser, BtnImprimer, BtnApercu, BtnEncaisser, BtnAvoir, BtnFDP_Eco_Part,
                           BtnFactAC, BtnVisuAvoirs, BtnIK, BtnContrat, BtnTaxeSejour})
        b->setEnabled(false);
    // The button is live only if a comment dialog has been registered by now; the click handler
    // tests again before it calls it.
    BtnCommentaire->setEnabled(static_cast<bool>(DialoguesEditeurFacture().Commentaire));

    auto* actions = new QHBoxLayout;
    for (QPushButton* b : {BtnFinaliser, BtnEncaisser, BtnAvoir, BtnFactAC, BtnVisuAvoirs, BtnFDP_Eco_Part,
                           BtnIK, BtnTaxeSejour, BtnContrat})
        actions->addWidget(b);
    actions->addStretch();
    auto* principaux = new QHBoxLayout;
    for (QPushButton* b : {BtnCommentaire, BtnApercu, BtnImprimer})
        principaux->addWidget(b);
    principaux->addStretch();
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer})
        principaux->addWidget(b);
    auto* bas = new QHBoxLayout;
    // Spare width in this row is shared 3 to 2 between etatDoc_ and totaux_. fideliteDoc_ has no
    // stretch factor and so takes no share while the others can grow.
    bas->addWidget(etatDoc_, 3);
    bas->addWidget(fideliteDoc_);
    bas->addWidget(totaux_, 2);
    auto* racine = new QVBoxLayout(this);
    racine->setContentsMargins(8, 6, 8, 6);
    racine->setSpacing(3); // the whole of an invoice within a 1024 × 600 screen
    racine->addWidget(entete_);
    racine->addWidget(trait(this));
    // The lines are the only item of the column with a stretch factor, so extra window height goes
    // to them.
    racine->addWidget(lignes_, 1);
    racine->addWidget(trait(this));
    racine->addLayout(bas);
    racine->addLayout(actions);
    racine->addLayout(principaux);
    resize(1280, 720);

    // The result is dropped here; it matters to quitterAvecModifications, which must know whether
    // the window may close.
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, [this] { BtnEnregistrerClick(); });
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnAnnulerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutModFactures_Light::BtnFermerClick);
    RelierGarde(BtnCommentaire, &QPushButton::clicked, this, [this] {
        // The row is put in edit before the dialog opens, so that a comment can be written to a
        // document at rest. From then on the document counts as being typed: leaving asks whether
        // to save it. In view mode the row is left alone.
        TSQuery& doc = md_->TblFactures();
        if (doc.State() == TDataSetState::dsBrowse && !Consultation())
            doc.Edit();
        if (const auto& commentaire = DialoguesEditeurFacture().Commentaire)
            commentaire(*md_, this);
    });

    // setTabOrder links just two widgets at a time, so the whole order is first gathered in one
    // list and then chained pair by pair from the front: a to b, then b to c. A widget added to
    // the window takes its place in the sequence only if it is put in this list or in its panel's
    // OrdreTabulation.
    QList<QWidget*> ordre;
    for (TPanneauEditeur* p : std::initializer_list<TPanneauEditeur*>{entete_, lignes_, totaux_, etatDoc_})
        ordre << p->OrdreTabulation();
    for (QPushButton* b : {BtnEnregistrer, BtnAnnuler, BtnFermer, BtnCommentaire, BtnApercu, BtnImprimer,
                           BtnFinaliser, BtnEncaisser, BtnAvoir, BtnFactAC, BtnVisuAvoirs, BtnFDP_Eco_Part,
                           BtnIK, BtnTaxeSejour, BtnContrat})
        ordre << b;
    for (int i = 1; i < ordre.size(); ++i)
        setTabOrder(ordre[i - 1], ordre[i]);
    brancherActions();
    brancherValidation();
    // Kept last: it runs ActualiserEcran, which needs every panel and button built above.
    FormCreate();
}

TFrmAjoutModFactures_Light::~TFrmAjoutModFactures_Light() {
    // Cleared only if it still points here, so that the end of this window does not unregister
    // another editor that has taken its place.
    if (md_->Contexte().Editeur == this)
        md_->Contexte().Editeur = nullptr;
}

QString TFrmAjoutModFactures_Light::TypeDocument() const {
    // The type stored in the row wins. WTypeDoc serves while the dataset is closed or DF_TYPE is
    // still empty, so the screen can be set up before the row carries its type.
    const TSQuery& doc = md_->TblFactures();
    const QString t = doc.Active() ? doc.FieldByName(QStringLiteral("DF_TYPE")).AsString() : QString();
    return t.isEmpty() ? WTypeDoc : t;
}
bool TFrmAjoutModFactures_Light::Creation() const {
    return md_->Contexte().ModeCreation;
}
bool TFrmAjoutModFactures_Light::Consultation() const {
    return md_->Contexte().ModeConsultation;
}

void TFrmAjoutModFactures_Light::FormCreate() {
    ActualiserEcran();
    AfficherHint(*this, ParamGene->AppBulleAide());
}

void TFrmAjoutModFactures_Light::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. They must not reopen the queries and redraw the fields in the middle of an entry.
    if (!e->spontaneous())
        DataAware::Guarded([this] { FormShow(); });
}

void TFrmAjoutModFactures_Light::FormShow() {
    TSQuery& entites = md_->Requete(QStringLiteral("QrAideEntite"));
    // Closing before opening makes the query run again, so each showing starts from current rows
    // instead of those left by an earlier one.
    entites.Close();
    entites.Open();
    TSQuery& contacts = md_->TblContactCli();
    contacts.Close();
    // The parameter has to be set between Close and Open, since Open runs the query with the
    // client code it finds there.
    contacts.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(champ(*md_, "CLI_CODE"));
    contacts.Open();
    md_->CdsContactCli().EmptyDataSet();
    // The tourist tax: its button, and whether the document has its row yet.
    taxeSejourAbsente_ = true;
    // For an "AV" the flag stays true without looking further. For other types it becomes false
    // only when the tax is managed, the dataset is open and it holds a row; the order of the tests
    // means IsEmpty is asked of an open dataset only.
    if (TypeDocument() != QLatin1String("AV")) {
        TSQuery& taxe = md_->TblTaxeSejour();
        taxeSejourAbsente_ = !ParamGene->GestionTs() || !taxe.Active() || taxe.IsEmpty();
    }
    totaux_->LibelleOptions();
    entete_->Afficher();
    lignes_->FormatPrix(ParamGene->Get3Dec());
    AfficherTotaux();
}

void TFrmAjoutModFactures_Light::ActualiserEcran() {
    // The order below matters. The type's presentation comes first, the mode then locks or opens
    // the panels and corrects some buttons, and the button states come last because they depend on
    // what precedes. Since this runs more than once for the same window, each step has to be
    // repeatable.
    const QString t = TypeDocument();
    const EditeurDocument::PresentationType& p = EditeurDocument::Presentation(t);
    TSQuery& doc = md_->TblFactures();
    lignes_->Colonnes(EditeurDocument::LargeursActivite(ParamEnt->Activite()));
    setWindowTitle(p.titre);
    entete_->Presenter(p);
    lignes_->Presenter(p);
    totaux_->Presenter(p);
    etatDoc_->Presenter(p);
    BtnFinaliser->setVisible(p.finaliser);
    if (p.finaliser)
        BtnFinaliser->setText(u("Valider"));
    BtnEncaisser->setVisible(p.encaisser);
    BtnEncaisser->setText(p.libelleEncaisser);
    montrer({BtnAvoir, BtnFactAC}, p.avoirEtAcomptes);
    BtnContrat->setVisible(true);
    // A tax the company does not collect has no button, on a credit note either. Decided before
    // the window first shows, so that it opens at the size of the buttons it has.
    BtnTaxeSejour->setVisible(ParamGene->GestionTs());

    // The look-up lists first, so that the lists' controls show the document's values.
    for (const char* nom : {"QrTypeRemise", "QrTypePaiement"}) {
        TSQuery& q = md_->Requete(QString::fromLatin1(nom));
        q.Close();
        q.Open();
    }
    totaux_->RafraichirListes();
    etatDoc_->RafraichirListes();

    const bool creation = Creation(), consultation = Consultation();
    // A client code made only of spaces counts as no client.
    const bool sansClient = champ(*md_, "CLI_CODE").trimmed().isEmpty();
    if (t == QLatin1String("DV") || t == QLatin1String("BC")) {
        // A quote or an order viewed is shown read-only as any document: nothing of it could be
        // saved from there.
        if (consultation) {
            BloquerSaisie();
        } else {
            if (creation || sansClient)
                entete_->AfficherSelectionDevis();
            AutoriserSaisie();
        }
        entete_->MasquerSelectionDevis();
        if (t == QLatin1String("BC"))
            entete_->SelectionDevisCommande(creation);
    } else if (t == QLatin1String("AV") || t == QLatin1String("AA")) {
        // A credit note is made from an invoice, never from a quote or an order.
        entete_->MasquerSelectionDevis();
        if (consultation) {
            BloquerSaisie();
        } else {
            // The flag is raised before the call, so a refresh of the screen during it or after a
            // later save does not start the preparation from an invoice a second time.
            if (creation && t == QLatin1String("AV") && !avoirPrepare_) {
                avoirPrepare_ = true;
                AvoirDepuisFacture();
            }
            if (!creation && sansClient)
                entete_->AfficherSelectionDevis();
            AutoriserSaisie();
            // For a credit note that already exists, these lines override the visibility the
            // presentation gave the same buttons above, so they must stay after it. BtnEncaisser
            // shows only while DF_ANNULEE is "F".
            if (!creation) {
                BtnFinaliser->show();
                BtnEncaisser->setVisible(champ(*md_, "DF_ANNULEE") == QLatin1String("F"));
                montrer({BtnAvoir, BtnFactAC}, false);
            }
        }
    } else if (creation) {
        entete_->AfficherSelectionDevis();
        AutoriserSaisie();
    } else if (consultation) {
        BloquerSaisie();
        entete_->MasquerSelectionDevis();
    } else {
        if (sansClient)
            entete_->AfficherSelectionDevis();
        AutoriserSaisie();
        entete_->MasquerSelectionDevis();
    }

    AfficherTotaux();
    // A quote's or an order's deposit follows its balance while it is being changed.
    if (ParamGene->PourcAcompte() > 0 && TypeDevisOuCommande(t) &&
        champ(*md_, "ACPT_DV_FORC") == QLatin1String("F") && !consultation && enSaisie(doc)) {
        // The deposit is a percentage of the balance, rounded to cents: 99.99 at 30 % gives
        // 29.997, stored as 30.00. A deposit whose ACPT_DV_FORC is not "F" is left as it stands,
        // and the row must already be in edit or insert, so a mere refresh never opens a document
        // for change. The field's events are detached first so that this computed value does not
        // set them off.
        const double acompte = arrondi(md_->MontantARegler() * ParamGene->PourcAcompte() / 100, 2);
        THandlerGuard garde;
        garde.DetachFieldEvents(doc.FieldByName(QStringLiteral("DF_ACOMPTE")));
        doc.FieldByName(QStringLiteral("DF_ACOMPTE")).SetAsFloat(acompte);
    }
    const TypeRemise remise = LireTypeRemise(champ(*md_, "DF_TYPE_REMISE"));
    MontrerTypeRemise(remise);
    etatDoc_->AfficherEtat();
    const bool validee = champ(*md_, "DF_VALIDE") == QLatin1String("T");
    RafraichirAcompte();
    // Both conditions are needed: a validated document that is back in edit keeps its line
    // navigation.
    if (doc.State() == TDataSetState::dsBrowse && validee)
        lignes_->NavigationInactive();
    else
        lignes_->ActiverNavigation();
    etatBoutonsDocument();
    etatBoutonsActions();
    etatBoutonsValidation();
    AfficherFidelite();
}

void TFrmAjoutModFactures_Light::RafraichirAcompte() {
    // A validated document's requested deposit is typed only when it is forced.
    const bool validee = champ(*md_, "DF_VALIDE") == QLatin1String("T");
    totaux_->ActiverAcompte(!Consultation() &&
                            (!validee || champ(*md_, "ACPT_DV_FORC") == QLatin1String("T")));
}

void TFrmAjoutModFactures_Light::AutoriserSaisie() {
    // The save and cancel buttons are not enabled here. They follow the state of the row, through
    // etatBoutonsDocument.
    entete_->Autoriser();
    totaux_->Autoriser();
    etatDoc_->Autoriser();
    lignes_->ActiverActions();
}

void TFrmAjoutModFactures_Light::BloquerSaisie() {
    entete_->Bloquer();
    totaux_->Bloquer();
    etatDoc_->Bloquer();
    lignes_->Bloquer();
    EditeurFacture::activer({BtnEnregistrer, BtnAnnuler}, false);
    // ActualiserEcran makes this button visible for every type, so the lock has to come after that
    // to hide it on an "AV".
    if (TypeDocument() == QLatin1String("AV"))
        BtnContrat->hide();
}

void TFrmAjoutModFactures_Light::etatBoutonsDocument() {
    // Save and cancel are live only with a row in edit or insert outside view mode. Once the row
    // is posted they go grey until the next change, which the module reports through
    // EtatDocumentChange.
    const bool saisie = enSaisie(md_->TblFactures()) && !Consultation();
    EditeurFacture::activer({BtnEnregistrer, BtnAnnuler}, saisie);
}

// --- what the module tells

void TFrmAjoutModFactures_Light::MontrerControle(const QString& controle) {
    // The control is found by its object name, so renaming a widget breaks the link without an
    // error: an unknown, hidden or disabled control is simply ignored.
    if (QWidget* w = findChild<QWidget*>(controle); w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

void TFrmAjoutModFactures_Light::AfficherTotaux() {
    // Requests to redraw the totals are dropped while a save is running. BtnEnregistrerClick
    // redraws them once afterwards, whether the save succeeded or not.
    if (!enregistrement_)
        totaux_->AfficherTotaux();
}

void TFrmAjoutModFactures_Light::EtatDocumentChange() {
    etatBoutonsDocument();
}

void TFrmAjoutModFactures_Light::EtatLignesChange() {
    // A disabled lines panel keeps its actions as they are; the navigation is refreshed in either
    // case.
    if (lignes_->isEnabled())
        lignes_->ActiverActions();
    lignes_->ActiverNavigation();
}

bool TFrmAjoutModFactures_Light::AutreEntite() const {
    return entete_->AutreEntite();
}

void TFrmAjoutModFactures_Light::MontrerEntite(bool autre) {
    entete_->MontrerEntite(autre);
}

void TFrmAjoutModFactures_Light::MontrerUniteFidelite(const QString& unite) {
    fidelite_.MontrerUnite(unite);
    fideliteDoc_->Afficher(fidelite_.Affichage());
}

void TFrmAjoutModFactures_Light::MontrerTypeRemise(TypeRemise type) {
    totaux_->MontrerTypeRemise(type);
}

void TFrmAjoutModFactures_Light::RecalculerFidelite() {
    CalculPointsFidelite();
}

// --- the save

bool TFrmAjoutModFactures_Light::BtnEnregistrerClick() {
    if (Consultation())
        return false;
    bool enregistre = false;
    {
        // A failure of the database is shown; the caller learns it from the result.
        const QScopedValueRollback<bool> enCours(enregistrement_, true);
        DataAware::Guarded(
            [&] { enregistre = EnregistrerDocument(*md_, etat_) == ResultatEnregistrement::Enregistre; });
    }
    if (enregistre) {
        ActualiserEcran(); // the totals with the rest
    } else {
        // A save that fails after posting leaves the row in browse with updates pending. It is put
        // back in edit, otherwise the save button would go grey and quitterAvecModifications would
        // see nothing to ask about, although the changes are not in the database.
        TSQuery& doc = md_->TblFactures();
        if (doc.Active() && doc.State() == TDataSetState::dsBrowse && !doc.IsEmpty() && doc.UpdatesPending())
            doc.Edit();
        etatBoutonsDocument();
        AfficherTotaux();
    }
    return enregistre;
}

// --- leaving

bool TFrmAjoutModFactures_Light::quitterAvecModifications() {
    // True means the window may close. With nothing being typed it is true at once. If the user
    // chooses to save, the answer is the result of the save, so a refused save keeps the window
    // open; if not, the typing is cancelled and the window may go.
    if (Consultation() || !enSaisie(md_->TblFactures()))
        return true;
    if (MessageDlgInfoAsk(u("Attention, des modifications sont en cours"),
                          u("Voulez-vous les enregistrer avant de quitter ?")))
        return BtnEnregistrerClick();
    Annuler({&md_->TblLigDF(), &md_->TblFactures()});
    return true;
}

void TFrmAjoutModFactures_Light::BtnAnnulerClick() {
    // The confirmation depends on a general setting; without it the entry is dropped at once.
    // Declining leaves both the data and the window untouched.
    if (ParamGene->ConfAnnulation() &&
        !MessageDlgInfoAsk(u("Etes-vous certain de vouloir annuler cette saisie ?"), {}))
        return;
    Annuler({&md_->TblLigDF(), &md_->TblFactures(), &md_->TblFactOpt()});
    // The question is settled, so closeEvent must not ask about saving what has just been
    // cancelled.
    fermetureDecidee_ = true;
    close();
}

void TFrmAjoutModFactures_Light::BtnFermerClick() {
    if (!quitterAvecModifications())
        return;
    fermetureDecidee_ = true;
    // The editor can be open without a list behind it, hence the test.
    if (md_->Contexte().Liste)
        md_->Contexte().Liste->MajBoutons();
    close();
}

void TFrmAjoutModFactures_Light::reject() {
    // Goes through close() so that closeEvent asks its question and does its clean-up here too.
    close();
}

void TFrmAjoutModFactures_Light::closeEvent(QCloseEvent* e) {
    // Asked only when neither button has settled the matter, as with the window's close box.
    // Ignoring the event is what keeps the window open.
    if (!fermetureDecidee_) {
        bool quitter = true;
        DataAware::Guarded([&] { quitter = quitterAvecModifications(); });
        if (!quitter) {
            e->ignore();
            return;
        }
    }
    fermetureDecidee_ = true;
    const QString numero = champ(*md_, "DF_NUM");
    // The database steps of the closing are guarded separately, so that a failure in one is shown
    // without preventing the next or the closing itself.
    DataAware::Guarded([this] { MdBaseFactDev->Coherence_Facture(); });
    md_->CdsLigFactAff().EmptyDataSet();
    md_->CdsInterventions().EmptyDataSet();
    DataAware::Guarded([this] {
        TSQuery& doc = md_->TblFactures();
        // Only a row at rest is reread; one in edit or insert is left as it is. DF_NUM and DF_TYPE
        // together are the key passed to find it again.
        if (doc.Active() && doc.State() == TDataSetState::dsBrowse)
            Refreshe(doc, {QStringLiteral("DF_NUM"), QStringLiteral("DF_TYPE")});
    });
    md_->Contexte().Editeur = nullptr;
    // The base version is named on purpose: this class's own reject() would call close() again
    // from inside the closing.
    TForm::reject();
    e->accept();
}
