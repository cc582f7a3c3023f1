// The charges the editor adds and the loyalty it shows, driven by component names: the mileage
// line from the client's distance and through the typed entry, the refusals of a personal-services
// company, the mileage and tourist-tax dialogs, the fees button, and the loyalty display.
#include "sales/ui/FAjoutModFactures_Light.h"

#include "VentesFixture.h"
#include "platform/data/ClientDataSet.h"
#include "sales/ui/FSaisieIK.h"
#include "sales/ui/FSaisieTS.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Expected texts hold accents and the euro sign, so they are decoded as UTF-8. A Latin-1
// conversion would turn each such character into several and no comparison would match.
QString fraisTexte(const char* t) {
    return QString::fromUtf8(t);
}

// Reads from the row the line dataset currently stands on, so callers assert the record count
// first. Values come back as display text, which is why a price of 0.5 is compared as "0,5".
QString champLigne(TMdFactures& md, const char* nom) {
    return md.CdsLigFactAff().FieldByName(QString::fromLatin1(nom)).AsString();
}

// A company billing mileage at 0.50 per km, return trip counted, and the client CL001 at 12 km.
std::function<void()> reglagesIK(const char* suite = nullptr) {
    // The lambda keeps only the pointer, not the text, so suite must outlive it; the string
    // literal passed below does.
    return [suite] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET PARAM_IK = 'T', METHODE_PARAM_IK = 0, MONTANT_IK_KM = 0.5, "
                    "IK_AR = 'T', IK_INTER = 'F'");
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC) VALUES ('CL001', 'Dupont et Fils')");
        ExecuterSql("INSERT INTO CLI_ADR (CLI_CODE, CLI_KMS) VALUES ('CL001', 12)");
        // Runs last, so an extra statement can override what the inserts and settings above have
        // put in place.
        if (suite)
            ExecuterSql(QString::fromUtf8(suite));
    };
}

} // namespace

TEST(EditeurFrais, TheMileageLineFromTheClientsDistanceIsSavedWithTheDocument) {
    Documents f(QStringLiteral("FA"), reglagesIK());
    f.nouveau();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();
    // Drops anything shown while the editor opened, so the count checked after the click belongs
    // to the click alone.
    MessageSeam::clear();
    p.clic("BtnIK");
    EXPECT_EQ(MessageSeam::shown().size(), 0);
    TMdFactures& md = *f.md;
    // Fatal on purpose: the field checks below read the current row and mean nothing without
    // exactly one line.
    ASSERT_EQ(md.CdsLigFactAff().RecordCount(), 1);
    EXPECT_EQ(champLigne(md, "ART_DESIGNATION"),
              fraisTexte(
                  "Forfait déplacement Aller/Retour sur la base de 24,00 kilomètres à 0,50 € du kilomètre "));
    EXPECT_EQ(champLigne(md, "ART_DESIGNATION_TXT"), champLigne(md, "ART_DESIGNATION"));
    // The quantity is the client's 12 km doubled by IK_AR = 'T', hence 24, and the price is
    // MONTANT_IK_KM. The fields are joined with bars so that one failure shows all six.
    EXPECT_EQ(champLigne(md, "ARt_QTE") + "|" + champLigne(md, "ART_PU") + "|" + champLigne(md, "ART_UNITE") +
                  "|" + champLigne(md, "TYPE_ART") + "|" + champLigne(md, "SP_TYPE_FACTURATION") + "|" +
                  champLigne(md, "SERV_PERS"),
              QStringLiteral("24|0,5|Kms|Services|D|F"));
    // 24 km at 0.50 gives 12,00, the whole total, as the mileage line is the only one.
    EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("HCMntTotHT"))->text(), QStringLiteral("12,00"));
    ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
    // Read back by SQL, so this checks the stored row and not the dataset in memory. The cast
    // removes decimals from the quantity before it is joined to the unit.
    EXPECT_EQ(ValeurSql("SELECT UNITE || '|' || CAST(ART_QTE AS INTEGER) FROM LIGNE_DF").toString(),
              QStringLiteral("Kms|24"));
}

TEST(EditeurFrais, ManualMileageThroughTheDialogAndWhatStopsIt) {
    Documents f(QStringLiteral("FA"), [] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET PARAM_IK = 'F'"); });
    f.nouveau();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();
    TMdFactures& md = *f.md;

    // "Oui" to the entry, the dialog typed, "Oui" to the return trip.
    MessageSeam::clear();
    // Both answers must be queued before the click, in the order the questions come: entry first,
    // return trip second.
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);
    bool vu = false;
    // Registered before the click, because the modal dialog holds the click until it closes. The
    // flag vu proves that the handler ran; without it, the checks inside could be skipped
    // unnoticed.
    inNextModal([&](QWidget* d) {
        vu = true;
        Pilote e{d};
        EXPECT_EQ(e.w<QLineEdit>("EdDistance")->text(), QStringLiteral("0"));
        e.taper("EdDistance", QStringLiteral("15"));
        e.taper("EdTarif", QStringLiteral("0,3"));
        e.clic("BtnValider");
        attendreFermeture(d);
    });
    p.clic("BtnIK");
    EXPECT_TRUE(vu);
    ASSERT_EQ(md.CdsLigFactAff().RecordCount(), 1);
    // The 15 km typed become 30,00 through the "Oui" to the return trip, and the rate is the one
    // typed.
    EXPECT_EQ(
        champLigne(md, "ART_DESIGNATION"),
        fraisTexte("Forfait déplacement Aller/Retour sur la base de 30,00 kilomètres à0,30 € du kilomètre "));

    // "Non" to the entry, or the dialog cancelled: no line.
    MessageSeam::queueAnswer(false);
    p.clic("BtnIK");
    // One answer is enough here: cancelling the dialog ends the entry before the return-trip
    // question.
    MessageSeam::queueAnswer(true);
    inNextModal([](QWidget* d) { Pilote{d}.clic("BtnAnnuler"); });
    p.clic("BtnIK");
    // Still the single line from the first entry; neither abandoned attempt added one.
    EXPECT_EQ(md.CdsLigFactAff().RecordCount(), 1);
    // The dataset must be back in browse state, with no insertion or edit left pending.
    EXPECT_FALSE(md.CdsLigFactAff().State() != TDataSetState::dsBrowse);
}

TEST(EditeurFrais, APersonalServicesCompanyIsRefusedMileageAndFees) {
    // Mileage stays fully configured, with a client distance, so the refusal can come only from
    // the SP_AGR_SIMPLE setting added after it.
    Documents f(QStringLiteral("FA"), reglagesIK("UPDATE SERV_PERS SET SP_AGR_SIMPLE = 'T'"));
    f.nouveau();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();
    MessageSeam::clear();
    p.clic("BtnIK");
    EXPECT_TRUE(erreursMontrees().endsWith(fraisTexte("ayant un code nature 270")));
    EXPECT_EQ(f.md->CdsLigFactAff().RecordCount(), 0);
    MessageSeam::clear();
    p.clic("BtnFDP_Eco_Part"); // no options dialog: a modal one would block here
    EXPECT_TRUE(erreursMontrees().endsWith(fraisTexte("le code Nature/Activité correspondant")));
}

TEST(EditeurFrais, TheFeesButtonTellsAServicesOnlyActivityAndStillOpensTheOptions) {
    Documents f(QStringLiteral("FA"), [] { ExecuterSql("UPDATE ENTREPRISE SET ACTIVITE = 5"); });
    f.nouveau();
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();
    MessageSeam::clear();
    QString ouverte;
    inNextModal([&](QWidget* d) {
        ouverte = d->objectName();
        // Closing the dialog lets the click return; its name is kept in ouverte because the check
        // comes afterwards.
        static_cast<QDialog*>(d)->reject();
    });
    p.clic("BtnFDP_Eco_Part");
    EXPECT_EQ(ouverte, QStringLiteral("FrmFactOptions"));
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info,
                              fraisTexte("Vous n'avez pas d'activité de service paramétrée")));
}

TEST(SaisieIK, RefusalsInOrderAndTheRateWithThreeDecimals) {
    Documents f(QStringLiteral("FA"),
                [] { ExecuterSql("UPDATE PARAM_GENE_APPLI SET PARAM_GENE_APPLI_3_DEC = 'T'"); });
    // The dialog is built directly, without an editor; the fixture is there for the database
    // setting that gives the rate three decimals.
    TFrmSaisieIK d(0, 0.5);
    Pilote p{&d};
    p.montrer();
    EXPECT_EQ(d.EdTarif->text(), QStringLiteral("0,500"));
    // A distance of 0 is refused first, with a rate of 0 too; a text that is no number counts as 0.
    p.taper("EdTarif", QStringLiteral("0"));
    MessageSeam::clear();
    p.clic("BtnValider");
    EXPECT_EQ(erreursMontrees(),
              fraisTexte("le Champ \"Distance\" est obligatoire, veuillez vérifier votre saisie"));
    EXPECT_EQ(p.focus(), QStringLiteral("EdDistance"));
    p.taper("EdDistance", QStringLiteral("12"));
    MessageSeam::clear();
    p.clic("BtnValider");
    EXPECT_EQ(erreursMontrees(),
              fraisTexte("le Champ \"Tarif\" est obligatoire, veuillez vérifier votre saisie"));
    // A refusal leaves the dialog open, so the same instance can be corrected and validated below.
    EXPECT_TRUE(d.isVisible());
    p.taper("EdTarif", QStringLiteral("0,45"));
    p.clic("BtnValider");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(d.Kilometres(), 12);
    EXPECT_DOUBLE_EQ(d.Tarif(), 0.45);

    // Cancelled: the values stay as given.
    double km = 7, tarif = 0.2;
    // The SaisieIK function opens its own modal dialog, so the handler has to be in place before
    // the call.
    inNextModal([](QWidget* w) { Pilote{w}.clic("BtnAnnuler"); });
    EXPECT_FALSE(SaisieIK(km, tarif));
    EXPECT_EQ(std::pair(km, tarif), std::pair(7.0, 0.2));
}

TEST(SaisieTS, EntryPostsAndMarksTheDocumentViewingOnlyCloses) {
    Documents f(QStringLiteral("FA"), [] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET GESTION_TS = 'T', TAXE_ADD = 'F', MONTANT_TS = 1.5");
    });
    f.nouveau();
    f.ligne(100, 1);
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();
    ASSERT_TRUE(w.findChild<QPushButton*>(QStringLiteral("BtnTaxeSejour"))->isVisible());
    bool vu = false;
    inNextModal([&](QWidget* d) {
        vu = true;
        Pilote e{d};
        EXPECT_FALSE(e.w<QWidget>("EdMntAdd")->isEnabled()); // no additional tax in this commune
        EXPECT_TRUE(e.w<QWidget>("BtnValider")->isVisible());
        e.taper("EdNuiteesAss", QStringLiteral("4"));
        e.clic("BtnValider");
        attendreFermeture(d);
    });
    p.clic("BtnTaxeSejour");
    ASSERT_TRUE(vu);
    TSQuery& taxe = f.md->TblTaxeSejour();
    // Browse state shows that the entry was posted, not left in edit.
    EXPECT_EQ(taxe.State(), TDataSetState::dsBrowse);
    EXPECT_EQ(taxe.FieldByName(QStringLiteral("NB_ADULTES")).AsInteger(), 4);
    // 4 adult nights at the MONTANT_TS of 1.5 make 6.0, with no additional tax since TAXE_ADD is
    // 'F'.
    EXPECT_DOUBLE_EQ(taxe.FieldByName(QStringLiteral("MNT_TOT_TS")).AsFloat(), 6.0);
    ASSERT_TRUE(w.BtnEnregistrerClick()) << erreursMontrees().toStdString();
    EXPECT_EQ(ValeurSql("SELECT NB_ADULTES FROM TAXE_SEJOUR").toInt(), 4);
    w.close();

    // The same document viewed: the figures, with "Fermer" alone.
    f.ouvrirListe();
    // Puts the list on the document just saved, before it is opened for viewing.
    ASSERT_TRUE(f.doc().Locate(QStringLiteral("DF_NUM"), QStringLiteral("FA-2024-00001")));
    f.md->VisualiserDocument();
    TFrmAjoutModFactures_Light vue(*f.md);
    Pilote v{&vue};
    v.montrer();
    // Reset, or the true left by the first dialog would satisfy the last check even if no dialog
    // opened.
    vu = false;
    inNextModal([&](QWidget* d) {
        vu = true;
        Pilote e{d};
        EXPECT_FALSE(e.w<QWidget>("EdNuiteesAss")->isEnabled());
        EXPECT_EQ(e.w<QLineEdit>("EdNuiteesAss")->text(), QStringLiteral("4"));
        EXPECT_FALSE(e.w<QWidget>("BtnValider")->isVisible());
        EXPECT_FALSE(e.w<QWidget>("BtnAnnuler")->isVisible());
        e.clic("BtnFermer");
    });
    v.clic("BtnTaxeSejour");
    EXPECT_TRUE(vu);
}

TEST(EditeurFidelite, TheEditorShowsThePointsAndTheRewardOfRuleOne) {
    Documents f(QStringLiteral("FA"), [] {
        ExecuterSql("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'T', FID_NB_POINTS_1 = 10, FID_MONTANT_1 = 100, "
                    "FID_NB_TOT_POINTS_1 = 100, FID_MODE_CALC_1 = 0, FID_REMISE_1 = 5, FID_RG_CALCUL_1 = 0, "
                    "FID_RG_ARRONDI_SUP_1 = 'T'");
        ExecuterSql(
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, PRG_FIDELITE) VALUES ('CL001', 'Dupont', 'T')");
    });
    // Replaces the points calculation with fixed results, 80 points already earned, so the figures
    // below depend only on the rule and the lines. The parameters and output names form the
    // contract with the caller and must be kept.
    ExecuterSql("CREATE OR ALTER PROCEDURE CALCUL_POINTS_FID (CLI_CODE VARCHAR(7), DF_NUM VARCHAR(15), "
                "NOMBRE_LIMIT INTEGER, DATE_JOUR TIMESTAMP) RETURNS (NB_POINTS_DROITS INTEGER, "
                "NB_FACTURES_DROITS INTEGER, "
                "NB_FACTURES_TOTAL INTEGER, NB_POINTS_TOTAL INTEGER, MONTANT_TOTAL DOUBLE PRECISION, "
                "MONTANT_DROITS DOUBLE PRECISION) AS BEGIN NB_POINTS_DROITS = 80; NB_FACTURES_DROITS = 3; "
                "NB_FACTURES_TOTAL = 3; NB_POINTS_TOTAL = 80; MONTANT_TOTAL = 0; MONTANT_DROITS = 0; END");
    f.nouveau();
    f.ligne(150, 1);
    TFrmAjoutModFactures_Light w(*f.md);
    Pilote p{&w};
    p.montrer();
    const auto texte = [&](const char* nom) { return p.w<QLineEdit>(nom)->text(); };
    // The rule gives 10 points per 100, so a line of 150 earns 15. With the 80 already held that
    // makes 95, short of the 100 needed, and the reward stays unchecked.
    EXPECT_EQ(texte("EdPointsAcquis") + "|" + texte("EdPointsFacture") + "|" + texte("EdTotalPoints"),
              QStringLiteral("80|15|95"));
    EXPECT_FALSE(p.w<QCheckBox>("CbxRemiseFidelite")->isChecked());
    // A second line: the points again, the reward reached and taken off the total.
    f.ligne(100, 1);
    // The line was added through the fixture, so the test asks the editor to recompute its totals
    // itself.
    w.RafraichirTotaux();
    // The lines now come to 250, which earns 25 points: 80 + 25 = 105, past the threshold of 100.
    EXPECT_EQ(texte("EdTotalPoints"), QStringLiteral("105"));
    EXPECT_TRUE(p.w<QCheckBox>("CbxRemiseFidelite")->isVisible());
    EXPECT_TRUE(p.w<QCheckBox>("CbxRemiseFidelite")->isChecked());
    EXPECT_EQ(p.w<QLabel>("LblUnitRemFid")->text(), QStringLiteral("%"));
    // The 5 of FID_REMISE_1 is applied as a percentage: 250 less 12,50 leaves 237,50.
    EXPECT_EQ(p.w<QLabel>("HCMntTot")->text(), QStringLiteral("237,50"));
}
