/*
 * Gives a backup test its own copy of a model database and drives the program's backup thread on
 * it. SetUp() prepares the backup folder and its setting, copies the model into place, then loads
 * the settings objects from that copy. sauvegarder() fixes the clock, runs the thread through
 * sauvegarderBase() and adds the history row. The query helpers open an attachment for the length
 * of one call, so they leave none open when a restore replaces the file.
 */
#include "support/SauvegardeFixture.h"

#include "support/PrincipalTestDatabase.h"

#include "common/core/ConfigBDE.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/TIBBackupThread.h"
#include "db/CreationBase.h"
#include "db/SchemaScripts.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/SecretStore.h"
#include "platform/os/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

using FbDriver::FbConnection;

const QString& SauvegardeModele() {
    static QTemporaryDir dir;
    // The lambda runs once, on the first call. dir is static as well, so the folder and the model
    // in it last until the process ends.
    static const QString chemin = [] {
        const QString p = dir.path() + "/modele.fdb";
        QStringList definitions;
        for (const QString& f : schemaScriptFiles())
            if (EstScriptDefinition(f))
                definitions << f;
        CreerBaseDonneesDepuis(p, definitions);
        auto db = FbConnection::attach({p});
        // A database of this version (its reference data left out, for speed): no bringing up to
        // date, and whole as a restore checks it.
        EnregistrerEmpreinteBase(*db);
        // Deletions asked for and tooltips shown, as a user keeps them.
        db->executeSql(
            "INSERT INTO PARAM_GENE_APPLI (ID, OPE_CONF_SUPP, APP_BULLE_AIDE) VALUES (1, 'T', 'T')");
        // SetUp() copies the model as a plain file, so it has to be closed, with its pages
        // written, before its path is given out.
        db->close();
        return p;
    }();
    return chemin;
}

void SauvegardeFixture::SetUp() {
    dossierSvg = home.root() + "/sauvegardes/";
    QDir().mkpath(dossierSvg);
    UserSettings::open()->setValue("Chemins/Sauvegarde", dossierSvg);
    // QFile::copy() does not overwrite, so the work folder must not hold a database yet. A failure
    // here ends SetUp(), and GoogleTest then does not run the test body.
    ASSERT_TRUE(QFile::copy(SauvegardeModele(), CheminBaseAlias()));
    QFile::setPermissions(CheminBaseAlias(), QFile::ReadOwner | QFile::WriteOwner);
    ChargerObjetsParametres();
}

std::unique_ptr<FbConnection> SauvegardeFixture::ouvrir() {
    return FbConnection::attach({CheminBaseAlias()});
}

void SauvegardeFixture::executer(const QString& sql) {
    ouvrir()->executeSql(sql);
}

QStringList SauvegardeFixture::clients() {
    auto db = ouvrir();
    auto st = db->prepare("SELECT CLI_CODE FROM CLIENT ORDER BY CLI_CODE");
    st->open();
    QStringList codes;
    QVariant v;
    while (st->fetch(&v))
        codes << v.toString();
    return codes;
}

QString SauvegardeFixture::sauvegarderBase(const QString& base) {
    TIBBackupThread t;
    t.Init();
    // The inputs are set before Resume(), and the results are read only after Attendre().
    t.Repertoire = dossierSvg;
    t.Base = base;
    t.Version = kVersionSauvegarde;
    t.Resume();
    t.Attendre();
    // ASSERT_TRUE would not compile in a function that returns a value. With EXPECT_TRUE a failed
    // backup marks the test as failed, but the file name is still returned.
    EXPECT_TRUE(t.Resultat) << t.Erreur.toStdString();
    return t.NomFichier;
}

QString SauvegardeFixture::sauvegarder(const QDateTime& moment) {
    return sauvegarder(moment, kLibelleHistoriqueSauvegarde);
}

QString SauvegardeFixture::sauvegarder(const QDateTime& moment, const QString& libelle) {
    AppContext.fixedNow = moment; // the clock the backup reads; put back by the fixture
    const QString nom = sauvegarderBase(CheminBaseAlias());
    // The history row is inserted once the backup has ended, so the backup file does not contain
    // the row that describes it.
    auto db = ouvrir();
    // :V stands twice, so the one label goes into both VERSION_APP and VERSION_MOT.
    auto ins = db->prepare("INSERT INTO SAUVEGARDE (DATE_SVG, VERSION_APP, VERSION_MOT, CHEMIN, NOM_FIC) "
                           "VALUES (:D, :V, :V, :C, :N)");
    ins->setParam("D", moment);
    ins->setParam("V", libelle);
    ins->setParam("C", dossierSvg);
    ins->setParam("N", nom);
    ins->execute();
    return nom;
}

int SauvegardeFixture::idDe(const QString& nomFic) {
    auto db = ouvrir();
    auto st = db->prepare("SELECT ID FROM SAUVEGARDE WHERE NOM_FIC = :N");
    st->setParam("N", nomFic);
    st->open();
    QVariant v;
    st->fetch(&v);
    return v.toInt();
}

void SauvegardeFixture::sansFichiersDeTravail() {
    EXPECT_FALSE(QFileInfo::exists(CheminBaseAlias() + ".restauration"));
    EXPECT_FALSE(QFileInfo::exists(CheminBaseAlias() + ".avant-restauration"));
}

void SauvegardeFixture::motDePasseServeurIllisible() {
    UserSettings::open()->setValue("Version/Data",
                                   "127.0.0.1/1:" + QFileInfo(CheminBaseAlias()).absolutePath());
    DatabaseLocation::setAdminPassword("mot-de-passe-du-serveur");
    // The order matters: the password is stored while the key file is still good, and the key is
    // overwritten afterwards, so what was stored no longer matches it.
    QFile key(SecretStore::keyFilePath());
    ASSERT_TRUE(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
    key.write("abimee");
}
