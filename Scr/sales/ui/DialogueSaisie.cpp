#include "sales/ui/DialogueSaisie.h"

#include "common/core/MessageDlg.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/Bouton.h"
#include "common/ui/DateSaisie.h"
#include "common/ui/HTMLabel.h"
#include "common/ui/PlannerDatePicker.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/UPaiCom1Controles.h"
#include "settings/core/TParamGeneraux.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TDialogueSaisie::TDialogueSaisie(const Options& o, QWidget* parent) : TForm(parent) {
    setObjectName(o.nom);
    setWindowTitle(o.titre);
    if (!o.caseFermeture)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    EntreeValide([this] { BtnValiderClick(); });
    EchapFerme(Fermeture::Reject);

    entete_ = new THTMLabel(this);
    entete_->setObjectName(QString::fromLatin1(o.nomEntete));
    entete_->setHTMLText(o.entete);
    entete_->setAlignment(Qt::AlignCenter);
    entete_->setWordWrap(true);
    if (!o.libelle.isEmpty()) {
        libelle_ = new QLabel(o.libelle, this);
        libelle_->setObjectName(QString::fromLatin1(o.nomLibelle));
    }
    valider_ =
        Bouton(this, "BtnValider", QStringLiteral("Valider")).bulle(o.bulleValider).taille(110, 34).gris();
    RelierGarde(valider_, &QPushButton::clicked, this, &TDialogueSaisie::BtnValiderClick);
    if (o.annuler) {
        annuler_ = Bouton(this, "BtnAnnuler", QStringLiteral("Annuler"))
                       .bulle(o.bulleAnnuler)
                       .taille(110, 34)
                       .gris();
        connect(annuler_, &QPushButton::clicked, this, &QDialog::reject);
    }
    resize(o.largeur, 170);
}

void TDialogueSaisie::PlacerChamp(QWidget* champ) {
    champ_ = champ;
    auto* ligne = new QHBoxLayout;
    ligne->addStretch();
    if (libelle_) {
        libelle_->setBuddy(champ);
        ligne->addWidget(libelle_);
    }
    ligne->addWidget(champ);
    ligne->addStretch();
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(valider_);
    if (annuler_)
        bas->addWidget(annuler_);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 12, 16, 12);
    v->addWidget(entete_);
    v->addStretch();
    v->addLayout(ligne);
    v->addStretch();
    v->addLayout(bas);
    setTabOrder(champ, valider_);
    if (annuler_)
        setTabOrder(valider_, annuler_);
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TDialogueSaisie::showEvent(QShowEvent* e) {
    TForm::showEvent(e);
    if (!e->spontaneous() && champ_)
        champ_->setFocus();
}

void TDialogueSaisie::BtnValiderClick() {
    // A refusal keeps the dialog open, whatever was decided before.
    setResult(0);
    if (const Controle echec = Verifier()) {
        for (const QString& m : echec->messages)
            MessageDlgErreur(m);
        if (champ_)
            champ_->setFocus();
        return;
    }
    accept();
}

TAdvEdit* TDialogueSaisie::ChampTexte(const char* nom, int longueur, const QString& bulle) {
    auto* ed = new TAdvEdit(this);
    ed->setObjectName(QString::fromLatin1(nom));
    ed->setMaxLength(longueur);
    ed->setToolTip(bulle);
    ed->setMinimumWidth(180);
    return ed;
}

TPlannerDatePicker* TDialogueSaisie::ChampDate(const QString& bulle) {
    auto* p = new TPlannerDatePicker(this);
    p->setObjectName(QStringLiteral("EdDateDebut"));
    p->setMaxLength(10);
    p->setToolTip(bulle);
    p->setFixedWidth(130);
    SaisieDateControlee(p);
    return p;
}

std::optional<QDate> TDialogueSaisie::DateSaisie(TPlannerDatePicker* champ) {
    if (champ->text().trimmed().isEmpty())
        return std::nullopt;
    // Enter may come before the text was completed on leaving the field.
    const auto d = LireDateSaisie(champ->text());
    if (!d)
        ControleDate(champ->text(), champ); // tells and aborts
    champ->setText(d->toString(QStringLiteral("dd/MM/yyyy")));
    return d;
}
