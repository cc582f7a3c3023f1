#include "catalogue/ui/FEcoPart.h"

#include "catalogue/core/MEcoPart.h"
#include "catalogue/ui/FAjoutModEcoPart.h"
#include "common/core/MessageDlg.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FAideBase.h"

TFrmEcoPart::TFrmEcoPart(QWidget* parent) : TFrmEcoPart(new TMdEcoPart, parent) {}

TFrmEcoPart::TFrmEcoPart(TMdEcoPart* md, QWidget* parent)
    : TFrmListeModule(
          QStringLiteral("Eco-participation"), md,
          {{QStringLiteral("CODE"), QStringLiteral("Code"), Qt::AlignLeft, 140},
           {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), Qt::AlignLeft, 320},
           {QStringLiteral("MONTANT"), QStringLiteral("Montant"), Qt::AlignRight, 100}},
          true, TFrmAjoutModEcoPart::staticMetaObject, [md](int) { return new TFrmAjoutModEcoPart(md); },
          parent),
      md_(md) {
    setObjectName(QStringLiteral("FrmEcoPart"));
    resize(660, 460);
    EdRechCode = AjouterRecherche("EdRechCode", QStringLiteral("Code"), 7,
                                  QStringLiteral("Saisir le code ou une partie du code recherché"));
    EdRechLibelle = AjouterRecherche("EdRechLibelle", QStringLiteral("Libellé"), 60,
                                     QStringLiteral("Saisir le libellé ou une partie du libellé recherché"));
}

void TFrmEcoPart::Ouvrir() {
    Rechercher();
}

void TFrmEcoPart::Rechercher() {
    QStringList conditions;
    QVariantMap parametres;
    // The typed texts go in as bound patterns: a quote, % or _ is matched as itself.
    if (!EdRechCode->text().trimmed().isEmpty()) {
        conditions << ConditionMotif(QStringLiteral("CODE"), QStringLiteral("RECH_CODE"));
        parametres.insert(QStringLiteral("RECH_CODE"), MotifContient(EdRechCode->text()));
    }
    if (!EdRechLibelle->text().trimmed().isEmpty()) {
        conditions << ConditionMotif(QStringLiteral("LIBELLE"), QStringLiteral("RECH_LIB"));
        parametres.insert(QStringLiteral("RECH_LIB"), MotifContient(EdRechLibelle->text()));
    }
    md_->Filtrer(conditions, parametres);
}

void TFrmEcoPart::Modifier() {
    if (md_->Tbl->FieldByName(QStringLiteral("CODE")).AsString() == kEcoPartAucun) {
        MessageDlgErreur(QStringLiteral("Vous ne pouvez pas modifier ce code"));
        return;
    }
    TFrmListeModule::Modifier();
}

void TFrmEcoPart::Supprimer() {
    if (!ConfirmerSuppression(
            QStringLiteral("Confirmez-vous la suppression de ce code d'éco-participation ?")))
        return;
    md_->Supprimer();
}
