// The windows of the companion Brevalis_SAP: its main window and the five bases its screens derive
// from, each with a few fields of the kind its screens hold.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/ui/FAjoutDataRef.h"
#include "companion/ui/FHSaisieCode.h"
#include "companion/ui/FHSelection_Date.h"
#include "companion/ui/FListeDetail.h"
#include "companion/ui/FPrincipale.h"
#include "companion/ui/FSelection_Aide.h"
#include "gallery/Galerie.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

QLineEdit* gsChamp(QWidget* parent, const char* nom, const char* texte) {
    auto* e = new QLineEdit(QString::fromUtf8(texte), parent);
    e->setObjectName(QLatin1String(nom));
    return e;
}

} // namespace

BRV_GALERIE(TFrmPrincipaleSAP, [] { return std::make_unique<sap::TFrmPrincipale>(); });

BRV_GALERIE(TFrmAjoutDataRef, [] {
    auto w = std::make_unique<sap::TFrmAjoutDataRef>();
    w->Titre(QStringLiteral("Modèle de mail"));
    auto* f = new QFormLayout(w->Contenu());
    f->setContentsMargins(20, 20, 20, 20);
    f->addRow(QStringLiteral("Libellé *"),
              gsChamp(w->Contenu(), "EdtLibelle", "Envoi de l'attestation fiscale"));
    f->addRow(QStringLiteral("Objet *"), gsChamp(w->Contenu(), "EdtObjet", "Votre attestation fiscale 2023"));
    auto* corps = new QPlainTextEdit(QStringLiteral("Bonjour,\n\nVeuillez trouver ci-joint votre attestation "
                                                    "fiscale.\n\nCordialement"),
                                     w->Contenu());
    corps->setObjectName(QStringLiteral("MemoCorps"));
    f->addRow(QStringLiteral("Message"), corps);
    return w;
});

BRV_GALERIE(TFrmHSaisieCode, [] {
    auto w = std::make_unique<sap::TFrmHSaisieCode>();
    w->Titre(QStringLiteral("N° de facture"));
    auto* f = new QFormLayout(w->Contenu());
    f->setContentsMargins(20, 20, 20, 20);
    f->addRow(QStringLiteral("Numéro *"), gsChamp(w->Contenu(), "EdtCode", "FA-2024-00012"));
    return w;
});

BRV_GALERIE(TFrmHSelection_Date, [] {
    auto w = std::make_unique<sap::TFrmHSelection_Date>();
    w->Titre(QStringLiteral("Période à facturer"));
    auto* f = new QFormLayout(w->Contenu());
    f->setContentsMargins(20, 20, 20, 20);
    auto* du = new TPlannerDatePicker(w->Contenu());
    du->setObjectName(QStringLiteral("EdtDateDebut"));
    du->setDate(QDate(2024, 3, 1));
    auto* au = new TPlannerDatePicker(w->Contenu());
    au->setObjectName(QStringLiteral("EdtDateFin"));
    au->setDate(QDate(2024, 3, 31));
    f->addRow(QStringLiteral("Du"), du);
    f->addRow(QStringLiteral("Au"), au);
    return w;
});

BRV_GALERIE_PAGES(TFrmListeDetail, "TabPage", [] {
    auto w = std::make_unique<sap::TFrmListeDetail>();
    w->Titre(QStringLiteral("Statuts des demandes de paiement"));
    auto* q = new TSQuery(w.get());
    q->SetSQL(QStringLiteral(
        "SELECT STATUT, LIBELLE_STATUT AS LIBELLE FROM SAP_REF_STATUT_DDE_PAIEMENT ORDER BY STATUT"));
    auto* ds = new TSDataSource(w.get());
    ds->SetDataSet(q);
    q->Open();
    w->Liste(q, ds,
             {{QStringLiteral("STATUT"), QStringLiteral("Statut"), {}, 80},
              {QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), {}, 400}});
    auto* f = new QFormLayout(w->Detail());
    f->setContentsMargins(20, 20, 20, 20);
    f->addRow(QStringLiteral("Statut *"), gsChamp(w->Detail(), "EdtStatut", "70"));
    f->addRow(QStringLiteral("Libellé *"), gsChamp(w->Detail(), "EdtLibelle", "Payée"));
    return w;
});

BRV_GALERIE(TFrmSelection_Aide, [] {
    auto w = std::make_unique<sap::TFrmSelection_Aide>();
    w->Titre(QStringLiteral("Sélection d'un client"));
    w->QrSelect->SetSQL(QStringLiteral("SELECT CLI_CODE, CLI_RAISOC FROM CLIENT ORDER BY CLI_RAISOC"));
    w->QrSelect->Open();
    w->Colonnes({{QStringLiteral("CLI_CODE"), QStringLiteral("Code"), {}, 100},
                 {QStringLiteral("CLI_RAISOC"), QStringLiteral("Nom"), {}, 400}});
    w->ActionMajBoutons();
    return w;
});
