// The recap band (amounts, payment terms, mentions) and the page footer of the sales-document
// layouts, read on the display list of real documents.
#include "EditionFixture.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/ServicesBanques.h"
#include "platform/report/Report.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ContextGuard.h"

#include <gtest/gtest.h>

namespace {

const QColor kGris(0xF3, 0xF3, 0xF4);

TEST(EditionRecap, RightColumn_RowsStackWithoutGapsAndAlternateTheirColours) {
    Edition f;
    const QString num = f.creer({{.designation = QStringLiteral("Coupe"), .pu = 80}});
    // Lines only: "Total" then the net box; no net-of-taxes row.
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.texte("MontantTTC"), "80,00 €");
        EXPECT_EQ(p.texte("LblNetAPayer"), "Net à payer");
        EXPECT_EQ(p.texte("NetAPayer"), "80,00 €");
        for (const char* n : {"FraisDossier", "FraisPort", "TaxeSejour", "Remise", "RemiseFid", "MontantBrut",
                              "MntReglement", "Acompte", "LblMntAvoir", "QrMentionRemise"}) {
            EXPECT_FALSE(p.imprime(QString::fromLatin1(n))) << n;
        }
        EXPECT_DOUBLE_EQ(p.place("QrPdflblMntTotal").y(), 33 + 26);
    }
    // The fee settings on: their rows print at 0; with the deposit setting, a deposit row too; a
    // 10 % discount of the document; each row 26 below the last, white and grey by turns.
    ParamGene->SetFraisDossier(true);
    ParamGene->SetAppFraisPort(true);
    ParamEdt->SetImpAcompte(true);
    f.modifier(num, QStringLiteral("DF_TYPE_REMISE = 'P', DF_REMISE = 10"));
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue p = Page(f.preparer(*e));
    const struct {
        const char *forme, *valeur, *texte;
        QColor fond;
    } rangees[] = {
        {"QrPdfFraisDoss", "FraisDossier", "0,00 €", Qt::white},
        {"QrPdfFraisPort", "FraisPort", "0,00 €", kGris},
        {"QrPdfRemise", "Remise", "-8,00 €", Qt::white},
        {"QrPdfMontantBrut", "MontantBrut", "72,00 €", kGris},
        {"QrPdfAcompte", "Acompte", "0,00 €", Qt::white},
    };
    double haut = 33 + 26;
    for (const auto& r : rangees) {
        SCOPED_TRACE(r.forme);
        ASSERT_TRUE(p.imprime(QString::fromLatin1(r.valeur)));
        EXPECT_EQ(p.texte(QString::fromLatin1(r.valeur)), QString::fromUtf8(r.texte));
        EXPECT_DOUBLE_EQ(p.place(QString::fromLatin1(r.valeur)).y(), haut + 3);
        // the discount rows' shapes stand 3 lower, like their labels
        EXPECT_DOUBLE_EQ(p.place(QString::fromLatin1(r.forme)).y(),
                         haut + (QLatin1String(r.forme) == QLatin1String("QrPdfRemise") ? 3 : 0));
        EXPECT_EQ(p.item(QString::fromLatin1(r.forme))->brush.color(), r.fond);
        haut += 26;
    }
    EXPECT_EQ(p.texte("LblRemise"), "Remise : 10,00 %");
    EXPECT_EQ(p.texte("LblAcompte"), "Acompte demandé");
    EXPECT_DOUBLE_EQ(p.place("QrPdflblMntTotal").y(), haut);
    EXPECT_EQ(p.texte("NetAPayer"), "72,00 €");
    EXPECT_EQ(p.texte("QrMentionRemise"), "Total avec remise 8,00 € soit (10,00 %)");
    EXPECT_DOUBLE_EQ(p.place("QrMentionRemise").y(), haut + 31 + 5);
}

TEST(EditionRecap, PaidInvoiceAndQuotes_TermsNetBoxApprovalAndTheBandsLeastHeights) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    f.modifier(num, QStringLiteral("DF_REGLEE = 'T', DF_DATE_REGLEE = :D"),
               {{"D", QDateTime(QDate(2024, 3, 20), QTime(0, 0))}});
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.texte("NetAPayer"), "0,00 €");
        EXPECT_EQ(p.texte("LblNetAPayer"), "Solde");
        EXPECT_EQ(p.texte("LblEcheance"), "Réglée le");
        EXPECT_EQ(p.texte("LblDateEcheance"), "20/03/2024");
        EXPECT_FALSE(p.imprime("LblPapillon")); // no coupon on a paid invoice
        EXPECT_GE(p.hauteurBande("QrRecap"), 153);
        // the early-payment terms under the penalties, even without a discount; no date of
        // execution apart from the invoice's
        EXPECT_EQ(p.texte("LblEscompte"), "Escompte pour paiement anticipé : néant");
        EXPECT_DOUBLE_EQ(p.place("QrPdfEscompte").y(), p.rect("QrPdfPenalites").bottom() + 1);
        EXPECT_FALSE(p.imprime("LblDateExecution"));
        EXPECT_DOUBLE_EQ(p.place("LblArt2013").y(),
                         std::max(p.rect("QrPdfEscompte").bottom(), p.rect("QrPdflblMntTotal").bottom()) +
                             17);
    }
    // An invoice dated before 2013 carries no recovery-fee mention; a private client neither.
    f.modifier(num, QStringLiteral("DF_DATE = :D"), {{"D", QDateTime(QDate(2012, 12, 31), QTime(0, 0))}});
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        EXPECT_FALSE(Page(f.preparer(*e)).imprime("LblArt2013"));
    }
    const QString particulier = f.creer({{.pu = 80}}, QStringLiteral("CL002"));
    {
        auto e = f.edition(particulier, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_FALSE(p.imprime("LblArt2013"));
        EXPECT_EQ(p.texte("LblCivilite"), "Mme");
    }
    // A quote: validity date, the footer text under it, the approval line 10 lower, no due date,
    // "Total net de taxes" in the box, the band at least 177.
    for (const auto& [client, accord] :
         {std::pair{QStringLiteral("CL001"),
                    QStringLiteral("Date, cachet et signature précédés de \"Bon pour accord\"")},
          std::pair{QStringLiteral("CL002"),
                    QStringLiteral("Date et signature précédées de \"Bon pour accord\"")}}) {
        Edition devis(QStringLiteral("DV"));
        ExecuterSql("UPDATE PREFIXE SET PIED_DEVIS = :P",
                    {{"P", QStringLiteral("<p>Devis valable un mois.</p>")}});
        const QString dv = devis.creer({{.pu = 80}}, client);
        auto e = devis.edition(dv, ClasseEdition::AE2_PDF);
        const PageLue p = Page(devis.preparer(*e));
        EXPECT_EQ(p.texte("LblFactDev"), "DEVIS");
        EXPECT_EQ(p.texte("DatePaiement"), "Date de validité");
        EXPECT_EQ(p.texte("LblNetAPayer"), "Total net de taxes");
        EXPECT_EQ(p.texte("LblBonPourAccord"), accord);
        EXPECT_DOUBLE_EQ(p.place("EdPiedDePage").y(), p.rect("QrPdfDatePaiement").bottom() + 3);
        EXPECT_DOUBLE_EQ(p.place("LblBonPourAccord").y(), p.place("EdPiedDePage").y() + 64 + 10);
        for (const char* n : {"LblEcheance", "LblDateEcheance", "Modepaiement", "NlTauxPen", "LblArt2013",
                              "LblRIB", "QrMembreCGA", "LblPapillon", "LblEscompte", "LblDateExecution"}) {
            EXPECT_FALSE(p.imprime(QString::fromLatin1(n))) << n;
        }
        EXPECT_GE(p.hauteurBande("QrRecap"), 177);
    }
}

// The client's open credit notes (774,53 €) serve an invoice up to what it owes: a net of 0,00,
// never below; a smaller credit leaves the rest to pay.
TEST(EditionRecap, ClientCredit_UsedUpToWhatTheInvoiceOwes) {
    Edition f;
    for (const auto& [avoir, montant] :
         {std::pair{"AV-2024-00001", 500.0}, std::pair{"AV-2024-00002", 274.53}})
        ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_NUM, DF_AVOIR, MNT_AVOIR, MNT_REMBOURSE, DF_RBT) "
                    "VALUES ('CL001', 'FA-2023-00007', :A, :M, 0, 'F')",
                    {{"A", QString::fromLatin1(avoir)}, {"M", montant}});
    const QString num = f.creer({{.pu = 245.83}});
    ASSERT_EQ(ValeurSql("SELECT AVOIR_DEVIS FROM FACTDEV WHERE DF_NUM = :N", {{"N", num}}).toString(), "T");
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.texte("LblMntAvoir"), "245,83 €");
        EXPECT_EQ(p.texte("NetAPayer"), "0,00 €");
    }
    ExecuterSql("UPDATE CLI_AVOIR SET MNT_REMBOURSE = MNT_AVOIR - 50 WHERE DF_AVOIR = 'AV-2024-00001'");
    ExecuterSql(
        "UPDATE CLI_AVOIR SET DF_RBT = 'T', MNT_REMBOURSE = MNT_AVOIR WHERE DF_AVOIR = 'AV-2024-00002'");
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue p = Page(f.preparer(*e));
    EXPECT_EQ(p.texte("LblMntAvoir"), "50,00 €");
    EXPECT_EQ(p.texte("NetAPayer"), "195,83 €");
}

// A final invoice of 450,00 whose deposit of 135,00 was cashed and 50,00 paid on it, corrected:
// its own payment waits for allocation again, the deposit stays cashed on its print.
TEST(EditionRecap, CorrectedFinalInvoice_KeepsItsCashedDeposit) {
    Edition f;
    const QString num = f.creer({{.pu = 150, .qte = 3}});
    f.modifier(num, QStringLiteral("DF_VALIDE = 'T', DF_ACOMPTE = 135"));
    ExecuterSql(
        "INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_DATE_ACT, DF_VALIDE, DF_REGLEE, "
        "DF_ANNULEE, ID_EXERCICE, CREATION) VALUES ('AC-2024-00001', :F, 'CL001', 135, '2024-03-01', 'T', "
        "'T', 'F', 1, 'A')",
        {{"F", num}});
    const char* recette =
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_CLI_CODE, RC_MONTANT, "
        "RC_TYP_REC) VALUES (1, :I, 1, :N, :T, 'CL001', :M, 'RECETTE')";
    ExecuterSql(recette,
                {{"I", 1}, {"N", QStringLiteral("AC-2024-00001")}, {"T", QStringLiteral("AC")}, {"M", 135}});
    ExecuterSql(recette, {{"I", 2}, {"N", num}, {"T", QStringLiteral("FA")}, {"M", 50}});
    ExecuterSql("EXECUTE PROCEDURE DESAFFECTER_RGLT(:N)", {{"N", num}});
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue p = Page(f.preparer(*e));
    EXPECT_EQ(p.texte("LblAcompte"), "Acompte versé");
    EXPECT_EQ(p.texte("Acompte"), "135,00 €");
    EXPECT_EQ(p.texte("NetAPayer"), "315,00 €");
}

// An account picker that counts its questions.
struct Guichets : IServicesBanques {
    int questions = 0;
    std::optional<CompteBancaireIBAN> SelectBanqueIBAN() override {
        ++questions;
        return CompteBancaireIBAN{QStringLiteral("BQ2"), QStringLiteral("30004"),
                                  QStringLiteral("FR7630004000031234567890143"), QStringLiteral("BNPAFRPP")};
    }
};

TEST(EditionRecap, PaymentMode_PrintedByItsLabel_TheDocumentsOrElseTheClients) {
    Edition f;
    ExecuterSql("UPDATE CLIENT SET DF_TYPE_PAIEMENT = 'VIR' WHERE CLI_CODE = 'CL001'");
    struct Cas {
        const char* mode;
        const char* libelle;
    } const cas[] = {{"CHQ30", "Chèque à 30 jours"}, {"", "Virement"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.mode);
        const QString num = f.creer({{.pu = 80}}, QStringLiteral("CL001"), QString::fromLatin1(c.mode));
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.texte("LblModeReglement"), QString::fromUtf8(c.libelle));
        EXPECT_EQ(p.texte("LblModPaiement"), QString::fromUtf8(c.libelle));
    }
}

TEST(EditionRecap, BankDetails_OfATransferInvoice_AskedOnceForTheLayout) {
    Edition f;
    const QString num = f.creer({{.pu = 80}}, QStringLiteral("CL001"), QStringLiteral("VIR"));
    ExecuterSql(
        "INSERT INTO BANQUE (RBA_NOM, RBA_LIB, BANQUE, RBA_BANQUE, RBA_GUICHET, RBA_COMPTE, RBA_CLERIB, "
        "RBA_DOMICI, RBA_IBAN, RBA_BIC) VALUES ('BQ1', 'Courant', 'Banque Lune', '30002', '00550', "
        "'0000157841Z', '25', 'Paris', 'FR7630002005500000157841Z25', 'CRLYFRPP')");
    // One account: its RIB without a question.
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.texte("LblRIB"), "RIB - Banque Lune");
        EXPECT_EQ(p.texte("LblRbaCompte"), "0000157841Z");
        EXPECT_DOUBLE_EQ(p.place("QRPDFRIB").y(), p.rect("QrPdfEscompte").bottom() + 6);
    }
    // Two accounts, IBAN and BIC: the picker is asked once for the layout, however often it is prepared.
    ExecuterSql("INSERT INTO BANQUE (RBA_NOM, RBA_LIB, BANQUE) VALUES ('BQ2', 'Epargne', 'Banque Soleil')");
    ParamEdt->SetImpRibIban(false);
    auto guichets = std::make_shared<Guichets>();
    InstallerServicesBanques(guichets);
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        f.preparer(*e);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(guichets->questions, 1);
        EXPECT_EQ(p.texte("LblBanque"), "IBAN");
        EXPECT_EQ(p.texte("LblRbaBanque"), "FR7630004000031234567890143");
        EXPECT_EQ(p.texte("LblRbaGuichet"), "BNPAFRPP");
        EXPECT_FALSE(p.imprime("LblRIB"));
        EXPECT_FALSE(p.imprime("LblRbaCompte"));
    }
    // Bank details not printed: nothing asked.
    ParamEdt->SetImpVirement(false);
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(guichets->questions, 1);
        EXPECT_FALSE(p.imprime("LblBanque"));
    }
    InstallerServicesBanques(nullptr);
}

TEST(EditionPied, FourPlacements_WithOrWithoutInsuranceAndCoupon) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    ExecuterSql("UPDATE ENTREPRISE SET CGA = 'T'");
    ParamEnt->SetEntAssRaisoc(QStringLiteral("Assur Plus"));
    ParamEnt->SetEntAssAdr(QStringLiteral("Paris"));
    ParamEnt->SetEntAssNumContrat(QStringLiteral("C-42"));
    ParamEnt->SetEntAssCouv(QStringLiteral("France"));
    const struct Cas {
        bool assurance, papillon, enregistre;
        double tva, siret, rangee, hauteur;
    } cas[] = {
        {true, true, true, 73, 105, 122, 139},
        {true, false, false, 29, 60, 77, 94},
        {false, true, false, 67, 105, 122, 139},
        {false, false, true, 0, 15, 32, 49},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QStringLiteral("assurance %1 papillon %2 enregistrée %3")
                         .arg(c.assurance)
                         .arg(c.papillon)
                         .arg(c.enregistre)
                         .toStdString());
        ParamEnt->SetEntAssPro(c.assurance);
        ParamGene->SetEdtBordereau(c.papillon);
        ParamEnt->SetNumRm(c.enregistre ? QStringLiteral("456") : QString());
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_DOUBLE_EQ(p.place("QrTVANonApplic").y(), c.tva);
        EXPECT_DOUBLE_EQ(p.place("QrMembreCGA").y(), c.tva);
        EXPECT_DOUBLE_EQ(p.place("LblSiret").y(), c.siret);
        EXPECT_DOUBLE_EQ(p.place("LblPage").y(), c.rangee);
        EXPECT_DOUBLE_EQ(p.place("LblEdite").y(), c.rangee);
        EXPECT_DOUBLE_EQ(p.place("LblPageNumber").x(), p.rect("LblPage").right() + 3);
        EXPECT_DOUBLE_EQ(p.hauteurBande("PageFooterBand"), c.hauteur);
        EXPECT_EQ(p.imprime("LblTitreAss"), c.assurance);
        EXPECT_EQ(p.imprime("LblPapillon"), c.papillon);
        EXPECT_EQ(p.imprime("LblRCS"), !c.enregistre);
        EXPECT_EQ(p.texte("LblSiret"), c.enregistre
                                           ? QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A")
                                           : QStringLiteral("SIRET 12345678900011 - NAF 9602A"));
        if (c.assurance) {
            EXPECT_EQ(p.texte("LblAssurancePro"), "Assur Plus Paris");
            EXPECT_EQ(p.texte("LblAssNumContrat"), "Numéro de contrat C-42 - Couverture géographique France");
        }
        if (c.papillon) {
            EXPECT_EQ(p.texte("MontantPapillon"), "80,00 €");
            EXPECT_EQ(p.texte("FacturePapillon"), num);
        } else {
            EXPECT_DOUBLE_EQ(p.item("QrTVANonApplic")->font.pointSizeF(), 6);
        }
    }
}

TEST(EditionPied, PrePrintedPaper_PrintLayoutsLeaveTheMentionsThePaperCarries) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    ParamEdt->SetPreImprime(true);
    ParamEdt->SetTvaNonApplic(false);
    ParamEdt->SetSiretNaf(false);
    ParamEdt->SetArt441(false);
    ParamEnt->SetNumRm(QString());
    auto print = f.edition(num, ClasseEdition::AE2);
    const PageLue p = Page(f.preparer(*print));
    EXPECT_FALSE(p.imprime("QrTVANonApplic"));
    EXPECT_FALSE(p.imprime("LblSiret")); // no SIRET and no registration to print
    EXPECT_FALSE(p.imprime("LblArt2013"));
    auto pdf = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue q = Page(f.preparer(*pdf));
    EXPECT_TRUE(q.imprime("QrTVANonApplic"));
    EXPECT_TRUE(q.imprime("LblArt2013"));
    EXPECT_EQ(q.texte("LblSiret"), "SIRET 12345678900011 - NAF 9602A");
}

} // namespace
