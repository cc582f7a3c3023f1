// The article import: workbooks written as a user would, their rows checked, created or updated
// by IMPORT_PRODUITS in one transaction, the log written line by line.
#include "catalogue/core/ImportArticles.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Catalogue.h"
#include "platform/data/Database.h"
#include "platform/data/DbTypes.h"
#include "platform/data/Field.h"
#include "platform/office/Workbook.h"
#include "settings/core/ObjetsParametres.h"
#include "support/ContextGuard.h"
#include "support/ConversionLibreOffice.h"
#include "support/ParametresFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// Columns of the sheets: reference, short label, description, type, supplier reference,
// supplier, stock management, stock alert, stock limit, stock quantity, purchase price, sale
// price, tariff label, unit, family, sub-family.
enum Col {
    // Positions count from 0 and index a row's list of cells, whereas the import settings count
    // columns from 1. The order must stay that of kEntete and ligneValide.
    Code,
    Lib,
    Desc,
    Type,
    RefFou,
    Fou,
    Gestion,
    Alerte,
    Limite,
    Qte,
    Achat,
    Vente,
    Tarif,
    Unite,
    Fam,
    SousFam
};
// Sixteen titles, one for each Col value. The title in the type column is neither Biens nor
// Services, which the header test relies on when it has this row read as data.
const QStringList kEntete = {"Réf",   "Libellé", "Description", "Type",        "Réf fou", "Fournisseur",
                             "Stock", "Alerte",  "Limite",      "Quantité",    "Achat",   "Vente",
                             "Tarif", "Unité",   "Famille",     "Sous-famille"};

// A row that passes each check against the BaseArticles data: supplier 0000001 exists and S1
// belongs to F1. Tests change one or two cells of it, so a refusal can be put down to that change.
QStringList ligneValide(const QString& code) {
    return {code, "Lampe", "Lampe de bureau", "Biens", "REF-9", "0000001", "Oui", "Non", "2", "5",
            "10", "25",    "Public",          "U",     "F1",    "S1"};
}

// Maps each field to its column, adding 1 to go from the positions of Col to column numbers: Code
// 0 becomes column 1, SousFam 15 becomes column 16. Tests that need a field without a column start
// from an empty ColonnesImportArticles instead.
ColonnesImportArticles toutesColonnes() {
    ColonnesImportArticles c;
    c.entete = true;
    c.code = Code + 1;
    c.libCourt = Lib + 1;
    c.designation = Desc + 1;
    c.type = Type + 1;
    c.refFournisseur = RefFou + 1;
    c.fournisseur = Fou + 1;
    c.gestionStock = Gestion + 1;
    c.alerteStock = Alerte + 1;
    c.stockLimite = Limite + 1;
    c.quantiteStock = Qte + 1;
    c.prixAchat = Achat + 1;
    c.prixVente = Vente + 1;
    c.libTarif = Tarif + 1;
    c.unite = Unite + 1;
    c.famille = Fam + 1;
    c.sousFamille = SousFam + 1;
    return c;
}

// The world the import runs in: parameters, an open year 2025, and suppliers and families chosen
// to make certain checks fail. The database is declared first and so is destroyed last, after the
// module that follows it.
struct BaseArticles {
    TestDatabase base;
    TMdBaseFactDev central;
    ScopedMember<TMdBaseFactDev*> module{MdBaseFactDev, &central};
    BaseArticles() {
        EcrireParametresValides();
        CreerObjetsParametres();
        ExecuterSql("INSERT INTO EXERCICES (ID, DT_DEB_EX, DT_FIN_EX, EX_CLOTURE, EX_DEFAULT, PER_CALC) "
                    "VALUES (1, '2025-01-01', '2025-12-31', 'F', 'T', 'M')");
        // Two suppliers share the name Doublon so that a search by name can be ambiguous. S1
        // exists under F1 and S2 under F2, so F2 with S1 gives two known codes that do not form a
        // known pair. Families are inserted before the sub-families that refer to them.
        for (const char* sql :
             {"INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('0000001', 'Grossiste d''Anjou')",
              "INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('0000002', 'Doublon')",
              "INSERT INTO FOURNISSEUR (FOU_CODE, FOU_RAISOC) VALUES ('0000003', 'Doublon')",
              "INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('F1', 'Luminaires')",
              "INSERT INTO FAMILLE (CODE_FAMILLE, LIB_FAM) VALUES ('F2', 'Mobilier')",
              "INSERT INTO SOUS_FAMILLE (CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM) VALUES ('F1', 'S1', "
              "'Lampes')",
              "INSERT INTO SOUS_FAMILLE (CODE_FAMILLE, CODE_SOUS_FAMILLE, LIB_SOUS_FAM) VALUES ('F2', 'S2', "
              "'Tables')"})
            ExecuterSql(QString::fromUtf8(sql));
    }
    QString log() const {
        return const_cast<TestDatabase&>(base).home().root() + QStringLiteral("/import.log");
    }
    // A file that cannot be opened gives an empty list. The newline ending the last line leaves
    // one empty element after the split, and just that one is removed: "a\n\n" gives "a" and "",
    // so blank lines written on purpose still count.
    QStringList lignesLog() const {
        QFile f(log());
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        if (!l.isEmpty() && l.back().isEmpty())
            l.removeLast();
        return l;
    }
    // The anchor keeps the two kinds of error line, rows refused by a check and rows that failed
    // later, and leaves out the summary line that also speaks of errors.
    QStringList erreursLog() const {
        return lignesLog().filter(QRegularExpression("^(Erreur ligne|Une erreur)"));
    }
    // The column is pasted into the statement because a name cannot be a bound parameter, which
    // also lets callers pass an expression such as two columns joined. The code is bound. No
    // matching article gives an empty string.
    static QString champ(const char* colonne, const char* code) {
        return ValeurSql(QStringLiteral("SELECT %1 FROM ARTICLES WHERE ART_CODE = :C")
                             .arg(QString::fromLatin1(colonne)),
                         {{"C", QString::fromLatin1(code)}})
            .toString();
    }
    // The first row of a query, its values joined by "|" (numbers in their shortest form).
    static QString ligne(const QString& sql) {
        TSQuery q;
        q.SetDatabaseName(kNomBasePrincipale);
        q.SetSQL(sql);
        q.Open();
        QStringList valeurs;
        // Without a row the result is an empty string. A null column still adds an empty part, so
        // the positions between the bars stay fixed. Doubles go through QString::number, which
        // turns 10.0 into "10" and keeps six significant digits.
        if (!q.IsEmpty())
            for (TField* f : q.Fields())
                valeurs << (f->Value().typeId() == QMetaType::Double ? QString::number(f->Value().toDouble())
                                                                     : f->Value().toString());
        q.Close();
        return valeurs.join(QLatin1Char('|'));
    }
    // A picture of the three tables the import writes, taken before and after a step to show that
    // it changed nothing.
    static QString articles() {
        return ContenuTables(
            {QStringLiteral("ARTICLES"), QStringLiteral("ART_TARIF"), QStringLiteral("STOCK")});
    }
};

// One faulty row: the cells to replace in a valid row, by Col position, and the text expected in
// the log after the line number.
struct CasLigne {
    const char* nom;
    QList<std::pair<int, QString>> cellules;
    QString texte;
};

} // namespace

TEST(ImportArticles, EachRowCheckLogsItsLineAndTextAndOnlyTheValidRowIsWritten) {
    BaseArticles b;
    const QString kImp = QStringLiteral(" - Importation de cette ligne impossible");
    // Lengths sit one past their limit: 16 for 15, 101 for 100, 61 for 60 and 8 for 7. The bad
    // family codes come with an empty sub-family, so the family check is the one that answers and
    // the row logs a single line.
    const CasLigne cas[] = {
        {"référence vide", {{Code, "  "}}, " La référence Articles/Prestations est obligatoire" + kImp},
        {"référence de 16",
         {{Code, "ABCDEFGHIJKLMNOP"}},
         " La longeur de la référence Articles/Prestations ABCDEFGHIJKLMNOP ne peut être supérieure à 15 "
         "caractères" +
             kImp},
        {"libellé vide", {{Lib, ""}}, " Le libellé court est obligatoire" + kImp},
        {"type en minuscules",
         {{Type, "biens"}},
         " La valeur du type de produit doit être Biens ou Services" + kImp},
        {"prix d'achat",
         {{Achat, "dix"}},
         " La valeur du prix d'achat (valeur numérique attendue) est incorrecte" + kImp},
        {"fournisseur inconnu",
         {{Fou, "9999999 - Inconnu SA"}},
         " Le fournisseur présent dans le fichier Excel est inconnu d'Brevalis ME, veuillez créer vos "
         "fournisseurs "
         "avant de lancer l'import" +
             kImp},
        {"fournisseur ambigu",
         {{Fou, "0000009 - Doublon"}},
         " Plusieurs fournisseurs avec cette valeur sont connus d'Brevalis ME, veuillez saisir dans le "
         "fichier Excel "
         "un fournisseur unique" +
             kImp},
        {"référence fournisseur",
         {{RefFou, QString(101, 'R')}},
         " La longueur de la référence fournisseur est supérieure à la limite de 100 caractères, " + kImp},
        {"libellé de tarif",
         {{Tarif, QString(61, 'T')}},
         " La longueur du libellé du tarif est supérieur à la limite de 60 caractères, " + kImp},
        {"gestion de stock",
         {{Gestion, "Peut-être"}},
         " Valeur incorrecte pour la colonne Gestion de stock. Valeur attendue : Oui ou Non" + kImp},
        {"alerte",
         {{Alerte, "Si"}},
         " Valeur incorrecte pour la colonne Alerte stock. Valeur attendue : Oui ou Non" + kImp},
        {"stock limite",
         {{Limite, "beaucoup"}},
         " La valeur du stock limite (valeur numérique attendue) est incorrecte" + kImp},
        {"famille de 8",
         {{Fam, "FAMILLE8"}, {SousFam, ""}},
         " La longueur du code famille est supérieur à 7 caractères" + kImp},
        {"famille inconnue",
         {{Fam, "FX"}, {SousFam, ""}},
         " Le code famille n'existe pas, veuillez créer les codes dans l'application avant l'importation des "
         "articles attachés à cette famille" +
             kImp},
        {"sous-famille de 8",
         {{SousFam, "SOUSFAM8"}},
         " La longueur du code sous-famille est supérieur à 7 caractères" + kImp},
        {"sous-famille sans famille",
         {{Fam, ""}},
         " Le code famille doit être renseigné si le code sous-famille est valorisé" + kImp},
        {"sous-famille inconnue",
         {{SousFam, "S9"}},
         " Le code sous-famille n'existe pas, veuillez créer les codes dans l'application avant "
         "l'importation des "
         "articles attachés à cette famille" +
             kImp},
        {"sous-famille d'une autre famille",
         {{Fam, "F2"}},
         " Le couple famille/sous-famille n'existe pas, veuillez créer les codes dans l'application avant "
         "l'importation des articles attachés à cette famille" +
             kImp},
        {"prix de vente",
         {{Vente, "cher"}},
         " La valeur du prix de vente (valeur numérique attendue) est incorrecte" + kImp},
    };
    QVector<QStringList> grille{kEntete, ligneValide(QStringLiteral("OK1"))};
    QStringList attendues;
    for (const CasLigne& c : cas) {
        QStringList l = ligneValide(QStringLiteral("E%1").arg(grille.size()));
        for (const auto& [col, valeur] : c.cellules)
            l[col] = valeur;
        grille << l;
        attendues << QStringLiteral("Erreur ligne : %1").arg(grille.size()) + c.texte;
    }
    // One row failing twice logs both.
    QStringList deux = ligneValide(QStringLiteral("ABCDEFGHIJKLMNOPQ"));
    deux[Type] = QStringLiteral("Service");
    grille << deux;
    attendues << QStringLiteral(
                     "Erreur ligne : %1 La longeur de la référence Articles/Prestations ABCDEFGHIJKLMNOPQ "
                     "ne peut être supérieure à 15 caractères")
                         .arg(grille.size()) +
                     kImp
              << QStringLiteral("Erreur ligne : %1 La valeur du type de produit doit être Biens ou Services")
                         .arg(grille.size()) +
                     kImp;
    office::WorkbookWriter w;
    w.setGrid(grille);
    const QString chemin = b.base.home().root() + QStringLiteral("/articles.xlsx");
    w.save(chemin);
    QString erreur;
    // The grid goes through a real workbook, so the cells are read back as the import would
    // receive them. A null result comes with its reason in erreur, hence the assertion before the
    // dereference.
    const auto feuille = LireClasseurArticles(chemin, true, erreur);
    ASSERT_TRUE(feuille) << erreur.toStdString();

    const CompteursImportArticles n = ImporterArticles(toutesColonnes(), *feuille, b.log());
    EXPECT_EQ(b.erreursLog(), attendues);
    // Errors are counted by message, not by row: 19 cases with one line each and one row with two
    // make 21 errors from 20 refused rows.
    EXPECT_EQ(n.erreurs, attendues.size());
    EXPECT_EQ(n.crees, 1);
    EXPECT_EQ(n.traites, 1);
    // The header line is left out of the total, which covers valid and refused rows alike.
    EXPECT_EQ(n.total, grille.size() - 1);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ARTICLES").toInt(), 1);
    // The valid row as written.
    EXPECT_EQ(BaseArticles::ligne(
                  "SELECT ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, FOU_CODE, ART_REF_FOURNISSEUR, "
                  "ART_GESTION_STOCK, ART_ALERTE_STOCK, ART_STOCK_LIMITE, ART_PRIX_ACHAT, UNITE, "
                  "FAMILLE, SOUS_FAMILLE, ACTIF, ART_FACTURABLE FROM ARTICLES WHERE ART_CODE = 'OK1'"),
              "Lampe|Lampe de bureau|Biens|0000001|REF-9|T|F|2|10|U|F1|S1|T|T");
    // The first tariff of an article becomes its default one, hence the final T.
    EXPECT_EQ(
        BaseArticles::ligne("SELECT ART_TAR_LIB, ART_PRIX_BRUT, PRIX_REVIENT, ART_TAR_DEFAUT FROM ART_TARIF "
                            "WHERE ART_CODE = 'OK1'"),
        "Public|25|0|T");
    // The opening quantity of 5 is written as an entry movement, with 5 again as the stock
    // followed and the purchase price of 10 as the unit price.
    EXPECT_EQ(BaseArticles::ligne("SELECT TYPE_MAJ, TYPE_STOCK, STOCK_QTE, SUIVI_STOCK, PRIX_UNIT FROM STOCK "
                                  "WHERE ART_CODE = 'OK1'"),
              "Initialisation Stock|Entree|5|5|10");
    // The tariff arrives computed: the recomputation of every tariff changes nothing.
    const QString avant = BaseArticles::articles();
    Bdd::MAJ_MARGES_ARTICLES({.PU3DEC = QStringLiteral("F"), .ART_PU_UNIQUE = QStringLiteral("F")});
    EXPECT_EQ(BaseArticles::articles(), avant);
    // The import runs in one transaction, which must be closed by the time the call returns.
    EXPECT_FALSE(Session::FindDatabase(kNomBasePrincipale)->InTransaction());
}

TEST(ImportArticles, SummaryLinesVerbatimAndTheHeaderBoxDecidesTheRowsCounted) {
    BaseArticles b;
    const QVector<QStringList> grille{kEntete, ligneValide("H1"), ligneValide("H2")};
    ColonnesImportArticles c = toutesColonnes();
    CompteursImportArticles n = ImporterArticles(c, grille, b.log());
    EXPECT_EQ(n.total, 2);
    const QStringList l = b.lignesLog();
    // Thirteen lines: three for the opening banner, a blank, five counters, a blank, a rule, the
    // closing statement and one more. The lines at 1 and 11 are compared by their ending, which
    // leaves the start of each free to vary.
    ASSERT_EQ(l.size(), 13);
    const QString tirets(75, '-');
    EXPECT_EQ(l[0], tirets);
    EXPECT_TRUE(l[1].endsWith(" DEBUT DU TRAITEMENT D'IMPORT DES ARTICLES / PRESTATIONS"))
        << l[1].toStdString();
    EXPECT_EQ(l.mid(2, 9), QStringList({tirets, "", "Nombre d'articles/prestations dans le fichier : 2",
                                        "Nombre d'articles/prestations créés           : 2",
                                        "Nombre d'articles/prestations mis à jour      : 0",
                                        "Nombre d' erreurs dans le fichier importé     : 0",
                                        "Nombre d'articles/prestations traités         : 2", "", tirets}));
    EXPECT_TRUE(l[11].endsWith(" FIN DU TRAITEMENT D'IMPORT DES ARTICLES / PRESTATIONS"));
    // Without the box the title row is a row: its type is no type.
    QFile::remove(b.log());
    c.entete = false;
    n = ImporterArticles(c, grille, b.log());
    EXPECT_EQ(n.total, 3);
    // H1 and H2 exist since the first run, so they count as updates this time. Of the three rows,
    // the title row is the one refused, and each error must carry line number 1.
    EXPECT_EQ(n.majs, 2);
    EXPECT_EQ(n.traites, 2);
    EXPECT_EQ(b.erreursLog().filter("Erreur ligne : 1 ").size(), n.erreurs);
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ARTICLES").toInt(), 2);
}

TEST(ImportArticles, SupplierByCodeOrByTheNameAfterTheCodeBlankMeansNone) {
    BaseArticles b;
    // In a cell such as "0000009 - Doublon" the code takes seven characters and the separator
    // three, which puts the name at the eleventh. The code is tried first and the name serves when
    // the code is unknown; a name held by two suppliers refuses the row.
    const struct {
        const char* cellule;
        const char* fournisseur; // stored, "erreur" when the row is refused
    } cas[] = {
        {"0000001", "0000001"},
        {" 1 ", "0000001"},                         // padded to 7
        {"0000009 - Grossiste d'Anjou", "0000001"}, // code unknown, name known
        {"Grossiste d'Anjou", "erreur"},            // a name alone does not start at the 11th character
        {"0000009 - Doublon", "erreur"},
        {"", ""},
    };
    QVector<QStringList> grille{kEntete};
    for (const auto& c : cas) {
        QStringList l = ligneValide(QStringLiteral("S%1").arg(grille.size()));
        l[Fou] = QString::fromUtf8(c.cellule);
        grille << l;
    }
    ImporterArticles(toutesColonnes(), grille, b.log());
    // The header occupied the first place when the codes were made, so case i is article S(i + 1).
    for (int i = 0; i < int(std::size(cas)); ++i) {
        const QByteArray code = QStringLiteral("S%1").arg(i + 1).toLatin1();
        const QVariant existe =
            ValeurSql("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE = :C", {{"C", QString(code)}});
        // A refused row must leave no article at all. For the others, an article without supplier
        // reads as an empty string, which is what the blank cell expects.
        if (QByteArray(cas[i].fournisseur) == "erreur")
            EXPECT_EQ(existe.toInt(), 0) << cas[i].cellule;
        else
            EXPECT_EQ(BaseArticles::champ("COALESCE(FOU_CODE, '')", code.constData()), cas[i].fournisseur)
                << cas[i].cellule;
    }
}

TEST(ImportArticles, StockFlagsAnyCaseAlertNoWinsServicesCarryNoneQuantityOnlyForAStockManagedGood) {
    BaseArticles b;
    // Spaces and case are ignored, as in " oui ". A service gets F for both flags whatever its
    // cells say, and a managed good with a quantity of 0 keeps its flags but has no movement.
    const struct {
        const char *type, *gestion, *alerte, *quantite;
        const char* flags; // management and alert stored
        int mouvements;
    } cas[] = {
        {"Biens", " oui ", "OUI", "3", "TT", 1}, {"Biens", "Oui", " non", "3", "TF", 1},
        {"Biens", "non", "Non", "3", "FF", 0},   {"Services", "Oui", "Oui", "3", "FF", 0},
        {"Biens", "Oui", "Oui", "0", "TT", 0},
    };
    QVector<QStringList> grille{kEntete};
    for (const auto& c : cas) {
        QStringList l = ligneValide(QStringLiteral("K%1").arg(grille.size()));
        l[Type] = c.type;
        l[Gestion] = c.gestion;
        l[Alerte] = c.alerte;
        l[Qte] = c.quantite;
        grille << l;
    }
    const CompteursImportArticles n = ImporterArticles(toutesColonnes(), grille, b.log());
    EXPECT_EQ(n.erreurs, 0) << b.erreursLog().join('\n').toStdString();
    for (int i = 0; i < int(std::size(cas)); ++i) {
        const QByteArray code = QStringLiteral("K%1").arg(i + 1).toLatin1();
        // The two flags are joined, management first: "TF" is a managed article without alert.
        EXPECT_EQ(BaseArticles::champ("ART_GESTION_STOCK || ART_ALERTE_STOCK", code.constData()),
                  cas[i].flags)
            << i;
        EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM STOCK WHERE ART_CODE = :C", {{"C", QString(code)}}).toInt(),
                  cas[i].mouvements)
            << i;
    }
    // A second import is no stock count: the movement stays the first one.
    ImporterArticles(toutesColonnes(), grille, b.log());
    // K1 and K2 made one movement each in the first run. The second run finds the five articles
    // already there and adds none, so the count stays at 2.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM STOCK").toInt(), 2);
}

TEST(ImportArticles, AnUpdateKeepsEveryFieldWithoutColumnAndANewArticleTakesTheDefaults) {
    BaseArticles b;
    // U1 is first created with each column filled, so that the narrower import below has values it
    // could overwrite.
    ImporterArticles(toutesColonnes(), {kEntete, ligneValide("U1")}, b.log());
    const QString kChampsU = QStringLiteral(
        "SELECT ART_DESIGNATION, TYPE_ART, FOU_CODE, ART_REF_FOURNISSEUR, ART_GESTION_STOCK, "
        "ART_ALERTE_STOCK, "
        "ART_STOCK_LIMITE, ART_PRIX_ACHAT, UNITE, FAMILLE, SOUS_FAMILLE FROM ARTICLES WHERE ART_CODE = 'U1'");
    const QString avant = BaseArticles::ligne(kChampsU);
    // A fresh set of settings with just two columns, code and short label; everything else is a
    // default. The header box is left alone, and the grid below has no title row: its three rows
    // give one update and two creations.
    ColonnesImportArticles c;
    c.code = 1;
    c.libCourt = 2;
    c.typeDefaut = QStringLiteral("Services");
    c.prixVenteDefaut = 40;
    c.prixAchatDefaut = 7;
    c.fournisseurDefaut = QStringLiteral("0000002 - Doublon");
    c.gestionStockDefaut = true;
    c.alerteStockDefaut = true;
    c.stockLimiteDefaut = 4;
    c.libTarifDefaut = QStringLiteral("Tarif normal");
    const CompteursImportArticles n =
        ImporterArticles(c, {{" U1 ", "Lampe à pince"}, {"N1", "Table"}, {"N2", "Chaise"}}, b.log());
    EXPECT_EQ(n.majs, 1);
    EXPECT_EQ(n.crees, 2);
    EXPECT_EQ(BaseArticles::champ("ART_LIBCOURT", "U1"), "Lampe à pince");
    // Defaults serve new articles and do not touch existing ones: U1 keeps its purchase price of
    // 10 although the default is 7.
    EXPECT_EQ(BaseArticles::ligne(kChampsU), avant);
    // Nor does the default label add a tariff to U1, which keeps Public at 25 and not 40.
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ART_TARIF WHERE ART_CODE = 'U1'").toInt(), 1);
    EXPECT_EQ(BaseArticles::ligne("SELECT ART_TAR_LIB, ART_PRIX_BRUT FROM ART_TARIF WHERE ART_CODE = 'U1'"),
              "Public|25");
    // The new ones: the defaults, a service without stock flags.
    EXPECT_EQ(BaseArticles::ligne(
                  "SELECT TYPE_ART, FOU_CODE, ART_GESTION_STOCK, ART_ALERTE_STOCK, ART_STOCK_LIMITE, "
                  "ART_PRIX_ACHAT FROM ARTICLES WHERE ART_CODE = 'N1'"),
              "Services|0000002|F|F|4|7");
    EXPECT_EQ(BaseArticles::ligne("SELECT ART_TAR_LIB, ART_PRIX_BRUT FROM ART_TARIF WHERE ART_CODE = 'N2'"),
              "Tarif normal|40");
    // A label the article has not yet: a new tariff beside the others, the default one kept.
    c.libTarif = 3;
    c.prixVente = 4;
    ImporterArticles(c, {{"U1", "Lampe à pince", "Salon", "30"}, {"U1", "Lampe à pince", "Public", "27"}},
                     b.log());
    // The inner query sorts by tariff number before LIST joins the labels, so that Public, the
    // older one, comes first.
    EXPECT_EQ(BaseArticles::ligne(
                  "SELECT LIST(ART_TAR_LIB || '=' || ART_TAR_DEFAUT, ',') FROM (SELECT ART_TAR_LIB, "
                  "ART_TAR_DEFAUT FROM ART_TARIF WHERE ART_CODE = 'U1' ORDER BY ART_TAR_ID)"),
              "Public=T,Salon=F");
    EXPECT_EQ(ValeurSql("SELECT ART_PRIX_BRUT FROM ART_TARIF WHERE ART_CODE = 'U1' AND ART_TAR_LIB = 'Salon'")
                  .toDouble(),
              30);
    EXPECT_EQ(
        ValeurSql("SELECT ART_PRIX_BRUT FROM ART_TARIF WHERE ART_CODE = 'U1' AND ART_TAR_LIB = 'Public'")
            .toDouble(),
        27);
}

TEST(ImportArticles, ATariffLabelHeldTwiceOrAFailingCallCountsOneErrorAndTheRunGoesOn) {
    BaseArticles b;
    ImporterArticles(toutesColonnes(), {kEntete, ligneValide("D1")}, b.log());
    // A second Public tariff on D1 leaves the import unable to tell which one the row means.
    ExecuterSql("INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_PRIX_BRUT, ART_TAR_DEFAUT) "
                "VALUES ('D1', 2, 'Public', 30, 'F')");
    QFile::remove(b.log());
    QStringList uniteLongue = ligneValide("D2");
    uniteLongue[Unite] = QStringLiteral("CARTONS"); // 7: fits
    QStringList tropLongue = ligneValide("D3");
    tropLongue[Unite] = QStringLiteral("PALETTES"); // 8: the column holds 7
    const CompteursImportArticles n =
        ImporterArticles(toutesColonnes(), {kEntete, ligneValide("D1"), uniteLongue, tropLongue}, b.log());
    // D1 fails on its doubled label and D3 on its unit. D2, between them, is still created, so a
    // row that fails takes nothing from its neighbours.
    EXPECT_EQ(n.erreurs, 2);
    EXPECT_EQ(n.crees, 1);
    EXPECT_EQ(n.majs, 0);
    // Rows that pass the checks and then fail count as processed, so this is 3 for one creation
    // and two errors. Rows refused by a check are not counted, as the first test shows.
    EXPECT_EQ(n.traites, 3);
    const QStringList e = b.erreursLog();
    ASSERT_EQ(e.size(), 2);
    EXPECT_EQ(e[0],
              "Une erreur s'est produite sur la ligne, plusieurs articles possède le même libellé de tarif, "
              "importation impossible, ligne : 2");
    EXPECT_TRUE(e[1].startsWith("Une erreur s'est produite sur la ligne 4 - D3 - Lampe de bureau "))
        << e[1].toStdString();
    EXPECT_EQ(ValeurSql("SELECT COUNT(*) FROM ARTICLES WHERE ART_CODE IN ('D2', 'D3')").toInt(), 1);
}

TEST(ImportArticles, AnInterruptionAtTheThirdRowKeepsNothingAndIsLogged) {
    BaseArticles b;
    const QString avant = BaseArticles::articles();
    int appels = 0;
    try {
        ImporterArticles(toutesColonnes(), {kEntete, ligneValide("I1"), ligneValide("I2"), ligneValide("I3")},
                         b.log(), [&](const CompteursImportArticles&, int) {
                             // The progress callback throws on its third call, when earlier rows
                             // have already been handled. Unlike a row that fails, an exception
                             // from here ends the whole run.
                             if (++appels == 3)
                                 throw EDatabaseError(QStringLiteral("connexion perdue"));
                         });
        // Reached if the import returns normally, which would mean that the interruption was
        // swallowed.
        FAIL();
    } catch (const EImportArticlesInterrompu& e) {
        // The database error reaches the caller as EImportArticlesInterrompu. Its message holds
        // the bare cause, and MessageImportInterrompu puts the sentence in front.
        EXPECT_EQ(MessageImportInterrompu(e.message()),
                  "Traitement interrompu, aucun article/prestation n'a été importé : connexion perdue");
    }
    // The three tables are as they were before the call, so the work done before the third call
    // has been rolled back.
    EXPECT_EQ(BaseArticles::articles(), avant);
    EXPECT_FALSE(Session::FindDatabase(kNomBasePrincipale)->InTransaction());
    const QStringList l = b.lignesLog();
    ASSERT_FALSE(l.isEmpty());
    // The interruption is the last line of the log, after the usual closing statement, which is
    // still written once.
    EXPECT_EQ(l.back(), "Traitement interrompu, aucun article/prestation n'a été importé : connexion perdue");
    EXPECT_TRUE(l.filter("FIN DU TRAITEMENT").size() == 1);
}

TEST(ImportArticles, MalformedFilesAreRefusedWithTheirMessage) {
    BaseArticles b;
    const QString dossier = b.base.home().root();
    // The ending shared by the three unreadable files; the message puts the file's name before it,
    // without its folder.
    const QString illisible =
        QStringLiteral("n'est pas un classeur Excel lisible (xlsx ou xls), importation impossible");
    // A text file named .xlsx.
    QFile texte(dossier + "/texte.xlsx");
    ASSERT_TRUE(texte.open(QIODevice::WriteOnly));
    texte.write("Réf;Libellé\nA1;Lampe\n");
    // Closing flushes what is still buffered, so the reader finds the full content on disk.
    texte.close();
    // A workbook cut in half.
    office::WorkbookWriter w;
    w.setGrid({kEntete, ligneValide("T1")});
    w.save(dossier + "/entier.xlsx");
    QFile entier(dossier + "/entier.xlsx");
    ASSERT_TRUE(entier.open(QIODevice::ReadOnly));
    const QByteArray octets = entier.readAll();
    QFile coupe(dossier + "/coupe.xlsx");
    ASSERT_TRUE(coupe.open(QIODevice::WriteOnly));
    // An xlsx file is a ZIP archive whose directory sits at the end. The first half therefore
    // starts like a workbook but cannot be opened as one.
    coupe.write(octets.left(octets.size() / 2));
    coupe.close();
    // A sheet without any cell, and one holding its header only.
    office::WorkbookWriter vide;
    vide.save(dossier + "/vide.xlsx");
    office::WorkbookWriter entete;
    entete.setGrid({kEntete});
    entete.save(dossier + "/entete.xlsx");
    const struct {
        const char* fichier;
        QString message;
    } cas[] = {
        {"texte.xlsx", "Le fichier <B>texte.xlsx</B> " + illisible},
        {"coupe.xlsx", "Le fichier <B>coupe.xlsx</B> " + illisible},
        {"absent.xls", "Le fichier <B>absent.xls</B> " + illisible},
        {"vide.xlsx", "Le fichier ne contient aucune ligne à importer"},
        {"entete.xlsx", "Le fichier ne contient aucune ligne à importer"},
    };
    for (const auto& c : cas) {
        QString erreur;
        // The header is declared present, so the sheet with titles alone has no row left and gets
        // the same message as the sheet without cells.
        EXPECT_FALSE(LireClasseurArticles(dossier + "/" + c.fichier, true, erreur)) << c.fichier;
        EXPECT_EQ(erreur, c.message) << c.fichier;
    }
    // The log is opened by the import and not by the reading, so a refused file leaves none
    // behind.
    EXPECT_FALSE(QFile::exists(b.log()));
}

TEST(ImportArticles, AnXlsWorkbookImportsAsItsXlsx) {
    BaseArticles b;
    const QString dossier = b.base.home().root();
    office::WorkbookWriter w;
    w.setGrid({kEntete, ligneValide("X1"), ligneValide("X2")});
    const QString xlsx = dossier + QStringLiteral("/articles.xlsx");
    w.save(xlsx);
    // An older .xls workbook of the same sheet.
    const QString xls = ConvertirParLibreOffice(xlsx, QStringLiteral("xls"));
    // An empty path means that the conversion failed; the test stops there, as the reading below
    // needs the file.
    ASSERT_FALSE(xls.isEmpty());
    QString erreur;
    const auto feuilleXls = LireClasseurArticles(xls, true, erreur);
    ASSERT_TRUE(feuilleXls) << erreur.toStdString();
    const auto n = ImporterArticles(toutesColonnes(), *feuilleXls, b.log());
    EXPECT_EQ(n.crees, 2);
    EXPECT_EQ(n.erreurs, 0) << b.erreursLog().join('\n').toStdString();
    EXPECT_EQ(BaseArticles::ligne("SELECT FOU_CODE, ART_PRIX_ACHAT FROM ARTICLES WHERE ART_CODE = 'X2'"),
              "0000001|10");
}

TEST(ImportArticles, StartChecksAndClosingStatements) {
    ColonnesImportArticles c;
    // The settings are captured by reference, so each call judges their current state. When
    // nothing is missing, value_or supplies an empty result and the call is still valid.
    const auto focus = [&] { return ControleDepartImportArticles(c).value_or(DepartImportArticles{}).focus; };
    EXPECT_EQ(focus(), "SEArtCode");
    // One missing item is reported at a time, in a fixed order: code, label, type, sale price.
    // Code and label are given a column here, whereas type and price are satisfied by a default
    // value.
    c.code = 1;
    EXPECT_EQ(focus(), "SEDescr");
    c.libCourt = 2;
    EXPECT_EQ(focus(), "SETypeArt");
    c.typeDefaut = QStringLiteral("Biens");
    EXPECT_EQ(focus(), "SEPrixVente");
    EXPECT_EQ(ControleDepartImportArticles(c)->message,
              "Vous devez renseigner un numéro de colonne (ou un prix de vente par défaut) pour vos "
              "articles/prestations");
    c.prixVenteDefaut = 1;
    // With the four items supplied there is no complaint, and the function returns no value.
    EXPECT_FALSE(ControleDepartImportArticles(c));
    // Three forms of the closing sentence: none, one in the singular, several in the plural with
    // the thousands set apart, as in 1 234.
    EXPECT_EQ(BilanImportArticles(0), "Traitement Terminé avec succès");
    EXPECT_EQ(BilanImportArticles(1), "Traitement Terminé - 1 erreur détectée");
    EXPECT_EQ(BilanImportArticles(1234), "Traitement Terminé - 1 234 erreurs détectées");
}
