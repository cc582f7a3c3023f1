#include "documents/ui/FAjoutDocument.h"

#include "common/ui/AdvEdit.h"
#include "common/ui/RadioGroup.h"
#include "common/ui/RelierGarde.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "documents/core/MDocuments.h"
#include "documents/ui/ChoixRattachement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TFrmAjoutDocument::TFrmAjoutDocument(TMdDocuments& md, QWidget* parent)
    : TFrmAjoutDocBase(QStringLiteral("Ajouter un document"), md, parent) {
    setObjectName(QStringLiteral("FrmAjoutDocument"));
    EdId = new TDBAdvEdit(this);
    EdId->setObjectName(QStringLiteral("EdId"));
    EdId->setReadOnly(true);
    EdId->setFocusPolicy(Qt::NoFocus);
    EdId->setFixedWidth(90);
    EdId->SetDataField(md_.DsDocuments, QStringLiteral("ID"));
    Rattachement = new TChoixRattachement(this, md_, QStringLiteral("Rechercher un document à rattacher"));

    AjouterLigne(QStringLiteral("Numéro"), EdId);
    AjouterLigne(QStringLiteral("Type de document"), EdTypeDoc, BtnAjoutDepense);
    AjouterLigne(QStringLiteral("Nom document *"), EdNomDoc);
    AjouterLigne(Rattachement->RgRatt);
    auto* saisie = new QWidget(this);
    saisie->setObjectName(QStringLiteral("PnlRattachement"));
    auto* ligne = new QHBoxLayout(saisie);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(Rattachement->LblRattachement);
    ligne->addWidget(Rattachement->EdRattachement);
    ligne->addWidget(Rattachement->BtnAide);
    ligne->addStretch();
    // the row keeps its height while its controls are hidden
    saisie->setMinimumHeight(30);
    AjouterLigne(saisie);
    Terminer();
    setTabOrder(EdTypeDoc, BtnAjoutDepense);
    setTabOrder(BtnAjoutDepense, EdNomDoc);
    setTabOrder(EdNomDoc, Rattachement->RgRatt->Item(0));
    setTabOrder(Rattachement->RgRatt->Item(0), Rattachement->EdRattachement);
    setTabOrder(Rattachement->EdRattachement, Rattachement->BtnAide);
    setTabOrder(Rattachement->BtnAide, BtnRepPDF);
    setTabOrder(BtnRepPDF, BtnEnregistrer);
    setTabOrder(BtnEnregistrer, BtnAnnuler);
    setTabOrder(BtnAnnuler, BtnFermer);
    resize(640, 420);
}

void TFrmAjoutDocument::showEvent(QShowEvent* e) {
    TFrmAjoutDocBase::showEvent(e);
    if (!premier_)
        return;
    premier_ = false;
    Rattachement->MontrerSaisie(false);
    Garde([this] {
        md_.OuvrirTypes();
        EdTypeDoc->RefreshList();
        md_.OuvrirParamScan();
    })();
    EdTypeDoc->setFocus();
}

void TFrmAjoutDocument::ControlerAvantEnregistrement() {
    md_.ControlerRattachement(Rattachement->Item(), false);
}
