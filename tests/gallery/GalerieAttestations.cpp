// The companion's certificates and invoice detail: the window of the year with its clients to
// tick, the mails waiting and sent (list and detail), the detail of a personal-services invoice
// and its two editors, the planning's export; the first page of a certificate and of each export
// list.
#include "common/core/QrSigma.h"
#include "common/ui/RadioGroup.h"
#include "companion/core/planning/ExportPlanning.h"
#include "companion/ui/attestations/FEAttestationFiscale.h"
#include "companion/ui/attestations/FLstMailAEnvoyer.h"
#include "companion/ui/attestations/FSelAttestationFiscaleSP.h"
#include "companion/ui/facturesp/FDetailFactureSP.h"
#include "companion/ui/facturesp/FModInterSP.h"
#include "companion/ui/planning/FEExportPlanning.h"
#include "companion/ui/planning/FEListeRevue.h"
#include "companion/ui/planning/FExporterPlanning.h"
#include "companion/ui/planning/FPlanning.h"
#include "companion/ui/planning/GrillePlanning.h"
#include "gallery/Galerie.h"
#include "personalservices/core/MAttestationFiscaleSP.h"
#include "platform/report/Report.h"

#include <QTableView>
#include <QTreeWidget>

namespace {

// A worker, a service, the client C0002 with its head office and a contact with an address, an
// invoice of April 2024 settled on the 15th with its two lines and three interventions, the
// certificate mails of 2023 (two waiting, one sent), and appointments of March 2024.
void gaDonnees() {
    static bool faits = false;
    if (faits)
        return;
    faits = true;
    for (
        const char* sql : {
            "UPDATE OR INSERT INTO INTERVENANT (INT_CODE, INT_PRENOM, INT_NOM) VALUES ('INGSP1', 'Claire', "
            "'Bonnet') MATCHING (INT_CODE)",
            "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, UNIT_J_H, SAP_CODE_NATURE, "
            "SERV_PERS, ACTIF) VALUES ('GSP-AIDE', 'Aide à domicile', 'Services', 0, '010', 'T', 'T') "
            "MATCHING "
            "(ART_CODE)",
            "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, UNIT_J_H, SAP_CODE_NATURE, "
            "SERV_PERS, ACTIF) VALUES ('GSP-REP', 'Repassage', 'Services', 0, '010', 'T', 'T') MATCHING "
            "(ART_CODE)",
            "UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('C0002', "
            "'8 allée des Cerisiers', '69004', 'LYON') MATCHING (CLI_CODE)",
            "UPDATE OR INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL) VALUES ('C0002', "
            "'Jeanne Garnier', 'jeanne.garnier@exemple.fr') MATCHING (CLI_CODE, CLI_INTERLOCUTEUR)",
            "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, CLI_CODE, CLI_RAISOC, DF_VALIDE, "
            "DF_REGLEE, "
            "DF_ANNULEE, DF_DATE_REGLEE, DF_TYPE_PAIEMENT, ENTITE_RAISOC, INT_CODE, DF_TYPE_REMISE, "
            "DF_REMISE, "
            "DF_MONTANT, ID_EXERCICE, DF_DEBOURS) VALUES ('GSP-FA-01', 'FA', '2024-04-02', 'C0002', 'GARNIER "
            "Jeanne', 'T', 'T', 'F', '2024-04-15', 'CHQ', 'Atelier Lune', 'INGSP1', 'A', 0, 183.75, 1, 'F') "
            "MATCHING (DF_NUM, DF_TYPE)",
            "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_LIBCOURT, "
            "ART_DESIGNATION_TXT, ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, SERV_PERS, "
            "SP_TYPE_FACT, "
            "CODE_NATURE, TYPE_ART, UNITE) VALUES ('GSP-FA-01', 'FA', 1, 1, 'GSP-AIDE', 'Aide à domicile', "
            "'Aide à "
            "domicile', 5.5, 25, 137.5, 'P', 10, 'T', 'D', '010', 'Services', 'HR') MATCHING (DF_NUM, "
            "DF_TYPE, "
            "DF_LIG)",
            "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_LIBCOURT, "
            "ART_DESIGNATION_TXT, ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, SERV_PERS, "
            "SP_TYPE_FACT, "
            "CODE_NATURE, TYPE_ART, UNITE) VALUES ('GSP-FA-01', 'FA', 2, 2, 'GSP-REP', 'Repassage', "
            "'Repassage', "
            "3, 20, 60, 'A', 0, 'T', 'M', '010', 'Services', 'HR') MATCHING (DF_NUM, DF_TYPE, DF_LIG)",
            "DELETE FROM INTERVENTIONS WHERE DF_NUM = 'GSP-FA-01'",
            "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, CLI_CODE, DATE_PRESTA, "
            "UNIT_J_H, "
            "INT_DUREE, SP_FACTURATION_MENS) VALUES ('GSP-FA-01', 'FA', 1, 'GSP-AIDE', 'INGSP1', 'C0002', "
            "'2024-03-08', 0, 3, 'F')",
            "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, CLI_CODE, DATE_PRESTA, "
            "UNIT_J_H, "
            "INT_DUREE, SP_FACTURATION_MENS) VALUES ('GSP-FA-01', 'FA', 1, 'GSP-AIDE', 'INGSP1', 'C0002', "
            "'2024-03-15', 0, 2.5, 'F')",
            "INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, CLI_CODE, DATE_PRESTA, "
            "DATE_PRESTA_DEBUT, UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES ('GSP-FA-01', 'FA', 2, "
            "'GSP-REP', 'INGSP1', 'C0002', '2024-03-31', '2024-03-01', 0, 3, 'T')",
            "DELETE FROM SAP_ENVOI_MAIL_AF WHERE CLI_CODE IN ('C0002', 'C0004')",
            "INSERT INTO SAP_ENVOI_MAIL_AF (CLI_CODE, COURRIEL, OBJET, TEXTE_MAIL, CHEMIN_FICHIER, ANNEE_AF, "
            "NOM_CLIENT, MONTANT_CESU, MONTANT_CESU_P, SELECTION) VALUES ('C0002', "
            "'jeanne.garnier@exemple.fr', "
            "'[Atelier Lune] - Votre attestation fiscale pour l''année 2023', '<html><body><p>Bonjour "
            "GARNIER "
            "Jeanne,</p><p>Veuillez trouver ci-joint votre attestation fiscale pour l''année 2023 : les "
            "services "
            "à la personne qui vous ont été rendus s''élèvent à 1 240,00 €, dont - € réglés par chèques "
            "emploi "
            "service universels préfinancés.</p><p>Cordialement,</p><p>Claire Moreau</p></body></html>', "
            "'/home/brevalis/BRV-AE/Attestation fiscale--GARNIER Jeanne-2023.pdf', 2023, 'GARNIER Jeanne', "
            "1240, "
            "0, 'T')",
            "INSERT INTO SAP_ENVOI_MAIL_AF (CLI_CODE, COURRIEL, OBJET, TEXTE_MAIL, CHEMIN_FICHIER, ANNEE_AF, "
            "NOM_CLIENT, MONTANT_CESU, MONTANT_CESU_P, SELECTION) VALUES ('C0004', 'paul.roux@exemple.fr', "
            "'[Atelier Lune] - Votre attestation fiscale pour l''année 2023', '<p>Bonjour</p>', "
            "'/home/brevalis/BRV-AE/Attestation fiscale--ROUX Paul-2023.pdf', 2023, 'ROUX Paul', 860, 150, "
            "'F')",
            "INSERT INTO SAP_ENVOI_MAIL_AF (CLI_CODE, COURRIEL, OBJET, TEXTE_MAIL, CHEMIN_FICHIER, ANNEE_AF, "
            "DATE_ENVOI_MAIL, NOM_CLIENT, MONTANT_CESU, MONTANT_CESU_P, SELECTION) VALUES ('C0004', "
            "'roux.famille@exemple.fr', '[Atelier Lune] - Votre attestation fiscale pour l''année 2022', "
            "'<p>Bonjour</p>', '/home/brevalis/BRV-AE/Attestation fiscale--ROUX Paul-2022.pdf', 2022, "
            "'2023-01-12 09:41:07', 'ROUX Paul', 910, 0, 'F')",
        })
        SqlGalerie(QString::fromUtf8(sql));
    // the receipt of the invoice, after those the sample business holds
    SqlGalerie(QStringLiteral(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_CLI_CODE, RC_DATE, RC_MONTANT, "
        "RC_PAIEMENT, RC_REF) SELECT E.ID, COALESCE(MAX(R.ID), 0) + 1, 1, 'GSP-FA-01', 'FA', 'C0002', "
        "'2024-04-15', "
        "183.75, 'CHQ', 'Règlement GSP-FA-01' FROM EXERCICES E LEFT JOIN RECETTE R ON R.ID_EXERCICE = E.ID "
        "WHERE "
        "E.DT_DEB_EX <= '2024-04-15' AND E.DT_FIN_EX >= '2024-04-15' GROUP BY E.ID"));
    // Claire's Tuesdays and Fridays of March 2024, and a single appointment
    SqlGalerie(QStringLiteral(
        "UPDATE OR INSERT INTO PLANNING (KEY_FIELD, STARTTIME, ENDTIME, ART_CODE, ART_TARIF, INT_CODE, "
        "CLI_CODE, "
        "SUBJECT, NOTES, RECURRENCY, COLOR) VALUES ('{GSP-0001}', '2024-03-05 09:00', '2024-03-05 11:30', "
        "'GSP-AIDE', 25, 'INGSP1', 'C0002', 'AIDE A DOMICILE', 'AIDE A DOMICILE', "
        "'RRULE:FREQ=WEEKLY;UNTIL=20240331T000000;BYDAY=TU,FR', 16777215) MATCHING (KEY_FIELD)"));
    SqlGalerie(QStringLiteral(
        "UPDATE OR INSERT INTO PLANNING (KEY_FIELD, STARTTIME, ENDTIME, ART_CODE, ART_TARIF, INT_CODE, "
        "CLI_CODE, "
        "SUBJECT, NOTES, COLOR) VALUES ('{GSP-0002}', '2024-03-13 14:00', '2024-03-13 15:30', 'GSP-REP', 20, "
        "'INGSP1', 'C0004', 'REPASSAGE', 'REPASSAGE', 16777215) MATCHING (KEY_FIELD)"));
}

// Claire's March 2024 in the export's work rows.
void gaExport() {
    gaDonnees();
    PreparerExportPlanning({*PeriodeMoisExport(2024, 3), {}, QStringLiteral("INGSP1")});
}

std::unique_ptr<sap::TFrmDetailFactureSP> gaDetail() {
    gaDonnees();
    return std::make_unique<sap::TFrmDetailFactureSP>(nullptr, QStringLiteral("C0002"),
                                                      QStringLiteral("GSP-FA-01"), QStringLiteral("FA"),
                                                      QDate(2024, 4, 2), false);
}

// An editor over a detail that lives with it, on the line's first intervention.
template <class Editeur> std::unique_ptr<QWidget> gaEditeur(int ligne) {
    auto* detail = gaDetail().release();
    detail->show();
    detail->hide();
    TMdDetailFactureSP& md = detail->Donnees();
    md.TblLigneDF->Locate(QStringLiteral("DF_LIG"), ligne);
    md.Modifier();
    auto e = std::make_unique<Editeur>(md);
    detail->setParent(e.get(), Qt::Window);
    return e;
}

} // namespace

BRV_GALERIE(TFrmSelAttestationFiscaleSPSAP, [] {
    gaDonnees();
    auto w = std::make_unique<sap::TFrmSelAttestationFiscaleSP>();
    w->show();
    w->RGSelectionClient->SetItemIndex(1);
    emit w->RGSelectionClient->Click(1);
    if (QTreeWidgetItem* i = w->LstClient->topLevelItem(0))
        i->setCheckState(0, Qt::Checked);
    return w;
});
BRV_GALERIE_PAGES(TFrmLstMailAEnvoyer, "TabPage", [] {
    gaDonnees();
    return std::make_unique<sap::TFrmLstMailAEnvoyer>();
});
BRV_GALERIE_PAGES(TFrmLstAttestationMail, "TabPage", [] {
    gaDonnees();
    return std::make_unique<sap::TFrmLstAttestationMail>();
});
BRV_GALERIE(TFrmDetailFactureSPSAP, [] { return gaDetail(); });
BRV_GALERIE(TFrmModInterSPSAP, [] { return gaEditeur<sap::TFrmModInterSP>(1); });
BRV_GALERIE(TFrmModInterSP_MSAP, [] { return gaEditeur<sap::TFrmModInterSP_M>(2); });
BRV_GALERIE(TFrmExporterPlanning, [] {
    gaDonnees();
    // the planner lives with the export window
    auto* planning = new sap::TFrmPlanning;
    auto w = std::make_unique<sap::TFrmExporterPlanning>(*planning->Planning);
    planning->setParent(w.get(), Qt::Window);
    return w;
});

BRV_GALERIE_IMAGE(EAttestationFiscale, "TFrmEAttestationFiscale", [] {
    gaDonnees();
    TMdAttestationFiscaleSP md;
    md.ChargerClients(2024);
    md.Calculer(2024, {{QStringLiteral("C0002"), QStringLiteral("GARNIER Jeanne")}});
    sap::TFrmEAttestationFiscale etat(nullptr, QStringLiteral("2024"));
    return PageEtatGalerie(*etat.frxAttestationFiscales);
});
BRV_GALERIE_IMAGE(EExportPlanningPeriode, "TFrmEExportPlanning-ParPeriode", [] {
    gaExport();
    sap::TFrmEExportPlanning etat(nullptr, false, true);
    return PageEtatGalerie(*etat.frxReport);
});
BRV_GALERIE_IMAGE(EExportPlanningClient, "TFrmEExportPlanning-ParClient", [] {
    gaExport();
    sap::TFrmEExportPlanning etat(nullptr, true, false);
    return PageEtatGalerie(*etat.frxReport);
});
BRV_GALERIE_IMAGE(EListeRevue, "TFrmEListeRevue", [] {
    // the review rows the review window's gallery entry wrote
    SqlGalerie(QStringLiteral("DELETE FROM SAP_DATA_FACT_TEMP"));
    for (const char* sql : {"INSERT INTO SAP_DATA_FACT_TEMP (ART_CODE, INT_CODE, CLI_CODE, CLI_RAISOC, "
                            "DATE_PRESTA, DATE_PRESTA_DEBUT, "
                            "UNIT_J_H, INT_DUREE, TX_HORAIRE, TOTAL_TTC, SP_FACTURATION_MENS, SELECTION, "
                            "DEJA_FACTURE, ART_LIBCOURT, "
                            "INTERVENANT) VALUES ('GSP-AIDE', 'INGSP1', 'C0002', 'GARNIER Jeanne', "
                            "'2024-03-05 11:30', '2024-03-05 "
                            "09:00', 0, 2.5, 25, 62.5, 'F', 'T', 'F', 'Aide à domicile', 'Claire - Bonnet')",
                            "INSERT INTO SAP_DATA_FACT_TEMP (ART_CODE, INT_CODE, CLI_CODE, CLI_RAISOC, "
                            "DATE_PRESTA, DATE_PRESTA_DEBUT, "
                            "UNIT_J_H, INT_DUREE, TX_HORAIRE, TOTAL_TTC, SP_FACTURATION_MENS, SELECTION, "
                            "DEJA_FACTURE, ART_LIBCOURT, "
                            "INTERVENANT) VALUES ('GSP-AIDE', 'INGSP1', 'C0002', 'GARNIER Jeanne', "
                            "'2024-03-08 11:30', '2024-03-08 "
                            "09:00', 0, 2.5, 25, 62.5, 'F', 'F', 'T', 'Aide à domicile', 'Claire - Bonnet')",
                            "INSERT INTO SAP_DATA_FACT_TEMP (ART_CODE, INT_CODE, CLI_CODE, CLI_RAISOC, "
                            "DATE_PRESTA, DATE_PRESTA_DEBUT, "
                            "UNIT_J_H, INT_DUREE, TX_HORAIRE, TOTAL_TTC, SP_FACTURATION_MENS, SELECTION, "
                            "DEJA_FACTURE, ART_LIBCOURT, "
                            "INTERVENANT) VALUES ('GSP-REP', 'INGSP1', 'C0004', 'ROUX Paul', '2024-03-13 "
                            "15:30', '2024-03-13 14:00', "
                            "2, 1, 20, 20, 'F', 'T', 'F', 'Repassage', 'Claire - Bonnet')"})
        SqlGalerie(QString::fromUtf8(sql));
    sap::TFrmEListeRevue etat(nullptr, QDate(2024, 3, 1), QDate(2024, 3, 31));
    return PageEtatGalerie(*etat.frxListe);
});
