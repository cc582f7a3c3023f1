// A client's registration on a real database and the test peer: the six patterns of the
// service, the checks of the save in their order with their texts, the birth country and commune
// rules, the commune found at INSEE (at a date, at every date, overseas) or typed by hand, and the
// registration itself, born in France or abroad.
#include "companion/core/urssaf/DemandesFixture.h"

#include "common/core/AccesChamps.h"
#include "common/core/QrSigma.h"
#include "companion/core/urssaf/MAjoutCommune.h"
#include "companion/core/urssaf/MInscrireClient.h"
#include "companion/core/urssaf/ModuleUrssafBase.h"
#include "companion/core/urssaf/RechercheInsee.h"
#include "companion/core/urssaf/UClasses.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using MessageSeam::Kind;
using Point = PairUrssaf::Point;

namespace {

const QString kIbanFr = QStringLiteral("FR7630006000011234567890189");

struct Fenetre : IFenetreInscription {
    QStringList focus;
    QList<bool> commune;
    void Focus(const QString& c) override { focus << c; }
    void ActiverCommuneNaissance(bool actif) override { commune << actif; }
};

struct Inscription : BaseDemandesPaiement, ::testing::Test {
    TMdInscrireClient md;
    Fenetre fenetre;
    TModuleUrssafBase urssaf;
    TClientUrssaf client{urssaf};

    // C000004, a client of the business without any personal-services record yet.
    Inscription() {
        ExecuterSql(
            "INSERT INTO CLIENT (CLI_CODE, CLI_RAISOC, CIVILITE, ACTIF) VALUES ('C000004', 'LEROY Anne', 2, "
            "'T')");
        md.SetFenetre(&fenetre);
    }

    // C000004's record complete and valid, born in Nantes.
    SaisieInscription Remplir() {
        md.Ouvrir(QStringLiteral("C000004"));
        TDataSet& r = *md.TblCliSAP;
        for (const auto& [c, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"NOMNAISSANCE", QStringLiteral("LEROY")},
                 {"NOMUSAGE", QStringLiteral("MARTIN")},
                 {"PRENOMS", QStringLiteral("Anne Marie")},
                 {"DATENAISSANCE", QDateTime(QDate(1980, 6, 1), QTime(0, 0))},
                 {"LIBELLECOMMUNENAISSANCE", QStringLiteral("NANTES")},
                 {"TELEPHONEPORTABLE", QStringLiteral("0612345678")},
                 {"ADRESSEMAIL", QStringLiteral("anne.leroy@exemple.fr")},
                 {"NUMEROVOIE", QStringLiteral("12")},
                 {"CODETYPEVOIE", QStringLiteral("R")},
                 {"LIBELLEVOIE", QStringLiteral("DES LILAS")},
                 {"COMPLEMENT", QString()},
                 {"LIEUDIT", QString()},
                 {"LETTREVOIE", QString()},
                 {"CODEPOSTAL", QStringLiteral("44000")},
                 {"LIBELLECOMMUNE", QStringLiteral("NANTES")}})
            EcrireChamp(r, c, v);
        SaisieInscription s;
        s.civilite = 2;
        s.confirmationMail = QStringLiteral("anne.leroy@exemple.fr");
        s.iban = kIbanFr;
        s.bic = QStringLiteral("AGRIFRPP");
        s.titulaire = QStringLiteral("Anne Leroy");
        return s;
    }
    QString Champ(const char* c) const { return TexteChamp(*md.TblCliSAP, c); }
    static QStringList Erreurs() {
        QStringList l;
        for (const MessageSeam::Shown& s : MessageSeam::shown())
            if (s.kind == Kind::Erreur || s.kind == Kind::Info)
                l << s.text;
        return l;
    }
    template <class F> static bool Interrompu(F&& f) {
        try {
            f();
            return false;
        } catch (const EAbort&) {
            return true;
        }
    }
};

const QString kFinNom = QStringLiteral(" ne doit pas comporter de chiffres, ni de caractères spéciaux à "
                                       "l’exception de l'apostrophe ('), du tiret (-) et "
                                       "de l’espace ( ). Il ne doit ni commencer ni finir par un caractère "
                                       "spécial. Veuillez vérifier votre saisie");

} // namespace

TEST(InscriptionMotifs, TheSixPatternsOfTheService) {
    using M = TMdInscrireClient;
    const struct {
        bool (*motif)(const QString&);
        const char* texte;
        bool accepte;
    } cas[] = {
        {M::IsNomValid, "DUPONT", true},
        {M::IsNomValid, "O'NEIL", true},
        {M::IsNomValid, "MARIE-CLAIRE", true},
        {M::IsNomValid, "DE LA FONTAINE", true},
        {M::IsNomValid, "AB", true},
        {M::IsNomValid, "A", false},
        {M::IsNomValid, "HÉLÈNE", false},
        {M::IsNomValid, "DUPONT2", false},
        {M::IsNomValid, "-DUPONT", false},
        {M::IsNomValid, "DUPONT'", false},
        {M::IsNomValid, "DU_PONT", false},
        {M::IsPrenomValid, "Marie Anne", true},
        {M::IsPrenomValid, "Zoé", false},
        {M::IsNumTelValid, "0612345678", true},
        {M::IsNumTelValid, "0712345678", true},
        {M::IsNumTelValid, "+33612345678", true},
        {M::IsNumTelValid, "0512345678", false},
        {M::IsNumTelValid, "33612345678", false},
        {M::IsNumTelValid, "06 12 34 56 78", false},
        {M::IsNumTelValid, "061234567", false},
        {M::IsMailValid, "marie.dupont@exemple.fr", true},
        {M::IsMailValid, "m-d_x@mail.exemple.info", true},
        {M::IsMailValid, "m@a-b.com", true},
        {M::IsMailValid, "marie..dupont@exemple.fr", false},
        {M::IsMailValid, ".marie@exemple.fr", false},
        {M::IsMailValid, "marie@exemple", false},
        {M::IsMailValid, "marie@exemple.abcde", false},
        {M::IsMailValid, "marie@exemple.f", false},
        {M::IsMailValid, "marie dupont@exemple.fr", false},
        {M::IsBICValid, "AGRIFRPP", true},
        {M::IsBICValid, "agrifrpp882", true},
        {M::IsBICValid, "AGRIFRPP8", false},
        {M::IsBICValid, "AGR1FRPP", false},
        {M::IsIBANValid, "FR7630006000011234567890189", true},
        {M::IsIBANValid, "FR763000600001123456789abcd", true},
        {M::IsIBANValid, "FR76300060000A1234567890189", false}, // a letter among the seven digits
        {M::IsIBANValid, "FR7630006000011234567890189ABCDEFGHIJ", false},
        {M::IsIBANValid, "7630006000011234567890189", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.motif(QString::fromUtf8(c.texte)), c.accepte) << c.texte;
    // Five thousand characters that almost match are refused at once (no backtracking for ever).
    const QString nom = QString(5000, QLatin1Char('A')) + QLatin1Char('1');
    EXPECT_FALSE(M::IsNomValid(nom));
    QString mail = QString(2500, QLatin1Char('a'));
    for (int i = 0; i < 1000; ++i)
        mail += QStringLiteral(".b");
    EXPECT_FALSE(M::IsMailValid(mail + QStringLiteral("@") + mail + QStringLiteral(".x")));
    EXPECT_FALSE(M::IsIBANValid(QStringLiteral("FR7630006000011") + QString(5000, QLatin1Char('1'))));
}

TEST_F(Inscription, TheChecksOfTheSaveInTheirOrder) {
    const QString oblig = QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire");
    const struct {
        const char* colonne; // the column changed, or a field of the window ("=civ", "=conf"…)
        const char* valeur;
        QString message;
        const char* controle;
    } cas[] = {
        {"=civ", "", QStringLiteral("La sélection de la civilité de votre client est obligatoire"),
         "RbCliCiv1"},
        {"NOMNAISSANCE", " ", oblig.arg("Nom de naissance"), "EdSAPNomNaiss"},
        {"NOMNAISSANCE", "LEROY2", QStringLiteral("Le nom de naissance") + kFinNom, "EdSAPNomNaiss"},
        {"NOMUSAGE", "", oblig.arg("Nom d'usage"), "EdSAPNomUsage"},
        {"NOMUSAGE", "MARTÍN", QStringLiteral("Le nom d'usage") + kFinNom, "EdSAPNomUsage"},
        {"PRENOMS", "A", QStringLiteral("Le prénom") + kFinNom, "EdSAPPrenoms"},
        {"DATENAISSANCE", nullptr, QStringLiteral("La date de naissance de votre client est obligatoire"),
         "EdSAPDateNaiss"},
        {"CODEPAYSNAISSANCE", "", oblig.arg("Pays de naissance"), "EdSAPPaysNaiss"},
        {"=commune", "", oblig.arg("Commune de naissance"), "EdSAPCommuneNaiss"},
        {"TELEPHONEPORTABLE", "0512345678",
         QStringLiteral(
             "Le numéro de téléphone doit être composé de 10 chiffres (ou de 12 chiffres si le premier "
             "caractère est un +), sans espace. Il doit commencer par 06, 07 ou +33. Veuillez vérifier votre "
             "saisie"),
         "EdSAPTelPort"},
        {"ADRESSEMAIL", "anne@leroy",
         QStringLiteral("L'adresse mail saisie est invalide Veuillez vérifier votre saisie"), "EdSAPMail"},
        {"=conf", "",
         QStringLiteral("Vous devez confirmer l'adresse mail de votre client Veuillez vérifier votre saisie"),
         "EdConfirmerMail"},
        {"=conf", "Anne.leroy@exemple.fr",
         QStringLiteral(
             "Il existe une différence entre les 2 adresses mails saisies, veuillez vérifier votre saisie"),
         "EdSAPMail"},
        {"NUMEROVOIE", "00",
         QStringLiteral(
             "Le numéro de la voie ne peut-être égal à \"0\", \"00\", \"000\" ou \"0000\". Veuillez vérifier "
             "votre saisie"),
         "EdSAPNumVoie"},
        {"NUMEROVOIE", "12B",
         QStringLiteral(
             "Le numéro de la voie ne doit comporter que des chiffres, veuillez vérifier votre saisie"),
         "EdSAPNumVoie"},
        {"=lettre", "",
         QStringLiteral(
             "Le numéro de la voie est obligatoire lorsque la lettre voie est renseignée, veuillez vérifier "
             "votre saisie"),
         "EdSAPNumVoie"},
        {"LIBELLEVOIE", "",
         QStringLiteral(
             "Le libellé de la voie est obligatoire lorsque le numéro de la voie est renseigné. Veuillez "
             "vérifier votre saisie"),
         "EdSAPLibelleVoie"},
        {"=voie", "",
         QStringLiteral(
             "Vous devez renseigner soit le libellé de la voie, le lieu-dit ou le complément. Veuillez "
             "vérifier votre saisie"),
         "EdSAPLibelleVoie"},
        {"CODEPOSTAL", "", oblig.arg("Code postal"), "EdCodePostal"},
        {"LIBELLECOMMUNE", "", oblig.arg("Commune"), "EdVille"},
        {"LIBELLECOMMUNE", "REZE",
         QStringLiteral(
             "Aucun code INSEE trouvé pour le code postal et la commune de l'adresse de votre client"),
         "EdCodePostal"},
        {"=iban", " ",
         QStringLiteral("La saisie de l'IBAN du compte bancaire de votre client est obligatoire"),
         "EdSAPIBAN"},
        {"=iban", "FR76300060000A1234567890189",
         QStringLiteral("L'IBAN saisi est incorrect Veuillez vérifier votre saisie"), "EdSAPIBAN"},
        {"=bic", "", QString(), "EdSAPBIC"},
        {"=bic", "AGRIFRPP8", QStringLiteral("Le BIC saisi est incorrect Veuillez vérifier votre saisie"),
         "EdSAPBIC"},
        {"=titulaire", "  ", QString(), "EdSAPTitulaire"},
    };
    for (const auto& c : cas) {
        SaisieInscription s = Remplir();
        TDataSet& r = *md.TblCliSAP;
        const QString v = c.valeur ? QString::fromUtf8(c.valeur) : QString();
        const QString col = QLatin1String(c.colonne);
        if (col == QLatin1String("=civ"))
            s.civilite = 0;
        else if (col == QLatin1String("=conf"))
            s.confirmationMail = v;
        else if (col == QLatin1String("=iban"))
            s.iban = v;
        else if (col == QLatin1String("=bic"))
            s.bic = v;
        else if (col == QLatin1String("=titulaire"))
            s.titulaire = v;
        else if (col == QLatin1String("=commune"))
            md.AffecterCommuneNaissance({}, {}, {});
        else if (col == QLatin1String("=lettre")) {
            EcrireChamp(r, "NUMEROVOIE", QString());
            EcrireChamp(r, "LETTREVOIE", QStringLiteral("B"));
        } else if (col == QLatin1String("=voie"))
            for (const char* n : {"NUMEROVOIE", "LIBELLEVOIE", "LIEUDIT", "COMPLEMENT"})
                EcrireChamp(r, n, QString());
        else if (!c.valeur)
            r.FieldByName(col).Clear();
        else
            EcrireChamp(r, c.colonne, v);
        MessageSeam::clear();
        fenetre.focus.clear();
        const Controle refus = md.ControleInscription(s);
        ASSERT_TRUE(refus.has_value()) << c.colonne << " " << c.valeur;
        EXPECT_EQ(refus->messages, c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.colonne;
        EXPECT_EQ(refus->controle, QLatin1String(c.controle)) << c.colonne;
    }
    // Valid: the civility and the address's INSEE code set, nothing written yet.
    SaisieInscription s = Remplir();
    EXPECT_FALSE(md.ControleInscription(s).has_value());
    EXPECT_EQ(Champ("CIVILITE"), "2");
    EXPECT_EQ(Champ("CODECOMMUNE"), "44109");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = 'C000004' AND NOMNAISSANCE = 'LEROY'"),
              0);
    // A refused save stores nothing and sends nothing.
    s.bic = QStringLiteral("X");
    EXPECT_TRUE(Interrompu([&] { md.Inscrire(client, s); }));
    EXPECT_EQ(fenetre.focus.last(), "EdSAPBIC");
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM CLI_SAP WHERE CLI_CODE = 'C000004' AND NOMNAISSANCE = 'LEROY'"),
              0);
    EXPECT_EQ(pair.Appels(Point::Jeton), 0);
}

TEST_F(Inscription, TheBirthCountryAndCommuneRules) {
    md.Ouvrir(QStringLiteral("C000004"));
    EXPECT_EQ(fenetre.commune, QList<bool>{true}); // born in France: a commune is asked
    TDataSet& r = *md.TblCliSAP;
    EcrireChamp(r, "LIBELLECOMMUNENAISSANCE", QStringLiteral("NANTES"));
    EXPECT_EQ(Champ("DEPARTEMENTNAISSANCE") + QLatin1Char('/') + Champ("CODECOMMUNENAISSANCE"), "44/109");
    // Several of that name: the one picked is kept; a code not theirs is not.
    MessageSeam::clear();
    EXPECT_TRUE(
        Interrompu([&] { EcrireChamp(r, "LIBELLECOMMUNENAISSANCE", QStringLiteral("SAINT-DENIS")); }));
    EXPECT_EQ(Erreurs(),
              QStringList{"Plusieurs commune suite à votre saisie ont été trouvées, veuillez affiner votre "
                          "saisie via le bouton ?"});
    EXPECT_EQ(Champ("CODECOMMUNENAISSANCE"), "");
    md.AffecterCommuneNaissance(QStringLiteral("93"), QStringLiteral("066"), QStringLiteral("SAINT-DENIS"));
    MessageSeam::clear();
    EcrireChamp(r, "LIBELLECOMMUNENAISSANCE", QStringLiteral("SAINT-DENIS"));
    EXPECT_TRUE(Erreurs().isEmpty());
    EXPECT_EQ(Champ("DEPARTEMENTNAISSANCE") + QLatin1Char('/') + Champ("CODECOMMUNENAISSANCE"), "93/066");
    // Unknown: emptied, focus on it.
    EXPECT_TRUE(Interrompu([&] { EcrireChamp(r, "LIBELLECOMMUNENAISSANCE", QStringLiteral("NULLEPART")); }));
    EXPECT_EQ(Champ("LIBELLECOMMUNENAISSANCE") + Champ("CODECOMMUNENAISSANCE"), "");
    EXPECT_EQ(fenetre.focus.last(), "EdSAPCommuneNaiss");
    // Abroad: the commune goes and is no longer asked.
    EcrireChamp(r, "LIBELLECOMMUNENAISSANCE", QStringLiteral("NANTES"));
    EcrireChamp(r, "LIBPAYSNAISSANCE", QStringLiteral("ALLEMAGNE"));
    EXPECT_EQ(Champ("CODEPAYSNAISSANCE"), "99109");
    EXPECT_EQ(
        Champ("LIBELLECOMMUNENAISSANCE") + Champ("CODECOMMUNENAISSANCE") + Champ("DEPARTEMENTNAISSANCE"), "");
    EXPECT_EQ(fenetre.commune.last(), false);
    MessageSeam::clear();
    EcrireChamp(r, "LIBPAYSNAISSANCE", QStringLiteral("ATLANTIDE"));
    EXPECT_EQ(Erreurs(),
              QStringList{"Le pays saisi n'existe pas dans le référentiel INSEE, veuillez vérifier votre "
                          "saisie ou cliquer sur le bouton aide"});
    EXPECT_EQ(Champ("LIBPAYSNAISSANCE"), "");
    // "Monsieur": the usage name follows the birth name.
    EcrireChamp(r, "NOMNAISSANCE", QStringLiteral("DURAND"));
    md.SuivreNomUsage(true);
    EXPECT_EQ(Champ("NOMUSAGE"), "DURAND");
    EcrireChamp(r, "NOMNAISSANCE", QStringLiteral("DUPUIS"));
    EXPECT_EQ(Champ("NOMUSAGE"), "DUPUIS");
    md.SuivreNomUsage(false);
    EcrireChamp(r, "NOMNAISSANCE", QStringLiteral("DURAND"));
    EXPECT_EQ(Champ("NOMUSAGE"), "DUPUIS");
}

TEST_F(Inscription, RegisteredBornInFranceThenAnotherBornAbroad) {
    SaisieInscription s = Remplir();
    const QString id = md.Inscrire(client, s);
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(ValeurSql("SELECT ID_CLIENT_URSSAF FROM CLI_SAP WHERE CLI_CODE = 'C000004'").toString(), id);
    const HttpsStub::Request envoi = pair.Requetes().last();
    EXPECT_TRUE(envoi.body.contains("\"departementNaissance\": \"044\""));
    EXPECT_TRUE(envoi.body.contains(kIbanFr.toUtf8()));
    // What is kept of the message never holds the whole bank details.
    const QString garde =
        ValeurSql("SELECT DATA_SEND FROM SAP_INSCLI_RETOUR WHERE CLI_CODE = 'C000004'").toString();
    EXPECT_FALSE(garde.contains(kIbanFr));
    EXPECT_FALSE(garde.contains(QLatin1String("AGRIFRPP")));
    EXPECT_EQ(Erreurs().last(),
              "L'inscription de votre client a été réalisée avec succès, vous pouvez l'informer "
              "qu'il va recevoir un courriel pour valider son inscription");

    // Born abroad: no commune in the message.
    ExecuterSql("UPDATE CLI_SAP SET ID_CLIENT_URSSAF = '' WHERE CLI_CODE = 'C000004'");
    s = Remplir();
    EcrireChamp(*md.TblCliSAP, "LIBPAYSNAISSANCE", QStringLiteral("ALLEMAGNE"));
    s.civilite = 1;
    EXPECT_FALSE(md.Inscrire(client, s).isEmpty());
    const QByteArray corps = pair.Requetes().last().body;
    EXPECT_TRUE(corps.contains("\"codePaysNaissance\": \"99109\""));
    EXPECT_FALSE(corps.contains("communeNaissance"));
    EXPECT_TRUE(corps.contains("\"civilite\": \"1\""));

    // No client id in the settings: the row is stored, nothing sent.
    ExecuterSql("UPDATE CLI_SAP SET ID_CLIENT_URSSAF = '' WHERE CLI_CODE = 'C000004'");
    ExecuterSql("UPDATE SERV_PERS SET CLIENT_ID = ''");
    s = Remplir();
    MessageSeam::clear();
    const int posts = pair.Appels(Point::Inscription);
    EXPECT_TRUE(Interrompu([&] { md.Inscrire(client, s); }));
    EXPECT_EQ(Erreurs(),
              QStringList{"Vous devez renseigner dans le paramétrage des services à la personne votre "
                          "client-id et client-secret fournis par l'URSSAF"});
    EXPECT_EQ(pair.Appels(Point::Inscription), posts);
}

// --- INSEE

TEST(RechercheInseeCode, TheSplitOfACodeAndTheDateOfASearch) {
    const struct {
        const char *code, *departement, *commune, *postal;
    } cas[] = {{"44109", "44", "109", "44000"},
               {"97411", "974", "11", "97000"},
               {"2A004", "2A", "004", "2A000"},
               {"98735", "987", "35", "98000"}};
    for (const auto& c : cas) {
        const CodeInseeDecoupe d = DecouperCodeInsee(QLatin1String(c.code));
        EXPECT_EQ(d.departement, QLatin1String(c.departement)) << c.code;
        EXPECT_EQ(d.commune, QLatin1String(c.commune)) << c.code;
        EXPECT_EQ(CodePostalCommuneInsee(QLatin1String(c.code)), QLatin1String(c.postal));
    }
    EXPECT_EQ(DateRechercheInsee(QDate(2010, 3, 5), false), "2010-03-05");
    EXPECT_EQ(DateRechercheInsee(QDate(2010, 3, 5), true), "*");
}

TEST_F(Inscription, TheInseeSearchAtADateAtEveryDateAndOverseas) {
    md.Ouvrir(QStringLiteral("C000004"));
    const auto communes = [this] {
        QStringList l;
        TSQuery& q = *md.QrRechINSEE;
        for (q.First(); !q.Eof(); q.Next())
            l << TexteChamp(q, "CODEINSEE") + QLatin1Char(' ') + TexteChamp(q, "INTITULE");
        return l.join(QStringLiteral(", "));
    };
    const auto parametres = [this] {
        const QUrlQuery q(
            QUrl(QStringLiteral("https://h") + QString::fromUtf8(pair.Requetes().last().target)).query());
        return q.queryItemValue(QStringLiteral("date"), QUrl::FullyDecoded) + QLatin1Char('|') +
               q.queryItemValue(QStringLiteral("filtreNom"), QUrl::FullyDecoded) + QLatin1Char('|') +
               q.queryItemValue(QStringLiteral("com"));
    };
    // A commune merged in 2016 is found at a date before, not after.
    md.RechercherINSEE(client, QDate(2010, 1, 1), false, QStringLiteral("Chênehutte"), false);
    EXPECT_EQ(communes(), "49092 Chênehutte-Trèves-Cunault");
    EXPECT_EQ(parametres(), "2010-01-01|Chênehutte|False");
    EXPECT_TRUE(pair.Requetes().last().headers.value("authorization").startsWith("Bearer "));
    MessageSeam::clear();
    EXPECT_TRUE(Interrompu(
        [&] { md.RechercherINSEE(client, QDate(2020, 1, 1), false, QStringLiteral("Chênehutte"), false); }));
    EXPECT_EQ(Erreurs(), QStringList{"Aucun résultat trouvé, veuillez vérifier les données saisies"});
    EXPECT_EQ(communes(), "");
    // Every date: "*".
    md.RechercherINSEE(client, QDate(), true, QStringLiteral("Saint-Denis"), false);
    EXPECT_EQ(communes(), "97411 Saint-Denis");
    EXPECT_EQ(parametres(), "*|Saint-Denis|False");
    // The overseas collectivities only when asked.
    MessageSeam::clear();
    EXPECT_TRUE(
        Interrompu([&] { md.RechercherINSEE(client, QDate(), true, QStringLiteral("Papeete"), false); }));
    md.RechercherINSEE(client, QDate(), true, QStringLiteral("Papeete"), true);
    EXPECT_EQ(communes(), "98735 Papeete");
    EXPECT_EQ(parametres(), "*|Papeete|True");
    // The search's own refusals, before any call.
    const int appels = pair.Appels(Point::Communes);
    MessageSeam::clear();
    EXPECT_TRUE(
        Interrompu([&] { md.RechercherINSEE(client, QDate(), false, QStringLiteral("Nantes"), false); }));
    EXPECT_TRUE(Interrompu(
        [&] { md.RechercherINSEE(client, QDate(2010, 1, 1), false, QStringLiteral("  "), false); }));
    EXPECT_EQ(Erreurs(),
              (QStringList{"Si vous n'activez pas l'option \"Toutes les dates\", alors la date de recherche "
                           "est obligatoire avant de lancer une recherche INSEE",
                           "La commune de naissance est obligatoire avant de lancer une recherche INSEE"}));
    EXPECT_EQ(fenetre.focus.mid(fenetre.focus.size() - 2), (QStringList{"EdDateDebut", "EdRechCommune"}));
    EXPECT_EQ(pair.Appels(Point::Communes), appels);
    // An answer whose commune lacks a member: its message, nothing stored.
    PairUrssaf::Reponse incomplete;
    incomplete.corps = R"([{"code": "44109", "intitule": "Nantes", "type": "Commune"}])";
    pair.Programmer(Point::Communes, incomplete);
    MessageSeam::clear();
    EXPECT_TRUE(
        Interrompu([&] { md.RechercherINSEE(client, QDate(), true, QStringLiteral("Nantes"), false); }));
    EXPECT_EQ(Erreurs(), QStringList{"La réponse de l'INSEE est incomplète : une commune n'a pas de membre "
                                     "\"intituleSansArticle\", veuillez réessayer ultérieurement"});
    EXPECT_EQ(communes(), "");
}

TEST_F(Inscription, TheCommuneChosenAtInseeBecomesTheBirthCommune) {
    md.Ouvrir(QStringLiteral("C000004"));
    const int avant = Compter("SELECT COUNT(*) FROM SAP_COMMUNE");
    md.RechercherINSEE(client, QDate(2010, 1, 1), false, QStringLiteral("Chênehutte"), false);
    md.AffecterCommuneINSEE();
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_COMMUNE"), avant + 1);
    EXPECT_EQ(
        ValeurSql(
            "SELECT CODE_DEPARTEMENT || '/' || CODE_COMMUNE || '/' || CODE_POSTAL || '/' || REFERENTIEL "
            "FROM SAP_COMMUNE WHERE CODE = '49092' AND LIBELLE_COMMUNE = 'CHÊNEHUTTE-TRÈVES-CUNAULT'")
            .toString(),
        "49/092/49000/F");
    EXPECT_EQ(Champ("DEPARTEMENTNAISSANCE") + QLatin1Char('/') + Champ("CODECOMMUNENAISSANCE") +
                  QLatin1Char('/') + Champ("LIBELLECOMMUNENAISSANCE"),
              "49/092/Chênehutte-Trèves-Cunault");
    // Chosen again, and a commune the reference holds under its name in capitals: not added again.
    md.AffecterCommuneINSEE();
    md.RechercherINSEE(client, QDate(2020, 1, 1), false, QStringLiteral("Nantes"), false);
    md.AffecterCommuneINSEE();
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_COMMUNE"), avant + 1);
    EXPECT_EQ(Champ("DEPARTEMENTNAISSANCE") + QLatin1Char('/') + Champ("CODECOMMUNENAISSANCE"), "44/109");
}

TEST_F(Inscription, ACommuneTypedByHand) {
    md.Ouvrir(QStringLiteral("C000004"));
    TMdAjoutCommune commune;
    QStringList focus;
    commune.Focus = [&focus](const QString& c) { focus << c; };
    const QString oblig = QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire");
    const struct {
        const char *code, *cp, *nom;
        QString message;
        const char* controle;
    } cas[] = {
        {"", "44300", "LA VILLE", oblig.arg("Code INSEE"), "EdCodeInsee"},
        {"4410", "", "",
         QStringLiteral("Le code INSEE doit comporter 5 caractères, veuillez vérifier votre saisie"),
         "EdCodeInsee"},
        {"44999", "", "LA VILLE", oblig.arg("Code Postal"), "EdCodePostal"},
        {"44999", "443", "LA VILLE",
         QStringLiteral("Le code postal doit comporter 5 caractères, veuillez vérifier votre saisie"),
         "EdCodePostal"},
        {"44999", "44300", "", oblig.arg("Libellé commune"), "EdSAPCommune"},
    };
    for (const auto& c : cas) {
        commune.Nouvelle();
        TDataSet& t = *commune.TblSAPCommune;
        EcrireChamp(t, "CODE", QLatin1String(c.code));
        EcrireChamp(t, "CODE_POSTAL", QLatin1String(c.cp));
        EcrireChamp(t, "LIBELLE_COMMUNE", QLatin1String(c.nom));
        MessageSeam::clear();
        focus.clear();
        EXPECT_TRUE(Interrompu([&] { commune.Poster(); })) << c.code;
        EXPECT_EQ(Erreurs(), QStringList{c.message}) << c.code;
        EXPECT_EQ(focus, QStringList{QLatin1String(c.controle)});
        commune.Abandonner();
    }
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_COMMUNE WHERE REFERENTIEL = 'F'"), 0);
    commune.Nouvelle();
    EcrireChamp(*commune.TblSAPCommune, "CODE", QStringLiteral("97411"));
    EcrireChamp(*commune.TblSAPCommune, "CODE_POSTAL", QStringLiteral("97400"));
    EcrireChamp(*commune.TblSAPCommune, "LIBELLE_COMMUNE", QStringLiteral("SAINT-DENIS DE LA REUNION"));
    commune.Poster();
    EXPECT_EQ(
        ValeurSql(
            "SELECT CODE_DEPARTEMENT || '/' || CODE_COMMUNE || '/' || REFERENTIEL FROM SAP_COMMUNE WHERE "
            "LIBELLE_COMMUNE = 'SAINT-DENIS DE LA REUNION'")
            .toString(),
        "974/11/F");
    commune.AffecterAuClient(md);
    EXPECT_EQ(Champ("DEPARTEMENTNAISSANCE") + QLatin1Char('/') + Champ("CODECOMMUNENAISSANCE") +
                  QLatin1Char('/') + Champ("LIBELLECOMMUNENAISSANCE"),
              "974/11/SAINT-DENIS DE LA REUNION");
    // The same code and name again: the database refuses it, nothing more stored.
    commune.Nouvelle();
    EcrireChamp(*commune.TblSAPCommune, "CODE", QStringLiteral("97411"));
    EcrireChamp(*commune.TblSAPCommune, "CODE_POSTAL", QStringLiteral("97400"));
    EcrireChamp(*commune.TblSAPCommune, "LIBELLE_COMMUNE", QStringLiteral("SAINT-DENIS DE LA REUNION"));
    MessageSeam::clear();
    EXPECT_ANY_THROW(commune.Poster());
    EXPECT_FALSE(MessageSeam::shown().isEmpty());
    EXPECT_EQ(Compter("SELECT COUNT(*) FROM SAP_COMMUNE WHERE REFERENTIEL = 'F'"), 1);
}
