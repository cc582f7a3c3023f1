#include "companion/core/urssaf/Exemples.h"
#include "companion/core/urssaf/FormatsUrssaf.h"
#include "companion/core/urssaf/JsonUrssaf.h"
#include "companion/core/urssaf/MessagesUrssaf.h"
#include "companion/core/urssaf/ModuleUrssaf.h"

#include <gtest/gtest.h>

using namespace exemples;

TEST(FormatsUrssaf, DatesCodesUnitsAndMasks) {
    EXPECT_EQ(FormaterDateJSON(QDate(2024, 3, 1)), "2024-03-01T00:00:00Z");
    EXPECT_EQ(FormaterDateJSONInfosDdeDebut(QDate(2024, 3, 1)), "2024-03-01T00:00:00Z");
    EXPECT_EQ(FormaterDateJSONInfosDdeFin(QDate(2024, 3, 31)), "2024-03-31T23:59:59Z");
    const struct {
        const char* heure;
        const char* attendu;
    } secondes[] = {{"10:12:30", "2024-01-05T10:12:31Z"},
                    {"10:59:59", "2024-01-05T11:00:00Z"},
                    {"23:59:59", "2024-01-06T00:00:00Z"},
                    {"00:00:00", "2024-01-05T00:00:01Z"},
                    {"", "2024-01-05T00:00:01Z"}};
    for (const auto& c : secondes)
        EXPECT_EQ(FormaterDateJSONTime(QDate(2024, 1, 5), QLatin1String(c.heure)), QLatin1String(c.attendu))
            << c.heure;
    EXPECT_EQ(FormaterCodeNature(QStringLiteral(" 010 ")), "10");
    EXPECT_EQ(FormaterCodeNature(QStringLiteral("20")), "20");
    EXPECT_EQ(CodeActiviteJSON(QStringLiteral("100A00")), "100A001");
    EXPECT_EQ(CodeActiviteJSON(QStringLiteral("20A")), "20A");
    EXPECT_EQ(UniteJSON(QStringLiteral("hr")), "HEURE");
    EXPECT_EQ(UniteJSON(QStringLiteral("forfait")), "FORFAIT");
    EXPECT_EQ(UniteJSON(QStringLiteral("jour")), "JOUR");
    EXPECT_EQ(ExtraireDateJSON(QStringLiteral("2024-02-29T00:00:00Z")), QDate(2024, 2, 29));
    EXPECT_FALSE(ExtraireDateJSON(QStringLiteral("29/02/2024")).isValid());
    EXPECT_EQ(MasquerCoordonnee(QStringLiteral("FR7630006000011234567890189")),
              "FR76********************189");
    EXPECT_EQ(MasquerCoordonnee(QStringLiteral("CMCIFR2A")), "CMCI*R2A");
    EXPECT_EQ(MasquerCoordonnee(QStringLiteral("ABC")), "***");
    EXPECT_TRUE(NumeroVoieValide(QStringLiteral("")));
    EXPECT_TRUE(NumeroVoieValide(QStringLiteral("1234")));
    EXPECT_FALSE(NumeroVoieValide(QStringLiteral("12 bis")));
    EXPECT_FALSE(NumeroVoieValide(QStringLiteral("12345")));
}

TEST(FormatsUrssaf, NumbersAreIntegersWhenIntegralAndRoundedHalfAway) {
    using namespace json_urssaf;
    EXPECT_EQ(TexteJson(Nombre(100.0)), "100");
    EXPECT_EQ(TexteJson(Nombre(12.5)), "12.5");
    EXPECT_EQ(TexteJson(NombreArrondi(12.3456, 3)), "12.346");
    EXPECT_EQ(TexteJson(NombreArrondi(2.675, 2)), "2.68");
    EXPECT_EQ(TexteJson(NombreArrondi(99.999, 2)), "100");
    EXPECT_EQ(TexteCompact(Json{{"a", "é\n"}}), R"({"a":"\u00e9\n"})");
}

TEST(MessagesUrssaf, RegistrationOfAClientBornInFrance) {
    const char* attendu = R"({
 "adresseMail": "marie.dupont@exemple.fr",
 "adressePostale": {
  "codeCommune": "44109",
  "codePays": "99100",
  "codePostal": "44000",
  "codeTypeVoie": "R",
  "complement": "",
  "lettreVoie": "",
  "libelleVoie": "des Lilas",
  "lieuDit": "",
  "numeroVoie": 12,
  "libelleCommune": "Nantes"
 },
 "civilite": "2",
 "coordonneeBancaire": {
  "bic": "CMCIFR2A",
  "iban": "FR7630006000011234567890189",
  "titulaire": "Marie Dupont"
 },
 "dateNaissance": "1970-03-15T00:00:00Z",
 "lieuNaissance": {
  "codePaysNaissance": "99100",
  "communeNaissance": {
   "codeCommune": "009",
   "libelleCommune": "Rezé"
  },
  "departementNaissance": "044"
 },
 "nomNaissance": "MARTIN",
 "nomUsage": "DUPONT",
 "numeroTelephonePortable": "0612345678",
 "prenoms": "Marie Anne"
})";
    EXPECT_EQ(json_urssaf::TexteIndente(MessageInscription(NeeEnFrance())), QString::fromUtf8(attendu));
    const QString masque = json_urssaf::TexteIndente(MessageInscriptionMasque(NeeEnFrance()));
    EXPECT_TRUE(masque.contains(QStringLiteral("\"bic\": \"CMCI*R2A\"")));
    EXPECT_TRUE(masque.contains(QStringLiteral("\"iban\": \"FR76********************189\"")));
    EXPECT_FALSE(masque.contains(QStringLiteral("30006000011234567890")));
}

TEST(MessagesUrssaf, RegistrationOfAClientBornAbroadWithoutStreetNumber) {
    DonneesInscription d = NeeEnFrance();
    d.codePaysNaissance = QStringLiteral("99134");
    d.codeCommuneNaissance.clear();
    d.libelleCommuneNaissance.clear();
    d.departementNaissance.clear();
    d.numeroVoie.clear();
    d.civilite = 1;
    const Json m = MessageInscription(d);
    EXPECT_EQ(json_urssaf::TexteCompact(m["lieuNaissance"]), R"({"codePaysNaissance":"99134"})");
    EXPECT_EQ(json_urssaf::TexteCompact(m["adressePostale"]["numeroVoie"]), R"("")");
    EXPECT_EQ(m["civilite"], "1");
}

TEST(MessagesUrssaf, RequestOfThreeInvoicesWhoseSecondWasSent) {
    QList<FactureDemande> f;
    f << Facture(1, "FA-2024-0001", QDate(2024, 1, 31), QDate(2024, 1, 5), QDate(2024, 1, 31), 100);
    f[0].lignes = {Ligne("100A00", "010", 2, "hr", 25, 50, ""), Ligne("20A", "20", 1, "forfait", 50, 50)};
    f << Facture(2, "FA-2024-0002", QDate(2024, 1, 31), QDate(2024, 1, 2), QDate(2024, 1, 3), 10);
    f[1].idDemandePaiement = QStringLiteral("deja-envoyee");
    f << Facture(3, "FA-2024-0003", QDate(2024, 1, 21), QDate(2024, 1, 6), QDate(2024, 1, 20), 18.52);
    f[2].mntAcompte = 5.25;
    f[2].dateVersementAcompte = QDate(2024, 1, 10);
    f[2].lignes = {Ligne("120", "30", 1.5, "jour", 12.3456, 18.5184)};
    const char* attendu = R"([
 {
  "idTiersFacturation": "Brevalis",
  "idClient": "ID-CLIENT-1",
  "dateNaissanceClient": "1970-03-15T00:00:00Z",
  "numFactureTiers": "FA-2024-0001",
  "dateFacture": "2024-01-31T00:00:00Z",
  "dateDebutEmploi": "2024-01-05T10:12:31Z",
  "dateFinEmploi": "2024-01-31T00:00:00Z",
  "mntAcompte": 0,
  "dateVersementAcompte": "",
  "mntFactureTTC": 100,
  "mntFactureHT": 100,
  "inputPrestations": [
   {
    "codeActivite": "100A001",
    "codeNature": "10",
    "quantite": 2,
    "unite": "HEURE",
    "mntUnitaireTTC": 25,
    "mntPrestationTTC": 50,
    "mntPrestationHT": 50,
    "mntPrestationTVA": 0,
    "complement1": "",
    "complement2": ""
   },
   {
    "codeActivite": "20A",
    "codeNature": "20",
    "quantite": 1,
    "unite": "FORFAIT",
    "mntUnitaireTTC": 50,
    "mntPrestationTTC": 50,
    "mntPrestationHT": 50,
    "mntPrestationTVA": 0,
    "complement1": "",
    "complement2": "SAP123456789"
   }
  ]
 },
 {
  "idTiersFacturation": "Brevalis",
  "idClient": "ID-CLIENT-1",
  "dateNaissanceClient": "1970-03-15T00:00:00Z",
  "numFactureTiers": "FA-2024-0003",
  "dateFacture": "2024-01-21T00:00:00Z",
  "dateDebutEmploi": "2024-01-06T00:00:00Z",
  "dateFinEmploi": "2024-01-20T00:00:00Z",
  "mntAcompte": 5.25,
  "dateVersementAcompte": "2024-01-10T00:00:00Z",
  "mntFactureTTC": 18.52,
  "mntFactureHT": 18.52,
  "inputPrestations": [
   {
    "codeActivite": "120",
    "codeNature": "30",
    "quantite": 1.5,
    "unite": "JOUR",
    "mntUnitaireTTC": 12.346,
    "mntPrestationTTC": 18.52,
    "mntPrestationHT": 18.52,
    "mntPrestationTVA": 0,
    "complement1": "",
    "complement2": "SAP123456789"
   }
  ]
 }
])";
    const Json m = MessageDemande(QStringLiteral("ID-CLIENT-1"), QDate(1970, 3, 15), f,
                                  QStringLiteral("05/01/2024 10:12:30"), QDate(2024, 2, 1));
    EXPECT_EQ(json_urssaf::TexteIndente(m), QString::fromUtf8(attendu));
}

TEST(MessagesUrssaf, TheServiceDatesFollowTheActivation) {
    const QList<FactureDemande> f = {
        Facture(1, "F1", QDate(2024, 1, 5), QDate(2024, 1, 5), QDate(2024, 1, 5), 10)};
    const struct {
        const char* activation;
        QDate aujourdhui;
        const char* attendu;
    } cas[] = {
        {"05/01/2024 10:12:30", QDate(2024, 2, 1), "2024-01-05T10:12:31Z"},
        {"05/01/2024 10:59:59", QDate(2024, 2, 1), "2024-01-05T11:00:00Z"},
        {"05/01/2024 23:59:59", QDate(2024, 2, 1), "2024-01-06T00:00:00Z"},
        {"04/01/2024", QDate(2024, 2, 1), "2024-01-05T00:00:00Z"},
        // No activation stored: today at midnight, one second after.
        {"", QDate(2024, 1, 5), "2024-01-05T00:00:01Z"},
        {"30/12/1899", QDate(2024, 1, 6), "2024-01-05T00:00:01Z"},
    };
    for (const auto& c : cas) {
        const Json m = MessageDemande(QStringLiteral("ID"), QDate(1970, 3, 15), f,
                                      QLatin1String(c.activation), c.aujourdhui);
        for (const char* membre : {"dateFacture", "dateDebutEmploi", "dateFinEmploi"})
            EXPECT_EQ(m[0][membre], c.attendu) << c.activation << " " << membre;
    }
}

TEST(MessagesUrssaf, SearchMessages) {
    EXPECT_EQ(
        json_urssaf::TexteCompact(MessageRecherchePeriode(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                          {QStringLiteral("a"), QStringLiteral("b")}, false)),
        R"({"dateDebut":"2024-03-01T00:00:00Z","dateFin":"2024-03-31T23:59:59Z","idDemandePaiements":["a","b"]})");
    EXPECT_EQ(
        json_urssaf::TexteCompact(MessageRecherchePeriode(QDate(2024, 3, 1), QDate(2024, 3, 31), {}, true)),
        R"({"dateDebut":"2024-03-01T00:00:00Z","dateFin":"2024-03-31T23:59:59Z"})");
    EXPECT_EQ(json_urssaf::TexteIndente(MessageRechercheFacture(QStringLiteral("FA-1"))),
              "{\n \"numFactureTiers\": [\n  \"FA-1\"\n ]\n}");
}
