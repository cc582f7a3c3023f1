// The rules of the line entry dialog that read the line being typed: the minimum flat price, the
// checks of a personal-services line with the activation date of the client's immediate-advance
// account, its nature code and the designation describing its interventions.
#include "DocumentsFixture.h"

#include "common/core/MessageDlg.h"
#include "common/core/TexteRiche.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/LigneDocument.h"
#include "support/MessageSeamHelpers.h"

#include <vector>

namespace {

// One row of a line's intervention detail. An empty worker or a null date stands for a field the
// user left blank, which is how the cases build the rows the checks must refuse.
struct Intervention {
    const char* intervenant;
    QDate date;
    double duree;
    // Thanks to this default the lists may stop at the duration: {"I01", d4, 1} is one hour of
    // work on that day. With 2, duree holds an amount instead of a time.
    int unite = 0; // 0 hours, 2 flat rate
};

// A new invoice for CL001 with one line of the personal-services article MENAGE (worker I01, in
// hours), typed as the line dialog leaves it, billed monthly or in detail.
struct LigneServicesPersonne {
    Documents d;
    // The module's context keeps the address of this member, set in the constructor, so a fixture
    // has to stay where it was built.
    SaisieLigneTest dialogue;

    // The billing mode is written by the set-up function handed to Documents, and the line's
    // SP_TYPE_FACTURATION follows it: the tests expect "M" with mensuel and "D" without.
    explicit LigneServicesPersonne(bool mensuel)
        : d(QStringLiteral("FA"), [mensuel] {
              ExecuterSql("UPDATE SERV_PERS SET SP_FACTURATION_MENS = :M",
                          {{"M", mensuel ? QStringLiteral("T") : QStringLiteral("F")}});
          }) {
        ExecuterSql(
            "INSERT INTO INTERVENANT (INT_CODE, INT_NOM, INT_PRENOM) VALUES ('I01', 'Martin', 'Julie')");
        // The article names I01 as its worker, which the monthly test expects to find on the
        // intervention. SAP_API_TIERS at 'F' is the value for which the nature code is not
        // required.
        ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, UNITE, ACTIF, "
                    "SERV_PERS, INT_CODE, UNIT_J_H, SAP_API_TIERS, SP_DESCRIPTION_SAP) VALUES ('MENAGE', "
                    "'Ménage', 'Ménage du logement', 'Services', 'HR', 'T', 'T', 'I01', 0, 'F', 'T')");
        // Attached before the document is started and the line appended, so that it is in place
        // for whatever the typing of the fields sets off.
        d.md->Contexte().SaisieLigne = &dialogue;
        d.nouveau();
        TClientDataSet& l = ligne();
        l.Append();
        // The price goes in after the article code, so 24.0 stands whatever the choice of the
        // article writes. The line is never posted: the checks have to read it while it is still
        // being typed. The quantity of 2.5 is the figure the detailed cases match with durations
        // of 1 and 1.5.
        Documents::champ(l, "ARt_QTE", 2.5);
        Documents::champ(l, "ART_CODE", QStringLiteral("MENAGE"));
        Documents::champ(l, "ART_PU", 24.0);
    }
    TClientDataSet& ligne() { return d.md->CdsLigFactAff(); }
    TClientDataSet& interventions() { return d.md->CdsInterventions(); }

    // The line's interventions replaced by these.
    void detail(const std::vector<Intervention>& liste) {
        // What the line already has goes first, so that the durations of the list are the whole
        // sum compared with the quantity.
        d.md->SupprimerInterventionsLigne();
        TClientDataSet& i = interventions();
        for (const Intervention& x : liste) {
            i.Append();
            // These four fields tie the intervention to its line. They are copied from the line
            // rather than written out, so the detail stays attached whatever number the line
            // received.
            for (const char* c : {"DF_NUM", "DF_TYPE", "DF_LIG", "ART_CODE"})
                i.FieldByName(QString::fromLatin1(c))
                    .SetValue(ligne().FieldByName(QString::fromLatin1(c)).Value());
            Documents::champ(i, "INT_CODE", QString::fromLatin1(x.intervenant));
            // A detailed intervention lasts one day, so its start and its end are the same date.
            // The row is still being inserted here, so periode writes into it without calling
            // Edit.
            periode(x.date, x.date);
            Documents::champ(i, "INT_DUREE", x.duree);
            Documents::champ(i, "UNIT_J_H", x.unite);
            i.Post();
        }
    }
    // The period of the current intervention, as its date pickers leave it.
    void periode(const QDate& debut, const QDate& fin) {
        TClientDataSet& i = interventions();
        // Only a row at rest needs Edit; one that detail has just appended stays in insertion.
        // Nothing is posted here: detail posts its own rows, while the monthly cases leave theirs
        // open.
        if (i.State() == TDataSetState::dsBrowse)
            i.Edit();
        // The events of both date fields are detached while they are written, so no handler reacts
        // between the two and the test can set pairs that break the rules, such as an end before
        // the start.
        THandlerGuard garde;
        garde.DetachFieldEvents(i.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")));
        garde.DetachFieldEvents(i.FieldByName(QStringLiteral("DATE_PRESTA")));
        for (const auto& [c, v] : {std::pair{"DATE_PRESTA_DEBUT", debut}, std::pair{"DATE_PRESTA", fin}}) {
            TField& f = i.FieldByName(QString::fromLatin1(c));
            // A null QDate empties the field, which is how the "no start", "no end" and "no date"
            // cases are made.
            if (v.isValid())
                f.SetAsDate(v);
            else
                f.Clear();
        }
    }
    // The client's immediate-advance account, activated on that day.
    static void compteActive(const QDate& activation, const char* statut = "OK") {
        // CL001 is the client of the invoice. The status decides as much as the date: with "KO"
        // the same early date raises no question.
        ExecuterSql("INSERT INTO CLI_SAP (CLI_CODE, ID_CLIENT_URSSAF, STATUT_DP, DATE_DP) VALUES ('CL001', "
                    "'URSSAF-1', :S, :D)",
                    {{"S", QString::fromLatin1(statut)}, {"D", activation}});
    }
};

// The activation date is part of the text, so a test comparing with it has to activate the account
// on 10 March 2024.
const QString kQuestionActivation =
    QStringLiteral("La date de début de prestation est antérieure à la date d'activation du compte de "
                   "votre client (10/03/2024). Si vous confirmez votre saisie, l'Urssaf rejetera votre "
                   "facture dans le cadre d'une transmission via l'AICI");

// One fault, or none, typed into a fresh personal-services line, with what the check must answer.
struct CasSP {
    const char* nom;
    // The lambdas stored here often capture the test's dates by reference, so those dates must be
    // declared before the list and live as long as it does.
    std::function<void(LigneServicesPersonne&)> saisie;
    const char* message; // empty: accepted
    // The control to return to. It is compared only when the case is refused, so accepted cases
    // leave it empty.
    QString controle;
};

// Runs the check on the line as it stands and compares its answer with the case. The boxes are
// cleared first, so those a caller looks at afterwards come from this check alone.
void verifier(LigneServicesPersonne& f, const CasSP& c) {
    MessageSeam::clear();
    const Controle echec = ControleLigneServicesPersonne(*f.d.md);
    if (*c.message == '\0') {
        // The text after << is evaluated only when the expectation fails, that is when echec holds
        // a value, so reading its messages here is valid.
        EXPECT_FALSE(echec) << echec->messages.join(QLatin1Char(' ')).toStdString();
        return;
    }
    // Stops this function when the check accepted the line, since the next lines read the content
    // of echec. It does not stop the calling test, which goes on with its own expectations.
    ASSERT_TRUE(echec);
    // The whole list is compared: a second message would fail the case, so the check has to stop
    // at the first fault.
    EXPECT_EQ(echec->messages, QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(echec->page, kPageLigneSP);
    EXPECT_EQ(echec->controle, c.controle);
}

} // namespace

TEST(LigneDocument, AMinimumFlatPriceIsProposedOnlyAboveTheLineAndAppliedAsAnswered) {
    Documents d;
    d.nouveau();
    struct Cas {
        const char* nom;
        const char* appliquer;
        double qte;
        int choix;
        bool question;
        double qteApres, puApres;
        const char* unite;
    };
    // The minimum is 50 and the unit price 10. A quantity of 4 makes 40, below it: keeping the
    // quantity gives 50 / 4 = 12.5 each, the flat rate gives 1 at 50. A quantity of 5 makes
    // exactly 50 and asks nothing. A quantity of 0 has no unit price that reaches 50, so even the
    // "keep" answer becomes 1 at 50.
    const Cas cas[] = {
        {"minimum keeping the quantity", "T", 4, kChoixTarifMinimum, true, 4, 12.5, "FORFAIT"},
        {"flat rate", "T", 3, kChoixTarifForfait, true, 1, 50, "FORFAIT"},
        {"nothing changed", "T", 3, kChoixTarifSans, true, 3, 10, "U"},
        {"a quantity of 0 takes the flat rate", "T", 0, kChoixTarifMinimum, true, 1, 50, "FORFAIT"},
        {"the amount reaches the minimum", "T", 5, kChoixTarifForfait, false, 5, 10, "U"},
        {"a tariff without minimum", "F", 1, kChoixTarifForfait, false, 1, 10, "U"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TClientDataSet& l = d.md->CdsLigFactAff();
        l.Append();
        Documents::champ(l, "ART_UNITE", QStringLiteral("U"));
        Documents::champ(l, "APPLIQUER_FORFAIT", QString::fromLatin1(c.appliquer));
        Documents::champ(l, "ART_PRIX_FORFAIT", 50.0);
        Documents::champ(l, "ART_PU", 10.0);
        Documents::champ(l, "ARt_QTE", c.qte);
        // An assertion and not an expectation, because the figures checked below depend on whether
        // a choice was applied.
        ASSERT_EQ(TarifMinimumAProposer(l), c.question);
        if (c.question)
            AppliquerChoixTarif(l, c.choix);
        EXPECT_DOUBLE_EQ(Documents::reel(l, "ARt_QTE"), c.qteApres);
        EXPECT_DOUBLE_EQ(Documents::reel(l, "ART_PU"), c.puApres);
        EXPECT_EQ(Documents::texte(l, "ART_UNITE"), c.unite);
        // The line's amount must follow the new quantity and price by itself: 4 x 12.5 and 1 x 50
        // both come back to the minimum, while the declined case stays at 3 x 10 = 30.
        EXPECT_DOUBLE_EQ(Documents::reel(l, "DF_MNT_LIG"), c.qteApres * c.puApres);
        // The line is dropped and not posted, so the next case starts from a new one in the same
        // document.
        l.Cancel();
    }
}

TEST(LigneDocument, AMonthlyPersonalServicesLineNeedsItsUnitWorkerAndAPeriodOfTwoDays) {
    const QDate debut(2024, 3, 1), fin(2024, 3, 31);
    // Each refused case breaks one thing in a line that is otherwise valid from 1 to 31 March, so
    // its message can only come from that fault. Equal dates are refused as well as reversed ones,
    // with a message of their own.
    const std::vector<CasSP> cas = {
        {"no unit",
         [](LigneServicesPersonne& f) { Documents::champ(f.ligne(), "ART_UNITE", QStringLiteral("U")); },
         "Vous devez renseigner l'unité de la prestation", kRGUniteSP},
        {"no worker",
         [](LigneServicesPersonne& f) {
             f.interventions().Edit();
             Documents::champ(f.interventions(), "INT_CODE", QString());
         },
         "Vous devez renseigner l'intervenant de la prestation", kEdIntervenant},
        {"no start", [&](LigneServicesPersonne& f) { f.periode({}, fin); },
         "La date de début de prestations est obligatoire, veuillez vérifier votre saisie",
         kEdDateDebutPerFact},
        {"no end", [&](LigneServicesPersonne& f) { f.periode(debut, {}); },
         "La date de fin de prestations est obligatoire, veuillez vérifier votre saisie", kEdDateFinPerFact},
        {"the end before the start", [&](LigneServicesPersonne& f) { f.periode(fin, debut); },
         "La date de début de prestation ne peut être supérieure à la date de fin de prestation",
         kEdDateDebutPerFact},
        {"one day", [&](LigneServicesPersonne& f) { f.periode(debut, debut); },
         "La date de début de prestation ne peut être égale à la date de fin de prestation",
         kEdDateDebutPerFact},
        {"a lowercase unit and a month",
         [&](LigneServicesPersonne& f) {
             // Accepted in lower case, so the check of the unit must not depend on its case.
             Documents::champ(f.ligne(), "ART_UNITE", QStringLiteral("hr"));
             f.periode(debut, fin);
         },
         "",
         {}},
    };
    for (const CasSP& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fixture for each case: the changes made to the line and its intervention must not
        // reach the next one.
        LigneServicesPersonne f(true);
        ASSERT_EQ(Documents::texte(f.ligne(), "SP_TYPE_FACTURATION"), "M");
        ASSERT_EQ(Documents::texte(f.interventions(), "INT_CODE"), "I01") << "the article's worker";
        // The valid month goes in before the case's own change; otherwise the unit and worker
        // cases would depend on the dates the row starts with.
        f.periode(debut, fin);
        c.saisie(f);
        verifier(f, c);
    }
}

TEST(LigneDocument, ADetailedLineTellsTheFirstFaultOfItsInterventionsAndOpensThem) {
    const QDate d4(2024, 3, 4), d5(2024, 3, 5);
    const std::vector<CasSP> cas = {
        {"a quantity other than the durations",
         [&](LigneServicesPersonne& f) {
             // The durations add up to 1 + 1.5 = 2.5 against a quantity of 3.
             Documents::champ(f.ligne(), "ARt_QTE", 3.0);
             f.detail({{"I01", d4, 1}, {"I01", d5, 1.5}});
         },
         "La quantité saisie dans le détail des interventions est différente de la quantité saisie pour "
         "l'article, Veuillez vérifier votre saisie",
         kBtnDetailPrestations},
        {"no worker and no date: the worker first",
         [&](LigneServicesPersonne& f) {
             // The durations still make the 2.5 of the line, so the quantity check passes and the
             // blank second row is reached. Of its two faults only the worker is told.
             f.detail({{"I01", d4, 1}, {"", QDate(), 1.5}});
         },
         "La saisie d'un intervenant est obligatoire pour toutes les interventions", kBtnDetailPrestations},
        {"no date",
         [&](LigneServicesPersonne& f) {
             f.detail({{"I01", QDate(), 1}, {"I01", d5, 1.5}});
         },
         "La saisie d'une date de prestation est obligatoire pour toutes les interventions",
         kBtnDetailPrestations},
        {"the durations make the quantity",
         [&](LigneServicesPersonne& f) {
             f.detail({{"I01", d4, 1}, {"I01", d5, 1.5}});
         },
         "",
         {}},
    };
    for (const CasSP& c : cas) {
        SCOPED_TRACE(c.nom);
        LigneServicesPersonne f(false);
        ASSERT_EQ(Documents::texte(f.ligne(), "SP_TYPE_FACTURATION"), "D");
        c.saisie(f);
        verifier(f, c);
        EXPECT_FALSE(f.interventions().Filtered()) << "the line filter ends with the check";
        EXPECT_TRUE(shownBoxes().isEmpty()) << "no account, no question";
    }
}

TEST(LigneDocument, ADateBeforeTheClientsAccountActivationIsConfirmedOrRefused) {
    struct Cas {
        const char* nom;
        bool mensuel;
        const char* statut;
        QDate date;
        // Doubles as the answer queued for the box and as the sign that a box is expected, so
        // "confirmed", "refused" and "not asked" are three distinct values.
        std::optional<bool> reponse; // no value: no question
        const char* message;
    };
    // The account is activated on 10 March. A start on the 1st or an intervention on the 9th is
    // asked about, a start on the 10th is not: the comparison is strict. A monthly refusal carries
    // no text, only the control to go back to, while a detailed one explains the correction.
    const Cas cas[] = {
        {"monthly, confirmed", true, "OK", QDate(2024, 3, 1), true, ""},
        {"monthly, refused", true, "OK", QDate(2024, 3, 1), false, ""},
        {"monthly, on the day", true, "OK", QDate(2024, 3, 10), std::nullopt, ""},
        {"an account not yet active", true, "KO", QDate(2024, 3, 1), std::nullopt, ""},
        {"detailed, refused", false, "OK", QDate(2024, 3, 9), false,
         "Corriger la date de prestation pour qu'elle soit postérieure à la date d'activation du compte de "
         "votre client"},
        {"detailed, confirmed", false, "OK", QDate(2024, 3, 9), true, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        LigneServicesPersonne f(c.mensuel);
        LigneServicesPersonne::compteActive(QDate(2024, 3, 10), c.statut);
        // Only the start is early in the monthly case, the end being after the activation. In the
        // detailed one the early date is on the second row, behind a valid one, so the check has
        // to go through the whole detail; the durations again make 2.5 to get past the quantity
        // check.
        if (c.mensuel)
            f.periode(c.date, QDate(2024, 3, 31));
        else
            f.detail({{"I01", QDate(2024, 3, 12), 1}, {"I01", c.date, 1.5}});
        MessageSeam::clear();
        if (c.reponse)
            MessageSeam::queueAnswer(*c.reponse);
        const Controle echec = ControleLigneServicesPersonne(*f.d.md);
        if (c.reponse) {
            ASSERT_EQ(shownTexts(MessageSeam::Kind::InfoAsk), QStringList{kQuestionActivation});
            EXPECT_EQ(MessageSeam::shown().value(0).question, QStringLiteral("Voulez-vous continuer ?"));
        } else {
            EXPECT_TRUE(shownBoxes().isEmpty());
        }
        // True only when an answer was given and it was no; both a confirmation and the absence of
        // a question let the line through.
        const bool refus = c.reponse && !*c.reponse;
        ASSERT_EQ(bool(echec), refus);
        if (refus) {
            // Joining makes an empty list and a single empty text the same, so the monthly refusal
            // may return either.
            EXPECT_EQ(echec->messages.join(QString()), QString::fromUtf8(c.message));
            EXPECT_EQ(echec->controle, c.mensuel ? kEdDateDebutPerFact : kBtnDetailPrestations);
        }
    }
}

TEST(LigneDocument, AnEligibleLineNeedsItsNatureCode) {
    struct Cas {
        const char* servPers;
        const char* eligible;
        const char* nature;
        bool refus;
    };
    // A code made of spaces counts as missing. The code is required only when both flags are 'T':
    // a services line that is not eligible, or an eligible flag on another kind of line, goes
    // through without one.
    const Cas cas[] = {
        {"T", "T", "", true},  {"T", "T", "  ", true}, {"T", "T", "10", false},
        {"T", "F", "", false}, {"F", "T", "", false},
    };
    Documents d;
    d.nouveau();
    TClientDataSet& l = d.md->CdsLigFactAff();
    l.Append();
    // The same line serves all the cases, which works because each writes all three fields again.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.servPers) + c.eligible + "[" + c.nature + "]");
        Documents::champ(l, "SERV_PERS", QString::fromLatin1(c.servPers));
        Documents::champ(l, "SAP_API_TIERS", QString::fromLatin1(c.eligible));
        Documents::champ(l, "CODE_NATURE", QString::fromLatin1(c.nature));
        const Controle echec = ControleCodeNatureLigne(l);
        ASSERT_EQ(bool(echec), c.refus);
        if (echec) {
            EXPECT_EQ(echec->messages,
                      QStringList{QStringLiteral("Vous devez sélectionner un code nature de prestation")});
            EXPECT_EQ(echec->controle, kBtnCodeNature);
        }
    }
}

// A line's nature label is the short label of its nature, with or without one of its activities,
// URSSAF's codes as the database holds them.
TEST(LigneDocument, TheNatureLabelOfALineWithOrWithoutItsActivity) {
    const struct {
        const char* nature;
        const char* activite;
        const char* libelle;
    } cas[] = {
        {"060", "", "Entretien de la maison et travaux ménagers"},
        {"060", "60A002", "Entretien de la maison et travaux ménagers"},
        {"100", "100A001", "Soutien scolaire ou cours à domicile"},
        {"010", "", "Garde d'enfants de moins de 3 ans à domicile"},
        {"270", "", "Divers, non éligible (frais de déplacement)"},
        {"060", "100A001", ""}, // an activity of another nature
        {"999", "", ""},
        {"", "", ""},
    };
    Documents d;
    d.nouveau();
    TClientDataSet& l = d.md->CdsLigFactAff();
    l.Append();
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nature) + "/" + c.activite);
        Documents::champ(l, "CODE_NATURE", QString::fromLatin1(c.nature));
        Documents::champ(l, "CODE_ACTIVITE", QString::fromLatin1(c.activite));
        // The label is read without posting the line, so it has to follow the two codes as they
        // are typed. An activity of another nature empties it entirely instead of falling back on
        // the label of the nature.
        EXPECT_EQ(l.FieldByName(QStringLiteral("LIB_CODE_NATURE")).AsString(), QString::fromUtf8(c.libelle));
    }
    l.Cancel();
}

TEST(LigneDocument, TheServicesDetailFollowsTheArticlesDesignationWithOneParagraphPerIntervention) {
    LigneServicesPersonne f(false);
    // One row for each way of writing a duration: 1.5 hours gives "1 h et 30 min", 2 gives "2
    // heures", and 25 with unit 2 is read as an amount, "25,00".
    f.detail({{"I01", QDate(2024, 3, 4), 1.5, 0},
              {"I01", QDate(2024, 3, 5), 2, 0},
              {"I01", QDate(2024, 3, 6), 25, 2}});
    // Another line's intervention stays out of it.
    TClientDataSet& i = f.interventions();
    // This row has the same article, so the article code alone cannot keep it out; its line
    // number, 99, sets it apart.
    i.Append();
    Documents::champ(i, "DF_LIG", 99);
    Documents::champ(i, "ART_CODE", QStringLiteral("MENAGE"));
    Documents::champ(i, "INT_DUREE", 7.0);
    i.Post();
    // The pieces follow one another without a separator because the plain text of the designation
    // runs its paragraphs together.
    const QString detail = QStringLiteral("DETAIL DES PRESTATIONS"
                                          "Date : 04/03/2024 - Durée : 1 h et 30 min"
                                          "Date : 05/03/2024 - Durée : 2 heures"
                                          "Date : 06/03/2024 - Forfait : 25,00");
    EXPECT_EQ(TexteRiche().TexteBrut(DesignationDetailPrestations(*f.d.md)),
              QStringLiteral("Ménage du logement") + detail);
    // An article the catalogue no longer has: the title and the interventions alone.
    ExecuterSql("DELETE FROM ARTICLES WHERE ART_CODE = 'MENAGE'");
    // The line still carries MENAGE, yet its designation is gone: the text comes from ARTICLES at
    // the time of the call.
    EXPECT_EQ(TexteRiche().TexteBrut(DesignationDetailPrestations(*f.d.md)), detail);
}
