#include "mainwindow/core/MiseAJourInstalleur.h"

#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/core/ParamEditeur.h"
#include "common/core/RestaurerSauvegarde.h"
#include "common/core/Sablier.h"
#include "common/core/TIBBackupThread.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/net/HttpsClient.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/FinSurSignal.h"
#include "platform/os/WorkFolder.h"
#include "vendorlib/download/ParamKelvost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>
#include <QUrl>
#include <sodium.h>

namespace {

// The maker's key; a workstation that receives installers signed otherwise sets its own.
const char kCleEditeur[] = "D6SPuVWuq8NTvtAbk9KMLmhpofT0ND4XWs5EY6eBiSk=";
// Larger than any installer: a server sending more is not sending one.
constexpr qint64 kTailleMaxInstalleur = qint64(1) << 30;
constexpr qint64 kTailleSignature = crypto_sign_BYTES;

// One file downloaded into a private temporary file: Reussi, or how it failed.
IssueTelechargement Telecharger(const QString& url, QTemporaryFile& fichier, qint64 tailleMax,
                                const ProgressionTelechargement& progression) {
    ParamKelvost param = ParamKelvost::lire();
    HttpsClient::Options options = param.connexion;
    options.maxBodyBytes = tailleMax;
    options.totalTimeoutSec = 3600;
    QElapsedTimer chrono;
    chrono.start();
    qint64 recus = 0;
    bool arrete = false;
    bool ecritureRatee = false;
    long statut = 0;
    try {
        statut = HttpsClient::get(url, options, [&](const char* data, size_t taille) {
            if (fichier.write(data, qint64(taille)) != qint64(taille)) {
                ecritureRatee = true;
                return false;
            }
            recus += qint64(taille);
            if (progression && !progression(recus, 0, chrono.elapsed() / 1000.0)) {
                arrete = true;
                return false;
            }
            return true;
        });
    } catch (const HttpsClient::NoAnswer&) {
        return IssueTelechargement::Injoignable;
    } catch (const HttpsClient::Error&) {
        if (arrete)
            return IssueTelechargement::Arrete;
        return ecritureRatee ? IssueTelechargement::AvecErreurs : IssueTelechargement::Echec;
    }
    if (statut != 200)
        return IssueTelechargement::Echec;
    return fichier.flush() ? IssueTelechargement::Reussi : IssueTelechargement::AvecErreurs;
}

} // namespace

bool SauvegardeAvantMiseAJour(QString& nomFichier) {
    nomFichier.clear();
    AttenteGuard attente(TFenetreAttente::Validation, QStringLiteral("Etape 1 avant téléchargement...."));
    const QString base = DatabaseLocation::location();
    const FbDriver::ConnectParams compte = ParametresConnexionBase(base);
    TIBBackupThread thread;
    thread.Init();
    thread.Repertoire = WorkFolder::path();
    thread.Base = base;
    thread.Version = kVersionSauvegarde;
    thread.Utilisateur = compte.user;
    thread.MotDePasse = compte.password;
    thread.Resume();
    thread.Attendre();
    if (!thread.Resultat)
        return false;
    nomFichier = thread.NomFichier;
    return !nomFichier.isEmpty();
}

bool RestaurationAvantMiseAJour(const QString& nomFichier) {
    AttenteGuard attente(TFenetreAttente::Validation, QStringLiteral("Etape 2 avant téléchargement...."));
    return RestaurerSansQuestion(WorkFolder::file(nomFichier));
}

bool SauvegardeEtRestaurationAvantMiseAJour() {
    const FinSurSignal::Differe jusquAuBout; // the backup and its restore end as they would unsignalled
    QString nom;
    if (!SauvegardeAvantMiseAJour(nom)) {
        MessageDlgErreur(
            QStringLiteral("La sauvegarde de vos données avant la mise à jour a échoué, la mise à "
                           "jour ne sera pas téléchargée."));
        return false;
    }
    if (!RestaurationAvantMiseAJour(nom)) {
        MessageDlgErreur(
            QStringLiteral("La restauration de vos données avant la mise à jour a échoué, vos données "
                           "n'ont pas été modifiées et la mise à jour ne sera pas téléchargée."));
        return false;
    }
    return true;
}

bool NomInstalleurValide(const QString& nom) {
    static const QRegularExpression valide(QStringLiteral("^[A-Za-z0-9._-]{1,64}$"));
    return valide.match(nom).hasMatch() && !nom.contains(QLatin1String("..")) && !nom.startsWith('.');
}

QString UrlInstalleur(const QString& nom) {
    const QUrl version(ParamKelvost::lire().urlFichierVersion());
    return version.resolved(QUrl(nom + QStringLiteral(".exe"))).toString();
}

QByteArray ClePubliqueMiseAJour() {
    const auto s = UserSettings::open();
    const QByteArray lue = QByteArray::fromBase64(
        s->value(QStringLiteral("Editeur/CleMiseAJour")).toString().trimmed().toLatin1());
    return lue.size() == crypto_sign_PUBLICKEYBYTES ? lue : QByteArray::fromBase64(kCleEditeur);
}

bool SignatureValide(const QByteArray& contenu, const QByteArray& signature, const QByteArray& clePublique) {
    if (sodium_init() < 0 || signature.size() != kTailleSignature ||
        clePublique.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(contenu.constData()),
                                       quint64(contenu.size()),
                                       reinterpret_cast<const unsigned char*>(clePublique.constData())) == 0;
}

Telechargement TelechargerInstalleur(const QString& nom, const ProgressionTelechargement& progression) {
    Telechargement t;
    if (!NomInstalleurValide(nom))
        return t;
    const QString dossier = WorkFolder::path();
    // Owner-only files, removed when they go out of scope unless kept below.
    QTemporaryFile installeur(QDir(dossier).filePath(QStringLiteral("telechargement-XXXXXX")));
    QTemporaryFile signature(QDir(dossier).filePath(QStringLiteral("signature-XXXXXX")));
    if (!installeur.open() || !signature.open())
        return t;
    const QString url = UrlInstalleur(nom);
    t.issue = Telecharger(url, installeur, kTailleMaxInstalleur, progression);
    if (t.issue == IssueTelechargement::Reussi)
        t.issue = Telecharger(url + QStringLiteral(".sig"), signature, kTailleSignature, {});
    if (t.issue != IssueTelechargement::Reussi)
        return t;
    t.issue = IssueTelechargement::Echec;
    installeur.seek(0);
    signature.seek(0);
    const QByteArray contenu = installeur.readAll();
    if (!SignatureValide(contenu, signature.readAll(), ClePubliqueMiseAJour())) {
        t.issue = IssueTelechargement::SignatureInvalide;
        return t;
    }
    const QString cible = QDir(dossier).filePath(nom + QStringLiteral(".exe"));
    QFile::remove(cible);
    if (!installeur.rename(cible))
        return t;
    installeur.setAutoRemove(false);
    t.issue = IssueTelechargement::Reussi;
    t.fichier = cible;
    return t;
}

void LancerInstalleur(const QString& chemin) {
#if defined(Q_OS_WIN)
    if (QProcess::startDetached(chemin, {}))
        return;
#endif
    MessageDlgInfo(QStringLiteral("La mise à jour a été téléchargée dans le fichier ") +
                   QDir::toNativeSeparators(chemin) +
                   QStringLiteral(" : installez-la depuis ce fichier, l'application va se fermer."));
}

QString MessageFinTelechargement(IssueTelechargement issue) {
    switch (issue) {
    case IssueTelechargement::Reussi:
        return QStringLiteral(
            "Téléchargement terminé avec succès - L'installation va démarrer automatiquement");
    case IssueTelechargement::Arrete:
        return QStringLiteral(
            "Vous pourrez installer la mise à jour à la prochaine ouverture de l'application");
    case IssueTelechargement::Injoignable:
        return QStringLiteral("Le téléchargement n'a pu aboutir, veuillez vérifier votre connexion "
                              "internet ou contacter Brevalis à ") +
               AdresseContactBrevalis();
    case IssueTelechargement::AvecErreurs:
        return QStringLiteral("Téléchargement terminé avec erreurs");
    case IssueTelechargement::Echec:
    case IssueTelechargement::SignatureInvalide:
        break;
    }
    return QStringLiteral("Téléchargement en erreur - La mise à jour ne sera pas installée");
}

bool TelechargerMiseAJour(QString& installeur, const ProgressionTelechargement& progression) {
    const Telechargement t = TelechargerInstalleur(AppContext.demarrage.WNomInstalleur, progression);
    if (t.issue == IssueTelechargement::Arrete)
        MessageDlgInfo(QStringLiteral("Téléchargement abandonné"));
    MessageDlgInfo(MessageFinTelechargement(t.issue));
    installeur = t.fichier;
    return t.issue == IssueTelechargement::Reussi;
}
