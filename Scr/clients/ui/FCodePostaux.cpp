#include "clients/ui/FCodePostaux.h"

#include "clients/core/MCodePostaux.h"
#include "clients/ui/FAjoutModCP.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/FAideBase.h"
#include "common/ui/FormOpener.h"

TFrmCodePostaux::TFrmCodePostaux(QWidget* parent) : TFrmCodePostaux(new TMdCodePostaux, parent) {}

TFrmCodePostaux::TFrmCodePostaux(TMdCodePostaux* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Codes postaux"), md->DsCodePostaux,
                         {{QStringLiteral("CODE_POSTAL"), QStringLiteral("Code Postal"), Qt::AlignLeft, 110},
                          {QStringLiteral("VILLE"), QStringLiteral("Commune"), Qt::AlignLeft, 320},
                          {QStringLiteral("LIB_PAYS"), QStringLiteral("Pays"), Qt::AlignLeft, 160}},
                         true, parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmCodePostaux"));
    resize(680, 540);
    EdRechCP = AjouterRecherche("EdRechCP", QStringLiteral("Code postal"), 7,
                                QStringLiteral("Saisir le début du code postal recherché"));
    EdRechVille = AjouterRecherche("EdRechVille", QStringLiteral("Commune"), 60,
                                   QStringLiteral("Saisir la commune ou une partie de celle-ci"));
    // Tens of thousands of rows: the list waits for the typing to pause.
    DifferRecherche(200);
}

void TFrmCodePostaux::Ouvrir() {
    Rechercher();
}

void TFrmCodePostaux::Rechercher() {
    QStringList conditions;
    QVariantMap parametres;
    // The typed texts go in as bound patterns: a quote, % or _ is matched as itself.
    if (!EdRechCP->text().trimmed().isEmpty()) {
        conditions << ConditionMotif(QStringLiteral("C.CODE_POSTAL"), QStringLiteral("RECH_CP"));
        parametres.insert(QStringLiteral("RECH_CP"), MotifCommencePar(EdRechCP->text()));
    }
    if (!EdRechVille->text().trimmed().isEmpty()) {
        conditions << ConditionMotif(QStringLiteral("C.VILLE"), QStringLiteral("RECH_VILLE"));
        parametres.insert(QStringLiteral("RECH_VILLE"), MotifContient(EdRechVille->text()));
    }
    md_->Filtrer(conditions, parametres);
}

void TFrmCodePostaux::ouvrirSaisie() {
    CreerFicheSelect(FrmAjoutModCP, [this] { return new TFrmAjoutModCP(md_); });
}

void TFrmCodePostaux::Creer() {
    md_->TblCodePostaux->Insert();
    ouvrirSaisie();
}

void TFrmCodePostaux::Modifier() {
    md_->TblCodePostaux->Edit();
    ouvrirSaisie();
}

void TFrmCodePostaux::Supprimer() {
    if (!ConfirmerSuppression(QStringLiteral("Confirmez-vous la suppression de ce code postal ?")))
        return;
    md_->Supprimer();
}
