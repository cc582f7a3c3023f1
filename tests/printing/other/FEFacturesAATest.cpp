// The layout of a credit note on a deposit, on credit notes stored on a real database and read
// again as the outputs read them: the amounts refunded and left to refund, the stamps and refund
// terms, the captions, the footer's registration, the second arrangement, and the outputs.
#include "EditionFixture.h"
#include "VariantesAutres.h"

#include "common/core/MBaseFactDev.h"
#include "common/ui/ApercuEtats.h"
#include "platform/report/Report.h"
#include "printing/other/FEFacturesAA.h"
#include "printing/other/SortiesAutresDocuments.h"
#include "printing/ui/EditionsPdfDocuments.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// A business printing credit notes on deposits, and the layout of one read again.
struct AvoirsAcompte : Edition {
    explicit AvoirsAcompte(const std::function<void()>& reglages = {})
        : Edition(QStringLiteral("FA"), reglages) {}
    // The factory receives this object by reference, so the fixture owns it and it outlives
    // layout(). A second call to layout() destroys the earlier one, so finish reading one layout
    // before asking for the next.
    std::unique_ptr<TAvoirAcompteEdition> avoir;
    // One counter serves credit notes and refunds alike: after AA0001, two refunds are numbered
    // RB2 and RB3.
    int suivant = 0;

    // A credit note of the amount for client CL001, refunded or not, with its reference.
    // The credit note of the deposit "AC" and the same digits, of the invoice given or of none.
    QString creerAvoir(double montant, const QString& reglee = QStringLiteral("F"),
                       const QString& annulee = QStringLiteral("F"), const QString& facture = QString()) {
        // Pads the counter to four digits, so 1 gives AA0001. The two-letter prefix has a fixed
        // length, which lets mid(2) cut it off and build the deposit's number AC0001 from the same
        // digits.
        const QString numero = QStringLiteral("AA%1").arg(++suivant, 4, 10, QLatin1Char('0'));
        // The deposit is stored as cancelled whatever annulee says, since that parameter concerns
        // the credit note. DF_AC_AV_ASS ties the deposit to its note, and DF_FACT_ASS is a
        // database null when no invoice is given, which is the case of a deposit standing alone.
        ExecuterSql(
            "INSERT INTO FACTACT (DF_NUM, DF_DATE_ACT, DF_MONTANT, CLI_CODE, DF_FACT_ASS, DF_AC_AV_ASS, "
            "DF_ANNULEE) VALUES (:AC, '2024-03-01', :M, 'CL001', :F, :N, 'T')",
            {{"AC", QStringLiteral("AC") + numero.mid(2)},
             {"M", montant},
             {"F", facture.isEmpty() ? QVariant() : QVariant(facture)},
             {"N", numero}});
        // DF_DATE_REGLEE and DF_TYPE_PAIEMENT are filled even for a note that is not refunded.
        // Blank refund terms on the page therefore come from DF_REGLEE being 'F' and not from
        // empty columns.
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_REGLEE, DF_DATE_REGLEE, "
            "DF_VALIDE, DF_ANNULEE, CLI_CODE, CLI_RAISOC, COD_CIV, CIVILITE, CLI_ADR1, CLI_CP, CLI_VILLE, "
            "CLI_ADR_FACT, DF_TYPE_PAIEMENT, ENTITE_RAISOC, DF_REF, DF_MONTANT, AVOIR_DEVIS, REM_FID) "
            "VALUES (:N, 'AA', 1, '2024-03-12', :R, '2024-03-20', 'T', :A, 'CL001', 'Dupont et Fils', "
            "'SARL', 0, '12 avenue des Tilleuls', '69003', 'LYON', 0, 'CHQ', 'Atelier Lune', "
            "'Acompte de la commode', :M, 'F', 'F')",
            {{"N", numero}, {"R", reglee}, {"A", annulee}, {"M", montant}});
        // The line AVOIR_FACT_AA writes: the total the server keeps.
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_PU, ART_QTE, DF_TYPE_REMISE, "
            "DF_REMISE) VALUES (:N, 'AA', 1, 1, :M, 1, 'A', 0)",
            {{"N", numero}, {"M", montant}});
        return numero;
    }
    // Each call adds one row tied to the note by DF_AVOIR. The rows add up on the page: 30 and
    // 20.5 print as 50,50 €. The tests store them before layout().
    void remboursement(const QString& avoirNum, double montant) {
        ExecuterSql("INSERT INTO CLI_AVOIR (CLI_CODE, DF_AVOIR, DF_NUM, DF_RBT, MNT_AVOIR, MNT_REMBOURSE) "
                    "VALUES ('CL001', :A, :F, 'T', 0, :M)",
                    {{"A", avoirNum}, {"F", QStringLiteral("RB%1").arg(++suivant)}, {"M", montant}});
    }
    std::unique_ptr<TFrmEFactureAA>
    layout(const QString& numero, SortieAutre sortie = SortieAutre::Impression, bool noirEtBlanc = false) {
        avoir = std::make_unique<TAvoirAcompteEdition>(numero);
        return CreerEditionAvoirAcompte(sortie, *avoir, noirEtBlanc);
    }
    // The page total is known only once the report has been laid out, so the first pass counts the
    // pages into the global WNbPages and the second lays them out again with that value set. The
    // result is a reference: read it while the layout is alive.
    const rpt::PreparedReport& preparer2(TFrmEFactureAA& e) {
        e.QRFactDevAA->prepare();
        WNbPages = e.QRFactDevAA->pageCount();
        return e.QRFactDevAA->prepare();
    }
};

// The line is carried as HTML, so it goes through a QTextDocument to lose its markup and entities,
// and non-breaking blanks become plain ones to match the literals in the tests. A page without the
// item gives an empty string, which fails the comparison instead of crashing.
QString ligneAvoir(const PageLue& p) {
    const rpt::DisplayItem* it = p.item(QStringLiteral("EdDesignation"));
    if (!it)
        return {};
    QTextDocument doc;
    doc.setHtml(it->html);
    return doc.toPlainText().replace(QChar::Nbsp, QLatin1Char(' '));
}

} // namespace

// What is left is the amount less the sum of the refunds: 200 - 30 - 20.5 = 149.50. It is not held
// at zero, so 250 refunded gives -50.00. The cancelled note with 30 refunded leaves 0, where the
// subtraction would give 170.
TEST(EFactureAA, TheAmountsRefundedAndLeftToRefund) {
    struct Cas {
        const char* nom;
        const char* annulee;
        QList<double> remboursements;
        QString rembourse, reste;
    };
    const Cas cas[] = {
        {"nothing refunded", "F", {}, QStringLiteral("0,00 €"), QStringLiteral("200,00 €")},
        {"refunded in two parts", "F", {30, 20.5}, QStringLiteral("50,50 €"), QStringLiteral("149,50 €")},
        {"refunded beyond the amount", "F", {250}, QStringLiteral("250,00 €"), QStringLiteral("-50,00 €")},
        {"cancelled", "T", {30}, QStringLiteral("30,00 €"), QStringLiteral("0,00 €")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        AvoirsAcompte t;
        // the deposits of the first case and of the cancelled one stand alone, the others belong to
        // an invoice
        const bool seul = c.remboursements.isEmpty() || *c.annulee == 'T';
        // The note is flagged refunded in each case, also in the one without a refund row. The
        // 0,00 € expected there shows that MntRemb comes from the rows of CLI_AVOIR and not from
        // DF_REGLEE.
        const QString numero = t.creerAvoir(200, QStringLiteral("T"), QString::fromLatin1(c.annulee),
                                            seul ? QString() : QStringLiteral("FA0031"));
        for (double m : c.remboursements)
            t.remboursement(numero, m);
        auto e = t.layout(numero);
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("MontantTTC"), QStringLiteral("200,00 €"));
        EXPECT_EQ(p.texte("MontantBrut"), QStringLiteral("200,00 €"));
        EXPECT_EQ(p.texte("Df_Mnt_Lig_TTC"), QStringLiteral("200,00 €"));
        EXPECT_FALSE(p.imprime(QStringLiteral("ImgLogoSI")));
        EXPECT_EQ(p.texte("MntRemb"), c.rembourse);
        EXPECT_EQ(p.texte("NetAPayer"), c.reste);
        // the deposit invoice it cancels, never its own number
        EXPECT_EQ(ligneAvoir(p).trimmed(),
                  QStringLiteral("Avoir sur la facture d'acompte N° AC") + numero.mid(2) +
                      (seul ? QString() : QStringLiteral(" de la facture N° FA0031")) +
                      QStringLiteral(" - Acompte de la commode"));
    }
}

// Crosses three inputs: the DF_REGLEE flag decides the refund stamp and terms, the global
// WDuplicata adds the duplicate stamp, and black and white swaps the two stamp pictures for those
// whose names end in NB.
TEST(EFactureAA, StampsAndRefundTermsByRefundDuplicateAndBlackAndWhite) {
    struct Cas {
        const char* nom;
        const char* reglee;
        bool duplicata, noirEtBlanc;
        // An item in neither list is not checked. The black and white case, for example, says
        // nothing of ShapeImg or ImgShapeDuplicata.
        QStringList imprimes, absents;
    };
    const Cas cas[] = {
        {"not refunded", "F", false, false, {}, {"ShapeImg", "ImgPaye", "ImgPayeNB", "ImgShapeDuplicata"}},
        {"refunded",
         "T",
         false,
         false,
         {"ShapeImg", "ImgPaye"},
         {"ImgPayeNB", "ImgShapeDuplicata", "ImgDuplicata"}},
        // the refund stamp at the top and the duplicate stamp in the summary
        {"refunded duplicate",
         "T",
         true,
         false,
         {"ShapeImg", "ImgPaye", "ImgShapeDuplicata", "ImgDuplicata"},
         {"ImgPayeNB", "ImgDuplicataNB"}},
        {"duplicate in black and white",
         "T",
         true,
         true,
         {"ImgPayeNB", "ImgDuplicataNB"},
         {"ImgPaye", "ImgDuplicata"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        AvoirsAcompte t;
        const QString numero = t.creerAvoir(90, QString::fromLatin1(c.reglee));
        // Set before layout() and held until the end of the turn, so building the layout and both
        // preparations see the same value.
        ScopedMember<bool> duplicata{WDuplicata, c.duplicata};
        auto e = t.layout(numero, SortieAutre::Impression, c.noirEtBlanc);
        const PageLue p = Page(t.preparer2(*e));
        for (const QString& n : c.imprimes)
            EXPECT_TRUE(p.imprime(n)) << n.toStdString();
        for (const QString& n : c.absents)
            EXPECT_FALSE(p.imprime(n)) << n.toStdString();
        // The date and the mode are each printed in two places, and both must agree. The stored
        // date 2024-03-20 reads 20/03/2024 and the code CHQ reads Chèque; with the flag at 'F' all
        // four are blank.
        const bool rembourse = QByteArray(c.reglee) == "T";
        for (const char* n : {"LblDatePaiement", "LblDateEcheance"})
            EXPECT_EQ(p.texte(n), rembourse ? QStringLiteral("20/03/2024") : QString()) << n;
        for (const char* n : {"LblModPaiement", "LblModeReglement"})
            EXPECT_EQ(p.texte(n), rembourse ? QStringLiteral("Chèque") : QString()) << n;
        if (c.noirEtBlanc) {
            EXPECT_EQ(p.item(QStringLiteral("LblNumero"))->background, QColor(Qt::white));
        }
    }
}

TEST(EFactureAA, TheCaptionsInFrenchAndInTheOneLanguageWithTheTitleNeverBlank) {
    {
        AvoirsAcompte t;
        auto e = t.layout(t.creerAvoir(50));
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("LblFactDev"), QStringLiteral("AVOIR"));
        EXPECT_EQ(p.texte("Modepaiement"), QStringLiteral("Mode de paiement"));
        EXPECT_EQ(p.texte("LblNumero"), QStringLiteral("Avoir d'acompte N°"));
    }
    AvoirsAcompte t([] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET MULTI_LINGUE = 'T'");
        ExecuterSql(
            "UPDATE OR INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG, NOM_AVOIR_ACOMPTE, AV_A_REMBOURSER, "
            "AV_MOD_REMB) VALUES ('EN', 'Anglais', '', 'To refund', 'Refund by') MATCHING (CODE_LANG)");
    });
    auto e = t.layout(t.creerAvoir(50)); // a question would fail the test: no modal is expected
    const PageLue p = Page(t.preparer2(*e));
    // The title stays AVOIR under the other language, while the two captions below take the texts
    // of AV_A_REMBOURSER and AV_MOD_REMB.
    EXPECT_EQ(p.texte("LblFactDev"), QStringLiteral("AVOIR"));
    EXPECT_EQ(p.texte("LblNetAPayer"), QStringLiteral("To refund"));
    EXPECT_EQ(p.texte("Modepaiement"), QStringLiteral("Refund by"));
}

// With a registration number, its RM text opens the SIRET line. Without one, LblRCS is printed and
// that line goes from 15 down to 30. With a number and the insurance, it goes from 15 to 45.
TEST(EFactureAA, TheFooterPutsTheRegistrationOnTheSiretLineOrOnItsOwnRow) {
    struct Cas {
        const char* nom;
        bool numero, assurance;
        double siret;
        QString texte;
    };
    const Cas cas[] = {
        {"registered, without insurance", true, false, 15,
         QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A")},
        {"no number, without insurance", false, false, 30,
         QStringLiteral("SIRET 12345678900011 - NAF 9602A")},
        {"registered, with insurance", true, true, 45,
         QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        AvoirsAcompte t;
        ParamEnt->SetNumRm(c.numero ? QStringLiteral("456") : QString());
        ParamEnt->SetEntAssPro(c.assurance);
        auto e = t.layout(t.creerAvoir(50));
        const PageLue p = Page(t.preparer2(*e));
        EXPECT_EQ(p.texte("LblSiret"), c.texte);
        EXPECT_DOUBLE_EQ(p.place(QStringLiteral("LblSiret")).y(), c.siret);
        EXPECT_EQ(p.imprime(QStringLiteral("LblRCS")), !c.numero);
        EXPECT_EQ(p.imprime(QStringLiteral("LblTitreAss")), c.assurance);
        // The page number and the band's height are measured from the line above them, with a gap
        // of 5 each time, so the same two checks hold for the three positions of the SIRET line.
        EXPECT_DOUBLE_EQ(p.place(QStringLiteral("LblPage")).y(),
                         p.rect(QStringLiteral("LblSiret")).bottom() + 5);
        EXPECT_DOUBLE_EQ(p.hauteurBande(QStringLiteral("PageFooterBand")),
                         p.rect(QStringLiteral("LblPage")).bottom() + 5);
    }
}

TEST(EFactureAA, TheSecondArrangementInBlackAndWhiteGivesTheSamePageTwice) {
    AvoirsAcompte t;
    ParamMEP->SetMepChoix(1);
    const QString numero = t.creerAvoir(75, QStringLiteral("T"));
    auto e = t.layout(numero, SortieAutre::Impression, true);
    // The first result is copied and not held by reference: the second prepare() runs on the same
    // report, and a reference could then compare the second pages with themselves.
    const rpt::PreparedReport premiere = e->QRFactDevAA->prepare();
    const rpt::PreparedReport& seconde = e->QRFactDevAA->prepare();
    AttendreMemesPages(premiere, seconde);
    const PageLue p = Page(seconde);
    // a box at the top right, 113 high; the row shapes gone
    EXPECT_FALSE(p.imprime(QStringLiteral("PdfShapeHeader")));
    EXPECT_FALSE(p.imprime(QStringLiteral("QRPDFShape4")));
    EXPECT_EQ(p.rect(QStringLiteral("QrShapeHeader")), QRectF(444, 1, 280, 113));
    EXPECT_DOUBLE_EQ(p.place(QStringLiteral("LblEcheance")).y(), 95);
    EXPECT_EQ(p.item(QStringLiteral("LblNumero"))->color, QColor(Qt::black));
    // Puts the shared layout choice back to 0, so the value 1 does not stay behind. A failed
    // EXPECT does not leave the test, so this line is still reached after one.
    ParamMEP->SetMepChoix(0);
}

TEST(EFactureAA, TheRegisteredOutputsWriteAValidA4PdfAndTheBatchBuildsIt) {
    AvoirsAcompte t;
    QTemporaryDir dossier;
    ParamChem->SetChemAAcompte(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(false);
    const QString numero = t.creerAvoir(140, QStringLiteral("T"));
    t.remboursement(numero, 40);
    InstallerSortiesAutresDocuments();
    EXPECT_TRUE(ApercuDocumentDisponible(QStringLiteral("AA")));
    EXPECT_TRUE(ChoixImpressionDocumentDisponible(QStringLiteral("AA")));
    EXPECT_TRUE(MailDocumentDisponible(QStringLiteral("AA")));
    const QString pdf = EcrirePdfDocument({numero, QStringLiteral("AA"), 1, QStringLiteral("CL001")});
    EXPECT_EQ(pdf, dossier.path() + QStringLiteral("/") + numero + QStringLiteral(".pdf"));
    const QString texte = TextePdf(pdf);
    for (const QString& attendu :
         {QStringLiteral("AVOIR"), QStringLiteral("Avoir sur la facture d'acompte N° AC") + numero.mid(2),
          QStringLiteral("140,00 €"), QStringLiteral("40,00 €"), QStringLiteral("100,00 €"),
          QStringLiteral("A Rembourser"), QStringLiteral("RM 456 - SIRET 12345678900011 - NAF 9602A")})
        EXPECT_TRUE(texte.contains(attendu)) << attendu.toStdString() << "\n" << texte.toStdString();
    // Starts at a failing value, so the check passes only if the tool really reported 0, which is
    // qpdf's status for a file without errors or warnings.
    int code = -1;
    Outil(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf}, &code);
    EXPECT_EQ(code, 0);
    const QString info = Outil(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+") + numero)))
        << info.toStdString();

    ASSERT_TRUE(EditionPdfDisponible(QStringLiteral("AA")));
    // The batch data holds plain pointers to this object's header and refunds. Being declared
    // first, it is destroyed last, after the report built from them.
    TAvoirAcompteEdition lu(numero);
    TDonneesEditionPdf donnees;
    donnees.DfType = QStringLiteral("AA");
    donnees.DfNum = numero;
    donnees.Entete = &lu.Entete();
    donnees.Remboursements = &lu.Remboursement();
    EditionConstruite lot = CreerEditionPdf(nullptr, donnees);
    ASSERT_NE(lot.report, nullptr);
    const PageLue p = Page(lot.report->prepare());
    EXPECT_EQ(p.texte("QRDfNum"), numero);
    EXPECT_EQ(p.texte("NetAPayer"), QStringLiteral("100,00 €"));
    // the twin's reference table in 10 pt, its reference line in 9
    for (const char* n : {"LblNumero", "QRDfNum", "LblEcheance", "LblDateEcheance"})
        EXPECT_DOUBLE_EQ(p.item(QString::fromLatin1(n))->font.pointSizeF(), 10) << n;
    EXPECT_DOUBLE_EQ(p.item(QStringLiteral("QrDfRef"))->font.pointSizeF(), 9);
    // Replaces the AA entries with empty ones, so the registrations made by this test do not stay
    // for the next.
    EnregistrerSortiesDocument(QStringLiteral("AA"), {});
    EnregistrerEditionPdf(QStringLiteral("AA"), {});
}

// A deposit or deposit credit note deleted meanwhile is told in French, not printed blank.
TEST(EFactureAA, ADepositOrItsCreditNoteNoLongerThereIsToldInFrench) {
    AvoirsAcompte t;
    // Building the reader is enough to raise the error, so no layout is made. Both document kinds
    // must give the same message with the number asked for.
    const std::function<void()> lectures[] = {[] { TAvoirAcompteEdition avoir(QStringLiteral("AA-NULLE")); },
                                              [] { TAcompteEdition acompte(QStringLiteral("AA-NULLE")); }};
    for (const auto& lire : lectures) {
        try {
            lire();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Le document AA-NULLE n'existe plus : il ne peut pas être imprimé."));
        }
    }
}

// Every variant of the deposit credit note: the name with its "EI" once, the deposit invoice it
// cancels and that deposit's invoice, never its own number, French amounts, a legible title.
TEST(EFactureAA, EveryVariantPrintsTheNameWithEiTheDepositItCancelsAndALegibleTitle) {
    AvoirsAcompte t;
    const QString numero =
        t.creerAvoir(1280, QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("FA0031"));
    // Takes the getter and setter of this document's colour setting, a callback that builds one
    // variant and hands its pages to the verifier, and a callback that checks the text printed.
    VerifierVariantes(
        &TParamGeneraux::CouleurAac, &TParamGeneraux::SetCouleurAac,
        [&](SortieAutre sortie, bool noirEtBlanc, const auto& verifier) {
            auto e = t.layout(numero, sortie, noirEtBlanc);
            verifier(t.preparer2(*e));
        },
        [&](const QString& texte) {
            EXPECT_TRUE(texte.contains(QStringLiteral("Avoir sur la facture d'acompte N° AC") +
                                       numero.mid(2) + QStringLiteral(" de la facture N° FA0031")))
                << texte.toStdString();
            // Looks for the number behind "N° " and not alone, because the note's own number is
            // rightly printed elsewhere, as in QRDfNum.
            EXPECT_FALSE(texte.contains(QStringLiteral("N° ") + numero)) << texte.toStdString();
            EXPECT_TRUE(texte.contains(QStringLiteral("1 280,00 €"))) << texte.toStdString();
        });
}
