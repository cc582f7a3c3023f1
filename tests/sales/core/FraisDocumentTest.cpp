// The mileage line of a document by its eight roads (settings, client distance, scale, manual
// entries), with the exact designations in the French number format, and the questions asked;
// the messages of the fees button by the company's activity.
#include "sales/core/FraisDocument.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Plays the user in front of the dialogs: answers are prepared beforehand, and what was asked and
// proposed is kept for the checks afterwards.
struct Reponses {
    QList<bool> oui;                                 // the answers to the questions, in order
    std::optional<std::pair<double, double>> saisie; // the manual entry, none: cancelled
    QStringList questions;
    // Distance and rate the manual entry opened with, one pair per opening.
    QList<std::pair<double, double>> proposes;
    // Both callbacks hold a pointer to this object, so it must stay alive and in place while
    // CalculerLigneIK runs.
    QuestionsIK questionsIK() {
        return {[this](const QString& texte, const QString& question) {
                    questions << texte + QStringLiteral(" / ") + question;
                    // Once the prepared answers are used up, a further question gets No. An answer
                    // left in the list shows the reverse: a question that was expected but not
                    // put.
                    return oui.isEmpty() ? false : oui.takeFirst();
                },
                [this](double& km, double& tarif) {
                    // Noted before the values are overwritten below, otherwise the proposal would
                    // be lost.
                    proposes.append({km, tarif});
                    // A cancelled entry leaves both values untouched and reports false.
                    if (!saisie)
                        return false;
                    km = saisie->first;
                    tarif = saisie->second;
                    return true;
                }};
    }
};

QString ikTexte(const char* t) {
    return QString::fromUtf8(t);
}

} // namespace

// Each case ends on one road, told by its letter. A and B are manual entries for lack of settings
// or of a client distance, C is the plain amount per km, D one band of the scale, E bands added
// up, F one flat amount, G and H manual entries for a distance outside the bands, per km and flat.
TEST(FraisKilometriques, TheRoadsAndTheirDesignations) {
    // A band is start, end, rate. The start belongs to the band and the end does not: 20 km takes
    // the flat band 20 to 40, while 50 km falls outside a scale ending at 50. Added up, 25 km cost
    // 10 x 0.60 + 15 x 0.40 = 12.00.
    const QList<BandeIK> parKm = {{0, 10, 0.60}, {10, 50, 0.40}};
    // Flat amounts are not multiplied by the distance. Added up at 20 km, the first band gives
    // 15.00 and the second, just entered, gives its whole 25.00: 40.00.
    const QList<BandeIK> forfaits = {{0, 20, 15.00}, {20, 40, 25.00}};
    struct Cas {
        const char* nom;
        // In order: settings present, mode (0 amount per km, 1 scale per km, 2 flat amounts),
        // amount per km for mode 0, return trip, bands added up.
        ReglagesIK reglages;
        // Empty for a client whose distance is not known, which is not the same as a distance of
        // 0.
        std::optional<double> kms;
        QList<BandeIK> bandes;
        QList<bool> oui;
        std::optional<std::pair<double, double>> saisie;
        char route;
        // Compared character by character, with the final space, the decimal comma and the grouped
        // thousands.
        const char* designation;
        // On the roads priced per km (A, B, C, D, G) the quantity is the distance and the price
        // the rate. On the others (E, F, H) the quantity is 1 and the price the whole amount.
        double quantite, prix;
        const char* unite;
        // T when the band found has a rate of 0, F on the other roads that consult bands, empty on
        // A, B and C, which use none.
        const char* offert;
        // Does not follow from the letter alone: the two E cases differ, scale and flat amounts.
        bool typeFacturation;
    };
    const Cas cas[] = {
        {"amount per km, return trip",
         {true, 0, 0.50, true, false},
         12,
         {},
         {},
         {},
         'C',
         "Forfait déplacement Aller/Retour sur la base de 24,00 kilomètres à 0,50 € du kilomètre ",
         24,
         0.50,
         "Kms",
         "",
         true},
        {"amount per km, thousands",
         {true, 0, 0.50, false, false},
         1250,
         {},
         {},
         {},
         'C',
         "Forfait déplacement sur la base de 1 250,00 kilomètres à 0,50 € du kilomètre ",
         1250,
         0.50,
         "Kms",
         "",
         true},
        {"scale added up",
         {true, 1, 0, false, true},
         25,
         parKm,
         {},
         {},
         'E',
         "Forfait déplacement sur la base de 25,00 kilomètres pour un montant de 12,00 €",
         1,
         12.00,
         "",
         "F",
         false},
        {"scale, one band",
         {true, 1, 0, false, false},
         25,
         parKm,
         {},
         {},
         'D',
         "Forfait déplacement sur la base de 25,00 kilomètres à 0,40 € du kilomètre ",
         25,
         0.40,
         "Kms",
         "F",
         true},
        {"scale band at 0: offered",
         {true, 1, 0, false, false},
         30,
         {{0, 100, 0}},
         {},
         {},
         'D',
         "Forfait déplacement sur la base de 30,00 kilomètres à 0,00 € du kilomètre ",
         30,
         0,
         "Kms",
         "T",
         true},
        {"flat amount, band starting at the distance",
         {true, 2, 0, false, false},
         20,
         forfaits,
         {},
         {},
         'F',
         "Forfait déplacement sur la base de 25,00 € pour 20,00 kilomètres",
         1,
         25.00,
         "",
         "F",
         false},
        {"flat amounts added up, the second of width 0",
         {true, 2, 0, false, true},
         20,
         forfaits,
         {},
         {},
         'E',
         "Forfait déplacement sur la base de 20,00 kilomètres pour un montant de 40,00 €",
         1,
         40.00,
         "",
         "F",
         true},
        {"distance at the end of the last band: manual rate",
         {true, 1, 0, false, false},
         50,
         parKm,
         {true},
         std::pair{50.0, 0.45},
         'G',
         "Forfait déplacement sur la base de 50,00 kilomètres à 0,45 € du kilomètre ",
         50,
         0.45,
         "Kms",
         "F",
         false},
        {"flat amount outside the bands: manual",
         {true, 2, 0, true, false},
         30,
         forfaits,
         {true},
         std::pair{60.0, 30.0},
         'H',
         "Forfait déplacement Aller/Retour sur la base de 30,00 € pour 60,00 kilomètres",
         1,
         30.00,
         "",
         "F",
         true},
        {"no settings, manual, return trip",
         {false, 0, 0, false, false},
         12,
         {},
         {true, true},
         std::pair{15.0, 0.30},
         'A',
         "Forfait déplacement Aller/Retour sur la base de 30,00 kilomètres à0,30 € du kilomètre ",
         30,
         0.30,
         "Kms",
         "",
         true},
        {"client without distance, manual, one way",
         {true, 0, 0.50, true, false},
         std::nullopt,
         {},
         {true, false},
         std::pair{15.0, 0.30},
         'B',
         "Forfait déplacement sur la base de 15,00 kilomètres à0,30 € du kilomètre ",
         15,
         0.30,
         "Kms",
         "",
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Reponses r{c.oui, c.saisie, {}, {}};
        // The return trip doubles the client's distance before any band is looked up: 12 km become
        // 24. A distance typed for a band that was missing is taken as it is: 60 stays 60 on road
        // H. On A and B the second answer decides instead of the settings: 15 typed with Yes makes
        // 30, and with No stays 15 although the settings ask for a return trip.
        const auto l = CalculerLigneIK(c.reglages, c.kms, c.bandes, r.questionsIK());
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->route, c.route);
        EXPECT_EQ(l->designation, ikTexte(c.designation));
        EXPECT_DOUBLE_EQ(l->quantite, c.quantite);
        EXPECT_DOUBLE_EQ(l->prix, c.prix);
        EXPECT_EQ(l->unite, QString::fromLatin1(c.unite));
        EXPECT_EQ(l->montantAZero, QString::fromLatin1(c.offert));
        EXPECT_EQ(l->typeFacturation, c.typeFacturation);
        EXPECT_TRUE(r.oui.isEmpty()) << "questions not asked";
    }
}

// Checks the dialogs themselves: their exact words, their order, the values the entry opens on,
// and that a refusal at any of these points gives no line.
TEST(FraisKilometriques, QuestionsAndCancels) {
    // The manual entry of a distance outside the scale opens on that distance, already doubled.
    Reponses hors{{true}, std::pair{60.0, 30.0}, {}, {}};
    CalculerLigneIK({true, 2, 0, true, false}, 30, {{0, 20, 15}}, hors.questionsIK());
    EXPECT_EQ(
        hors.questions,
        QStringList{ikTexte("Le forfait pour 60 n'a pas été paramétré / Voulez-vous effectuer la saisie "
                            "manuellement ?")});
    ASSERT_EQ(hors.proposes.size(), 1);
    // The rate opens at 0: no band supplies one for 60 km.
    EXPECT_EQ(hors.proposes[0], (std::pair{60.0, 0.0}));

    // First Yes accepts the manual entry, second Yes the return trip.
    Reponses sans{{true, true}, std::pair{15.0, 0.30}, {}, {}};
    CalculerLigneIK({false, 0, 0, false, false}, {}, {}, sans.questionsIK());
    EXPECT_EQ(
        sans.questions,
        (QStringList{
            ikTexte("Vous n'avez pas paramétré les indemnités kilométriques / Voulez-vous effectuer une "
                    "saisie manuelle de vos indemnités kilométriqes ?"),
            ikTexte("Voulez-vous appliquer doubler le kilométrage pour appliquer un mode Aller/Retour / "
                    "Cliquez sur Oui pour valider un trajet Aller/Retour")}));
    // Without settings or a distance there is nothing to propose, so the entry opens on zeros.
    EXPECT_EQ(sans.proposes[0], (std::pair{0.0, 0.0}));

    Reponses client{{true, false}, std::pair{15.0, 0.30}, {}, {}};
    CalculerLigneIK({true, 0, 0.5, false, false}, {}, {}, client.questionsIK());
    EXPECT_EQ(
        client.questions.value(0),
        ikTexte("Vous n'avez pas calculé et/ou validé le nombre de kilomètres à appliquer pour ce client / "
                "Voulez-vous effectuer une saisie manuelle du kilométrage à appliquer ?"));
    // The check is case sensitive: this question ends in a small "retour", the one asked without
    // settings in "Retour". value() yields an empty text when the question was not put, so the
    // test fails without reading past the list.
    EXPECT_TRUE(client.questions.value(1).endsWith(ikTexte("Aller/retour")));

    // Every "Non" and every cancelled entry leaves no line.
    struct Annulation {
        const char* nom;
        ReglagesIK reglages;
        std::optional<double> kms;
        QList<bool> oui;
        // True means the entry would be accepted. It is true in the cases answered Non, so that
        // the missing line can only come from that answer.
        bool saisie;
    };
    const Annulation annulations[] = {
        {"no settings, Non", {false, 0, 0, false, false}, 12, {false}, true},
        {"no settings, entry cancelled", {false, 0, 0, false, false}, 12, {true}, false},
        {"no client distance, Non", {true, 0, 0.5, false, false}, {}, {false}, true},
        {"outside the scale, Non", {true, 1, 0, false, false}, 80, {false}, true},
        {"outside the scale, entry cancelled", {true, 1, 0, false, false}, 80, {true}, false},
    };
    for (const Annulation& a : annulations) {
        SCOPED_TRACE(a.nom);
        Reponses r{a.oui, a.saisie ? std::optional{std::pair{10.0, 1.0}} : std::nullopt, {}, {}};
        // The band ends at 50, which puts the 80 km cases outside the scale; the other cases stop
        // before a band is needed.
        EXPECT_FALSE(CalculerLigneIK(a.reglages, a.kms, {{0, 50, 0.4}}, r.questionsIK()).has_value());
    }
}

// Two company activities each lack one half, services or buying and selling, and get the matching
// message; the third gets an empty text. Only the beginning of the messages is compared.
TEST(FraisDocument, ActivityMessagesOfTheFeesButton) {
    EXPECT_TRUE(
        MessageActiviteFrais(5).startsWith(ikTexte("Vous n'avez pas d'activité de service paramétrée")));
    EXPECT_TRUE(MessageActiviteFrais(13).startsWith(ikTexte("Vous n'avez pas d'activité d'achat/revente")));
    EXPECT_TRUE(MessageActiviteFrais(21).isEmpty());
}
