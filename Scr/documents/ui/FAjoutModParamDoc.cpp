#include "documents/ui/FAjoutModParamDoc.h"

#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "documents/core/MParam_Doc.h"
#include "platform/ui/FieldBinder.h"

TFrmAjoutModParamDoc::TFrmAjoutModParamDoc(TMdParamDoc* md, int mode, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Ajout / Modification type de document"), md->TblParamDoc,
          [md] { md->Enregistrer(); }, {QStringLiteral("DIF_LIB")}, parent),
      md_(md) {
    (void)mode;
    setObjectName(QStringLiteral("FrmAjoutModParamDoc"));
    EdTypDoc = new TAdvEdit(this);
    EdTypDoc->setObjectName(kEdTypDoc);
    EdTypDoc->setMaxLength(20);
    EdTypDoc->setFixedWidth(220);
    EdTypDoc->setToolTip(QStringLiteral("Saisir le type de document"));
    FieldBinder::Bind(EdTypDoc, md_->Ds, QStringLiteral("DIF_LIB"));
    AjouterChamp(QStringLiteral("Type de document *"), EdTypDoc);
    Terminer();
    // Escape closes as "Fermer" does, without the question of "Annuler".
    echapFerme_ = true;
    setTabOrder(EdTypDoc, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(440, 180);
}

TFrmAjoutModParamDoc::~TFrmAjoutModParamDoc() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModParamDoc::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    EdTypDoc->setFocus();
}
