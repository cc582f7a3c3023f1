// The rules of the settings lists' assistants (translations, trading entities) on the real
// settings module, and the entities' logos staged until the settings save.
#include "common/core/AccesChamps.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "contributions/core/CotisationsRegles.h"
#include "platform/os/WorkFolder.h"
#include "settings/core/LogosEntites.h"
#include "settings/core/MParametrage.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/core/ReglagesTest.h"
#include "setup/core/AssistantEntite.h"
#include "setup/core/AssistantLangue.h"
#include "support/MessageSeamHelpers.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The settings module of the fixture's company as its window opens it; its save as the window's.
struct Parametrage {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    FenetreParametrageTest fenetre;
    std::unique_ptr<TMdParametrage> md;

    explicit Parametrage(const std::function<void()>& avant = {}) {
        EcrireParametresValides();
        if (avant)
            avant();
        CreerObjetsParametres();
        InstallerCotisationsRegles();
        fenetre.etat = EtatFenetreValide();
        md = std::make_unique<TMdParametrage>();
        md->SetFenetre(&fenetre);
        md->Ouvrir();
        MessageSeam::clear();
    }
    ~Parametrage() { md.reset(); }
    bool enregistrer() {
        const bool ok = md->Enregistrer();
        EXPECT_TRUE(ok) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
        return ok;
    }
};

// A new language through "Créer", every required text typed; posted by "Terminer".
void nouvelleLangue(TMdParametrage& md, const QString& code, const QString& facture) {
    md.QrLanguage->Append();
    TAssistantLangue a(md, true);
    for (const ColonneLangue& c : ColonnesLangue())
        if (c.requis)
            EcrireChamp(a.Ligne(), c.colonne, QStringLiteral("x"));
    EcrireChamp(a.Ligne(), "CODE_LANG", code);
    EcrireChamp(a.Ligne(), "NOM_FACTURE", facture);
    for (int etape = 1; etape <= 6; ++etape)
        ASSERT_FALSE(a.ControleEtape(etape)) << etape;
    a.Terminer({10, 20, 30, 40});
}

QString fichierPrepare(TLogosEntites& logos, const QByteArray& contenu) {
    const QString f = logos.NouveauFichier();
    QFile out(f);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(contenu);
    return f;
}

QByteArray lireFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(AssistantLangue, ACodeTakenInTheDatabaseOrAmongThePendingRowsIsRefusedAFreeOneIsUpperCased) {
    Parametrage p(
        [] { ExecuterSql("INSERT INTO LANGUAGE (CODE_LANG, LIBELLE_LANG) VALUES ('DE', 'Deutsch')"); });
    TMdParametrage& md = *p.md;
    nouvelleLangue(md, "IT", "Fattura"); // pending, not saved
    md.QrLanguage->Append();
    TAssistantLangue a(md, true);
    const Controle refus = Refus(kCodeLangueExistant, {}, QStringLiteral("EdCodeLang"));
    for (const char* pris : {"DE", "de", "IT", " it"})
        EXPECT_EQ(a.ControleCode(QString::fromLatin1(pris)), refus) << pris;
    EXPECT_FALSE(a.ControleCode("EN"));
    // The step's own check reads what the row holds: the code typed in lower case is kept upper.
    for (const ColonneLangue& c : ColonnesLangue())
        if (c.etape == 1 && c.requis)
            EcrireChamp(a.Ligne(), c.colonne, QStringLiteral("x"));
    EcrireChamp(a.Ligne(), "CODE_LANG", "it");
    EXPECT_EQ(a.ControleEtape(1), refus);
    EcrireChamp(a.Ligne(), "CODE_LANG", "en");
    EXPECT_FALSE(a.ControleEtape(1));
    EXPECT_EQ(a.Ligne().FieldByName("CODE_LANG").AsString(), "EN");

    // In modification the code is the row's own and is never checked.
    a.Annuler();
    ASSERT_TRUE(md.QrLanguage->Locate("CODE_LANG", "DE"));
    md.QrLanguage->Edit();
    TAssistantLangue m(md, false);
    EXPECT_FALSE(m.ControleCode("DE"));
    m.Annuler();
}

TEST(AssistantLangue, TerminerPostsIntoThePendingChangesAndTheSettingsSaveWritesTheRow) {
    Parametrage p;
    TMdParametrage& md = *p.md;
    nouvelleLangue(md, "EN", "Invoice");
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM LANGUAGE").toInt(), 0);
    EXPECT_EQ(md.TblEntreprise->State(), TDataSetState::dsEdit);
    ASSERT_TRUE(p.enregistrer());
    EXPECT_EQ(ValeurSql("SELECT NOM_FACTURE FROM LANGUAGE WHERE CODE_LANG = 'EN'").toString(), "Invoice");
    EXPECT_EQ(
        ValeurSql("SELECT DOC_HEIGHT_FACT || '/' || DOC_HEIGHT_DEVIS || '/' || DOC_HEIGHT_BDC || '/' || "
                  "DOC_HEIGHT_CONTRAT FROM LANGUAGE")
            .toString(),
        "10/20/30/40");
    // No step edits these: a new row leaves them null.
    EXPECT_TRUE(ValeurSql("SELECT BANQUE FROM LANGUAGE").isNull());
    EXPECT_TRUE(ValeurSql("SELECT FORMAT_DATE FROM LANGUAGE").isNull());
}

TEST(LigneAssistant, ACancelPutsBackThisRowOnlyAsTheAssistantFoundIt) {
    Parametrage p([] {
        ExecuterSql(
            "INSERT INTO LANGUAGE (CODE_LANG, NOM_FACTURE, NOM_DEVIS) VALUES ('DE', 'Rechnung', 'Angebot')");
    });
    TMdParametrage& md = *p.md;
    TDataSet& q = *md.QrLanguage;
    nouvelleLangue(md, "IT", "Fattura");
    // Earlier in the same window, DE was changed through an assistant: that change is kept.
    ASSERT_TRUE(q.Locate("CODE_LANG", "DE"));
    q.Edit();
    EcrireChamp(q, "NOM_FACTURE", "Rechnung 2");
    q.Post();

    struct Cas {
        const char* nom;
        bool creation;
        bool posteeEntreTemps; // the row was posted before the end (no step does it; a cancel copes)
    };
    for (const Cas& c : {Cas{"nouvelle", true, false}, Cas{"nouvelle postée", true, true},
                         Cas{"modifiée", false, false}, Cas{"modifiée postée", false, true}}) {
        if (c.creation) {
            q.Append();
        } else {
            ASSERT_TRUE(q.Locate("CODE_LANG", "DE"));
            q.Edit();
        }
        LigneAssistant ligne(q, c.creation);
        EcrireChamp(q, "CODE_LANG", c.creation ? "EN" : "DE");
        EcrireChamp(q, "NOM_FACTURE", "Saisie abandonnée");
        EcrireChamp(q, "NOM_DEVIS", "Saisie abandonnée");
        if (c.posteeEntreTemps)
            q.Post();
        ligne.Annuler();
        EXPECT_EQ(q.State(), TDataSetState::dsBrowse) << c.nom;
        EXPECT_FALSE(q.Locate("CODE_LANG", "EN")) << c.nom;
        ASSERT_TRUE(q.Locate("CODE_LANG", "DE")) << c.nom;
        EXPECT_EQ(q.FieldByName("NOM_FACTURE").AsString(), "Rechnung 2") << c.nom;
        EXPECT_EQ(q.FieldByName("NOM_DEVIS").AsString(), "Angebot") << c.nom;
        EXPECT_TRUE(q.Locate("CODE_LANG", "IT")) << c.nom;
    }
    ASSERT_TRUE(p.enregistrer());
    EXPECT_EQ(
        ValeurSql("SELECT LIST(CODE_LANG || '=' || NOM_FACTURE, ' ') FROM (SELECT CODE_LANG, NOM_FACTURE "
                  "FROM LANGUAGE ORDER BY CODE_LANG)")
            .toString(),
        "DE=Rechnung 2 IT=Fattura");
}

TEST(AssistantEntite, StepOneRefusesAMissingNameABadMailAndATakenName) {
    Parametrage p; // the fixture holds the entity "Atelier Lune"
    TMdParametrage& md = *p.md;
    md.QrEntites->Append();
    {
        TAssistantEntite pendante(md, true);
        EcrireChamp(pendante.Ligne(), "ENTITE_RAISOC", "Boutique Soleil");
        ASSERT_FALSE(pendante.ControleEtape1());
        pendante.Terminer({64, 64, 64});
    }
    md.QrEntites->Append();
    TAssistantEntite a(md, true);
    const struct {
        const char* nom;
        const char* courriel;
        Controle attendu;
    } cas[] = {
        {"", "", Refus(obligatoire("Nom commercial"), {}, "EdEntiteRaisoc")},
        {"   ", "", Refus(obligatoire("Nom commercial"), {}, "EdEntiteRaisoc")},
        {"Marché du Port", "contact@port", Refus(kCourrielErrone, {}, "EdCourriel")},
        {"Marché du Port", "contact-port.fr", Refus(kCourrielErrone, {}, "EdCourriel")},
        {"Atelier Lune", "", Refus(kNomCommercialExistant, {}, "EdEntiteRaisoc")},
        {"Boutique Soleil", "", Refus(kNomCommercialExistant, {}, "EdEntiteRaisoc")},
        {"  Boutique Soleil ", "", Refus(kNomCommercialExistant, {}, "EdEntiteRaisoc")},
        {"Marché du Port", "", std::nullopt},
        {"Marché du Port", "port@marche.fr", std::nullopt},
    };
    for (const auto& c : cas) {
        EcrireChamp(a.Ligne(), "ENTITE_RAISOC", QString::fromUtf8(c.nom));
        EcrireChamp(a.Ligne(), "ENT_MAIL", QString::fromUtf8(c.courriel));
        EXPECT_EQ(a.ControleEtape1(), c.attendu) << c.nom << " / " << c.courriel;
    }
    EcrireChamp(a.Ligne(), "ENTITE_RAISOC", " Marché du Port  ");
    EXPECT_FALSE(a.ControleEtape1());
    EXPECT_EQ(a.Nom(), "Marché du Port");
    a.Annuler();
}

TEST(AssistantEntite, ColoursSelectANamedItemOrTheSharedCustomColourUnsavedChangesIncluded) {
    Parametrage p([] { ExecuterSql("INSERT INTO COULEUR_FACT (ID, COULEUR) VALUES (6, '$00123456')"); });
    TMdParametrage& md = *p.md;
    // The colour page changed the custom colour of invoices without saving it yet.
    md.QrCouleurFact->Append();
    EcrireChamp(*md.QrCouleurFact, "ID", 5);
    EcrireChamp(*md.QrCouleurFact, "COULEUR", "$00ABCDEF");
    md.QrCouleurFact->Post();
    ASSERT_TRUE(md.QrEntites->Locate("ENTITE_RAISOC", "Atelier Lune"));
    md.QrEntites->Edit();
    TAssistantEntite a(md, false);
    EXPECT_EQ(a.ItemCouleur(0), 0); // a new entity's colours are all "Bleu"
    a.ChoisirCouleur(0, 5);
    a.ChoisirCouleur(1, 5);
    a.ChoisirCouleur(2, 3);
    EXPECT_EQ(a.Ligne().FieldByName("ID_COULEUR_FACT").AsInteger(), 5);
    EXPECT_EQ(a.Ligne().FieldByName("ID_COULEUR_DEV").AsInteger(), 6);
    EXPECT_EQ(a.Ligne().FieldByName("ID_COULEUR_ACP").AsInteger(), 3);
    EXPECT_EQ(a.ItemCouleur(0), 5);
    EXPECT_EQ(a.ItemCouleur(2), 3);
    EXPECT_EQ(a.CouleurPerso(0), std::optional<TColor>(0xABCDEF));
    EXPECT_EQ(a.CouleurPerso(1), std::optional<TColor>(0x123456));
    EXPECT_EQ(a.CouleurPerso(6), std::nullopt); // no row of its own
    EcrireChamp(a.Ligne(), "ID_COULEUR_BDC", 42);
    EXPECT_EQ(a.ItemCouleur(5), -1);
    a.Terminer({64, 64, 64});
    ASSERT_TRUE(p.enregistrer());
    EXPECT_EQ(
        ValeurSql("SELECT ID_COULEUR_FACT || '/' || ID_COULEUR_DEV || '/' || ID_COULEUR_ACP FROM ENTITE "
                  "WHERE ENTITE_RAISOC = 'Atelier Lune'")
            .toString(),
        "5/6/3");
}

TEST(LogosEntites, ALogoIsWrittenOrRemovedOnlyWhenTheSettingsSaveCommitsAndStaysInItsFolder) {
    Parametrage p;
    TMdParametrage& md = *p.md;
    const QString dossier = QFileInfo(WorkFolder::file("logo.jpg")).absolutePath();
    const struct {
        const char* nom;
        const char* fichier;
    } noms[] = {
        {"Boutique Soleil", "logo_Boutique Soleil.jpg"}, {"A/B", "logo_A_B.jpg"}, {"../x", "logo___x.jpg"}};
    for (const auto& n : noms) {
        md.QrEntites->Append();
        TAssistantEntite a(md, true);
        EcrireChamp(a.Ligne(), "ENTITE_RAISOC", QString::fromUtf8(n.nom));
        ASSERT_FALSE(a.ControleEtape1()) << n.nom;
        a.ChargerLogo(fichierPrepare(md.LogosEntites(), QByteArray("jpeg de ") + n.nom));
        EXPECT_EQ(a.Ligne().FieldByName("CHEM_LOGO").AsString(), n.fichier);
        a.Terminer({64, 64, 64});
        EXPECT_EQ(CheminLogoEntite(QString::fromUtf8(n.nom)), dossier + "/" + n.fichier);
    }
    // A cancelled logo stages nothing.
    md.QrEntites->Append();
    {
        TAssistantEntite a(md, true);
        EcrireChamp(a.Ligne(), "ENTITE_RAISOC", "Abandon");
        const QString f = fichierPrepare(md.LogosEntites(), "abandon");
        a.ChargerLogo(f);
        a.Annuler();
        EXPECT_FALSE(QFile::exists(f));
    }
    const QStringList avant = QDir(dossier).entryList(QDir::Files);
    for (const auto& n : noms)
        EXPECT_FALSE(avant.contains(n.fichier)) << n.fichier;

    ASSERT_TRUE(p.enregistrer());
    const QStringList apres = QDir(dossier).entryList(QDir::Files);
    for (const auto& n : noms) {
        EXPECT_EQ(lireFichier(dossier + "/" + n.fichier), QByteArray("jpeg de ") + n.nom) << n.fichier;
        EXPECT_EQ(
            ValeurSql("SELECT CHEM_LOGO FROM ENTITE WHERE ENTITE_RAISOC = :N", {{"N", n.nom}}).toString(),
            n.fichier);
    }
    EXPECT_FALSE(apres.contains("logo_Abandon.jpg"));
    // What no step edits: as a new entity has it.
    EXPECT_EQ(
        ValeurSql(
            "SELECT COALESCE(PIED_CONTRAT, 'null') || '/' || COALESCE(DOC_HEIGHT_CONTRAT, -1) || '/' || "
            "ID_COULEUR_CONTRAT FROM ENTITE WHERE ENTITE_RAISOC = 'A/B'")
            .toString(),
        "null/-1/0");
    for (const QString& f : apres)
        EXPECT_FALSE(f.endsWith(".tmp")) << f.toStdString();
    // Nothing above the work folder.
    EXPECT_FALSE(QFile::exists(QFileInfo(dossier + "/../logo_x.jpg").absoluteFilePath()));

    // "Supprimer": the file stays until the save.
    ASSERT_TRUE(md.QrEntites->Locate("ENTITE_RAISOC", "A/B"));
    md.QrEntites->Edit();
    {
        TAssistantEntite a(md, false);
        EXPECT_EQ(a.ApercuLogo(), dossier + "/logo_A_B.jpg");
        a.SupprimerLogo();
        EXPECT_TRUE(a.ApercuLogo().isEmpty());
        EXPECT_EQ(a.Ligne().FieldByName("CHEM_LOGO").AsString(), "");
        a.Terminer({64, 64, 64});
    }
    EXPECT_TRUE(QFile::exists(dossier + "/logo_A_B.jpg"));
    ASSERT_TRUE(p.enregistrer());
    EXPECT_FALSE(QFile::exists(dossier + "/logo_A_B.jpg"));
    EXPECT_EQ(ValeurSql("SELECT CHEM_LOGO FROM ENTITE WHERE ENTITE_RAISOC = 'A/B'").toString(), "");
}

TEST(LogosEntites, AFailedSaveWritesNoLogoAndKeepsItStaged) {
    Parametrage p;
    TMdParametrage& md = *p.md;
    md.QrEntites->Append();
    TAssistantEntite a(md, true);
    EcrireChamp(a.Ligne(), "ENTITE_RAISOC", "Boutique Soleil");
    a.ChargerLogo(fichierPrepare(md.LogosEntites(), "jpeg"));
    a.Terminer({64, 64, 64});
    // A row the server refuses rolls the whole save back.
    ExecuterSql("INSERT INTO ENTITE (ENTITE_RAISOC) VALUES ('Boutique Soleil')");
    EXPECT_FALSE(md.Enregistrer());
    EXPECT_FALSE(QFile::exists(CheminLogoEntite("Boutique Soleil")));
    EXPECT_EQ(md.LogosEntites().Etat("Boutique Soleil").sorte, TLogosEntites::Changement::Sorte::Nouveau);
}
