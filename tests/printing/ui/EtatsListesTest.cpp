// The list reports: their page scheme, the fill that depends on the data, black and white, and
// their PDF twins as poppler reads them.
#include "EtatsFixture.h"

#include "catalogue/core/MArticles.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/VersionBrevalis.h"
#include "common/ui/ApercuEtats.h"
#include "db/BasePrincipale.h"
#include "mainwindow/core/ControlesDemarrage.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "printing/ui/FEAlerteFactures.h"
#include "printing/ui/FEAlerteStock.h"
#include "printing/ui/FEArticles.h"
#include "printing/ui/FEArticles_Tous.h"
#include "printing/ui/FEDatesFactures.h"
#include "printing/ui/FEHistoClient.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The colour a caption printed in, and its band's background (invalid when none).
QColor couleurTexte(const PageLue& p, const QString& nom) {
    // An invalid colour equals none of the expected ones, so a caption that did not print fails
    // the comparison instead of dereferencing a null item.
    const rpt::DisplayItem* it = p.item(nom);
    return it ? it->color : QColor();
}
QColor fondBande(const PageLue& p, const QString& bande) {
    // The background is told apart by being a rectangle without a name that carries the band's
    // name; named elements of the band are passed over, and the first match wins.
    for (const rpt::DisplayItem& it : p.page->items)
        if (it.band == bande && it.name.isEmpty() && it.kind == rpt::DisplayItem::Kind::Rect)
            return it.brush.color();
    return {};
}

TEST(EtatsListes, OverdueList_PageSchemeOnEveryPageAndItsPdf) {
    Etats f;
    // Sixty rows run onto a second page, which lets the page scheme be seen repeated. Finding
    // FA-2024-00060 in the PDF later shows that the last row was printed too.
    TClientDataSet& liste = Etats::listeEchues(60);
    TFrmEAlerteFactures etat(nullptr, false, liste);
    const rpt::PreparedReport& p = etat.QrEFactures->prepare();
    ASSERT_EQ(p.pageCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const PageLue page = Page(p, i);
        EXPECT_EQ(page.texte("LblVersion"), kProduitBrevalis);
        // The caption stops after its space because the date is a separate element, as is the
        // number after "Page n°". Only the text of the PDF shows them joined, as in "Edité le
        // 15/03/2024".
        EXPECT_EQ(page.texte("LblEdite"), "Edité le ");
        EXPECT_EQ(page.texte("LblPage"), "Page n°");
        EXPECT_EQ(couleurTexte(page, "QRLabel1"), TFrmEListe::CouleurTitre());
    }
    // The element repeats on the detail rows, and the first one is read here: row 1 of
    // listeEchues, whose amount is 100 + 1, printed with a decimal comma.
    EXPECT_EQ(Page(p, 0).texte("QRDBText3"), "FA-2024-00001");
    EXPECT_EQ(Page(p, 0).texte("QRDBText5"), "101,00");
    EXPECT_EQ(Page(p, 0).texte("QRDBText6"), "10/02/2024");

    // The cast is needed because std::any does not convert a derived pointer to its base when it
    // is read back.
    const QString chemin = f.pdf(*etat.QrEFactures, ValeursEtat("AF", static_cast<TDataSet*>(&liste)));
    ASSERT_FALSE(chemin.isEmpty());
    const QString texte = TextePdf(chemin);
    // The edition date is a constant, so the test holds only under a fixed clock, not under
    // today's date.
    for (const char* attendu :
         {"LISTE DES DEVIS ET FACTURES DONT LA DATE D'ECHEANCE EST DEPASSEE :", "Devis/Fact.",
          "Raison Sociale client", "Echéance", "FA-2024-00060", "Brevalis ME Altora + 2024-Update-3.08",
          "Edité le 15/03/2024", "Page n° 1/2", "Page n° 2/2"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
    // The line end after the 2 matters: without it, 20 pages or more would match as well.
    EXPECT_TRUE(Outil("pdfinfo", {chemin}).contains(QRegularExpression("Pages: +2\\n")));
    VerifierQpdf(chemin);
}

TEST(EtatsListes, BlackAndWhite_TitleBlackColouredBandsWhiteWithBlackCaptions) {
    Etats f;
    f.articles();
    TMdArticles md;
    // No condition and no parameters: the list covers the articles without a filter, where the
    // card tests pass a condition on a single code.
    md.OuvrirArticles({}, {});
    md.OuvrirTarifs();
    md.OuvrirArticlesEdition();
    // Black and white is a constructor argument, so a new form is built for each mode over the
    // same open dataset.
    for (const bool nb : {false, true}) {
        SCOPED_TRACE(nb);
        TFrmEArticles_Tous etat(nullptr, nb, *md.TblArticlesEdition);
        const PageLue page = Page(etat.QrEArticles->prepare());
        EXPECT_EQ(couleurTexte(page, "QRLabel1"), nb ? QColor(Qt::black) : TFrmEListe::CouleurTitre());
        // Caption and band have to change together: the caption is white on the title colour, and
        // would vanish on a white band if it did not turn black.
        EXPECT_EQ(couleurTexte(page, "QRLabel2"), nb ? QColor(Qt::black) : QColor(Qt::white));
        EXPECT_EQ(fondBande(page, "QrColumnHeader"), nb ? QColor(Qt::white) : TFrmEListe::CouleurTitre());
        // The data text keeps the same colour in both modes; only titles and coloured bands depend
        // on the flag.
        EXPECT_EQ(page.item("QRDBText1")->color, TFrmEListe::CouleurTexte());
    }
}

TEST(EtatsListes, ArticleCard_GoodsWithAndWithoutStockAndAService) {
    Etats f;
    f.articles();
    const struct Cas {
        const char* code;
        // The card closes up over what it leaves out. From the full 416, CLOU loses the 56 of the
        // stock table, COLLE a further 20 with the limit line, and POSE 40 more with the
        // eco-participation and stock lines.
        qreal hauteur;      // of the card
        // An entry that ends at the equals sign, such as "QRDBText15=", expects the element to be
        // printed with an empty text.
        QStringList textes; // element=text printed
        // Elements that must not be on the page at all, which is a stronger demand than an empty
        // text.
        QStringList absents;
        int tarifs;
    } cas[] = {
        {"VIS/12",
         416,
         {"QRDBText3=Biens", "LblFournisseur=F01 - Quincaillerie Martin",
          "LblEcoPartValeur=DEEE1 - Petit électroménager", "LblGestionStockValeur=Oui", "QRDBText6=20",
          "LblStockQteValeur=15,00", "LblStockEntreeValeur=40,00", "LblPrixEntreeValeur=4,25",
          "LblStockSortieValeur=25,00", "LblPrixSortieValeur=9,00",
          "LblPrixAchat=Prix d'achat ou prix unitaire", "QRDBText15="},
         {},
         2},
        {"COLLE",
         340,
         {"LblFournisseur=Non renseigné", "LblEcoPartValeur=Non renseignée", "LblGestionStockValeur=Non"},
         {"LblStockLimite", "LblStockQte", "LblStockQteValeur"},
         0},
        // followed in stock but never moved: no table
        {"CLOU", 360, {"LblGestionStockValeur=Oui", "QRDBText6="}, {"LblStockQte", "LblPrixSortieValeur"}, 0},
        {"POSE",
         300,
         {"QRDBText3=Services", "LblPrixAchat=Frais associés à la prestation"},
         {"LblEcoPart", "LblEcoPartValeur", "LblGestionStock", "LblStockLimite", "LblStockQte"},
         1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        // A new module for each case, so no article or tariff of the previous one can remain in
        // its datasets.
        TMdArticles md;
        // The condition starts with a space because it is joined to the text of a query, in which
        // A is the alias of the articles; the code itself is bound as a parameter.
        md.OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :C"),
                          {{QStringLiteral("C"), QString::fromLatin1(c.code)}});
        md.OuvrirTarifs();
        TFrmEArticles etat(nullptr, false, md);
        const rpt::PreparedReport& p = etat.QrEArticles->prepare();
        ASSERT_EQ(p.pageCount(), 1);
        const PageLue page = Page(p);
        EXPECT_EQ(page.hauteurBande("Header"), c.hauteur);
        for (const QString& t : c.textes) {
            // The second part runs from the first equals sign to the end, so a text that itself
            // holds an equals sign stays whole.
            const QString nom = t.section(u'=', 0, 0), texte = t.section(u'=', 1);
            // Asked separately from the text, because an element missing from the page could
            // otherwise pass where an empty text is expected.
            EXPECT_TRUE(page.imprime(nom)) << nom.toStdString();
            EXPECT_EQ(page.texte(nom), texte) << nom.toStdString();
        }
        for (const QString& nom : c.absents)
            EXPECT_FALSE(page.imprime(nom)) << nom.toStdString();
        // This element prints once per tariff row, so counting its texts counts the tariffs: two
        // for VIS/12, none for COLLE or CLOU.
        EXPECT_EQ(page.page->texts(QStringLiteral("QRDBText10")).size(), c.tarifs);
    }
    // the PDF keeps the caption of the design
    TMdArticles md;
    md.OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :C"),
                      {{QStringLiteral("C"), QStringLiteral("POSE")}});
    md.OuvrirTarifs();
    TFrmEArticlesPDF pdf(nullptr, false, md);
    // The same article printed "Frais associés à la prestation" on the paper form above; the PDF
    // form does not swap the caption for a service.
    EXPECT_EQ(Page(pdf.QrEArticles->prepare()).texte("LblPrixAchat"), "Prix d'achat ou prix unitaire (€)");
    TFrmEArticles etat(nullptr, false, md);
    // The paper form is what gets previewed, yet the text expected below has the PDF form's
    // caption. The exported file therefore comes from the code AT and the values handed over with
    // it, not from the pages on view.
    const QString texte = TextePdf(f.pdf(*etat.QrEArticles, ValeursEtat("AT", &md, QStringLiteral("POSE"))));
    for (const char* attendu : {"FICHE ARTICLE", "Pose de parquet", "Tarif normal",
                                "Prix d'achat ou prix unitaire (€)", "Cotisat. Soc.", "Page n° 1/1"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu << "\n" << texte.toStdString();
}

TEST(EtatsListes, InvoicesBetweenTwoDates_PeriodAndTheValidatedAndCancelledBoxes) {
    Etats f;
    // Built in memory with no table behind it. CLI_CODE, DF_REF and DF_DATE_REGLEE are created but
    // never filled, so the report meets them as nulls.
    TClientDataSet factures;
    for (const char* c : {"DF_NUM", "CLI_CODE", "CLI_RAISOC", "DF_REF", "DF_VALIDE", "DF_ANNULEE"})
        factures.CreateField(QString::fromLatin1(c), TFieldType::ftString, 30);
    factures.CreateField(QStringLiteral("DF_DATE"), TFieldType::ftDateTime);
    factures.CreateField(QStringLiteral("DF_DATE_REGLEE"), TFieldType::ftDateTime);
    factures.CreateField(QStringLiteral("DF_MONTANT"), TFieldType::ftFloat);
    factures.CreateDataSet();
    // One invoice validated, one cancelled, and one with both flags empty, which must print like
    // "F" and leave its boxes blank.
    const struct {
        const char *num, *valide, *annulee;
    } lignes[] = {{"FA-2024-001", "T", "F"}, {"FA-2024-002", "F", "T"}, {"AV-2024-001", "", ""}};
    for (const auto& l : lignes) {
        factures.Append();
        factures.FieldByName(QStringLiteral("DF_NUM")).SetAsString(QString::fromLatin1(l.num));
        factures.FieldByName(QStringLiteral("CLI_RAISOC")).SetAsString(QStringLiteral("Dupont et Fils"));
        factures.FieldByName(QStringLiteral("DF_VALIDE")).SetAsString(QString::fromLatin1(l.valide));
        factures.FieldByName(QStringLiteral("DF_ANNULEE")).SetAsString(QString::fromLatin1(l.annulee));
        factures.FieldByName(QStringLiteral("DF_DATE"))
            .SetAsDateTime(QDateTime(QDate(2024, 2, 5), QTime(0, 0)));
        factures.FieldByName(QStringLiteral("DF_MONTANT")).SetAsFloat(1250.5);
        factures.Post();
    }
    factures.First();
    TFrmEDatesFactures papier(nullptr, false, "01/01/2024", "31/03/2024", factures);
    const PageLue page = Page(papier.QrEDatesFactures->prepare());
    EXPECT_EQ(page.texte("LblDateDebut"), "01/01/2024");
    EXPECT_EQ(page.texte("LblDateFin"), "31/03/2024");
    // One text per invoice in row order, so the position tells which row got the cross. An
    // unticked box holds a space, not an empty string.
    EXPECT_EQ(page.page->texts("LblValidee"), (QStringList{"X", " ", " "}));
    EXPECT_EQ(page.page->texts("LblAnnulee"), (QStringList{" ", "X", " "}));
    EXPECT_TRUE(page.imprime("ShpValidee"));
    EXPECT_EQ(page.texte("QRDBText6"), "1 250,50");
    // the PDF: the crosses without their frames
    factures.First();
    TFrmEDatesFacturesPDF pdf(nullptr, false, "01/01/2024", "31/03/2024", factures);
    const PageLue pagePdf = Page(pdf.QrEDatesFactures->prepare());
    EXPECT_FALSE(pagePdf.imprime("ShpValidee"));
    EXPECT_EQ(pagePdf.page->texts("LblValidee"), (QStringList{"X", " ", " "}));

    // The form above was given its period as ready text; here the period travels as real dates,
    // and the PDF's title has to come out in the same dd/mm/yyyy form.
    TValeursEtat v = ValeursEtat("DF", static_cast<TDataSet*>(&factures));
    v.DateDebut = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    v.DateFin = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
    const QString texte = TextePdf(f.pdf(*papier.QrEDatesFactures, v));
    EXPECT_TRUE(texte.contains("LISTE DES FACTURES ENTRE LE 01/01/2024 ET LE 31/03/2024"))
        << texte.toStdString();
    EXPECT_TRUE(texte.contains("FA-2024-002")) << texte.toStdString();
}

TEST(EtatsListes, StockAlert_TheArticlesUnderTheirLimit) {
    Etats f;
    f.articles();
    // The query belongs to the shared module. Closing and reopening it makes it read the rows
    // articles() has just inserted rather than a result it may still hold.
    TSQuery& stock = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    stock.Close();
    stock.Open();
    TFrmEAlerteStock etat(nullptr, false, stock);
    const rpt::PreparedReport& p = etat.QrEStock->prepare();
    EXPECT_EQ(p.orientation, QPageLayout::Landscape);
    const PageLue page = Page(p);
    // With 15 left against a limit of 20, VIS/12 is the article to reorder; the other three were
    // inserted without a limit or an alert flag.
    EXPECT_EQ(page.page->texts("QRDBText1"), (QStringList{"VIS/12"}));
    EXPECT_EQ(page.texte("QRDBText3"), "15");
    // This report starts the caption with a small é where the overdue list has a capital E, which
    // is why the last test's pattern accepts both.
    EXPECT_EQ(page.texte("LblEdite"), "édité le ");
    EXPECT_TRUE(page.item("QRSysData1")->font.italic());
    EXPECT_EQ(page.hauteurBande(QStringLiteral("PageFooterBand1")), 26);
    const QString texte = TextePdf(f.pdf(*etat.QrEStock, ValeursEtat("AS", static_cast<TDataSet*>(&stock))));
    EXPECT_TRUE(texte.contains("LISTE DES ARTICLES A COMMANDER (STOCK EN ALERTE)")) << texte.toStdString();
    EXPECT_TRUE(texte.contains("Vis inox 12 mm")) << texte.toStdString();
}

// The client history on its documents and the dashboard row of the summary.
struct Historique {
    // The forms receive these datasets by name and the print values by pointer, so a Historique is
    // declared before whatever uses it and destroyed after.
    TClientDataSet documents, tableau;
    Historique() {
        for (const char* c : {"TYPE_DF", "DF_NUM", "DF_REFERENCE", "DF_VALIDEE", "DF_REGLEE", "DF_ANNULEE"})
            documents.CreateField(QString::fromLatin1(c), TFieldType::ftString, 30);
        documents.CreateField(QStringLiteral("DF_DATE"), TFieldType::ftDateTime);
        documents.CreateField(QStringLiteral("DF_DATE_REGLEE"), TFieldType::ftDateTime);
        documents.CreateField(QStringLiteral("DF_MONTANT"), TFieldType::ftFloat);
        documents.CreateDataSet();
        // A single document, validated and settled on 2 March 2024. Its reference, date, amount
        // and cancelled flag stay null.
        documents.Append();
        documents.FieldByName(QStringLiteral("TYPE_DF")).SetAsString(QStringLiteral("FA"));
        documents.FieldByName(QStringLiteral("DF_NUM")).SetAsString(QStringLiteral("FA-2024-001"));
        documents.FieldByName(QStringLiteral("DF_VALIDEE")).SetAsString(QStringLiteral("T"));
        documents.FieldByName(QStringLiteral("DF_REGLEE")).SetAsString(QStringLiteral("T"));
        documents.FieldByName(QStringLiteral("DF_DATE_REGLEE"))
            .SetAsDateTime(QDateTime(QDate(2024, 3, 2), QTime(0, 0)));
        documents.Post();
        documents.First();
        tableau.CreateField(QStringLiteral("NB_DEVIS"), TFieldType::ftInteger);
        // The dashboard has its column but no row, so the summary is printed over an empty
        // dataset.
        tableau.CreateDataSet();
    }
};

TEST(EtatsListes, ClientHistory_PeriodBalanceColourAndCivility) {
    Etats f;
    const struct Cas {
        const char* client;
        // A start on 1 January 2009 prints no period, here and in the PDF of the last test; a
        // start in 2024 prints both bounds.
        QDate debut;
        double solde;
        // The last two cases differ by this flag alone, so the change from red to black can only
        // come from it.
        bool nb;
        bool periode;
        // A TColor stores blue, green, red from the high byte down, so 0x0046DBCC is red CC, green
        // DB, blue 46. That green is for a zero balance, red is for a negative one, and black and
        // white overrides the sign.
        QColor couleurSolde;
        QString solde_texte, civilite; // no civility: empty
    } cas[] = {
        {"CL001", QDate(2009, 1, 1), 0, false, false, rpt::fromTColor(0x0046DBCC), "0,00 €", {}},
        {"CL002", QDate(2024, 2, 1), -12.5, false, true, QColor(Qt::red), "-12,50 €", "Mme"},
        {"CL002", QDate(2024, 2, 1), -12.5, true, true, QColor(Qt::black), "-12,50 €", "Mme"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.client);
        Historique h;
        TFrmEHistoClient etat(nullptr, QString::fromLatin1(c.client), QStringLiteral("Client"),
                              QDateTime(c.debut, QTime(0, 0)), QDateTime(QDate(2024, 12, 31), QTime(0, 0)),
                              false, c.solde, c.nb, h.documents, h.tableau);
        const PageLue page = Page(etat.QrHistoClient->prepare());
        EXPECT_EQ(page.texte("LblCodeClient"), c.client);
        EXPECT_EQ(page.imprime("LblPeriode"), c.periode);
        // The bounds are read only where a period is expected; the other case has none to compare.
        if (c.periode) {
            EXPECT_EQ(page.texte("LblDateDebut"), "01/02/2024");
            EXPECT_EQ(page.texte("LblDateFin"), "31/12/2024");
        }
        EXPECT_EQ(page.texte("LblSolde"), c.solde_texte);
        EXPECT_EQ(couleurTexte(page, "LblSolde"), c.couleurSolde);
        EXPECT_EQ(page.texte("LblCivilite"), c.civilite);
        // The name moves right by 39, from 33 to 72, to make room for the civility, and takes the
        // place at the margin when there is none.
        EXPECT_EQ(page.place("LblRaisonSociale").x(), c.civilite.isEmpty() ? 33 : 72);
        EXPECT_FALSE(page.imprime("LblEnAttente"));
        EXPECT_EQ(page.texte("LblReglee"), "Oui");
        EXPECT_EQ(page.texte("QRDBText24"), "02/03/2024");
    }
    // a civility the program does not know is none
    ExecuterSql("UPDATE CLIENT SET CIVILITE = 7 WHERE CLI_CODE = 'CL002'");
    Historique h;
    // The PDF form, this time with the flag set that brings out the caption of invoices awaiting
    // payment; the cases above passed false and expected it absent.
    TFrmEHistoClientPDF etat(
        nullptr, QStringLiteral("CL002"), QStringLiteral("Martin"), QDateTime(QDate(2024, 2, 1), QTime(0, 0)),
        QDateTime(QDate(2024, 12, 31), QTime(0, 0)), true, 30, false, h.documents, h.tableau);
    const PageLue page = Page(etat.QrHistoClient->prepare());
    // An unknown value is treated as a missing one: nothing is printed, and the name goes back to
    // the margin instead of leaving a gap.
    EXPECT_FALSE(page.imprime("LblCivilite"));
    EXPECT_EQ(page.place("LblRaisonSociale").x(), 33);
    EXPECT_EQ(page.texte("LblEnAttente"), "FACTURES EN ATTENTE DE REGLEMENT");
}

TEST(EtatsListes, EveryListReportsPdf_TitleCaptionsARowAndTheFooter) {
    Etats f;
    f.articles();
    // the overdue documents as the start of the day lists them: invoices first
    FenetresControlesDemarrage().alerteFactures = [] {};
    // The quote is inserted first and is the older of the two, yet the AF case expects the invoice
    // ahead of it. Neither insertion order nor ascending date would satisfy that.
    for (const char* sql :
         {"INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_RAISOC, DF_DATE, DF_DATE_ECHEANCE, "
          "DF_REGLEE, DF_VALIDE, DF_ANNULEE, DF_DEV_FACT) VALUES ('DV-2023-007', 'DV', "
          "'Martin', '2023-11-02', '2023-12-02', 'F', 'F', 'F', 'F')",
          "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, CLI_RAISOC, DF_DATE, DF_DATE_ECHEANCE, "
          "DF_REGLEE, DF_VALIDE, DF_ANNULEE) VALUES ('FA-2024-031', 'FA', 'Dupont et Fils', "
          "'2024-01-20', '2024-02-19', 'F', 'T', 'F')"})
        ExecuterSql(QString::fromLatin1(sql));
    // Fills the CdsFacturesDVFAImp list read just below by running the start-up check itself; the
    // function set above that does nothing stands in for the alert window during the call.
    ListeFacturesEchues();
    // Emptied again because this hook is not owned by the test and would remain set for the ones
    // that follow.
    FenetresControlesDemarrage().alerteFactures = {};
    TDataSet& echues = MdBaseFactDev->Cds(QStringLiteral("CdsFacturesDVFAImp"));
    TSQuery& stock = MdBaseFactDev->Requete(QStringLiteral("QrAlerteStock"));
    stock.Close();
    stock.Open();
    TMdArticles md;
    md.OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :C"),
                      {{QStringLiteral("C"), QStringLiteral("VIS/12")}});
    md.OuvrirTarifs();
    md.OuvrirArticlesEdition();
    TSQuery factures;
    // Restricting the type leaves out the quote inserted above, so the invoice list is drawn from
    // the real table with FA-2024-031 in it.
    factures.SetSQL(QStringLiteral("SELECT * FROM FACTDEV WHERE DF_TYPE = 'FA' ORDER BY DF_NUM"));
    factures.Open();
    Historique h;
    const QDateTime debut(QDate(2009, 1, 1), QTime(0, 0)), fin(QDate(2024, 12, 31), QTime(0, 0));
    TValeursEtat df = ValeursEtat("DF", static_cast<TDataSet*>(&factures));
    df.DateDebut = QDateTime(QDate(2024, 1, 1), QTime(0, 0));
    df.DateFin = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
    // Client and period appear both in the history's own structure and in the common fields of the
    // values; the two copies are given the same content here.
    TValeursEtat hc =
        ValeursEtat("HC", THistoClientImpression{QStringLiteral("CL001"), QStringLiteral("Dupont et Fils"),
                                                 debut, fin, false, 0, &h.documents, &h.tableau});
    hc.CodeClient = QStringLiteral("CL001");
    hc.RaisonSociale = QStringLiteral("Dupont et Fils");
    hc.DateDebut = debut;
    hc.DateFin = fin;

    const struct Cas {
        const char* code;
        // A factory rather than a finished form: each form is built inside the loop, once the
        // datasets have been put back on their first row.
        std::function<std::unique_ptr<TFrmEListe>()> papier;
        TValeursEtat valeurs;
        // Strings that must be found in this order in the PDF's text; a whole row given as one
        // string also checks the order of its columns.
        QStringList attendus; // in this order
    } cas[] = {
        {"AF",
         [&] { return std::make_unique<TFrmEAlerteFactures>(nullptr, false, echues); },
         ValeursEtat("AF", &echues),
         {"LISTE DES DEVIS ET FACTURES DONT LA DATE D'ECHEANCE EST DEPASSEE :", "Raison Sociale client",
          "Facture 20/01/2024 FA-2024-031 Dupont et Fils", "Devis 02/11/2023 DV-2023-007 Martin"}},
        {"AS",
         [&] { return std::make_unique<TFrmEAlerteStock>(nullptr, false, stock); },
         ValeursEtat("AS", static_cast<TDataSet*>(&stock)),
         {"LISTE DES ARTICLES A COMMANDER (STOCK EN ALERTE)", "Qté en stock",
          "VIS/12 Vis inox 12 mm 15 20 40 25"}},
        {"AT",
         [&] { return std::make_unique<TFrmEArticles>(nullptr, false, md); },
         ValeursEtat("AT", &md, QStringLiteral("VIS/12")),
         {"Code Article VIS/12", "FICHE ARTICLE", "Produits/Articles en stock", "Particuliers"}},
        {"TA",
         [&] { return std::make_unique<TFrmEArticles_Tous>(nullptr, false, *md.TblArticlesEdition); },
         ValeursEtat("TA", static_cast<TDataSet*>(md.TblArticlesEdition)),
         {"LISTE DES ARTICLES/PRESTATIONS", "Prix Achat", "VIS/12 Vis inox 12 mm Particuliers 4,20"}},
        {"DF",
         [&] {
             return std::make_unique<TFrmEDatesFactures>(nullptr, false, QStringLiteral("01/01/2024"),
                                                         QStringLiteral("31/03/2024"), factures);
         },
         df,
         {"LISTE DES FACTURES ENTRE LE 01/01/2024 ET LE 31/03/2024", "Raison Sociale / Nom Prénom",
          "FA-2024-031"}},
        {"HC",
         [&] {
             return std::make_unique<TFrmEHistoClient>(nullptr, QStringLiteral("CL001"),
                                                       QStringLiteral("Dupont et Fils"), debut, fin, false, 0,
                                                       false, h.documents, h.tableau);
         },
         hc,
         {"Code Client : CL001", "HISTORIQUE CLIENT", "Dupont et Fils", "SOLDE 0,00 €", "Acc.Refus",
          "FA-2024-001"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        // The forms share these datasets and printing moves their cursors, so they are rewound
        // before the next form is built on them.
        for (TDataSet* ds : {&echues, static_cast<TDataSet*>(&stock), static_cast<TDataSet*>(&factures),
                             static_cast<TDataSet*>(&h.documents)})
            ds->First();
        const std::unique_ptr<TFrmEListe> papier = c.papier();
        const QString chemin = f.pdf(*papier->Etat(), c.valeurs);
        // Stops the whole test, since the checks that follow all need the file.
        ASSERT_FALSE(chemin.isEmpty());
        VerifierQpdf(chemin);
        const QString texte = TextePdf(chemin);
        qsizetype depuis = 0;
        for (const QString& attendu : c.attendus) {
            const qsizetype i = texte.indexOf(attendu, depuis);
            EXPECT_GE(i, 0) << attendu.toStdString() << "\n" << texte.toStdString();
            // The next search starts where this match began, not after it, so neighbouring strings
            // may overlap. After a miss the position stays put, and the remaining strings are
            // still checked in the same run.
            depuis = i < 0 ? depuis : i;
        }
        // Expecting page 1/1 also fixes that each of these reports fits on one page with this
        // data.
        for (const char* pied : {"Brevalis ME Altora + 2024-Update-3.08", "Page n° 1/1"})
            EXPECT_TRUE(texte.contains(QString::fromUtf8(pied))) << pied << "\n" << texte.toStdString();
        EXPECT_TRUE(texte.contains(QRegularExpression(QStringLiteral("[Eé]dit[ée] le 15/03/2024"))))
            << texte.toStdString();
        if (QLatin1String(c.code) == QLatin1String("HC")) {
            EXPECT_FALSE(texte.contains("Période du")) << texte.toStdString();
            // the balance of 0 in its green, as poppler draws it
            const QImage page = PageImage(chemin, QStringLiteral("historique-solde"));
            bool vert = false;
            // The window is in pixels of the 96 dots per inch picture and covers the area where
            // the balance is drawn; another resolution in PageImage would shift it.
            for (int y = 140; y < 200 && !vert; ++y)
                for (int x = 520; x < 720 && !vert; ++x) {
                    const QColor p = page.pixelColor(x, y);
                    // The target is the green of the zero balance. A margin of 24 per channel
                    // absorbs the smoothing of the glyphs; an unreadable picture yields components
                    // of 0, so it fails instead of passing.
                    vert = qAbs(p.red() - 0xCC) < 24 && qAbs(p.green() - 0xDB) < 24 &&
                           qAbs(p.blue() - 0x46) < 24;
                }
            EXPECT_TRUE(vert);
        }
    }
}

} // namespace
