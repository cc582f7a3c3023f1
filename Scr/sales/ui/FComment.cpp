/*
 * Edits DF_TEXTE_LIBRE directly in the caller's document record, through a rich text editor tied
 * to it by a data source. showEvent keeps the starting text in copie_, BtnValiderClick writes the
 * editor's content to the field, and BtnAnnulerClick puts copie_ back. As there is no working copy
 * of the record, cancelling has to undo the change rather than just drop the window.
 */
#include "sales/ui/FComment.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/data/DataSource.h"
#include "sales/core/CommentaireOptions.h"
#include "sales/core/MFactures.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

TFrmComment::TFrmComment(TMdFactures& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmComment"));
    setWindowTitle(QStringLiteral("Commentaire"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    const bool consultation = md_->Contexte().ModeConsultation;
    dsFactures_ = new TDataSource(this);
    // With auto-edit off, typing can't put the record in edit while it is only being viewed.
    dsFactures_->SetAutoEdit(!consultation);
    dsFactures_->SetDataSet(&md_->TblFactures());

    rve = new TEditeurDesignation(this, {.couleurs = false, .image = false, .objets = false});
    rve->setObjectName(QStringLiteral("rve"));
    rve->Texte()->setObjectName(QStringLiteral("TexteCommentaire"));
    rve->Texte()->setToolTip(QStringLiteral("Saisir le commentaire du document"));
    rve->Lier(dsFactures_, QStringLiteral("DF_TEXTE_LIBRE"));

    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider"))
                     .bulle(QStringLiteral("Valider le commentaire"))
                     .taille(110, 34)
                     .accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                     .bulle(QStringLiteral("Annuler la saisie du commentaire"))
                     .taille(110, 34)
                     .gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer"))
                    .bulle(QStringLiteral("Fermer"))
                    .taille(110, 34)
                    .gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmComment::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmComment::BtnAnnulerClick);
    // "Fermer" keeps what was typed, as "Valider" does.
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmComment::BtnValiderClick);
    // Viewing a document changes nothing of it.
    BtnValider->setEnabled(!consultation);
    BtnAnnuler->setEnabled(!consultation);

    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(BtnValider);
    bas->addWidget(BtnAnnuler);
    bas->addWidget(BtnFermer);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 12);
    v->addWidget(rve, 1);
    v->addLayout(bas);
    resize(760, 460);
    setTabOrder(rve->Texte(), BtnValider);
    setTabOrder(BtnValider, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmComment::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    // Taken on each show that the program asks for, before the user can type. A restore by the
    // window system returns above: copying then could take the typed text as the original.
    copie_ = md_->TblFactures().FieldByName(QStringLiteral("DF_TEXTE_LIBRE")).AsString();
    rve->Texte()->setFocus();
}

void TFrmComment::BtnValiderClick() {
    if (!md_->Contexte().ModeConsultation) {
        // The field is then given its final value explicitly: toHtml() returns a page of markup
        // even for an empty document, so emptiness is tested on the document and stored as an
        // empty string.
        rve->Ecrire();
        const QString texte = rve->Texte()->document()->isEmpty() ? QString() : rve->Texte()->toHtml();
        EcrireCommentaire(md_->TblFactures(), texte);
    }
    accept();
}

// In consultation there is nothing to undo, so the window closes without a question. Otherwise a
// refusal of the question leaves it open with the text as typed.
void TFrmComment::BtnAnnulerClick() {
    if (md_->Contexte().ModeConsultation) {
        reject();
        return;
    }
    if (!MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    // What the document held when the window opened comes back, for a new document as well.
    TDataSet& doc = md_->TblFactures();
    // Two tests are needed: the new text may already be in the field, or still be only in the
    // editor. When neither holds, the record is left alone and is not put in edit for nothing.
    if (doc.FieldByName(QStringLiteral("DF_TEXTE_LIBRE")).AsString() != copie_ ||
        rve->Texte()->document()->isModified()) {
        // A browsed record must enter edit before its field can be set; one already in edit or
        // insert keeps its state.
        if (doc.State() != TDataSetState::dsEdit && doc.State() != TDataSetState::dsInsert)
            doc.Edit();
        doc.FieldByName(QStringLiteral("DF_TEXTE_LIBRE")).SetAsString(copie_);
        // Reloads the editor from the restored field, so that it no longer holds the abandoned
        // text.
        rve->Actualiser();
    }
    reject();
}

int OuvrirCommentaire(TMdFactures& md, QWidget* parent) {
    TFrmComment fenetre(md, parent);
    return fenetre.exec();
}
