#include "catalogue/ui/FListeModule.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "settings/core/MReference.h"

TFrmListeModule::TFrmListeModule(const QString& caption, TMdReference* md,
                                 std::vector<DatasetTableModel::Column> colonnes, bool raccourciSupprimer,
                                 const QMetaObject& classeEditeur, std::function<QDialog*(int mode)> editeur,
                                 QWidget* parent)
    : TFrmListeReference(caption, md->Ds, std::move(colonnes), raccourciSupprimer, parent), md_(md),
      classeEditeur_(classeEditeur), editeur_(std::move(editeur)) {
    md_->setParent(this);
    resize(620, 440);
}

void TFrmListeModule::Ouvrir() {
    md_->Ouvrir();
}

void TFrmListeModule::OuvrirEditeur(int mode) {
    // the editor's own class: the form opener looks for an open window of it
    FormOpenerDetail::creerFicheSelect(
        classeEditeur_, FrmEditeur.data(), [this, mode] { return editeur_(mode); },
        [this](QDialog* d) { FrmEditeur = d; });
}

void TFrmListeModule::Creer() {
    md_->Tbl->Insert();
    OuvrirEditeur(1);
}

void TFrmListeModule::Modifier() {
    md_->Tbl->Edit();
    OuvrirEditeur(0);
}
