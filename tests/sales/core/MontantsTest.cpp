// The amounts of documents computed three ways, each equal to the cent to the figure worked out by
// hand: by the amounts module alone, by the document data module on the document built in memory,
// and by the database (FACTDEV.DF_MONTANT after the save and MAJ_MONTANT).
#include "DocumentsFixture.h"

#include "common/core/MontantsDocument.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Montants.h"
#include "settings/core/TParamGeneraux.h"

#include <cmath>
#include <vector>

namespace {

// A line and its net amount. Type "P" takes a percentage, "M" an amount and "A" nothing: 10 x 3
// less 10 % is 27.00, 50 x 2 less 15 is 85.00.
struct LigneCas {
    double pu, qte;
    const char* type;
    double remise;
    double net; // by hand
};

// The cases fill these members by position, so a new one in the middle would shift the figures
// after it. The gross amount is the lines less the cash discount plus the fees: 1000 - 20 + 10 =
// 990. The global discount of 5 % on it is 49.50, leaving 940.50.
struct CasMontants {
    const char* nom;
    std::vector<LigneCas> lignes;
    const char* typeRemise;
    double remise;
    double fraisPort, fraisDossier, escompte;
    // 'T' puts the carriage charge in the base of the global discount, and remFdd does the same
    // for the file charge. With 1000 of lines and 50 of carriage, 10 % is 105 when included and
    // 100 when not.
    const char* remFdp;
    const char* remFdd;
    int nuitees; // adult nights at 1.50, with 0.45 of additional tax
    // 'T' applies the loyalty reward after the global discount: 200 - 20 = 180, 5 % of it is 9,
    // and 171 remains.
    const char* remFid;
    // by hand
    double ht, e, r, brut, total;
};

// clang-format off
const std::vector<CasMontants> kCas = {
    {"remises de ligne et remise globale",
     {{10, 3, "P", 10, 27.00}, {50, 2, "M", 15, 85.00}}, "P", 10, 0, 0, 0, "F", "F", 0, "F",
     112.00, 0, 11.20, 112.00, 100.80},
    {"escompte de 2 %", {{100, 10, "A", 0, 1000.00}}, "A", 0, 0, 0, 2, "F", "F", 0, "F",
     1000.00, 20.00, 0, 980.00, 980.00},
    {"remise avec les frais de port", {{100, 10, "A", 0, 1000.00}}, "P", 10, 50, 0, 0, "T", "F", 0, "F",
     1000.00, 0, 105.00, 1050.00, 945.00},
    {"remise sans les frais de port", {{100, 10, "A", 0, 1000.00}}, "P", 10, 50, 0, 0, "F", "F", 0, "F",
     1000.00, 0, 100.00, 1050.00, 950.00},
    {"taxe de séjour", {{80, 1, "A", 0, 80.00}}, "A", 0, 0, 0, 0, "F", "F", 3, "F",
     80.00, 0, 0, 80.00, 84.95},
    {"ligne négative", {{40, 1, "A", 0, 40.00}, {-5, 1, "A", 0, -5.00}}, "A", 0, 0, 0, 0, "F", "F", 0, "F",
     35.00, 0, 0, 35.00, 35.00},
    {"remise de ligne arrondie une fois", {{19.99, 3, "P", 12.5, 52.47}, {4.115, 3, "A", 0, 12.35}}, "A", 0,
     0, 0, 0, "F", "F", 0, "F", 64.82, 0, 0, 64.82, 64.82},
    {"escompte dans la base de la remise", {{250, 4, "A", 0, 1000.00}}, "P", 5, 0, 10, 2, "F", "T", 0, "F",
     1000.00, 20.00, 49.50, 990.00, 940.50},
    {"fidélité : 5 % après la remise", {{100, 2, "A", 0, 200.00}}, "M", 20, 0, 0, 0, "F", "F", 0, "T",
     200.00, 0, 20.00, 200.00, 171.00},
};
// clang-format on

double centimes(double v) {
    // Whole cents can be compared for equality, which amounts held in binary cannot: 64.82 may
    // come out a hair off, yet both sides round to 6482. Differences under half a cent may go
    // unseen.
    return std::round(v * 100);
}

// Tourist tax managed (1.50 a night, 0.45 of additional tax); loyalty rule 1 active with a 5 %
// reward.
void reglages() {
    ExecuterSql("UPDATE PARAM_GENE_APPLI SET GESTION_TS = 'T', TAXE_ADD = 'T', MONTANT_TS = 1.5, "
                "MONTANT_TA = 0.45, REM_FDP = 'F', REM_FDD = 'F'");
    // The reward of 5 % must stay equal to the 5 passed to MontantRecompense in the test, or the
    // module alone and the document would no longer agree.
    ExecuterSql("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'T', FID_MODE_CALC_1 = 0, FID_REMISE_1 = 5");
}

// The document of a case, built in memory as the editor builds it.
void construire(Documents& f, const CasMontants& c) {
    // The test keeps one Documents for all its cases, so each begins with a new document, free of
    // the lines and options of the previous one.
    f.nouveau();
    for (const LigneCas& l : c.lignes)
        f.ligne(l.pu, l.qte, l.type, l.remise);
    Documents::champ(f.doc(), "DF_TYPE_REMISE", QString::fromLatin1(c.typeRemise));
    Documents::champ(f.doc(), "DF_REMISE", c.remise);
    Documents::champ(f.doc(), "REM_FID", QString::fromLatin1(c.remFid));
    f.options(c.fraisPort, c.fraisDossier, c.escompte, c.remFdp, c.remFdd);
    // Without nights no row is added, so the total has no tax at all.
    if (c.nuitees) {
        TSQuery& t = f.md->TblTaxeSejour();
        t.Insert();
        Documents::champ(t, "NB_ADULTES", c.nuitees);
        Documents::champ(t, "NB_MOINS_18", 2); // exempted: counts in the nights, not in the tax
        t.Post();
    }
}

} // namespace

TEST(Montants, DocumentTotalsAgreeThreeWaysWithTheHandFigures) {
    Documents f(QStringLiteral("FA"), reglages);
    for (const CasMontants& c : kCas) {
        SCOPED_TRACE(c.nom);
        // 1. the amounts module alone
        double somme = 0;
        for (const LigneCas& l : c.lignes) {
            // Each line is rounded once, on its total: 4.115 x 3 = 12.345 gives 12.35, whereas
            // rounding the price first would give 12.36.
            EXPECT_EQ(centimes(MontantLigneNet(l.pu, l.qte, QString::fromLatin1(l.type), l.remise)),
                      centimes(l.net));
            somme += MontantLigneNet(l.pu, l.qte, QString::fromLatin1(l.type), l.remise);
        }
        EntreesMontants e;
        // The total of the lines is settled before the discounts, because the global discount and
        // the loyalty base are both worked out from it.
        e.totalLignes = SommeMontants(somme);
        e.options.fraisPort = c.fraisPort;
        e.options.fraisDossier = c.fraisDossier;
        e.options.escompte = c.escompte;
        e.options.remiseFraisPort = FraisDansRemise(QString::fromLatin1(c.remFdp), false);
        e.options.remiseFraisDossier = FraisDansRemise(QString::fromLatin1(c.remFdd), false);
        e.typeRemise = LireTypeRemise(QString::fromLatin1(c.typeRemise));
        e.remise = c.remise;
        // Three nights at 1.50 make 4.50, and the 0.45 brings the tax to 4.95, so 80.00 becomes
        // 84.95. The additional tax is passed as 0 when there are no nights, otherwise it would be
        // charged on documents without a stay.
        e.taxeSejour = TaxeSejourDocument(TaxeSejourCollectee(c.nuitees, 1.5), c.nuitees ? 0.45 : 0, true);
        // The reward is computed on what the global discount leaves, so that discount has to be
        // worked out here, ahead of CalculerMontants.
        if (QString::fromLatin1(c.remFid) == QLatin1String("T"))
            e.fidelite = MontantRecompense(
                BaseFidelite(e.totalLignes,
                             MontantRemiseGlobale(e.totalLignes, e.typeRemise, e.remise, e.options),
                             e.options),
                TypeRemise::Pourcentage, 5);
        const MontantsDocument m = CalculerMontants(e);
        EXPECT_EQ(centimes(e.totalLignes), centimes(c.ht));
        EXPECT_EQ(centimes(m.escompte), centimes(c.e));
        EXPECT_EQ(centimes(m.remiseGlobale), centimes(c.r));
        EXPECT_EQ(centimes(m.brut), centimes(c.brut));
        EXPECT_EQ(centimes(m.total), centimes(c.total));

        // 2. the data module on the document in memory
        construire(f, c);
        TClientDataSet& lignes = f.md->CdsLigFactAff();
        int i = 0;
        for (lignes.First(); !lignes.Eof(); lignes.Next(), ++i)
            EXPECT_EQ(centimes(Documents::reel(lignes, "DF_MNT_LIG_TTC")), centimes(c.lignes[size_t(i)].net));
        const MontantsDocument md = f.md->Montants();
        EXPECT_EQ(centimes(f.md->MntFactHT()), centimes(c.ht));
        EXPECT_EQ(centimes(md.escompte), centimes(c.e));
        EXPECT_EQ(centimes(md.remiseGlobale), centimes(c.r));
        EXPECT_EQ(centimes(f.md->MontantBrutFacture()), centimes(c.brut));
        EXPECT_EQ(centimes(f.md->MontantTotalFacture()), centimes(c.total));

        // 3. the database, after the save and MAJ_MONTANT
        f.enregistrer();
        // Read after the save, which replaces the temporary number; the queries below would not
        // find the document under the old one.
        const QString numero = Documents::texte(f.doc(), "DF_NUM");
        EXPECT_NE(numero, kNumTemporaire);
        EXPECT_EQ(
            centimes(
                ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", numero}}).toDouble()),
            centimes(c.total));
        // MNT_REMISE holds the global discount alone: 20 in the loyalty case, without the 9 of the
        // reward.
        EXPECT_EQ(
            centimes(
                ValeurSql("SELECT MNT_REMISE FROM FACTDEV WHERE DF_NUM = :N", {{"N", numero}}).toDouble()),
            centimes(c.r));
    }
}

// Without the tourist tax managed, a stay's tax counts nothing, whatever its row holds.
TEST(Montants, TouristTaxCountsOnlyWhenManaged) {
    Documents f(QStringLiteral("FA"), [] {
        ExecuterSql("UPDATE PARAM_GENE_APPLI SET GESTION_TS = 'F', MONTANT_TS = 1.5, MONTANT_TA = 0.45");
    });
    f.nouveau();
    f.ligne(80, 1);
    EXPECT_EQ(centimes(f.md->MontantTotalFacture()), 8000);
    f.enregistrer();
    const QString numero = Documents::texte(f.doc(), "DF_NUM");
    // Written straight into the table after the save, with amounts that would bring the total to
    // 84.95 if they were counted.
    ExecuterSql("INSERT INTO TAXE_SEJOUR (ID_EXERCICE, DF_NUM, DF_TYPE, NB_ADULTES, MNT_TS, MNT_TOT_TS, "
                "MNT_TAXE_ADITIONNELLE) VALUES (1, :N, 'FA', 3, 1.5, 4.5, 0.45)",
                {{"N", numero}});
    // Recalculates with the tax row in place. Without this call the figure read below could simply
    // be the one left by the save.
    Bdd::MAJ_MONTANT();
    EXPECT_EQ(
        centimes(ValeurSql("SELECT DF_MONTANT FROM FACTDEV WHERE DF_NUM = :N", {{"N", numero}}).toDouble()),
        8000);
}
