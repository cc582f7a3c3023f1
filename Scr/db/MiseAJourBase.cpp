#include "db/MiseAJourBase.h"

#include "db/CreationBase.h"
#include "db/FusionNotes.h"
#include "db/SchemaScripts.h"
#include "platform/data/FirebirdDriver.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <optional>

namespace {

using FbDriver::FbConnection;

QString majLire(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Script %1 introuvable").arg(file));
    return QString::fromUtf8(f.readAll());
}

QRegularExpression majMotif(const char* motif) {
    return QRegularExpression(QString::fromLatin1(motif), QRegularExpression::CaseInsensitiveOption |
                                                              QRegularExpression::DotMatchesEverythingOption);
}

// One value of the database's catalogue, read in the upgrade's transaction (which sees what it
// created itself).
bool majExiste(FbConnection& db, const QString& sql, const QString& nom) {
    auto st = db.prepare(sql);
    st->setParam(QStringLiteral("NOM"), nom.toUpper());
    st->open();
    QVariant v;
    const bool trouve = st->fetch(&v);
    st->close();
    return trouve;
}

bool majTableExiste(FbConnection& db, const QString& nom) {
    return majExiste(db, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NOM"), nom);
}

// The columns of a table and the character length of each text column (0 for the others, -1
// for a small integer, which a wider integer column may replace).
QHash<QString, int> majColonnes(FbConnection& db, const QString& table) {
    auto st = db.prepare(QStringLiteral(
        "SELECT TRIM(RF.RDB$FIELD_NAME), CASE WHEN F.RDB$FIELD_TYPE = 37 THEN F.RDB$CHARACTER_LENGTH "
        "WHEN F.RDB$FIELD_TYPE = 7 AND COALESCE(F.RDB$FIELD_SCALE, 0) = 0 THEN -1 ELSE 0 END "
        "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = "
        "RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :NOM"));
    st->setParam(QStringLiteral("NOM"), table.toUpper());
    st->open();
    QHash<QString, int> r;
    QVariant ligne[2];
    while (st->fetch(ligne))
        r.insert(ligne[0].toString().toUpper(), ligne[1].toInt());
    return r;
}

// What brings an existing table to its CREATE TABLE: the missing columns added (without NOT
// NULL, which the rows already there could not meet), the text columns widened, and the small
// integer columns made integers.
QStringList majCompleterTable(FbConnection& db, const QString& table, const QString& texte) {
    static const QRegularExpression colonne = majMotif("^\"?(\\w+)\"?\\s+(.*)$");
    static const QRegularExpression varchar = majMotif("^VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)");
    static const QRegularExpression nonNul = majMotif("\\s+NOT\\s+NULL");
    static const QRegularExpression entier = majMotif("^INTEGER\\b");
    const QHash<QString, int> existantes = majColonnes(db, table);
    QStringList r;
    for (const QString& element : tableDefinitionItems(texte)) {
        if (element.startsWith(QStringLiteral("CONSTRAINT"), Qt::CaseInsensitive) ||
            element.startsWith(QStringLiteral("PRIMARY KEY"), Qt::CaseInsensitive) ||
            element.startsWith(QStringLiteral("UNIQUE"), Qt::CaseInsensitive))
            continue;
        const QRegularExpressionMatch m = colonne.match(element);
        if (!m.hasMatch())
            continue;
        const QString nom = m.captured(1).toUpper();
        const QString definition = m.captured(2).trimmed();
        const auto existante = existantes.constFind(nom);
        if (existante == existantes.constEnd()) {
            QString ajout = element;
            ajout.remove(nonNul);
            r << QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, ajout);
            continue;
        }
        const QRegularExpressionMatch v = varchar.match(definition);
        if (v.hasMatch() && *existante > 0 && v.captured(1).toInt() > *existante)
            r << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
                     .arg(table, nom, v.captured(1));
        else if (*existante == -1 && entier.match(definition).hasMatch())
            r << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE INTEGER").arg(table, nom);
    }
    return r;
}

// What a new unique index needs of the rows already there: a database made before one note per
// client may hold several notes of a client, merged into one rather than refused or lost.
// The terms a contract invoiced before terms were ranked take their ranks 1, 2… in the order of
// their invoices, so that the next term follows them.
void majAvantIndex(FbConnection& db, const QString& index) {
    if (index == QLatin1String("UX_CLI_NOTES_CLI_CODE"))
        FusionnerNotesEnDouble(db);
    if (index == QLatin1String("UX_CONTRATS_FACTURE_DF_NUM_CO"))
        db.executeSql(QStringLiteral("MERGE INTO CONTRATS_FACTURE F USING (SELECT R.DF_NUM_CO, R.DF_NUM, "
                                     "ROW_NUMBER() OVER (PARTITION BY "
                                     "R.DF_NUM_CO ORDER BY R.DATE_FACTURE, R.DATE_DEBUT_CONTRAT, R.DF_NUM) "
                                     "AS RANG FROM CONTRATS_FACTURE R) S "
                                     "ON F.DF_NUM_CO = S.DF_NUM_CO AND F.DF_NUM = S.DF_NUM WHEN MATCHED AND "
                                     "F.INDICE IS NULL THEN UPDATE SET "
                                     "F.INDICE = S.RANG"));
}

// A statement of a table or procedure script in the form that leaves an existing database as the
// scripts would have made it: the statements to run (none when the object is already there).
QStringList majForme(FbConnection& db, const QString& texte, QSet<QString>& tablesCreees) {
    static const QRegularExpression creerOuModifier = majMotif("^\\s*CREATE\\s+OR\\s+ALTER\\s");
    static const QRegularExpression table =
        majMotif("^\\s*(?:RE)?CREATE\\s+(?:GLOBAL\\s+TEMPORARY\\s+)?TABLE\\s+\"?(\\w+)\"?");
    static const QRegularExpression index = majMotif(
        "^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+\"?(\\w+)\"?");
    static const QRegularExpression sequence =
        majMotif("^\\s*CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+\"?(\\w+)\"?");
    static const QRegularExpression remplacable =
        majMotif("^\\s*CREATE\\s+(TRIGGER|VIEW|PROCEDURE|EXCEPTION|FUNCTION)\\s");
    if (creerOuModifier.match(texte).hasMatch())
        return {texte};
    if (const auto m = table.match(texte); m.hasMatch()) {
        const QString nom = m.captured(1).toUpper();
        if (!majTableExiste(db, nom)) {
            tablesCreees.insert(nom);
            return {texte};
        }
        return majCompleterTable(db, nom, texte);
    }
    if (const auto m = index.match(texte); m.hasMatch()) {
        if (majExiste(db, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NOM"),
                      m.captured(1)))
            return {};
        majAvantIndex(db, m.captured(1).toUpper());
        return {texte};
    }
    if (const auto m = sequence.match(texte); m.hasMatch())
        return majExiste(db, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOM"),
                         m.captured(1))
                   ? QStringList()
                   : QStringList{texte};
    if (const auto m = remplacable.match(texte); m.hasMatch()) {
        QString r = texte;
        r.replace(m.capturedStart(1), 0, QStringLiteral("OR ALTER "));
        return {r};
    }
    throw EDatabaseError(QStringLiteral("instruction sans forme de mise à jour : %1").arg(texte.left(60)));
}

// The target table of a reference-data statement.
std::optional<QString> majTableDonnees(const QString& texte) {
    static const QRegularExpression insertion =
        majMotif("^\\s*(?:UPDATE\\s+OR\\s+)?INSERT\\s+INTO\\s+\"?(\\w+)\"?");
    const QRegularExpressionMatch m = insertion.match(texte);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toUpper();
}

// Runs a script as majForme gives its statements, in one transaction (as a new database is made:
// definitions that follow one another see each other), committed at the script's "COMMIT"s and
// at its end.
void majAppliquerScript(FbConnection& db, const QString& nom, QSet<QString>& tablesCreees) {
    int ligne = 0;
    try {
        db.startTransaction();
        for (const SqlScriptStatement& st : splitSqlScript(majLire(nom), nom)) {
            ligne = st.line;
            if (isCommitStatement(st.text)) {
                db.commit();
                db.startTransaction();
                continue;
            }
            for (const QString& f : majForme(db, st.text, tablesCreees))
                db.executeSql(f);
        }
        db.commit();
    } catch (const EDatabaseError& e) {
        if (db.inTransaction())
            db.rollback();
        throw EDatabaseError(QStringLiteral("Script %1, ligne %2 : %3").arg(nom).arg(ligne).arg(e.message()));
    }
}

// The reference data of the tables made by this bringing up to date, and of them only: a table
// that was there keeps the user's rows as they are.
void majDonneesTablesCreees(FbConnection& db, const QString& nom, const QSet<QString>& tablesCreees) {
    const QString texte = majLire(nom);
    if (isSeedDataFile(nom)) {
        const SeedData donnees = parseSeedData(texte, nom);
        if (tablesCreees.contains(donnees.table.toUpper()))
            ChargerDonneesBase(db, nom);
        return;
    }
    db.startTransaction();
    try {
        for (const SqlScriptStatement& st : splitSqlScript(texte, nom)) {
            const std::optional<QString> t = majTableDonnees(st.text);
            if (t && tablesCreees.contains(*t))
                db.executeSql(st.text);
        }
        db.commit();
    } catch (const EDatabaseError& e) {
        db.rollback();
        throw EDatabaseError(QStringLiteral("Fichier %1 : %2").arg(nom, e.message()));
    }
}

// The natures of personal services as URSSAF numbers them (NATURES_SAP_URSSAF): a table of the
// earlier numbering is emptied, its codes renumbered where they are stored, in one transaction;
// an empty table then gets the published rows. Done again whole when cut short: the renumbering
// only while the earlier rows are there, the loading while the table is empty.
void majNaturesSap(FbConnection& db, const QStringList& fichiers) {
    db.startTransaction();
    try {
        db.executeSql(QStringLiteral("EXECUTE PROCEDURE NATURES_SAP_URSSAF"));
        db.commit();
    } catch (const EDatabaseError&) {
        if (db.inTransaction())
            db.rollback();
        throw;
    }
    auto st = db.prepare(QStringLiteral("SELECT COUNT(*) FROM SAP_ACTIVITES"));
    st->open();
    QVariant n;
    st->fetch(&n);
    st->close();
    if (n.toLongLong() > 0)
        return;
    for (const QString& file : fichiers)
        if (isSeedDataFile(file) &&
            parseSeedData(majLire(file), file)
                    .table.compare(QLatin1String("SAP_ACTIVITES"), Qt::CaseInsensitive) == 0)
            ChargerDonneesBase(db, file);
}

std::optional<qint32> majEmpreinteEnregistree(FbConnection& db) {
    auto st = db.prepare(QStringLiteral("SELECT VERSION FROM SCHEMA_VERSION WHERE ID = 2"));
    st->open();
    QVariant v;
    const bool lu = st->fetch(&v);
    st->close();
    if (!lu || v.isNull())
        return std::nullopt;
    return qint32(v.toLongLong());
}

} // namespace

bool BaseAJour(FbConnection& db) {
    return majEmpreinteEnregistree(db) == EmpreinteScriptsBase();
}

bool MettreAJourBase(FbConnection& db) {
    if (BaseAJour(db))
        return false;
    const QString echec = QStringLiteral("La mise à jour de la base de données %1 a échoué : %2");
    try {
        QSet<QString> tablesCreees;
        const QStringList fichiers = schemaScriptFiles();
        for (const QString& file : fichiers)
            if (EstScriptDefinition(file))
                majAppliquerScript(db, file, tablesCreees);
        for (const QString& file : fichiers)
            if (!EstScriptDefinition(file))
                majDonneesTablesCreees(db, file, tablesCreees);
        majNaturesSap(db, fichiers);
        // The payment modes by their codes, the contribution payments' expenses with their
        // reference and mode, the articles' stock locks, every total by this version's amount rules, the
        // turnover ceilings of the rows not forced by this version's figures, then the fingerprint, in one
        // transaction.
        db.startTransaction();
        db.executeSql(QStringLiteral("EXECUTE PROCEDURE MODES_PAIEMENT_EN_CODES"));
        db.executeSql(QStringLiteral("EXECUTE PROCEDURE COMPLETER_RGLT_CHRG"));
        db.executeSql(QStringLiteral("EXECUTE PROCEDURE COMPLETER_VERROUS_STOCK"));
        db.executeSql(QStringLiteral("SELECT NOTER_MAJ_MONTANT(NULL, NULL) FROM RDB$DATABASE"));
        db.executeSql(QStringLiteral("EXECUTE PROCEDURE MAJ_MONTANT"));
        db.executeSql(QStringLiteral("EXECUTE PROCEDURE PLAFONDS_DEFAUT"));
        EnregistrerEmpreinteBase(db);
        db.commit();
    } catch (const EDatabaseError& e) {
        if (db.inTransaction())
            db.rollback();
        throw EDatabaseError(echec.arg(db.database(), e.message()));
    }
    return true;
}
