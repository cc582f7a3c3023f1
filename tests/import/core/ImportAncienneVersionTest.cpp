// The take-over of an older edition's data: every table copied, all or nothing, refused rows
// logged, and what is refused before anything is written.
#include "common/core/ApplicationTerminate.h"
#include "common/core/GlobalesFinParametrage.h"
#include "common/core/LEA.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/VclDeriv.h"
#include "import/core/BaseAncienneVersion.h"
#include "import/core/MImportBrvME.h"
#include "import/core/RepriseAncienneVersion.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/SecretStore.h"
#include "settings/core/ObjetsParametres.h"
#include "settings/objects/TEntreprise.h"
#include "support/ContextGuard.h"
#include "support/MessageSeamHelpers.h"
#include "support/TestDatabase.h"
#include "support/ancienne/BaseAncienne.h"
#include "support/fixture/JeuDonnees.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <map>

using FbDriver::FbConnection;

namespace {

// What the wait window showed: each bar as it moved, with the labels of the moment.
struct VueAttente {
    // Filled by position from a braced list in AttenteTest::Barre, so the order of these fields
    // must match that list.
    struct Barre {
        GroupeImport groupe;
        int position;
        QString etape, compteur;
    };
    QList<Barre> barres;
    // A set, so a group announced twice counts once when its size is compared with the number of
    // groups.
    QSet<int> termines;
    bool masquees = false;
    // Follows the life of the AttenteTest object, true from its constructor to its destructor,
    // which lets a test check that the import has freed its window.
    bool ouverte = false;
    int peintures = 0;

    // Keeps the order of arrival, so a test compares the whole course of a bar and not only its
    // end value.
    QList<int> positions(GroupeImport g) const {
        QList<int> p;
        for (const Barre& b : barres)
            if (b.groupe == g)
                p << b.position;
        return p;
    }
    // What the counter read when the step of that caption ended.
    QString compteurFinal(const QString& etape) const {
        // Relies on the bar moving once the step's rows are counted, as it then holds the last
        // counter. The first match wins, and an unknown caption gives a visible marker instead of
        // an empty text, which makes a failed comparison readable.
        for (const Barre& b : barres)
            if (b.etape == etape)
                return b.compteur;
        return QStringLiteral("(étape absente)");
    }
};

// Stands in for the wait window and writes into a VueAttente that outlives it, since the import
// destroys the window before the test can look. Caption and counter are only remembered as they
// come; each move of a bar then records them together with its group and position.
class AttenteTest : public IAttenteImport {
public:
    explicit AttenteTest(VueAttente& vue) : vue_(vue) { vue_.ouverte = true; }
    ~AttenteTest() override { vue_.ouverte = false; }
    void MasquerImagesOK() override { vue_.masquees = true; }
    void ImportEnCours(const QString& etape) override { etape_ = etape; }
    void NbEnreg(const QString& compteur) override { compteur_ = compteur; }
    void Barre(GroupeImport groupe, int position) override {
        vue_.barres.append({groupe, position, etape_, compteur_});
    }
    void GroupeTermine(GroupeImport groupe) override { vue_.termines.insert(int(groupe)); }
    void Repeindre() override { ++vue_.peintures; }

private:
    // Held by reference, so the view must be declared before the window and outlive it.
    VueAttente& vue_;
    QString etape_, compteur_;
};

using Contenu = std::map<QString, QStringList>;

// Every table of a database and its rows.
Contenu contenuBase(const QString& chemin) {
    // Reads through a connection of its own, so it sees what has been committed and not what the
    // program still holds in a transaction.
    auto db = FbConnection::attach({chemin});
    Contenu c;
    for (const TableAncienne& t : TablesAnciennes(*db))
        c[t.nom] = ContenuTable(*db, t.nom, t.colonnes);
    db->close();
    return c;
}

// Runs a whole script, several statements at once. SET TERM in some of them changes the terminator
// so that the semicolons inside a trigger's body do not cut it. The connection is closed before
// the import opens the file.
void executer(const QString& chemin, const QString& script) {
    auto db = FbConnection::attach({chemin});
    db->executeScript(script);
    db->close();
}

// The current database of the program in its work folder, the central data module and the
// settings objects on it, and an older edition's database beside it.
struct Reprise {
    // Just one of base and home is set, according to the constructor's argument, and dossier()
    // chooses by it. The order of the members matters: they are destroyed from last to first, so
    // the two scoped replacements go before the central module, and the module before the folder
    // holding its database.
    std::unique_ptr<TestDatabase> base;
    std::unique_ptr<TempHome> home;
    std::unique_ptr<TMdBaseFactDev> central;
    std::unique_ptr<ScopedMember<TMdBaseFactDev*>> module;
    std::unique_ptr<ScopedMember<std::function<void()>>> fin;
    VueAttente vue;
    QStringList journauxVus;

    // On the program's new database, or on the sample business.
    explicit Reprise(bool jeuDonnees = false) {
        if (jeuDonnees) {
            // The temporary home comes first, so that it is in place when the sample business is
            // created.
            home = std::make_unique<TempHome>();
            CreerBaseJeuDonnees({});
            AppContext.release();
        } else {
            base = std::make_unique<TestDatabase>();
        }
        central = std::make_unique<TMdBaseFactDev>();
        // The global must point at this module before CreerObjetsParametres runs, because the
        // settings objects work on the current database.
        module = std::make_unique<ScopedMember<TMdBaseFactDev*>>(MdBaseFactDev, central.get());
        // A finished take-over ends the program. The empty handler keeps that from stopping the
        // test process, while Application::Terminated() can still be checked.
        fin = std::make_unique<ScopedMember<std::function<void()>>>(AppContext.terminateHandler, [] {});
        CreerObjetsParametres();
        // Drops whatever the set-up displayed, so that the tests can count boxes from zero.
        MessageSeam::clear();
    }
    // File names are appended to this path as they are, so it has to end with a separator.
    QString dossier() const { return base ? base->home().home() : home->home(); }
    QString actuelle() const { return dossier() + QStringLiteral("FACTDEV.GDB"); }
    QString ancienne(const OptionsBaseAncienne& o = {},
                     const QString& nom = QStringLiteral("brvmev.gdb")) const {
        // Each call creates a database at that path, so a test calls it once per file and keeps
        // the path returned.
        const QString chemin = dossier() + nom;
        CreerBaseAncienne(chemin, o);
        return chemin;
    }

    // Runs the whole take-over as the program would, with two seams: the wait window is an
    // AttenteTest writing to vue, and a request to see the errors only notes the log's path. Both
    // lambdas capture this, so they are valid only while this Reprise lives.
    bool lancer(EditionAncienne edition, const QString& fichier, bool assistant = false) {
        DemandeReprise d;
        d.edition = edition;
        d.assistant = assistant;
        d.fichier = fichier;
        d.attente = [this] { return std::make_unique<AttenteTest>(vue); };
        d.voirErreurs = [this](const QString& journal) { journauxVus << journal; };
        return ReprendreAncienneVersion(d);
    }
};

// The columns that the take-over does not copy as they are: constants, values of the current
// database's own making, secrets sealed on the way.
QSet<QString> exceptions(EditionAncienne edition, const QString& table) {
    static const QMap<QString, QSet<QString>> communes = {
        {"ENTREPRISE", {"ACTIVITE_PRINC"}},
        {"PARAM_GENE_APPLI",
         {"SVG_DATE_DERN_SVG", "SVG_DATE_DERN_REST", "PARAM_IK", "IK_AR", "IK_INTER", "MULTI_ENTITES",
          "METHODE_PARAM_IK", "MONTANT_IK_KM", "PWD", "APP_MDP"}},
        {"PREFIXE", {"PREF_CONTRAT"}},
        {"CLI_SUIV", {"ID"}},
        {"BORDEREAU", {"ID"}},
        {"PARAM_MAIL", {"PASSWORD_SMTP", "PASSWORD_POP3"}},
        // the totals by this version's rules, written as the take-over commits (checked below)
        {"FACTDEV", {"DF_MONTANT"}},
    };
    // A table without an entry gives an empty set, which means that all its columns are compared.
    QSet<QString> e = communes.value(table);
    // Altora's general settings end with another identifier than their source, 1 in its test. For
    // Vintra the ID stays in the comparison.
    if (edition == EditionAncienne::Altora && table == QLatin1String("PARAM_GENE_APPLI"))
        e << QStringLiteral("ID");
    return e;
}

// Each table of the current database holds its source's rows, but for the columns above.
void attendreTablesEgales(EditionAncienne edition, const QString& source, const QString& cible) {
    auto s = FbConnection::attach({source});
    auto c = FbConnection::attach({cible});
    // The current database's columns by table, used to compare only what both sides have: a column
    // known to the older edition alone is passed over, but a missing table stops the check.
    QMap<QString, QSet<QString>> colonnesCible;
    for (const TableAncienne& t : TablesAnciennes(*c))
        colonnesCible[t.nom] = QSet<QString>(t.colonnes.begin(), t.colonnes.end());
    int tables = 0;
    for (const TableAncienne& t : TablesAnciennes(*s)) {
        SCOPED_TRACE(t.nom.toStdString());
        ASSERT_TRUE(colonnesCible.contains(t.nom));
        // The list follows the source's column order and is used for both reads, so that the
        // joined rows can be compared as text.
        QStringList colonnes;
        for (const QString& col : t.colonnes)
            if (colonnesCible[t.nom].contains(col) && !exceptions(edition, t.nom).contains(col))
                colonnes << col;
        EXPECT_EQ(ContenuTable(*c, t.nom, colonnes, false).join("\n").toStdString(),
                  ContenuTable(*s, t.nom, colonnes).join("\n").toStdString());
        ++tables;
    }
    // Keeps the loop from passing on too few tables: a source that listed none would otherwise
    // satisfy it without one comparison.
    EXPECT_EQ(tables, edition == EditionAncienne::Vintra ? 65 : 68);
    // Makes up for leaving DF_MONTANT out above: each stored total must equal what the database
    // function computes. IS DISTINCT FROM also counts a total that is null on one side only, which
    // <> would miss.
    auto st = c->prepare(QStringLiteral(
        "SELECT COUNT(*) FROM FACTDEV WHERE DF_MONTANT IS DISTINCT FROM FACTDEV_TOTAL(DF_NUM, DF_TYPE)"));
    st->open();
    QVariant fausses;
    ASSERT_TRUE(st->fetch(&fausses));
    EXPECT_EQ(fausses.toInt(), 0) << "a total that is not its document's";
}

// The current tables that the take-over fills start empty, so that each ends equal to its source.
void viderTablesCopiees(const QString& cible, const QString& source) {
    auto s = FbConnection::attach({source});
    auto c = FbConnection::attach({cible});
    // The names come from the source, so tables that only the current database has keep their
    // rows.
    for (const TableAncienne& t : TablesAnciennes(*s))
        c->executeSql(QStringLiteral("DELETE FROM ") + t.nom);
}

// Returns the first column of the first row, over a fresh connection that sees committed data
// only. The marker for no row at all keeps that case apart from a null or an empty text when the
// result is compared as text.
QVariant valeur(const QString& chemin, const QString& sql) {
    auto db = FbConnection::attach({chemin});
    auto st = db->prepare(sql);
    QVariant v;
    st->open();
    if (!st->fetch(&v))
        v = QVariant(QStringLiteral("(aucune ligne)"));
    st->close();
    return v;
}

// Ends the error text in both cases where nothing changes: a file refused beforehand and a copy
// that was undone.
const QString kIntactes = QStringLiteral("<BR>Vos données actuelles n'ont pas été modifiées.");

} // namespace

// The main path of the entry edition: one confirmation, the copy, then checks of the messages, the
// state of the program, each table against its source, and lastly the columns that the take-over
// sets by itself.
TEST(ImportAncienneVersion, VintraTakeOverCopiesEveryTableAndTheValuesOfItsOwn) {
    Reprise r;
    const QString ancienne = r.ancienne();
    // The older password's digest, of a kind no password can match any more: it would lock the
    // user out.
    executer(ancienne, "UPDATE PARAM_GENE_APPLI SET PWD = '" + kEmpreinteAncienne + "', APP_MDP = 'T';");
    // Has to follow the creation of the older database, whose table list decides what is emptied.
    viderTablesCopiees(r.actuelle(), ancienne);
    // One answer is enough, as the confirmation is the only question here; the other boxes only
    // inform.
    MessageSeam::queueAnswer(true);

    EXPECT_TRUE(r.lancer(EditionAncienne::Vintra, ancienne));

    // One question and three messages make the four boxes, so the count also proves that no error
    // was shown. If it fails, the error texts are printed.
    EXPECT_EQ(shownBoxes().size(), 4) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::InfoAsk),
        QStringList{"Confirmez-vous l'importation de vos données depuis la version Vintra, attention vos "
                    "données actuelles seront supprimées avant l'import ?"});
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Info),
              (QStringList{"Traitement terminé, vos données ont été importées avec succès",
                           "Le mot de passe de l'application de la version Vintra n'a pas pu être repris : "
                           "définissez-le à nouveau dans le paramétrage général (Société > Mot de passe).",
                           "Pour finaliser l'import de données, l'application va se fermer et vous devrez la "
                           "relancer"}));
    // The import has reached its end in the program's own terms: data marked as imported, program
    // ending, older database disconnected.
    EXPECT_TRUE(WDonneesImportees);
    EXPECT_TRUE(Application::Terminated());
    EXPECT_FALSE(MdBaseFactDev->DbBrvMEV().Connected());
    // The settings object in memory already has the new company name, before the objects are
    // created again below.
    EXPECT_EQ(ParamEnt->EntRaisoc(), kRaisonAncienne);
    attendreTablesEgales(EditionAncienne::Vintra, ancienne, r.actuelle());
    // The program starts again on what was taken over: its settings load.
    EXPECT_NO_THROW(CreerObjetsParametres());

    // In Firebird || gives null as soon as one operand is null, so the joined values below also
    // prove that none of their columns is null. 'TFFF0[]' reads as T for ENT_MGR, F for the next
    // three columns, 0 for ANNEE_SSI, and two empty texts between the brackets.
    const QString c = r.actuelle();
    // The company: the overseas rates of Martinique; what the entry edition did not keep.
    EXPECT_EQ(valeur(c, "SELECT ENT_MGR || SSI || ENT_ADR_F || PROF_REGLEMENTEE || ANNEE_SSI || '[' || "
                        "ENT_ADR_1_FACT || ACTIVITE_PRINC || ']' FROM ENTREPRISE")
                  .toString(),
              "TFFF0[]");
    // Everything is tested in the WHERE clause, so 1 means that a row meets all the conditions at
    // once. The empty PWD and APP_MDP 'F' show that the digest planted above was dropped together
    // with its switch.
    EXPECT_EQ(valeur(c,
                     "SELECT COUNT(*) FROM PARAM_GENE_APPLI WHERE SVG_DATE_DERN_SVG IS NULL AND "
                     "SVG_DATE_DERN_REST IS NULL AND PARAM_IK || IK_AR || IK_INTER || MULTI_ENTITES = 'FFFF' "
                     "AND METHODE_PARAM_IK = 0 AND MONTANT_IK_KM = 0 AND IMP_COMMENTAIRE = 'T' AND ID = 5 "
                     "AND PWD = '' AND APP_MDP = 'F'")
                  .toInt(),
              1);
    // The bars separate the three values: the prefix CO-AAAA-, an empty footer and a height of 26.
    EXPECT_EQ(
        valeur(c, "SELECT PREF_CONTRAT || '|' || PIED_CONTRAT || '|' || DOC_HEIGHT_CONTRAT FROM PREFIXE")
            .toString(),
        "CO-AAAA-||26");
    // Eight is the number of documents that the older database brings, so each of them has these
    // defaults.
    EXPECT_EQ(valeur(c, "SELECT COUNT(*) FROM FACTDEV WHERE REM_FID = 'F' AND POINTS_FID = 0 AND "
                        "DF_TYPE_REMISE_FID = 'A' AND DF_REMISE_FID = 0 AND DF_UNIT_REM_FID = '' AND "
                        "MNT_REMISE_FID = 0")
                  .toInt(),
              8);
    // IS DISTINCT FROM counts a null entity as wrong too. The company's name goes into the
    // statement as text, hence the doubled apostrophes.
    for (const char* table : {"INIT_CA", "FACTDEV", "ACHAT", "ECHEANCIER", "RECETTE"})
        EXPECT_EQ(
            valeur(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ENTITE_RAISOC IS DISTINCT FROM '%2'")
                          .arg(table, QString(kRaisonAncienne).replace("'", "''")))
                .toInt(),
            0)
            << table;
    EXPECT_EQ(valeur(c, "SELECT COUNT(*) FROM CLIENT WHERE CLI_ADR_FACT = 0").toInt(), 5);
    // The mail route of the desktop program stays; the passwords are kept sealed.
    EXPECT_EQ(valeur(c, "SELECT ID FROM PARAM_MAIL").toInt(), 0);
    const QString smtp = valeur(c, "SELECT PASSWORD_SMTP FROM PARAM_MAIL").toString();
    const QString pop3 = valeur(c, "SELECT PASSWORD_POP3 FROM PARAM_MAIL").toString();
    // Being sealed and giving back the right text are checked apart: the first shows that no plain
    // password was stored, the second that the value was not damaged on the way.
    EXPECT_TRUE(SecretStore::isSealed(smtp));
    EXPECT_TRUE(SecretStore::isSealed(pop3));
    EXPECT_EQ(SecretStore::unseal(smtp), kMotDePasseSmtpAncien);
    EXPECT_EQ(SecretStore::unseal(pop3), kMotDePassePop3Ancien);
    // The footers keep their lines and their characters.
    EXPECT_TRUE(
        valeur(c, "SELECT ML_PIED_FACT FROM LANGUAGE").toString().contains("\r\nPénalités de retard : 10 €"));
}

// The upper edition's main path, with the differences from Vintra: a digest that still works, a
// new identifier for the general settings, and columns and tables that only this edition fills.
TEST(ImportAncienneVersion, AltoraTakeOverCopiesItsOwnColumnsAndTables) {
    Reprise r;
    OptionsBaseAncienne o;
    o.altora = true;
    const QString ancienne = r.ancienne(o, QStringLiteral("brvmea.gdb"));
    // A password set with this program's digest is taken over and still opens the program.
    const QString empreinte = HashToString(HashStr(QStringLiteral("Cl€f de l'atelier")));
    // The digest is hexadecimal text, so it can stand between quotes without escaping.
    executer(ancienne,
             QStringLiteral("UPDATE PARAM_GENE_APPLI SET PWD = '%1', APP_MDP = 'T';").arg(empreinte));
    viderTablesCopiees(r.actuelle(), ancienne);
    MessageSeam::queueAnswer(true);

    EXPECT_TRUE(r.lancer(EditionAncienne::Altora, ancienne));
    // Unlike in the Vintra test, the digest can still be used, so no message asks for a new
    // password.
    EXPECT_FALSE(shownContains(MessageSeam::Kind::Info, "mot de passe"));
    EXPECT_EQ(valeur(r.actuelle(), "SELECT PWD FROM PARAM_GENE_APPLI").toString(), empreinte);
    // Checks the stored digest against the password itself, whose euro sign and apostrophe also
    // show that its characters are hashed the same way both times.
    EXPECT_TRUE(HashEqual(QStringLiteral("Cl€f de l'atelier"), HexToHash(empreinte)));
    EXPECT_EQ(valeur(r.actuelle(), "SELECT APP_MDP FROM PARAM_GENE_APPLI").toString(), "T");

    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "vos données ont été importées avec succès"))
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    EXPECT_TRUE(shownContains(MessageSeam::Kind::InfoAsk, "depuis la version Altora, attention"));
    EXPECT_TRUE(WDonneesImportees);
    attendreTablesEgales(EditionAncienne::Altora, ancienne, r.actuelle());
    EXPECT_NO_THROW(CreerObjetsParametres());
    // The general settings take the one row's identifier and keep their comment switch; the
    // regulated-profession flag, read from its own column, is no longer lost.
    EXPECT_EQ(valeur(r.actuelle(), "SELECT ID || IMP_COMMENTAIRE FROM PARAM_GENE_APPLI").toString(), "1F");
    EXPECT_EQ(valeur(r.actuelle(), "SELECT PROF_REGLEMENTEE || SSI || ENT_MGR FROM ENTREPRISE").toString(),
              "TTT");
    EXPECT_EQ(valeur(r.actuelle(), "SELECT COUNT(*) FROM COMMISSION_BQE_VAR").toInt(), 3);
}

// The overseas rates apply in Guadeloupe, Martinique and La Réunion, not in Guyane nor Mayotte,
// and only to a company declared overseas.
TEST(ImportAncienneVersion, VintraCompanyOverseasFlagComesFromItsDepartment) {
    Reprise r;
    const QString ancienne = r.ancienne();
    // Each row gives the overseas declaration, the postal code and the flag expected. The last two
    // rows are the edges: an overseas code without the declaration, and the declaration without a
    // code, both giving F.
    const struct {
        const char *dom, *cp, *attendu;
    } cas[] = {{"T", "97200", "T"}, {"T", "97100", "T"}, {"T", "97400", "T"}, {"T", "97300", "F"},
               {"T", "97600", "F"}, {"F", "97200", "F"}, {"T", "", "F"}};
    // One connection serves all the cases; the same ENTREPRISE row is changed before each copy.
    auto source = FbConnection::attach({ancienne});
    // The using declarations make Copier and the constructors available to the test, which can
    // then run chosen steps without the questions and checks of the whole take-over.
    struct CopieEtapes : TMdImportBrvME {
        using TMdImportBrvME::Copier;
        using TMdImportBrvME::TMdImportBrvME;
    };
    for (const auto& k : cas) {
        SCOPED_TRACE(std::string(k.dom) + k.cp);
        // The change is made on the very connection that the copy reads from.
        source->executeSql(
            QStringLiteral("UPDATE ENTREPRISE SET ENT_DOM = '%1', ENT_CP = '%2'").arg(k.dom, k.cp));
        VueAttente vue;
        AttenteTest attente(vue);
        CopieEtapes copie(*source, MdBaseFactDev->DbFactDev().Connection(), attente, QString());
        // Runs the first step only, so this test depends on the company being the first of the
        // edition's steps.
        copie.Copier(EtapesEditionEntree().first(1));
        EXPECT_EQ(valeur(r.actuelle(), "SELECT ENT_MGR FROM ENTREPRISE").toString(), k.attendu);
        // Seven copies go into the same database, so a count of one shows that each replaces the
        // company's row instead of adding to it.
        EXPECT_EQ(valeur(r.actuelle(), "SELECT COUNT(*) FROM ENTREPRISE").toInt(), 1);
    }
}

// Checks what the user sees during the copy: the position of each bar after each step, the
// counters, the finished groups and the window's end.
TEST(ImportAncienneVersion, WaitWindowShowsEachStepItsCountAndTheBars) {
    Reprise r;
    const QString ancienne = r.ancienne();
    // An empty table, and mail settings of two rows of which the first only counts.
    executer(ancienne, "DELETE FROM PROSPECT;\n"
                       "INSERT INTO PARAM_MAIL (ID, ADR_MAIL) VALUES (3, 'second@dupre.fr');\n");
    MessageSeam::queueAnswer(true);

    ASSERT_TRUE(r.lancer(EditionAncienne::Vintra, ancienne));

    const VueAttente& v = r.vue;
    EXPECT_TRUE(v.masquees);
    EXPECT_FALSE(v.ouverte); // freed at the end
    // One move for each step. The four groups checked below make 25 + 3 + 12 + 6 = 46 of them; the
    // remaining 20 are covered by this total only.
    EXPECT_EQ(v.barres.size(), 66);
    // With 25 steps each one is worth 4 percent, so the positions run from 4 to 100 without
    // rounding.
    QList<int> parametrage;
    for (int k = 1; k <= 25; ++k)
        parametrage << 4 * k;
    EXPECT_EQ(v.positions(GroupeImport::Parametrage), parametrage);
    // Positions are rounded to the nearest and not cut: 2 of 3 is 66.7 and shows 67, and 1 of 6 in
    // the accounting group is 16.7 and shows 17.
    EXPECT_EQ(v.positions(GroupeImport::Articles), (QList<int>{33, 67, 100}));
    EXPECT_EQ(v.positions(GroupeImport::Clients),
              (QList<int>{8, 17, 25, 33, 42, 50, 58, 67, 75, 83, 92, 100}));
    EXPECT_EQ(v.positions(GroupeImport::Compta), (QList<int>{17, 33, 50, 67, 83, 100}));
    EXPECT_EQ(v.termines.size(), kNbGroupesImport);
    // A lower bound: at least one repaint for each step, while further ones do no harm.
    EXPECT_GE(v.peintures, 66);
    // An empty table still has its step and ends at 0/0. The mail settings end at 1/2 because two
    // rows are read and one is taken, the first, as the address checked at the end confirms.
    EXPECT_EQ(v.compteurFinal("Prospects"), "0/0");
    EXPECT_EQ(v.compteurFinal("Param. Mail"), "1/2");
    EXPECT_EQ(v.compteurFinal("Clients"), "5/5");
    EXPECT_EQ(v.compteurFinal("Ligne Cmd. Factures"), "24/24");
    EXPECT_EQ(valeur(r.actuelle(), "SELECT ADR_MAIL FROM PARAM_MAIL").toString(), "adr_mail é&à 1");
}

// The upper edition's accounting group has nine steps against Vintra's six, which also explains 69
// moves in all against 66.
TEST(ImportAncienneVersion, AltoraAccountingBarCountsItsNineSteps) {
    Reprise r;
    OptionsBaseAncienne o;
    o.altora = true;
    const QString ancienne = r.ancienne(o, QStringLiteral("brvmea.gdb"));
    // Emptying the last table copied checks that its step still moves the bar to 100, with a
    // counter of 0/0.
    executer(ancienne, "DELETE FROM COMMISSION_BQE_VAR;");
    MessageSeam::queueAnswer(true);

    ASSERT_TRUE(r.lancer(EditionAncienne::Altora, ancienne));

    EXPECT_EQ(r.vue.barres.size(), 69);
    // Ninths rounded to the nearest: 4 of 9 is 44.4 and gives 44, 5 of 9 is 55.6 and gives 56.
    EXPECT_EQ(r.vue.positions(GroupeImport::Compta), (QList<int>{11, 22, 33, 44, 56, 67, 78, 89, 100}));
    EXPECT_EQ(r.vue.barres.last().etape, "Comm. BQE");
    EXPECT_EQ(r.vue.barres.last().compteur, "0/0");
}

// A failure that ends the copy undoes it whole, the purge with it: the current business is as it
// was, the company name of the settings comes back, and the program goes on.
TEST(ImportAncienneVersion, AFailureEndingTheCopyLeavesTheCurrentDataAsTheyWere) {
    struct Cas {
        const char* nom;
        EditionAncienne edition;
        const char* table;
    };
    // The two failures come from opposite sides: a write that the current database refuses, and a
    // read that the older database cannot finish. Both strike late, when much has already been
    // purged and copied.
    for (const Cas& k : {Cas{"Altora, refused by a trigger of the last table", EditionAncienne::Altora,
                             "COMMISSIONS BANQUE VARIABLES"},
                         Cas{"Vintra, the last row unreadable", EditionAncienne::Vintra, "VIREMENT"}}) {
        SCOPED_TRACE(k.nom);
        // Starts from the sample business, so that there is real content to lose, and is built
        // anew for each case.
        Reprise r(true);
        OptionsBaseAncienne o;
        o.altora = k.edition == EditionAncienne::Altora;
        const QString ancienne = r.ancienne(o);
        QString message;
        if (o.altora) {
            // The trigger goes into the current database, where it refuses each commission row on
            // insertion.
            executer(r.actuelle(),
                     "CREATE EXCEPTION TST_REFUS_COMMISSION 'refus de test des commissions';\n"
                     "SET TERM ^ ;\n"
                     "CREATE TRIGGER TST_REFUS_COMMISSION FOR COMMISSION_BQE_VAR BEFORE INSERT AS\n"
                     "BEGIN EXCEPTION TST_REFUS_COMMISSION; END^\nSET TERM ; ^\n");
            message = "refus de test des commissions";
        } else {
            // The older transfers are a view that cannot compute its last row.
            executer(
                ancienne,
                "CREATE TABLE VIREMENT_T (ID_EXERCICE SMALLINT, ID_VIREMENT SMALLINT, DATE_VIR TIMESTAMP, "
                "RBA_NOM_DEB VARCHAR(20), RBA_NOM_CRED VARCHAR(20), VIR_MONTANT DOUBLE PRECISION, "
                "VIR_NATURE VARCHAR(60));\n"
                "INSERT INTO VIREMENT_T SELECT * FROM VIREMENT;\n"
                "DROP TABLE VIREMENT;\n"
                "CREATE VIEW VIREMENT AS SELECT ID_EXERCICE, ID_VIREMENT, DATE_VIR, RBA_NOM_DEB, "
                "RBA_NOM_CRED, VIR_MONTANT + 0 * (1 / (ID_VIREMENT - 3)) AS VIR_MONTANT, VIR_NATURE "
                "FROM VIREMENT_T;\n");
            // For transfer 3 the view divides by 3 - 3. For the others it adds zero times a
            // quotient, so their amounts stay as they were and only that row fails.
            message = "divide by zero";
        }
        // Taken after the trigger or the view is in place and before the import, so the comparison
        // below covers the import alone.
        const Contenu avant = contenuBase(r.actuelle());
        MessageSeam::queueAnswer(true);

        EXPECT_FALSE(r.lancer(k.edition, ancienne));

        const QStringList erreurs = shownTexts(MessageSeam::Kind::Erreur);
        // A failure that stops the copy gives a single message, unlike refused rows, which are
        // each reported.
        ASSERT_EQ(erreurs.size(), 1);
        EXPECT_TRUE(
            erreurs[0].startsWith(QStringLiteral("L'importation a été interrompue, Table %1 - message "
                                                 "d'erreur : ")
                                      .arg(k.table)))
            << erreurs[0].toStdString();
        EXPECT_TRUE(erreurs[0].contains(message, Qt::CaseInsensitive)) << erreurs[0].toStdString();
        EXPECT_TRUE(erreurs[0].endsWith(kIntactes));
        // None of the signs of a finished import may appear: no closing message, no imported mark,
        // no end of the program, and the wait window is gone.
        EXPECT_TRUE(shownTexts(MessageSeam::Kind::Info).isEmpty());
        EXPECT_FALSE(WDonneesImportees);
        EXPECT_FALSE(Application::Terminated());
        EXPECT_FALSE(r.vue.ouverte);
        // The settings object in memory is checked apart from the database, as undoing the
        // transaction does not by itself restore it.
        EXPECT_EQ(ParamEnt->EntRaisoc(), kRaisonSocialeJeu);
        // An undone copy leaves no log file behind either.
        EXPECT_TRUE(QDir(r.dossier()).entryList({"log_import_*"}).isEmpty());
        const Contenu apres = contenuBase(r.actuelle());
        // Goes through the tables present before, so each must still exist with the same rows;
        // at() throws if one has disappeared.
        for (const auto& [table, lignes] : avant)
            EXPECT_EQ(apres.at(table), lignes) << table.toStdString();
        // The program goes on on its own connection.
        EXPECT_FALSE(MdBaseFactDev->DbFactDev().InTransaction());
        EXPECT_EQ(valeur(r.actuelle(), "SELECT ENT_RAISOC FROM ENTREPRISE").toString(), kRaisonSocialeJeu);
    }
}

// Here single rows are refused while the copy goes on, in contrast to the failure that stops it:
// the errors are shown, counted and logged, and the import still counts as done.
TEST(ImportAncienneVersion, RowsRefusedAreLoggedAndTheRestIsTakenOver) {
    Reprise r;
    const QString ancienne = r.ancienne();
    // The refusal comes from a trigger on the current CLIENT table, aimed at names starting with
    // 'Refusé'. It covers updates as well as inserts, so a row cannot get in by either way.
    executer(r.actuelle(),
             "CREATE EXCEPTION TST_CLIENT_REFUSE 'client refusé par le test';\n"
             "SET TERM ^ ;\n"
             "CREATE TRIGGER TST_CLIENT_REFUSE FOR CLIENT BEFORE INSERT OR UPDATE AS\n"
             "BEGIN IF (NEW.CLI_RAISOC STARTING WITH 'Refusé') THEN EXCEPTION TST_CLIENT_REFUSE; "
             "END^\nSET TERM ; ^\n");
    // Renames all clients but CL00002 and CL00004, which makes three refused out of five.
    executer(ancienne, "UPDATE CLIENT SET CLI_RAISOC = 'Refusé ' || CLI_CODE WHERE CLI_CODE <> 'CL00002' "
                       "AND CLI_CODE <> 'CL00004';");
    MessageSeam::queueAnswer(true); // the confirmation
    MessageSeam::queueAnswer(true); // see the errors

    EXPECT_TRUE(r.lancer(EditionAncienne::Vintra, ancienne));

    // each refused row told as it comes, then the count, its log on request, and the restart
    const auto questions = MessageSeam::shown();
    // Six boxes in a fixed order: the confirmation at 0, the three refusals at 1 to 3, the count
    // with its question at 4, the restart message at 5. The indexes below depend on it, hence the
    // ASSERT.
    ASSERT_EQ(questions.size(), 6) << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(questions[i].kind, MessageSeam::Kind::Erreur);
        EXPECT_TRUE(questions[i].text.startsWith(
            "Une erreur s'est produite lors de l'importation, Table CLIENTS - message d'erreur : "))
            << questions[i].text.toStdString();
        EXPECT_TRUE(questions[i].text.contains("client refusé par le test"));
    }
    EXPECT_EQ(questions[4].kind, MessageSeam::Kind::InfoAsk);
    EXPECT_EQ(questions[4].text, "Traitement terminé, 3 enregistrements n'ont pas pu être importés");
    EXPECT_EQ(questions[4].question, "Cliquez sur Oui pour visualiser les erreurs");
    EXPECT_EQ(questions[5].text,
              "Pour finaliser l'import de données, l'application va se fermer et vous devrez la relancer");
    // The log was asked for just once, as the second queued answer was yes.
    ASSERT_EQ(r.journauxVus.size(), 1);
    EXPECT_TRUE(QFileInfo(r.journauxVus[0]).fileName().startsWith("log_import_vintra-"));
    QFile journal(r.journauxVus[0]);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // The lines end with CR LF, so the text after the last one is empty and has to be skipped for
    // the count to be one line for each refused row.
    const QStringList lignes = QString::fromUtf8(journal.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3);
    for (const QString& l : lignes) {
        EXPECT_TRUE(l.startsWith("Table CLIENTS - message d'erreur : ")) << l.toStdString();
        EXPECT_TRUE(l.contains("client refusé par le test")) << l.toStdString();
    }
    // The inner query sorts the codes because LIST promises no order of its own.
    EXPECT_EQ(valeur(r.actuelle(), "SELECT LIST(CLI_CODE) FROM (SELECT CLI_CODE FROM CLIENT ORDER BY 1)")
                  .toString(),
              "CL00002,CL00004");
    // All eight documents and all five addresses are there although three clients are missing:
    // refusing a client does not refuse the rows that go with it.
    EXPECT_EQ(valeur(r.actuelle(), "SELECT COUNT(*) FROM FACTDEV").toInt(), 8);
    EXPECT_EQ(valeur(r.actuelle(), "SELECT COUNT(*) FROM CLI_ADR").toInt(), 5);
    EXPECT_TRUE(WDonneesImportees);
}

// What is not a database of the edition is refused before anything is asked or written.
TEST(ImportAncienneVersion, FilesThatAreNoDatabaseOfTheEditionAreRefusedBeforeAnything) {
    Reprise r;
    const QString dossier = r.dossier();
    const QString vintra = r.ancienne();
    OptionsBaseAncienne o;
    o.altora = true;
    // Starts as a complete Altora database and loses a single column, so the refusal can only come
    // from that column. The database without CLIENT is made in the same way.
    const QString altoraSansSsi = r.ancienne(o, QStringLiteral("sans_ssi.gdb"));
    executer(altoraSansSsi, "ALTER TABLE ENTREPRISE DROP SSI;");
    const QString sansClient = r.ancienne({}, QStringLiteral("sans_client.gdb"));
    executer(sansClient, "DROP TABLE CLIENT;");
    // Uses EXPECT because ASSERT returns without a value and would not compile in a lambda that
    // returns the name. The file is closed, and so written out, when the lambda ends.
    const auto fichierTexte = [&](const QString& nom) {
        QFile f(dossier + nom);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Ceci est une liste de clients, pas une base de données.\n");
        return f.fileName();
    };
    // A database of the structure of Firebird 2.5 (11.2).
    const QString ancienneStructure = dossier + QStringLiteral("firebird25.gdb");
    // A copy of the good Vintra database, so that nothing but the header bytes changed below sets
    // it apart.
    QFile::copy(vintra, ancienneStructure);
    {
        QFile f(ancienneStructure);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites two bytes at offset 18, the first being 0x0B, the 11 of structure 11.2. The
        // enclosing block closes the file before the import reads it.
        f.seek(18);
        f.write(QByteArray("\x0B\x80", 2));
    }
    const QString pasUneBase = QStringLiteral(
        "Le fichier choisi n'est pas une base de données de la version %1 : l'import est refusé.");
    // Each case names its edition, file and exact message. The same Vintra file is good for its
    // own edition and refused from the Altora entry, so the check depends on the edition asked
    // for.
    const struct {
        const char* nom;
        EditionAncienne edition;
        QString fichier;
        QString texte;
    } cas[] = {
        {"a text file", EditionAncienne::Vintra, fichierTexte("clients.gdb"), pasUneBase.arg("Vintra")},
        {"a text file named as a backup", EditionAncienne::Altora, fichierTexte("clients.fbk"),
         pasUneBase.arg("Altora")},
        {"the program's own database", EditionAncienne::Vintra, r.actuelle(),
         "Le fichier choisi n'est pas une base de données de la version Vintra (c'est la base de données de "
         "ce "
         "programme) : l'import est refusé."},
        {"a Vintra file from the Altora entry", EditionAncienne::Altora, vintra,
         "Le fichier choisi n'est pas une base de données de la version Altora (colonne ENTREPRISE.ENT_MGR "
         "absente) : "
         "l'import est refusé."},
        {"an Altora file without SSI", EditionAncienne::Altora, altoraSansSsi,
         "Le fichier choisi n'est pas une base de données de la version Altora (colonne ENTREPRISE.SSI "
         "absente) : "
         "l'import est refusé."},
        {"a Vintra file without clients", EditionAncienne::Vintra, sansClient,
         "Le fichier choisi n'est pas une base de données de la version Vintra (table CLIENT absente) : "
         "l'import est "
         "refusé."},
        {"an older on-disk structure", EditionAncienne::Vintra, ancienneStructure,
         "Cette base a été créée par une version trop ancienne de Firebird : importez plutôt sa sauvegarde "
         "(.fbk)."},
    };
    // Taken once for all the cases, since none of them may change anything.
    const Contenu avant = contenuBase(r.actuelle());
    for (const auto& k : cas) {
        SCOPED_TRACE(k.nom);
        MessageSeam::clear();
        // No question is expected. The answer is queued so that, if the confirmation were asked
        // all the same, the import would go ahead and the checks below would fail.
        MessageSeam::queueAnswer(true);
        EXPECT_FALSE(r.lancer(k.edition, k.fichier));
        EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur), QStringList{k.texte + kIntactes});
        // The refusal is the only box, so the confirmation was not asked; the empty list of bars
        // shows that no step ran.
        EXPECT_EQ(shownBoxes().size(), 1);
        EXPECT_FALSE(r.vue.ouverte);
        EXPECT_TRUE(r.vue.barres.isEmpty());
        EXPECT_FALSE(WDonneesImportees);
        EXPECT_FALSE(MdBaseFactDev->DbBrvMEV().Connected());
        EXPECT_FALSE(MdBaseFactDev->DbBrvMEA().Connected());
    }
    // Compares all tables at once after the last case; a failure tells that something changed but
    // not where.
    EXPECT_TRUE(contenuBase(r.actuelle()) == avant);
    EXPECT_FALSE(Application::Terminated());
}

// Three ways to end with nothing done: a file that does not exist, a confirmation declined, and no
// file chosen.
TEST(ImportAncienneVersion, AFileThatCannotBeOpenedOrADeclinedConfirmationChangesNothing) {
    Reprise r;
    const QString absent = r.dossier() + QStringLiteral("absent.gdb");
    const Contenu avant = contenuBase(r.actuelle());

    // No answer is queued, as the connection fails before the confirmation.
    EXPECT_FALSE(r.lancer(EditionAncienne::Vintra, absent));
    EXPECT_EQ(shownTexts(MessageSeam::Kind::Erreur),
              QStringList{"impossible de se connecter à la base de données B-V ME Vintra"});
    MessageSeam::clear();
    // The same missing file with the assistant flag set: the message then also gives the cause,
    // with the path.
    EXPECT_FALSE(r.lancer(EditionAncienne::Altora, absent, true));
    EXPECT_EQ(
        shownTexts(MessageSeam::Kind::Erreur),
        QStringList{"impossible de se connecter à la base de données B-V ME Altora - Message d'erreur : Le "
                    "fichier " +
                    absent + " n'existe pas"});

    MessageSeam::clear();
    // The file is good this time, so the question is reached and the refusal comes from the user.
    // It must be the only box.
    MessageSeam::queueAnswer(false);
    EXPECT_FALSE(r.lancer(EditionAncienne::Vintra, r.ancienne()));
    EXPECT_EQ(shownBoxes().size(), 1);
    EXPECT_EQ(shownBoxes().first().first, MessageSeam::Kind::InfoAsk);
    EXPECT_TRUE(r.vue.barres.isEmpty());
    EXPECT_TRUE(contenuBase(r.actuelle()) == avant);
    EXPECT_FALSE(WDonneesImportees);
    EXPECT_FALSE(r.lancer(EditionAncienne::Vintra, QString())); // no file chosen
}

// A backup of the older edition is restored into a private folder of the work folder, removed
// once the data are taken over.
TEST(ImportAncienneVersion, ABackupIsRestoredApartAndTakenOver) {
    Reprise r;
    const QString ancienne = r.ancienne();
    const QString fbk = r.dossier() + QStringLiteral("brvmev.fbk");
    // The backup is made from a database that stays in place, so the result can be compared with
    // the original below.
    SauvegarderBaseAncienne(ancienne, fbk);
    viderTablesCopiees(r.actuelle(), ancienne);
    MessageSeam::queueAnswer(true);

    // Passes the backup instead of the database; the rest of the call is the same as for a direct
    // import.
    EXPECT_TRUE(r.lancer(EditionAncienne::Vintra, fbk));

    EXPECT_TRUE(shownContains(MessageSeam::Kind::Info, "vos données ont été importées avec succès"))
        << shownTexts(MessageSeam::Kind::Erreur).join("\n").toStdString();
    attendreTablesEgales(EditionAncienne::Vintra, ancienne, r.actuelle());
    // Looks for folders only; none of the temporary restore folders may remain in the work folder.
    EXPECT_TRUE(QDir(r.dossier()).entryList({"reprise-*"}, QDir::Dirs).isEmpty());
}

// In the upper edition four steps skip the rows they cannot write, the cheque remittances with
// their table's name in the log as the others.
TEST(ImportAncienneVersion, AltoraSkipsTheRowsOfItsFourProtectedSteps) {
    Reprise r;
    OptionsBaseAncienne o;
    o.altora = true;
    const QString ancienne = r.ancienne(o, QStringLiteral("brvmea.gdb"));
    // One refusing trigger for each of two tables, both set off by values starting with 'Refus'.
    // The one on LANGUAGE also covers updates.
    executer(r.actuelle(),
             "CREATE EXCEPTION TST_REFUS_LIGNE 'ligne refusée par le test';\n"
             "SET TERM ^ ;\n"
             "CREATE TRIGGER TST_REFUS_BORDEREAU FOR BORDEREAU BEFORE INSERT AS\n"
             "BEGIN IF (NEW.RBA_CODE STARTING WITH 'Refus') THEN EXCEPTION TST_REFUS_LIGNE; END^\n"
             "CREATE TRIGGER TST_REFUS_LANGUE FOR LANGUAGE BEFORE INSERT OR UPDATE AS\n"
             "BEGIN IF (NEW.LIBELLE_LANG STARTING WITH 'Refus') THEN EXCEPTION TST_REFUS_LIGNE; END^\n"
             "SET TERM ; ^\n");
    // Marks one remittance and language 02 as rows to be refused; the others pass the triggers.
    executer(ancienne,
             "UPDATE BORDEREAU SET RBA_CODE = 'Refusé' WHERE RBA_CODE STARTING WITH 'rba_code é&à 1';\n"
             "UPDATE LANGUAGE SET LIBELLE_LANG = 'Refusée' WHERE CODE_LANG = '02';\n");
    // Two answers are needed: the confirmation, then yes to seeing the errors.
    MessageSeam::queueAnswer(true);
    MessageSeam::queueAnswer(true);

    EXPECT_TRUE(r.lancer(EditionAncienne::Altora, ancienne));

    // The second question. value(1) gives an empty text if it was not asked, so the test fails
    // cleanly instead of reading past the list.
    EXPECT_EQ(shownTexts(MessageSeam::Kind::InfoAsk).value(1),
              "Traitement terminé, 2 enregistrements n'ont pas pu être importés");
    ASSERT_EQ(r.journauxVus.size(), 1);
    EXPECT_TRUE(QFileInfo(r.journauxVus[0]).fileName().startsWith("log_import_altora-"));
    QFile journal(r.journauxVus[0]);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromUtf8(journal.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 2);
    // The log follows the order of the copy, with languages before remittances.
    EXPECT_TRUE(lignes[0].startsWith("Table LANGUAGE - message d'erreur : ")) << lignes[0].toStdString();
    EXPECT_TRUE(lignes[1].startsWith("Table BORDEREAUX - message d'erreur : ")) << lignes[1].toStdString();
    EXPECT_EQ(valeur(r.actuelle(), "SELECT COUNT(*) FROM BORDEREAU").toInt(), 2);
    // Three codes are looked for and two found, 02 being the one refused.
    EXPECT_EQ(
        valeur(r.actuelle(), "SELECT COUNT(*) FROM LANGUAGE WHERE CODE_LANG IN ('01', '02', '03')").toInt(),
        2);
}

// The older editions keep their notes without a key: a client's second note is merged into the
// first, not refused, and no text is lost.
TEST(ImportAncienneVersion, AClientsSeveralNotesBecomeOne) {
    Reprise r;
    const QString ancienne = r.ancienne();
    // CL00002 gets two notes, a plain one and a later one with a reminder and a due date; CL00004
    // has a single note, to show that it passes unchanged.
    executer(ancienne,
             "DELETE FROM CLI_NOTES;\n"
             "INSERT INTO CLI_NOTES (CLI_CODE, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL, CLI_NOTE_DATE_CREAT) "
             "VALUES ('CL00002', 'Premier appel', 'F', '2019-03-01 10:00:00');\n"
             "INSERT INTO CLI_NOTES (CLI_CODE, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL, CLI_NOTE_DATE_CREAT, "
             "CLI_NOTE_DATE_ECHEANCE) VALUES ('CL00002', 'Relancer le devis', 'T', '2020-05-04 09:00:00', "
             "'2020-06-01');\n"
             "INSERT INTO CLI_NOTES (CLI_CODE, CLI_COMMENTAIRE, CLI_NOTE_RAPPEL, CLI_NOTE_DATE_CREAT) "
             "VALUES ('CL00004', 'Client fidèle', 'F', '2018-01-02 08:00:00');\n");
    MessageSeam::queueAnswer(true); // the confirmation

    EXPECT_TRUE(r.lancer(EditionAncienne::Vintra, ancienne));

    EXPECT_TRUE(r.journauxVus.isEmpty()) << "no row refused";
    // Three notes in, two out: one for each client.
    EXPECT_EQ(valeur(r.actuelle(), "SELECT COUNT(*) FROM CLI_NOTES").toInt(), 2);
    // The first note had 'F' and the second 'T', so a reminder on one of them is kept for the
    // merged note.
    EXPECT_EQ(
        valeur(r.actuelle(), "SELECT CLI_NOTE_RAPPEL FROM CLI_NOTES WHERE CLI_CODE = 'CL00002'").toString(),
        "T");
    const QString texte =
        valeur(r.actuelle(), "SELECT CLI_COMMENTAIRE FROM CLI_NOTES WHERE CLI_CODE = 'CL00002'").toString();
    // The later note stands before the earlier one in the merged text. indexOf gives -1 for a
    // missing text, so this check alone would pass without the later note; the next one rules that
    // out.
    EXPECT_GT(texte.indexOf("Premier appel"), texte.indexOf("Relancer le devis")) << texte.toStdString();
    EXPECT_GE(texte.indexOf("Relancer le devis"), 0);
    EXPECT_EQ(
        valeur(r.actuelle(), "SELECT CLI_COMMENTAIRE FROM CLI_NOTES WHERE CLI_CODE = 'CL00004'").toString(),
        "Client fidèle");
}
