#include "platform/data/DbValues.h"
#include "printing/core/ChoixEdition.h"
#include "printing/core/LotFactures.h"
#include "printing/core/MentionsDocument.h"
#include "printing/core/MiseEnPageDocument.h"

#include <gtest/gtest.h>

namespace {

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

TEST(ChoixEdition, GoodsAndServicesOnlyWithSubtotalsAndOneOfTheTwentySixActivities) {
    int codes = 0;
    for (int a = -1; a <= 100; ++a)
        codes += ActiviteBiensEtServices(a);
    EXPECT_EQ(codes, 26);
    EXPECT_EQ(GenreEditionDocument(true, 21), GenreEdition::BiensServices);
    EXPECT_EQ(GenreEditionDocument(true, 5), GenreEdition::Simple);
    EXPECT_EQ(GenreEditionDocument(false, 21), GenreEdition::Simple);
    EXPECT_EQ(IndexLignesEdition(GenreEdition::BiensServices), "Biens");
    EXPECT_EQ(IndexLignesEdition(GenreEdition::Simple), "Ligne");
    const struct {
        GenreEdition genre;
        SortieEdition sortie;
        bool mentions;
        ClasseEdition classe;
    } cas[] = {
        {GenreEdition::Simple, SortieEdition::Impression, true, ClasseEdition::AE2},
        {GenreEdition::BiensServices, SortieEdition::Impression, false, ClasseEdition::AE3},
        {GenreEdition::Simple, SortieEdition::Pdf, true, ClasseEdition::AE2_IMPPDF},
        {GenreEdition::BiensServices, SortieEdition::Pdf, true, ClasseEdition::AE3_IMPPDF},
        {GenreEdition::Simple, SortieEdition::Pdf, false, ClasseEdition::AE2_PDF},
        {GenreEdition::BiensServices, SortieEdition::Pdf, false, ClasseEdition::AE3_PDF},
        {GenreEdition::Simple, SortieEdition::PdfLot, true, ClasseEdition::AE2_PDF},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ClasseEditionDocument(c.genre, c.sortie, c.mentions), c.classe)
            << NomClasseEdition(c.classe).toStdString();
}

TEST(MentionsDocument, TitlesAndTheirSizes) {
    EXPECT_EQ(TitreDocumentFrancais("FA", "F", true, {}, {})->texte, "FACTURE PROFORMA");
    EXPECT_EQ(TitreDocumentFrancais("FA", "T", true, {}, {})->texte, "FACTURE");
    EXPECT_EQ(TitreDocumentFrancais("FA", "F", false, {}, {})->texte, "FACTURE");
    const struct { int longueur, points; } tailles[] = {{20, 17}, {21, 15}, {29, 15}, {30, 13}, {40, 13}};
    for (const auto& t : tailles) {
        const auto titre = TitreDocumentFrancais("DV", {}, false, QString(t.longueur, u'D'), {});
        EXPECT_EQ(titre->points, t.points) << t.longueur;
    }
    EXPECT_EQ(TitreDocumentFrancais("DV", {}, false, "   ", {})->texte, "DEVIS");
    EXPECT_EQ(TitreDocumentFrancais("DV", {}, false, "   ", {})->points, 17);
    EXPECT_EQ(TitreDocumentFrancais("BC", {}, false, {}, {})->texte, "BON DE COMMANDE");
    EXPECT_FALSE(TitreDocumentFrancais("AV", {}, false, {}, {}));
}

TEST(MentionsDocument, RegistrationSiretCouponAndRecoveryFee) {
    const QString rcs = MentionRegistre("RCS ", {}, false, "123"),
                  rm = MentionRegistre("RM ", {}, false, "456");
    EXPECT_EQ(MentionRcsRm("T", "T", rcs, rm, true, true), "RCS 123 - RM 456");
    EXPECT_EQ(MentionRcsRm("F", "T", rcs, rm, true, true), "RM 456");
    EXPECT_EQ(MentionRcsRm("F", "F", rcs, rm, true, true), "");
    EXPECT_EQ(MentionRcsRm("", "T", rcs, rm, true, true), "");
    // a registration flagged without its number adds no lone separator
    EXPECT_EQ(MentionRcsRm("T", "T", MentionRegistre("RCS ", {}, false, ""), rm, true, true), "RM 456");
    EXPECT_EQ(MentionRcsRm("T", "T", QString(), QString(), true, true), "");
    EXPECT_EQ(MentionRcsRm("T", "T", rcs, rm, false, true), "RM 456"); // pre-printed paper, RCS not printed
    EXPECT_EQ(MentionRegistre("RCS ", "Trade register", true, "123"), "Trade register - 123");

    EXPECT_EQ(TexteMentionSiret("", "", false), "Immatriculation en cours");
    EXPECT_EQ(TexteMentionSiret("", "", true), "Immatriculation  en cours");
    EXPECT_EQ(LigneSiret(true, "RM 456", "1 - NAF 2"), "RM 456 - SIRET 1 - NAF 2");
    EXPECT_EQ(LigneSiret(true, "", "1 - NAF 2"), "SIRET 1 - NAF 2");
    EXPECT_EQ(LigneSiret(true, "RM 456", ""), "RM 456");
    EXPECT_EQ(LigneSiret(false, "", ""), "");

    EXPECT_TRUE(PapillonImprime(true, "Chèque", "FA", "F"));
    EXPECT_FALSE(PapillonImprime(true, "CHEQUE", "FA", "F"));
    EXPECT_TRUE(PapillonImprime(true, "CESU Pré-Financé", "FA", "F"));
    EXPECT_FALSE(PapillonImprime(true, "Chèque", "FA", "T"));
    EXPECT_FALSE(PapillonImprime(true, "Espèces", "DV", "F"));
    EXPECT_FALSE(PapillonImprime(false, "Chèque", "FA", "F"));

    EXPECT_FALSE(FraisRecouvrementImprimes(QDate(2012, 12, 31), std::nullopt));
    EXPECT_TRUE(FraisRecouvrementImprimes(QDate(2013, 1, 1), std::nullopt)); // a civility unknown
    EXPECT_TRUE(FraisRecouvrementImprimes(QDate(2013, 1, 1), 0));
    EXPECT_FALSE(FraisRecouvrementImprimes(QDate(2013, 1, 1), 1));
}

TEST(MentionsDocument, DiscountCellAndMention) {
    const struct {
        const char* type;
        double remise;
        const char* texte;
    } cas[] = {{"P", 5, "5,00%"}, {"P", 0, ""}, {"P", -5, "-5,00"}, {"M", 1250, "1 250,00€"}, {"A", 0, ""}};
    for (const auto& c : cas)
        EXPECT_EQ(TexteRemiseLigne(c.type, c.remise), QString::fromUtf8(c.texte))
            << c.type << " " << c.remise;
    EXPECT_FALSE(TexteRemiseLigne("X", 5));
    EXPECT_EQ(TexteMentionRemise("Total avec remise %S1 soit (%s2)", 10, 100),
              "Total avec remise 10,00 € soit (10,00 %)");
    EXPECT_FALSE(
        TexteMentionRemise("Total avec remise %S1 soit (%S2)", 10, 0)); // nothing to quote a share of
}

// The individual entrepreneur's "EI" follows the name once: a name that already says so in any of
// its forms keeps its own words.
TEST(MentionsDocument, TheCompanysNameEndsWithEiOnce) {
    const struct {
        const char* nom;
        const char* imprime;
    } cas[] = {
        {"Atelier Lune", "Atelier Lune EI"},
        {"  Atelier Lune  ", "Atelier Lune EI"},
        {"Atelier Lune EI", "Atelier Lune EI"},
        {"EI Atelier Lune", "EI Atelier Lune"},
        {"Atelier Lune (ei)", "Atelier Lune (ei)"},
        {"Atelier Lune - E.I.", "Atelier Lune - E.I."},
        {"Marie Dupont, Entrepreneur   Individuel", "Marie Dupont, Entrepreneur   Individuel"},
        {"Dupont EIRL", "Dupont EIRL EI"}, // the former limited-liability scheme is not the mention
        {"Peinture LEI", "Peinture LEI EI"},
        {"Seine E.I.S", "Seine E.I.S EI"},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(RaisonSocialeEI(QString::fromUtf8(c.nom)), QString::fromUtf8(c.imprime)) << c.nom;
}

TEST(MentionsDocument, EarlyPaymentTermsDateOfExecutionAndTheDepositCreditNotesReference) {
    EXPECT_EQ(TexteEscompte(0), QString::fromUtf8("Escompte pour paiement anticipé : néant"));
    EXPECT_EQ(TexteEscompte(-1), QString::fromUtf8("Escompte pour paiement anticipé : néant"));
    EXPECT_EQ(TexteEscompte(2), QString::fromUtf8("Escompte pour paiement anticipé : 2,00 %"));

    const QDate facture(2024, 3, 15);
    const PeriodeExecution terme{QDate(2024, 3, 1), QDate(2024, 3, 31)};
    const PeriodeExecution jour{QDate(2024, 3, 12), QDate(2024, 3, 12)};
    const struct {
        DatesExecution dates;
        const char* texte; // empty: nothing printed
    } cas[] = {
        {{terme, jour, QDate(2024, 3, 2)}, "Date de livraison / d'exécution : du 01/03/2024 au 31/03/2024"},
        {{std::nullopt, jour, QDate(2024, 3, 2)}, "Date de livraison / d'exécution : 12/03/2024"},
        {{std::nullopt, PeriodeExecution{QDate(2024, 3, 9), QDate(2024, 3, 4)}, {}},
         "Date de livraison / d'exécution : du 04/03/2024 au 09/03/2024"},
        {{std::nullopt, std::nullopt, QDate(2024, 3, 2)}, "Date de livraison / d'exécution : 02/03/2024"},
        {{std::nullopt, PeriodeExecution{facture, {}}, {}}, ""}, // the invoice's own day
        {{std::nullopt, std::nullopt, facture}, ""},
        {{}, ""},
    };
    for (const auto& c : cas) {
        const std::optional<QString> t = TexteDateExecution(facture, c.dates);
        EXPECT_EQ(t.value_or(QString()), QString::fromUtf8(c.texte)) << c.texte;
        EXPECT_EQ(t.has_value(), *c.texte != 0) << c.texte;
    }

    EXPECT_EQ(ReferenceAvoirAcompte("AC-00012", "FA-00031"),
              QString::fromUtf8("Avoir sur la facture d'acompte N° AC-00012 de la facture N° FA-00031"));
    EXPECT_EQ(ReferenceAvoirAcompte("AC-00012", " "),
              QString::fromUtf8("Avoir sur la facture d'acompte N° AC-00012"));
    EXPECT_EQ(ReferenceAvoirAcompte("", "FA-00031"), QString::fromUtf8("Avoir sur acompte"));
}

TEST(MiseEnPageDocument, StampsNamesPostalCodesAndReferenceRows) {
    EXPECT_TRUE(ChoixTampons(true, true, false, false, "FA", "T", "F").duplicata);
    EXPECT_FALSE(ChoixTampons(true, true, false, false, "FA", "T", "F").relance1);
    const Tampons relancePayee = ChoixTampons(false, true, false, false, "FA", "T", "F");
    EXPECT_TRUE(relancePayee.relance1 && relancePayee.paye);
    EXPECT_TRUE(ChoixTampons(false, false, false, false, "FA", "", "F").paye); // only "F" means unpaid
    EXPECT_TRUE(ChoixTampons(false, false, false, false, "DV", "T", "F").aucun());
    // A cancelled invoice: its stamp alone, settled by its credit note or not.
    const Tampons annulee = ChoixTampons(true, true, false, false, "FA", "T", "T");
    EXPECT_TRUE(annulee.annulee && !annulee.paye && !annulee.duplicata && !annulee.relance1);

    const int tops[] = {50, 42, 34, 27};
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(HautRaisonSocialeAvecLogo(10, 94, n), tops[n]) << n;
    EXPECT_EQ(TailleRaisonSociale(5)->points, 15);
    EXPECT_EQ(TailleRaisonSociale(26)->hauteur, 20);
    EXPECT_FALSE(TailleRaisonSociale(0));
    EXPECT_EQ(LargeurCodePostal(5), 57);
    EXPECT_EQ(LargeurCodePostal(8), 67);
    EXPECT_FALSE(LargeurCodePostal(11));

    const CasesReferences facture = CasesReferencesBloc(true, true, true);
    EXPECT_EQ(facture.echeance, 95);
    EXPECT_EQ(facture.bdcClient, 110);
    EXPECT_EQ(facture.hauteurCadre, 128);
    const CasesReferences devis = CasesReferencesBloc(true, false, false);
    EXPECT_EQ(devis.reglement, 80);
    EXPECT_EQ(devis.hauteurCadre, 98);

    BasControlesEntete b;
    b.texteLibre = 300;
    EXPECT_EQ(HauteurEntete(0, b), 340);
    b.texteLibre = 400;
    EXPECT_EQ(HauteurEntete(0, b), 417);
    EXPECT_EQ(HauteurEntete(1, BasControlesEntete{}), 340);
    EXPECT_FALSE(HauteurEntete(2, b));
}

} // namespace

namespace {

TEST(LotFactures, YearTypedAndItsPeriod) {
    const struct {
        const char* texte;
        std::optional<int> annee;
    } cas[] = {{"2024", 2024}, {" 1900 ", 1900}, {"9999", 9999}, {"1899", {}},
               {"10000", {}},  {"20x4", {}},     {"", {}},       {"2024.5", {}}};
    for (const auto& c : cas)
        EXPECT_EQ(AnneeLot(QString::fromLatin1(c.texte)), c.annee) << c.texte;
    const PeriodeLot p = PeriodeAnnee(2024);
    EXPECT_EQ(p.Debut, WallClock(QDate(2024, 1, 1)));
    EXPECT_EQ(p.Fin, WallClock(QDate(2025, 1, 1)));
}

} // namespace
