// What the law asks a sales document to print, read back by pdftotext from the PDF of every layout
// (the print layouts and their PDF twins, in colour and in black and white): the individual
// entrepreneur's "EI" once after the name, an invoice's early-payment terms and the date of its
// sale or service where the invoice holds it apart, amounts written the French way; and a title
// that stands out on the paper.
#include "EditionFixture.h"
#include "common/core/UCommun.h"
#include "platform/report/Report.h"
#include "platform/report/ReportColor.h"
#include "settings/objects/TParamGeneraux.h"

#include <gtest/gtest.h>

namespace {

const ClasseEdition kClasses[] = {ClasseEdition::AE2,        ClasseEdition::AE3,
                                  ClasseEdition::AE2_PDF,    ClasseEdition::AE3_PDF,
                                  ClasseEdition::AE2_IMPPDF, ClasseEdition::AE3_IMPPDF};

// Each layout of the document, in colour and in black and white, checked by verifier.
void chaqueMiseEnPage(Edition& f, const QString& num, const std::function<void(const QString&)>& verifier) {
    for (const ClasseEdition classe : kClasses)
        for (const bool noirEtBlanc : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "classe " << int(classe) << (noirEtBlanc ? " noir et blanc" : ""));
            auto e = f.edition(num, classe, noirEtBlanc);
            verifier(TextePreparation(f.preparer(*e)));
        }
}

} // namespace

TEST(MentionsLegales, EveryInvoiceQuoteAndOrderLayoutPrintsTheNameWithEiAndFrenchAmounts) {
    for (const QString& type : {QStringLiteral("FA"), QStringLiteral("DV"), QStringLiteral("BC")}) {
        SCOPED_TRACE(type.toStdString());
        Edition f(type);
        const QString num = f.creer({{.designation = QStringLiteral("Coupe et brushing"), .pu = 1280}});
        chaqueMiseEnPage(f, num, [&](const QString& texte) {
            VerifierNomEtMontants(texte, QStringLiteral("Atelier Lune EI"));
            EXPECT_TRUE(texte.contains(QStringLiteral("1 280,00 €"))) << texte.toStdString();
            // the early-payment terms are an invoice's; a quote or an order has none
            EXPECT_EQ(texte.contains(QStringLiteral("Escompte pour paiement anticipé : néant")), type == "FA")
                << texte.toStdString();
            EXPECT_FALSE(texte.contains(QStringLiteral("Date de livraison / d'exécution")));
        });
    }
    // A name that already says it keeps its own words.
    Edition f;
    ExecuterSql("UPDATE ENTREPRISE SET ENT_RAISOC = 'EI Atelier Lune'");
    const QString num = f.creer({{.pu = 80}});
    ExecuterSql("UPDATE FACTDEV SET ENTITE_RAISOC = 'EI Atelier Lune' WHERE DF_NUM = :N", {{"N", num}});
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const QString texte = TextePreparation(f.preparer(*e));
    EXPECT_TRUE(texte.contains(QStringLiteral("EI Atelier Lune"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("Atelier Lune EI"))) << texte.toStdString();
}

// The invoice's early-payment rate, and the date of the sale or service the invoice holds apart from
// its own: the term a contract bills, the days of its interventions, the delivery date of its order.
TEST(MentionsLegales, AnInvoicePrintsItsEarlyPaymentRateAndTheDateOfItsSaleOrService) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    const QString execution = QStringLiteral("Date de livraison / d'exécution : ");
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        QString attendu;
    } cas[] = {
        {"un taux d'escompte",
         [&] {
             ExecuterSql("UPDATE OR INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_ESCOMPTE) VALUES (:N, 'FA', 2) "
                         "MATCHING (DF_NUM, DF_TYPE)",
                         {{"N", num}});
         },
         QStringLiteral("Escompte pour paiement anticipé : 2,00 %")},
        {"sa commande",
         [&] {
             ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_DATE_ECHEANCE, CLI_CODE) VALUES "
                         "('BC-0009', 'BC', '2024-03-01', '2024-03-22', 'CL001')");
             ExecuterSql("INSERT INTO LIEN_DEV_FACT (ID, NUM_DEVIS, NUM_FACT) VALUES (1, 'BC-0009', :N)",
                         {{"N", num}});
         },
         execution + QStringLiteral("22/03/2024")},
        {"ses interventions",
         [&] {
             for (const char* jour : {"2024-03-09 14:00", "2024-03-04 09:00"})
                 ExecuterSql("INSERT INTO INTERVENTIONS (ID, DF_NUM, DF_TYPE, DF_LIG, DATE_PRESTA) VALUES "
                             "(0, :N, 'FA', 1, :J)",
                             {{"N", num}, {"J", QString::fromLatin1(jour)}});
         },
         execution + QStringLiteral("du 04/03/2024 au 09/03/2024")},
        {"le terme de son contrat",
         [&] {
             ExecuterSql("INSERT INTO CONTRATS_FACTURE (DF_NUM_CO, DF_NUM, INDICE, DATE_DEBUT_CONTRAT, "
                         "DATE_FIN_CONTRAT) VALUES ('CO-0001', :N, 1, '2024-03-01', '2024-03-31')",
                         {{"N", num}});
         },
         execution + QStringLiteral("du 01/03/2024 au 31/03/2024")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.preparer();
        chaqueMiseEnPage(f, num, [&](const QString& texte) {
            EXPECT_TRUE(texte.contains(c.attendu)) << texte.toStdString();
            EXPECT_TRUE(texte.contains(QStringLiteral("Escompte pour paiement anticipé : 2,00 %")));
        });
    }
    // The terms block holds its new rows: the penalties, the discount and the date one under the
    // other, inside the band.
    auto e = f.edition(num, ClasseEdition::AE2_PDF);
    const PageLue p = Page(f.preparer(*e));
    EXPECT_DOUBLE_EQ(p.place("QrPdfEscompte").y(), p.rect("QrPdfPenalites").bottom() + 1);
    EXPECT_DOUBLE_EQ(p.place("QrPdfDateExecution").y(), p.rect("QrPdfEscompte").bottom() + 1);
    EXPECT_GE(p.hauteurBande("QrRecap"), p.rect("QrPdfDateExecution").bottom());
}

// The title keeps the document's colour where it stands out on the paper (3:1), else prints black:
// the light default colours, a pale colour chosen by the user, and a dark one kept.
TEST(MentionsLegales, TheTitleStandsOutOnThePaperInEveryColour) {
    Edition f;
    const QString num = f.creer({{.pu = 80}});
    const struct {
        TColor couleur;
        QColor titre;
    } cas[] = {
        {ParamGene->CouleurFact(), QColor(Qt::black)}, // the sample's light blue
        {0x00C0FFFF, QColor(Qt::black)},               // a pale yellow
        {0x009C5A18, rpt::fromTColor(0x009C5A18)},     // a dark blue, kept
    };
    for (const auto& c : cas) {
        ParamGene->SetCouleurFact(c.couleur);
        for (const ClasseEdition classe : kClasses) {
            auto e = f.edition(num, classe);
            const PageLue p = Page(f.preparer(*e));
            ASSERT_TRUE(p.imprime("LblFactDev"));
            const QColor titre = p.item("LblFactDev")->color;
            EXPECT_EQ(titre, c.titre) << std::hex << c.couleur;
            EXPECT_GE(RapportContraste(rpt::toTColor(titre), 0xFFFFFF), 3.0) << std::hex << c.couleur;
        }
    }
}
