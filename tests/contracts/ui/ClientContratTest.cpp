// The client typed into a contract: the entry window on the contract held in memory, the editor's
// "Créer Client" and the save that creates the client.
#include "contracts/core/ContratsFixture.h"

#include "common/ui/RadioGroup.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "contracts/core/ClientContrat.h"
#include "contracts/core/EditionContrat.h"
#include "contracts/ui/FAjoutModContrats.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinder.h"
#include "sales/ui/FAjoutClient.h"
#include "settings/objects/TParamGeneraux.h"
#include "support/ui/ModalDriver.h"
#include "support/ui/Pilote.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

namespace {

// A text typed into a field of the modal window, taken into its record.
void Saisir(QWidget* d, const char* nom, const QString& texte) {
    auto* e = d->findChild<QLineEdit*>(QString::fromLatin1(nom));
    ASSERT_NE(e, nullptr) << nom;
    e->selectAll();
    QTest::keyClicks(e, texte);
    FieldBinder::Of(e)->CommitTyped();
}

QString Texte(TDataSet& d, const char* c) {
    return d.FieldByName(QString::fromLatin1(c)).AsString();
}

// A contract whose client was typed before: a company in Brest with another billing address
// and one contact.
TContratEdition ContratSaisi() {
    TContratEdition c = TContratEdition::Nouveau();
    EnteteContrat& e = c.entete;
    e.codCiv = QStringLiteral("SARL");
    e.cliRaisoc = QStringLiteral("Forges de l'Ouest");
    e.adr1 = QStringLiteral("3 quai Malbert");
    e.cp = QStringLiteral("29200");
    e.ville = QStringLiteral("BREST");
    e.adrFact = 1;
    e.adr1Fact = QStringLiteral("BP 12");
    e.cpFact = QStringLiteral("29490");
    e.villeFact = QStringLiteral("GUIPAVAS");
    ContactContrat x;
    x.interlocuteur = QStringLiteral("Anne Le Gall");
    x.civilite = 1;
    c.contacts.push_back(x);
    return c;
}

struct Saisie {
    TContratEdition contrat;
    ClientSaisiContrat client;
    std::unique_ptr<TFrmAjoutClientContrat> frm;
    Pilote p;

    explicit Saisie(TContratEdition c, bool premiere = false) : contrat(std::move(c)), client(contrat) {
        frm = std::make_unique<TFrmAjoutClientContrat>(client, premiere);
        p.fenetre = frm.get();
        p.montrer();
        MessageSeam::clear();
    }
    ~Saisie() { frm.reset(); }
    QString texte(const char* c) { return Texte(client.Enregistrement(), c); }
    void champ(const char* c, const QString& v) {
        client.Enregistrement().FieldByName(QString::fromLatin1(c)).SetAsString(v);
    }
};

} // namespace

TEST(ClientContrat, ToutEffacterKeepsTheBillingAddressAndItsTick) {
    Contrats f;
    Saisie s(ContratSaisi());
    EXPECT_EQ(s.frm->windowTitle(), "Créer un nouveau client");
    EXPECT_TRUE(s.p.w<QCheckBox>("CbxAutreAdresseFact")->isChecked());
    s.p.clic("BtnRazClient");
    for (const char* c : {"CLI_CODE", "COD_CIV", "CLI_RAISOC", "CLI_ADR1", "CLI_CP", "CLI_VILLE"})
        EXPECT_EQ(s.texte(c), "") << c;
    EXPECT_EQ(s.client.Contacts().RecordCount(), 0);
    EXPECT_EQ(s.texte("CLI_ADR1_FACT"), "BP 12");
    EXPECT_EQ(s.texte("CLI_VILLE_FACT"), "GUIPAVAS");
    EXPECT_EQ(s.texte("CLI_ADR_FACT"), "1");
    EXPECT_TRUE(s.p.w<QCheckBox>("CbxAutreAdresseFact")->isChecked());
    EXPECT_TRUE(s.p.w<QWidget>("EdAdresseLig1_Fact")->isEnabled());
}

TEST(ClientContrat, ValiderNamesTheColumnsAndChecksTheBillingAddress) {
    Contrats f;
    struct Cas {
        const char* nom;
        std::vector<const char*> vides;
        const char* texte;
        const char* focus;
    };
    const Cas cas[] = {
        {"no legal category", {"COD_CIV"}, "Le champ \"<B>COD_CIV</B>\" est obligatoire", "EdCatJur"},
        {"no name", {"CLI_RAISOC"}, "Le champ \"<B>CLI_RAISOC</B>\" est obligatoire", "EdRaisoc"},
        {"no postcode", {"CLI_CP"}, "Le champ \"<B>CLI_CP</B>\" est obligatoire", "EdCodePostal"},
        {"no town", {"CLI_VILLE"}, "Le champ \"<B>CLI_VILLE</B>\" est obligatoire", "EdVille"},
        {"no billing lines", {"CLI_ADR1_FACT"}, "Le champ <B>ADRESSE</B> est obligatoire", "EdAdresseLig1_Fact"},
        {"no billing postcode", {"CLI_CP_FACT"}, "Le champ \"<B>CLI_CP_FACT</B>\" est obligatoire",
         "EdCodePostal_Fact"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Saisie s(ContratSaisi());
        s.p.clic("RgCivilite_0");
        for (const char* v : c.vides)
            s.champ(v, QString());
        MessageSeam::clear();
        s.p.clic("BtnEnregistrer");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{QString::fromUtf8(c.texte)});
        EXPECT_TRUE(s.frm->isVisible());
        EXPECT_EQ(s.frm->focusWidget() ? s.frm->focusWidget()->objectName() : QString(), c.focus);
    }
    // Without another billing address its fields are emptied and CLI_ADR_FACT says so; the
    // contract has no loyalty flag to set.
    Saisie s(ContratSaisi());
    s.p.clic("RgCivilite_0");
    s.p.clic("CbxAutreAdresseFact");
    s.p.clic("BtnEnregistrer");
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{});
    EXPECT_FALSE(s.frm->isVisible());
    EXPECT_EQ(s.texte("CLI_ADR_FACT"), "0");
    for (const char* c : {"CLI_ADR1_FACT", "CLI_CP_FACT", "CLI_VILLE_FACT"})
        EXPECT_EQ(s.texte(c), "") << c;
    s.client.Reporter();
    EXPECT_EQ(s.contrat.entete.adrFact, 0);
    EXPECT_EQ(s.contrat.entete.villeFact, "");
}

TEST(ClientContrat, LeavingThePostcodeAsTheContractHoldsItSearchesNothing) {
    Contrats f;
    // 01000 has two towns: searched, it would put the town list in place of the town's edit.
    TContratEdition c = ContratSaisi();
    c.entete.cp = QStringLiteral("01000");
    c.entete.ville = QStringLiteral("BOURG-EN-BRESSE");
    Saisie s(std::move(c));
    ASSERT_TRUE(s.p.w<QWidget>("EdVille")->isVisible());
    s.p.quitter("EdCodePostal");
    EXPECT_TRUE(s.p.w<QWidget>("EdVille")->isVisible());
    EXPECT_EQ(s.texte("CLI_VILLE"), "BOURG-EN-BRESSE");
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    // A postcode changed is searched.
    s.p.taper("EdCodePostal", QStringLiteral("29200"));
    s.p.quitter("EdCodePostal");
    EXPECT_EQ(s.texte("CLI_VILLE"), "BREST");
}

TEST(ClientContrat, CreerClientThenTheSaveCreatesTheClientOnceAndAnnulerChangesNothing) {
    Contrats f;
    if (ParamGene)
        ParamGene->SetConfAnnulation(false);
    ExecuterSql(
        "INSERT INTO TYPE_CONTRATS (TYPE_CONTRAT, LIBELLE_CONTRAT, PERIODICITE, PERIODICITE_FACTURATION) "
        "VALUES ('MENS', 'Mensuel', '04', '04')");
    TContratEdition c = TContratEdition::Nouveau();
    c.entete.debut = QDate(2025, 2, 1);
    c.entete.typeContrat = QStringLiteral("MENS");
    c.entete.periodicite = QStringLiteral("04");
    c.entete.periodiciteFact = QStringLiteral("04");
    c.entete.ref = QStringLiteral("Entretien");
    LigneContratEdition l = c.NouvelleLigne();
    l.designation = QStringLiteral("Visite");
    l.typeArt = QStringLiteral("Services");
    l.pu = 100;
    c.PoserLigne(l);
    TFrmAjoutModContrats_Light w(c, TFrmAjoutModContrats_Light::Mode::Creation);
    w.show();
    ASSERT_TRUE(w.BtnAjoutClient->isEnabled());
    const int clientsAvant = Contrats::nombre("SELECT COUNT(*) FROM CLIENT", {});

    // "Annuler" of a first entry leaves the contract without a client, as it was.
    inNextModal([](QWidget* d) {
        ASSERT_NE(qobject_cast<TFrmAjoutClientContrat*>(d), nullptr);
        d->findChild<QPushButton*>(QStringLiteral("BtnAnnuler"))->click();
    });
    w.BtnAjoutClient->click();
    EXPECT_EQ(w.Contrat().entete.cliRaisoc, "");

    inNextModal([](QWidget* d) {
        Pilote p{d};
        auto* s = qobject_cast<TFrmAjoutClientContrat*>(d);
        ASSERT_NE(s, nullptr);
        Saisir(d, "EdRaisoc", QStringLiteral("Mme Kerdraon"));
        p.clic("RgCivilite_2");
        Saisir(d, "EdAdresseLig1", QStringLiteral("5 rue de Siam"));
        p.clic("CbxForcerCP");
        Saisir(d, "EdCodePostal", QStringLiteral("29200"));
        Saisir(d, "EdVille", QStringLiteral("BREST"));
        auto* cat = d->findChild<TSDBLookupComboBox*>(QStringLiteral("EdCatJur"));
        ASSERT_NE(cat, nullptr);
        const int pp = cat->findText(QStringLiteral("PP"));
        ASSERT_GE(pp, 0);
        cat->setCurrentIndex(pp);
        emit cat->activated(pp);
        p.clic("CbxAutreAdresseFact");
        p.clic("CbxForcerCP_Fact");
        Saisir(d, "EdAdresseLig1_Fact", QStringLiteral("BP 40"));
        Saisir(d, "EdCodePostal_Fact", QStringLiteral("29490"));
        Saisir(d, "EdVille_Fact", QStringLiteral("GUIPAVAS"));
        // The first contact is proposed after the client, and checked as the contract's are.
        inNextModal([](QWidget* c) {
            EXPECT_EQ(c->windowTitle(), "Ajout contact client");
            EXPECT_EQ(c->objectName(), "FrmAjoutContactClientContrat");
            Saisir(c, "EdMail", QStringLiteral("kerdraon@example.fr"));
            Pilote{c}.clic("BtnEnregistrer");
            if (c->isVisible()) {
                ADD_FAILURE() << "contact refused: " << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString();
                Pilote{c}.clic("BtnFermer");
            }
        });
        p.clic("BtnCreer");
        p.clic("BtnEnregistrer");
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{});
        if (d->isVisible()) // refused: closed so that the test goes on
            p.clic("BtnAnnuler");
    });
    w.BtnAjoutClient->click();
    EXPECT_EQ(w.Contrat().entete.cliRaisoc, "Mme Kerdraon");
    EXPECT_EQ(w.Contrat().entete.civilite, 2);

    // A later "Annuler" puts back what was typed.
    inNextModal([](QWidget* d) {
        Pilote p{d};
        Saisir(d, "EdRaisoc", QStringLiteral("Autre"));
        p.clic("BtnAnnuler");
    });
    w.BtnAjoutClient->click();
    EXPECT_EQ(w.Contrat().entete.cliRaisoc, "Mme Kerdraon");

    MessageSeam::clear();
    ASSERT_TRUE(w.BtnEnregistrerClick()) << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString();
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CLIENT", {}), clientsAvant + 1);
    EXPECT_EQ(ValeurSql("SELECT C.CLI_RAISOC || '|' || A.CLI_ADR1 || '|' || F.CLI_ADR1_FACT || '|' || "
                        "F.CLI_VILLE_FACT FROM CONTRATS K JOIN CLIENT C ON C.CLI_CODE = K.CLI_CODE JOIN "
                        "CLI_ADR A ON A.CLI_CODE = C.CLI_CODE JOIN CLI_ADR_FACT F ON F.CLI_CODE = C.CLI_CODE")
                  .toString(),
              "Mme Kerdraon|5 rue de Siam|BP 40|GUIPAVAS");
    EXPECT_EQ(ValeurSql("SELECT C.CLI_ADR_FACT || '|' || K.CLI_ADR_FACT || '|' || K.CLI_VILLE_FACT || '|' || "
                        "T.CLI_INTERLOCUTEUR || '|' || T.CLI_CIVILITE || '|' || T.ENVOI_FACT || '|' || T.CLI_MAIL FROM CONTRATS K "
                        "JOIN CLIENT C ON C.CLI_CODE = K.CLI_CODE JOIN CONTACT_CLIENT T ON T.CLI_CODE = "
                        "C.CLI_CODE")
                  .toString(),
              "1|1|GUIPAVAS|Mme Kerdraon|1|T|kerdraon@example.fr");
    // Opened again, the contract gives its billing address back.
    const EnteteContrat relu = TContratEdition::Charger(w.Contrat().entete.num).entete;
    EXPECT_EQ(relu.adrFact, 1);
    EXPECT_EQ(relu.adr1Fact, "BP 40");
    // Saved again, the contract names its client: no second one.
    ASSERT_TRUE(w.BtnEnregistrerClick()) << shownTexts(MessageSeam::Kind::Erreur).join('|').toStdString();
    EXPECT_EQ(Contrats::nombre("SELECT COUNT(*) FROM CLIENT", {}), clientsAvant + 1);
}
