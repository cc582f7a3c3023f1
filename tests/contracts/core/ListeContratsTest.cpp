#include "ContratsFixture.h"

#include "contracts/core/MContrats.h"
#include "platform/data/Field.h"

namespace {

QStringList Numeros(TMdContrats& md) {
    QStringList r;
    for (md.TblContrats->First(); !md.TblContrats->Eof(); md.TblContrats->Next())
        r << md.TblContrats->FieldByName(QStringLiteral("DF_NUM_CO")).AsString();
    return r;
}

} // namespace

// The searches take what is typed literally (a quote, a wildcard), whatever the case; the entity
// filter keeps its entity's contracts, "TOUTES" all of them; newest number first.
TEST(ListeContrats, SearchesAndEntity) {
    Contrats f;
    for (const auto& [num, client, ref, entite] : std::initializer_list<std::tuple<const char*, const char*, const char*, const char*>>{
             {"CO-1", "O'Neil", "Jardin 50%", "Atelier Lune"},
             {"CO-2", "Oneil", "Jardin 50 ans", "Atelier Lune"},
             {"CO-3", "Martin", "Toiture", "Lune Sud"}}) {
        Contrats::contrat(QString::fromLatin1(num), "04", "04", QDate(2025, 1, 1));
        ExecuterSql("UPDATE CONTRATS SET CLI_RAISOC = :C, DF_REF = :R, ENTITE_RAISOC = :E WHERE DF_NUM_CO = :N",
                    {{"C", QString::fromLatin1(client)},
                     {"R", QString::fromLatin1(ref)},
                     {"E", QString::fromLatin1(entite)},
                     {"N", QString::fromLatin1(num)}});
    }
    TMdContrats md;
    struct Cas {
        QString numero, client, reference, entite;
        QStringList attendus;
    };
    const Cas cas[] = {
        {{}, {}, {}, {}, {"CO-3", "CO-2", "CO-1"}},
        {"co-", {}, {}, "TOUTES", {"CO-3", "CO-2", "CO-1"}},
        {{}, "o'n", {}, {}, {"CO-1"}},
        {{}, "ONEIL", {}, {}, {"CO-2"}},
        {{}, {}, "50%", {}, {"CO-1"}},
        {{}, {}, "jardin_", {}, {}},
        {{}, {}, {}, "Lune Sud", {"CO-3"}},
        {"2", "oneil", {}, "Atelier Lune", {"CO-2"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE((c.numero + '|' + c.client + '|' + c.reference + '|' + c.entite).toStdString());
        md.Filtrer(c.numero, c.client, c.reference, c.entite);
        EXPECT_EQ(Numeros(md), c.attendus);
    }
}

// The buttons of each state, and the refusals of the commands.
TEST(ListeContrats, StatesAndRefusals) {
    struct Etat {
        EtatContrat etat;
        bool modifierVisible, supprimer, valider, facturer, cloturer, autres;
    };
    const Etat etats[] = {
        {EtatContrat::Aucun, true, false, false, false, false, false},
        {EtatContrat::Brouillon, true, true, true, true, false, true},
        {EtatContrat::Valide, false, false, false, true, true, true},
        {EtatContrat::Clos, false, false, false, false, false, true},
    };
    for (const Etat& e : etats) {
        const BoutonsContrat b = EtatBoutonsContrat(e.etat);
        EXPECT_EQ(b.modifierVisible, e.modifierVisible);
        EXPECT_EQ(b.visualiser, !e.modifierVisible && e.etat != EtatContrat::Aucun);
        EXPECT_EQ(b.supprimer, e.supprimer);
        EXPECT_EQ(b.valider, e.valider);
        EXPECT_EQ(b.facturer, e.facturer);
        EXPECT_EQ(b.cloturer, e.cloturer);
        EXPECT_EQ(b.autres, e.autres);
    }
    EXPECT_EQ(LireEtatContrat("T", "T"), EtatContrat::Clos);
    EXPECT_EQ(LireEtatContrat("F", "F"), EtatContrat::Brouillon);

    Contrats f;
    Contrats::contrat("CO-1", "04", "04", QDate(2025, 1, 15));
    Contrats::contrat("CO-2", "04", "04", QDate(2025, 1, 15), {LigneContrat{100, 1}}, {}, "F");
    const QDate debut(2025, 1, 15);
    EXPECT_EQ(TMdContrats::ControleDateFin(QDate(), debut),
              "La date de fin de contrat est obligatoire, veuillez vérifier votre saisie");
    EXPECT_EQ(TMdContrats::ControleDateFin(debut.addDays(-1), debut),
              "La date de fin du contrat ne peut être antérieure à la date de début de contrat, veuillez vérifier "
              "votre saisie");
    EXPECT_TRUE(TMdContrats::ControleDateFin(debut, debut).isEmpty());
    EXPECT_EQ(TMdContrats::ControleNouveauNumero("  "),
              "Le nouveau numéro de contrat est <B> obigatoire </B>, veuillez vérifier votre saisie");
    for (const char* pris : {"CO-1", "CO-2"})
        EXPECT_EQ(TMdContrats::ControleNouveauNumero(QString::fromLatin1(pris)),
                  "Le numéro de contrat que vous avez saisi existe déjà, veuillez vérifier votre saisie");
    EXPECT_TRUE(TMdContrats::ControleNouveauNumero("CO-9").isEmpty());

    // never invoiced: no end proposed; invoiced: the end of its last term
    EXPECT_FALSE(TMdContrats::DateFinProposee("CO-1").isValid());
    ASSERT_FALSE(f.facturer("CO-1", OrigineFacturation::ListeFacturer).facture.isEmpty());
    EXPECT_EQ(TMdContrats::DateFinProposee("CO-1"), QDate(2025, 2, 14));
    EXPECT_TRUE(TMdContrats::Facture("CO-1"));

    const QString avant = ContenuTables({"CONTRATS", "LIGNE_CO"});
    try {
        TMdContrats::Supprimer("CO-1");
        ADD_FAILURE() << "a validated contract is deleted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.message(), "Vous ne pouvez pas supprimer un contrat validé ou clos");
    }
    EXPECT_EQ(ContenuTables({"CONTRATS", "LIGNE_CO"}), avant);

    // closed, copied: a draft under the next contract number
    TMdContrats::Cloturer("CO-1", QDate(2025, 6, 30));
    EXPECT_EQ(ValeurSql("SELECT DF_CLOS || DF_VALIDE FROM CONTRATS WHERE DF_NUM_CO = 'CO-1'").toString(), "TT");
    const QString copie = TMdContrats::Dupliquer("CO-1", {});
    EXPECT_EQ(copie, "CO-00003"); // after the counters of CO-1 and CO-2
    EXPECT_EQ(ValeurSql("SELECT DF_CLOS || DF_VALIDE FROM CONTRATS WHERE DF_NUM_CO = :N", {{"N", copie}}).toString(),
              "FF");
    TMdContrats::Supprimer("CO-2");
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CONTRATS WHERE DF_NUM_CO = 'CO-2'"), 0);
}
