#include "ContratsFixture.h"

#include "contracts/core/EditionContrat.h"
#include "sales/core/NumeroDocument.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

#include <cmath>

namespace {

QString Ecrit() {
    return ContenuTables({"CONTRATS", "LIGNE_CO", "FACTOPT", "INTERVENTIONS", "CLIENT", "CLI_ADR",
                          "CLI_ADR_FACT", "CLI_TEL", "CONTACT_CLIENT"});
}

struct Edition : Contrats {
    Edition() {
        ExecuterSql(
            "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, PERIODICITE_FACTURATION) "
            "VALUES ('ENTR', 'Entretien', '08', '04')");
        ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF) VALUES "
                    "('VIS', 'Visite', 'Visite annuelle', 'Services', 'T')");
        ExecuterSql(
            "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF, SERV_PERS, "
            "UNIT_J_H) VALUES ('MEN', 'Ménage', 'Ménage', 'Services', 'T', 'T', 0)");
    }
    static LigneContratEdition ligne(const TContratEdition& c, double pu, double qte,
                                     const char* art = "VIS") {
        LigneContratEdition l = c.NouvelleLigne();
        l.artCode = QString::fromLatin1(art);
        l.designation = l.designationTxt = QStringLiteral("Visite annuelle");
        l.typeArt = QStringLiteral("Services");
        l.pu = pu;
        l.qte = qte;
        return l;
    }
    // A draft for CL001 of two lines, 100.00 and 3 × 20.00.
    static TContratEdition brouillon() {
        TContratEdition c = TContratEdition::Nouveau();
        EXPECT_TRUE(c.AppliquerClient(QStringLiteral("CL001")));
        c.ChoisirTypeContrat(QStringLiteral("ENTR"));
        c.entete.debut = QDate(2025, 2, 1);
        c.entete.ref = QStringLiteral("Entretien chaudière");
        c.PoserLigne(ligne(c, 100, 1));
        c.PoserLigne(ligne(c, 20, 3));
        return c;
    }
    DialoguesContrat dialogues() {
        DialoguesContrat d;
        d.SaisieNumFact = [this](const QString&) {
            return saisis.isEmpty() ? QString() : saisis.takeFirst();
        };
        d.SaisieCodeClient = [] { return QString(); };
        return d;
    }
};

} // namespace

// Every refusal of the save, of a line, of the options, of the quote's header and of a typed-in
// client's contact: the exact text and the control it sends the user to; nothing is written.
TEST(EditionContrat, RefusalsGiveTheirTextAndFocusAndWriteNothing) {
    Edition f;
    ParamGene->SetSaisieReference(true);
    using Modif = std::function<void(TContratEdition&)>;
    struct Cas {
        const char* nom;
        Modif modif;
        QString texte;
        QString focus;
    };
    auto ligneSP = [](const char* fact, InterventionContrat i) {
        return Modif([fact, i](TContratEdition& c) {
            LigneContratEdition l = Edition::ligne(c, 25, 2, "MEN");
            l.servPers = true;
            l.unite = QStringLiteral("HR");
            l.spTypeFact = QString::fromLatin1(fact);
            l.interventions = {i};
            c.PoserLigne(l);
        });
    };
    const Cas cas[] = {
        {"client", [](TContratEdition& c) { c.entete.codCiv.clear(); },
         "Vous devez sélectionner ou saisir les coordonnées de votre client", "BtnSelectClient"},
        {"début", [](TContratEdition& c) { c.entete.debut = {}; },
         "La date du début de contrat est obligatoire", "EdDateDebutContrat"},
        {"fin avant début", [](TContratEdition& c) { c.entete.fin = QDate(2025, 1, 31); },
         "La date de fin de contrat est antérieure à la date de début de contrat, veuillez vérifier votre "
         "saisie",
         "EdDateDebutContrat"},
        {"type", [](TContratEdition& c) { c.entete.typeContrat.clear(); },
         "Le type du contrat est obligatoire", "EdTypeContrat"},
        {"périodicité", [](TContratEdition& c) { c.entete.periodicite.clear(); },
         "La périodicité du contrat est obligatoire", "EdPeriodicite"},
        {"facturation", [](TContratEdition& c) { c.entete.periodiciteFact = QStringLiteral(" "); },
         "La périodicité de facturation du contrat est obligatoire", "EdPeriodiciteFacturation"},
        {"facturation plus longue",
         [](TContratEdition& c) {
             c.entete.periodicite = QStringLiteral("04");
             c.entete.periodiciteFact = QStringLiteral("06");
         },
         "La périodicité de facturation doit être inférieure à la périodicité du contrat. Veuillez vérifier "
         "votre "
         "saisie",
         "EdPeriodiciteFacturation"},
        {"sans intervenant", ligneSP("D", {QString(), {}, QDate(2025, 2, 3), 0, 2}),
         "La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie", "DbgFactDev"},
        {"période égale", ligneSP("M", {"IN00001", QDate(2025, 2, 3), QDate(2025, 2, 3), 0, 2, true}),
         "La date de début de prestation ne peut être égale à la date de fin de prestation", "DbgFactDev"},
        {"prestation sans intervention",
         [](TContratEdition& c) {
             LigneContratEdition l = Edition::ligne(c, 25, 2, "MEN");
             l.servPers = true;
             c.PoserLigne(l);
         },
         "Vous devez saisir un intervenant pour la prestation avec le code article : MEN", "DbgFactDev"},
        {"référence", [](TContratEdition& c) { c.entete.ref = QStringLiteral("  "); },
         "Le champ \"<B>Référence</B>\" est obligatoire", "EdReference"},
        {"sans ligne", [](TContratEdition& c) { c.lignes.clear(); },
         "Vous devez renseigner au moins une ligne sur le contrat", "DbgFactDev"},
        {"article disparu", [](TContratEdition& c) { c.lignes[0].artCode = QStringLiteral("XX"); },
         "Cet Article n'existe pas", "DbgFactDev"},
    };
    const QString avant = Ecrit();
    for (const Cas& x : cas) {
        SCOPED_TRACE(x.nom);
        TContratEdition c = Edition::brouillon();
        x.modif(c);
        const Controle r = c.ControleEnregistrement();
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->messages, QStringList{x.texte});
        EXPECT_EQ(r->controle, x.focus);
    }
    EXPECT_EQ(Ecrit(), avant);
    // equal periodicities, and an end equal to the start, are accepted
    TContratEdition c = Edition::brouillon();
    c.entete.periodiciteFact = c.entete.periodicite;
    c.entete.fin = c.entete.debut;
    EXPECT_FALSE(c.ControleEnregistrement().has_value());
}

// The line window's and the line post's refusals, in their order.
TEST(EditionContrat, ALineIsRefusedWithItsTextAndField) {
    Edition f;
    const TContratEdition c = TContratEdition::Nouveau();
    struct Cas {
        const char* nom;
        std::function<void(LigneContratEdition&)> modif;
        QString texte;
        QString focus;
    };
    auto sp = [](LigneContratEdition& l, const char* fact) {
        l.servPers = true;
        l.artCode = QStringLiteral("MEN");
        l.unite = QStringLiteral("HR");
        l.spTypeFact = QString::fromLatin1(fact);
    };
    const Cas cas[] = {
        {"article inconnu", [](LigneContratEdition& l) { l.artCode = QStringLiteral("NOPE"); },
         "Cet Article n'existe pas", "EdArtCode"},
        {"type", [](LigneContratEdition& l) { l.typeArt.clear(); },
         "Le champ <B>\"type article\"</B> est obligatoire", "EdTypeArt"},
        {"désignation", [](LigneContratEdition& l) { l.designation.clear(), l.designationTxt.clear(); },
         "Le champ <B>\"Désignation\"</B> est obligatoire", "EdDesignation"},
        {"quantité 0", [](LigneContratEdition& l) { l.qte = 0; },
         "Le champ \"<B>Quantité</B>\" est obligatoire", "EdQuantite"},
        {"prix 0", [](LigneContratEdition& l) { l.pu = 0; },
         "Le champ \"<B>Prix unitaire</B>\" est obligatoire", "EdPrixUnitaire"},
        {"remise plus grande",
         [](LigneContratEdition& l) {
             l.typeRemise = QStringLiteral("M");
             l.remise = 100.01;
         },
         "En appliquant une remise d'un montant de 100,01€ pour un montant brut H.T. de 100,00€, le montant "
         "de la "
         "ligne de facture serait négatif. <B>Opération impossible</B>",
         "EdRemiseLigne"},
        {"prestation négative",
         [&](LigneContratEdition& l) {
             sp(l, "M");
             l.qte = -1;
             l.interventions = {{"IN00001", QDate(2025, 2, 1), QDate(2025, 2, 28), 0, 1, true}};
         },
         "La quantité et le prix unitaire d'une prestation ne peuvent être négatifs, veuillez vérifier votre "
         "saisie",
         "EdQuantite"},
        {"unité", [&](LigneContratEdition& l) { sp(l, "M"), l.unite = QStringLiteral("KG"); },
         "Vous devez renseigner l'unité de la prestation", "RGUniteSP"},
        {"mensuelle sans intervenant",
         [&](LigneContratEdition& l) {
             sp(l, "M"), l.interventions = {{QString(), QDate(2025, 2, 1), QDate(2025, 2, 28)}};
         },
         "Vous devez renseigner l'intervenant de la prestation", "EdIntervenant"},
        {"mensuelle sans début",
         [&](LigneContratEdition& l) {
             sp(l, "M"), l.interventions = {{"IN00001", QDate(), QDate(2025, 2, 28)}};
         },
         "La date de début de prestations est obligatoire, veuillez vérifier votre saisie",
         "EdDateDebutPerFact"},
        {"mensuelle fin avant début",
         [&](LigneContratEdition& l) {
             sp(l, "M"), l.interventions = {{"IN00001", QDate(2025, 2, 2), QDate(2025, 2, 1)}};
         },
         "La date de début de prestation ne peut être supérieure à la date de fin de prestation",
         "EdDateDebutPerFact"},
        {"détaillée 7,5 h pour 8",
         [&](LigneContratEdition& l) {
             sp(l, "D");
             l.qte = 8;
             l.interventions = {{"IN00001", {}, QDate(2025, 2, 3), 0, 4},
                                {"IN00001", {}, QDate(2025, 2, 4), 0, 3.5}};
         },
         "La quantité saisie dans le détail des interventions est différente de la quantité saisie pour "
         "l'article, "
         "Veuillez vérifier votre saisie",
         ""},
        {"détaillée sans date",
         [&](LigneContratEdition& l) {
             sp(l, "D"), l.interventions = {{"IN00001", {}, QDate(), 0, 1}};
         },
         "La saisie d'une date de prestation est obligatoire pour toutes les interventions", ""},
        {"avance immédiate sans nature",
         [&](LigneContratEdition& l) {
             sp(l, "D");
             l.sapApiTiers = true;
             l.interventions = {{"IN00001", {}, QDate(2025, 2, 3), 0, 1}};
         },
         "Vous devez sélectionner un code nature de prestation", "BtnCodeNature"},
    };
    for (const Cas& x : cas) {
        SCOPED_TRACE(x.nom);
        LigneContratEdition l = Edition::ligne(c, 100, 1);
        x.modif(l);
        const Controle r = TContratEdition::ControleSaisieLigne(l);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->messages, QStringList{x.texte});
        EXPECT_EQ(r->controle, x.focus);
    }
    // an amount discount equal to the gross is accepted (net 0); a negative goods line too
    LigneContratEdition l = Edition::ligne(c, 100, 1);
    l.typeRemise = QStringLiteral("M");
    l.remise = 100;
    EXPECT_FALSE(TContratEdition::ControleSaisieLigne(l).has_value());
    EXPECT_DOUBLE_EQ(l.net(), 0);
    l = Edition::ligne(c, 100, -1);
    EXPECT_FALSE(TContratEdition::ControleSaisieLigne(l).has_value());
}

// The dialogs' checks: the escompte up to 100 %, the quote's header in its order, a typed-in
// client's contact (French phone numbers with "+33").
TEST(EditionContrat, DialogChecks) {
    Edition f;
    OptionsContrat o;
    o.escompte = 100;
    EXPECT_FALSE(TContratEdition::ControleOptions(o).has_value());
    o.escompte = 100.01;
    EXPECT_EQ(TContratEdition::ControleOptions(o)->messages,
              QStringList{"<B>Le taux de l'escompte</B> ne peut être supérieur à 100,00%"});

    TContratEdition::EnteteDevis e;
    EXPECT_EQ(TContratEdition::ControleEnteteDevis(e)->messages,
              QStringList{"La date du début de contrat est obligatoire"});
    e.debut = QDate(2025, 3, 1);
    EXPECT_EQ(TContratEdition::ControleEnteteDevis(e)->messages,
              QStringList{"La périodicité du contrat est obligatoire"});
    e.periodicite = QStringLiteral("04");
    EXPECT_EQ(TContratEdition::ControleEnteteDevis(e)->messages,
              QStringList{"Le type du contrat est obligatoire"});
    e.type = QStringLiteral("ENTR");
    EXPECT_FALSE(TContratEdition::ControleEnteteDevis(e).has_value());

    struct Cas {
        std::function<void(ContactContrat&)> modif;
        QString texte; // empty: accepted
    };
    const Cas cas[] = {
        {[](ContactContrat& c) { c.civilite = -1; }, "Le champ <B>CIVILITE</B> est obligatoire"},
        {[](ContactContrat& c) { c.interlocuteur = QStringLiteral(" "); },
         "Le champ \"<B>Interlocuteur</B>\" est obligatoire"},
        {[](ContactContrat& c) { c.mail = QStringLiteral("jean@"); },
         "Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"},
        {[](ContactContrat& c) { c.prefPort = QStringLiteral("33"); },
         "Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie"},
        {[](ContactContrat& c) { c.tel = QStringLiteral("61234567"); },
         "Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 (France), "
         "veuillez "
         "vérifier votre saisie"},
        {[](ContactContrat& c) { c.tel = QStringLiteral("612345678"); },
         "Un numéro de téléphone fixe français (+33) doit commencer par 01, 02, 03, 04, 05, 08 ou 09, "
         "veuillez "
         "vérifier votre saisie"},
        {[](ContactContrat& c) { c.port = QStringLiteral("61234567"); },
         "Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est +33 (France), "
         "veuillez "
         "vérifier votre saisie"},
        {[](ContactContrat& c) { c.port = QStringLiteral("512345678"); },
         "Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, veuillez vérifier votre "
         "saisie"},
        {[](ContactContrat& c) { c.port = QStringLiteral("712345678"); }, ""},
        {[](ContactContrat& c) { c.envoiFact = true, c.mail.clear(); },
         "Si vous cochez la case \"destinataire devis/factures par mail\", vous devez saisir une adresse "
         "e-mail pour "
         "ce contact"},
    };
    for (const Cas& x : cas) {
        ContactContrat c;
        c.civilite = 0;
        c.interlocuteur = QStringLiteral("Jean");
        c.prefTel = c.prefPort = QStringLiteral("+33");
        c.mail = QStringLiteral("jean@exemple.fr");
        x.modif(c);
        const Controle r = TContratEdition::ControleContact(c);
        SCOPED_TRACE(x.texte.toStdString());
        if (x.texte.isEmpty()) {
            EXPECT_FALSE(r.has_value());
        } else {
            ASSERT_TRUE(r.has_value());
            EXPECT_EQ(r->messages, QStringList{x.texte});
        }
    }
}

// A detailed line of two hours done in two visits: each visit keeps its own hour through the save
// and the reading back, the line's quantity being their sum.
TEST(EditionContrat, TheInterventionsOfADetailedLineKeepTheirOwnDurations) {
    Edition f;
    TContratEdition c = Edition::brouillon();
    LigneContratEdition sp = Edition::ligne(c, 25, 2, "MEN");
    sp.servPers = true;
    sp.unite = QStringLiteral("HR");
    sp.interventions = {{"IN00001", {}, QDate(2025, 2, 3), 0, 1}, {"IN00001", {}, QDate(2025, 2, 4), 0, 1}};
    c.PoserLigne(sp);
    ASSERT_TRUE(c.Enregistrer(f.dialogues()));
    EXPECT_DOUBLE_EQ(ValeurSql("SELECT SUM(INT_DUREE) FROM INTERVENTIONS WHERE DF_TYPE = 'CO'").toDouble(), 2);
    const TContratEdition relu = TContratEdition::Charger(c.entete.num);
    const auto ligne = std::find_if(relu.lignes.begin(), relu.lignes.end(),
                                    [](const LigneContratEdition& l) { return l.artCode == "MEN"; });
    ASSERT_NE(ligne, relu.lignes.end());
    ASSERT_EQ(ligne->interventions.size(), 2u);
    for (const InterventionContrat& i : ligne->interventions)
        EXPECT_DOUBLE_EQ(i.duree, 1);
}

// The totals follow the lines held: an edit moves them by its difference, a negative goods line
// counts with its sign, and the stored total of the contract is the one shown.
TEST(EditionContrat, TotalsFollowTheLinesAndMatchTheStoredTotal) {
    Edition f;
    TContratEdition c = Edition::brouillon();
    EXPECT_DOUBLE_EQ(c.TotalLignes(), 160);
    LigneContratEdition l = c.lignes[0];
    l.pu = 80;
    c.PoserLigne(l, 0);
    EXPECT_DOUBLE_EQ(c.TotalLignes(), 140);
    c.PoserLigne(Edition::ligne(c, 12.5, -2));
    EXPECT_DOUBLE_EQ(c.TotalLignes(), 115);
    LigneContratEdition p = Edition::ligne(c, 33.333, 3);
    p.typeRemise = QStringLiteral("P");
    p.remise = 10;
    c.PoserLigne(p);
    c.options.fraisPort = 7.5;
    c.options.escompte = 2;
    c.entete.typeRemise = QStringLiteral("P");
    c.entete.remise = 5;
    const double net = c.MontantNet();
    ASSERT_TRUE(c.Enregistrer(f.dialogues()));
    EXPECT_NEAR(
        ValeurSql("SELECT DF_MONTANT FROM CONTRATS WHERE DF_NUM_CO = :N", {{"N", c.entete.num}}).toDouble(),
        net, 1e-9);
    EXPECT_NEAR(f.central.Calcul_Montant_HT_Contrat(c.entete.num), c.TotalLignes(), 1e-9);
    // opened again, the same figures
    const TContratEdition relu = TContratEdition::Charger(c.entete.num);
    EXPECT_DOUBLE_EQ(relu.TotalLignes(), c.TotalLignes());
    EXPECT_DOUBLE_EQ(relu.MontantNet(), net);
}

// The save: one number taken, lines stored by their position with their interventions (a line
// moved up keeps its own), a second save rewrites without duplicating; a failure in the middle
// leaves nothing and the contract still unnumbered, and the next try stores it.
TEST(EditionContrat, SaveStoresTheWholeContractOnceOrNothing) {
    Edition f;
    TContratEdition c = Edition::brouillon();
    LigneContratEdition sp = Edition::ligne(c, 25, 2, "MEN");
    sp.servPers = true;
    sp.unite = QStringLiteral("HR");
    sp.interventions = {{"IN00001", {}, QDate(2025, 2, 3), 0, 2}};
    c.PoserLigne(sp);
    c.SupprimerLigne(0); // DF_LIG of the others stays; a new line takes one above them
    EXPECT_EQ(c.NouvelleLigne().lig, 4);
    ASSERT_TRUE(c.MonterLigne(1));
    EXPECT_FALSE(c.MonterLigne(0));
    EXPECT_FALSE(c.DescendreLigne(1));

    // the failure: the second line refused by the database
    ExecuterSql("CREATE EXCEPTION E_TEST 'panne'");
    ExecuterSql(
        "CREATE TRIGGER T_TEST FOR LIGNE_CO BEFORE INSERT AS BEGIN IF (NEW.DF_LIG = 2) THEN EXCEPTION "
        "E_TEST; END");
    const QString avant = Ecrit();
    EXPECT_THROW(c.Enregistrer(f.dialogues()), EDatabaseError);
    EXPECT_EQ(Ecrit(), avant);
    EXPECT_EQ(c.entete.num, kNumTemporaire);
    ExecuterSql("DROP TRIGGER T_TEST");

    ASSERT_TRUE(c.Enregistrer(f.dialogues()));
    const QString num = c.entete.num;
    EXPECT_NE(num, kNumTemporaire);
    auto lignes = [&] {
        QStringList r;
        TSQuery q;
        q.SetSQL(QStringLiteral(
            "SELECT L.DF_LIG || '/' || L.DF_NB_LIG || ' ' || L.ART_CODE || ' ' || (SELECT COUNT(*) FROM "
            "INTERVENTIONS I "
            "WHERE I.DF_NUM = L.DF_NUM_CO AND I.DF_TYPE = 'CO' AND I.DF_LIG = L.DF_LIG AND "
            "I.ART_CODE = L.ART_CODE) AS X FROM LIGNE_CO L WHERE L.DF_NUM_CO = :N ORDER BY L.DF_LIG"));
        q.ParamByName(QStringLiteral("N")).SetAsString(num);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(QStringLiteral("X")).AsString();
        return r;
    };
    EXPECT_EQ(lignes(), (QStringList{"1/1 MEN 1", "2/2 VIS 0"}));
    EXPECT_EQ(ValeurSql("SELECT CLI_CODE FROM CONTRATS WHERE DF_NUM_CO = :N", {{"N", num}}).toString(),
              "CL001");
    // the existing client: nothing written for it
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CLIENT"), 1);

    // reopened, moved back down, saved again: still two lines, the intervention with its line
    TContratEdition relu = TContratEdition::Charger(num);
    ASSERT_EQ(relu.lignes.size(), 2u);
    EXPECT_EQ(relu.lignes[0].interventions.size(), 1u);
    ASSERT_TRUE(relu.DescendreLigne(0));
    ASSERT_TRUE(relu.Enregistrer(f.dialogues()));
    EXPECT_EQ(relu.entete.num, num);
    EXPECT_EQ(lignes(), (QStringList{"1/1 VIS 0", "2/2 MEN 1"}));
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CONTRATS"), 1);

    // a contract validated meanwhile on another workstation is not overwritten
    ExecuterSql("UPDATE CONTRATS SET DF_VALIDE = 'T'");
    relu.entete.ref = QStringLiteral("changée");
    const QString valide = Ecrit();
    EXPECT_THROW(relu.Enregistrer(f.dialogues()), EDatabaseError);
    EXPECT_EQ(Ecrit(), valide);
}

// A hand-typed number cancelled stops the save before anything is written; a typed-in client is
// created with the contract, its address forced when the postcode is unknown.
TEST(EditionContrat, TypedNumberAndTypedInClient) {
    Edition f;
    ScopedMember<bool> manuelle{WSaisieManuelleCO, true};
    TContratEdition c = Edition::brouillon();
    c.entete.cliCode.clear();
    c.entete.codCiv = QStringLiteral("PP");
    c.entete.cliRaisoc = QStringLiteral("Martin Paul");
    c.entete.adr1 = QStringLiteral("2 rue Neuve");
    c.entete.cp = QStringLiteral("99999");
    c.entete.ville = QStringLiteral("NULLEPART");
    ContactContrat contact;
    contact.civilite = 0;
    contact.interlocuteur = QStringLiteral("Paul");
    contact.mail = QStringLiteral("paul@exemple.fr");
    c.contacts = {contact};
    const QString avant = Ecrit();
    EXPECT_FALSE(c.Enregistrer(f.dialogues()));
    EXPECT_EQ(Ecrit(), avant);
    f.saisis = {QStringLiteral("CO-MAIN")};
    ASSERT_TRUE(c.Enregistrer(f.dialogues()));
    EXPECT_EQ(c.entete.num, "CO-MAIN");
    const QString code = c.entete.cliCode;
    ASSERT_FALSE(code.isEmpty());
    EXPECT_EQ(ValeurSql("SELECT CLI_RAISOC || '|' || COD_CIV || '|' || ACTIF FROM CLIENT WHERE CLI_CODE = :C",
                        {{"C", code}})
                  .toString(),
              "Martin Paul|PP|T");
    EXPECT_EQ(
        ValeurSql("SELECT ADR_FORCEE || ADR_INCONNUE || CLI_LAT || CLI_LONG || CLI_TEMPS_TRAJET FROM CLI_ADR "
                  "WHERE CLI_CODE = :C",
                  {{"C", code}})
            .toString(),
        "TF00Non Calculé");
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CLI_ADR_FACT WHERE CLI_CODE = :C", {{"C", code}}), 1);
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CLI_TEL WHERE CLI_CODE = :C", {{"C", code}}), 1);
    EXPECT_EQ(ValeurSql("SELECT CLI_MAIL FROM CONTACT_CLIENT WHERE CLI_CODE = :C", {{"C", code}}).toString(),
              "paul@exemple.fr");
    EXPECT_EQ(
        ValeurSql("SELECT CLI_CODE FROM CONTRATS WHERE DF_NUM_CO = :N", {{"N", c.entete.num}}).toString(),
        code);
}

// The article put on a line brings its tariff (the only one, free or not, or the default of
// several), its eco-participation for the quantity and, for a personal service, exactly one
// intervention; an unknown code changes nothing.
TEST(EditionContrat, TheArticleOfALineBringsItsTariffAndItsIntervention) {
    Edition f;
    ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('EP1', 'Recyclage', 0.5)");
    ExecuterSql(
        "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, ACTIF, UNITE, ECO_PART) "
        "VALUES ('FIL', 'Filtre', 'Filtre à air', 'Biens', 'T', 'U', 'EP1')");
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
                "MNT_A_ZERO) "
                "VALUES ('VIS', 1, 'Offert', 80, 'T', 'T')");
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
                "MNT_A_ZERO) "
                "VALUES ('FIL', 1, 'Public', 12, 'F', 'F')");
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
                "MNT_A_ZERO) "
                "VALUES ('FIL', 2, 'Pro', 9, 'T', 'F')");
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT, "
                "MNT_A_ZERO) "
                "VALUES ('MEN', 1, 'Heure', 25, 'T', 'F')");
    ExecuterSql("UPDATE ARTICLES SET INT_CODE = 'I01' WHERE ART_CODE = 'MEN'");
    ParamEnt->SetSpFacturationMens(false);
    TContratEdition c = TContratEdition::Nouveau();
    c.entete.date = QDate(2025, 3, 4);

    LigneContratEdition l = c.NouvelleLigne();
    l.qte = 4;
    EXPECT_EQ(c.AppliquerArticle(l, QStringLiteral("FIL")), std::nullopt);
    EXPECT_EQ(l.designationTxt, "Filtre à air");
    EXPECT_EQ(l.tarId, 2);
    EXPECT_DOUBLE_EQ(l.pu, 9);
    EXPECT_DOUBLE_EQ(l.mntEp, 2); // 4 × 0.50
    EXPECT_TRUE(l.interventions.empty());
    // the article's kind, unit and short label, its default tariff among two notwithstanding
    EXPECT_EQ(l.typeArt, "Biens");
    EXPECT_EQ(l.unite, "U");
    EXPECT_EQ(l.libCourt, "Filtre");
    l.qte = 6;
    TContratEdition::AppliquerQuantite(l);
    EXPECT_DOUBLE_EQ(l.mntEp, 3);

    // one free tariff: the price is 0 whatever its list price
    LigneContratEdition g = c.NouvelleLigne();
    g.typeRemise = QStringLiteral("P");
    g.remise = 10;
    EXPECT_EQ(c.AppliquerArticle(g, QStringLiteral("VIS")), std::nullopt);
    EXPECT_TRUE(g.gratuit);
    EXPECT_DOUBLE_EQ(g.pu, 0);
    EXPECT_EQ(g.typeRemise, "A");

    // an unknown code: refused on the code, the line as it was
    const LigneContratEdition avant = l;
    const Controle refus = c.AppliquerArticle(l, QStringLiteral("XXX"));
    ASSERT_TRUE(refus);
    EXPECT_EQ(refus->controle, ChampsContrat::ArtCode);
    EXPECT_TRUE(l == avant);

    // a personal service in hours: one intervention of the line's quantity, on the contract's date
    LigneContratEdition s = c.NouvelleLigne();
    s.qte = 3;
    ASSERT_EQ(c.AppliquerArticle(s, QStringLiteral("MEN")), std::nullopt);
    EXPECT_TRUE(s.servPers);
    EXPECT_EQ(s.unite, "HR");
    ASSERT_EQ(s.interventions.size(), 1u);
    EXPECT_EQ(s.interventions[0].intCode, "I01");
    EXPECT_DOUBLE_EQ(s.interventions[0].duree, 3);
    EXPECT_FALSE(s.interventions[0].mensuelle);
    EXPECT_EQ(s.interventions[0].fin, QDate(2025, 3, 4));
    // applied again (the code retyped), still one
    ASSERT_EQ(c.AppliquerArticle(s, QStringLiteral("MEN")), std::nullopt);
    EXPECT_EQ(s.interventions.size(), 1u);
}

// The minimum flat price of a tariff: asked only when above the line's amount; shared by the
// quantity, taken once, or left; a quantity of 0 cannot share it and takes the flat rate.
TEST(EditionContrat, TheMinimumFlatPriceChoices) {
    Edition f;
    LigneContratEdition base;
    base.appliquerForfait = true;
    base.prixForfait = 100;
    base.pu = 20;
    base.qte = 4;
    EXPECT_TRUE(TContratEdition::TarifMinimumAProposer(base)); // 80 < 100
    LigneContratEdition assez = base;
    assez.qte = 6;
    EXPECT_FALSE(TContratEdition::TarifMinimumAProposer(assez)); // 120
    assez.appliquerForfait = false;
    assez.qte = 1;
    EXPECT_FALSE(TContratEdition::TarifMinimumAProposer(assez));

    struct Cas {
        const char* nom;
        double qte;
        int choix;
        double qteApres, puApres;
        const char* unite;
    };
    const Cas cas[] = {
        {"partagé", 4, 0, 4, 25, "FORFAIT"},
        {"une fois", 4, 1, 1, 100, "FORFAIT"},
        {"laissé", 4, 2, 4, 20, "U"},
        {"quantité nulle", 0, 0, 1, 100, "FORFAIT"},
    };
    for (const Cas& x : cas) {
        SCOPED_TRACE(x.nom);
        LigneContratEdition l = base;
        l.unite = QStringLiteral("U");
        l.qte = x.qte;
        TContratEdition::AppliquerChoixTarif(l, x.choix);
        EXPECT_DOUBLE_EQ(l.qte, x.qteApres);
        EXPECT_DOUBLE_EQ(l.pu, x.puApres);
        EXPECT_TRUE(std::isfinite(l.pu));
        EXPECT_EQ(l.unite, x.unite);
    }
}

// The interventions of a personal-service line: each needs its worker, date and duration, and
// together they may not exceed the line's quantity.
TEST(EditionContrat, InterventionsAreCheckedAgainstTheLine) {
    Edition f;
    LigneContratEdition l;
    l.qte = 3;
    const InterventionContrat bonne{QStringLiteral("I01"), QDate(2025, 3, 1), QDate(2025, 3, 1), 0, 2, false};
    auto sans = [&](auto changer) {
        InterventionContrat i = bonne;
        changer(i);
        return i;
    };
    struct Cas {
        const char* nom;
        std::vector<InterventionContrat> is;
        QString texte; // empty: accepted
    };
    const Cas cas[] = {
        {"aucune",
         {},
         "La sélection d'un intervenant, de la date de la prestation et de sa durée sont obligatoires, "
         "veuillez vérifier votre saisie"},
        {"sans intervenant",
         {sans([](auto& i) { i.intCode.clear(); })},
         "La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie"},
        {"sans date",
         {sans([](auto& i) { i.fin = QDate(); })},
         "La date d'intervention est obligatoire, veuillez vérifier votre saisie"},
        {"sans durée",
         {sans([](auto& i) { i.duree = 0; })},
         "La durée de l'intervention est obligatoire, veuillez vérifier votre saisie"},
        {"au-delà de la quantité",
         {bonne, bonne},
         "La durée d'intervention saisie est incorrecte vis à vis de la quantité saisie dans la facture"},
        {"juste la quantité", {bonne, sans([](auto& i) { i.duree = 1; })}, {}},
    };
    for (const Cas& x : cas) {
        SCOPED_TRACE(x.nom);
        const Controle r = TContratEdition::ControleInterventions(l, x.is);
        EXPECT_EQ(r ? r->messages : QStringList(), x.texte.isEmpty() ? QStringList() : QStringList{x.texte});
    }
}

// A quote made into a contract from the sales editor (one procedure call) stores what the
// contract editor's road stores for the same quote and header: header, lines by position with
// their interventions, the quote's own fees. A failure in the middle leaves nothing, and a
// number typed and already held is refused the same way.
TEST(EditionContrat, AQuoteMadeIntoAContractInOneCallMatchesTheEditorsRoad) {
    Edition f;
    ExecuterSql(
        "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, ID_EXERCICE, DF_DATE, DF_REF, CLI_CODE, CLI_RAISOC, COD_CIV, "
        "CIVILITE, DF_TYPE_REMISE, DF_REMISE, DF_VALIDE) VALUES ('DV-1', 'DV', 1, '2025-01-05', 'Devis "
        "chaudière', 'CL001', 'Dupont et Fils', 'SARL', 0, 'P', 5, 'F')");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_QTE, ART_PU, DF_MNT_LIG, "
        "DF_REMISE, DF_TYPE_REMISE, TYPE_ART, ART_DESIGNATION, ART_DESIGNATION_TXT) VALUES ('DV-1', 'DV', 7, "
        "2, 'VIS', 2, 45, 90, 10, 'P', 'Services', 'Visite', 'Visite')");
    ExecuterSql(
        "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, ART_QTE, ART_PU, DF_MNT_LIG, "
        "DF_REMISE, DF_TYPE_REMISE, TYPE_ART, ART_DESIGNATION, ART_DESIGNATION_TXT, SERV_PERS, UNITE) VALUES "
        "('DV-1', 'DV', 3, 1, 'MEN', 3, 25, 75, 0, 'A', 'Services', 'Ménage', 'Ménage', 'T', 'HR')");
    ExecuterSql("INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, DATE_PRESTA, INT_DUREE, "
                "UNIT_J_H) VALUES ('DV-1', 'DV', 3, 'MEN', 'IN00001', '2025-01-20', 3, 0)");
    ExecuterSql(
        "INSERT INTO FACTOPT (DF_NUM, DF_TYPE, DF_FRAIS_PORT, DF_FRAIS_DOSSIER, DF_ESCOMPTE) VALUES ('DV-1', "
        "'DV', 0, 15, 0)");
    const TContratEdition::EnteteDevis entete{QString(), QStringLiteral("ENTR"), QStringLiteral("08"),
                                              QDate(2025, 3, 1)};
    auto contenu = [](const QString& num) {
        QStringList r;
        for (const char* sql :
             {"SELECT CLI_CODE || '|' || CLI_RAISOC || '|' || DF_REF || '|' || TYPE_CONTRAT || '|' || "
              "PERIODICITE_CONTRAT || '|' || CAST(DATE_DEBUT_CONTRAT AS DATE) || '|' || DF_TYPE_REMISE || "
              "'|' || "
              "CAST(DF_REMISE AS NUMERIC(9, 2)) || '|' || CAST(DF_MONTANT AS NUMERIC(12, 2)) || '|' || "
              "DF_VALIDE "
              "AS X FROM CONTRATS WHERE DF_NUM_CO = :N",
              "SELECT DF_LIG || '/' || DF_NB_LIG || ' ' || ART_CODE || ' ' || CAST(ART_QTE AS NUMERIC(9, 2)) "
              "|| ' x "
              "' || CAST(ART_PU AS NUMERIC(9, 2)) || ' ' || DF_TYPE_REMISE || CAST(DF_REMISE AS NUMERIC(9, "
              "2)) || "
              "' ' || COALESCE(SERV_PERS, 'F') || ' ' || ART_DESIGNATION_TXT AS X FROM LIGNE_CO WHERE "
              "DF_NUM_CO = "
              ":N ORDER BY DF_NB_LIG",
              "SELECT DF_LIG || ' ' || ART_CODE || ' ' || INT_CODE || ' ' || CAST(DATE_PRESTA AS DATE) || ' "
              "' || "
              "CAST(INT_DUREE AS NUMERIC(9, 2)) AS X FROM INTERVENTIONS WHERE DF_NUM = :N AND DF_TYPE = 'CO' "
              "ORDER BY "
              "DF_LIG",
              "SELECT CAST(DF_FRAIS_PORT AS NUMERIC(9, 2)) || ' ' || CAST(DF_FRAIS_DOSSIER AS NUMERIC(9, 2)) "
              "AS X "
              "FROM FACTOPT WHERE DF_NUM = :N AND DF_TYPE = 'CO'"}) {
            TSQuery q;
            q.SetSQL(QString::fromUtf8(sql));
            q.ParamByName(QStringLiteral("N")).SetAsString(num);
            q.Open();
            for (q.First(); !q.Eof(); q.Next())
                r << q.FieldByName(QStringLiteral("X")).AsString();
        }
        return r;
    };

    // the failure first: nothing stored, no number used
    ExecuterSql("CREATE EXCEPTION E_TEST 'panne'");
    ExecuterSql(
        "CREATE TRIGGER T_TEST FOR LIGNE_CO BEFORE INSERT AS BEGIN IF (NEW.DF_LIG = 2) THEN EXCEPTION "
        "E_TEST; END");
    const QString avant = Ecrit();
    EXPECT_THROW(TContratEdition::CreerDepuisDocument("DV", "DV-1", 1, entete, QString()), EDatabaseError);
    EXPECT_EQ(Ecrit(), avant);
    ExecuterSql("DROP TRIGGER T_TEST");

    const QString parProcedure = TContratEdition::CreerDepuisDocument("DV", "DV-1", 1, entete, QString());
    EXPECT_FALSE(parProcedure.isEmpty());
    EXPECT_NE(parProcedure, kNumTemporaire);

    TContratEdition c = TContratEdition::Nouveau();
    c.ReprendreDevis(QStringLiteral("DV-1"), QStringLiteral("DV"), entete);
    ASSERT_TRUE(c.Enregistrer(f.dialogues()));
    ASSERT_NE(c.entete.num, parProcedure);

    const QStringList attendu = contenu(c.entete.num);
    ASSERT_EQ(attendu.size(), 5) << attendu.join('\n').toStdString();
    EXPECT_EQ(contenu(parProcedure), attendu);
    EXPECT_EQ(attendu.at(1), "1/1 MEN 3.00 x 25.00 A0.00 T Ménage");
    EXPECT_EQ(attendu.at(2), "2/2 VIS 2.00 x 45.00 P10.00 F Visite");
    EXPECT_EQ(attendu.at(3), "1 MEN IN00001 2025-01-20 3.00");

    // a typed number already held by a contract: refused, nothing more stored
    const QString pris = Ecrit();
    EXPECT_THROW(TContratEdition::CreerDepuisDocument("DV", "DV-1", 1, entete, parProcedure), EDatabaseError);
    EXPECT_EQ(Ecrit(), pris);
}
