// The loyalty reward of the document in the editor: the points of rule 1 (rounded or cut), the
// reward by the rank of calculation, rule 2 by the invoices counted, and what is shown or left
// for quotes, paid invoices and documents no rule applies to. The points the server counts come
// from a fixed CALCUL_POINTS_FID.
#include "DocumentsFixture.h"

#include "sales/core/FideliteDocument.h"

namespace {

// Settings a case starts from. Rule 1 and rule 2 exclude each other here: reglagesFidelite turns
// rule 2 on exactly when regle1 is false, so a case with both off has to override PARAM_FIDELITE
// itself.
struct Programme {
    bool regle1 = true;
    // Rank 0 adds the points of the open document to those held (80 + 25 = 105); rank 1 leaves
    // only those held (80).
    int rgCalcul = 0;
    bool arrondi = true;
    // 0 gives the reward as a percentage (type P, unit %), 1 as an amount (type M, unit €).
    int mode1 = 0;
    int nbFactures2 = 5;
    int mode2 = 1;
};

// The settings of both rules: rule 1 10 points per 100.00, 100 points for a reward of 5; rule 2
// a reward of 20 after nbFactures2 invoices.
std::function<void()> reglagesFidelite(const Programme& p) {
    // The settings are captured by value: callers pass temporaries such as reglagesFidelite({}),
    // which the returned function must not refer to.
    return [p] {
        // An UPDATE needs the PARAM_FIDELITE row to exist already; on an empty table it would
        // change nothing. The two-argument arg() fills %1 and %2 together, then each later call
        // fills the lowest marker left, so the calls must stay in the order of the markers.
        ExecuterSql(
            QStringLiteral("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = '%1', FID_ACTIF_2 = '%2', "
                           "FID_NB_POINTS_1 = 10, FID_MONTANT_1 = 100, FID_NB_TOT_POINTS_1 = 100, "
                           "FID_MODE_CALC_1 = %3, FID_REMISE_1 = 5, FID_RG_CALCUL_1 = %4, "
                           "FID_RG_ARRONDI_SUP_1 = '%5', FID_NB_FACTURES_2 = %6, FID_MODE_CALC_2 = %7, "
                           "FID_REMISE_2 = 20")
                .arg(p.regle1 ? "T" : "F", p.regle1 ? "F" : "T")
                .arg(p.mode1)
                .arg(p.rgCalcul)
                .arg(p.arrondi ? "T" : "F")
                .arg(p.nbFactures2)
                .arg(p.mode2));
        ExecuterSql("INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, PRG_FIDELITE) VALUES ('CL001', 'Dupont et "
                    "Fils', 'T')");
    };
}

// What the server counts for the client: its points, its invoices counting and all its invoices.
void pointsServeur(int points, int factures, int total) {
    // The inputs are ignored, so the result depends on the three arguments alone. The first arg()
    // replaces both places of %1: the points entitled and the total points are the same number. It
    // needs the database of a Documents already built, and has to run before Afficher for the
    // display to see the figures.
    ExecuterSql(
        QStringLiteral(
            "CREATE OR ALTER PROCEDURE CALCUL_POINTS_FID (CLI_CODE VARCHAR(7), DF_NUM VARCHAR(15), "
            "NOMBRE_LIMIT INTEGER, DATE_JOUR TIMESTAMP) RETURNS (NB_POINTS_DROITS INTEGER, "
            "NB_FACTURES_DROITS INTEGER, "
            "NB_FACTURES_TOTAL INTEGER, NB_POINTS_TOTAL INTEGER, MONTANT_TOTAL DOUBLE PRECISION, "
            "MONTANT_DROITS DOUBLE PRECISION) AS BEGIN NB_POINTS_DROITS = %1; NB_FACTURES_DROITS = %2; "
            "NB_FACTURES_TOTAL = %3; NB_POINTS_TOTAL = %1; MONTANT_TOTAL = 0; MONTANT_DROITS = 0; END")
            .arg(points)
            .arg(factures)
            .arg(total));
}

// The five reward fields expected in the document. Without a reward they read F, 0, A, 0. With
// one, points is the threshold used up, 100, and not the 105 reached; a reward by rule 2 uses no
// points.
struct Recompense {
    const char* remFid;
    int points;
    const char* type;
    double valeur;
    // Read as UTF-8, unlike the other texts, because the euro sign does not exist in Latin-1.
    const char* unite;
};

void attendreRecompense(TDataSet& doc, const Recompense& r) {
    EXPECT_EQ(Documents::texte(doc, "REM_FID"), QString::fromLatin1(r.remFid));
    EXPECT_EQ(doc.FieldByName(QStringLiteral("POINTS_FID")).AsInteger(), r.points);
    EXPECT_EQ(Documents::texte(doc, "DF_TYPE_REMISE_FID"), QString::fromLatin1(r.type));
    EXPECT_DOUBLE_EQ(Documents::reel(doc, "DF_REMISE_FID"), r.valeur);
    EXPECT_EQ(Documents::texte(doc, "DF_UNIT_REM_FID"), QString::fromUtf8(r.unite));
}

} // namespace

// Rule 1 gives 10 points per 100.00, so 254.99 makes 25.499 points: 25 whether rounded or cut.
// 255.00 makes 25.5: 26 rounded, 25 cut. 245.00 makes 24.5 and tells rounding a half up, 25, from
// rounding it to the even number, 24.
TEST(FideliteDocument, PointsOfTheDocumentRoundedOrCut) {
    struct Cas {
        double lignes;
        bool arrondi;
        const char* points;
    };
    const Cas cas[] = {
        {254.99, false, "25"}, {254.99, true, "25"}, {255.00, true, "26"},
        {255.00, false, "25"}, {245.00, true, "25"}, // 24.5: a half goes up, as "round up" says
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.lignes << (c.arrondi ? " rounded" : " cut"));
        Programme p;
        p.arrondi = c.arrondi;
        Documents d(QStringLiteral("FA"), reglagesFidelite(p));
        // Zero invoices is what turns the points held into a dash; the points of the document
        // itself are still worked out.
        pointsServeur(0, 0, 0);
        d.nouveau();
        // A single line of quantity 1, so the document's amount is the amount of the case.
        d.ligne(c.lignes, 1);
        FideliteDocument f(*d.md);
        f.Afficher();
        EXPECT_TRUE(f.Affichage().points);
        EXPECT_EQ(f.Affichage().facture, QString::fromLatin1(c.points));
        EXPECT_EQ(f.Affichage().acquis, QStringLiteral("-")); // no invoice of the client yet
    }
}

// The 250.00 line is worth 25 points in the cases of rule 1. Held points of 80 then reach 105 and
// pass the threshold of 100, and 95 reach 120; at rank 1 the same 80 stay below it and no reward
// is given. Under rule 2 the invoices already counted decide: 5 give the 20 €, 4 do not.
TEST(FideliteDocument, RewardByPointsAndByInvoices) {
    struct Cas {
        const char* nom;
        Programme p;
        // Passed as they are to pointsServeur: points held, invoices that count towards rule 2,
        // all invoices of the client.
        int detenus, factures, total;
        const char* acquis;
        const char* totalAffiche;
        Recompense r;
    };
    Programme rang1;
    rang1.rgCalcul = 1;
    Programme montant;
    montant.mode1 = 1;
    Programme factures;
    factures.regle1 = false;
    const Cas cas[] = {
        {"80 held + 25 reach 100 on this invoice", {}, 80, 3, 3, "80", "105", {"T", 100, "P", 5, "%"}},
        {"rank 1: only the 80 held count", rang1, 80, 3, 3, "80", "80", {"F", 0, "A", 0, ""}},
        {"reward as an amount", montant, 95, 3, 3, "95", "120", {"T", 100, "M", 5, "€"}},
        {"rank 1 without invoices: nothing held", rang1, 0, 0, 0, "-", "-", {"F", 0, "A", 0, ""}},
        {"rule 2, 5 invoices counted", factures, 0, 5, 5, "-", "-", {"T", 0, "M", 20, "€"}},
        {"rule 2, 4 invoices counted", factures, 0, 4, 4, "-", "-", {"F", 0, "A", 0, ""}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Documents d(QStringLiteral("FA"), reglagesFidelite(c.p));
        pointsServeur(c.detenus, c.factures, c.total);
        d.nouveau();
        d.ligne(250, 1);
        FideliteDocument f(*d.md);
        f.Afficher();
        // The points part belongs to rule 1 alone, while the reward part is shown as soon as a
        // rule is in force, even when no reward is reached.
        EXPECT_EQ(f.Affichage().points, c.p.regle1);
        EXPECT_TRUE(f.Affichage().remise);
        if (c.p.regle1) {
            EXPECT_EQ(f.Affichage().acquis, QString::fromLatin1(c.acquis));
            EXPECT_EQ(f.Affichage().total, QString::fromLatin1(c.totalAffiche));
            EXPECT_EQ(f.PointsAcquis(), c.detenus);
        } else {
            // NbFactures includes the invoice being edited. With 4 counted by the server it
            // returns 5, yet the reward of rule 2 is not due: the 5 invoices must come before this
            // one.
            EXPECT_EQ(f.NbFactures(), c.factures + 1);
        }
        attendreRecompense(d.doc(), c.r);
    }
    // The reward reached is an amount off the invoice.
    Documents d(QStringLiteral("FA"), reglagesFidelite({}));
    pointsServeur(80, 3, 3);
    d.nouveau();
    d.ligne(250, 1);
    FideliteDocument f(*d.md);
    f.Afficher();
    // 250.00 less 5 % (12.50).
    EXPECT_DOUBLE_EQ(d.md->MontantTotalFacture(), 237.50);
}

TEST(FideliteDocument, WhatIsShownOrLeftAlone) {
    // A quote shows nothing.
    {
        Documents d(QStringLiteral("DV"), reglagesFidelite({}));
        // Rule 1 is on and points are held, so the empty display comes from the document type and
        // not from missing settings.
        pointsServeur(80, 3, 3);
        d.nouveau();
        FideliteDocument f(*d.md);
        f.Afficher();
        EXPECT_FALSE(f.Affichage().points || f.Affichage().remise);
    }
    // A paid invoice shows the points stored for it; its reward stays.
    {
        Documents d(QStringLiteral("FA"), reglagesFidelite({}));
        // A paid invoice gets its figures from this other procedure. Its 12 points differ on
        // purpose from the 25 that the 250.00 line would earn, so a fresh calculation would show.
        ExecuterSql(QStringLiteral(
            "CREATE OR ALTER PROCEDURE CALCUL_POINTS_FID_FA_REGLEE (CLI_CODE VARCHAR(7), DF_NUM VARCHAR(15)) "
            "RETURNS (POINTS_ACQUIS INTEGER, POINTS_FA INTEGER) AS BEGIN POINTS_ACQUIS = 40; POINTS_FA = 12; "
            "END"));
        d.nouveau();
        d.ligne(250, 1);
        Documents::champ(d.doc(), "DF_REGLEE", QStringLiteral("T"));
        Documents::champ(d.doc(), "REM_FID", QStringLiteral("F"));
        // Under these settings rule 1 would give %, so finding € afterwards proves the unit was
        // read from the document.
        Documents::champ(d.doc(), "DF_UNIT_REM_FID", QStringLiteral("€"));
        FideliteDocument f(*d.md);
        f.Afficher();
        // The three texts joined: 40 held, 12 for this invoice, 52 in total.
        EXPECT_EQ(f.Affichage().acquis + f.Affichage().facture + f.Affichage().total,
                  QStringLiteral("401252"));
        EXPECT_EQ(f.Affichage().unite, QStringLiteral("€")); // the document's own
        EXPECT_EQ(Documents::texte(d.doc(), "REM_FID"), QStringLiteral("F"));
    }
    // No rule applies: a draft loses its reward, a validated invoice keeps it.
    for (const bool valide : {false, true}) {
        SCOPED_TRACE(valide ? "validated" : "draft");
        Programme sans;
        // Programme leaves one rule on whatever its values, so both are switched off by a second
        // UPDATE, which must come after the first.
        Documents d(QStringLiteral("FA"), [&] {
            reglagesFidelite(sans)();
            ExecuterSql("UPDATE PARAM_FIDELITE SET FID_ACTIF_1 = 'F', FID_ACTIF_2 = 'F'");
        });
        d.nouveau();
        Documents::champ(d.doc(), "DF_VALIDE", valide ? QStringLiteral("T") : QStringLiteral("F"));
        Documents::champ(d.doc(), "REM_FID", QStringLiteral("T"));
        Documents::champ(d.doc(), "DF_TYPE_REMISE_FID", QStringLiteral("M"));
        Documents::champ(d.doc(), "DF_REMISE_FID", 5.0);
        FideliteDocument f(*d.md);
        f.Afficher();
        EXPECT_FALSE(f.Affichage().points || f.Affichage().remise);
        // Only DF_VALIDE differs between the two passes. The draft is put back to the state
        // without reward, here with the unit %, where the cases of a rule in force leave it empty.
        if (valide)
            EXPECT_EQ(Documents::texte(d.doc(), "REM_FID") + Documents::texte(d.doc(), "DF_TYPE_REMISE_FID"),
                      QStringLiteral("TM"));
        else
            attendreRecompense(d.doc(), {"F", 0, "A", 0, "%"});
    }
}
