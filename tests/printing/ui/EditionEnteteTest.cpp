// The page header and the table of lines of the sales-document layouts, read on the display list
// of real documents.
#include "EditionFixture.h"

#include "common/core/MBaseFactDev.h"
#include "platform/os/WorkFolder.h"
#include "platform/report/Report.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TParamMEP.h"
#include "support/ContextGuard.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

void eeLogo(const QString& nom = QStringLiteral("logo.jpg")) {
    QImage img(97, 94, QImage::Format_RGB32);
    img.fill(QColor(200, 60, 40));
    ASSERT_TRUE(img.save(WorkFolder::file(nom), "JPEG", 90));
}

TEST(EditionEntete, LineColumns_TheEightLayoutsOfCodesUnitsAndDiscounts) {
    Edition f;
    struct Colonne {
        int gauche = -1, largeur = -1; // -1: absent; largeur 0: not checked
    };
    const struct Cas {
        bool codes, unites, remises;
        Colonne designation, quantite, unite, prix, brut, remise, net, reference;
        const char* legendeQte;
    } cas[] = {
        {false, false, false, {0, 425}, {430, 80}, {}, {510, 0}, {580, 0}, {}, {650, 0}, {}, "Qté / Hr."},
        {false,
         true,
         false,
         {0, 345},
         {350, 80},
         {430, 60},
         {490, 0},
         {565, 0},
         {},
         {650, 0},
         {},
         "Quantité"},
        {true,
         true,
         false,
         {155, 280},
         {440, 0},
         {520, 60},
         {580, 0},
         {},
         {},
         {650, 0},
         {0, 150},
         "Quantité"},
        {true, false, false, {155, 320}, {480, 0}, {}, {560, 0}, {}, {}, {650, 0}, {0, 150}, "Qté / Hr."},
        {false,
         false,
         true,
         {0, 320},
         {330, 80},
         {},
         {410, 0},
         {480, 0},
         {560, 64},
         {650, 0},
         {},
         "Qté / Hr."},
        {false,
         true,
         true,
         {0, 300},
         {310, 80},
         {390, 60},
         {450, 0},
         {520, 0},
         {590, 64},
         {655, 0},
         {},
         "Quantité"},
        {true,
         true,
         true,
         {115, 260},
         {375, 80},
         {455, 60},
         {515, 0},
         {},
         {585, 64},
         {650, 0},
         {0, 110},
         "Quantité"},
        {true,
         false,
         true,
         {135, 280},
         {415, 80},
         {},
         {495, 0},
         {},
         {575, 65},
         {650, 0},
         {0, 130},
         "Qté / Hr."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QStringLiteral("codes %1 unités %2 remises %3")
                         .arg(c.codes)
                         .arg(c.unites)
                         .arg(c.remises)
                         .toStdString());
        Edition::Ligne l{.designation = QStringLiteral("Séance"), .pu = 80};
        if (c.codes)
            l.code = QStringLiteral("ART1");
        if (c.unites)
            l.unite = QStringLiteral("h");
        if (c.remises) {
            l.typeRemise = QStringLiteral("P");
            l.remise = 10;
        }
        const QString num = f.creer({l});
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        auto verifier = [&p](const char* legende, const char* valeur, const Colonne& attendu) {
            SCOPED_TRACE(legende);
            if (attendu.gauche < 0) {
                EXPECT_FALSE(p.imprime(QString::fromLatin1(legende)));
                EXPECT_FALSE(p.imprime(QString::fromLatin1(valeur)));
                return;
            }
            ASSERT_TRUE(p.imprime(QString::fromLatin1(valeur)));
            const QRectF r = p.rect(QString::fromLatin1(valeur));
            EXPECT_DOUBLE_EQ(r.left(), attendu.gauche);
            if (attendu.largeur > 0) {
                EXPECT_DOUBLE_EQ(r.width(), attendu.largeur);
            }
        };
        EXPECT_DOUBLE_EQ(p.place("LblDesignation").x(), c.designation.gauche);
        EXPECT_DOUBLE_EQ(p.rect("LblDesignation").width(), c.designation.largeur);
        // the designation's value stands 5 right of a caption at 0
        verifier("LblDesignation", "EdDesignation",
                 {c.designation.gauche == 0 ? 5 : c.designation.gauche, 0});
        verifier("LblQte", "ArtQte", {c.quantite.gauche, 80});
        EXPECT_DOUBLE_EQ(p.place("LblQte").x(), c.quantite.gauche);
        EXPECT_EQ(p.texte("LblQte"), QString::fromUtf8(c.legendeQte));
        verifier("LblUnite", "ArtUnite", c.unite);
        verifier("LblPU", "ArtPU", {c.prix.gauche, 70});
        verifier("LblTotalBrutlig", "DfMntLig", c.brut);
        verifier("LblRemiseLig", "QrRemise", c.remise);
        verifier("LblMontantNet", "Df_Mnt_Lig_TTC", c.net);
        verifier("LblArtCode", "ArtCode", c.reference);
        if (c.reference.gauche >= 0) {
            EXPECT_DOUBLE_EQ(p.place("LblArtCode").x(), 6); // the caption 6 right of its value
        }
        if (c.remises) {
            EXPECT_EQ(p.texte("QrRemise"), "10,00%");
        }
    }
}

TEST(EditionEntete, UnitPrice_PrintedWithTheDecimalsOfPrices) {
    const struct {
        bool troisDecimales;
        double prix;
        const char *pu, *brut;
    } cas[] = {{true, 91.375, "91,375", "548,25"}, {false, 91.38, "91,38", "548,28"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.troisDecimales);
        Edition f(QStringLiteral("FA"), [&c] {
            ExecuterSql(QStringLiteral("UPDATE PARAM_GENE_APPLI SET PARAM_GENE_APPLI_3_DEC = '%1'")
                            .arg(c.troisDecimales ? QStringLiteral("T") : QStringLiteral("F")));
        });
        ASSERT_EQ(ParamGene->Get3Dec(), c.troisDecimales);
        const QString num = f.creer({{.pu = c.prix, .qte = 6}});
        for (ClasseEdition classe : {ClasseEdition::AE2_PDF, ClasseEdition::AE2_IMPPDF}) {
            auto e = f.edition(num, classe);
            const PageLue p = Page(f.preparer(*e));
            // 6 × the price printed gives the line's total
            EXPECT_EQ(p.texte("ArtPU"), QString::fromLatin1(c.pu));
            EXPECT_EQ(p.texte("DfMntLig"), QString::fromLatin1(c.brut));
        }
    }
}

TEST(EditionEntete, CompanyBlock_BesideTheLogoAndWithout) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    eeLogo();
    // The company name centred on the logo by the number of header lines.
    const char* const lignes[] = {"ENTETE_FACT_LIG1", "ENTETE_FACT_LIG2", "ENTETE_FACT_LIG3"};
    const int hauts[] = {50, 42, 34, 27};
    for (int n = 0; n <= 3; ++n) {
        for (int i = 0; i < 3; ++i)
            ExecuterSql(QStringLiteral("UPDATE PREFIXE SET %1 = :V").arg(QLatin1String(lignes[i])),
                        {{"V", i < n ? QStringLiteral("Activité %1").arg(i + 1) : QString()}});
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_DOUBLE_EQ(p.place("LblEntRaisoc").y(), hauts[n]) << n << " lignes";
        EXPECT_EQ(p.place("AdvPicture"), QPointF(40, 10));
        EXPECT_DOUBLE_EQ(p.place("LblEntRaisoc").x(), 40 + 97 + 20);
        EXPECT_EQ(p.imprime("LblActiviteLig1"), n >= 1);
        EXPECT_EQ(p.imprime("LblActiviteLig3"), n >= 3);
    }
    // A complete company (its ten contact fields filled), no billing address, no approval.
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        const std::pair<const char*, QPointF> places[] = {
            {"LblEntAdrSiege", {33, 133}},    {"LblEntAdrLig1", {33, 150}},   {"LblEntAdrLig2", {33, 167}},
            {"LblEntLieuDit", {33, 184}},     {"LblEntCP", {33, 201}},        {"LblEntVille", {85, 201}},
            {"LblStaticTel", {33, 225}},      {"LblEntTelFixe", {141, 225}},  {"LblStaticPort", {33, 242}},
            {"LblStaticCourriel", {33, 259}}, {"LblStaticSiteWeb", {33, 276}}};
        for (const auto& [nom, place] : places) {
            EXPECT_EQ(p.place(QString::fromLatin1(nom)), place) << nom;
        }
        EXPECT_EQ(p.texte("LblEntBP"), " - BP 12");
        EXPECT_DOUBLE_EQ(p.place("LblEntBP").y(), 184); // on the lieu-dit's line
        EXPECT_EQ(e->FBasEntete, 310);
        EXPECT_FALSE(p.imprime("LblEntAdr_Fact"));
        EXPECT_FALSE(p.imprime("LblAgrement"));
    }
    // Without a web site the company is not complete: the post-office box takes its own line.
    ExecuterSql("UPDATE ENTREPRISE SET ENT_WEB = ''");
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.place("LblEntBP"), QPointF(33, 201));
        EXPECT_EQ(p.place("LblEntCP"), QPointF(33, 218));
        EXPECT_DOUBLE_EQ(p.place("LblStaticTel").y(), 242);
        EXPECT_FALSE(p.imprime("LblSiteWeb"));
    }
    // Without a logo, the name at 40 beside the rule (33 without it), at top 7.
    QFile::remove(WorkFolder::file(QStringLiteral("logo.jpg")));
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_FALSE(p.imprime("AdvPicture"));
        EXPECT_EQ(p.place("LblEntRaisoc"), QPointF(40, 7));
    }
    ParamGene->SetEdtMargeLogo(false);
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.place("LblEntRaisoc"), QPointF(33, 7));
        EXPECT_FALSE(p.imprime("LigneVerticalImg"));
    }
    // The print layouts follow the print settings; the PDF twins print the block whatever they say.
    ParamEdt->SetImpEnt(false);
    ParamEdt->SetBlockAdresse(false);
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_FALSE(p.imprime("LblEntRaisoc"));
        EXPECT_FALSE(p.imprime("LblEntAdrLig1"));
        auto pdf = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue q = Page(f.preparer(*pdf));
        EXPECT_TRUE(q.imprime("LblEntRaisoc"));
        EXPECT_TRUE(q.imprime("LblEntAdrLig1"));
    }
}

TEST(EditionEntete, Client_NameSizesCivilitiesAndPostalCodes) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    const struct {
        int longueur;
        double points;
    } tailles[] = {{5, 13}, {10, 12}, {15, 11}, {20, 10}, {25, 9}, {26, 8}};
    for (const auto& t : tailles) {
        f.modifier(num, QStringLiteral("CLI_RAISOC = :R"), {{"R", QString(t.longueur, u'N')}});
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_DOUBLE_EQ(p.item("LblRaisoc")->font.pointSizeF(), t.points) << t.longueur;
    }
    // civility 0: no civility, the name at 457 and 275 wide; 1 to 3 before the name
    const char* const civilites[] = {nullptr, "Mle", "Mme", "M."};
    for (int c = 0; c <= 3; ++c) {
        f.modifier(num, QStringLiteral("CIVILITE = :C"), {{"C", c}});
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        if (c == 0) {
            EXPECT_FALSE(p.imprime("LblCivilite"));
            EXPECT_DOUBLE_EQ(p.place("LblRaisoc").x(), 457);
            EXPECT_DOUBLE_EQ(p.rect("LblRaisoc").width(), 275);
        } else {
            EXPECT_EQ(p.texte("LblCivilite"), QString::fromLatin1(civilites[c]));
            EXPECT_DOUBLE_EQ(p.place("LblCivilite").x(), 457);
            EXPECT_DOUBLE_EQ(p.place("LblRaisoc").x(), p.rect("LblCivilite").right() + 5) << c;
        }
    }
    // postal codes: 57 up to 6 characters, then 5 more a character (the column holds 10)
    const struct {
        const char* code;
        double largeur;
    } codes[] = {{"69003", 57}, {"12345678", 67}, {"1234567890", 77}};
    for (const auto& c : codes) {
        f.modifier(num, QStringLiteral("CLI_CP = :CP"), {{"CP", QString::fromLatin1(c.code)}});
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_DOUBLE_EQ(p.rect("LblCP").width(), c.largeur) << c.code;
        EXPECT_DOUBLE_EQ(p.place("LblVille").x(), 457 + c.largeur + 3) << c.code;
    }
    // a billing address: its lines 20 below the name, the head office under its heading
    f.modifier(num, QStringLiteral("CLI_ADR_FACT = 1, CLI_ADR1_FACT = '5 quai Est', CLI_CP_FACT = '69002', "
                                   "CLI_VILLE_FACT = 'LYON', CLI_PAYS_FACT = ''"));
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue p = Page(f.preparer(*e));
    EXPECT_EQ(p.texte("LblAdr1"), "5 quai Est");
    EXPECT_DOUBLE_EQ(p.place("LblAdr1").y(), 153 + 20);
    EXPECT_DOUBLE_EQ(p.place("LblCP").y(), 153 + 20 + 17);
    EXPECT_TRUE(p.imprime("LblAdresseSiege"));
    EXPECT_EQ(p.texte("LblAdr1Siege"), "12 avenue des Tilleuls");
    EXPECT_DOUBLE_EQ(p.place("LblAdr1Siege").y(), 285 + 17);
    EXPECT_FALSE(p.imprime("LblPays"));
}

TEST(EditionEntete, Stamps_DuplicateRemindersPaidAndCancelled) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    const struct Cas {
        bool duplicata, r1, r2, r3;
        const char* reglee;
        bool noirEtBlanc;
        QStringList images;
        const char* annulee = "F";
    } cas[] = {
        {true, true, false, false, "T", false, {"ImgDuplicata"}},
        {false, true, false, false, "T", false, {"ImgPaye", "ImgRelance"}}, // one over the other
        {false, false, true, false, "F", false, {"ImgRelance2"}},
        {false, false, false, true, "F", true, {"ImgRelance3NB"}},
        {false, false, false, false, "", false, {"ImgPaye"}},
        {false, false, false, false, "T", true, {"ImgPayeNB"}},
        {false, false, false, false, "F", false, {}},
        // cancelled: its stamp alone, settled by its credit note or not
        {false, false, false, false, "T", false, {"ImgAnnulee"}, "T"},
        {true, true, false, false, "F", true, {"ImgAnnuleeNB"}, "T"},
    };
    const QStringList toutes = {"ImgPaye",     "ImgPayeNB",     "ImgDuplicata", "ImgDuplicataNB",
                                "ImgRelance",  "ImgRelanceNB",  "ImgRelance2",  "ImgRelance2NB",
                                "ImgRelance3", "ImgRelance3NB", "ImgAnnulee",   "ImgAnnuleeNB"};
    for (const Cas& c : cas) {
        ScopedMember d(WDuplicata, c.duplicata), r1(WPremiereRelance, c.r1), r2(WSecondeRelance, c.r2),
            r3(WDerniereRelance, c.r3);
        f.modifier(num, QStringLiteral("DF_REGLEE = :R, DF_ANNULEE = :A"),
                   {{"R", QString::fromLatin1(c.reglee)}, {"A", QString::fromLatin1(c.annulee)}});
        auto e = f.edition(num, ClasseEdition::AE2_PDF, c.noirEtBlanc);
        const PageLue p = Page(f.preparer(*e));
        QStringList vues;
        for (const QString& n : toutes)
            if (p.imprime(n)) {
                vues << n;
                EXPECT_EQ(p.rect(n), QRectF(450, 50, 296, 70)) << n.toStdString();
            }
        EXPECT_EQ(vues, c.images) << c.reglee;
        EXPECT_EQ(p.imprime("ShapeImg"), !c.images.isEmpty());
    }
    // A quote prints no paid stamp and no frame.
    Edition devis(QStringLiteral("DV"));
    const QString dv = devis.creer({{.pu = 80}});
    devis.modifier(dv, QStringLiteral("DF_REGLEE = 'T'"));
    auto e = devis.edition(dv, ClasseEdition::AE2_PDF);
    const PageLue p = Page(devis.preparer(*e));
    EXPECT_FALSE(p.imprime("ImgPaye"));
    EXPECT_FALSE(p.imprime("ShapeImg"));
}

TEST(EditionEntete, References_StripAndBlockAndTheHeaderHeight) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    f.modifier(num, QStringLiteral("NUM_BDC_CLIENT = 'CMD-77'"));
    // A short header (no company block): the strip at 267, captions at 270, values at 293.
    ParamEdt->SetBlockAdresse(false);
    ParamMEP->SetMepHeader(true);
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_DOUBLE_EQ(p.place("PdfShapeHeader").y(), 267);
        EXPECT_DOUBLE_EQ(p.place("LblNumero").y(), 270);
        EXPECT_DOUBLE_EQ(p.place("QRDfNum").y(), 293);
        EXPECT_DOUBLE_EQ(p.place("QrShapeHeader").y(), 266);
        EXPECT_EQ(p.texte("QrNumBdcClient"), "CMD-77");
        // the reference row 17 under the strip, and the header 17 under the reference
        EXPECT_DOUBLE_EQ(p.place("LblReference").y(), 290 + 23 + 17);
        EXPECT_DOUBLE_EQ(p.hauteurBande("QRBand1"), p.rect("QrDfRef").bottom() + 17);
    }
    // Without a reference, origin or comment the header is never lower than 340.
    ParamGene->SetSaisieReference(false);
    ParamMEP->SetMepHeader(false);
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_DOUBLE_EQ(p.hauteurBande("QRBand1"), 340);
        EXPECT_FALSE(p.imprime("QrShapeHeader"));
        EXPECT_FALSE(p.imprime("LblReference"));
    }
    // A comment with its title: 30 under the value strip's top, the header 17 under it.
    f.modifier(num, QStringLiteral("DF_TEXTE_LIBRE = :T"),
               {{"T", QStringLiteral("<p>Livraison le matin</p>")}});
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_DOUBLE_EQ(p.place("LblCommentaire").y(), 290 + 30);
        EXPECT_DOUBLE_EQ(p.place("EdTexteLibre").y(), 290 + 30);
        EXPECT_DOUBLE_EQ(p.place("EdTexteLibre").x(), p.rect("LblCommentaire").right() + 6);
        EXPECT_DOUBLE_EQ(p.hauteurBande("QRBand1"), std::max(340.0, 290 + 30 + 17 + 17.0));
    }
    // The block at the top right: rows 15 apart, the frame as high as they go.
    ParamMEP->SetMepChoix(1);
    {
        auto e = f.edition(num, ClasseEdition::AE2);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_FALSE(p.imprime("PdfShapeHeader"));
        const std::pair<const char*, double> rangees[] = {{"LblNumero", 35},     {"LblDate", 50},
                                                          {"LblCodeClient", 65}, {"LblReglementHeader", 80},
                                                          {"LblEcheance", 95},   {"LblBdcClient", 110}};
        for (const auto& [nom, haut] : rangees) {
            EXPECT_EQ(p.place(QString::fromLatin1(nom)), QPointF(450, haut)) << nom;
        }
        EXPECT_EQ(p.rect("QrShapeHeader"), QRectF(444, 1, 280, 128));
        EXPECT_EQ(p.rect("LblFactDev").top(), 4);
    }
    Edition devis(QStringLiteral("DV"));
    ParamMEP->SetMepChoix(1);
    const QString dv = devis.creer({{.pu = 80}});
    auto e = devis.edition(dv, ClasseEdition::AE2);
    const PageLue p = Page(devis.preparer(*e));
    EXPECT_FALSE(p.imprime("LblEcheance"));
    EXPECT_FALSE(p.imprime("LblBdcClient"));
    EXPECT_DOUBLE_EQ(p.place("LblReglementHeader").y(), 80);
    EXPECT_DOUBLE_EQ(p.rect("QrShapeHeader").height(), 98);
}

TEST(EditionEntete, Colours_OfTheDocumentTypeAndInBlackAndWhite) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    const QColor bleu(0xD0, 0xE8, 0xFF); // the invoices' colour of the sample settings, $FFE8D0
    {
        auto e = f.edition(num, ClasseEdition::AE2_PDF);
        const PageLue p = Page(f.preparer(*e));
        EXPECT_EQ(p.item("LblDesignation")->background, bleu);
        EXPECT_EQ(p.item("LblDesignation")->color, QColor(Qt::black)); // readable on the light blue
        // the title on the paper: the light blue is too pale there, the title is black
        EXPECT_EQ(p.item("LblFactDev")->color, QColor(Qt::black));
        EXPECT_EQ(p.item("DatePaiement")->background, QColor(0xF3, 0xF3, 0xF4));
        EXPECT_EQ(p.item("Modepaiement")->background, QColor(Qt::white));
        EXPECT_EQ(p.item("NetAPayer")->background, bleu);
    }
    auto e = f.edition(num, ClasseEdition::AE2_PDF, true);
    const PageLue p = Page(f.preparer(*e));
    for (const char* n : {"LblDesignation", "LblRecap", "LblNumero", "NetAPayer", "DatePaiement"}) {
        EXPECT_EQ(p.item(QString::fromLatin1(n))->background, QColor(Qt::white)) << n;
    }
    EXPECT_EQ(p.item("LblFactDev")->color, QColor(Qt::black));
    EXPECT_TRUE(p.item("EdDesignation")->blackAndWhite);
}

} // namespace
