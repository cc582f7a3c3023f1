#include "purchases/ui/FCommentBdCFou.h"

#include "common/core/AccesChamps.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/Bouton.h"
#include "common/ui/EditeurDesignation.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "purchases/core/MBdcFournisseur.h"
#include "purchases/ui/ChampsAchats.h"
#include "settings/core/AccesChamps.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTextEdit>
#include <QVBoxLayout>

TFrmCommentBdCFou::TFrmCommentBdCFou(TMdBdcFournisseur& md, QWidget* parent) : TForm(parent), md_(&md) {
    setObjectName(QStringLiteral("FrmCommentBdCFou"));
    setWindowTitle(QStringLiteral("Commentaire"));
    EchapAppelle([this] { BtnAnnulerClick(); });
    rve = new TEditeurDesignation(this, {.couleurs = true, .image = false, .objets = true});
    rve->setObjectName(QStringLiteral("rveCommentaire"));
    rve->Texte()->setObjectName(QStringLiteral("rve"));
    rve->Texte()->setToolTip(QStringLiteral("Saisir le commentaire du bon de commande"));
    rve->Lier(md_->DsBdc, QStringLiteral("DF_TEXTE_LIBRE"));
    BtnValider = Bouton(this, "BtnValider", QStringLiteral("Valider")).taille(110, 34).accent();
    BtnAnnuler = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler")).taille(110, 34).gris();
    BtnFermer = Bouton(this, "BtnFermer", QStringLiteral("Fermer")).taille(110, 34).gris();
    RelierGarde(BtnValider, &QPushButton::clicked, this, &TFrmCommentBdCFou::BtnValiderClick);
    RelierGarde(BtnAnnuler, &QPushButton::clicked, this, &TFrmCommentBdCFou::BtnAnnulerClick);
    // "Fermer" keeps what was typed, as "Valider" does.
    RelierGarde(BtnFermer, &QPushButton::clicked, this, &TFrmCommentBdCFou::BtnValiderClick);
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    for (QPushButton* b : {BtnValider, BtnAnnuler, BtnFermer})
        bas->addWidget(b);
    auto* v = new QVBoxLayout(this);
    v->addWidget(rve, 1);
    v->addLayout(bas);
    resize(760, 460);
    ChampsAchats::Tabulation({rve->Texte(), BtnValider, BtnAnnuler, BtnFermer});
    AfficherHint(*this, ChampsAchats::Bulles());
}

void TFrmCommentBdCFou::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (e->spontaneous())
        return;
    copie_ = TexteChamp(*md_->TblBdc, "DF_TEXTE_LIBRE");
    rve->Texte()->setFocus();
}

void TFrmCommentBdCFou::BtnValiderClick() {
    rve->Ecrire();
    accept();
}

void TFrmCommentBdCFou::BtnAnnulerClick() {
    if (!MessageDlgInfoAsk(QStringLiteral("Etes-vous certain de vouloir annuler cette saisie ?"), QString()))
        return;
    // A new order keeps what was typed; one being changed gets its comment back.
    TDataSet& b = *md_->TblBdc;
    if (b.State() == TDataSetState::dsEdit) {
        EcrireChamp(b, "DF_TEXTE_LIBRE", copie_);
        rve->Actualiser();
    }
    reject();
}
