// The layouts of the documents that are not quotes, orders or invoices: page 1 of each as poppler
// draws its PDF, in colour and in black and white.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/BasePrincipale.h"
#include "gallery/Galerie.h"
#include "platform/report/Report.h"
#include "printing/other/FEBdCFournisseur.h"
#include "printing/other/FEFactureAE5.h"
#include "printing/other/FEFacturesAV.h"
#include "printing/other/FEFactures_AC.h"
#include "printing/other/FEFacturesAA.h"
#include "printing/other/SortiesAutresDocuments.h"
#include "platform/data/ClientDataSet.h"
#include "printing/other/SortiesBdcFournisseur.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"

#include <QScopeGuard>

namespace {

void gaeSql(const char* sql) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QString::fromUtf8(sql));
    q.ExecSQL();
}

// A supplier order of three lines, one of them with its own discount, a global discount of 5 %
// and a delivery address; made once.
const QString kGaeBdc = QStringLiteral("GAL-CF-00012");
void gaeCommande() {
    static bool faite = false;
    if (faite)
        return;
    faite = true;
    for (const char* sql : {
             "UPDATE OR INSERT INTO FOURNISSEUR (FOU_CODE, COD_CIV, FOU_RAISOC, DF_TYPE_PAIEMENT, NUM_CLIENT) "
             "VALUES ('GALF01', 'SARL', 'Bois et Vernis du Rhône', 'CB', 'CL-4471') MATCHING (FOU_CODE)",
             "UPDATE OR INSERT INTO FOU_BDC (DF_NUM, DF_TYPE, DF_DATE, FOU_CODE, COD_CIV, FOU_RAISOC, FOU_ADR1, "
             "FOU_CP, FOU_VILLE, FOU_PAYS, DF_REF, DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, BDC_LIV, DF_ANNULEE, "
             "DF_CONFIRME, DF_RECEP_PART, DF_RECEP_TOT, DF_REGLEE) VALUES ('GAL-CF-00012', 'CF', "
             "'2024-03-18', 'GALF01', 'SARL', 'Bois et Vernis du Rhône', '14 quai Perrache', '69002', 'LYON', "
             "'France', 'Réassort de printemps', 'P', 5, 0, 'E', 'F', 'F', 'F', 'F', 'F') MATCHING (DF_NUM)",
             "UPDATE OR INSERT INTO BDC_LIV (DF_NUM, BDC_LIV_RAISOC, BDC_LIV_ADR1, BDC_LIV_CP, BDC_LIV_VILLE) "
             "VALUES ('GAL-CF-00012', 'Atelier Lune', '3 rue des Lilas', '75011', 'PARIS') MATCHING (DF_NUM)",
             "UPDATE OR INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, "
             "ART_DESIGNATION_TXT, ART_QTE, ART_PU, ART_NB_RECU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, "
             "REF_FOURNISSEUR, UNITE) VALUES ('GAL-CF-00012', 'CF', 1, 1, '', 'Vernis mat 1 L', "
             "'Vernis mat 1 L', 6, 11.9, 0, 71.4, 'A', 0, 'BV-M1', 'pot') MATCHING (DF_NUM, DF_LIG)",
             "UPDATE OR INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, "
             "ART_DESIGNATION_TXT, ART_QTE, ART_PU, ART_NB_RECU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, "
             "REF_FOURNISSEUR, UNITE) VALUES ('GAL-CF-00012', 'CF', 2, 2, '', 'Pinceaux plats assortis', "
             "'Pinceaux plats assortis', 2, 8.5, 0, 17, 'P', 10, 'PP-12', 'lot') MATCHING (DF_NUM, DF_LIG)",
             "UPDATE OR INSERT INTO LIGNE_CF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_DESIGNATION, "
             "ART_DESIGNATION_TXT, ART_QTE, ART_PU, ART_NB_RECU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, "
             "REF_FOURNISSEUR, UNITE) VALUES ('GAL-CF-00012', 'CF', 3, 3, '', 'Cire d''abeille incolore', "
             "'Cire d''abeille incolore', 4, 9.75, 0, 39, 'A', 0, 'CA-05', 'pot') MATCHING (DF_NUM, DF_LIG)",
         })
        gaeSql(sql);
}

QImage gaeBdc(bool noirEtBlanc) {
    gaeCommande();
    TBdcEdition bdc(kGaeBdc, *MdBaseFactDev);
    TFrmEBdCFournisseur e(nullptr, bdc.Entete(), bdc.Livraison(), noirEtBlanc, *MdBaseFactDev);
    return PagePdfGalerie(e.QRFactDev->prepare());
}

// A refunded credit note on an invoice: two lines, file fees and carriage, a 10 % discount, a
// partial refund; made once.
const QString kGaeAvoir = QStringLiteral("GAL-AV-00003");
void gaeAvoir() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (const char* sql : {
             "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_REGLEE, DF_DATE_REGLEE, "
             "DF_VALIDE, CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_ADR_FACT, "
             "DF_TYPE_PAIEMENT, ENTITE_RAISOC, DF_REF, AVOIR_DEVIS, REM_FID, DF_REMISE, DF_TYPE_REMISE, "
             "MNT_REMISE, DF_ANNULEE) VALUES ('GAL-AV-00003', 'AV', 1, '2024-03-20', 'T', '2024-03-22', 'T', "
             "'C0002', 'DUPONT & FILS', 'EI', 0, '8 place Bellecour', '69002', 'LYON', 0, 'CHQ', '', "
             "'Retour de la commode', 'F', 'F', 10, 'P', 0, 'F') MATCHING (DF_NUM, DF_TYPE)",
             "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_QTE, ART_PU, "
             "DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART, ART_CODE, UNITE) VALUES ('GAL-AV-00003', 'AV', 1, 1, "
             "'Restauration d''une commode Louis XV', 4, 45, 180, 'A', 0, 'Services', 'RES-12', 'h') "
             "MATCHING (DF_NUM, DF_TYPE, DF_LIG)",
             "UPDATE OR INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_QTE, ART_PU, "
             "DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART, ART_CODE, UNITE) VALUES ('GAL-AV-00003', 'AV', 2, 2, "
             "'Vernis au tampon, finition mate', 1, 24.5, 24.5, 'A', 0, 'Biens', 'VER-01', 'pot') "
             "MATCHING (DF_NUM, DF_TYPE, DF_LIG)",
             "UPDATE OR INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_DOSSIER, DF_FRAIS_PORT, DF_ESCOMPTE, REM_FDD, "
             "REM_FDP) VALUES ('GAL-AV-00003', 'AV', 15, 20, 0, 'F', 'F') MATCHING (DF_NUM, DF_TYPE)",
             "UPDATE OR INSERT INTO CLI_AVOIR (CLI_CODE, DF_AVOIR, DF_NUM, DF_RBT, MNT_AVOIR, MNT_REMBOURSE) VALUES "
             "('C0002', 'GAL-AV-00003', 'GAL-FA-00021', 'T', 0, 100) MATCHING (CLI_CODE, DF_NUM, DF_AVOIR)",
             "UPDATE FACTDEV SET DF_MONTANT = FACTDEV_TOTAL(DF_NUM, DF_TYPE) WHERE DF_NUM = 'GAL-AV-00003'",
         })
        gaeSql(sql);
}

QImage gaeAvoirPage(SortieAutre sortie, bool noirEtBlanc) {
    gaeAvoir();
    TAvoirEdition avoir(TDocumentApercu{kGaeAvoir, QStringLiteral("AV"), 1, QStringLiteral("C0002")}, *MdBaseFactDev);
    MdBaseFactDev->Cds(QStringLiteral("CdsLigFact")).SetIndexName(QStringLiteral("Ligne"));
    std::unique_ptr<TFrmEFactureAV> e = CreerEditionAvoir(sortie, avoir, noirEtBlanc);
    e->QRFactDev->prepare();
    return PagePdfGalerie(e->QRFactDev->prepare());
}

// An unpaid deposit by cheque on an invoice with its reference; made once.
const QString kGaeAcompte = QStringLiteral("GAL-AC-00007");
void gaeAcompte() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (const char* sql : {
             "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_REGLEE, DF_VALIDE, CLI_CODE, "
             "CLI_RAISOC, COD_CIV, CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_ADR_FACT, DF_TYPE_PAIEMENT, "
             "ENTITE_RAISOC, DF_REF, DF_MONTANT, DF_ANNULEE) VALUES ('GAL-FA-00031', 'FA', 1, '2024-03-25', 'F', "
             "'T', 'C0002', 'DUPONT & FILS', 'EI', 0, '8 place Bellecour', '69002', 'LYON', 0, 'CHQ', '', "
             "'Restauration du secrétaire', 820, 'F') MATCHING (DF_NUM, DF_TYPE)",
             "UPDATE OR INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_DATE_ACT, "
             "DF_MODE_PAIEMENT, DF_REGLEE, DF_VALIDE, DF_ANNULEE, CREATION, ENTITE_RAISOC, CIVILITE, CLI_ADR1, "
             "CLI_CP, CLI_VILLE, CLI_ADR_FACT, ID_EXERCICE, NUM_BDC_CLIENT) VALUES ('GAL-AC-00007', "
             "'GAL-FA-00031', 'C0002', 250, '2024-03-21', 'CHQ', 'F', 'T', 'F', 'A', '', 0, '8 place Bellecour', "
             "'69002', 'LYON', 0, 1, 'BC-2024-118') MATCHING (DF_NUM)",
         })
        gaeSql(sql);
}

QImage gaeAcomptePage(SortieAutre sortie, bool noirEtBlanc) {
    gaeAcompte();
    TAcompteEdition acompte(kGaeAcompte);
    std::unique_ptr<TFrmEFactures_AC> e = CreerEditionAcompte(sortie, acompte, noirEtBlanc);
    e->QRFactDevAC->prepare();
    return PagePdfGalerie(e->QRFactDevAC->prepare());
}

// A credit note cancelling a deposit on an invoice, refunded in part; made once.
const QString kGaeAvoirAcompte = QStringLiteral("GAL-AA-00002");
void gaeAvoirAcompte() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (const char* sql : {
             "UPDATE OR INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_REGLEE, DF_DATE_REGLEE, "
             "DF_VALIDE, CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_ADR_FACT, "
             "DF_TYPE_PAIEMENT, ENTITE_RAISOC, DF_REF, DF_MONTANT, AVOIR_DEVIS, REM_FID, DF_ANNULEE) VALUES "
             "('GAL-AA-00002', 'AA', 1, '2024-03-26', 'T', '2024-03-28', 'T', 'C0002', 'DUPONT & FILS', 'EI', 0, "
             "'8 place Bellecour', '69002', 'LYON', 0, 'CHQ', '', 'Acompte du secrétaire', 250, 'F', 'F', 'F') "
             "MATCHING (DF_NUM, DF_TYPE)",
             "UPDATE OR INSERT INTO CLI_AVOIR (CLI_CODE, DF_AVOIR, DF_NUM, DF_RBT, MNT_AVOIR, MNT_REMBOURSE) VALUES "
             "('C0002', 'GAL-AA-00002', 'GAL-FA-00031', 'T', 0, 150) MATCHING (CLI_CODE, DF_NUM, DF_AVOIR)",
             "UPDATE OR INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_DATE_ACT, "
             "DF_MODE_PAIEMENT, DF_REGLEE, DF_VALIDE, DF_ANNULEE, CREATION, ENTITE_RAISOC, CIVILITE, CLI_ADR1, "
             "CLI_CP, CLI_VILLE, CLI_ADR_FACT, ID_EXERCICE, DF_AC_AV_ASS) VALUES ('GAL-AC-00006', "
             "'GAL-FA-00031', 'C0002', 250, '2024-03-20', 'CHQ', 'T', 'T', 'T', 'A', '', 0, '8 place Bellecour', "
             "'69002', 'LYON', 0, 1, 'GAL-AA-00002') MATCHING (DF_NUM)",
         })
        gaeSql(sql);
}

QImage gaeAvoirAcomptePage(SortieAutre sortie, bool noirEtBlanc) {
    gaeAvoirAcompte();
    TAvoirAcompteEdition avoir(kGaeAvoirAcompte);
    std::unique_ptr<TFrmEFactureAA> e = CreerEditionAvoirAcompte(sortie, avoir, noirEtBlanc);
    e->QRFactDevAA->prepare();
    return PagePdfGalerie(e->QRFactDevAA->prepare());
}

// A yearly maintenance contract: three lines (one with a code and a unit, one with its own
// discount), file fees, a global discount of 5 %, one invoice made from it; made once.
const QString kGaeContrat = QStringLiteral("GAL-CO-00004");
void gaeContrat() {
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    for (const char* sql : {
             "UPDATE OR INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, "
             "PERIODICITE_FACTURATION) VALUES ('GALENT', 'Entretien du mobilier', '04', '06') MATCHING (TYPE_CONTRAT)",
             "UPDATE OR INSERT INTO CONTRATS (DF_NUM_CO, CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, CLI_ADR1, CLI_CP, "
             "CLI_VILLE, CLI_ADR_FACT, DF_DATE, DATE_DEBUT_CONTRAT, DATE_FIN_CONTRAT, TYPE_CONTRAT, "
             "PERIODICITE_CONTRAT, PERIODICITE_FACTURATION, DF_TYPE_PAIEMENT, ENTITE_RAISOC, DF_REF, "
             "DF_TYPE_REMISE, DF_REMISE, MNT_REMISE, DF_VALIDE, DF_CLOS, DF_ANNULEE) VALUES ('GAL-CO-00004', "
             "'C0002', 'DUPONT & FILS', 'EI', 0, '8 place Bellecour', '69002', 'LYON', 0, '2024-03-10', "
             "'2024-04-01', '2025-03-31', 'GALENT', '04', '06', 'VIR', '', 'Entretien des meubles anciens', 'P', "
             "5, 0, 'T', 'F', 'F') MATCHING (DF_NUM_CO)",
             "UPDATE OR INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_CODE, UNITE, ART_PU, "
             "ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES ('GAL-CO-00004', 1, 1, "
             "'Visite d''entretien mensuelle', 'ENT-01', 'h', 45, 2, 90, 'A', 0, 'Services') MATCHING (DF_NUM_CO, "
             "DF_LIG)",
             "UPDATE OR INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_CODE, UNITE, ART_PU, "
             "ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES ('GAL-CO-00004', 2, 2, "
             "'Cire et produits d''entretien', '', 'pot', 12.5, 2, 25, 'P', 10, 'Biens') MATCHING (DF_NUM_CO, DF_LIG)",
             "UPDATE OR INSERT INTO LIGNE_CO (DF_NUM_CO, DF_LIG, DF_NB_LIG, ART_DESIGNATION, ART_CODE, UNITE, ART_PU, "
             "ART_QTE, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, TYPE_ART) VALUES ('GAL-CO-00004', 3, 3, "
             "'Déplacement', '', '', 15, 1, 15, 'A', 0, 'Services') MATCHING (DF_NUM_CO, DF_LIG)",
             "UPDATE OR INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_DOSSIER, DF_FRAIS_PORT, DF_ESCOMPTE, REM_FDD, "
             "REM_FDP) VALUES ('GAL-CO-00004', 'CO', 10, 0, 0, 'F', 'F') MATCHING (DF_NUM, DF_TYPE)",
             "UPDATE OR INSERT INTO CONTRATS_FACTURE (DF_NUM_CO, DF_NUM, INDICE, DATE_FACTURE, "
             "DATE_PROCHAINE_FACTURE) VALUES ('GAL-CO-00004', 'GAL-FA-00040', 1, '2024-04-01', '2024-05-01') "
             "MATCHING (DF_NUM_CO, DF_NUM)",
             "UPDATE CONTRATS SET DF_MONTANT = CONTRAT_TOTAL(DF_NUM_CO) WHERE DF_NUM_CO = 'GAL-CO-00004'",
         })
        gaeSql(sql);
}

QImage gaeContratPage(SortieAutre sortie, bool noirEtBlanc) {
    gaeContrat();
    TContratImpression contrat(kGaeContrat);
    std::unique_ptr<TFrmEFactureAE5> e = CreerEditionContrat(sortie, contrat, noirEtBlanc);
    e->QRFactDev->prepare();
    return PagePdfGalerie(e->QRFactDev->prepare());
}

// The paper-look PDF of a page: the PDF output with the mentions setting on, as the user's
// settings choose it; the setting put back afterwards.
template <class F> QImage gaePapier(F page) {
    const bool avant = ParamImp && ParamImp->PdfMentions();
    if (ParamImp)
        ParamImp->SetPdfMentions(true);
    const auto retour = qScopeGuard([avant] {
        if (ParamImp)
            ParamImp->SetPdfMentions(avant);
    });
    return page(SortieAutre::Pdf, false);
}

} // namespace

BRV_GALERIE_IMAGE(Contrat, "TFrmEFactureAE5", [] { return gaeContratPage(SortieAutre::Impression, false); });
BRV_GALERIE_IMAGE(ContratNoirEtBlanc, "TFrmEFactureAE5-noir-et-blanc",
                  [] { return gaeContratPage(SortieAutre::Impression, true); });
BRV_GALERIE_IMAGE(ContratPdf, "TFrmEFactureAE5_PDF", [] { return gaeContratPage(SortieAutre::PdfLot, false); });

BRV_GALERIE_IMAGE(AvoirAcompte, "TFrmEFactureAA", [] { return gaeAvoirAcomptePage(SortieAutre::Impression, false); });
BRV_GALERIE_IMAGE(AvoirAcompteNoirEtBlanc, "TFrmEFactureAA-noir-et-blanc",
                  [] { return gaeAvoirAcomptePage(SortieAutre::Impression, true); });
BRV_GALERIE_IMAGE(AvoirAcomptePdf, "TFrmEFactureAA_PDF",
                  [] { return gaeAvoirAcomptePage(SortieAutre::PdfLot, false); });

BRV_GALERIE_IMAGE(Acompte, "TFrmEFactures_AC", [] { return gaeAcomptePage(SortieAutre::Impression, false); });
BRV_GALERIE_IMAGE(AcompteNoirEtBlanc, "TFrmEFactures_AC-noir-et-blanc",
                  [] { return gaeAcomptePage(SortieAutre::Impression, true); });
BRV_GALERIE_IMAGE(AcomptePdf, "TFrmEFactures_AC_PDF", [] { return gaeAcomptePage(SortieAutre::PdfLot, false); });

BRV_GALERIE_IMAGE(Avoir, "TFrmEFactureAV", [] { return gaeAvoirPage(SortieAutre::Impression, false); });
BRV_GALERIE_IMAGE(AvoirNoirEtBlanc, "TFrmEFactureAV-noir-et-blanc",
                  [] { return gaeAvoirPage(SortieAutre::Impression, true); });
BRV_GALERIE_IMAGE(AvoirPdf, "TFrmEFacturesAV_PDF", [] { return gaeAvoirPage(SortieAutre::PdfLot, false); });

BRV_GALERIE_IMAGE(ContratImpPdf, "TFrmEFactureAE5_IMPPDF", [] { return gaePapier(gaeContratPage); });
BRV_GALERIE_IMAGE(AvoirAcompteImpPdf, "TFrmEFactureAAIMPPDF", [] { return gaePapier(gaeAvoirAcomptePage); });
BRV_GALERIE_IMAGE(AcompteImpPdf, "TFrmEFactures_ACIMPPDF", [] { return gaePapier(gaeAcomptePage); });
BRV_GALERIE_IMAGE(AvoirImpPdf, "TFrmEFacturesAV_IMPPDF", [] { return gaePapier(gaeAvoirPage); });
BRV_GALERIE_IMAGE(BdcFournisseur, "TFrmEBdCFournisseur", [] { return gaeBdc(false); });
BRV_GALERIE_IMAGE(BdcFournisseurNoirEtBlanc, "TFrmEBdCFournisseur-noir-et-blanc",
                  [] { return gaeBdc(true); });
