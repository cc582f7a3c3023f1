#include "catalogue/ui/FAjoutModEcoPart.h"

#include "catalogue/core/MEcoPart.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "platform/ui/FieldBinder.h"

#include <QPushButton>

TFrmAjoutModEcoPart::TFrmAjoutModEcoPart(TMdEcoPart* md, QWidget* parent)
    : TFrmSaisieReference(
          QStringLiteral("Eco-Participation"), md->TblEcoPart, [md] { md->Enregistrer(); },
          {QStringLiteral("CODE")}, parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmAjoutModEcoPart"));
    const auto edit = [this](const char* nom, const char* champ, int longueur, int largeur) {
        auto* e = new TAdvEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longueur);
        e->setFixedWidth(largeur);
        FieldBinder::Bind(e, md_->Ds, QString::fromLatin1(champ));
        return e;
    };
    EdCode = edit("EdCode", "CODE", 10, 120);
    EdLibelle = edit("EdLibelle", "LIBELLE", 30, 280);
    EdMontant = edit("EdMontant", "MONTANT", 10, 100);
    EdMontant->setEditType(TAdvEditType::etFloat);
    EdMontant->NbEntiers = 6;
    EdMontant->NbDecimales = 2;
    EdMontant->setAlignment(Qt::AlignRight);
    const bool creation = md_->Tbl->State() == TDataSetState::dsInsert;
    EdCode->setEnabled(creation);
    const bool reserve =
        !creation && TMdEcoPart::Reserve(md_->Tbl->FieldByName(QStringLiteral("CODE")).AsString());
    EdLibelle->setEnabled(!reserve);
    EdMontant->setEnabled(!reserve);
    AjouterChamp(QStringLiteral("Code *"), EdCode);
    AjouterChamp(QStringLiteral("Libellé *"), EdLibelle);
    AjouterChamp(QStringLiteral("Montant *"), EdMontant);
    Terminer();
    setTabOrder(EdCode, EdLibelle);
    setTabOrder(EdLibelle, EdMontant);
    setTabOrder(EdMontant, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    md_->MontrerControle = [this](const QString& nom) { MontrerControle(nom); };
    setFixedSize(440, 230);
}

TFrmAjoutModEcoPart::~TFrmAjoutModEcoPart() {
    md_->MontrerControle = nullptr;
}

void TFrmAjoutModEcoPart::showEvent(QShowEvent* e) {
    TFrmSaisieReference::showEvent(e);
    if (EdCode->isEnabled())
        EdCode->setFocus();
    else if (EdLibelle->isEnabled())
        EdLibelle->setFocus();
    else
        BtnFermer->setFocus();
}
