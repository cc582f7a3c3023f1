#include "documents/ui/FParam_Doc.h"

#include "common/core/QrSigma.h"
#include "common/ui/FormOpener.h"
#include "documents/core/MParam_Doc.h"
#include "documents/ui/FAjoutModParamDoc.h"

#include <QAction>
#include <QEvent>
#include <QPushButton>
#include <QTableView>

TFrmParam_Doc::TFrmParam_Doc(QWidget* parent) : TFrmParam_Doc(new TMdParamDoc, parent) {}

TFrmParam_Doc::TFrmParam_Doc(TMdParamDoc* md, QWidget* parent)
    : TFrmListeReference(QStringLiteral("Paramétrage - Type de documents"), md->Ds,
                         {{QStringLiteral("DIF_LIB"), QStringLiteral("Type de document"), {}, 300}}, true,
                         parent),
      md_(md) {
    md_->setParent(this);
    setObjectName(QStringLiteral("FrmParam_Doc"));
    DBGrid1->setObjectName(QStringLiteral("DbgTypDep"));
    BtnCreer->setObjectName(QStringLiteral("BtnNouveau"));
    // A type is its name: renaming one would cut it from the attachments that copied it.
    BtnModifier->setVisible(false);
    ActModifier->setEnabled(false);
    connect(ActModifier, &QAction::changed, this, [this] {
        if (ActModifier->isEnabled())
            ActModifier->setEnabled(false);
    });
    // A double click creates, on a list with rows too (this filter runs before the list's own).
    DBGrid1->viewport()->installEventFilter(this);
    resize(440, 440);
}

bool TFrmParam_Doc::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DBGrid1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        ActCreer->trigger();
        return true;
    }
    return TFrmListeReference::eventFilter(watched, e);
}

void TFrmParam_Doc::Ouvrir() {
    md_->Ouvrir();
}

void TFrmParam_Doc::Creer() {
    md_->TblParamDoc->Insert();
    CreerFicheSelect(FrmAjoutModParamDoc, [this] { return new TFrmAjoutModParamDoc(md_, 1); });
}

void TFrmParam_Doc::Supprimer() {
    if (!ConfirmerSuppression(
            QStringLiteral("Confirmez-vous la suppression du type document sélectionné dans le tableau ?")))
        return;
    md_->Supprimer();
}
