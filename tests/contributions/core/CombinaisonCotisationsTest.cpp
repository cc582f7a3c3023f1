// The contribution combination on a real database whose contribution procedures have fixed
// bodies: which outputs add up and which count against them, and the rounding to whole euros.
#include "contributions/core/CombinaisonCotisations.h"
#include "BaseCentrale.h"
#include "ProceduresCharges.h"
#include "platform/data/DbTypes.h"

#include <gtest/gtest.h>

namespace {

const QDate kDebut(2024, 3, 1);
const QDate kFin(2024, 3, 31);

TEST(CombinaisonCotisations, AddsInvoicesDepositsAndUnallocatedPaymentsLessCreditNotes) {
    BaseCentrale b;
    // Each procedure gives its own digit, so that the sum tells which ones counted and how.
    const auto sorties = [](double v) { return SortiesCharges{v, 2 * v, 3 * v, 4 * v, 5 * v, 6 * v, 7 * v, 8 * v}; };
    DefinirProcedureCharges("CHARGES_IMPOTS", kDebut, kFin, sorties(1000));
    DefinirProcedureCharges("CHARGES_IMPOTS_PP", kDebut, kFin, sorties(100));
    DefinirProcedureCharges("CHARGES_IMPOTS_ACOMPTE", kDebut, kFin, sorties(10));
    DefinirProcedureCharges("CHARGES_IMPOTS_AVOIR_ACPT", kDebut, kFin, sorties(0.1));
    DefinirProcedureCharges("CHARGES_IMPOTS_AVOIR_FACT", kDebut, kFin, sorties(0.01));
    DefinirProcedureCharges("CHARGES_IMPOTS_RGLT_NAFF", kDebut, kFin, sorties(1));
    const double net = 1000 + 100 + 10 - 0.1 - 0.01 + 1; // 1110.89
    const CombinaisonCotisations c = CombinerCotisations(kDebut, kFin, "TOUTES");
    EXPECT_DOUBLE_EQ(c.caBiens, net);
    EXPECT_DOUBLE_EQ(c.caServices, 2 * net);
    EXPECT_DOUBLE_EQ(c.cotisBiens, 3 * net);
    EXPECT_DOUBLE_EQ(c.cotisServices, 4 * net);
    EXPECT_DOUBLE_EQ(c.impotBiens, 5 * net);
    EXPECT_DOUBLE_EQ(c.impotServices, 6 * net);
    EXPECT_DOUBLE_EQ(c.fraisChambreBiens, 7 * net);
    EXPECT_DOUBLE_EQ(c.fraisChambreServices, 8 * net);
    // The entity and the dates reach the procedures: another entity gets nothing.
    const CombinaisonCotisations autre = CombinerCotisations(kDebut, kFin, "ATELIER SOLEIL");
    EXPECT_EQ(autre.caBiens, 0);
    EXPECT_EQ(autre.cotisServices, 0);
}

TEST(CombinaisonCotisations, AmountsToDeclareRoundGoodsAndServicesApartHalvesToEven) {
    struct Cas {
        SortiesCharges charges;
        SortiesCharges avoirs; // CHARGES_IMPOTS_AVOIR_FACT, subtracted
        double contForm;
        MontantsADeclarer attendu;
    };
    const Cas cas[] = {
        // 12.5 → 12 and 13.5 → 14, each on its own side.
        {{1000.5, 2001.5, 12.5, 13.5, 0.5, 1.5, 2.5, 3.5}, {}, 7.5, {1000, 2002, 26, 2, 8, 6}},
        // 10.4 + 10.4: 20 when rounded apart (a single rounding of the sum would give 21).
        {{0, 0, 10.4, 10.4, 0.6, 0.6, 0, 0}, {}, 6.5, {0, 0, 20, 2, 6, 0}},
        // Credit notes larger than the rest: negative amounts, a half still to the even neighbour.
        {{100, 0, 10, 0, 0, 0, 0, 0}, {250.5, 0, 22.5, 0, 0, 0, 0, 0}, 0, {-150, 0, -12, 0, 0, 0}},
        // Halves arrived at by sums of cents round as halves: 0.35 + 12.15 is 12.5 to the cent.
        {{0, 0, 12.15, 0, 0, 0, 0, 0}, {0, 0, -0.35, 0, 0, 0, 0, 0}, 0, {0, 0, 12, 0, 0, 0}},
    };
    BaseCentrale b;
    for (const Cas& c : cas) {
        DefinirChargesPeriode(kDebut, kFin, c.charges, c.contForm);
        DefinirProcedureCharges("CHARGES_IMPOTS_AVOIR_FACT", kDebut, kFin, c.avoirs);
        const MontantsADeclarer m = CalculerMontantsADeclarer(kDebut, kFin, "TOUTES");
        EXPECT_EQ(m.caBiens, c.attendu.caBiens);
        EXPECT_EQ(m.caServices, c.attendu.caServices);
        EXPECT_EQ(m.cotisations, c.attendu.cotisations);
        EXPECT_EQ(m.impot, c.attendu.impot);
        EXPECT_EQ(m.contFormPro, c.attendu.contFormPro);
        EXPECT_EQ(m.fraisChambre, c.attendu.fraisChambre);
    }
}

TEST(CombinaisonCotisations, AProcedureThatFailsStopsTheComputation) {
    BaseCentrale b;
    // The database of a new installation: the procedures are not there yet.
    EXPECT_THROW(CalculerMontantsADeclarer(kDebut, kFin, "TOUTES"), EDatabaseError);
}

} // namespace
