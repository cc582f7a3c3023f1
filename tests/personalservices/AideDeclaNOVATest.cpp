#include "ServicesPersonneFixture.h"

#include "personalservices/core/MAideDeclaNOVA.h"
#include "personalservices/ui/FAideDeclaNOVA.h"

#include <QComboBox>
#include <QLabel>

namespace {

using SP = ServicesPersonne;

// A year worked out by hand. January: N1 (Dupont) cashed twice, 2 days of gardening by Marie.
// February (leap year): N2 (Martin) cashed on the 29th: 3 flat units of 1.5 hours, 8 hours of
// cleaning, a childcare of nature 270 by Paul and an article without nature (no hours, but
// interveners); a credit note of Dupont refunded that month. April: N1's last payment.
void AnneeNOVA() {
    SP::facture(QStringLiteral("N1"));
    SP::ligne(QStringLiteral("N1"), 1, {.article = QStringLiteral("JARDIN"), .qte = 2});
    SP::intervention(QStringLiteral("N1"), 1, QStringLiteral("JARDIN"), {.duree = 2, .unite = 1});
    SP::recette(QStringLiteral("N1"), QStringLiteral("CL001"), QDate(2024, 1, 10), 100);
    SP::recette(QStringLiteral("N1"), QStringLiteral("CL001"), QDate(2024, 1, 31), 50.5);
    SP::recette(QStringLiteral("N1"), QStringLiteral("CL001"), QDate(2024, 4, 2), 1234.5);

    SP::facture(QStringLiteral("N2"), {.client = QStringLiteral("CL002")});
    struct Part {
        const char* article;
        const char* intervenant;
        double duree;
        int unite;
    };
    int lig = 0;
    for (const Part& p : {Part{"FORFAIT", "IN00001", 3, 2}, Part{"MENAGE", "IN00001", 8, 0},
                          Part{"GARDE", "IN00002", 5, 0}, Part{"LIBRE", "IN00002", 4, 0}}) {
        SP::Ligne l;
        l.article = QString::fromLatin1(p.article);
        SP::ligne(QStringLiteral("N2"), ++lig, l);
        SP::intervention(
            QStringLiteral("N2"), lig, l.article,
            {.intervenant = QString::fromLatin1(p.intervenant), .duree = p.duree, .unite = p.unite});
    }
    SP::recette(QStringLiteral("N2"), QStringLiteral("CL002"), QDate(2024, 2, 29), 300);
    SP::recette(QStringLiteral("AV1"), QStringLiteral("CL001"), QDate(2024, 2, 15), -40,
                QStringLiteral("CHQ"), QStringLiteral("AV"));
    // the first days of the next year belong to it
    SP::recette(QStringLiteral("N2"), QStringLiteral("CL002"), QDate(2025, 1, 1), 10);
}

} // namespace

TEST(AideDeclaNOVA, TextesDesChiffres) {
    const struct {
        double v;
        const char *nombre, *montant;
    } cas[] = {{0, "-", "-"},
               {12.49, "12", "12,49"},
               {12.5, "13", "12,50"},
               {1234.4, "1 234", "1 234,40"},
               {-3, "-3", "-3,00"}};
    for (const auto& c : cas) {
        EXPECT_EQ(TexteNombreNOVA(c.v), QString::fromUtf8(c.nombre)) << c.v;
        EXPECT_EQ(TexteMontantNOVA(c.v), QString::fromUtf8(c.montant)) << c.v;
    }
}

TEST(AideDeclaNOVA, MoisCalculesALaMain) {
    ServicesPersonne sp;
    AnneeNOVA();
    const auto a = ChiffresAnneeNOVA(2024);
    const struct {
        int mois, intervenants;
        double heures;
        int clients;
        double ca;
    } cas[] = {
        {1, 1, 16, 1, 150.5},  // cashed twice: its hours once, its client once
        {2, 2, 12.5, 1, 300},  // 4.5 + 8; nature 270 and none add no hours; the credit note is ignored
        {3, 0, 0, 0, 0},       // nothing cashed
        {4, 1, 16, 1, 1234.5}, // a document paid in two months counts in both
        {12, 0, 0, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.mois);
        const ChiffresNOVA& m = a[size_t(c.mois - 1)];
        EXPECT_EQ(m.intervenants, c.intervenants);
        EXPECT_DOUBLE_EQ(m.heures, c.heures);
        EXPECT_EQ(m.clients, c.clients);
        EXPECT_DOUBLE_EQ(m.chiffreAffaires, c.ca);
    }
    EXPECT_EQ(ChiffresAnneeNOVA(2025)[0].clients, 1);
}

TEST(AideDeclaNOVA, FenetreDeLAnnee) {
    ServicesPersonne sp;
    AnneeNOVA();
    TFrmAideDeclaNOVA f;
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LblCLientsJanvier"))->text(), QStringLiteral("0"));
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LblHeuresFactureesJanvier"))->text(),
              QStringLiteral("0,00"));
    f.show();
    ASSERT_EQ(f.CbxAnnee->count(), 6);
    EXPECT_EQ(f.CbxAnnee->itemText(0), QStringLiteral("2024"));
    EXPECT_EQ(f.CbxAnnee->itemText(5), QStringLiteral("2019"));
    auto texte = [&f](const char* nom) { return f.findChild<QLabel*>(QString::fromLatin1(nom))->text(); };
    EXPECT_EQ(texte("LblIntervenantsFevrier"), QStringLiteral("2"));
    EXPECT_EQ(texte("LblHeuresFactureesFevrier"), QStringLiteral("13"));
    EXPECT_EQ(texte("LblClientsFevrier"), QStringLiteral("1"));
    EXPECT_EQ(texte("LblCAFevrier"), QStringLiteral("300,00"));
    EXPECT_EQ(texte("LblCLientsJanvier"), QStringLiteral("1"));
    EXPECT_EQ(texte("LblCAAvril"), QStringLiteral("1 234,50"));
    for (const char* n : {"LblIntervenantsMars", "LblHeuresFactureesMars", "LblClientsMars", "LblCAMars",
                          "LblClientsdecembre"})
        EXPECT_EQ(texte(n), QStringLiteral("-")) << n;

    // a text that is no year changes nothing; another year shows its own figures
    f.CbxAnnee->setEditText(QStringLiteral("20x4"));
    f.CbxAnnee->setEditText(QString());
    EXPECT_EQ(texte("LblCAFevrier"), QStringLiteral("300,00"));
    f.CbxAnnee->setEditText(QStringLiteral("2023"));
    EXPECT_EQ(texte("LblCAFevrier"), QStringLiteral("-"));
    EXPECT_EQ(texte("LblHeuresFactureesJanvier"), QStringLiteral("-"));
}
