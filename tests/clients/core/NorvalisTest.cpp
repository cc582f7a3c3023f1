/*
 * Checks the four entry rules taken from the Norvalis library (name, first name, phone, e-mail)
 * and how the program behaves when that library cannot serve them. One test runs tables of texts
 * through the four checks. The other two point AppContext.norvalisFolder at a folder whose library
 * lacks the exports, then at one with no library, and expect opposite outcomes: a silent refusal
 * in the first, messages and a request to end the program in the second. What was shown to the
 * user is read back from the shared MessageSeam, which each test therefore clears before the step
 * it measures.
 */
#include "ClientFixture.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/MessageDlg.h"
#include "support/TempHome.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <functional>

namespace {

struct CasNorvalis {
    const char* texte;
    bool accepte;
};

// Reports with EXPECT, so a wrong verdict does not hide the rows after it. The text is decoded as
// UTF-8, otherwise "Kerné" or "Éloïse" would reach the check with broken accents and be judged on
// the wrong characters.
void verifier(const char* nom, bool (*controle)(const QString&), std::initializer_list<CasNorvalis> cas) {
    for (const CasNorvalis& c : cas)
        EXPECT_EQ(controle(QString::fromUtf8(c.texte)), c.accepte) << nom << " \"" << c.texte << "\"";
}

// The library beside the test binary, called as the checks call it, for each of its exports.
TEST(Norvalis, RulesOfTheFourExports) {
    TempHome home;
    MessageSeam::clear();
    const std::initializer_list<CasNorvalis> noms = {
        {"Dupont", true},       {"D'Artagnan", true}, {"Le Goff-Kerné", true},
        {"Éloïse", true},       {"Dupont2", false},   {"Dupont-", false},
        {"'Dupont", false},     {" Dupont", false},   {"Dupont ", false},
        {"Du_pont", false},     {"", false},          {"Dupont.", false},
        {"Müller Çelik", true}, {"-", false},
    };
    verifier("IsNomValid", ControleNomSAP, noms);
    verifier("IsPrenomValid", ControlePrenomSAP,
             {{"Jean", true}, {"Jean-Pierre Marie", true}, {"Jean,Pierre", false}, {"J3an", false}});
    verifier("IsNumTelValid", ControleTelSAP,
             {{"0612345678", true},
              {"0712345678", true},
              {"+33612345678", true},
              {"0512345678", false},
              {"061234567", false},
              {"06 12345678", false},
              {"+3261234567", false},
              {"+336123456789", false},
              {"06123456a8", false}});
    verifier("IsMailValid", ControleMailSAP,
             {{"jean.dupont@exemple.fr", true},
              {"j+tag@sous.domaine.com", true},
              {"jean@exemple", false},
              {"jean@@exemple.fr", false},
              {"jean dupont@exemple.fr", false},
              {".jean@exemple.fr", false},
              {"jean..dupont@exemple.fr", false},
              {"@exemple.fr", false},
              {"jean@exemple.f", false}});
    // Refused texts are among those just tried, so a refusal by itself shows nothing: the message
    // is left to the caller.
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
}

// A file of that name without the export: the check refuses, without a message of its own.
TEST(Norvalis, MissingExportRefusesSilently) {
    TempHome home;
    const QString dossier = home.root() + QStringLiteral("/sans-export");
    QDir().mkpath(dossier);
    // zlib is a genuine shared object, so it can be loaded and only the search for the export
    // fails. The copy is asserted because without it the test would measure a missing library
    // instead.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/lib/x86_64-linux-gnu/libz.so.1"), dossier + "/libNorvalis.so"));
    ScopedMember lieu(AppContext.norvalisFolder, dossier);
    MessageSeam::clear();
    EXPECT_FALSE(ControleNomSAP(QStringLiteral("Dupont")));
    EXPECT_TRUE(MessageSeam::shown().isEmpty());
    // This separates the case from a missing library, where the program is asked to end.
    EXPECT_FALSE(Application::Terminated());
}

// Without the library, saving a client with personal-services data shows the missing-file message,
// then the field's message, and the program is asked to end.
TEST(Norvalis, MissingLibraryEndsTheProgram) {
    Clients f;
    bool fin = false;
    ScopedMember arret(AppContext.terminateHandler, std::function<void()>([&fin] { fin = true; }));
    // The folder "/vide" is not created here, so there is no library to find in it.
    ScopedMember lieu(AppContext.norvalisFolder, f.base.home().root() + QStringLiteral("/vide"));
    f.nouveau();
    f.carte.civiliteSAP = 0;
    for (const auto& [col, valeur] : {std::pair{"ACTIF", "T"}, std::pair{"NOMNAISSANCE", "Dupont"}})
        Clients::champ(*f.md->TblcliSAP, col, QString::fromLatin1(valeur));
    f.md->SetCliSapActif(true);
    MessageSeam::clear();
    EXPECT_THROW(f.md->EnregistrerClient(), EAbort);
    // Asserted, since the next checks read entries 0 and 1 of this list.
    ASSERT_EQ(MessageSeam::shown().size(), 2);
    EXPECT_EQ(
        MessageSeam::shown()[0].text,
        "Un fichier système de l'application est manquant (Norvalis), veuillez contacter l'assistance : "
        "contact@brevalis.fr. L'application va être fermée.");
    EXPECT_TRUE(
        MessageSeam::shown()[1].text.startsWith("Le nom de naissance ne doit pas comporter de chiffres"));
    EXPECT_EQ(f.carte.places, QStringList{QStringLiteral("AdvCliSAP/EdSAPNomNiass")});
    EXPECT_TRUE(Application::Terminated());
    EXPECT_TRUE(fin);
    // The refused save leaves no client row behind.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM CLIENT").toInt(), 0);
}

} // namespace
