#include "companion/ui/urssaf/FAjoutCommune.h"

#include "clients/ui/FicheClientPage.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/ui/AdvEdit.h"
#include "common/ui/RelierGarde.h"
#include "companion/core/urssaf/MAjoutCommune.h"
#include "companion/core/urssaf/MInscrireClient.h"

#include <QAction>
#include <QFormLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

using namespace FicheClient;

namespace sap {

TFrmAjoutCommune::TFrmAjoutCommune(TMdInscrireClient& inscription, QWidget* parent)
    : TFrmAjoutDataRef(parent), md_(new TMdAjoutCommune(this)), inscription_(inscription) {
    setObjectName(QStringLiteral("FrmAjoutCommune"));
    Titre(QStringLiteral("Création  commune de naissance"));
    setWindowTitle(QStringLiteral("Création d'une commune de naissance absente du référentiel"));
    QWidget* p = Contenu();
    auto* corps = new QVBoxLayout(p);
    corps->setContentsMargins(20, 16, 20, 16);
    auto* f = new QFormLayout;
    EdCodeInsee = saisie(p, "EdCodeInsee", md_->DsSAPCommune, "CODE", 5, TAdvEditType::etUppercase);
    EdCodeInsee->setToolTip(
        QStringLiteral("Saisir le code INSEE de la commune (ce code doit comporter 5 caractères)"));
    EdCodeInsee->setFixedWidth(90);
    EdCodePostal = saisie(p, "EdCodePostal", md_->DsSAPCommune, "CODE_POSTAL", 5, TAdvEditType::etValidChars,
                          QStringLiteral("0123456789"));
    EdCodePostal->setToolTip(
        QStringLiteral("Saisir le code postal de la commune (ce code doit comporter 5 caractères)"));
    EdCodePostal->setFixedWidth(90);
    EdSAPCommune =
        saisie(p, "EdSAPCommune", md_->DsSAPCommune, "LIBELLE_COMMUNE", 64, TAdvEditType::etUppercase);
    EdSAPCommune->setToolTip(QStringLiteral("Saisir le libellé de la commune"));
    f->addRow(QStringLiteral("Code INSEE *"), EdCodeInsee);
    f->addRow(QStringLiteral("Code Postal *"), EdCodePostal);
    f->addRow(QStringLiteral("Libellé commune *"), EdSAPCommune);
    corps->addLayout(f);
    auto* note = new QLabel(QStringLiteral("* Champs obligatoires"), p);
    note->setObjectName(QStringLiteral("LblChampOblig"));
    corps->addWidget(note);
    corps->addStretch();
    md_->Focus = [this](const QString& controle) {
        if (auto* w = findChild<QWidget*>(controle))
            QTimer::singleShot(0, w, [w] { w->setFocus(); });
    };
    RelierGarde(ActAnnuler, &QAction::triggered, this, [this] { ActAnnulerExecute(); });
    setTabOrder(EdCodeInsee, EdCodePostal);
    setTabOrder(EdCodePostal, EdSAPCommune);
    md_->Nouvelle();
    EdCodeInsee->setFocus();
    resize(560, 320);
}

void TFrmAjoutCommune::ActSauvegarderExecute() {
    TFrmAjoutDataRef::ActSauvegarderExecute();
    md_->TblSAPCommune->UpdateRecord();
    md_->Poster();
    if (MessageDlgInfoAsk(
            QStringLiteral("Voulez-vous affecter la commune de naissance à votre client particulier ?"),
            QString()))
        md_->AffecterAuClient(inscription_);
    accept();
}

void TFrmAjoutCommune::ActAnnulerExecute() {
    if (!MessageDlgInfoAsk(QStringLiteral("Voulez-vous annuler votre saisie ?"), QString()))
        return;
    md_->Abandonner();
    reject();
}

} // namespace sap
