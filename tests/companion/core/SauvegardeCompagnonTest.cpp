// The companion's backup at close on the real database: the file, its history row and the
// last-backup date only after a good backup; each failure told and what it leaves; the main
// program's restore refusing the companion's row.
#include "companion/core/SauvegardeCompagnon.h"

#include "common/core/ConfigBDE.h"
#include "common/core/ParamEditeur.h"
#include "common/core/RestaurerSauvegarde.h"
#include "personalservices/ServicesPersonneFixture.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/WorkFolder.h"
#include "settings/objects/TParamGeneraux.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

using MessageSeam::Kind;

const QDateTime kMaintenant(QDate(2024, 10, 15), QTime(18, 4, 9));
const QString kFichier = QStringLiteral("FACTDEV-SAP-2024-Update-3.08-20241015-180409.fbk");

// A company whose backup folder, with a blank and accents in its name, is not made yet.
struct Fermeture : ServicesPersonne {
    QString dossier;
    ScopedMember<QDateTime> instant{AppContext.fixedNow, kMaintenant};
    explicit Fermeture(const QString& sousDossier = QStringLiteral("Mes sauvegardes été/"))
        : ServicesPersonne([sousDossier] {
              UserSettings::open()->setValue(QStringLiteral("Chemins/Sauvegarde"), chemin(sousDossier));
          }),
          dossier(chemin(sousDossier)) {}
    static QString chemin(const QString& sousDossier) {
        return WorkFolder::path() + QLatin1Char('/') + sousDossier;
    }
    static QString lignes() {
        return ValeurSql(
                   "SELECT LIST(VERSION_APP || '|' || VERSION_MOT || '|' || CHEMIN || '|' || NOM_FIC, ';') "
                   "FROM SAUVEGARDE")
            .toString();
    }
    static QVariant derniere() { return ValeurSql("SELECT SVG_DATE_DERN_SVG FROM PARAM_GENE_APPLI"); }
};

} // namespace

TEST(SauvegardeCompagnon, AGoodBackupIsRecordedUnderTheCompanionsLabelWithItsDate) {
    Fermeture f;
    EXPECT_EQ(sap::SauvegarderCompagnon(), IssueSauvegarde::Faite);
    EXPECT_EQ(shownTexts(Kind::Info), QStringList{"La sauvegarde s'est terminée avec succès"});
    EXPECT_TRUE(shownTexts(Kind::Erreur).isEmpty());
    const QFileInfo fichier(QDir(f.dossier).filePath(kFichier));
    ASSERT_TRUE(fichier.isFile());
    EXPECT_GT(fichier.size(), 100000);
    EXPECT_TRUE(NomFichierSauvegardeValide(kFichier));
    EXPECT_EQ(Fermeture::lignes(), QStringLiteral("Altora+-2024-Update-3.08|Altora+-2024-Update-3.08|") +
                                       f.dossier + u'|' + kFichier);
    EXPECT_EQ(Fermeture::derniere().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QStringLiteral("2024-10-15 18:04:09"));
    EXPECT_EQ(ParamGene->SvgDateDernSvg().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
              QStringLiteral("2024-10-15 18:04:09"));
}

TEST(SauvegardeCompagnon, EachFailureIsToldAndLeavesTheHistoryAndTheDateAsTheyWere) {
    const QString adresse = AdresseContactBrevalis();
    {
        // The folder cannot be made under a file.
        Fermeture f(QStringLiteral("fichier/sauvegardes/"));
        QFile(WorkFolder::file(QStringLiteral("fichier"))).open(QIODevice::WriteOnly);
        EXPECT_EQ(sap::SauvegarderCompagnon(), IssueSauvegarde::DossierImpossible);
        EXPECT_EQ(shownTexts(Kind::Erreur),
                  QStringList{"Le chemin de la sauvegarde défini dans le paramétrage "
                              "n'existe pas, abandon de la sauvegarde"});
        EXPECT_TRUE(Fermeture::lignes().isEmpty());
        EXPECT_TRUE(Fermeture::derniere().isNull());
    }
    {
        // The engine cannot write the file: a folder holds its name.
        Fermeture f;
        QDir().mkpath(QDir(f.dossier).filePath(kFichier));
        EXPECT_EQ(sap::SauvegarderCompagnon(), IssueSauvegarde::EchecSauvegarde);
        const QStringList erreurs = shownTexts(Kind::Erreur);
        ASSERT_EQ(erreurs.size(), 1);
        EXPECT_TRUE(erreurs[0].startsWith("Une erreur s'est produite lors de la sauvegarde : "))
            << erreurs[0].toStdString();
        EXPECT_GT(erreurs[0].size(), 52);
        EXPECT_TRUE(shownTexts(Kind::Info).isEmpty());
        EXPECT_TRUE(Fermeture::lignes().isEmpty());
        EXPECT_TRUE(Fermeture::derniere().isNull());
    }
    {
        // The history refuses the row: the file stays, neither the row nor the date is written.
        Fermeture f;
        ExecuterSql("CREATE EXCEPTION SAUVEGARDE_TEST 'historique indisponible'");
        ExecuterSql("CREATE TRIGGER PANNE_HISTORIQUE FOR SAUVEGARDE BEFORE INSERT AS BEGIN EXCEPTION "
                    "SAUVEGARDE_TEST; END");
        EXPECT_EQ(sap::SauvegarderCompagnon(), IssueSauvegarde::EchecHistorique);
        EXPECT_EQ(shownTexts(Kind::Erreur),
                  QStringList{QStringLiteral(
                                  "Une erreur s'est produite lors de la sauvegarde (vous pouvez envoyer une "
                                  "copie de ce message à Brevalis (") +
                              adresse + QStringLiteral(") :historique indisponible")});
        EXPECT_TRUE(QFileInfo(QDir(f.dossier).filePath(kFichier)).isFile());
        EXPECT_TRUE(Fermeture::lignes().isEmpty());
        EXPECT_TRUE(Fermeture::derniere().isNull());
    }
}

TEST(SauvegardeCompagnon, TheMainProgramsRestoreListsTheCompanionsBackupAndRefusesIt) {
    Fermeture f;
    ASSERT_EQ(sap::SauvegarderCompagnon(), IssueSauvegarde::Faite);
    MessageSeam::clear();
    int id = 0;
    {
        auto db = FbDriver::FbConnection::attach(ParametresConnexionBase(CheminBaseAlias()));
        const QList<TLigneSauvegarde> lignes = LireHistoriqueSauvegardes(*db);
        ASSERT_EQ(lignes.size(), 1);
        EXPECT_EQ(lignes[0].NOM_FIC, kFichier);
        id = lignes[0].ID;
    }
    ScopedMember<std::function<void()>> fermer{AppContext.closeConnections, [] {}};
    ScopedMember<std::function<void()>> rouvrir{AppContext.openConnections, [] {}};
    ScopedMember<std::function<void()>> fin{AppContext.terminateHandler, [] {}};
    RestaurerSauvegarde(id, f.dossier, kFichier);
    EXPECT_EQ(
        shownTexts(Kind::Erreur),
        QStringList{QStringLiteral("La version du fichier de sauvegarde est antérieure à votre version de "
                                   "Brevalis ME Altora TVA. Si vous souhaitez restaurer cette sauvegarde, "
                                   "contactez Brevalis à ") +
                    AdresseContactBrevalis()});
    EXPECT_EQ(Fermeture::lignes().count(u';'), 0); // nothing restored, nothing recorded
}
