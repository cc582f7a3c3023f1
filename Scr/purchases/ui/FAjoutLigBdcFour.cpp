/*
 * Edits one line of a supplier order in a modal dialog whose fields are bound to the module's
 * CdsLigFactAff row. The caller puts that row in insert or edit first; the constructor and
 * showEvent read its state to set the price decimals, the focus and whether an article can be
 * picked. Typing reaches the row through the bound controls, and the rich designation also gets a
 * plain copy, brought up to date before a post. The module calls back through Observateurs, set at
 * construction and cleared at destruction. recue_ feeds the quantity check on saving, and
 * fermeture_ tells closeEvent that the closing question is settled.
 */
#include "purchases/ui/FAjoutLigBdcFour.h"

#include "catalogue/core/MArticles.h"
#include "catalogue/ui/FAjoutModArticles_2.h"
#include "catalogue/ui/FAjoutModUnite.h"
#include "catalogue/ui/FSelArticles.h"
#include "clients/ui/FicheClientPage.h"
#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "common/ui/UPaiCom1Controles.h"
#include "common/ui/VclDerivControles.h"
#include "payments/ui/ChampsPaiements.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataAware.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/ui/ChampsAchats.h"
#include "settings/core/AccesChamps.h"
#include "settings/objects/TParamGeneraux.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FicheClient;
using namespace ChampsAchats;

// recue_ is read before the user can touch the quantity, so the check made on saving compares with
// what had been received when the dialog opened.
TFrmAjoutLigBdcFour::TFrmAjoutLigBdcFour(TMdBdcFournisseur& md, QWidget* parent)
    : TForm(parent), md_(&md), recue_(md.QuantiteRecueLigne()) {
    setObjectName(QStringLiteral("FrmAjoutLigBdcFour"));
    setWindowTitle(QStringLiteral("Ajout / Modification d'une ligne du bon de commande"));
    // Escape takes the same way out as "Fermer": a line still in edit gets the save question
    // instead of being dropped silently.
    EchapAppelle([this] { BtnFermerClick(); });
    QWidget* p = this;
    TDataSource* ds = md_->DsLigFactAff;
    EdArtCode = saisie(p, "EdArtCode", ds, "ART_CODE", 15, TAdvEditType::etUppercase);
    EdArtCode->setPlaceholderText(QStringLiteral("Exemple 9602A"));
    EdArtCode->setFixedWidth(160);
    BtnAideArticle = BoutonOutil(p, "BtnAideArticle", QStringLiteral("..."),
                                 QStringLiteral("Rechercher un article ou une prestation"));
    BtnAjoutArticle =
        BoutonOutil(p, "BtnAjoutArticle", QStringLiteral("+"), QStringLiteral("Ajouter un article"));
    rve = new TEditeurDesignation(p);
    rve->setObjectName(QStringLiteral("rveDesignation"));
    rve->Texte()->setObjectName(QStringLiteral("rve"));
    rve->Texte()->setToolTip(QStringLiteral("Saisir le texte correspondant à la ligne du bon de commande"));
    rve->Lier(ds, QStringLiteral("ART_DESIGNATION"));
    if (ParamGene)
        rve->FixerPoliceDocument(ParamGene->FontName());
    // The filter sits on the inner text widget, the one that gets the focus events; eventFilter
    // refreshes the plain designation when it loses focus.
    rve->Texte()->installEventFilter(this);
    EdRefFournisseur = saisie(p, "EdRefFournisseur", ds, "ART_REF_FOURNISSEUR", 100);
    EdArtQte = ChampMontant(p, "EdArtQte", ds, "ARt_QTE", 9, 2, false);
    EdArtQte->setToolTip(QStringLiteral("Saisir le nombre en quantité ou heures"));
    // A new line keeps the three decimals of a price; a changed one follows the setting.
    const bool creation = md_->CdsLigFactAff->State() == TDataSetState::dsInsert;
    // The "or" binds before the "?": a new line gets 3 decimals whatever the setting, a changed
    // line gets 3 with Get3Dec on and 2 with it off or without ParamGene. The row must therefore
    // already be in insert when the dialog is built.
    EdArtPU = ChampMontant(p, "EdArtPU", ds, "ART_PU", 9,
                           creation || (ParamGene && ParamGene->Get3Dec()) ? 3 : 2, false);
    EdUnite = listeLiee(p, "EdUnite", ds, "ART_UNITE", md_->DsUnite, "CODE", "LIBELLE");
    BtnAjoutUnite = BoutonOutil(p, "BtnAjoutUnite", QStringLiteral("+"), QStringLiteral("Ajouter une unité"));
    EdTypeArt = listeLiee(p, "EdTypeArt", ds, "TYPE_ART", md_->DsTypeArt, "DIF_LIB", "DIF_LIB");
    EdTypeArt->hide();
    EdTypeRemise = listeLiee(p, "EdTypeRemise", ds, "DF_TYPE_REMISE", md_->DsTypeRemise, "DF_TYPE_REMISE",
                             "DF_REMISE_LIB");
    EdMntRemise = ChampMontant(p, "EdMntRemise", ds, "DF_REMISE", 9, 2, false);
    EdMntRemise->setToolTip(QStringLiteral(
        "Saisir la remise (en % ou €uros) , le calcul est automatique selon le type de remise sélectionné"));
    DBTMntLig = new TSDBText(p);
    DBTMntLig->setObjectName(QStringLiteral("DBTMntLig"));
    DBTMntLig->SetDataField(ds, QStringLiteral("DF_MNT_LIG"));
    DBTMntLigNet = new TSDBText(p);
    DBTMntLigNet->setObjectName(QStringLiteral("DBTMntLigNet"));
    DBTMntLigNet->SetDataField(ds, QStringLiteral("DF_MNT_LIG_TTC"));
    for (TSDBText* t : {DBTMntLig, DBTMntLigNet})
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));

    BtnNouveau = Bouton(p, "BtnNouveau", QStringLiteral("Nouvelle ligne")).taille(130, 34).gris();
    BtnEnregistrer = Bouton(p, "BtnEnregistrer", QStringLiteral("Enregistrer")).taille(130, 34).accent();
    BtnFermer = Bouton(p, "BtnFermer", QStringLiteral("Fermer")).taille(130, 34).gris();
    RelierGarde(BtnNouveau, &QPushButton::clicked, this, &TFrmAjoutLigBdcFour::BtnNouveauClick);
    RelierGarde(BtnEnregistrer, &QPushButton::clicked, this, &TFrmAjoutLigBdcFour::BtnEnregistrerClick);
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmAjoutLigBdcFour::BtnFermerClick);
    RelierGarde(BtnAideArticle, &QToolButton::clicked, this, &TFrmAjoutLigBdcFour::BtnAideArticleClick);
    RelierGarde(BtnAjoutArticle, &QToolButton::clicked, this, &TFrmAjoutLigBdcFour::BtnAjoutArticleClick);
    RelierGarde(BtnAjoutUnite, &QToolButton::clicked, this, &TFrmAjoutLigBdcFour::BtnAjoutUniteClick);
    connect(rve, &TEditeurDesignation::InsertionImageDemandee, this, [this] { insererImage(); });
    Raccourci(Qt::Key_N, Qt::ControlModifier, [this] { BtnNouveauClick(); });
    Raccourci(Qt::Key_S, Qt::ControlModifier, [this] { BtnEnregistrerClick(); });
    // Leaving the discount type is watched as well, because eventFilter may post the line at that
    // moment.
    EdTypeRemise->installEventFilter(this);

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Produit *"), ligne({EdArtCode, BtnAideArticle, BtnAjoutArticle}, true));
    f->addRow(QStringLiteral("Description *"), rve);
    f->addRow(QStringLiteral("Référence fournisseur"), EdRefFournisseur);
    f->addRow(QStringLiteral("Quantité *"), ligne({EdArtQte}, true));
    f->addRow(QStringLiteral("Prix unitaire (TTC) *"), ligne({EdArtPU}, true));
    f->addRow(QStringLiteral("Unité"), ligne({EdUnite, BtnAjoutUnite}, true));
    f->addRow(QStringLiteral("Type de remise"), ligne({EdTypeRemise}, true));
    f->addRow(QStringLiteral("Montant remise"), ligne({EdMntRemise}, true));
    f->addRow(QStringLiteral("Total TTC avant remise"), DBTMntLig);
    f->addRow(QStringLiteral("Total TTC après remise"), DBTMntLigNet);
    auto* bas = new QHBoxLayout;
    bas->addWidget(noteObligatoires(p));
    bas->addStretch();
    for (QPushButton* b : {BtnNouveau, BtnEnregistrer, BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(p);
    v->addLayout(f, 1);
    v->addLayout(bas);
    resize(860, 620);
    Tabulation({EdArtCode, BtnAideArticle, BtnAjoutArticle, rve->Texte(), EdRefFournisseur, EdArtQte, EdArtPU,
                EdUnite, BtnAjoutUnite, EdTypeRemise, EdMntRemise, BtnNouveau, BtnEnregistrer, BtnFermer});

    // Hooked up last, once the controls used by the lambdas exist. Through them the module can
    // point at a control, lock the discount amount or redraw the designation.
    ObservateursBdc& o = md_->Observateurs;
    o.MontrerControle = [this](const QString& nom) { Montrer(this, nom); };
    o.RemiseLigne = [this](bool actif) { EdMntRemise->setEnabled(actif); };
    o.ActualiserDesignation = [this] { rve->Actualiser(); };
}

TFrmAjoutLigBdcFour::~TFrmAjoutLigBdcFour() {
    // The module is borrowed and can outlive the dialog, while the lambdas hold a pointer to it:
    // one left in place would reach destroyed widgets.
    ObservateursBdc& o = md_->Observateurs;
    o.RemiseLigne = nullptr;
    o.ActualiserDesignation = nullptr;
    o.MontrerControle = nullptr;
}

void TFrmAjoutLigBdcFour::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore after minimising. Going
    // on would query again and move the focus while the user is typing.
    if (e->spontaneous())
        return;
    for (TSQuery* q : {md_->QrUnite, md_->QrTypeRemise, md_->QrTypeArt}) {
        // Closed then opened again so that the lists take in rows added since the last use;
        // RefreshList has to come after, as it fills the combos from these queries.
        q->Close();
        q->Open();
    }
    for (TSDBLookupComboBox* c : {EdUnite, EdTypeRemise, EdTypeArt})
        c->RefreshList();
    AfficherHint(*this, Bulles());
    TDataSet& l = *md_->CdsLigFactAff;
    // Type "A" means no discount, so there is no amount to type. Later changes of type come
    // through the RemiseLigne hook.
    EdMntRemise->setEnabled(TexteChamp(l, "DF_TYPE_REMISE") != QLatin1String("A"));
    if (l.State() != TDataSetState::dsInsert) {
        // A line's article never changes.
        activerArticle(false);
        rve->Texte()->setFocus();
    } else if (!md_->FournisseurAArticles()) {
        // Without any article for this supplier the line is a free one: code and picker are locked
        // and typing starts at the supplier's reference.
        activerArticle(false);
        EdRefFournisseur->setFocus();
    } else {
        activerArticle(true);
        EdArtCode->setFocus();
    }
}

// Locks the code and its picker together. The "+" button is left out on purpose of use: it stays
// available so that a supplier without articles can be given a first one.
void TFrmAjoutLigBdcFour::activerArticle(bool actif) {
    EdArtCode->setEnabled(actif);
    BtnAideArticle->setEnabled(actif);
}

// Acts on focus loss of two widgets, then hands the event on in both cases, so the normal focus
// handling still takes place. The work runs inside Guarded because an error must not escape from
// an event handler.
bool TFrmAjoutLigBdcFour::eventFilter(QObject* objet, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (rve && objet == rve->Texte())
            DataAware::Guarded([this] { ConvertirDesignationTexte(); });
        // No discount: the line is complete as it stands.
        else if (objet == EdTypeRemise && isVisible() && EnSaisie(*md_->CdsLigFactAff) &&
                 TexteChamp(*md_->CdsLigFactAff, "DF_TYPE_REMISE") == QLatin1String("A"))
            DataAware::Guarded([this] {
                // The plain designation goes in before the post, otherwise the row would be stored
                // with the text of an earlier state.
                ConvertirDesignationTexte();
                md_->CdsLigFactAff->Post();
            });
    }
    return TForm::eventFilter(objet, e);
}

// Writes the editor's content to the bound field, then copies its plain text to
// ART_DESIGNATION_TXT, the column shown in the order's grid.
void TFrmAjoutLigBdcFour::ConvertirDesignationTexte() {
    rve->Ecrire();
    TDataSet& l = *md_->CdsLigFactAff;
    const QString texte = rve->TexteBrut();
    // Nothing is written when the copy already matches, which keeps a posted row from going back
    // into edit just because the focus moved.
    if (TexteChamp(l, "ART_DESIGNATION_TXT") == texte)
        return;
    if (!EnSaisie(l))
        l.Edit();
    EcrireChamp(l, "ART_DESIGNATION_TXT", texte);
}

void TFrmAjoutLigBdcFour::BtnEnregistrerClick() {
    // Checked before anything is posted, against the quantity received at opening.
    AppliquerControle(md_->ControleQuantiteLigne(recue_), md_->Observateurs.MontrerControle);
    ConvertirDesignationTexte();
    // The row may already be posted, for instance by eventFilter after discount type "A"; there is
    // then nothing left to post.
    if (EnSaisie(*md_->CdsLigFactAff))
        md_->CdsLigFactAff->Post();
    // Set before accept so that closeEvent, if closing goes through it, does not run the question
    // again.
    fermeture_ = true;
    accept();
}

// Posts the current line and appends another in the same dialog. The bound controls follow the
// dataset to the new row, so only the state kept outside it has to be reset here.
void TFrmAjoutLigBdcFour::BtnNouveauClick() {
    ConvertirDesignationTexte();
    TDataSet& l = *md_->CdsLigFactAff;
    if (EnSaisie(l))
        l.Post();
    l.Append();
    // A line just appended has received nothing, so the figure of the previous line must not carry
    // over to its check.
    recue_ = 0;
    // The article was locked if the dialog opened on an existing line; a new line may choose one,
    // provided the supplier has articles.
    activerArticle(md_->FournisseurAArticles());
    (EdArtCode->isEnabled() ? static_cast<QWidget*>(EdArtCode) : rve->Texte())->setFocus();
}

// Settles a row still in edit: "yes" checks and posts it, "no" cancels it, and a row already
// posted raises no question. It returns true at its end, so a caller sees no true value when an
// exception cuts it short.
bool TFrmAjoutLigBdcFour::fermer() {
    TDataSet& l = *md_->CdsLigFactAff;
    if (EnSaisie(l)) {
        if (MessageDlgInfoAsk(
                QStringLiteral("Voulez-vous enregistrer votre saisie avant de fermer la fenêtre ?"),
                QString())) {
            AppliquerControle(md_->ControleQuantiteLigne(recue_), md_->Observateurs.MontrerControle);
            ConvertirDesignationTexte();
            l.Post();
        } else {
            l.Cancel();
        }
    }
    return true;
}

// An exception out of fermer skips the two lines after it, which leaves the dialog open with the
// entry intact.
void TFrmAjoutLigBdcFour::BtnFermerClick() {
    fermer();
    fermeture_ = true;
    reject();
}

void TFrmAjoutLigBdcFour::closeEvent(QCloseEvent* e) {
    if (!fermeture_) {
        // Starts as false and becomes true only if fermer reaches its end inside Guarded. A save
        // that fails therefore leaves it false, and the close is ignored.
        bool ferme = false;
        DataAware::Guarded([&] { ferme = fermer(); });
        if (!ferme) {
            e->ignore();
            return;
        }
        fermeture_ = true;
    }
    TForm::closeEvent(e);
}

// Leaving the picker without a choice returns before the row is touched, so no needless edit is
// started.
void TFrmAjoutLigBdcFour::BtnAideArticleClick() {
    const auto article = SelectionnerArticle(TexteChamp(*md_->TblBdc, "FOU_CODE"), true);
    if (!article)
        return;
    TDataSet& l = *md_->CdsLigFactAff;
    if (!EnSaisie(l))
        l.Edit();
    // The code brings the article's designation, reference and price.
    EcrireChamp(l, "ART_CODE", article->code);
    // Written after the code, so that the reference and unit of the article picked are the ones
    // that stay.
    EcrireChamp(l, "ART_REF_FOURNISSEUR", article->referenceFournisseur);
    EcrireChamp(l, "ART_UNITE", article->unite);
    // The designation changed in the dataset, not in the editor, which has to be told to show it.
    rve->Actualiser();
    EdArtQte->setFocus();
}

void TFrmAjoutLigBdcFour::BtnAjoutArticleClick() {
    {
        // The inner block ends the temporary article module and its editor before the supplier's
        // articles are looked up again. The row is inserted first because the editor works on the
        // current row.
        TMdArticles articles;
        articles.OuvrirArticles(QStringLiteral("WHERE A.ACTIF = 'T'"));
        articles.TblArticles->Insert();
        TFrmAjoutModArticles_2 editeur(articles, this, 1, TexteChamp(*md_->TblBdc, "FOU_CODE"),
                                       QStringLiteral("Biens"));
        editeur.exec();
    }
    // Asked again after the editor: a supplier that had no article may now have one, which opens
    // the code and its picker. Otherwise the focus goes to the designation.
    const bool articles = md_->FournisseurAArticles();
    activerArticle(articles);
    (articles ? static_cast<QWidget*>(EdArtCode) : rve->Texte())->setFocus();
}

void TFrmAjoutLigBdcFour::BtnAjoutUniteClick() {
    AjouterUnite(this);
    // The query is run again before the combo is refilled; without that a unit just added would
    // not be listed.
    md_->QrUnite->Close();
    md_->QrUnite->Open();
    EdUnite->RefreshList();
    EdUnite->setFocus();
}

void TFrmAjoutLigBdcFour::insererImage() {
    const QString fichier =
        QFileDialog::getOpenFileName(this, QStringLiteral("Sélection l'image à insérer"), QDir::homePath(),
                                     QStringLiteral("Images (*.png *.jpeg *.jpg *.bmp)"));
    // The path is empty when the file dialog is cancelled.
    if (!fichier.isEmpty())
        rve->InsererImage(fichier);
}

// The current row must already be in insert or edit. A rejected result does not prove that nothing
// was posted: "Fermer" can post the line and still rejects.
int SaisieLigneBdcFournisseur(TMdBdcFournisseur& md, QWidget* parent) {
    TFrmAjoutLigBdcFour dlg(md, parent);
    return dlg.exec();
}
