// The windows of the companion Brevalis_SAP: its main window and the five bases its screens derive
// from, each with a few fields of the kind its screens hold; its settings, mail templates,
// dashboard and mail to the URSSAF desk.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/ui/PlannerDatePicker.h"
#include "companion/core/MEnvoyerMail.h"
#include "companion/ui/FAjoutDataRef.h"
#include "companion/ui/FEnvoyerMailUrssaf.h"
#include "companion/ui/FHSaisieCode.h"
#include "companion/ui/FHSelection_Date.h"
#include "companion/ui/FListeDetail.h"
#include "companion/ui/FModeleMail.h"
#include "companion/ui/FParametrageSAP.h"
#include "companion/ui/FPrincipale.h"
#include "companion/ui/FSelection_Aide.h"
#include "companion/ui/FTableauDeBord.h"
#include "gallery/Galerie.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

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

namespace {

// A client registered for the immediate advance whose address URSSAF refused, and the requests of
// the last months around the gallery's day (18 March 2024), paid and in their other states.
void gsAvanceImmediate() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    SqlGalerie(QStringLiteral(
        "UPDATE OR INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, STATUT_DP, NOMNAISSANCE, NOMUSAGE, "
        "PRENOMS, "
        "DATENAISSANCE, ADRESSEMAIL, ACTIF) VALUES ('CLSAP1', '11d5c3a4-0f5e-4d7f-9a43-2b1f0c9e8a71', 'KO', "
        "'Lefèvre', 'Martin', 'Claire Anne', '1950-03-05', 'claire.lefevre@exemple', 'T') MATCHING "
        "(CLI_CODE)"));
    SqlGalerie(QStringLiteral(
        "UPDATE OR INSERT INTO SAP_INSCLI_RETOUR (CLI_CODE, ID, ORDER_ID, DATE_DDE_INSCRIPTION) "
        "VALUES ('CLSAP1', 1, 1, '2024-03-04 09:00') MATCHING (CLI_CODE, ID, ORDER_ID)"));
    struct Demande {
        int id, statut;
        const char *envoi, *virement;
        double montant;
    };
    const Demande demandes[] = {
        {901, 70, "2023-03-02", "2023-03-20", 210.50}, {902, 70, "2023-05-02", "2023-05-19", 180},
        {903, 70, "2023-09-04", "2023-09-22", 320},    {904, 70, "2023-12-01", "2023-12-18", 260.40},
        {905, 70, "2024-01-03", "2024-01-19", 295},    {906, 70, "2024-02-01", "2024-02-16", 240},
        {907, 70, "2024-03-01", "2024-03-15", 312.80}, {908, 20, "2024-03-11", nullptr, 0},
        {909, 30, "2024-03-12", nullptr, 0},           {910, 40, "2024-02-20", nullptr, 0},
        {911, 10, "2024-03-14", nullptr, 0},
    };
    for (const Demande& d : demandes)
        SqlGalerie(QStringLiteral(
                       "UPDATE OR INSERT INTO SAP_DDE_PAIEMENT (ID, ORDER_ID, CLI_CODE, NUMFACTURECLIENT, "
                       "IDDEMANDEPAIEMENT, STATUTDEMANDE, DATE_ENVOI_DEMANDE, MNTVIREMENT, DATEVIREMENT) "
                       "VALUES (%1, 1, 'CLSAP1', 'FA-GAL-%1', 'dp-gal-%1', %2, '%3', %4, %5) MATCHING (ID, "
                       "ORDER_ID)")
                       .arg(d.id)
                       .arg(d.statut)
                       .arg(QLatin1String(d.envoi))
                       .arg(d.montant)
                       .arg(d.virement ? QStringLiteral("'") + QLatin1String(d.virement) + QStringLiteral("'")
                                       : QStringLiteral("NULL")));
}

} // namespace

BRV_GALERIE(TFrmParametrageSAP, [] {
    SqlGalerie(QStringLiteral(
        "UPDATE OR INSERT INTO SERV_PERS (ID, SERV_PERS, SP_AGR_SIMPLE, SP_CONNEXION_URSSAF, "
        "CLIENT_ID) VALUES (1, 'T', 'T', 'T', '5f0c2a8e-3b1d-4e6f-9a7c-1d2e3f4a5b6c') MATCHING "
        "(ID)"));
    return std::make_unique<sap::TFrmParametrageSAP>();
});

BRV_GALERIE_PAGES(TFrmModeleMail, "TabPage", [] {
    auto w = std::make_unique<sap::TFrmModeleMail>();
    // The configuration page on the URSSAF mail, as its "Configurer" shows it.
    QObject::connect(w->TabPage, &QStackedWidget::currentChanged, w.get(), [f = w.get()](int page) {
        if (page == 1 && f->ColonneCourante().isEmpty())
            f->Configurer(QStringLiteral("BtnConfigurerUrssaf"));
    });
    return w;
});

BRV_GALERIE(TFrmTableauDeBordSAP, [] {
    gsAvanceImmediate();
    return std::make_unique<sap::TFrmTableauDeBord>();
});

BRV_GALERIE(TFrmEnvoyerMailUrssaf, [] {
    gsAvanceImmediate();
    return std::make_unique<sap::TFrmEnvoyerMailUrssaf>(QStringLiteral("CLSAP1"), sap::kObjetMailUrssaf,
                                                        sap::kTypeMailUrssaf);
});
