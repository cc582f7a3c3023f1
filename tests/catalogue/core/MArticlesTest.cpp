#include "catalogue/core/MArticles.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Catalogue.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What the article editor would do: the code and stock quantity it holds, and where it was sent.
struct EditeurFactice : TEditeurArticle {
    QString code;
    double stockInitial = 0;
    int uniteInitiale = 0;
    QStringList montres; // "page/control"
    int resultatsAnnules = 0;
    QString CodeSaisi() const override { return code; }
    double QuantiteStockInitiale() const override { return stockInitial; }
    int UniteSAPInitiale() const override { return uniteInitiale; }
    void MontrerControle(const QString& page, const QString& controle) override {
        montres << page + QLatin1Char('/') + controle;
    }
    void AnnulerResultatModal() override { ++resultatsAnnules; }
    QList<bool> activiteActivee;
    void ActiverActiviteSAP(bool actif) override { activiteActivee << actif; }
};

struct FenetreTarifFactice : TFenetreTarif {
    QStringList focus;
    void FocusControle(const QString& controle) override { focus << controle; }
};

// The company's rates of 2025, in percent: social and income tax, chamber fees, of goods and of
// services, and the training contribution.
struct Taux {
    double cotB = 12, impB = 1, fcB = 0.5;
    double cotS = 21, impS = 2, fcS = 1;
    double cfp = 0.5;
    bool prevLib = true;
};

// The article data module on a real database holding the company's settings, its fiscal year
// 2025 (identifier 1) and the rates each case sets.
struct Catalogue {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    ScopedMember<int> exercice{WExercice, 1};
    std::unique_ptr<TMdArticles> md;
    EditeurFactice editeur;
    FenetreTarifFactice fenetreTarif;

    Catalogue() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2025-01-01', '2025-12-31', 'F', 'T', 'M')");
        taux(Taux{});
        ParamGene->SetTauxMarge(30);
        ParamGene->SetArtPuUnique(false);
        ParamGene->Set3Dec(false);
        md = std::make_unique<TMdArticles>();
        MessageSeam::clear();
    }
    static void taux(const Taux& t) {
        ExecuterSql(
            "UPDATE PERIODES SET BIENS_COTIS = :CB, BIENS_IMPOTS = :IB, TFC_BIENS_COTIS = :FB, "
            "SERV_COTIS = :CS, SERV_IMPOTS = :IS, TFC_SERV_COTIS = :FS WHERE ANNEE = 2025",
            {{"CB", t.cotB}, {"IB", t.impB}, {"FB", t.fcB}, {"CS", t.cotS}, {"IS", t.impS}, {"FS", t.fcS}});
        ExecuterSql(
            "UPDATE OR INSERT INTO CONT_FORM_PRO (ANNEE, TX_CONT_FORM) VALUES (2025, :T) MATCHING (ANNEE)",
            {{"T", t.cfp}});
        ExecuterSql("UPDATE ENTREPRISE SET ACCRE = 'F', ENT_DOM = 'F', PREV_LIB = :P",
                    {{"P", QString::fromLatin1(t.prevLib ? "T" : "F")}});
    }
    TDataSet& art() const { return *md->TblArticles; }
    TDataSet& tar() const { return *md->TblArtTarif; }
    static void set(TDataSet& ds, const char* nom, const QVariant& v) {
        ds.FieldByName(QString::fromLatin1(nom)).SetValue(v);
    }
    static double num(const TDataSet& ds, const char* nom) {
        return ds.FieldByName(QString::fromLatin1(nom)).AsFloat();
    }
    // A new article in the editor (the list empty), its tariffs open.
    void nouvelArticle(const QString& code, const char* type = "Biens", double prixAchat = 10) {
        md->Editeur = &editeur;
        editeur.code = code;
        md->OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :CODE"), {{QStringLiteral("CODE"), code}});
        art().Insert();
        set(art(), "TYPE_ART", QString::fromLatin1(type));
        set(art(), "ART_LIBCOURT", QStringLiteral("Lampe de bureau"));
        set(art(), "ART_PRIX_ACHAT", prixAchat);
        md->OuvrirTarifs();
    }
    void ajouterTarif(const char* libelle) {
        tar().Append();
        set(tar(), "ART_TAR_LIB", QString::fromLatin1(libelle));
        tar().Post();
    }
    // A saved goods article with one tariff, as the list opens it again.
    void articleEnregistre(const QString& code, double stockInitial = 0, bool gestionStock = true) {
        nouvelArticle(code);
        ajouterTarif("Public");
        set(art(), "ART_GESTION_STOCK", QString::fromLatin1(gestionStock ? "T" : "F"));
        editeur.stockInitial = stockInitial;
        md->AppliquerCodeArticle();
        md->Enregistrer();
        rouvrir(code);
    }
    void rouvrir(const QString& code) {
        md->OuvrirArticles(QStringLiteral(" Where A.ART_CODE = :CODE"), {{QStringLiteral("CODE"), code}});
        md->OuvrirTarifs();
    }
    static QString etat() {
        return ContenuTables(
            {QStringLiteral("ARTICLES"), QStringLiteral("ART_TARIF"), QStringLiteral("STOCK")});
    }
};

// The outputs of one of the three procedures, called as the module calls them.
QVariantMap appeler(const char* procedure, const QVariantMap& entrees) {
    TSStoredProc sp;
    sp.SetDatabaseName(MdBaseFactDev->DbFactDev().DatabaseName());
    sp.SetStoredProcName(QString::fromLatin1(procedure));
    sp.Prepare();
    for (auto it = entrees.cbegin(); it != entrees.cend(); ++it)
        sp.ParamByName(it.key()).SetValue(it.value());
    sp.ExecProc();
    QVariantMap sorties;
    for (int i = 0; i < sp.Params().Count(); ++i)
        if (sp.Params()[i].ParamType() == TParamType::ptOutput)
            sorties.insert(sp.Params()[i].Name(), sp.Params()[i].AsFloat());
    return sorties;
}

} // namespace

// --- the three tariff procedures

struct CasProcedure {
    const char* nom;
    const char* procedure;
    QVariantMap entrees;
    QVariantMap attendu;
};

TEST(ProceduresTarif, ElementsFromCostGrossPriceOrNetPriceAtTheYearsRates) {
    Catalogue c;
    const auto in = [](const char* biens, double eco, double cout,
                       std::initializer_list<std::pair<const char*, double>> autres) {
        QVariantMap m{{QStringLiteral("BIENS"), QString::fromLatin1(biens)},
                      {QStringLiteral("EXERCICE"), 1},
                      {QStringLiteral("MNT_ECO_PART"), eco},
                      {QStringLiteral("PRIX_UNIT"), cout}};
        for (const auto& [k, v] : autres)
            m.insert(QString::fromLatin1(k), v);
        return m;
    };
    const auto out = [](std::initializer_list<std::pair<const char*, double>> valeurs) {
        QVariantMap m;
        for (const auto& [k, v] : valeurs)
            m.insert(QString::fromLatin1(k), v);
        return m;
    };
    // Goods: 13 % social and income tax, 0.5 % chamber fees, 0.5 % training; services: 23 %, 1 %, 0.5 %.
    const CasProcedure cas[] = {
        {"goods from cost and margin", "ART_CALCUL_PRIX",
         in("T", 0, 100, {{"MARGE_BRUT", 50}, {"PX_BRUT", 999}}),
         out({{"PRIX_BRUT", 150},
              {"MARGE_BRUTE", 50},
              {"MNT_COTIS", 19.5},
              {"MNT_CONT_FORM", 0.75},
              {"MNT_FC_BIENS", 0.75},
              {"MNT_FC_SERV", 0},
              {"PRIX_NET", 129},
              {"MARGE_NETTE_EUROS", 29},
              {"MARGE_NETTE", 29.0 / 150 * 100}})},
        {"no cost: the gross price given, margin 0", "ART_CALCUL_PRIX",
         in("F", 0, 0, {{"MARGE_BRUT", 40}, {"PX_BRUT", 200}}),
         out({{"PRIX_BRUT", 200},
              {"MARGE_BRUTE", 0},
              {"MNT_COTIS", 46},
              {"MNT_CONT_FORM", 1},
              {"MNT_FC_BIENS", 0},
              {"MNT_FC_SERV", 2},
              {"PRIX_NET", 151},
              {"MARGE_NETTE_EUROS", 151},
              {"MARGE_NETTE", 75.5}})},
        {"eco-participation bears no margin nor contribution", "ART_CALCUL_PRIX",
         in("T", 2, 10, {{"MARGE_BRUT", 30}, {"PX_BRUT", 0}}),
         out({{"PRIX_BRUT", 15},
              {"MNT_COTIS", 1.69},
              {"MNT_CONT_FORM", 0.065},
              {"MNT_FC_BIENS", 0.065},
              {"PRIX_NET", 11.18},
              {"MARGE_NETTE_EUROS", 1.18},
              {"MARGE_NETTE", 1.18 / 15 * 100}})},
        {"margin from the gross price", "ART_CALCUL_MARGE", in("T", 0, 80, {{"PRIX_BRUT", 100}}),
         out({{"MARGE_BRUT", 25},
              {"MNT_COTIS", 13},
              {"MNT_CONT_FORM", 0.5},
              {"MNT_FC_BIENS", 0.5},
              {"PRIX_NET", 86},
              {"MARGE_NETTE_EUROS", 6},
              {"MARGE_NETTE", 6}})},
        {"margin without cost is 0", "ART_CALCUL_MARGE", in("F", 0, 0, {{"PRIX_BRUT", 100}}),
         out({{"MARGE_BRUT", 0}, {"PRIX_NET", 75.5}, {"MARGE_NETTE_EUROS", 75.5}, {"MARGE_NETTE", 75.5}})},
        {"gross price from the net price", "ART_MARGE_BRUTE", in("F", 0, 50, {{"PRIX_NET", 151}}),
         out({{"PRIX_BRUT", 200},
              {"MARGE_BRUT", 300},
              {"MNT_COTIS", 46},
              {"MNT_FC_SERV", 2},
              {"MARGE_NETTE_EUROS", 101},
              {"MARGE_NETTE", 50.5}})},
        {"gross price from the net price, eco-participation on top", "ART_MARGE_BRUTE",
         in("T", 2, 10, {{"PRIX_NET", 11.18}}),
         out({{"PRIX_BRUT", 15}, {"MARGE_BRUT", 30}, {"MNT_COTIS", 1.69}})},
    };
    for (const CasProcedure& k : cas) {
        SCOPED_TRACE(k.nom);
        const QVariantMap s = appeler(k.procedure, k.entrees);
        for (auto it = k.attendu.cbegin(); it != k.attendu.cend(); ++it)
            EXPECT_NEAR(s.value(it.key()).toDouble(), it.value().toDouble(), 1e-9) << it.key().toStdString();
    }
}

TEST(ProceduresTarif, IncomeTaxOnlyWithTheFlatRateOptionAndMissingRatesRefused) {
    Catalogue c;
    Taux t;
    t.prevLib = false;
    Catalogue::taux(t);
    const QVariantMap s = appeler("ART_CALCUL_PRIX", {{QStringLiteral("BIENS"), QStringLiteral("T")},
                                                      {QStringLiteral("EXERCICE"), 1},
                                                      {QStringLiteral("MARGE_BRUT"), 50.0},
                                                      {QStringLiteral("MNT_ECO_PART"), 0.0},
                                                      {QStringLiteral("PRIX_UNIT"), 100.0},
                                                      {QStringLiteral("PX_BRUT"), 0.0}});
    EXPECT_NEAR(s.value(QStringLiteral("MNT_COTIS")).toDouble(), 18, 1e-9);

    // A fiscal year whose rates were never given stops the computation with its message.
    ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                "VALUES (2, '2199-01-01', '2199-12-31', 'F', 'F', 'M')");
    try {
        appeler("ART_CALCUL_PRIX", {{QStringLiteral("BIENS"), QStringLiteral("T")},
                                    {QStringLiteral("EXERCICE"), 2},
                                    {QStringLiteral("MARGE_BRUT"), 0.0},
                                    {QStringLiteral("MNT_ECO_PART"), 0.0},
                                    {QStringLiteral("PRIX_UNIT"), 0.0},
                                    {QStringLiteral("PX_BRUT"), 10.0}});
        ADD_FAILURE() << "computed without rates";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ne sont pas renseignés"))) << e.what();
    }
}

// --- the module's computations and roundings

TEST(TarifArticle, NewTariffArrivesComputedAndNumberedAfterTheDatabasesHighest) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("LAMPE"));
    ExecuterSql("UPDATE ART_TARIF SET ART_TAR_ID = 7 WHERE ART_CODE = 'LAMPE'");
    c.rouvrir(QStringLiteral("LAMPE"));
    c.art().Edit();
    c.tar().Append();
    // Bought 10, general margin 30: gross 13, contributions 1.69 + 0.065 + 0.065 = 1.82, net 11.18;
    // the cent the roundings add goes off the social contributions, so that the figures add up.
    EXPECT_EQ(c.tar().FieldByName(QStringLiteral("ART_TAR_ID")).AsInteger(), 8);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "PRIX_REVIENT"), 10);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), 13);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CHARGES_SOC"), 1.68);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CONT_FORM"), 0.07);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_FRAIS_CHAMBRE"), 0.07);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CHARGES"), 1.82);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_VENTE"), 11.18);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MARGE_NET_EUROS"), 1.18);
}

struct CasArrondi {
    const char* nom;
    Taux taux;
    bool troisDecimales;
    double prixBrut;
    double cotis, contForm, chambre, charges, prixNet;
};

TEST(TarifArticle, ContributionsToTheCentAddUpToTheNetPrice) {
    const auto services = [](double cot, double cfp, double fc) {
        Taux t;
        t.cotS = cot;
        t.impS = 0;
        t.fcS = fc;
        t.cfp = cfp;
        return t;
    };
    const CasArrondi cas[] = {
        {"12.5 stays 12.5", services(25, 0, 0), false, 50, 12.5, 0, 0, 12.5, 37.5},
        {"13.4 stays 13.4", services(25, 0, 0), false, 53.6, 13.4, 0, 0, 13.4, 40.2},
        {"0.5 stays 0.5", services(25, 0, 0), false, 2, 0.5, 0, 0, 0.5, 1.5},
        {"the three", services(25, 1, 1), false, 50, 12.5, 0.5, 0.5, 13.5, 36.5},
        {"the roundings' cent", services(13, 0.5, 0.5), false, 13, 1.68, 0.07, 0.07, 1.82, 11.18},
        {"net price at 3 decimals", services(0, 0, 0), true, 12.3456, 0, 0, 0, 0, 12.346},
        {"net price at 2 decimals", services(0, 0, 0), false, 12.3456, 0, 0, 0, 0, 12.35},
    };
    for (const CasArrondi& k : cas) {
        SCOPED_TRACE(k.nom);
        Catalogue c;
        Catalogue::taux(k.taux);
        ParamGene->Set3Dec(k.troisDecimales);
        c.nouvelArticle(QStringLiteral("PRESTA"), "Services", 0);
        c.tar().Append();
        Catalogue::set(c.tar(), "ART_PRIX_BRUT", k.prixBrut);
        EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), k.prixBrut);
        EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CHARGES_SOC"), k.cotis);
        EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CONT_FORM"), k.contForm);
        EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_FRAIS_CHAMBRE"), k.chambre);
        EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CHARGES"), k.charges);
        EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_VENTE"), k.prixNet);
        // gross − contributions = net, to the cent
        EXPECT_NEAR(k.prixBrut - k.charges, k.prixNet, 0.0051);
    }
}

TEST(TarifArticle, EachFieldSetRecomputesTheOthersAndNeverItself) {
    Catalogue c;
    c.nouvelArticle(QStringLiteral("LAMPE"));
    c.tar().Append();
    // The net price typed gives the gross price and margin, and stays as typed.
    Catalogue::set(c.tar(), "ART_PRIX_VENTE", 86.0);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_VENTE"), 86);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), 100);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_MARGE_BRUT"), 900);
    // The margin typed gives the gross price from the cost.
    Catalogue::set(c.tar(), "ART_MARGE_BRUT", 50.0);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), 15);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_MARGE_BRUT"), 50);
    // A cost of 0 sends a margin of 0: the gross price stays, the margin becomes 0.
    Catalogue::set(c.tar(), "PRIX_REVIENT", 0.0);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), 15);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_MARGE_BRUT"), 0);
    // A procedure error reaches the caller, the handlers are back for the next value.
    ExecuterSql("DELETE FROM CONT_FORM_PRO WHERE ANNEE = 2025");
    EXPECT_THROW(Catalogue::set(c.tar(), "ART_PRIX_BRUT", 20.0), EDatabaseError);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), 20);
    Catalogue::taux(Taux{});
    Catalogue::set(c.tar(), "ART_PRIX_BRUT", 100.0);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_VENTE"), 86);
}

TEST(TarifArticle, PurchasePriceRecomputesEveryTariffAndOnePriceSettingCopiesIt) {
    for (const bool prixUnique : {false, true}) {
        SCOPED_TRACE(prixUnique ? "one price per article" : "one cost per tariff");
        Catalogue c;
        ParamGene->SetArtPuUnique(prixUnique);
        c.nouvelArticle(QStringLiteral("LAMPE"));
        for (const char* lib : {"Public", "Pro", "Gros"})
            c.ajouterTarif(lib);
        Catalogue::set(c.art(), "ART_PRIX_ACHAT", 20.0);
        int lignes = 0;
        for (c.tar().First(); !c.tar().Eof(); c.tar().Next(), ++lignes) {
            EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "PRIX_REVIENT"), prixUnique ? 20 : 10);
            EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), prixUnique ? 26 : 13);
        }
        EXPECT_EQ(lignes, 3);
    }
}

TEST(TarifArticle, TypeChangeInTheEditorBothWays) {
    Catalogue c;
    ExecuterSql("INSERT INTO ECO_PART (CODE, LIBELLE, MONTANT) VALUES ('LAMPE', 'Lampes', 2)");
    c.nouvelArticle(QStringLiteral("LAMPE"));
    Catalogue::set(c.art(), "ECO_PART", QStringLiteral("LAMPE"));
    Catalogue::set(c.art(), "ART_GESTION_STOCK", QStringLiteral("T"));
    Catalogue::set(c.art(), "ART_STOCK_LIMITE", 4.0);
    c.ajouterTarif("Public");
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), 15);

    Catalogue::set(c.art(), "TYPE_ART", QStringLiteral("Services"));
    EXPECT_EQ(c.art().FieldByName(QStringLiteral("ECO_PART")).AsString(), QStringLiteral("AUCUN"));
    EXPECT_EQ(c.art().FieldByName(QStringLiteral("ART_GESTION_STOCK")).AsString(), QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(Catalogue::num(c.art(), "ART_STOCK_LIMITE"), 0);
    // Recomputed as a service without the eco-participation: 23 % + 1 % + 0.5 % on 13, net
    // 9.815 rounded to 9.82: contributions 3.18, of which 0.13 and 0.07.
    c.tar().First();
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_BRUT"), 13);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CHARGES_SOC"), 2.98);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "MNT_CHARGES"), 3.18);
    EXPECT_DOUBLE_EQ(Catalogue::num(c.tar(), "ART_PRIX_VENTE"), 9.82);

    Catalogue::set(c.art(), "SERV_PERS", QStringLiteral("T"));
    Catalogue::set(c.art(), "INT_CODE", QStringLiteral("INT1"));
    Catalogue::set(c.art(), "TYPE_ART", QStringLiteral("Biens"));
    EXPECT_EQ(c.art().FieldByName(QStringLiteral("SERV_PERS")).AsString(), QStringLiteral("F"));
    EXPECT_EQ(c.art().FieldByName(QStringLiteral("INT_CODE")).AsString(), QString());

    // Without the editor a type change is only a value.
    Catalogue::set(c.art(), "ECO_PART", QStringLiteral("LAMPE"));
    c.md->Editeur = nullptr;
    Catalogue::set(c.art(), "TYPE_ART", QStringLiteral("Services"));
    EXPECT_EQ(c.art().FieldByName(QStringLiteral("ECO_PART")).AsString(), QStringLiteral("LAMPE"));
    EXPECT_EQ(c.art().FieldByName(QStringLiteral("SERV_PERS")).AsString(), QStringLiteral("F"));
}

TEST(NouvelArticle, TypeByTheCompanysActivityCode) {
    const struct {
        int activite;
        const char* type;
    } cas[] = {{0, "Biens"}, {3, "Services"}, {1, ""}, {99, ""}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.activite);
        Catalogue c;
        ParamEnt->SetActivite(k.activite);
        c.md->OuvrirArticles(QStringLiteral(" Where 1 = 0"));
        c.art().Insert();
        EXPECT_EQ(c.art().FieldByName(QStringLiteral("TYPE_ART")).AsString(), QString::fromLatin1(k.type));
        EXPECT_EQ(c.art().FieldByName(QStringLiteral("ART_CODE")).AsString(), QStringLiteral("TEMPO_9999"));
        EXPECT_EQ(c.art().FieldByName(QStringLiteral("INT_CODE")).AsString(), QStringLiteral(" "));
        EXPECT_EQ(c.art().FieldByName(QStringLiteral("UNIT_J_H")).AsInteger(), -1);
    }
}

// --- personal-services codes

TEST(CodesSAP, NatureFillsItsOnlyActivityActivityFillsItsNatureUnknownCodesRefused) {
    Catalogue c;
    // The reference table of natures and activities, with codes of this test's own.
    ExecuterSql(
        "EXECUTE BLOCK AS BEGIN IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
        "'SAP_ACTIVITES')) THEN EXECUTE STATEMENT 'CREATE TABLE SAP_ACTIVITES (ACTIVITE VARCHAR(7), "
        "CODE_REF_NATURE VARCHAR(3))'; END");
    for (const auto& [nature, activite] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Z91", "ZA1"}, {"Z92", "ZB1"}, {"Z92", "ZB2"}, {"Z93", ""}})
        ExecuterSql("INSERT INTO SAP_ACTIVITES (CODE_REF_NATURE, ACTIVITE) VALUES (:N, :A)",
                    {{"N", QString::fromLatin1(nature)}, {"A", QString::fromLatin1(activite)}});
    EXPECT_EQ(c.md->ChargerActiviteSAP(QStringLiteral("Z91")), std::optional<QString>(QStringLiteral("ZA1")));
    EXPECT_EQ(c.md->ChargerActiviteSAP(QStringLiteral("Z92")), std::nullopt);
    EXPECT_EQ(c.md->ChargerActiviteSAP(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(c.md->ChargerActiviteSAP(QStringLiteral("Z00")), std::nullopt);

    c.nouvelArticle(QStringLiteral("AIDE"), "Services", 0);
    const auto valeur = [&c](const char* nom) {
        return c.art().FieldByName(QString::fromLatin1(nom)).AsString();
    };
    Catalogue::set(c.art(), "SAP_CODE_NATURE", QStringLiteral("Z91"));
    EXPECT_EQ(valeur("SAP_CODE_ACTIVITE"), QStringLiteral("ZA1"));
    EXPECT_EQ(c.editeur.activiteActivee, QList<bool>{false});
    // Several activities: the one chosen stays.
    Catalogue::set(c.art(), "SAP_CODE_NATURE", QStringLiteral("Z92"));
    EXPECT_EQ(valeur("SAP_CODE_ACTIVITE"), QStringLiteral("ZA1"));
    // A nature without activity clears it.
    Catalogue::set(c.art(), "SAP_CODE_NATURE", QStringLiteral("Z93"));
    EXPECT_EQ(valeur("SAP_CODE_ACTIVITE"), QString());

    MessageSeam::clear();
    EXPECT_THROW(Catalogue::set(c.art(), "SAP_CODE_NATURE", QStringLiteral("Z99")), EAbort);
    EXPECT_EQ(valeur("SAP_CODE_NATURE"), QStringLiteral("Z93"));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Le code nature n'existe pas dans le référentiel des Services à la "
                                         "Personne, veuillez vérifier votre saisie")});
    EXPECT_EQ(c.editeur.montres, QStringList{kPageServPers + "/" + kEdCodeNature});

    // The activity typed finds its nature.
    Catalogue::set(c.art(), "SAP_CODE_ACTIVITE", QStringLiteral("ZB2"));
    EXPECT_EQ(valeur("SAP_CODE_NATURE"), QStringLiteral("Z92"));
    MessageSeam::clear();
    Catalogue::set(c.art(), "SAP_CODE_ACTIVITE", QStringLiteral("ZZZ"));
    EXPECT_EQ(valeur("SAP_CODE_ACTIVITE"), QStringLiteral("ZZZ"));
    EXPECT_EQ(valeur("SAP_CODE_NATURE"), QString());
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{QStringLiteral("Le code activité n'existe pas dans le référentiel des Services à la "
                                   "Personne, veuillez vérifier votre saisie")});
}

// --- the checks

struct CasControle {
    const char* nom;
    std::function<void(Catalogue&)> saisie;
    QString message;
    QString page;
    QString controle;
};

TEST(ControleArticle, EachRefusalWithItsTextPageAndControl) {
    const QString requis = QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire");
    const auto servPers = [](Catalogue& c) {
        Catalogue::set(c.art(), "TYPE_ART", QStringLiteral("Services"));
        Catalogue::set(c.art(), "SERV_PERS", QStringLiteral("T"));
        Catalogue::set(c.art(), "INT_CODE", QStringLiteral("INT1"));
        Catalogue::set(c.art(), "UNIT_J_H", 0);
        Catalogue::set(c.art(), "SAP_API_TIERS", QStringLiteral("F"));
    };
    const CasControle cas[] = {
        {"code", [](Catalogue& c) { c.editeur.code = QStringLiteral("  "); },
         QStringLiteral("Le champ \"<B> Code Article </B>\" est obligatoire"), kPageGeneral, kEdCodeArticle},
        {"code already taken",
         [](Catalogue& c) {
             ExecuterSql("INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT) VALUES ('A/1', 'Autre')");
             c.editeur.code = QStringLiteral("A/1");
         },
         QStringLiteral("L'article saisi existe déjà, veuillez vérifier votre saisie"), kPageGeneral,
         kEdCodeArticle},
        {"short label", [](Catalogue& c) { Catalogue::set(c.art(), "ART_LIBCOURT", QStringLiteral(" ")); },
         requis.arg(QStringLiteral("Libellé de l'article")), kPageGeneral, kEdLibCourt},
        {"designation", [](Catalogue& c) { Catalogue::set(c.art(), "ART_DESIGNATION", QString()); },
         requis.arg(QStringLiteral("ART_DESIGNATION")), kPageGeneral, kEdDesignation},
        {"type", [](Catalogue& c) { Catalogue::set(c.art(), "TYPE_ART", QString()); },
         requis.arg(QStringLiteral("Type de l'article")), kPageGeneral, kCbTypeArt},
        {"worker",
         [&](Catalogue& c) {
             servPers(c);
             Catalogue::set(c.art(), "INT_CODE", QStringLiteral(" "));
         },
         requis.arg(QStringLiteral("Intervenant Services à la Personne ")), kPageServPers, kCbIntervenant},
        {"unit",
         [&](Catalogue& c) {
             servPers(c);
             Catalogue::set(c.art(), "UNIT_J_H", -1);
         },
         QStringLiteral("Vous devez sélectionner l'unité pour cette prestation (Heure, Journée ou forfait)"),
         kPageServPers, kRgUniteSAP},
        {"hours of the flat rate",
         [&](Catalogue& c) {
             servPers(c);
             Catalogue::set(c.art(), "UNIT_J_H", 2);
         },
         QStringLiteral("Vous devez renseigner l'équivalent en heure(s) du forfait"), kPageServPers,
         kEdNbHeuresForfait},
        {"unit of a service already invoiced",
         [&](Catalogue& c) {
             servPers(c);
             ExecuterSql("INSERT INTO INTERVENTIONS (ID, ART_CODE, DF_NUM, DF_TYPE, DF_LIG) "
                         "VALUES (1, 'ART1', 'FA1', 'FA', 1)");
             c.editeur.uniteInitiale = 1;
         },
         QStringLiteral(
             "Cette prestation est déjà utilisée dans des factures, la modification des données "
             "relative au paramétrage des services à la personne (unité de la prestation) n'est pas "
             "autorisée. Veuillez créer une nouvelle prestation"),
         kPageServPers, kRgUniteSAP},
        {"nature code",
         [&](Catalogue& c) {
             servPers(c);
             Catalogue::set(c.art(), "SAP_API_TIERS", QStringLiteral("T"));
         },
         requis.arg(QStringLiteral("Code Nature Service à la personne")), kPageServPers, kEdCodeNature},
        {"no tariff", [](Catalogue&) {}, QStringLiteral("Vous devez renseigner au moins un tarif"),
         kPageTarifs, QString()},
    };
    for (const CasControle& k : cas) {
        SCOPED_TRACE(k.nom);
        Catalogue c;
        ExecuterSql("UPDATE SERV_PERS SET SP_AGR_SIMPLE = 'F', SP_AGR_QUALITE = 'F'");
        c.nouvelArticle(QStringLiteral("ART1"));
        Catalogue::set(c.art(), "ART_DESIGNATION", QStringLiteral("Lampe"));
        k.saisie(c);
        const QString avant = Catalogue::etat();
        MessageSeam::clear();
        EXPECT_THROW(c.md->Enregistrer(), EAbort);
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{k.message});
        EXPECT_EQ(c.editeur.montres, QStringList{k.page + QLatin1Char('/') + k.controle});
        EXPECT_EQ(c.art().State(), TDataSetState::dsInsert);
        EXPECT_EQ(Catalogue::etat(), avant);
    }
}

TEST(ControleArticle, NoTariffResetsTheModalResultOnlyWhenInvoiceable) {
    Catalogue c;
    c.nouvelArticle(QStringLiteral("ART1"));
    c.md->AppliquerCodeArticle();
    EXPECT_THROW(c.md->Enregistrer(), EAbort);
    EXPECT_EQ(c.editeur.resultatsAnnules, 1);
    Catalogue::set(c.art(), "ART_FACTURABLE", QStringLiteral("F"));
    c.md->Enregistrer();
    EXPECT_EQ(
        ValeurSql(QStringLiteral("SELECT ART_LIBCOURT FROM ARTICLES WHERE ART_CODE = 'ART1'")).toString(),
        QStringLiteral("Lampe de bureau"));
}

TEST(ControleArticle, QuestionsAnsweredNoStopOnTheirPageYesGoOn) {
    const struct {
        const char* nom;
        std::function<void(Catalogue&)> saisie;
        QString question;
        QString montre;
    } cas[] = {
        {"goods without purchase price",
         [](Catalogue& c) {
             ParamGene->SetArtPuUnique(true);
             Catalogue::set(c.art(), "ART_PRIX_ACHAT", 0.0);
         },
         QStringLiteral("Le prix d'achat pour cet article n'est pas renseigné"),
         kPageGeneral + "/" + kEdPrixAchat},
        {"service not declared as personal service",
         [](Catalogue& c) {
             ExecuterSql("UPDATE SERV_PERS SET SP_AGR_SIMPLE = 'T'");
             Catalogue::set(c.art(), "TYPE_ART", QStringLiteral("Services"));
         },
         QStringLiteral("Vous êtes déclaré(e) en Service à la Personne, mais vous n'avez pas déclaré cette "
                        "prestation en Service à la Personne"),
         kPageServPers + "/" + kChkServPers},
    };
    for (const auto& k : cas) {
        for (const bool oui : {false, true}) {
            SCOPED_TRACE(std::string(k.nom) + (oui ? ", yes" : ", no"));
            Catalogue c;
            c.nouvelArticle(QStringLiteral("ART1"));
            c.ajouterTarif("Public");
            k.saisie(c);
            c.md->AppliquerCodeArticle();
            MessageSeam::clear();
            MessageSeam::queueAnswer(oui);
            if (oui) {
                c.md->Enregistrer();
                EXPECT_TRUE(c.editeur.montres.isEmpty());
            } else {
                EXPECT_THROW(c.md->Enregistrer(), EAbort);
                EXPECT_EQ(c.editeur.montres, QStringList{k.montre});
            }
            EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk, k.question));
            EXPECT_EQ(
                ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'ART1'")).toInt(),
                oui ? 1 : 0);
        }
    }
}

TEST(ControleTarif, LabelFlatPriceAndNegativeNetMargin) {
    Catalogue c;
    c.nouvelArticle(QStringLiteral("ART1"));
    c.md->FenetreTarif = &c.fenetreTarif;
    c.tar().Append();
    MessageSeam::clear();
    EXPECT_THROW(c.tar().Post(), EAbort);
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("Le champ \"<B>Libellé Tarif</B>\" est obligatoire")});

    Catalogue::set(c.tar(), "ART_TAR_LIB", QStringLiteral("Public"));
    Catalogue::set(c.tar(), "ART_PRIX_BRUT", 100.0);
    Catalogue::set(c.tar(), "APPLIQUER_FORFAIT", QStringLiteral("T"));
    Catalogue::set(c.tar(), "ART_PRIX_FORFAIT", 120.0);
    MessageSeam::clear();
    EXPECT_THROW(c.tar().Post(), EAbort);
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{QStringLiteral("Le tarif forfaitaire ne peut être supérieur au prix de vente ,veuillez "
                                   "vérifier votre saisie")});
    EXPECT_EQ(c.fenetreTarif.focus, (QStringList{kEdLibTarif, kEdPrixForfait}));

    // A net price of 9 for a cost of 10: the user confirms or goes back to the price.
    Catalogue::set(c.tar(), "APPLIQUER_FORFAIT", QStringLiteral("F"));
    Catalogue::set(c.tar(), "ART_PRIX_VENTE", 9.0);
    MessageSeam::clear();
    MessageSeam::queueAnswer(false);
    EXPECT_THROW(c.tar().Post(), EAbort);
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk,
                              QStringLiteral("ATTENTION la marge nette calculée est négative")));
    EXPECT_EQ(c.editeur.montres, QStringList{kPageGeneral + "/" + kEdPrixAchat});
    MessageSeam::queueAnswer(true);
    c.tar().Post();
    EXPECT_EQ(c.tar().State(), TDataSetState::dsBrowse);
    EXPECT_EQ(c.art().State(), TDataSetState::dsInsert);
}

// --- stock initialisation and the save

TEST(StockInitialisation, OneRowOnceAtTheRunningLevel) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("LAMPE"), 5);
    const auto lignes = [] {
        return ValeurSql(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE ART_CODE = 'LAMPE' AND TYPE_MAJ = "
                                        "'Initialisation Stock' AND TYPE_STOCK = 'Entree'"))
            .toInt();
    };
    EXPECT_EQ(lignes(), 1);
    EXPECT_DOUBLE_EQ(
        ValeurSql(QStringLiteral("SELECT SUIVI_STOCK FROM STOCK WHERE ART_CODE = 'LAMPE'")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(
        ValeurSql(QStringLiteral("SELECT STOCK_QTE FROM STOCK WHERE ART_CODE = 'LAMPE'")).toDouble(), 5);
    EXPECT_DOUBLE_EQ(
        ValeurSql(QStringLiteral("SELECT PRIX_UNIT FROM STOCK WHERE ART_CODE = 'LAMPE'")).toDouble(), 10);

    // Saved again with any quantity: nothing more.
    c.art().Edit();
    c.editeur.stockInitial = 12;
    c.md->Enregistrer();
    EXPECT_EQ(lignes(), 1);
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM STOCK")).toInt(), 1);
}

TEST(StockInitialisation, AfterThreeReceivedTheInitialFiveGivesLevelEight) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("LAMPE"), 0);
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM STOCK")).toInt(), 0);
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, TYPE_MAJ, SUIVI_STOCK, DF_NUM) "
                "VALUES ('LAMPE', 'Entree', 3, 'Réception commande', 3, 'CF1')");
    c.art().Edit();
    c.editeur.stockInitial = 5;
    c.md->Enregistrer();
    EXPECT_DOUBLE_EQ(
        ValeurSql(QStringLiteral("SELECT SUIVI_STOCK FROM STOCK WHERE TYPE_MAJ = 'Initialisation "
                                 "Stock'"))
            .toDouble(),
        8);
    EXPECT_EQ(c.md->StockArticle(QStringLiteral("LAMPE")).stock, 8);
}

TEST(EnregistrementArticle, ArticleTariffsAndStockInOneTransaction) {
    Catalogue c;
    c.nouvelArticle(QStringLiteral("LAMPE"));
    c.ajouterTarif("Public");
    c.ajouterTarif("Pro");
    Catalogue::set(c.art(), "ART_GESTION_STOCK", QStringLiteral("T"));
    c.editeur.stockInitial = 5;
    c.md->AppliquerCodeArticle();
    // The second tariff's write fails on the server: nothing at all is written.
    ExecuterSql("CREATE EXCEPTION TST_TARIF_REFUSE 'tarif refusé'");
    ExecuterSql("CREATE TRIGGER TST_REFUS_TARIF FOR ART_TARIF BEFORE INSERT AS BEGIN "
                "IF (NEW.ART_TAR_ID = 2) THEN EXCEPTION TST_TARIF_REFUSE; END");
    const QString avant = Catalogue::etat();
    EXPECT_ANY_THROW(c.md->Enregistrer());
    EXPECT_EQ(Catalogue::etat(), avant);
    EXPECT_TRUE(c.art().UpdatesPending());
    EXPECT_TRUE(c.tar().UpdatesPending());

    // Once the server accepts, the same pending changes are written, once.
    ExecuterSql("DROP TRIGGER TST_REFUS_TARIF");
    c.md->Enregistrer();
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'LAMPE'")).toInt(), 1);
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'LAMPE'")).toInt(),
              2);
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE ART_CODE = 'LAMPE'")).toInt(), 1);
    EXPECT_EQ(
        ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'TEMPO_9999'")).toInt(), 0);
}

TEST(EnregistrementArticle, CodeChangeWritesThroughTheOldCode) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("LAMPE"));
    c.art().Edit();
    c.editeur.code = QStringLiteral("LAMPE2");
    c.md->AppliquerCodeArticle();
    c.md->Enregistrer();
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT LIST(ART_CODE) FROM ARTICLES")).toString(),
              QStringLiteral("LAMPE2"));
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT LIST(ART_CODE) FROM ART_TARIF")).toString(),
              QStringLiteral("LAMPE2"));
}

TEST(EnregistrementArticle, CodeChangedToATakenCodeIsToldAndWritesNothing) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("A/1"));
    c.articleEnregistre(QStringLiteral("LAMPE"));
    const QString avant = Catalogue::etat();
    c.art().Edit();
    c.editeur.code = QStringLiteral("A/1");
    c.md->AppliquerCodeArticle();
    MessageSeam::clear();
    EXPECT_ANY_THROW(c.md->Enregistrer());
    EXPECT_TRUE(shownContains(MessageSeam::Kind::Standard,
                              QStringLiteral("le code saisi existe déjà\n\nART_CODE : A/1")));
    EXPECT_EQ(Catalogue::etat(), avant);
}

// --- the sales statistics' work tables

TEST(ArticlesDetail, SoldLinesOfValidatedInvoicesCreditNotesNegativeAllArticlesAtOnce) {
    Catalogue c;
    const struct {
        const char* num;
        const char* type;
        const char* date;
        const char* valide;
        const char* annulee;
    } pieces[] = {{"FA1", "FA", "2025-03-10", "T", "F"}, {"AV1", "AV", "2025-03-20", "T", "F"},
                  {"FA2", "FA", "2025-05-02", "T", "F"}, {"FA3", "FA", "2025-05-03", "F", "F"},
                  {"FA4", "FA", "2025-05-04", "T", "T"}, {"BC1", "BC", "2025-05-05", "T", "F"},
                  {"FA5", "FA", "2024-05-05", "T", "F"}};
    for (const auto& p : pieces) {
        ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, DF_VALIDE, DF_ANNULEE, CLI_CODE) "
                    "VALUES (:N, :T, :D, :V, :A, 'C1')",
                    {{"N", QString::fromLatin1(p.num)},
                     {"T", QString::fromLatin1(p.type)},
                     {"D", QDate::fromString(QString::fromLatin1(p.date), Qt::ISODate)},
                     {"V", QString::fromLatin1(p.valide)},
                     {"A", QString::fromLatin1(p.annulee)}});
        for (const char* art : {"VIS", "ECROU"})
            ExecuterSql(
                "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_QTE, ART_PU, DF_MNT_LIG) "
                "VALUES (:N, :T, :L, :A, 2, 5, 10)",
                {{"N", QString::fromLatin1(p.num)},
                 {"T", QString::fromLatin1(p.type)},
                 {"L", art[0] == 'V' ? 1 : 2},
                 {"A", QString::fromLatin1(art)}});
    }
    Bdd::ARTICLES_DETAIL({.ART_CODE = QStringLiteral("VIS")});
    EXPECT_EQ(
        ValeurSql(QStringLiteral("SELECT LIST(DF_NUM || ':' || CAST(ART_QTE AS INTEGER), ' ') FROM (SELECT * "
                                 "FROM ARTICLE_DETAIL ORDER BY DF_DATE)"))
            .toString(),
        QStringLiteral("FA5:2 FA1:2 AV1:-2 FA2:2"));
    // The empty code fills every article in one call, the same rows as one call per article.
    Bdd::ARTICLES_DETAIL({.ART_CODE = QStringLiteral("ECROU")});
    const QString parArticle = ContenuTables({QStringLiteral("ARTICLE_DETAIL")});
    Bdd::ARTICLES_DETAIL({.ART_CODE = QString()});
    EXPECT_EQ(ContenuTables({QStringLiteral("ARTICLE_DETAIL")}), parArticle);

    Bdd::ARTICLES_VENTES_ANNUELLES({.ANNEE_CALCUL = 2025});
    EXPECT_EQ(ValeurSql(QStringLiteral(
                            "SELECT LIST(ART_CODE || ':' || MOIS || ':' || CAST(QTE AS INTEGER) || ':' || "
                            "CAST(SOMME AS INTEGER), ' ') FROM (SELECT * FROM TMP_ARTICLES ORDER BY "
                            "ART_CODE, MOIS)"))
                  .toString(),
              QStringLiteral("ECROU:3:0:0 ECROU:5:2:10 VIS:3:0:0 VIS:5:2:10"));
}

// --- list operations

TEST(SuppressionArticle, RefusedWhenUsedInAnInvoiceItsOwnInitialisationDoesNotCount) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("LAMPE"), 5);
    c.articleEnregistre(QStringLiteral("VENDUE"));
    ExecuterSql("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_VALIDE) VALUES ('FA1', 'FA', 'T')");
    ExecuterSql("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_QTE) VALUES ('FA1', 'FA', 1, "
                "'VENDUE', 1)");
    MessageSeam::clear();
    EXPECT_FALSE(c.md->SupprimerArticle(QStringLiteral("VENDUE")));
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{QStringLiteral("Cet article est utilisé dans l'application (Factures - Devis - Bon de "
                                   "commande - Avoirs), <B>suppression impossible</B>")});
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'VENDUE'")).toInt(),
              1);

    EXPECT_TRUE(c.md->SupprimerArticle(QStringLiteral("LAMPE")));
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM STOCK")).toInt(), 0);
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = 'LAMPE'")).toInt(), 0);
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'LAMPE'")).toInt(),
              0);
}

TEST(DuplicationArticle, ArticleAndTariffsWithoutStockNorPictureTakenCodeRefused) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("A/1"), 5);
    ExecuterSql("UPDATE ARTICLES SET ART_CHEM_IMAGE = 'x.jpg'");
    MessageSeam::clear();
    EXPECT_FALSE(c.md->DupliquerArticle(QStringLiteral("A/1"), QStringLiteral("A/1")));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{QStringLiteral("L'article saisi existe déjà, veuillez vérifier votre saisie")});
    EXPECT_TRUE(c.md->DupliquerArticle(QStringLiteral("A/1"), QStringLiteral("A/2")));
    EXPECT_EQ(
        ValeurSql(QStringLiteral("SELECT ART_LIBCOURT FROM ARTICLES WHERE ART_CODE = 'A/2'")).toString(),
        QStringLiteral("Lampe de bureau"));
    EXPECT_TRUE(
        ValeurSql(QStringLiteral("SELECT ART_CHEM_IMAGE FROM ARTICLES WHERE ART_CODE = 'A/2'")).isNull());
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'A/2'")).toInt(), 1);
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT COUNT(*) FROM STOCK WHERE ART_CODE = 'A/2'")).toInt(), 0);
}

TEST(StockArticle, LevelOfTheNewestMovementAndQuantitiesPlannedToLeave) {
    Catalogue c;
    EXPECT_EQ(c.md->StockArticle(QStringLiteral("RIEN")).stock, 0);
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK) VALUES ('VIS', 'Entree', "
                "10.5, 10.5)");
    ExecuterSql("INSERT INTO STOCK (ART_CODE, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK) VALUES ('VIS', 'Sortie', "
                "2.25, 8.25)");
    const struct {
        const char* num;
        const char* type;
        const char* valide;
        const char* annulee;
        const char* facture;
        double qte;
    } pieces[] = {{"BC1", "BC", "T", "F", "F", 1.5},  // order not invoiced: counted
                  {"BC2", "BC", "T", "F", "T", 100},  // invoiced order
                  {"FA1", "FA", "F", "F", "F", 0.25}, // draft invoice: counted
                  {"FA2", "FA", "T", "F", "F", 100},  // validated invoice: already out
                  {"FA3", "FA", "F", "T", "F", 100},  // cancelled
                  {"DV1", "DV", "F", "F", "F", 100}}; // quote
    for (const auto& p : pieces) {
        ExecuterSql(
            "INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_VALIDE, DF_ANNULEE, DF_DEV_FACT) VALUES (:N, :T, :V, "
            ":A, :F)",
            {{"N", QString::fromLatin1(p.num)},
             {"T", QString::fromLatin1(p.type)},
             {"V", QString::fromLatin1(p.valide)},
             {"A", QString::fromLatin1(p.annulee)},
             {"F", QString::fromLatin1(p.facture)}});
        ExecuterSql(
            "INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, ART_QTE) VALUES (:N, :T, 1, 'VIS', :Q)",
            {{"N", QString::fromLatin1(p.num)}, {"T", QString::fromLatin1(p.type)}, {"Q", p.qte}});
    }
    const TMdArticles::NiveauStock n = c.md->StockArticle(QStringLiteral("VIS"));
    EXPECT_DOUBLE_EQ(n.stock, 8.25);
    EXPECT_DOUBLE_EQ(n.virtuel, 1.75);
}

// --- every tariff recomputed on the server

TEST(MajTarifArticles, WritesOnlyWhatDiffersAndFollowsARatesChange) {
    Catalogue c;
    c.articleEnregistre(QStringLiteral("LAMPE"));
    c.articleEnregistre(QStringLiteral("VASE"));
    // A client price never moves; the rest follows the cost, the gross price and the rates. The
    // contributions the list shows beside the prices are what the net is made of: 100 − 14 = 86.
    ExecuterSql("UPDATE ART_TARIF SET ART_PRIX_BRUT = 100, PRIX_REVIENT = 80 WHERE ART_CODE = 'LAMPE'");
    c.md->RecalculerTarifs();
    const auto ligne = [](const char* code) {
        return ValeurSql(QStringLiteral(
                             "SELECT ART_PRIX_BRUT || '/' || ART_MARGE_BRUT || '/' || MNT_CHARGES_SOC || '/' "
                             "|| MNT_CONT_FORM || '/' || MNT_FRAIS_CHAMBRE || '/' || MNT_CHARGES || '/' || "
                             "ART_PRIX_VENTE || '/' || MARGE_NETTE || '/' || MARGE_NET_EUROS FROM "
                             "ART_TARIF WHERE ART_CODE = :C"),
                         {{"C", QString::fromLatin1(code)}})
            .toString();
    };
    const auto nombres = [](const QString& texte) {
        QList<double> v;
        for (const QString& t : texte.split(QLatin1Char('/')))
            v << t.toDouble();
        return v;
    };
    EXPECT_EQ(nombres(ligne("LAMPE")), (QList<double>{100, 25, 13, 0.5, 0.5, 14, 86, 6, 6}));

    // Nothing changed: no row is written again.
    const auto versions = [] {
        return ValeurSql(QStringLiteral("SELECT LIST(V) FROM (SELECT RDB$RECORD_VERSION AS V FROM "
                                        "ART_TARIF ORDER BY ART_CODE)"))
            .toString();
    };
    const QString avant = versions();
    const QString vase = ligne("VASE");
    c.md->RecalculerTarifs();
    EXPECT_EQ(versions(), avant);
    // A stored figure a little off, or not a rounded value, is put right all the same.
    ExecuterSql(
        "UPDATE ART_TARIF SET MNT_CHARGES_SOC = 13.2, ART_PRIX_VENTE = 86.004 WHERE ART_CODE = 'LAMPE'");
    c.md->RecalculerTarifs();
    EXPECT_EQ(nombres(ligne("LAMPE")), (QList<double>{100, 25, 13, 0.5, 0.5, 14, 86, 6, 6}));
    ExecuterSql("UPDATE ART_TARIF SET MARGE_NET_EUROS = 5.99 WHERE ART_CODE = 'LAMPE'");
    c.md->RecalculerTarifs();
    EXPECT_EQ(nombres(ligne("LAMPE")), (QList<double>{100, 25, 13, 0.5, 0.5, 14, 86, 6, 6}));

    // New rates of the year: every tariff follows, the gross prices stay.
    Taux t;
    t.cotB = 20;
    t.impB = 0;
    Catalogue::taux(t);
    c.md->RecalculerTarifs();
    EXPECT_EQ(nombres(ligne("LAMPE")), (QList<double>{100, 25, 20, 0.5, 0.5, 21, 79, -1, -1}));
    EXPECT_NE(ligne("VASE"), vase);
    EXPECT_EQ(nombres(ligne("VASE")).first(), 13);
}

// --- pictures

TEST(ImageArticle, NamesMadeSafeInsideTheFolderTemporaryUntilTheSave) {
    Catalogue c;
    for (const auto& [code, nom] : std::initializer_list<std::pair<const char*, const char*>>{
             {"A/1", "A_1.jpg"}, {"../../etc", "____etc.jpg"}, {"..", "_.jpg"}, {"C:\\x", "C__x.jpg"}}) {
        SCOPED_TRACE(code);
        const QString chemin = TMdArticles().FichierImageArticle(QString::fromLatin1(code));
        EXPECT_EQ(QFileInfo(chemin).fileName(), QString::fromLatin1(nom));
        EXPECT_EQ(QFileInfo(chemin).absolutePath(),
                  QFileInfo(TMdArticles::DossierImages()).absoluteFilePath());
    }

    const QString source = QDir(c.base.home().root()).filePath(QStringLiteral("photo.jpg"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpeg");
    }
    c.nouvelArticle(QStringLiteral("A/1"));
    c.ajouterTarif("Public");
    const QString premier = c.md->EnregistrerImageArticle(source);
    // Two new articles never share a file.
    TMdArticles autre;
    autre.OuvrirArticles(QStringLiteral(" Where 1 = 0"));
    autre.TblArticles->Insert();
    EXPECT_NE(autre.EnregistrerImageArticle(source), premier);
    c.md->AppliquerCodeArticle();
    c.md->Enregistrer();
    const QString attendu = c.md->FichierImageArticle(QStringLiteral("A/1"));
    EXPECT_EQ(ValeurSql(QStringLiteral("SELECT ART_CHEM_IMAGE FROM ARTICLES")).toString(), attendu);
    EXPECT_TRUE(QFile::exists(attendu));
    EXPECT_FALSE(QFile::exists(premier));
}
