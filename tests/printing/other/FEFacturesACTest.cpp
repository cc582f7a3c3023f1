// The deposit invoice's layout on deposits stored on a real database, read again as the outputs
// read them: the terms of a paid and an unpaid deposit, the bank details of a transfer, the
// coupon, the recovery-fee mention of a deposit with or without its invoice, and the outputs.
#include "EditionFixture.h"
#include "VariantesAutres.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/ServicesBanques.h"
#include "common/core/UCommun.h"
#include "common/ui/ApercuEtats.h"
#include "platform/core/DatePicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/Report.h"
#include "printing/core/MentionsDocument.h"
#include "printing/other/FEFactures_AC.h"
#include "printing/other/SortiesAutresDocuments.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "printing/ui/FImpAper.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"
#include "support/ContextGuard.h"

#include <QCheckBox>
#include <QPushButton>

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// One deposit as stored: its invoice ("" for a deposit of its own), its client and date, its
// payment mode, paid or not, and what it is for.
struct Depot {
    // Designated initialisers let a test name only what differs from these defaults. C++ wants the
    // names in the order of declaration, so facture comes before mode and mode before reglee.
    QString facture = {};
    double montant = 150;
    QString client = QStringLiteral("CL001");
    QString date = QStringLiteral("2024-03-10");
    // A payment mode code: CHQ is due on receipt, CHQ30 at a 30-day term, and VIR is a transfer
    // that brings the bank details.
    QString mode = QStringLiteral("CHQ");
    QString reglee = QStringLiteral("F");
    QString creation = QStringLiteral("A");
    QString description = {};
    // The RBA_NOM of a row of BANQUE, such as BQ1. A deposit that names its account is printed
    // without asking which one to use.
    QString banque = {};
};

// A business printing deposit invoices and the layout of one, read again as an output does.
struct Acomptes : Edition {
    explicit Acomptes(const std::function<void()>& reglages = {}) : Edition(QStringLiteral("FA"), reglages) {}
    std::unique_ptr<TAcompteEdition> acompte;
    int suivant = 0;

    QString deposer(const Depot& d) {
        const QString numero = QStringLiteral("AC%1").arg(++suivant, 4, 10, QLatin1Char('0'));
        // The payment date is stored even for an unpaid deposit, so DF_REGLEE is what tells the
        // two apart. The row holds an address and the order number BC-77 but no company name; the
        // name printed comes by way of the client or the invoice.
        ExecuterSql(
            "INSERT INTO FACTACT (DF_NUM, DF_FACT_ASS, CLI_CODE, DF_MONTANT, DF_DATE_ACT, DF_MODE_PAIEMENT, "
            "DF_REGLEE, DF_DATE_REGLEE, DF_VALIDE, DF_ANNULEE, CREATION, DESCRIPTION, BANQUE, ENTITE_RAISOC, "
            "CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, CLI_ADR_FACT, ID_EXERCICE, NUM_BDC_CLIENT) VALUES (:N, "
            ":F, :C, :M, :D, :P, :R, '2024-03-14', 'T', 'F', :CR, :DE, :B, 'Atelier Lune', 0, "
            "'3 rue du Port', '13002', 'MARSEILLE', 0, 1, 'BC-77')",
            {{"N", numero},
             {"F", d.facture},
             {"C", d.client},
             {"M", d.montant},
             {"D", d.date},
             {"P", d.mode},
             {"R", d.reglee},
             {"CR", d.creation},
             {"DE", d.description},
             {"B", d.banque}});
        return numero;
    }
    std::unique_ptr<TFrmEFactures_AC>
    layout(const QString& numero, SortieAutre sortie = SortieAutre::Impression, bool noirEtBlanc = false) {
        acompte = std::make_unique<TAcompteEdition>(numero);
        return CreerEditionAcompte(sortie, *acompte, noirEtBlanc);
    }
    // The first pass gives the number of pages, the second lays them out with WNbPages set to it.
    // Preparing twice also means that the layout must not ask its bank question again or shift an
    // item once more on the second pass.
    const rpt::PreparedReport& preparer2(TFrmEFactures_AC& e) {
        e.QRFactDevAC->prepare();
        WNbPages = e.QRFactDevAC->pageCount();
        return e.QRFactDevAC->prepare();
    }
};

// An account picker that counts its questions and answers or cancels.
struct Comptes : IServicesBanques {
    int questions = 0;
    bool annuler = false;
    // The question is counted before the answer is chosen, so a cancelled pick counts too. An
    // empty optional means that the user cancelled.
    std::optional<CompteBancaireIBAN> SelectBanqueIBAN() override {
        ++questions;
        if (annuler)
            return std::nullopt;
        // This IBAN differs from the one banque() stores in its rows, so a page showing the one
        // ending in 143 has used the picker's answer.
        return CompteBancaireIBAN{QStringLiteral("BQ2"), QStringLiteral("30004"),
                                  QStringLiteral("FR7630004000031234567890143"), QStringLiteral("BNPAFRPP")};
    }
};

// The rows share the same account numbers and differ in name and label alone. A test can tell them
// apart by the label: BQ1 shows as "RIB - Banque Lune".
void banque(const char* nom, const char* libelle) {
    ExecuterSql(
        "INSERT INTO BANQUE (RBA_NOM, RBA_LIB, BANQUE, RBA_BANQUE, RBA_GUICHET, RBA_COMPTE, RBA_CLERIB, "
        "RBA_DOMICI, RBA_IBAN, RBA_BIC) VALUES (:N, 'Courant', :L, '30002', '00550', '0000157841Z', '25', "
        "'Paris', 'FR7630002005500000157841Z25', 'CRLYFRPP')",
        {{"N", QString::fromLatin1(nom)}, {"L", QString::fromLatin1(libelle)}});
}

// The text the deposit's line reads, its blanks plain.
QString designation(const PageLue& p) {
    // The item holds HTML, and the document turns it back into plain text with its entities
    // decoded. With no item the result is empty, so a contains() check fails without a crash.
    const rpt::DisplayItem* it = p.item(QStringLiteral("EdDesignation"));
    if (!it)
        return {};
    QTextDocument doc;
    doc.setHtml(it->html);
    return doc.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
}

} // namespace

// Paying moves the amount from one line to the other: 150 left and 0 settled become 0 left and 150
// settled. The caption turns from "Net à payer" to "Solde", and the payment date of 14 March takes
// the place of the due date.
TEST(EFactureAC, TheTermsOfAnUnpaidAndOfAPaidDeposit) {
    struct Cas {
        const char* nom;
        const char* mode;
        const char* reglee;
        QString echeance, reste, regle, libelle;
        bool tampon;
    };
    // the deposit is dated 10 March, its invoice 15 March: a term counts from the deposit's own date
    const QDate trente = CalculDateEcheance(QStringLiteral("F"), 0, 1, QDate(2024, 3, 10));
    // Guards the second case: if the calculation gave back the deposit's own date, finding that
    // date on the page would prove no term at all.
    ASSERT_NE(trente, QDate(2024, 3, 10));
    const Cas cas[] = {
        {"unpaid, on receipt", "CHQ", "F", QStringLiteral("A réception"), QStringLiteral("150,00 €"),
         QStringLiteral("0,00 €"), QStringLiteral("Net à payer"), false},
        {"unpaid, at a term", "CHQ30", "F", core::formatDate(QStringLiteral("dd/mm/yyyy"), trente),
         QStringLiteral("150,00 €"), QStringLiteral("0,00 €"), QStringLiteral("Net à payer"), false},
        {"paid", "CHQ", "T", QStringLiteral("14/03/2024"), QStringLiteral("0,00 €"),
         QStringLiteral("150,00 €"), QStringLiteral("Solde"), true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Acomptes t;
        // The invoice is of 400 and the deposit of 150, so the 150,00 € expected as MontantTTC
        // must be the deposit's amount.
        const QString facture = t.creer({{QStringLiteral("Restauration du fauteuil"), 400, 1}});
        const QString numero = t.deposer({.facture = facture,
                                          .mode = QString::fromLatin1(c.mode),
                                          .reglee = QString::fromLatin1(c.reglee)});
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("LblFactDev"), QStringLiteral("ACOMPTE"));
        EXPECT_EQ(p.texte("QRDfNum"), numero);
        EXPECT_EQ(p.texte("LblNumBdC"), QStringLiteral("BC-77"));
        EXPECT_EQ(p.texte("LblDatePaiement"), c.echeance);
        // the mode by its label, never its code, in the terms and in the references block
        const QString libelle = QString::fromLatin1(c.mode) == QLatin1String("CHQ30")
                                    ? QStringLiteral("Chèque à 30 jours")
                                    : QStringLiteral("Chèque");
        EXPECT_EQ(p.texte("LblModPaiement"), libelle);
        EXPECT_EQ(p.texte("LblModeReglement"), libelle);
        EXPECT_EQ(p.texte("NetAPayer"), c.reste);
        EXPECT_EQ(p.texte("MntReglement"), c.regle);
        EXPECT_EQ(p.texte("LblNetAPayer"), c.libelle);
        EXPECT_EQ(p.texte("MontantTTC"), QStringLiteral("150,00 €"));
        EXPECT_EQ(p.imprime(QStringLiteral("ImgPaye")), c.tampon);
        EXPECT_FALSE(p.imprime(QStringLiteral("ImgPayeNB")));
        // what the deposit is for: its invoice and that invoice's reference
        EXPECT_TRUE(designation(p).contains(QStringLiteral("Acompte sur facture N°") + facture +
                                            QStringLiteral("-Commande du 12 mars")))
            << designation(p).toStdString();
        EXPECT_TRUE(p.imprime(QStringLiteral("NlTauxPen")));
        EXPECT_TRUE(p.texte("NlTauxPen").startsWith(QStringLiteral("10")))
            << p.texte("NlTauxPen").toStdString();
        // the summary holds the penalties row
        EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")),
                  p.rect(QStringLiteral("QrPdfPenalites")).bottom() + 3);
        EXPECT_FALSE(p.imprime(QStringLiteral("ImgAnnulee")));
        // Cancelled by its credit note: the cancelled stamp where the paid one prints, and only it.
        ExecuterSql("UPDATE FACTACT SET DF_ANNULEE = 'T' WHERE DF_NUM = :N", {{"N", numero}});
        // A new layout is needed to read the row after the UPDATE. layout() also replaces the
        // object behind e, so e is not prepared again from here on.
        auto annule = t.layout(numero);
        const PageLue a = Page(t.preparer2(*annule));
        EXPECT_TRUE(a.imprime(QStringLiteral("ImgAnnulee")));
        // The stamp sits inside the frame with a margin of 8 on each side, so it is 16 less wide
        // and 16 less high than ShapeImg.
        EXPECT_EQ(a.rect(QStringLiteral("ImgAnnulee")),
                  a.rect(QStringLiteral("ShapeImg")).adjusted(8, 8, -8, -8));
        // The paid case comes through here too: with DF_REGLEE still 'T', the cancelled stamp
        // takes the place of the paid one.
        EXPECT_FALSE(a.imprime(QStringLiteral("ImgPaye")) || a.imprime(QStringLiteral("ImgAnnuleeNB")));
    }
}

// The steps work on the same deposit and share one count of questions, so their order matters. The
// count is 1 after the pick between two accounts, still 1 when the deposit names its own, and 2
// after the cancelled pick.
TEST(EFactureAC, TheBankDetailsOfATransferAreAskedOnceAndACancelledPickRemovesThem) {
    Acomptes t;
    const QString facture =
        t.creer({{QStringLiteral("Restauration"), 400, 1}}, QStringLiteral("CL001"), QStringLiteral("VIR"));
    const QString numero = t.deposer({.facture = facture, .mode = QStringLiteral("VIR")});
    banque("BQ1", "Banque Lune");
    // one account: its RIB under the penalties and the early-payment terms, without a question
    {
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("LblRIB"), QStringLiteral("RIB - Banque Lune"));
        EXPECT_EQ(p.texte("LblRbaCompte"), QStringLiteral("0000157841Z"));
        EXPECT_EQ(p.texte("LblRbaCle"), QStringLiteral("25"));
        EXPECT_EQ(p.texte("LblEscompte"), QStringLiteral("Escompte pour paiement anticipé : néant"));
        // The early-payment row must follow at the same step as the rows above it: with the
        // payment mode at 100 and the penalties at 130, it is expected at 160.
        EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QrPdfEscompte")).y(),
                         2 * p.place(QStringLiteral("QrPdfPenalites")).y() -
                             p.place(QStringLiteral("QrPdfModePaiement")).y());
        EXPECT_DOUBLE_EQ(p.place(QStringLiteral("QRPDFRIB")).y(),
                         p.rect(QStringLiteral("QrPdfEscompte")).bottom() + 6);
        EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")),
                  p.rect(QStringLiteral("QRPDFBanque")).bottom() + 3);
        // a transfer has no coupon
        EXPECT_FALSE(p.imprime(QStringLiteral("LblPapillon")));
    }
    // two accounts, IBAN and BIC: asked once for the layout however often it is prepared
    banque("BQ2", "Banque Soleil");
    // With this setting off, the page shows the IBAN and BIC in place of the RIB, and the caption
    // LblRIB is gone.
    ParamEdt->SetImpRibIban(false);
    auto comptes = std::make_shared<Comptes>();
    InstallerServicesBanques(comptes);
    {
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        // preparer2() lays the report out twice, so a count of 1 shows that the answer is kept
        // between the two passes.
        EXPECT_EQ(comptes->questions, 1);
        EXPECT_EQ(p.texte("LblBanque"), QStringLiteral("IBAN"));
        EXPECT_EQ(p.texte("LblRbaBanque"), QStringLiteral("FR7630004000031234567890143"));
        EXPECT_EQ(p.texte("LblRbaGuichet"), QStringLiteral("BNPAFRPP"));
        EXPECT_FALSE(p.imprime(QStringLiteral("LblRIB")));
    }
    // the deposit's own account is taken without a question
    ExecuterSql("UPDATE FACTACT SET BANQUE = 'BQ1' WHERE DF_NUM = :N", {{"N", numero}});
    {
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(comptes->questions, 1);
        EXPECT_EQ(p.texte("LblRbaBanque"), QStringLiteral("FR7630002005500000157841Z25"));
    }
    // a cancelled pick prints no bank table and the summary closes up over it
    ExecuterSql("UPDATE FACTACT SET BANQUE = '' WHERE DF_NUM = :N", {{"N", numero}});
    // Clearing BANQUE brings the question back, and the answer is now a refusal. The count goes
    // from 1 to 2 and not to 3, so the refusal is remembered for the second pass too.
    comptes->annuler = true;
    {
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(comptes->questions, 2);
        for (const char* n : {"LblBanque", "LblRbaBanque", "QRPDFBanque", "QRPDFEnteteBanque", "LblRIB"})
            EXPECT_FALSE(p.imprime(QString::fromLatin1(n))) << n;
        // A loose upper bound: less than 60 under the last row of terms shows that no room is kept
        // for the bank table.
        EXPECT_LT(p.hauteurBande(QStringLiteral("QrRecap")),
                  p.rect(QStringLiteral("QrPdfEscompte")).bottom() + 60);
    }
    // The services are shared by the whole program, so the counting picker is taken out before the
    // test ends.
    InstallerServicesBanques(nullptr);
}

TEST(EFactureAC, TheCouponCarriesTheDepositsOwnNumberDateAndAmount) {
    Acomptes t;
    const QString facture = t.creer({{QStringLiteral("Restauration"), 400, 1}});
    // 120.5 differs from the invoice's 400 and from the default 150, so the coupon's amount must
    // be the deposit's own. It also checks the second decimal, printed as 120,50 €.
    const QString numero = t.deposer({.facture = facture, .montant = 120.5});
    {
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        ASSERT_TRUE(p.imprime(QStringLiteral("LblPapillon")));
        EXPECT_EQ(p.texte("FacturePapillon"), numero);
        EXPECT_EQ(p.texte("DatePapillon"), QStringLiteral("10/03/2024"));
        EXPECT_EQ(p.texte("ClientPapillon"), QStringLiteral("Dupont et Fils"));
        EXPECT_EQ(p.texte("MontantPapillon"), QStringLiteral("120,50 €"));
    }
    // a paid deposit has nothing left to send
    ExecuterSql("UPDATE FACTACT SET DF_REGLEE = 'T' WHERE DF_NUM = :N", {{"N", numero}});
    auto e = t.layout(numero);
    const PageLue p = Page(t.preparer2(*e));
    EXPECT_FALSE(p.imprime(QStringLiteral("LblPapillon")));
    EXPECT_FALSE(p.imprime(QStringLiteral("FacturePapillon")));
}

// Four combinations of client and invoice. The mention goes to the company CL001 and not to the
// private person CL002, and comes out the same whether there is an invoice or the deposit stands
// alone.
TEST(EFactureAC, TheRecoveryFeeMentionFollowsTheClientAndDateOfTheInvoiceOrOfTheDepositAlone) {
    struct Cas {
        const char* nom;
        bool avecFacture;
        const char* client;
        bool mention;
    };
    const Cas cas[] = {
        {"invoice of a company", true, "CL001", true},
        {"invoice of a private person", true, "CL002", false},
        {"deposit alone of a company", false, "CL001", true},
        {"deposit alone of a private person", false, "CL002", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Acomptes t;
        const QString client = QString::fromLatin1(c.client);
        Depot d{.client = client};
        if (c.avecFacture) {
            d.facture = t.creer({{QStringLiteral("Restauration"), 400, 1}}, client);
        } else {
            d.creation = QStringLiteral("M");
            d.description = QStringLiteral("Acompte à la commande du buffet & des chaises");
        }
        const QString numero = t.deposer(d);
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.imprime(QStringLiteral("LblArt2013")), c.mention);
        if (c.mention) {
            EXPECT_EQ(p.texte("LblArt2013"), TexteFraisRecouvrement());
            EXPECT_GE(p.hauteurBande(QStringLiteral("QrRecap")),
                      p.rect(QStringLiteral("LblArt2013")).bottom());
        }
        EXPECT_EQ(p.texte("LblRaisoc"), client == QLatin1String("CL002") ? QStringLiteral("Martin")
                                                                         : QStringLiteral("Dupont et Fils"));
        if (!c.avecFacture) {
            // The description contains an "&", a special character in the HTML of this line.
            // designation() must give it back as it was typed.
            EXPECT_TRUE(
                designation(p).contains(QStringLiteral("Acompte à la commande du buffet & des chaises")))
                << designation(p).toStdString();
        }
    }
}

TEST(EFactureAC, TwoPreparationsGiveTheSamePages) {
    Acomptes t;
    const QString facture = t.creer({{QStringLiteral("Restauration"), 400, 1}});
    const QString numero = t.deposer({.facture = facture});
    auto e = t.layout(numero, SortieAutre::Pdf);
    // Copied, because the next prepare() runs on the same report; the second result is held by
    // reference. A position moved or a text added during a pass without being reset would show as
    // a difference.
    const rpt::PreparedReport premiere = e->QRFactDevAC->prepare();
    const rpt::PreparedReport& seconde = e->QRFactDevAC->prepare();
    ASSERT_EQ(premiere.pageCount(), 1);
    AttendreMemesPages(premiere, seconde);
}

TEST(EFactureAC, TheRegisteredOutputsWriteAValidA4PdfOfTheDepositAndTheBatchBuildsIt) {
    Acomptes t;
    QTemporaryDir dossier;
    ParamChem->SetChemAcompte(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(false);
    const QString facture = t.creer({{QStringLiteral("Restauration"), 400, 1}});
    const QString numero = t.deposer({.facture = facture, .montant = 175});
    InstallerSortiesAutresDocuments();
    EXPECT_TRUE(ApercuDocumentDisponible(QStringLiteral("AC")));
    EXPECT_TRUE(ChoixImpressionDocumentDisponible(QStringLiteral("AC")));
    EXPECT_TRUE(MailDocumentDisponible(QStringLiteral("AC")));
    const QString pdf = EcrirePdfDocument({numero, QStringLiteral("AC"), 1, QStringLiteral("CL001")});
    EXPECT_EQ(pdf, dossier.path() + QStringLiteral("/") + numero + QStringLiteral(".pdf"));
    const QString texte = TextePdf(pdf);
    for (const QString& attendu :
         {QStringLiteral("ACOMPTE"), numero, QStringLiteral("Acompte sur facture N°") + facture,
          QStringLiteral("175,00 €"), QStringLiteral("Net à payer"),
          QStringLiteral("TVA non applicable art. 293 B du CGI"),
          QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A")})
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    int code = -1;
    Outil(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0);
    const QString info = Outil(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + numero)))
        << info.toStdString();

    // the batch hands the deposit and its invoice, open
    ASSERT_TRUE(EditionPdfDisponible(QStringLiteral("AC")));
    TAcompteEdition lu(numero);
    TDonneesEditionPdf donnees;
    donnees.DfType = QStringLiteral("AC");
    donnees.DfNum = numero;
    // For a deposit the header is that of its invoice and the deposit goes in a field of its own,
    // unlike the credit note, whose header is the document itself. Both are plain pointers into
    // lu, which must outlive the report.
    donnees.Entete = &lu.Facture();
    donnees.Acompte = &lu.Acompte();
    EditionConstruite lot = CreerEditionPdf(nullptr, donnees);
    ASSERT_NE(lot.report, nullptr);
    const PageLue p = Page(lot.report->prepare());
    EXPECT_EQ(p.texte("QRDfNum"), numero);
    EXPECT_EQ(p.texte("NetAPayer"), QStringLiteral("175,00 €"));
    // Empty entries take the place of AC's, so later tests do not find them registered.
    EnregistrerSortiesDocument(QStringLiteral("AC"), {});
    EnregistrerEditionPdf(QStringLiteral("AC"), {});
}

// The print choice of a window that only prints or previews (the deposits of an invoice): its
// mail tick disabled and unticked whatever the settings, and no mail sent; elsewhere the mail
// goes with the preview.
TEST(EFactureAC, APrintOnlyChoiceSendsNoMail) {
    Acomptes t;
    QTemporaryDir dossier;
    ParamChem->SetChemAcompte(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(true);
    // The mail setting is on here, so a box found unticked owes it to SansMail and not to the
    // settings.
    ParamImp->SetImpEnvoiMail(true);
    ParamImp->SetImpValDef(QStringLiteral("P"));
    // Gives the client a contact with a mail address, so a count of 0 mails cannot be put down to
    // the lack of a recipient.
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL, ENVOI_FACT) VALUES "
                "('CL001', 'Paul Dupont', 'paul@dupont.fr', 'T')");
    const QString facture = t.creer({{QStringLiteral("Restauration"), 400, 1}});
    auto messagerie = std::make_shared<MessagerieTest>();
    ScopedMember services{AppContext.servicesMessagerie, std::shared_ptr<IServicesMessagerie>(messagerie)};
    InstallerSortiesAutresDocuments();
    for (const char* reglee : {"F", "T"})
        for (bool sansMail : {true, false}) {
            SCOPED_TRACE(std::string(reglee) + (sansMail ? " sans mail" : " avec mail"));
            const QString numero = t.deposer({.facture = facture, .reglee = QString::fromLatin1(reglee)});
            // Starts each of the four turns from zero, so the size read at the end is that turn's
            // own number of mails.
            messagerie->envois.clear();
            // Both window handlers are set up before the print call, because that call opens the
            // windows itself and returns only once they are closed.
            ModalNomme choix(QStringLiteral("FrmImpAper"), [sansMail](QWidget* w) {
                auto* d = qobject_cast<TFrmImpAper*>(w);
                ASSERT_NE(d, nullptr);
                EXPECT_TRUE(d->CbxEnvoiMail->isVisible());
                EXPECT_EQ(d->CbxEnvoiMail->isEnabled(), !sansMail);
                EXPECT_EQ(d->CbxEnvoiMail->isChecked(), !sansMail);
                d->BtnValider->click();
            });
            ModalNomme vue(QStringLiteral("FrmEdition"), [](QWidget* w) { w->close(); });
            TDocumentApercu d{numero, QStringLiteral("AC"), 1, QStringLiteral("CL001")};
            d.SansMail = sansMail;
            EXPECT_TRUE(ImprimerDocumentAvecChoix(nullptr, d));
            // Without these two checks, a window that did not open would leave its handler's own
            // checks unrun, and nothing would tell.
            EXPECT_TRUE(choix.vu());
            EXPECT_TRUE(vue.vu());
            EXPECT_EQ(messagerie->envois.size(), sansMail ? 0 : 1);
        }
    EnregistrerSortiesDocument(QStringLiteral("AC"), {});
    EnregistrerEditionPdf(QStringLiteral("AC"), {});
}

// Every variant of the deposit invoice: the name with its "EI" once, the early-payment terms,
// French amounts, a legible title.
TEST(EFactureAC, EveryVariantPrintsTheNameWithEiTheEarlyPaymentTermsAndALegibleTitle) {
    Acomptes t;
    // A deposit without an invoice, of 1280 so that the thousands separator is printed as well: 1
    // 280,00 €.
    const QString numero = t.deposer({.montant = 1280});
    // Runs on the deposit invoice's own colour setting. The first callback builds and prepares
    // each variant, keeping its layout alive until the verifier returns; the second looks at the
    // text.
    VerifierVariantes(
        &TParamGeneraux::CouleurAcp, &TParamGeneraux::SetCouleurAcp,
        [&](SortieAutre sortie, bool noirEtBlanc, const auto& verifier) {
            auto e = t.layout(numero, sortie, noirEtBlanc);
            verifier(t.preparer2(*e));
        },
        [](const QString& texte) {
            EXPECT_TRUE(texte.contains(QStringLiteral("1 280,00 €"))) << texte.toStdString();
            EXPECT_TRUE(texte.contains(QStringLiteral("Escompte pour paiement anticipé : néant")))
                << texte.toStdString();
        });
}
