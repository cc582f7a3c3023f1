#include "sales/ui/FAjoutClient.h"
#include "sales/ui/FAjoutContactClientFact.h"
#include "sales/ui/VentesFixture.h"

#include "common/ui/RadioGroup.h"
#include "sales/core/ClientDocument.h"
#include "settings/core/TParamGeneraux.h"

#include <QCheckBox>
#include <QRadioButton>
#include <memory>

namespace {

// A new invoice whose client CL001 was chosen from the file (two stored contacts, loaded as the
// editor's client choice loads them), and the client entry on it.
struct SaisieClient {
    Documents d;
    std::unique_ptr<TFrmAjoutClientFact> frm;
    Pilote p;

    SaisieClient() {
        EcrireClientContacts(QStringLiteral("CL001"),
                             {{QStringLiteral("Anne Dupont"), QStringLiteral("anne@dupont.fr")},
                              {QStringLiteral("Marc Dupont"), QStringLiteral("marc@dupont.fr")}});
        d.nouveau();
        Documents::champ(d.doc(), "CIVILITE", 0);
        Documents::champ(d.doc(), "CLI_ADR1", QStringLiteral("12 rue des Forges"));
        Documents::champ(d.doc(), "CLI_CP", QStringLiteral("29200"));
        Documents::champ(d.doc(), "CLI_VILLE", QStringLiteral("BREST"));
        Documents::champ(d.doc(), "CLI_ADR_FACT", 0);
        ChargerContactsClient(*d.md, QStringLiteral("CL001"));
    }
    ~SaisieClient() { frm.reset(); }

    void ouvrir(bool premiere) {
        frm = std::make_unique<TFrmAjoutClientFact>(*d.md, premiere);
        p.fenetre = frm.get();
        p.montrer();
        MessageSeam::clear();
    }
    QString texte(const char* c) { return Documents::texte(d.doc(), c); }
    int entier(const char* c) { return d.doc().FieldByName(QString::fromLatin1(c)).AsInteger(); }
    void champ(const char* c, const QVariant& v) { Documents::champ(d.doc(), c, v); }
    int contacts() { return d.md->CdsContactCli().RecordCount(); }
    QString noms() {
        QStringList n;
        TDataSet& c = d.md->CdsContactCli();
        for (c.First(); !c.Eof(); c.Next())
            n << Documents::texte(c, "CLI_INTERLOCUTEUR");
        return n.join(QLatin1Char(','));
    }
    // A complete client typed by hand: a company in Brest, no other billing address.
    void saisirComplet() {
        champ("COD_CIV", QStringLiteral("SARL"));
        p.clic("RgCivilite_0");
        champ("CLI_RAISOC", QStringLiteral("Forges de l'Ouest"));
        champ("CLI_ADR1", QStringLiteral("3 quai Malbert"));
        champ("CLI_CP", QStringLiteral("29200"));
        champ("CLI_VILLE", QStringLiteral("BREST"));
    }
};

const QStringList kTablesClient = {QStringLiteral("CLIENT"), QStringLiteral("CONTACT_CLIENT"),
                                   QStringLiteral("CLI_ADR_SIEGE"), QStringLiteral("FACTDEV")};

} // namespace

TEST(FrmAjoutClientFact, FirstEntryStartsEmptyAndCancelGivesBackTheChosenClientAndItsContacts) {
    for (const bool echap : {false, true}) {
        SCOPED_TRACE(echap ? "Escape" : "Annuler");
        SaisieClient s;
        s.ouvrir(true);
        EXPECT_EQ(s.texte("CLI_CODE"), "");
        EXPECT_EQ(s.texte("CLI_RAISOC"), "");
        EXPECT_EQ(s.texte("CLI_CP"), "");
        EXPECT_EQ(s.contacts(), 0);
        EXPECT_EQ(s.p.w<TRadioGroup>("RgCivilite")->ItemIndex(), -1);
        EXPECT_FALSE(s.p.w<QWidget>("EdAdresseLig1_Fact")->isEnabled());
        s.p.taper("EdRaisoc", QStringLiteral("Quelqu'un d'autre"));
        s.p.clic("RgCivilite_2");
        if (echap)
            s.p.touche(Qt::Key_Escape);
        else
            s.p.clic("BtnAnnuler");
        EXPECT_FALSE(s.frm->isVisible());
        EXPECT_EQ(s.frm->result(), QDialog::Rejected);
        EXPECT_EQ(s.texte("CLI_CODE"), "CL001");
        EXPECT_EQ(s.texte("CLI_RAISOC"), "Dupont et Fils");
        EXPECT_EQ(s.texte("COD_CIV"), "SARL");
        EXPECT_EQ(s.entier("CIVILITE"), 0);
        EXPECT_EQ(s.texte("CLI_ADR1"), "12 rue des Forges");
        EXPECT_EQ(s.texte("CLI_VILLE"), "BREST");
        EXPECT_EQ(s.noms(), "Anne Dupont,Marc Dupont");
    }
}

TEST(FrmAjoutClientFact, EveryRefusalOfValiderShowsItsTextFocusesItsFieldAndKeepsTheWindowOpen) {
    struct Cas {
        const char* nom;
        std::function<void(SaisieClient&)> preparer;
        const char* message;
        const char* focus;
    };
    const auto vider = [](const char* c) { return [c](SaisieClient& s) { s.champ(c, QString()); }; };
    const auto factureSans = [](const char* c) {
        return [c](SaisieClient& s) {
            s.p.clic("CbxAutreAdresseFact");
            s.champ("CLI_ADR1_FACT", QStringLiteral("ZA du Vern"));
            s.champ("CLI_CP_FACT", QStringLiteral("29200"));
            s.champ("CLI_VILLE_FACT", QStringLiteral("BREST"));
            s.champ(c, QString());
        };
    };
    const Cas cas[] = {
        {"no legal category", vider("COD_CIV"), "Le champ \"<B>CATEGORIE JURIDIQUE</B>\" est obligatoire",
         "EdCatJur"},
        {"a blank legal category", [](SaisieClient& s) { s.champ("COD_CIV", QStringLiteral("   ")); },
         "Le champ \"<B>CATEGORIE JURIDIQUE</B>\" est obligatoire", "EdCatJur"},
        {"no civility", [](SaisieClient& s) { s.p.w<TRadioGroup>("RgCivilite")->SetItemIndex(-1); },
         "Le champ <B> CIVILITE </B> est obligatoire", "RgCivilite_0"},
        {"no name", vider("CLI_RAISOC"), "Le champ \"<B>RAISON SOCIALE / NOM PRENOM</B>\" est obligatoire",
         "EdRaisoc"},
        {"no address line",
         [](SaisieClient& s) {
             s.champ("CLI_ADR1", QStringLiteral("  "));
             s.champ("CLI_ADR2", QString());
             s.champ("CLI_LIEU_DIT", QString());
         },
         "Le champ <B>ADRESSE</B> est obligatoire", "EdAdresseLig1"},
        {"no postcode", vider("CLI_CP"), "Le champ \"<B>CODE POSTAL</B>\" est obligatoire", "EdCodePostal"},
        {"no town", vider("CLI_VILLE"), "Le champ \"<B>VILLE</B>\" est obligatoire", "EdVille"},
        {"no billing address line", factureSans("CLI_ADR1_FACT"), "Le champ <B>ADRESSE</B> est obligatoire",
         "EdAdresseLig1_Fact"},
        {"no billing postcode", factureSans("CLI_CP_FACT"), "Le champ \"<B>CLI_CP_FACT</B>\" est obligatoire",
         "EdCodePostal_Fact"},
        {"no billing town", factureSans("CLI_VILLE_FACT"),
         "Le champ \"<B>CLI_VILLE_FACT</B>\" est obligatoire", "EdVille_Fact"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieClient s;
        const QString avant = ContenuTables(kTablesClient);
        s.ouvrir(true);
        s.saisirComplet();
        c.preparer(s);
        MessageSeam::clear();
        s.p.clic("BtnEnregistrer");
        EXPECT_EQ(erreursMontrees(), QString::fromUtf8(c.message));
        EXPECT_EQ(s.p.focus(), c.focus);
        EXPECT_TRUE(s.frm->isVisible());
        EXPECT_EQ(s.entier("CLI_ADR_FACT"), 0) << "nothing is decided before every check passed";
        EXPECT_EQ(ContenuTables(kTablesClient), avant);
    }
}

TEST(FrmAjoutClientFact, ValiderLeavesTheTypedClientInTheRecordStillInEdit) {
    struct Cas {
        const char* nom;
        std::function<void(SaisieClient&)> preparer;
        std::function<void(SaisieClient&)> verifier;
    };
    const Cas cas[] = {
        {"forced postcode and town may stay empty",
         [](SaisieClient& s) {
             s.p.clic("CbxForcerCP");
             s.champ("CLI_CP", QString());
             s.champ("CLI_VILLE", QString());
         },
         [](SaisieClient& s) { EXPECT_EQ(s.texte("CLI_CP"), ""); }},
        {"an unknown address checks no address",
         [](SaisieClient& s) {
             s.p.clic("CbxAdrInconnue");
             EXPECT_FALSE(s.p.w<QWidget>("EdAdresseLig1")->isEnabled());
             EXPECT_FALSE(s.p.w<QWidget>("CbxForcerCP")->isEnabled());
         },
         [](SaisieClient& s) {
             EXPECT_EQ(s.texte("CLI_ADR1"), "");
             EXPECT_EQ(s.texte("CLI_CP"), "");
             EXPECT_EQ(s.texte("CLI_VILLE"), "");
         }},
        {"no other billing address empties it and offers no loyalty discount",
         [](SaisieClient& s) {
             s.champ("CLI_ADR1_FACT", QStringLiteral("reste d'une saisie"));
             s.champ("REM_FID", QStringLiteral("T"));
         },
         [](SaisieClient& s) {
             EXPECT_EQ(s.entier("CLI_ADR_FACT"), 0);
             EXPECT_EQ(s.texte("CLI_ADR1_FACT"), "");
             EXPECT_EQ(s.texte("REM_FID"), "F");
         }},
        {"another billing address",
         [](SaisieClient& s) {
             s.p.clic("CbxAutreAdresseFact");
             s.champ("CLI_ADR1_FACT", QStringLiteral("ZA du Vern"));
             s.champ("CLI_CP_FACT", QStringLiteral("29490"));
             s.champ("CLI_VILLE_FACT", QStringLiteral("GUIPAVAS"));
             s.champ("REM_FID", QStringLiteral("T"));
         },
         [](SaisieClient& s) {
             EXPECT_EQ(s.entier("CLI_ADR_FACT"), 1);
             EXPECT_EQ(s.texte("CLI_VILLE_FACT"), "GUIPAVAS");
             EXPECT_EQ(s.texte("REM_FID"), "T");
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieClient s;
        const QString avant = ContenuTables(kTablesClient);
        bool valide = false;
        inNextModal([&](QWidget* w) {
            s.p.fenetre = w;
            s.p.montrer();
            s.saisirComplet();
            c.preparer(s);
            MessageSeam::clear();
            s.p.clic("BtnEnregistrer");
            EXPECT_EQ(erreursMontrees(), "");
            attendreFermeture(w);
        });
        valide = AjoutClientFact(*s.d.md, true);
        EXPECT_TRUE(valide);
        EXPECT_EQ(s.d.doc().State(), TDataSetState::dsInsert);
        EXPECT_EQ(s.texte("CLI_CODE"), "") << "the editor's save gives the new client its code";
        EXPECT_EQ(s.texte("CLI_RAISOC"), "Forges de l'Ouest");
        EXPECT_EQ(s.entier("CIVILITE"), 0);
        c.verifier(s);
        EXPECT_EQ(ContenuTables(kTablesClient), avant);
    }
}

TEST(FrmAjoutClientFact, ALaterEntryShowsWhatWasTypedAndTheStoredContactsOfItsClient) {
    SaisieClient s;
    // What a first entry left, for a client of the file: its contacts come back from the file.
    ExecuterSql("INSERT INTO CONTACT_CLIENT (CLI_CODE, CLI_INTERLOCUTEUR, CLI_MAIL, CLI_CIVILITE) "
                "VALUES ('CL001', 'Zoé Dupont', 'pas une adresse', 1)");
    s.d.md->CdsContactCli().EmptyDataSet();
    s.champ("CIVILITE", 2);
    s.champ("CLI_ADR1", QString());
    s.champ("CLI_CP", QStringLiteral("99999"));
    s.champ("CLI_VILLE", QStringLiteral("NULLE PART"));
    s.champ("CLI_ADR_FACT", 1);
    s.champ("CLI_CP_FACT", QStringLiteral("29200"));
    s.champ("CLI_VILLE_FACT", QStringLiteral("BREST"));
    s.ouvrir(false);
    EXPECT_EQ(s.p.w<TRadioGroup>("RgCivilite")->ItemIndex(), 2);
    EXPECT_TRUE(s.p.w<QCheckBox>("CbxAdrInconnue")->isChecked());
    EXPECT_FALSE(s.p.w<QWidget>("EdAdresseLig1")->isEnabled());
    EXPECT_TRUE(s.p.w<QCheckBox>("CbxForcerCP")->isChecked()) << "a pair found nowhere was forced";
    EXPECT_TRUE(s.p.w<QCheckBox>("CbxAutreAdresseFact")->isChecked());
    EXPECT_TRUE(s.p.w<QWidget>("EdAdresseLig1_Fact")->isEnabled());
    EXPECT_FALSE(s.p.w<QCheckBox>("CbxForcerCP_Fact")->isChecked());
    EXPECT_EQ(s.noms(), "Anne Dupont,Marc Dupont,Zoé Dupont") << "stored rows load as they are";
    EXPECT_TRUE(s.p.w<QWidget>("BtnModifier")->isEnabled());

    // "Tout effacter" empties the client, its code and contacts; the civility stays.
    s.p.clic("BtnRazClient");
    EXPECT_EQ(s.texte("CLI_CODE"), "");
    EXPECT_EQ(s.texte("CLI_CP_FACT"), "");
    EXPECT_EQ(s.entier("CLI_ADR_FACT"), 0);
    EXPECT_EQ(s.contacts(), 0);
    EXPECT_FALSE(s.p.w<QCheckBox>("CbxAdrInconnue")->isChecked());
    EXPECT_TRUE(s.p.w<QWidget>("EdAdresseLig1")->isEnabled());
    EXPECT_FALSE(s.p.w<QWidget>("EdAdresseLig1_Fact")->isEnabled());
    EXPECT_FALSE(s.p.w<QWidget>("BtnModifier")->isEnabled());
    EXPECT_FALSE(s.p.w<QWidget>("BtnFirst")->isEnabled());
    s.p.clic("BtnAnnuler");
    EXPECT_EQ(s.texte("CLI_CODE"), "CL001");
    EXPECT_EQ(s.contacts(), 0) << "the document had no contact in memory when the entry opened";
}

TEST(FrmAjoutClientFact, PostcodeAndTownLookUpsOfBothAddresses) {
    struct Cas {
        const char* nom;
        const char* champ;
        const char* texte;
        bool forcer;
        int reponse; // -1: no question expected
        const char* cp;
        const char* ville;
        const char* listeVisible;
    };
    const Cas cas[] = {
        {"one postcode", "EdCodePostal", "29200", false, -1, "29200", "BREST", nullptr},
        {"a postcode beginning of one row", "EdCodePostal", "2949", false, -1, "29490", "GUIPAVAS", nullptr},
        {"several postcodes", "EdCodePostal", "01000", false, -1, "01000", "", "EdListVille"},
        {"no postcode, kept", "EdCodePostal", "99999", false, 1, "99999", "", nullptr},
        {"six characters", "EdCodePostal", "292000", false, -1, "292000", "", nullptr},
        {"forced", "EdCodePostal", "29200", true, -1, "29200", "", nullptr},
        {"one town", "EdVille", "GUIPAVAS", false, -1, "29490", "GUIPAVAS", nullptr},
        {"no town", "EdVille", "XYZVILLE", false, 1, "", "XYZVILLE", nullptr},
        {"billing, one postcode", "EdCodePostal_Fact", "29200", false, -1, "29200", "BREST", nullptr},
        {"billing, several postcodes", "EdCodePostal_Fact", "01000", false, -1, "01000", "",
         "EdListVille_Fact"},
        {"billing, forced", "EdCodePostal_Fact", "29200", true, -1, "29200", "", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SaisieClient s;
        s.ouvrir(true);
        const bool fact = QByteArray(c.champ).endsWith("_Fact");
        if (fact)
            s.p.clic("CbxAutreAdresseFact");
        if (c.forcer)
            s.p.clic(fact ? "CbxForcerCP_Fact" : "CbxForcerCP");
        MessageSeam::clear();
        if (c.reponse >= 0)
            MessageSeam::queueAnswer(c.reponse == 1);
        s.p.taper(c.champ, QString::fromLatin1(c.texte));
        s.p.quitter(c.champ);
        EXPECT_EQ(MessageSeam::shown().size(), c.reponse >= 0 ? 1 : 0)
            << shownTexts(MessageSeam::Kind::InfoAsk).join("|").toStdString();
        EXPECT_EQ(s.texte(fact ? "CLI_CP_FACT" : "CLI_CP"), c.cp);
        EXPECT_EQ(s.texte(fact ? "CLI_VILLE_FACT" : "CLI_VILLE"), c.ville);
        for (const char* liste : {"EdListCP", "EdListVille", "EdListCP_Fact", "EdListVille_Fact"})
            EXPECT_EQ(s.p.w<QWidget>(liste)->isVisible(),
                      c.listeVisible && QByteArray(liste) == c.listeVisible)
                << liste;
        if (c.cp == QByteArray("29200") && !c.forcer) {
            // Settled by its single match: leaving the field again searches no more.
            s.champ(fact ? "CLI_VILLE_FACT" : "CLI_VILLE", QStringLiteral("CHOISIE"));
            s.p.quitter(c.champ);
            EXPECT_EQ(s.texte(fact ? "CLI_VILLE_FACT" : "CLI_VILLE"), "CHOISIE");
        }
    }
}

TEST(FrmAjoutClientFact, ContactsFirstOneProposedFromTheClientDeletionAskedAsSetAndCancelPutsBack) {
    SaisieClient s;
    s.ouvrir(true);
    s.champ("CLI_RAISOC", QStringLiteral("Martin Claire"));
    s.p.clic("RgCivilite_2");
    EXPECT_FALSE(s.p.w<QWidget>("BtnModifier")->isEnabled());
    inNextModal([](QWidget* w) {
        Pilote c{w};
        EXPECT_EQ(w->windowTitle(), "Ajouter contact client");
        EXPECT_EQ(c.w<QLineEdit>("EdInterlocuteur")->text(), "Martin Claire");
        EXPECT_TRUE(c.w<QRadioButton>("RgCivilite_1")->isChecked()) << "Mme";
        EXPECT_TRUE(c.w<QCheckBox>("CbEnvoiFact")->isChecked());
        EXPECT_EQ(c.w<QCheckBox>("CbEnvoiFact")->text(),
                  "Destinataire des factures, BdC & devis à envoyer par mail");
        c.taper("EdMail", QStringLiteral("claire@martin.fr"));
        c.clic("BtnEnregistrer");
        attendreFermeture(w);
    });
    s.p.clic("BtnCreer");
    EXPECT_EQ(s.noms(), "Martin Claire");
    EXPECT_TRUE(s.p.w<QWidget>("BtnModifier")->isEnabled());

    // A second contact starts empty; refused without its name, it stays in its window.
    s.p.montrer();
    s.p.w<QWidget>("DbgContactCli")->setFocus();
    inNextModal([](QWidget* w) {
        Pilote c{w};
        EXPECT_EQ(c.w<QLineEdit>("EdInterlocuteur")->text(), "");
        EXPECT_EQ(c.w<TRadioGroup>("RgCivilite")->ItemIndex(), -1);
        c.clic("RgCivilite_2");
        MessageSeam::clear();
        c.clic("BtnEnregistrer");
        EXPECT_EQ(erreursMontrees(), "Le champ \"<B>INTERLOCUTEUR</B>\" est obligatoire");
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(c.focus(), "EdInterlocuteur");
        c.taper("EdInterlocuteur", QStringLiteral("Paul Martin"));
        c.clic("BtnEnregistrer");
        attendreFermeture(w);
    });
    s.p.touche(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(s.noms(), "Martin Claire,Paul Martin");

    // "Annuler" after a change puts the contact back, once confirmed.
    inNextModal([](QWidget* w) {
        Pilote c{w};
        c.taper("EdInterlocuteur", QStringLiteral("Paul Martin-Le Goff"));
        MessageSeam::queueAnswer(true);
        c.clic("BtnAnnuler");
        EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk, "Voulez-vous annuler votre saisie ?"));
        attendreFermeture(w);
    });
    s.p.clic("BtnModifier");
    EXPECT_EQ(s.noms(), "Martin Claire,Paul Martin");

    for (const bool confirmer : {false, true}) {
        SCOPED_TRACE(confirmer ? "asked" : "not asked");
        ParamGene->SetOpeConfSupp(confirmer);
        MessageSeam::clear();
        if (confirmer)
            MessageSeam::queueAnswer(true);
        const int avant = s.contacts();
        s.p.clic("BtnSupprimer");
        EXPECT_EQ(shownContains(MessageSeam::Kind::InfoAsk,
                                "Etes vous certain de vouloir supprimer cet enregistrement ?"),
                  confirmer);
        EXPECT_EQ(s.contacts(), avant - 1);
    }
    EXPECT_FALSE(s.p.w<QWidget>("BtnSupprimer")->isEnabled());

    // With "Aucune" the first contact starts empty.
    s.p.clic("RgCivilite_0");
    inNextModal([](QWidget* w) {
        Pilote c{w};
        EXPECT_EQ(c.w<QLineEdit>("EdInterlocuteur")->text(), "");
        MessageSeam::queueAnswer(true);
        c.clic("BtnAnnuler");
        attendreFermeture(w);
    });
    s.p.clic("BtnCreer");
    EXPECT_EQ(s.contacts(), 0);
}
