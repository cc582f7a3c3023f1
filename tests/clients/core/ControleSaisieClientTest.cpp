#include "ClientFixture.h"

#include "common/core/MessageDlg.h"

#include <QDate>
#include <functional>

namespace {

const char* const kObligatoire = "Le champ \"<B>%1</B>\" est obligatoire";
const char* const kPrefixe =
    "Le premier caractère du prefixe téléphonique doit être un +, veuillez vérifier votre saisie";
const char* const kDebutFixe =
    "Un numéro de téléphone fixe français (+33) doit commencer par 1, 2, 3, 4, 5, 8 "
    "ou 9, veuillez vérifier votre saisie";
const char* const kDebutPort = "Un numéro de téléphone portable français (+33) doit commencer par 6 ou 7, "
                               "veuillez vérifier votre saisie";
const char* const kAdresse =
    "Vous devez renseigner soit une des deux lignes d'adresse ou le lieu dit, veuillez vérifier votre saisie";
const char* const kFinNom =
    " ne doit pas comporter de chiffres, ni de caractères spéciaux à l’exception de "
    "l'apostrophe ('), du tiret (-) et de l’espace ( ). Il ne doit ni commencer ni finir "
    "par un caractère spécial. Veuillez vérifier votre saisie";

QString obligatoire(const char* libelle) {
    return QString::fromUtf8(kObligatoire).arg(QString::fromUtf8(libelle));
}

// A client that passes every check, with a personal-services row in use, then one change.
struct Cas {
    const char* nom;
    std::function<void(Clients&)> saisie;
    QString message; // empty: the checks pass
    const char* page;
    const char* controle;
};

void tel(Clients& c, const char* colonne, const char* valeur) {
    Clients::champ(*c.md->TblCliTel, colonne, QString::fromUtf8(valeur));
}
void sap(Clients& c, const char* colonne, const QVariant& valeur) {
    Clients::champ(*c.md->TblcliSAP, colonne, valeur);
}
void siege(Clients& c, const char* colonne, const char* valeur) {
    Clients::champ(*c.md->TblCliAdrSiege, colonne, QString::fromUtf8(valeur));
}

// An address of its own (the flag at 1), emptied of what it took from the head office meanwhile.
void propre(Clients& c, TDataSet& ds, const char* drapeau, const char* suffixe) {
    Clients::champ(c.client(), drapeau, 1);
    for (const char* col : {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE"})
        Clients::champ(ds, (QString::fromLatin1(col) + QString::fromLatin1(suffixe)).toLatin1().constData(),
                       QString());
}

void avecSAP(Clients& c) {
    c.carte.civiliteSAP = 1; // "M."
    sap(c, "ACTIF", "T");
    sap(c, "NOMNAISSANCE", "D'Artagnan-Dupont");
    sap(c, "NOMUSAGE", "Dupont");
    sap(c, "PRENOMS", "Jean Pierre");
    sap(c, "DATENAISSANCE", QDateTime(QDate(1980, 5, 17), QTime(0, 0)));
    sap(c, "TELEPHONEPORTABLE", "0612345678");
    sap(c, "ADRESSEMAIL", "jean.dupont@exemple.fr");
    sap(c, "NUMEROVOIE", "12");
    sap(c, "LIBELLEVOIE", "rue Mercière");
    sap(c, "CODEPOSTAL", "69001");
    sap(c, "LIBELLECOMMUNE", "LYON");
}

const std::vector<Cas>& cas() {
    static const std::vector<Cas> liste = {
        {"tout est bon", [](Clients&) {}, {}, "", ""},
        {"1 catégorie", [](Clients& c) { Clients::champ(c.client(), "COD_CIV", " "); },
         obligatoire("COD_CIV"), "AdvGeneral", "EdCatJur"},
        {"2 raison sociale", [](Clients& c) { Clients::champ(c.client(), "CLI_RAISOC", ""); },
         obligatoire("CLI_RAISOC"), "AdvGeneral", "EdRaisoc"},
        {"3 préfixe fixe", [](Clients& c) { tel(c, "CLI_PREF_TEL", "0033"); }, QString::fromUtf8(kPrefixe),
         "AdvComplements", "EdCliPRefTel"},
        {"4 fixe de 8 chiffres", [](Clients& c) { tel(c, "CLI_TEL_FIXE", "14567890"); },
         QStringLiteral(
             "Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
             "(France), veuillez vérifier votre saisie"),
         "AdvComplements", "EdCliTel"},
        {"4 +32 toute longueur",
         [](Clients& c) {
             tel(c, "CLI_PREF_TEL", "+32");
             tel(c, "CLI_TEL_FIXE", "6123");
         },
         {},
         "",
         ""},
        {"5 fixe commençant par 6", [](Clients& c) { tel(c, "CLI_TEL_FIXE", "612345678"); },
         QString::fromUtf8(kDebutFixe), "AdvComplements", "EdCliTel"},
        {"6 préfixe fax", [](Clients& c) { tel(c, "CLI_PREF_FAX", "33"); }, QString::fromUtf8(kPrefixe),
         "AdvComplements", "EdCliPRefFax"},
        {"7 fax de 10 chiffres",
         [](Clients& c) {
             tel(c, "CLI_PREF_FAX", "+33");
             tel(c, "CLI_FAX", "0145678901");
         },
         QStringLiteral(
             "Vous devez saisir 9 chiffres pour le n° de téléphone du fax lorsque le préfixe est +33 "
             "(France), veuillez vérifier votre saisie"),
         "AdvComplements", "EdCliFax"},
        {"8 fax commençant par 7",
         [](Clients& c) {
             tel(c, "CLI_PREF_FAX", "+33");
             tel(c, "CLI_FAX", "712345678");
         },
         QString::fromUtf8(kDebutFixe), "AdvComplements", "EdCliFax"},
        {"9 préfixe portable", [](Clients& c) { tel(c, "CLI_PREF_PORT", "6"); }, QString::fromUtf8(kPrefixe),
         "AdvComplements", "EdPrefPort"},
        {"10 portable de 8 chiffres",
         [](Clients& c) {
             tel(c, "CLI_PREF_PORT", "+33");
             tel(c, "CLI_PORT", "61234567");
         },
         QStringLiteral(
             "Vous devez saisir 9 chiffres pour le n° de téléphone portable lorsque le préfixe est "
             "+33 (France), veuillez vérifier votre saisie"),
         "AdvComplements", "EdCliPort"},
        {"11 portable commençant par 1",
         [](Clients& c) {
             tel(c, "CLI_PREF_PORT", "+33");
             tel(c, "CLI_PORT", "145678901");
         },
         QString::fromUtf8(kDebutPort), "AdvComplements", "EdCliPort"},
        {"11 le même numéro en portable passe",
         [](Clients& c) {
             tel(c, "CLI_PREF_PORT", "+33");
             tel(c, "CLI_PORT", "612345678");
         },
         {},
         "",
         ""},
        {"12 siège sans ligne ni lieu-dit", [](Clients& c) { siege(c, "CLI_ADR1", "  "); },
         QString::fromUtf8(kAdresse), "AdvGeneral", "EdAdresseLig1"},
        {"12 le lieu-dit suffit",
         [](Clients& c) {
             siege(c, "CLI_ADR1", "");
             siege(c, "CLI_LIEU_DIT", "Les Granges");
         },
         {},
         "",
         ""},
        {"13 code postal du siège", [](Clients& c) { siege(c, "CLI_CP", ""); }, obligatoire("CLI_CP"),
         "AdvGeneral", "EdCodePostal"},
        {"14 ville du siège", [](Clients& c) { siege(c, "CLI_VILLE", " "); }, obligatoire("CLI_VILLE"),
         "AdvGeneral", "EdVille"},
        {"12-14 passés quand le siège est inconnu",
         [](Clients& c) {
             siege(c, "ADR_INCONNUE", "T");
             siege(c, "CLI_ADR1", "");
             siege(c, "CLI_CP", "");
         },
         {},
         "",
         ""},
        {"15 facturation sans ligne",
         [](Clients& c) {
             propre(c, *c.md->TblCliAdrFact, "CLI_ADR_FACT", "_FACT");
             Clients::champ(*c.md->TblCliAdrFact, "CLI_CP_FACT", QStringLiteral("69002"));
         },
         QString::fromUtf8(kAdresse), "AdvAdresseFact", "EdCliAdrFact1"},
        {"16 code postal de facturation",
         [](Clients& c) {
             propre(c, *c.md->TblCliAdrFact, "CLI_ADR_FACT", "_FACT");
             Clients::champ(*c.md->TblCliAdrFact, "CLI_ADR1_FACT", QStringLiteral("2 quai Claude Bernard"));
         },
         obligatoire("CODE POSTAL"), "AdvAdresseFact", "EdCPFact"},
        {"17 ville de facturation",
         [](Clients& c) {
             propre(c, *c.md->TblCliAdrFact, "CLI_ADR_FACT", "_FACT");
             Clients::champ(*c.md->TblCliAdrFact, "CLI_ADR1_FACT", QStringLiteral("2 quai Claude Bernard"));
             Clients::champ(*c.md->TblCliAdrFact, "CLI_CP_FACT", QStringLiteral("69007"));
         },
         obligatoire("VILLE"), "AdvAdresseFact", "EdVilleFact"},
        {"15-17 passés quand la facturation propre est inconnue",
         [](Clients& c) {
             propre(c, *c.md->TblCliAdrFact, "CLI_ADR_FACT", "_FACT");
             Clients::champ(*c.md->TblCliAdrFact, "ADR_INCONNUE", QStringLiteral("T"));
         },
         {},
         "",
         ""},
        {"18 livraison sans ligne", [](Clients& c) { propre(c, *c.md->TblCliAdr, "CLI_ADR_F", ""); },
         QString::fromUtf8(kAdresse), "AdvAdrLivraison", "EdCliAdrLiv1"},
        {"19 code postal de livraison",
         [](Clients& c) {
             propre(c, *c.md->TblCliAdr, "CLI_ADR_F", "");
             Clients::champ(*c.md->TblCliAdr, "CLI_LIEU_DIT", QStringLiteral("La Ferme"));
         },
         obligatoire("CODE POSTAL"), "AdvAdrLivraison", "EdCPLiv"},
        {"20 ville de livraison",
         [](Clients& c) {
             propre(c, *c.md->TblCliAdr, "CLI_ADR_F", "");
             Clients::champ(*c.md->TblCliAdr, "CLI_LIEU_DIT", QStringLiteral("La Ferme"));
             Clients::champ(*c.md->TblCliAdr, "CLI_CP", QStringLiteral("69290"));
         },
         obligatoire("VILLE"), "AdvAdrLivraison", "EdVilleLiv"},
        {"21 civilité", [](Clients& c) { c.carte.civiliteSAP = -1; },
         QStringLiteral("Le champ civilité est obligatoire"), "AdvCliSAP", "CbxCivilite"},
        {"22 nom de naissance absent", [](Clients& c) { sap(c, "NOMNAISSANCE", " "); },
         obligatoire("Nom de naissance"), "AdvCliSAP", "EdSAPNomNiass"},
        {"22 nom de naissance avec un chiffre", [](Clients& c) { sap(c, "NOMNAISSANCE", "Dupont2"); },
         QStringLiteral("Le nom de naissance") + QString::fromUtf8(kFinNom), "AdvCliSAP", "EdSAPNomNiass"},
        {"23 nom d'usage finissant par un tiret", [](Clients& c) { sap(c, "NOMUSAGE", "Dupont-"); },
         QStringLiteral("Le nom d'usage") + QString::fromUtf8(kFinNom), "AdvCliSAP", "EdSAPNomUsage"},
        {"24 prénoms absents", [](Clients& c) { sap(c, "PRENOMS", ""); }, obligatoire("Prénoms"), "AdvCliSAP",
         "EdSAPPrenoms"},
        {"24 prénom avec un signe", [](Clients& c) { sap(c, "PRENOMS", "Jean+Paul"); },
         QStringLiteral("Le prénom") + QString::fromUtf8(kFinNom), "AdvCliSAP", "EdSAPPrenoms"},
        {"25 date de naissance", [](Clients& c) { sap(c, "DATENAISSANCE", QVariant()); },
         QStringLiteral("La date de naissance de votre client est obligatoire"), "AdvCliSAP",
         "EdSAPDateNaiss"},
        {"26 pays de naissance", [](Clients& c) { sap(c, "CODEPAYSNAISSANCE", ""); },
         obligatoire("Code pays de naissance"), "AdvCliSAP", "EdSAPPaysNaiss"},
        {"27 portable absent", [](Clients& c) { sap(c, "TELEPHONEPORTABLE", ""); },
         obligatoire("Téléphone portable"), "AdvCliSAP", "EdSAPTelPort"},
        {"27 portable fixe", [](Clients& c) { sap(c, "TELEPHONEPORTABLE", "0145678901"); },
         QStringLiteral(
             "Le numéro de téléphone doit être composé de 10 chiffres (ou de 12 chiffres si le "
             "premier caractère est un +), sans espace. Il doit commencer par 06, 07 ou +33. Veuillez "
             "vérifier votre saisie"),
         "AdvCliSAP", "EdSAPTelPort"},
        {"28 mail absent", [](Clients& c) { sap(c, "ADRESSEMAIL", ""); }, obligatoire("Adresse mail"),
         "AdvCliSAP", "EdSAPMail"},
        {"28 mail sans domaine", [](Clients& c) { sap(c, "ADRESSEMAIL", "jean@exemple"); },
         QStringLiteral("L'adresse mail saisie est invalide Veuillez vérifier votre saisie"), "AdvCliSAP",
         "EdSAPMail"},
        {"29 numéro de voie 0", [](Clients& c) { sap(c, "NUMEROVOIE", "0"); },
         QStringLiteral(
             "Le numéro de la voie ne peut-être égal à \"0\", \"00\", \"000\" ou \"0000\". Veuillez "
             "vérifier votre saisie"),
         "AdvCliSAP", "EdSAPNumVoie"},
        {"29 \"00 \" et \"0A\" passent",
         [](Clients& c) {
             sap(c, "NUMEROVOIE", "00 ");
             sap(c, "LETTREVOIE", "B");
         },
         {},
         "",
         ""},
        {"29 \"0A\" passe", [](Clients& c) { sap(c, "NUMEROVOIE", "0A"); }, {}, "", ""},
        {"30 lettre sans numéro",
         [](Clients& c) {
             sap(c, "NUMEROVOIE", " ");
             sap(c, "LETTREVOIE", "B");
         },
         QStringLiteral(
             "Le numéro de la voie est obligatoire lorsque la lettre voie est renseignée, veuillez "
             "vérifier votre saisie"),
         "AdvCliSAP", "EdSAPNumVoie"},
        {"31 numéro sans libellé", [](Clients& c) { sap(c, "LIBELLEVOIE", ""); },
         QStringLiteral("Le libellé de la voie est obligatoire lorsque le numéro de la voie est renseigné. "
                        "Veuillez vérifier votre saisie"),
         "AdvCliSAP", "EdSAPLibelleVoie"},
        {"32 ni voie ni lieu-dit ni complément",
         [](Clients& c) {
             sap(c, "NUMEROVOIE", "");
             sap(c, "LIBELLEVOIE", "");
         },
         QStringLiteral("Vous devez renseigner soit le libellé de la voie, le lieu-dit ou le complément. "
                        "Veuillez vérifier votre saisie"),
         "AdvCliSAP", "EdSAPLibelleVoie"},
        {"32 le complément suffit",
         [](Clients& c) {
             sap(c, "NUMEROVOIE", "");
             sap(c, "LIBELLEVOIE", "");
             sap(c, "COMPLEMENT", "Résidence Les Tilleuls");
         },
         {},
         "",
         ""},
        {"33 code postal", [](Clients& c) { sap(c, "CODEPOSTAL", ""); }, obligatoire("Code postal"),
         "AdvCliSAP", "EdSAPCP"},
        {"34 commune", [](Clients& c) { sap(c, "LIBELLECOMMUNE", " "); }, obligatoire("Libellé commune"),
         "AdvCliSAP", "EdSAPCommune"},
        {"35 commune hors référentiel", [](Clients& c) { sap(c, "LIBELLECOMMUNE", "LYONS"); },
         QStringLiteral(
             "Aucune référence à la commune saisie trouvée dans le référentiel Brevalis, envoyer un "
             "mail à contact@brevalis.fr"),
         "AdvCliSAP", "EdSAPCP"},
        {"21-35 passés quand le service à la personne est éteint",
         [](Clients& c) {
             sap(c, "ACTIF", "F");
             c.carte.civiliteSAP = -1;
             sap(c, "NOMNAISSANCE", "");
         },
         {},
         "",
         ""},
    };
    return liste;
}

TEST(ControleSaisieClient, TableOfChecks) {
    for (const Cas& c : cas()) {
        SCOPED_TRACE(c.nom);
        Clients f;
        f.nouveau();
        avecSAP(f);
        c.saisie(f);
        MessageSeam::clear();
        const Controle echec = f.md->ControleClient();
        if (c.message.isEmpty()) {
            EXPECT_FALSE(echec.has_value()) << (echec ? echec->messages.join('|').toStdString() : "");
            continue;
        }
        ASSERT_TRUE(echec.has_value());
        EXPECT_EQ(echec->messages, QStringList{c.message});
        EXPECT_EQ(echec->page, QString::fromLatin1(c.page));
        EXPECT_EQ(echec->controle, QString::fromLatin1(c.controle));
    }
}

// The checks shown: the error box, then the card's page and control; the save stops silently.
TEST(ControleSaisieClient, RefusalShowsMessageFocusesAndAborts) {
    Clients f;
    f.nouveau();
    siege(f, "CLI_VILLE", "");
    MessageSeam::clear();
    EXPECT_THROW(f.md->ControleSaisieClient(), EAbort);
    ASSERT_EQ(MessageSeam::shown().size(), 1);
    EXPECT_EQ(MessageSeam::shown()[0].text, obligatoire("CLI_VILLE"));
    EXPECT_EQ(f.carte.places, QStringList{QStringLiteral("AdvGeneral/EdVille")});
}

// What the checks write: the rows that follow the head office, the title and the commune code.
TEST(ControleSaisieClient, RowsTheChecksWrite) {
    {
        SCOPED_TRACE("invoicing follows the head office: overwritten at each save");
        Clients f;
        f.nouveau();
        Clients::champ(*f.md->TblCliAdrFact, "CLI_ADR1_FACT", QStringLiteral("typé à la main"));
        ASSERT_FALSE(f.md->ControleClient());
        EXPECT_EQ(Clients::texte(*f.md->TblCliAdrFact, "CLI_ADR1_FACT"), "12 rue Mercière");
        EXPECT_EQ(Clients::texte(*f.md->TblCliAdrFact, "CLI_VILLE_FACT"), "LYON");
        EXPECT_EQ(Clients::texte(*f.md->TblCliAdr, "CLI_CP"), "69001");
    }
    {
        SCOPED_TRACE("unknown head office: the rows that follow it are unknown and empty, country kept");
        Clients f;
        f.nouveau();
        siege(f, "CLI_PAYS", "France");
        siege(f, "ADR_INCONNUE", "T");
        Clients::champ(*f.md->TblCliAdr, "ADR_FORCEE", QStringLiteral("T"));
        ASSERT_FALSE(f.md->ControleClient());
        for (TDataSet* ds :
             {static_cast<TDataSet*>(f.md->TblCliAdr), static_cast<TDataSet*>(f.md->TblCliAdrFact)}) {
            const QString sfx = ds == f.md->TblCliAdrFact ? QStringLiteral("_FACT") : QString();
            EXPECT_EQ(ds->FieldByName("ADR_INCONNUE").AsString(), "T");
            EXPECT_EQ(ds->FieldByName("ADR_FORCEE").AsString(), "F");
            EXPECT_EQ(ds->FieldByName("CLI_ADR1" + sfx).AsString(), "");
            EXPECT_EQ(ds->FieldByName("CLI_CP" + sfx).AsString(), "");
            EXPECT_EQ(ds->FieldByName("CLI_PAYS" + sfx).AsString(), "France"); // taken from the head office
        }
    }
    {
        SCOPED_TRACE("the personal-services title and the INSEE code of the commune");
        for (const auto& [radio, stocke] : {std::pair{0, 2}, std::pair{1, 1}}) { // "Mme" 2, "M." 1
            Clients f;
            f.nouveau();
            avecSAP(f);
            f.carte.civiliteSAP = radio;
            ASSERT_FALSE(f.md->ControleClient());
            EXPECT_EQ(f.md->TblcliSAP->FieldByName("CIVILITE").AsInteger(), stocke);
            EXPECT_EQ(Clients::texte(*f.md->TblcliSAP, "CODECOMMUNE"), "69381");
        }
    }
}

// Only a new client is searched for duplicates: each asks, "no" stops on the field, "yes" goes on.
TEST(ControleSaisieClient, DuplicateSearchesOfANewClient) {
    const QString question = QStringLiteral("Confirmez-vous la création de ce client ?");
    {
        SCOPED_TRACE("same name: no");
        Clients f;
        Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Dupont et Fils"));
        f.nouveau();
        MessageSeam::clear();
        MessageSeam::queueAnswer(false);
        const Controle echec = f.md->ControleClient();
        ASSERT_TRUE(echec);
        EXPECT_TRUE(echec->messages.isEmpty());
        EXPECT_EQ(echec->controle, "EdRaisoc");
        ASSERT_EQ(MessageSeam::shown().size(), 1);
        EXPECT_EQ(MessageSeam::shown()[0].text, "Un client avec une raison sociale identique existe déjà");
        EXPECT_EQ(MessageSeam::shown()[0].question, question);
    }
    struct Tel {
        const char* colonne;
        const char* stocke; // the other client's fixed number
        const char* controle;
    };
    for (const Tel& t :
         {Tel{"CLI_TEL_FIXE", "145678901", "EdCliTel"}, Tel{"CLI_FAX", "145678901", "EdCliFax"},
          Tel{"CLI_PORT", "145678901", "EdCliPort"}}) {
        SCOPED_TRACE(t.colonne);
        Clients f;
        Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Dupont et Fils"),
                        QString::fromLatin1(t.stocke));
        f.nouveau();
        tel(f, "CLI_PREF_TEL", "");
        tel(f, t.colonne, "145678901");
        MessageSeam::clear();
        MessageSeam::queueAnswer(true); // same name: yes
        MessageSeam::queueAnswer(false);
        const Controle echec = f.md->ControleClient();
        ASSERT_TRUE(echec);
        EXPECT_EQ(echec->page, "AdvComplements");
        EXPECT_EQ(echec->controle, QString::fromLatin1(t.controle));
        ASSERT_EQ(MessageSeam::shown().size(), 2);
        EXPECT_EQ(MessageSeam::shown()[1].text,
                  "Un client avec un numéro de téléphone identique existe déjà");
    }
    {
        SCOPED_TRACE("exact texts: another prefix or blanks make another number; a change is never searched");
        Clients f;
        Clients::stocke(QStringLiteral("X0001"), QStringLiteral("Dupont"), QStringLiteral("145678901"));
        f.nouveau(QStringLiteral("dupont"));
        tel(f, "CLI_PREF_TEL", "+32");
        tel(f, "CLI_TEL_FIXE", "14567890 ");
        MessageSeam::clear();
        EXPECT_FALSE(f.md->ControleClient());
        EXPECT_TRUE(MessageSeam::shown().isEmpty());

        f.md->AnnulerClient();
        f.client().Close();
        f.client().Open();
        ASSERT_TRUE(f.client().Locate("CLI_CODE", "X0001"));
        f.md->OuvrirSatellites();
        f.client().Edit();
        Clients::champ(f.client(), "CLI_RAISOC", QStringLiteral("Dupont"));
        MessageSeam::clear();
        EXPECT_FALSE(f.md->ControleClient());
        EXPECT_TRUE(MessageSeam::shown().isEmpty());
    }
}

// The checks of a contact before it is posted, in their order.
TEST(ControleContact, TableOfChecks) {
    struct CasContact {
        const char* nom;
        std::function<void(TDataSet&)> saisie;
        QString message;
        const char* controle;
    };
    const auto c = [](TDataSet& ds, const char* col, const QVariant& v) { Clients::champ(ds, col, v); };
    const std::vector<CasContact> liste = {
        {"complet", [](TDataSet&) {}, {}, ""},
        {"1 sans civilité", [&](TDataSet& ds) { c(ds, "CLI_CIVILITE", -1); },
         QStringLiteral("Le champ <B>CIVILITE</B> est obligatoire"), "RgCivilite"},
        {"2 sans interlocuteur", [&](TDataSet& ds) { c(ds, "CLI_INTERLOCUTEUR", " "); },
         obligatoire("INTERLOCUTEUR"), "EdInterlocuteur"},
        {"3 mail invalide", [&](TDataSet& ds) { c(ds, "CLI_MAIL", "paul@exemple"); },
         QStringLiteral(
             "Il existe une erreur dans la saisie de l'adresse e-mail, veuillez vérifier votre saisie"),
         "EdMail"},
        {"4 préfixe fixe", [&](TDataSet& ds) { c(ds, "CLI_PREF_TEL", "33"); }, QString::fromUtf8(kPrefixe),
         "EdPrefTel"},
        {"5 préfixe portable", [&](TDataSet& ds) { c(ds, "CLI_PREF_PORT", "0033"); },
         QString::fromUtf8(kPrefixe), "EdPrefPort"},
        {"6 fixe de 10 chiffres", [&](TDataSet& ds) { c(ds, "CLI_TEL", "0478123456"); },
         QStringLiteral(
             "Vous devez saisir 9 chiffres pour le n° de téléphone fixe lorsque le préfixe est +33 "
             "(France), veuillez vérifier votre saisie"),
         "EdTel"},
        {"6 fixe en 6", [&](TDataSet& ds) { c(ds, "CLI_TEL", "678123456"); }, QString::fromUtf8(kDebutFixe),
         "EdTel"},
        {"7 portable en 4", [&](TDataSet& ds) { c(ds, "CLI_PORT", "478123456"); },
         QString::fromUtf8(kDebutPort), "EdPort"},
        {"8 destinataire sans mail",
         [&](TDataSet& ds) {
             c(ds, "CLI_MAIL", "");
             c(ds, "ENVOI_FACT", "T");
         },
         QStringLiteral(
             "Si vous cochez la case \"destinataire devis/factures par mail\", vous devez saisir une "
             "adresse e-mail pour ce contact"),
         "EdMail"},
    };
    for (const CasContact& k : liste) {
        SCOPED_TRACE(k.nom);
        Clients f;
        f.nouveau();
        TDataSet& ct = *f.md->TblContactCli;
        ct.Insert();
        EXPECT_EQ(ct.FieldByName("CLI_CIVILITE").AsInteger(), -1); // 0 "Mle", 1 "Mme", 2 "M.", -1 none
        EXPECT_EQ(ct.FieldByName("ENVOI_FACT").AsString(), "F");
        c(ct, "CLI_CIVILITE", 0);
        c(ct, "CLI_INTERLOCUTEUR", "Paul Martin");
        c(ct, "CLI_MAIL", "paul@exemple.fr");
        c(ct, "CLI_PREF_TEL", "+33");
        c(ct, "CLI_TEL", "478123456");
        c(ct, "CLI_PREF_PORT", "+33");
        c(ct, "CLI_PORT", "678123456");
        k.saisie(ct);
        const Controle echec = f.md->ControleContact();
        if (k.message.isEmpty()) {
            EXPECT_FALSE(echec);
            continue;
        }
        ASSERT_TRUE(echec);
        EXPECT_EQ(echec->messages, QStringList{k.message});
        EXPECT_EQ(echec->controle, QString::fromLatin1(k.controle));
    }
}

// The dialog's post runs the checks: a refused contact stays in insert, the dialog's field focused.
TEST(ControleContact, PostRefusedKeepsTheRow) {
    struct Dialogue : IFenetreClient {
        QStringList places;
        void MontrerControle(const QString&, const QString& controle) override { places << controle; }
    } dialogue;
    Clients f;
    f.md->SaisieContact = &dialogue;
    f.nouveau();
    TDataSet& ct = *f.md->TblContactCli;
    ct.Insert();
    Clients::champ(ct, "CLI_INTERLOCUTEUR", QStringLiteral("Paul Martin"));
    MessageSeam::clear();
    EXPECT_THROW(ct.Post(), EAbort);
    EXPECT_EQ(ct.State(), TDataSetState::dsInsert);
    EXPECT_EQ(dialogue.places, QStringList{QStringLiteral("RgCivilite")});
    Clients::champ(ct, "CLI_CIVILITE", 2);
    ct.Post();
    EXPECT_EQ(ct.RecordCount(), 1);
}

} // namespace
