// The windows of the payments: modes and commissions, bank names, treasury posts and pickers,
// cheque slips and their printed layouts, transfers.
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Reglements.h"
#include "gallery/Galerie.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "payments/core/MBanque.h"
#include "payments/core/MBordereau.h"
#include "payments/core/MFacturesReglees.h"
#include "payments/core/MListeBanque.h"
#include "payments/core/MModePaiement.h"
#include "payments/core/MVirement.h"
#include "payments/core/SelectionListe.h"
#include "payments/ui/FAideFactBordereau.h"
#include "payments/ui/FAjoutModBanque.h"
#include "payments/ui/FAjoutModListeBanque.h"
#include "payments/ui/FAjoutModPai.h"
#include "payments/ui/FAlerteFactures.h"
#include "payments/ui/FBanque.h"
#include "payments/ui/FBordereau.h"
#include "payments/ui/FBordereauDet.h"
#include "payments/ui/FCommissionBQE.h"
#include "payments/ui/FCommissionBQEVar.h"
#include "payments/ui/FControleRecette.h"
#include "payments/ui/FEBordereau.h"
#include "payments/ui/FEncaisFA.h"
#include "payments/ui/FFacturesReglees.h"
#include "payments/ui/FListeAttVal.h"
#include "payments/ui/FListeBanque.h"
#include "payments/ui/FListeReglement.h"
#include "payments/ui/FListeReglementEff.h"
#include "payments/ui/FLstVirement.h"
#include "payments/ui/FModePaiement.h"
#include "payments/ui/FRelance.h"
#include "payments/ui/FRgltAAffecter.h"
#include "payments/ui/FSelBanque.h"
#include "payments/ui/FVirement.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Report.h"

namespace {
void gpExecuter(const char* sql) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(QString::fromUtf8(sql));
    q.ExecSQL();
}

// Two posts, three bank names, a commission with two bands, a slip and a transfer, once, when the
// sample has none of them.
void gpDonnees() {
    static bool faites = false;
    if (faites)
        return;
    faites = true;
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT COUNT(*) FROM BORDEREAU"));
    q.Open();
    if (q.Field(0).AsInteger() > 0)
        return;
    for (const char* sql : {
             "UPDATE OR INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('Crédit Mutuel')",
             "UPDATE OR INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('La Banque Postale')",
             "UPDATE OR INSERT INTO LISTE_BANQUE (BANQUE) VALUES ('BNP Paribas')",
             "UPDATE OR INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT, BANQUE, RBA_BANQUE, RBA_GUICHET, "
             "RBA_COMPTE, "
             "RBA_CLERIB, RBA_DOMICI, RBA_IBAN, RBA_BIC, RBA_TITU, RBA_CP, RBA_VILLE, ADR_FORCEE, "
             "RBA_PREF_TEL_FIXE, "
             "RBA_TEL_FIXE, SOLDE_INITIAL) VALUES ('CM-PRO', 'Compte courant professionnel', 'T', 'Crédit "
             "Mutuel', "
             "'10278', '06076', '00020350201', '77', 'CCM LYON CROIX ROUSSE', 'FR7610278060760002035020177', "
             "'CMCIFR2A', 'Atelier Lune', '69004', 'LYON', 'F', '+33', '478000000', 1250)",
             "UPDATE OR INSERT INTO BANQUE (RBA_NOM, RBA_LIB, RBA_DEFAUT, BANQUE, SOLDE_INITIAL, ADR_FORCEE) "
             "VALUES "
             "('CAISSE', 'Caisse', 'F', '', 150, 'F')",
             "UPDATE OR INSERT INTO COMMISSION_BQE (CODE, COMM_FIXE, COMM_FIXE_MNT, COMM_FIXE_UNITE, "
             "COMM_VARIABLE, "
             "FOU_CODE, TYPE_DEPENSE_COMM) VALUES ('CB', 'T', 0.25, 'M', 'T', '', 'AVOIR')",
             "UPDATE OR INSERT INTO COMMISSION_BQE_VAR (CODE, COMM_VAR_DE, COMM_VAR_A, COMM_VAR_VALEUR, "
             "COMM_VAR_UNITE, COMM_FIXE, COMM_FIXE_VALEUR) VALUES ('CB', 0, 100, 0.5, 'M', 'F', 0)",
             "UPDATE OR INSERT INTO COMMISSION_BQE_VAR (CODE, COMM_VAR_DE, COMM_VAR_A, COMM_VAR_VALEUR, "
             "COMM_VAR_UNITE, COMM_FIXE, COMM_FIXE_VALEUR) VALUES ('CB', 100.01, 5000, 1.2, 'P', 'T', 0.1)",
             "INSERT INTO BORDEREAU (ID, RBA_CODE, DATE_REMISE, BQE_1, EMETTEUR_1, MNT_1, FACTURE_1, BQE_2, "
             "EMETTEUR_2, MNT_2, BQE_11, EMETTEUR_11, MNT_11, IMP_RIB_IBAN, REMISE_BQE, POINTE) VALUES (1, "
             "'CM-PRO', '2024-03-18', 'BNP Paribas', 'DUPONT & FILS', 1336.5, 'FA-2024-00011', 'La Banque "
             "Postale', 'MARTIN Sophie', 80, 'Crédit Mutuel', 'L''ÉPICERIE DU COIN', 245.9, 0, 'F', 'F')",
             "UPDATE OR INSERT INTO VIREMENT (ID_EXERCICE, ID_VIREMENT, DATE_VIR, RBA_NOM_DEB, RBA_NOM_CRED, "
             "VIR_MONTANT, VIR_NATURE) VALUES (1, 1, '2024-03-20', 'CAISSE', 'CM-PRO', 150, 'Dépôt des "
             "espèces "
             "de la semaine')",
         })
        gpExecuter(sql);
}

// The current fiscal year of the sample, as the transfer list needs one.
void gpExercice() {
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT FIRST 1 ID, DT_DEB_EX, DT_FIN_EX FROM EXERCICES ORDER BY EX_DEFAULT DESC, ID"));
    q.Open();
    if (q.IsEmpty())
        return;
    WExercice = q.FieldByName(QStringLiteral("ID")).AsInteger();
    WDtDebEx = q.FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
    WDtFinEx = q.FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
}

template <class Fenetre, class Module>
std::unique_ptr<QWidget> gpAvecModule(Module* md, std::unique_ptr<Fenetre> f) {
    md->setParent(f.get());
    return f;
}

// The payment record of a sample invoice, as the cash-in prepares it, with a waiting payment of
// its client.
void gpRecette() {
    gpDonnees();
    gpExercice();
    TClientDataSet& r = MdBaseFactDev->Cds(QStringLiteral("CdsRecette"));
    if (!r.Active())
        r.CreateDataSet();
    r.EmptyDataSet();
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT FIRST 1 DF_NUM, CLI_CODE, CLI_RAISOC, DF_REF FROM FACTDEV WHERE DF_TYPE = "
                       "'FA' ORDER BY DF_NUM"));
    q.Open();
    const QString num =
        q.IsEmpty() ? QStringLiteral("FA-2024-0001") : q.FieldByName(QStringLiteral("DF_NUM")).AsString();
    const QString cli =
        q.IsEmpty() ? QStringLiteral("CL00001") : q.FieldByName(QStringLiteral("CLI_CODE")).AsString();
    const QString nom = q.IsEmpty() ? QStringLiteral("Boulangerie Martin")
                                    : q.FieldByName(QStringLiteral("CLI_RAISOC")).AsString();
    r.Append();
    const std::pair<const char*, QVariant> valeurs[] = {
        {"ID_EXERCICE", WExercice},
        {"ID", 12},
        {"ORDER_ID", 0},
        {"TYPE_DF", QStringLiteral("FA")},
        {"RC_CLI_CODE", cli},
        {"CLI_RAISOC", nom},
        {"DF_NUM", num},
        {"RC_NATURE",
         QStringLiteral("Règlement N°12 - Client : ") + cli + QStringLiteral(" - Facture : ") + num},
        {"RC_REF", QStringLiteral("Facture N°") + num},
        {"RC_PAIEMENT", QStringLiteral("CHQ")},
        {"RBA_NOM", QStringLiteral("CM-PRO")},
        {"RC_DATE", QDate::currentDate()},
        {"RC_MONTANT", 845.5},
        {"DF_RESTE", 845.5},
        {"MNT_TOT_FACT", 1245.5},
        {"MNT_ACPTE", 400.0},
        {"MNT_AVOIR_RBT", 0.0},
        {"MNT_AVOIR", 0.0},
        {"REM_FID", QStringLiteral("F")},
    };
    for (const auto& [c, v] : valeurs)
        r.FieldByName(QString::fromLatin1(c)).SetValue(v);
    r.Post();
    TSQuery attente;
    attente.SetSQL(QStringLiteral("SELECT COUNT(*) FROM RECETTE WHERE DF_NUM = 'TEMPO'"));
    attente.Open();
    if (attente.Field(0).AsInteger() == 0) {
        TSQuery ajout;
        ajout.SetDatabaseName(kNomBasePrincipale);
        ajout.SetSQL(QStringLiteral(
            "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, TYPE_DF, RC_CLI_CODE, RC_NATURE, RC_MONTANT, "
            "RC_PAIEMENT, "
            "RC_DETAIL, RC_POINTE, RC_DATE, RC_REF, RBA_NOM, RC_TYP_REC, DF_NUM) VALUES (:E, 9001, 1, 'FA', "
            ":C, "
            "'Reglement en attente affectation', 300, 'VIR', 'F', 'F', CURRENT_DATE, 'Reglement en attente "
            "affectation', 'CM-PRO', 'RECETTE', 'TEMPO')"));
        ajout.ParamByName(QStringLiteral("E")).SetAsInteger(WExercice);
        ajout.ParamByName(QStringLiteral("C")).SetAsString(cli);
        ajout.ExecSQL();
    }
}

// The printed slip in the preview, its layout kept with the window.
std::unique_ptr<QWidget> gpApercuBordereau(int impRibIban) {
    gpDonnees();
    auto* md = new TMdBordereau;
    md->Ouvrir();
    md->TblBordereau->Edit();
    md->TblBordereau->FieldByName(QStringLiteral("IMP_RIB_IBAN")).SetAsInteger(impRibIban);
    md->CopierBordereau();
    md->TblBordereau->Cancel();
    auto etat = CreerEtatBordereau(*md->CdsBordereau, false);
    auto w = std::make_unique<rpt::PreviewWindow>(&etat->QrBordereau->prepare());
    w->setWindowTitle(QStringLiteral("Prévisualisation"));
    md->setParent(w.get());
    etat.release()->setParent(w.get());
    return w;
}
} // namespace

BRV_GALERIE(TFrmModePaiement, [] {
    gpDonnees();
    return std::make_unique<TFrmModePaiement>();
});
// The cheque at thirty days as "Modifier" shows it, turned into a term of 45 days end of month.
BRV_GALERIE(TFrmAjoutModPai, [] {
    auto* md = new TMdModePaiement;
    md->Ouvrir();
    md->QrModePai->Locate(QStringLiteral("CODE"), QStringLiteral("CHQ30"));
    md->QrModePai->Edit();
    md->ChoisirEcheance(Echeance::NbJours);
    md->QrModePai->FieldByName(QStringLiteral("JOURS")).SetAsInteger(45);
    md->QrModePai->FieldByName(QStringLiteral("FIN_MOIS")).SetAsString(QStringLiteral("T"));
    return gpAvecModule(md, std::make_unique<TFrmAjoutModPai>(*md, 0));
});
BRV_GALERIE(TFrmCommissionBQE, [] {
    gpDonnees();
    auto* md = new TMdModePaiement;
    md->Ouvrir();
    md->QrModePai->Locate(QStringLiteral("CODE"), QStringLiteral("CB"));
    md->OuvrirCommission();
    return gpAvecModule(md, std::make_unique<TFrmCommissionBQE>(*md));
});
BRV_GALERIE(TFrmCommissionBQEVar, [] {
    gpDonnees();
    auto* md = new TMdModePaiement;
    md->Ouvrir();
    md->QrModePai->Locate(QStringLiteral("CODE"), QStringLiteral("CB"));
    md->OuvrirCommission();
    md->QrCommissionBQEVar->Last();
    md->QrCommissionBQEVar->Edit();
    return gpAvecModule(md, std::make_unique<TFrmCommissionBQEVar>(*md));
});
BRV_GALERIE(TFrmListeBanque, [] {
    gpDonnees();
    return std::make_unique<TFrmListeBanque>();
});
BRV_GALERIE(TFrmAjoutModListeBanque, [] {
    auto* md = new TMdListeBanque;
    return gpAvecModule(md, std::make_unique<TFrmAjoutModListeBanque>(*md));
});
BRV_GALERIE(TFrmBanque, [] {
    gpDonnees();
    return std::make_unique<TFrmBanque>();
});
BRV_GALERIE(TFrmAjoutModBanque, [] {
    gpDonnees();
    auto* md = new TMdBanque;
    md->Ouvrir();
    md->TblBanque->Locate(QStringLiteral("RBA_NOM"), QStringLiteral("CM-PRO"));
    md->TblBanque->Edit();
    return gpAvecModule(md, std::make_unique<TFrmAjoutModBanque>(*md));
});
BRV_GALERIE(TFrmSelBanque, [] {
    gpDonnees();
    return std::make_unique<TFrmSelBanque>();
});
BRV_GALERIE(TFrmSelBanqueIBAN, [] {
    gpDonnees();
    return std::make_unique<TFrmSelBanqueIBAN>();
});
BRV_GALERIE(TFrmBordereau, [] {
    gpDonnees();
    return std::make_unique<TFrmBordereau>();
});
BRV_GALERIE(TFrmBordereauDet, [] {
    gpDonnees();
    auto* md = new TMdBordereau;
    md->Ouvrir();
    md->TblBordereau->Edit();
    return gpAvecModule(md, std::make_unique<TFrmBordereauDet>(*md, false));
});
BRV_GALERIE(TFrmAideFactBordereau, [] { return std::make_unique<TFrmAideFactBordereau>(); });
BRV_GALERIE(TFrmEBordereau, [] { return gpApercuBordereau(0); });
BRV_GALERIE(TFrmEBordereauIBANBIC, [] { return gpApercuBordereau(1); });
BRV_GALERIE(TFrmLstVirement, [] {
    gpDonnees();
    gpExercice();
    return std::make_unique<TFrmLstVirement>();
});
BRV_GALERIE(TFrmVirement, [] {
    gpDonnees();
    gpExercice();
    auto* md = new TMdVirement;
    md->Ouvrir();
    md->TblVirement->Insert();
    md->TblVirement->FieldByName(QStringLiteral("RBA_NOM_DEB")).SetAsString(QStringLiteral("CAISSE"));
    md->TblVirement->FieldByName(QStringLiteral("RBA_NOM_CRED")).SetAsString(QStringLiteral("CM-PRO"));
    md->TblVirement->FieldByName(QStringLiteral("VIR_MONTANT")).SetAsFloat(320);
    md->TblVirement->FieldByName(QStringLiteral("VIR_NATURE"))
        .SetAsString(QStringLiteral("Dépôt des espèces"));
    return gpAvecModule(md, std::make_unique<TFrmVirement>(*md, true));
});
BRV_GALERIE(TFrmChoixEncais, [] { return std::make_unique<TFrmChoixEncais>(); });
BRV_GALERIE(TFrmMessageRglt,
            [] { return std::make_unique<TFrmMessageRglt>(QStringLiteral("FA-2024-0001")); });
BRV_GALERIE(TFrmMessageRglt2, [] { return std::make_unique<TFrmMessageRglt2>(); });
BRV_GALERIE(TFrmEncaisFA, [] {
    gpRecette();
    return std::make_unique<TFrmEncaisFA>(MdBaseFactDev->Cds(QStringLiteral("CdsRecette")),
                                          MdBaseFactDev->Cds(QStringLiteral("CdsAvoir")), true);
});
BRV_GALERIE(TFrmRgltAAffecter, [] {
    gpRecette();
    TClientDataSet& r = MdBaseFactDev->Cds(QStringLiteral("CdsRecette"));
    return std::make_unique<TFrmRgltAAffecter>(
        nullptr, r, MdBaseFactDev->Cds(QStringLiteral("CdsRgltRecette")), 0, QStringLiteral("FA"), QString(),
        r.FieldByName(QStringLiteral("DF_NUM")).AsString(),
        r.FieldByName(QStringLiteral("RC_CLI_CODE")).AsString());
});
BRV_GALERIE(TFrmAideAcptRgltNAff, [] {
    gpRecette();
    return std::make_unique<TFrmAideAcptRgltNAff>(MdBaseFactDev->Cds(QStringLiteral("CdsRecette"))
                                                      .FieldByName(QStringLiteral("RC_CLI_CODE"))
                                                      .AsString(),
                                                  std::nullopt);
});
BRV_GALERIE(TFrmControleRecette, [] {
    Bdd::CONTROLE_RECETTE();
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrControleCoherence"));
    q.Close();
    q.Open();
    return std::make_unique<TFrmControleRecette>(q);
});
BRV_GALERIE(TFrmListeReglement, [] {
    gpExercice();
    return std::make_unique<TFrmListeReglement>();
});
BRV_GALERIE_PAGES(TFrmListeReglementEff_2, "PcPages", [] {
    gpExercice();
    return std::make_unique<TFrmListeReglementEff_2>();
});
BRV_GALERIE(TFrmAlerteFactures, [] {
    // The lists as the check of overdue documents fills them, its window left to the gallery.
    auto& fenetre = FenetresControlesDemarrage().alerteFactures;
    const auto avant = fenetre;
    fenetre = [] {};
    ListeFacturesEchues();
    fenetre = avant;
    return std::make_unique<TFrmAlerteFactures>(MdBaseFactDev->Cds(QStringLiteral("CdsFactures")),
                                                MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDV")),
                                                MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp")));
});
BRV_GALERIE(TFrmRelance, [] {
    gpExecuter("INSERT INTO RELANCE (DF_NUM, NUMERO_ENVOI, DATE_RELANCE, ENVOI_MAIL) SELECT FIRST 3 F.DF_NUM, 1, "
               "F.DF_DATE + 30, 'F' FROM FACTDEV F WHERE F.DF_TYPE = 'FA' AND F.DF_REGLEE = 'F' AND NOT EXISTS "
               "(SELECT 1 FROM RELANCE R WHERE R.DF_NUM = F.DF_NUM) ORDER BY F.DF_NUM");
    return std::make_unique<TFrmRelance>();
});
BRV_GALERIE(TFrmListeAttVal, [] {
    gpExercice();
    return std::make_unique<TFrmListeAttVal>();
});
BRV_GALERIE(TFrmFacturesReglees, [] {
    gpExercice();
    return std::make_unique<TFrmFacturesReglees>();
});

namespace {
// The wizard's module with the first three invoices of the list ticked and their payment typed,
// spread equally.
TMdFacturesReglees* gpAssistant() {
    gpDonnees();
    gpExercice();
    auto* md = new TMdFacturesReglees;
    md->ChargerFactures(WExercice, QStringLiteral("TOUTES"), [](const QString&, double) { return false; });
    TClientDataSet& l = *md->CdsFactures;
    int n = 0;
    for (l.First(); !l.Eof() && n < 3; l.Next(), ++n)
        BasculerSelection(l);
    if (!md->PreparerReglement())
        return md;
    TClientDataSet& r = *md->CdsRepartition;
    r.Edit();
    r.FieldByName(QStringLiteral("CHOIX_REPART")).SetAsInteger(kRepartitionEgale);
    r.FieldByName(QStringLiteral("DATE_PAIEMENT")).SetAsDate(WDtDebEx.isValid() ? WDtDebEx.addDays(60) : QDate(2024, 3, 1));
    r.FieldByName(QStringLiteral("DF_TYPE_PAIEMENT")).SetAsString(QStringLiteral("VIR"));
    r.FieldByName(QStringLiteral("NATURE_RGLT")).SetAsString(QStringLiteral("Règlement de trois factures"));
    r.FieldByName(QStringLiteral("REF_RGLT")).SetAsString(QStringLiteral("VIR-2024-118"));
    r.Post();
    md->ConstruireLignes();
    return md;
}
} // namespace

BRV_GALERIE(TFrmFacturesRegleesEtp2, [] {
    auto* md = gpAssistant();
    return gpAvecModule(md, std::make_unique<TFrmFacturesRegleesEtp2>(*md));
});
BRV_GALERIE(TFrmFacturesRegleesEtp3, [] {
    auto* md = gpAssistant();
    return gpAvecModule(md, std::make_unique<TFrmFacturesRegleesEtp3>(*md));
});
