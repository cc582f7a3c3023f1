// The supplier order's layout on orders saved through their module on a real database: the
// column sets, the totals and their discount, the blocks' places, the page count and the PDF.
#include "purchases/core/BaseBdc.h"

#include "common/core/UCommun.h"
#include "common/ui/ApercuEtats.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/PrinterPort.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "platform/report/ReportOutput.h"
#include "printing/other/FEBdCFournisseur.h"
#include "printing/other/SortiesBdcFournisseur.h"
#include "printing/ui/FEdition.h"
#include "purchases/ui/FAjoutModBdCFour.h"
#include "purchases/ui/FBdcFournisseur.h"
#include "settings/objects/TChemins.h"
#include "settings/objects/TParamImp.h"
#include "support/ui/ModalDriver.h"

#include <QProcess>
#include <QAbstractButton>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// A saved order of the supplier 0000001, its lines given as (code, quantity, price, discount
// type, discount), its global discount as (type, value).
struct Bdc : Commandes {
    struct Ligne {
        const char* code;
        double qte, pu;
        const char* type = "A";
        double remise = 0;
    };
    QString creer(const QList<Ligne>& lignes, const QString& typeRemise = QStringLiteral("A"), double remise = 0) {
        nouvelle();
        for (const Ligne& l : lignes)
            ligne(l.code, l.qte, l.pu, l.type, l.remise);
        EcrireChamp(b(), "DF_TYPE_REMISE", typeRemise);
        EcrireChamp(b(), "DF_REMISE", remise);
        EXPECT_EQ(enregistrer(), std::make_pair(QString(), QString()));
        return md.NumeroCourant();
    }
    std::unique_ptr<TBdcEdition> bdc;
    std::unique_ptr<TFrmEBdCFournisseur> edition(const QString& numero, bool noirEtBlanc = false) {
        bdc = std::make_unique<TBdcEdition>(numero, central);
        return std::make_unique<TFrmEBdCFournisseur>(nullptr, bdc->Entete(), bdc->Livraison(), noirEtBlanc,
                                                     central);
    }
};

const rpt::DisplayItem* element(const rpt::PreparedPage& p, const QString& nom) {
    for (const rpt::DisplayItem& i : p.items)
        if (i.name == nom)
            return &i;
    return nullptr;
}

QString texte(const rpt::PreparedPage& p, const char* nom) {
    const rpt::DisplayItem* i = element(p, QString::fromLatin1(nom));
    return i ? i->text : QStringLiteral("<absent>");
}

QString outil(const QString& programme, const QStringList& arguments) {
    QProcess p;
    p.start(programme, arguments);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

TEST(EBdCFournisseur, ThePercentDiscountIsTakenOnTheOrdersOwnLinesAndPrintsAsOneAmount) {
    Bdc t;
    const QString numero = t.creer({{"A1", 2, 50}, {"A2", 1, 100}}, QStringLiteral("P"), 10);
    // another order's lines opened last: the layout reads the printed order's own
    t.creer({{"A2", 3, 7}});
    auto e = t.edition(numero);
    const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
    EXPECT_EQ(texte(p, "MontantTTC"), QStringLiteral("200,00 €"));
    EXPECT_EQ(texte(p, "LblRemise"), QStringLiteral(" Remise : 10,00 %"));
    EXPECT_EQ(texte(p, "Remise"), QStringLiteral("-20,00 €"));
    EXPECT_EQ(texte(p, "MontantBrut"), QStringLiteral("180,00 €"));
    EXPECT_DOUBLE_EQ(e->FMontantNet, 180);
    EXPECT_EQ(texte(p, "QRDfNum"), numero);
    EXPECT_EQ(texte(p, "LblFactDev"), QStringLiteral("BON DE COMMANDE FOURNISSEUR"));
}

TEST(EBdCFournisseur, TheTotalsFrameByTheGlobalDiscount) {
    struct Cas {
        const char* nom;
        QString type;
        double valeur;
        QString remise, net; // "<absent>": the row does not print
    };
    const QString absent = QStringLiteral("<absent>");
    const Cas cas[] = {
        {"none", QStringLiteral("A"), 0, absent, absent},
        {"an amount", QStringLiteral("M"), 15, QStringLiteral("-15,00 €"), QStringLiteral("185,00 €")},
        // a type the order cannot carry prints no row and subtracts nothing
        {"an unknown type", QStringLiteral("X"), 15, absent, absent},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Bdc t;
        const QString numero = t.creer({{"A1", 2, 100}});
        ExecuterSql("UPDATE FOU_BDC SET DF_TYPE_REMISE = :T, DF_REMISE = :V WHERE DF_NUM = :N",
                    {{"T", c.type}, {"V", c.valeur}, {"N", numero}});
        auto e = t.edition(numero);
        const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
        EXPECT_EQ(texte(p, "MontantTTC"), QStringLiteral("200,00 €"));
        EXPECT_EQ(texte(p, "Remise"), c.remise);
        EXPECT_EQ(texte(p, "MontantBrut"), c.net);
    }
}

TEST(EBdCFournisseur, TheColumnsFollowTheLinesDiscountsAndUnits) {
    struct Cas {
        const char* nom;
        QList<Bdc::Ligne> lignes;
        qreal designation;
        bool unite, remise;
    };
    // A1 and A2 carry the unit "U"; a free line has none
    const Cas cas[] = {
        {"discount and unit", {{"A1", 1, 10, "P", 5}}, 229, true, true},
        {"discount, no unit", {{"", 1, 10, "P", 5}}, 262, false, true},
        {"unit, no discount", {{"A1", 1, 10}}, 285, true, false},
        {"neither", {{"", 1, 10}}, 326, false, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Bdc t;
        auto e = t.edition(t.creer(c.lignes));
        const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
        ASSERT_NE(element(p, QStringLiteral("LblDesignation")), nullptr);
        EXPECT_EQ(element(p, QStringLiteral("LblDesignation"))->rect.width(), c.designation);
        EXPECT_EQ(element(p, QStringLiteral("LblUnite")) != nullptr, c.unite);
        EXPECT_EQ(element(p, QStringLiteral("ArtUnite")) != nullptr, c.unite);
        EXPECT_EQ(element(p, QStringLiteral("LblRemiseLig")) != nullptr, c.remise);
        EXPECT_EQ(element(p, QStringLiteral("QrRemise")) != nullptr, c.remise);
        const rpt::DisplayItem* net = element(p, QStringLiteral("Df_Mnt_Lig_TTC"));
        ASSERT_NE(net, nullptr);
        const rpt::DisplayItem* legende = element(p, QStringLiteral("LblMontantNet"));
        EXPECT_EQ(net->rect.left() - legende->rect.left(), 0) << "a column and its caption share their left";
        EXPECT_EQ(legende->rect.width(), 70);
    }
}

TEST(EBdCFournisseur, TwoPreparationsGiveTheSamePagesAndEveryPageCountsTheWholeOrder) {
    Bdc t;
    QList<Bdc::Ligne> lignes;
    for (int i = 0; i < 60; ++i)
        lignes << Bdc::Ligne{"A1", 1, 10};
    auto e = t.edition(t.creer(lignes));
    const rpt::PreparedReport premiere = e->QRFactDev->prepare();
    const rpt::PreparedReport& seconde = e->QRFactDev->prepare();
    ASSERT_GE(seconde.pageCount(), 2);
    ASSERT_EQ(premiere.pageCount(), seconde.pageCount());
    for (int n = 0; n < seconde.pageCount(); ++n) {
        const rpt::PreparedPage& a = premiere.pages.at(n);
        const rpt::PreparedPage& b = seconde.pages.at(n);
        ASSERT_EQ(a.items.size(), b.items.size());
        for (int i = 0; i < a.items.size(); ++i) {
            EXPECT_EQ(a.items[i].name, b.items[i].name);
            EXPECT_EQ(a.items[i].rect, b.items[i].rect);
            EXPECT_EQ(a.items[i].text, b.items[i].text);
        }
        EXPECT_TRUE(b.bandNames().contains(QStringLiteral("QrGroupHeader"))) << "page " << n + 1;
    }
    EXPECT_TRUE(seconde.pages.last().bandNames().contains(QStringLiteral("QrRecap")));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bdc.pdf"));
    rpt::writePdf(seconde, pdf);
    const QString texteNu = outil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QString total = QString::number(seconde.pageCount());
    for (int n = 1; n <= seconde.pageCount(); ++n)
        EXPECT_TRUE(texteNu.contains(QRegularExpression(QStringLiteral("Page n° %1 /\\s?%2").arg(n).arg(total))))
            << n;
}

TEST(EBdCFournisseur, ThePdfReadsBackWithTheOrdersTexts) {
    Bdc t;
    const QString numero = t.creer({{"A1", 2, 50}, {"A2", 1, 100}}, QStringLiteral("P"), 10);
    auto e = t.edition(numero);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bdc.pdf"));
    rpt::writePdf(e->QRFactDev->prepare(), pdf);
    const QString lu = outil(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const QString& attendu :
         {QStringLiteral("BON DE COMMANDE FOURNISSEUR"), numero, QStringLiteral("Code fournisseur"),
          QStringLiteral("N° Client fournisseur"), QStringLiteral("Réassort"), QStringLiteral("Adresse de livraison"),
          QStringLiteral("Récapitulatif"), QStringLiteral("Net à payer"), QStringLiteral("180,00 €"),
          QStringLiteral("Remise : 10,00 %"), QStringLiteral("Edité le")})
        EXPECT_TRUE(lu.contains(attendu)) << attendu.toStdString() << " in " << lu.toStdString();
    // pdftotext sets the page total close to its "/"
    EXPECT_TRUE(lu.contains(QRegularExpression(QStringLiteral("Page n° 1 /\\s?1"))));
    EXPECT_TRUE(outil(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("Title: ") + numero));
}

TEST(EBdCFournisseur, BlackAndWhitePrintsTheTitleAndCaptionsBlackOnWhite) {
    Bdc t;
    const QString numero = t.creer({{"A1", 1, 10}});
    for (bool nb : {false, true}) {
        SCOPED_TRACE(nb);
        auto e = t.edition(numero, nb);
        const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
        const rpt::DisplayItem* titre = element(p, QStringLiteral("LblFactDev"));
        const rpt::DisplayItem* legende = element(p, QStringLiteral("LblDesignation"));
        ASSERT_TRUE(titre && legende);
        if (nb) {
            EXPECT_EQ(titre->color, QColor(Qt::black));
            EXPECT_EQ(legende->background, QColor(Qt::white));
            EXPECT_EQ(legende->color, QColor(Qt::black));
        } else {
            EXPECT_NE(legende->background, QColor(Qt::white));
        }
    }
}

TEST(EBdCFournisseur, TheTitleFromTheSettingsShrinksWithItsLength) {
    const std::pair<int, int> cas[] = {{10, 17}, {20, 17}, {21, 15}, {29, 15}, {30, 13}, {40, 13}, {41, 11}, {60, 9}};
    for (const auto& [longueur, points] : cas)
        EXPECT_EQ(TaillePoliceTitreBdc(longueur), points) << longueur;
}

TEST(EBdCFournisseur, TheOutputsOfTheOrderAreRegistered) {
    EnregistrerSortiesDocument(QStringLiteral("CF"), {});
    EXPECT_FALSE(ApercuDocumentDisponible(QStringLiteral("CF")));
    InstallerSortiesBdcFournisseur();
    for (auto disponible : {ApercuDocumentDisponible, ImpressionDocumentDisponible, PdfDocumentDisponible,
                            MailDocumentDisponible, ChoixImpressionDocumentDisponible})
        EXPECT_TRUE(disponible(QStringLiteral("CF")));
    EnregistrerSortiesDocument(QStringLiteral("CF"), {});
}

TEST(EBdCFournisseur, AnOrderNoLongerThereIsToldInFrench) {
    Bdc t;
    try {
        TBdcEdition bdc(QStringLiteral("CF-NULLE"), t.central);
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Le bon de commande fournisseur CF-NULLE n'existe plus : il ne peut pas être imprimé."));
    }
}

namespace {
QPointF place(const rpt::PreparedPage& p, const char* nom) {
    const rpt::DisplayItem* i = element(p, QString::fromLatin1(nom));
    if (!i)
        return {-1, -1};
    for (const rpt::BandPlacement& b : p.bands)
        if (b.name == i->band)
            return i->rect.topLeft() - b.rect.topLeft();
    return i->rect.topLeft();
}
double hauteurBande(const rpt::PreparedPage& p, const char* nom) {
    for (const rpt::BandPlacement& b : p.bands)
        if (b.name == QLatin1String(nom))
            return b.rect.height();
    return -1;
}
} // namespace

TEST(EBdCFournisseur, TheCompanyNameAndActivityLinesWithoutLogo) {
    struct Cas {
        const char* nom;
        const char *l1, *l2, *l3;
        QList<qreal> hauts; // the tops of the lines printed
        qreal regle;        // the margin line's height: the top after the lines + 7
    };
    const Cas cas[] = {
        {"no activity line", "", "", "", {}, 30},
        {"one line", "Menuiserie", "", "", {23}, 46},
        // the third line advances like the others, so that the address block never overlaps it
        {"three lines", "Menuiserie", "Ebénisterie", "Restauration", {23, 39, 55}, 78},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Bdc t;
        ParamGene->SetEdtMargeLogo(true);
        ExecuterSql("UPDATE PREFIXE SET ENTETE_FACT_LIG1 = :A, ENTETE_FACT_LIG2 = :B, ENTETE_FACT_LIG3 = :C",
                    {{"A", QString::fromUtf8(c.l1)}, {"B", QString::fromUtf8(c.l2)}, {"C", QString::fromUtf8(c.l3)}});
        auto e = t.edition(t.creer({{"A1", 1, 10}}));
        const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
        EXPECT_EQ(place(p, "LblEntRaisoc"), QPointF(40, 7));
        const char* const noms[] = {"LblActiviteLig1", "LblActiviteLig2", "LblActiviteLig3"};
        for (int i = 0; i < 3; ++i) {
            if (i < c.hauts.size())
                EXPECT_NEAR(place(p, noms[i]).y(), c.hauts[i], 0.01) << noms[i];
            else
                EXPECT_EQ(element(p, QString::fromLatin1(noms[i])), nullptr) << noms[i];
        }
        const rpt::DisplayItem* regle = element(p, QStringLiteral("LigneVerticalImg"));
        ASSERT_NE(regle, nullptr);
        EXPECT_NEAR(regle->rect.height(), c.regle, 0.01);
    }
}

TEST(EBdCFournisseur, TheSupplierAndDeliveryLinesCloseUpOverEmptyOnes) {
    Bdc t;
    const QString numero = t.creer({{"A1", 1, 10}});
    ExecuterSql("UPDATE FOU_BDC SET FOU_ADR1 = '1 rue du Port', FOU_ADR2 = '', FOU_LIEU_DIT = 'Le Moulin', "
                "FOU_BP = 'BP 4', FOU_CP = '44000', FOU_VILLE = 'NANTES', FOU_PAYS = '' WHERE DF_NUM = :N",
                {{"N", numero}});
    ExecuterSql("UPDATE OR INSERT INTO BDC_LIV (DF_NUM, BDC_LIV_RAISOC, BDC_LIV_ADR1, BDC_LIV_ADR2, "
                "BDC_LIV_CP, BDC_LIV_VILLE, BDC_LIV_PAYS) VALUES (:N, 'Entrepôt', '2 quai Sud', '', '', 'ORLÉANS', "
                "'France') MATCHING (DF_NUM)",
                {{"N", numero}});
    auto e = t.edition(numero);
    const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
    // the supplier: from 147 + 20, 14 a line, the empty second address line skipped
    EXPECT_EQ(place(p, "LblAdr1"), QPointF(457, 167));
    EXPECT_EQ(place(p, "LblLieuDit"), QPointF(457, 181));
    EXPECT_EQ(place(p, "LblBP"), QPointF(457, 195));
    EXPECT_EQ(place(p, "LblCP"), QPointF(457, 209));
    EXPECT_EQ(place(p, "LblVille").y(), 209);
    EXPECT_EQ(texte(p, "LblPays"), QString()) << "an empty country prints nothing";
    // the delivery: a town without postal code takes its place at the left margin
    EXPECT_EQ(place(p, "QrBdcLivAdr1").y(), 64);
    EXPECT_EQ(element(p, QStringLiteral("QrBdcLivAdr2")), nullptr);
    EXPECT_EQ(element(p, QStringLiteral("QrBdcLivCP")), nullptr);
    EXPECT_EQ(place(p, "QrBdcLivVille"), QPointF(33, 78));
    EXPECT_EQ(place(p, "QrBdcLivPays").y(), 92);
}

TEST(EBdCFournisseur, TheHeaderHeightByTheComment) {
    struct Cas {
        const char* nom;
        QString commentaire;
        bool imprime;
    };
    const Cas cas[] = {
        {"no comment", QString(), false},
        {"blanks only", QStringLiteral("{\\rtf1\\ansi   \\par }"), false},
        {"a comment", QStringLiteral("Livrer avant midi"), true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Bdc t;
        const QString numero = t.creer({{"A1", 1, 10}});
        ExecuterSql("UPDATE FOU_BDC SET DF_TEXTE_LIBRE = :T WHERE DF_NUM = :N",
                    {{"T", c.commentaire}, {"N", numero}});
        auto e = t.edition(numero);
        const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
        // the strip at its least (267), its two rows (23 each), the reference line 14 below them
        // (16 high) and 14 under it: 357; a comment's text below it, at least 397
        const double hauteur = hauteurBande(p, "QRBand2");
        if (c.imprime) {
            const rpt::DisplayItem* texteLibre = element(p, QStringLiteral("EdTexteLibre"));
            ASSERT_NE(texteLibre, nullptr);
            EXPECT_GE(hauteur, 397);
            EXPECT_NEAR(place(p, "LblCommentaire").y(), place(p, "QrDfRef").y() + 20, 0.01);
        } else {
            EXPECT_NEAR(hauteur, 357, 0.01);
        }
        EXPECT_EQ(element(p, QStringLiteral("LblCommentaire")) != nullptr, c.imprime);
    }
}

TEST(EBdCFournisseur, ThePdfIsAValidA4WithEveryFontEmbedded) {
    Bdc t;
    const QString numero = t.creer({{"A1", 2, 50}});
    auto e = t.edition(numero);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bdc.pdf"));
    rpt::writePdf(e->QRFactDev->prepare(), pdf);
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
    qpdf.waitForFinished(60000);
    EXPECT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardOutput().toStdString();
    const QString info = outil(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    fonts.waitForFinished(60000);
    const QStringList lignes = QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(lignes.size(), 2);
    for (int i = 2; i < lignes.size(); ++i) {
        const QStringList champs = lignes[i].simplified().split(QLatin1Char(' '));
        // name type [encoding] emb sub uni object ID: "emb" is the fifth field from the end
        ASSERT_GE(champs.size(), 6);
        EXPECT_EQ(champs.at(champs.size() - 5), QStringLiteral("yes")) << lignes[i].toStdString();
    }
}

namespace {
// The printers of a test: one, its prints recorded.
class ImprimanteTest : public rpt::PrinterPort {
public:
    QStringList printerNames() const override { return {QStringLiteral("Bureau")}; }
    QString defaultPrinterName() const override { return QStringLiteral("Bureau"); }
    QString currentPrinterName() const override { return QStringLiteral("Bureau"); }
    void setCurrentPrinterName(const QString&) override {}
    bool printDialog(QWidget*, rpt::PrintJob&) override { return true; }
    void print(const rpt::PreparedReport& r, const rpt::PrintJob&) override { pages << r.pageCount(); }
    QList<int> pages;
};
} // namespace

TEST(EBdCFournisseur, TheOrdersListPrintsAndWritesThePdfOfTheOrder) {
    Bdc t;
    ImprimanteTest imprimante;
    ScopedMember<rpt::PrinterPort*> port{AppContext.printers, &imprimante};
    QTemporaryDir dossier;
    ParamChem->SetChemBdCFou(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(false);
    const QString numero = t.creer({{"A1", 2, 50}});
    InstallerSortiesBdcFournisseur();
    {
        TFrmBdcFournisseur frm;
        frm.show();
        ASSERT_TRUE(frm.Module()->TblBdc->Locate(QStringLiteral("DF_NUM"), numero));
        ASSERT_TRUE(frm.BtnImprimer->isEnabled());
        EXPECT_TRUE(frm.BtnEnvoiMail->isEnabled());
        frm.BtnImprimer->click();
        EXPECT_EQ(imprimante.pages, QList<int>{1});
    }
    const QString pdf = EcrirePdfDocument({numero, QStringLiteral("CF"), 1, QStringLiteral("0000001")});
    EXPECT_EQ(pdf, dossier.path() + QStringLiteral("/") + numero + QStringLiteral(".pdf"));
    EXPECT_TRUE(outil(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).contains(QStringLiteral("100,00 €")));
    EnregistrerSortiesDocument(QStringLiteral("CF"), {});
}

TEST(EBdCFournisseur, ACompleteDeliveryAddressPrintsItsPostBoxAfterTheLieuDit) {
    Bdc t;
    const QString numero = t.creer({{"A1", 1, 10}});
    ExecuterSql("UPDATE OR INSERT INTO BDC_LIV (DF_NUM, BDC_LIV_RAISOC, BDC_LIV_ADR1, BDC_LIV_ADR2, "
                "BDC_LIV_LIEU_DIT, BDC_LIV_BP, BDC_LIV_CP, BDC_LIV_VILLE) VALUES (:N, 'Entrepôt', '2 quai Sud', "
                "'Hall 3', 'La Grande Prairie', 'BP 77', '45000', 'ORLÉANS') MATCHING (DF_NUM)",
                {{"N", numero}});
    auto e = t.edition(numero);
    const rpt::PreparedPage& p = e->QRFactDev->prepare().pages.at(0);
    const rpt::DisplayItem* lieu = element(p, QStringLiteral("QrBdcLivLieuDit"));
    const rpt::DisplayItem* bp = element(p, QStringLiteral("QrBdcLivBP"));
    ASSERT_TRUE(lieu && bp);
    EXPECT_EQ(bp->text, QStringLiteral(" - BP 77"));
    EXPECT_EQ(bp->rect.top(), lieu->rect.top()) << "on the lieu-dit's line";
    EXPECT_GT(bp->rect.left(), lieu->rect.left() + 40) << "after the lieu-dit's text, not over it";
    EXPECT_NEAR(place(p, "QrBdcLivCP").y(), place(p, "QrBdcLivLieuDit").y() + 14, 0.01);
}

TEST(EBdCFournisseur, TheOrderEditorsPreviewShowsTheOrderAndItsPdfButtonWritesIt) {
    Bdc t;
    QTemporaryDir dossier;
    ParamChem->SetChemBdCFou(dossier.path() + QStringLiteral("/"));
    ParamGene->SetReplaceFichier(false);
    ParamImp->SetPdfMentions(false);
    const QString numero = t.creer({{"A1", 2, 50}});
    InstallerSortiesBdcFournisseur();
    // the sales documents' last type, which the order's outputs must not take
    ScopedMember<QString> type{WTypeDoc, QStringLiteral("FA")};
    t.modifier(numero);
    {
        TFrmAjoutModBdCFour frm(t.md, ModeBdc::Modification);
        frm.show();
        ASSERT_TRUE(frm.BtnApercu->isEnabled());
        ASSERT_TRUE(frm.BtnImprimer->isEnabled());
        bool vu = false;
        inNextModal([&](QWidget* w) {
            // closed whatever the checks found, so that a failure never leaves the preview open
            struct Fermer {
                QWidget* w;
                ~Fermer() { w->close(); }
            } fermer{w};
            auto* apercu = qobject_cast<TFrmEdition*>(w);
            ASSERT_NE(apercu, nullptr);
            vu = true;
            const rpt::PreparedReport* pages = apercu->preview()->prepared();
            ASSERT_NE(pages, nullptr);
            EXPECT_EQ(texte(pages->pages.at(0), "QRDfNum"), numero);
            // the preview's own PDF button, as the user presses it
            auto* pdf = apercu->findChild<QAbstractButton*>(QStringLiteral("BtnPdf"));
            ASSERT_NE(pdf, nullptr);
            pdf->click();
        });
        frm.BtnApercu->click();
        EXPECT_TRUE(vu);
    }
    EXPECT_TRUE(QFileInfo::exists(dossier.path() + QStringLiteral("/") + numero + QStringLiteral(".pdf")));
    EnregistrerSortiesDocument(QStringLiteral("CF"), {});
}

// The order in colour and in black and white, with the default colour and a pale one: the name
// with its "EI" once, the amounts the French way, the title legible on the paper.
TEST(EBdCFournisseur, TheOrderPrintsTheNameWithEiFrenchAmountsAndALegibleTitle) {
    Bdc t;
    ExecuterSql("UPDATE ENTREPRISE SET ENT_RAISOC = 'Menuiserie Lune'");
    const QString numero = t.creer({{"A1", 2, 640}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bdc.pdf"));
    for (const TColor couleur : {ParamGene->CouleurBdcFou(), TColor(0x00C0FFFF)}) {
        ParamGene->SetCouleurBdcFou(couleur);
        for (const bool nb : {false, true}) {
            SCOPED_TRACE(testing::Message() << couleur << " " << nb);
            auto e = t.edition(numero, nb);
            const rpt::PreparedReport& r = e->QRFactDev->prepare();
            rpt::writePdf(r, pdf);
            const QString lu =
                outil(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            EXPECT_EQ(lu.count(QStringLiteral("Menuiserie Lune EI")), 1) << lu.toStdString();
            EXPECT_FALSE(lu.contains(QStringLiteral("EI EI")));
            EXPECT_TRUE(lu.contains(QStringLiteral("1 280,00 €"))) << lu.toStdString();
            EXPECT_FALSE(lu.contains(QRegularExpression(QStringLiteral("\\d\\.\\d\\d ?€"))))
                << lu.toStdString();
            const rpt::DisplayItem* titre = element(r.pages.at(0), QStringLiteral("LblFactDev"));
            ASSERT_NE(titre, nullptr);
            EXPECT_GE(RapportContraste(rpt::toTColor(titre->color), 0xFFFFFF), 3.0);
        }
    }
}
