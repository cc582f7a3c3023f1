/*
 * Asks for one new bank name and saves it through the module given. The constructor binds the
 * single box and the module's callback, and showEvent makes sure a row is in insert before
 * anything is typed. AjouterListeBanque wraps this for a caller without a module.
 */
#include "payments/ui/FAjoutModListeBanque.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FormOpener.h"
#include "payments/core/MListeBanque.h"

#include <QPointer>
#include <QPushButton>

TFrmAjoutModListeBanque::TFrmAjoutModListeBanque(TMdListeBanque& md, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout d'une banque"), md.TblListeBanque, [&md] { md.Enregistrer(); },
          {QStringLiteral("BANQUE")}, parent),
      md_(&md) {
    setObjectName(QStringLiteral("FrmAjoutModListeBanque"));
    EdBanque = new TDBAdvEdit(this);
    EdBanque->setObjectName(kEdListeBanque);
    EdBanque->setMaxLength(30);
    EdBanque->setFixedWidth(280);
    EdBanque->setToolTip(QStringLiteral("Saisir la banque que vous souhaitez ajouter."));
    EdBanque->SetDataField(md_->Ds, QStringLiteral("BANQUE"));
    AjouterChamp(QStringLiteral("Banque *"), EdBanque);
    Terminer();
    setTabOrder(EdBanque, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(440, 190);
}

TFrmAjoutModListeBanque::~TFrmAjoutModListeBanque() {
    // The callback captures this window, so it must go before the window does.
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModListeBanque::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    // Opened without the list: the window inserts the new name itself.
    if (md_->Tbl->State() != TDataSetState::dsInsert) {
        // A dataset must be open to take an insert; one already open is left as it is.
        if (!md_->Tbl->Active())
            md_->Ouvrir();
        md_->Tbl->Insert();
    }
    EdBanque->setFocus();
}

// Neither opens nor inserts here: showEvent finds the fresh module without a row in insert and
// does both.
bool AjouterListeBanque(QWidget* parent) {
    TMdListeBanque md;
    static QPointer<TFrmAjoutModListeBanque> fenetre;
    return CreerFicheSelect(fenetre, [&] { return new TFrmAjoutModListeBanque(md, parent); }) ==
           QDialog::Accepted;
}
