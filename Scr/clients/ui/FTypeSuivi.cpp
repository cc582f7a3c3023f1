/*
 * Lists the follow-up types and enters new ones, with both windows working on one TMdTypeSuivi.
 * The list puts the module's query in insert state and then opens the entry form, which binds a
 * single edit to SUIVI and saves through the module's Enregistrer. AjouterTypeSuivi runs the same
 * form without the list, on a local module. Insert has to come before the form in both paths,
 * because the form itself never starts a new row.
 */
#include "clients/ui/FTypeSuivi.h"

#include "clients/core/MTypeSuivi.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FormOpener.h"
#include "common/ui/UPaiCom1Controles.h"
#include "platform/ui/FieldBinder.h"
#include "settings/objects/TParamGeneraux.h"

#include <QAction>
#include <QPushButton>

// Delegates so that the module exists before the base class is built: the base initialiser already
// needs md->Ds, and members are set only after it.
TFrmTypeSuivi::TFrmTypeSuivi(QWidget* parent) : TFrmTypeSuivi(new TMdTypeSuivi, parent) {}

TFrmTypeSuivi::TFrmTypeSuivi(TMdTypeSuivi* md, QWidget* parent)
    : TFrmListeReference(
          QStringLiteral("Assistance / Suivi client"), md->Ds,
          {{QStringLiteral("SUIVI"), QStringLiteral("Assistance / Suivi (libellé)"), Qt::AlignLeft, 360}},
          true, parent),
      md_(md) {
    // The window becomes the module's QObject parent, so the module is freed with it.
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmTypeSuivi"));
    resize(480, 460);
    // No type is ever modified: a double click creates one, as "Créer" does.
    BtnModifier->hide();
    // Hiding the button leaves its action alive, so the action is disabled too.
    ActModifier->setEnabled(false);
    BtnCreer->setToolTip(QStringLiteral("Créer un nouveau type d'assistance / suivi client"));
    BtnSupprimer->setToolTip(QStringLiteral("Supprimer le type d'assistance / suivi client sélectionné"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    // ParamGene may be null, in which case the help bubbles are passed as off.
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
}

void TFrmTypeSuivi::Ouvrir() {
    md_->Ouvrir();
}

void TFrmTypeSuivi::Creer() {
    md_->QrTypeSuivi->Insert();
    CreerFicheSelect(FrmAjoutModTypeSuivi, [this] { return new TFrmAjoutModTypeSuivi(md_, this); });
}

void TFrmTypeSuivi::Modifier() {
    Creer();
}

void TFrmTypeSuivi::Supprimer() {
    if (!ConfirmerSuppression(
            QStringLiteral("Confirmez-vous la suppression de ce type d'assistance et/ou suivi client ?")))
        return;
    md_->Supprimer();
}

TFrmAjoutModTypeSuivi::TFrmAjoutModTypeSuivi(TMdTypeSuivi* md, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout / Modification Assistance - Suivi Client"), md->QrTypeSuivi,
          [md] { md->Enregistrer(); }, {QStringLiteral("SUIVI")}, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmAjoutModTypeSuivi"));
    EdSuivi = new TAdvEdit(this);
    EdSuivi->setObjectName(kEdTypeSuivi);
    EdSuivi->setMaxLength(30);
    EdSuivi->setFixedWidth(280);
    EdSuivi->setToolTip(QStringLiteral("Saisir le libellé du type d'assistance / suivi client"));
    FieldBinder::Bind(EdSuivi, md_->Ds, QStringLiteral("SUIVI"));
    AjouterChamp(QStringLiteral("Assistance/Suivi *"), EdSuivi);
    Terminer();
    BtnEnregistrer->setToolTip(QStringLiteral("Enregistrer le type d'assistance / suivi client"));
    BtnAnnuler->setToolTip(QStringLiteral("Annuler la saisie"));
    BtnFermer->setToolTip(QStringLiteral("Fermer la fenêtre"));
    setTabOrder(EdSuivi, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    // The lambda holds this form, so it must not stay in the module once the form is gone; the
    // destructor clears it.
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    AfficherHint(*this, ParamGene && ParamGene->AppBulleAide());
    resize(480, 170);
}

TFrmAjoutModTypeSuivi::~TFrmAjoutModTypeSuivi() {
    // The list's module outlives the form, and a callback left in place would call into a
    // destroyed window.
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModTypeSuivi::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    EdSuivi->setFocus();
}

bool AjouterTypeSuivi(QWidget* parent) {
    TMdTypeSuivi md;
    md.Ouvrir();
    md.QrTypeSuivi->Insert();
    QPointer<TFrmAjoutModTypeSuivi> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModTypeSuivi(&md, parent); }) ==
           QDialog::Accepted;
}
