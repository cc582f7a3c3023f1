#include "common/core/RestaurerSauvegarde.h"

#include "common/core/ApplicationTerminate.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MessageDlg.h"
#include "common/core/ParamEditeur.h"
#include "common/core/Sablier.h"
#include "common/core/TIBBackupThread.h"
#include "db/CreationBase.h"
#include "db/MiseAJourBase.h"
#include "db/StructureBase.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/Database.h"
#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/FirebirdServices.h"
#include "platform/os/Clock.h"
#include "platform/os/EspaceDisque.h"
#include "platform/os/FinSurSignal.h"
#include "platform/os/SecretStore.h"
#include "settings/objects/RechercherChemin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cstdio>
#include <optional>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <io.h>
#endif

using FbDriver::FbConnection;

namespace {

const QString kMsgVersion = QStringLiteral(
    "La version du fichier de sauvegarde est antérieure à votre version de Brevalis ME Altora TVA. "
    "Si vous souhaitez restaurer cette sauvegarde, contactez Brevalis à ");
const QString kMsgDossierAbsent =
    QStringLiteral("Répertoire de sauvegarde inexistant - Restauration impossible");
const QString kMsgFichierAbsent = QStringLiteral("Impossible de trouver le fichier de sauvegarde");
const QString kMsgEchec = QStringLiteral(
    "Une erreur s'est produite lors de la restauration des données, veuillez contacter Brevalis à ");
const QString kMsgBaseIntacte = QStringLiteral("<BR>Vos données n'ont pas été modifiées.");
const QString kMsgBaseEtrangere = QStringLiteral(
    "Le fichier choisi n'est pas une sauvegarde de la base de données de Brevalis ME : la restauration "
    "est refusée.");
const QString kMsgSucces = QStringLiteral("La restauration s'est terminée avec succès");
const QString kMsgIncomplete = QStringLiteral(
    "La sauvegarde est incomplète ou endommagée : la base qu'elle donne n'est pas entière, la restauration "
    "est refusée.");
const QString kMsgEndommagee = QStringLiteral(
    "La sauvegarde est endommagée : son contenu n'est plus celui qu'elle avait à sa création (fichier "
    "coupé ou modifié depuis).");
const QString kQuestionEndommagee =
    QStringLiteral("Voulez-vous tout de même tenter de la restaurer ? Sa base ne remplacera la vôtre que si "
                   "elle est entière.");
const QString kMsgAutreConnexion =
    QStringLiteral("La restauration est impossible tant qu'un autre programme utilise la base de données "
                   "(Brevalis SAP par exemple) : fermez-le, puis recommencez.");
const QString kQuestionFichier = QStringLiteral(
    "ATTENTION, Avant de lancer la restauration des données, assurez-vous que votre fichier de sauvegarde "
    "correspond à cette version d'Brevalis ME (Altora + 2024-Update-3.08)");
const QString kQuestionPoursuivre = QStringLiteral("Voulez-vous poursuivre la restauration des données ?");

// Files made beside the database while it is replaced.
const QString kSuffixeNouvelle = QStringLiteral(".restauration");
const QString kSuffixePrecedente = QStringLiteral(".avant-restauration");

// The reason of a failure, on a line of its own after the message.
QString rsDetail(const EDatabaseError& e) {
    return e.message().isEmpty() ? QString() : QStringLiteral("<BR>") + e.message().toHtmlEscaped();
}

// Closes the program's connections for the life of the object and opens them again at its end.
class RsConnexionsFermees {
public:
    RsConnexionsFermees() {
        if (AppContext.closeConnections) {
            AppContext.closeConnections();
            return;
        }
        for (TDatabase* db : std::vector<TDatabase*>(Session::Databases()))
            ouvertes_.emplace_back(db);
        for (const auto& db : ouvertes_)
            if (db)
                db->Close();
    }
    ~RsConnexionsFermees() {
        try {
            ouvrir();
        } catch (const EDatabaseError& e) {
            MessageDlgErreur(e.message());
        }
    }
    RsConnexionsFermees(const RsConnexionsFermees&) = delete;
    RsConnexionsFermees& operator=(const RsConnexionsFermees&) = delete;

private:
    void ouvrir() {
        if (AppContext.openConnections) {
            AppContext.openConnections();
            return;
        }
        for (const auto& db : ouvertes_)
            if (db && !db->Connected())
                db->Open();
    }
    // The connections the program had open when the restore began.
    std::vector<QPointer<TDatabase>> ouvertes_;
};

int rsNombre(FbConnection& db, const QString& sql) {
    auto st = db.prepare(sql);
    st->open();
    QVariant n;
    st->fetch(&n);
    st->close();
    return n.toInt();
}

int rsAutresConnexions(FbConnection& db) {
    return rsNombre(db, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> "
                                       "CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"));
}

// Writes the live database's history into the restored one, then the restore time on the chosen
// row (when it is there) and in the general settings, in one transaction. Without the live
// history (the database could not be read) the backup's own history is kept as it is.
void rsReporterHistorique(FbConnection& db, const std::optional<QList<TLigneSauvegarde>>& historiqueLu,
                          int idHisto, const QDateTime& maintenant) {
    db.startTransaction();
    try {
        const QList<TLigneSauvegarde> historique = historiqueLu.value_or(QList<TLigneSauvegarde>());
        if (historiqueLu)
            db.prepare(QStringLiteral("DELETE FROM SAUVEGARDE"))->execute();
        auto ins = db.prepare(QStringLiteral(
            "INSERT INTO SAUVEGARDE (ID, DATE_SVG, DATE_REST, CHEMIN, NOM_FIC, VERSION_APP, VERSION_MOT) "
            "VALUES (:ID, :DATE_SVG, :DATE_REST, :CHEMIN, :NOM_FIC, :VERSION_APP, :VERSION_MOT)"));
        for (const TLigneSauvegarde& l : historique) {
            ins->setParam(QStringLiteral("ID"), l.ID);
            ins->setParam(QStringLiteral("DATE_SVG"),
                          l.DATE_SVG.isValid() ? QVariant(l.DATE_SVG) : QVariant());
            ins->setParam(QStringLiteral("DATE_REST"),
                          l.DATE_REST.isValid() ? QVariant(l.DATE_REST) : QVariant());
            ins->setParam(QStringLiteral("CHEMIN"), l.CHEMIN);
            ins->setParam(QStringLiteral("NOM_FIC"), l.NOM_FIC);
            ins->setParam(QStringLiteral("VERSION_APP"), l.VERSION_APP);
            ins->setParam(QStringLiteral("VERSION_MOT"), l.VERSION_MOT);
            ins->execute();
        }
        if (idHisto > 0 && historiqueLu) {
            auto upd = db.prepare(QStringLiteral("UPDATE SAUVEGARDE SET DATE_REST = :D WHERE ID = :ID"));
            upd->setParam(QStringLiteral("D"), maintenant);
            upd->setParam(QStringLiteral("ID"), idHisto);
            upd->execute();
        }
        auto gene = db.prepare(QStringLiteral("UPDATE PARAM_GENE_APPLI SET SVG_DATE_DERN_REST = :D"));
        gene->setParam(QStringLiteral("D"), maintenant);
        gene->execute();
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

bool rsRenommer(const QString& de, const QString& vers) {
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(vers).constData()) == 0;
}

void rsVerifierOuvrable(const QString& base) {
    FbConnection::attach(ParametresConnexionBase(base))->close();
}

#ifndef Q_OS_WIN
bool rsFsync(const QString& chemin, int drapeaux) {
    const int fd = ::open(QFile::encodeName(chemin).constData(), O_RDONLY | O_CLOEXEC | drapeaux);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
#endif

// The folder's entries on the disk: a rename done in it survives a power cut.
bool rsSynchroniserDossier(const QString& fichier) {
#ifndef Q_OS_WIN
    return rsFsync(QFileInfo(fichier).absolutePath(), O_DIRECTORY);
#else
    Q_UNUSED(fichier);
    return true; // NTFS journals its renames
#endif
}

// The restored file and its name on the disk before it takes the database's place, so that a
// power cut after the swap cannot leave a database whose pages were never written.
void rsSynchroniser(const QString& fichier) {
#ifndef Q_OS_WIN
    const bool ok = rsFsync(fichier, 0) && rsSynchroniserDossier(fichier);
#else
    QFile f(fichier);
    const bool ok = f.open(QIODevice::ReadWrite) && ::_commit(f.handle()) == 0;
#endif
    if (!ok)
        throw EDatabaseError(QStringLiteral("la base restaurée n'a pas pu être écrite sur le disque"));
}

// Puts the restored file in the live database's place. The former file is kept under a second
// name until the new one is in place and opens; on any failure the former file goes back.
void rsPermuter(const QString& base, const QString& nouvelle) {
    const QString precedente = base + kSuffixePrecedente;
    QFile::remove(precedente);
    const QString pasEnPlace =
        QStringLiteral("la base restaurée ne peut pas prendre la place de la base de données");
#ifndef Q_OS_WIN
    // Where the file system allows it: a second link to the former file, then one atomic rename
    // over the database's name, so that the name always designates a whole database and a crash
    // during the swap cannot leave the data under the second name only.
    if (::link(QFile::encodeName(base).constData(), QFile::encodeName(precedente).constData()) == 0) {
        if (!rsRenommer(nouvelle, base)) {
            QFile::remove(precedente);
            throw EDatabaseError(pasEnPlace);
        }
        try {
            rsVerifierOuvrable(base);
        } catch (const EDatabaseError&) {
            rsRenommer(precedente, base); // atomic again: the former file takes its name back
            throw;
        }
        // The former file goes only once the new name is on the disk.
        rsSynchroniserDossier(base);
        QFile::remove(precedente);
        return;
    }
#endif
    if (!rsRenommer(base, precedente))
        throw EDatabaseError(QStringLiteral("la base de données ne peut pas être déplacée"));
    if (!rsRenommer(nouvelle, base)) {
        rsRenommer(precedente, base);
        throw EDatabaseError(pasEnPlace);
    }
    try {
        rsVerifierOuvrable(base);
    } catch (const EDatabaseError&) {
        rsRenommer(base, nouvelle);
        rsRenommer(precedente, base);
        throw;
    }
    rsSynchroniserDossier(base);
    QFile::remove(precedente);
}

// The restored file as a whole, before anything is written into it: the engine's validation of
// every page and record, which needs the file to itself.
void rsVerifierPages(const QString& nouvelle, const QString& utilisateur) {
    FbServices::ServiceLogin login;
    login.user = utilisateur;
    const FbServices::ValidationReport rapport = FbServices::validate(login, nouvelle);
    if (!rapport.clean())
        throw EBaseIncomplete(QStringLiteral("La vérification de la base restaurée relève %1 erreur(s) et %2 "
                                             "avertissement(s).")
                                  .arg(rapport.errors)
                                  .arg(rapport.warnings));
}

// Runs the restore of "fichier" into the database. Raises EBaseEtrangere when the backup holds
// another database than this program's, EBaseIncomplete when the database it gives is not
// whole, EDatabaseError on any other failure; the database is then as it was and no file of
// the restore is left. With enregistrer, the restore is recorded in the restored database (the
// history of the live one and the restore time).
void rsExecuter(const QString& base, const QString& fichier,
                const std::optional<QList<TLigneSauvegarde>>& historique, int idHisto,
                bool enregistrer = true) {
    if (FbDriver::isRemote(base)) {
        // The restored file takes the database's place by a rename beside it, which cannot be
        // done on a database server from here; the database is never written over in place.
        throw EDatabaseError(QStringLiteral("la base de données est sur un serveur : la restauration se fait "
                                            "sur le serveur lui-même"));
    }
    const QString nouvelle = base + kSuffixeNouvelle;
    QFile::remove(nouvelle); // what an interrupted restore may have left
    auto sansFichierDeTravail = qScopeGuard([&] { QFile::remove(nouvelle); });

    TIBRestoreThread thread;
    thread.Init();
    thread.NomFichier = fichier;
    thread.Base = nouvelle;
    thread.Version = kVersionSauvegarde;
    const FbDriver::ConnectParams compte = ParametresConnexionBase(base);
    thread.Utilisateur = compte.user;
    thread.MotDePasse = compte.password;
    thread.Resume();
    thread.Attendre();
    if (!thread.Resultat)
        throw EDatabaseError(thread.Erreur);
    DonnerDroitsBase(base, nouvelle);
    rsVerifierPages(nouvelle, compte.user);

    // The restored file must open, be this program's database and hold all that the scripts
    // make (a restore cut short leaves the keys and indexes out); it then receives the history
    // and the restore time.
    {
        auto db = FbConnection::attach(ParametresConnexionBase(nouvelle));
        VerifierIndexActifs(*db);
        try {
            VerifierVersionProgramme(*db);
        } catch (const EBaseEtrangere&) {
            // The program's tables without the row that tells their version: rows missing.
            if (TablesProgrammePresentes(*db) &&
                rsNombre(*db, QStringLiteral("SELECT COUNT(*) FROM SCHEMA_VERSION")) == 0)
                throw EBaseIncomplete(
                    QStringLiteral("La base restaurée n'a pas toutes ses données (sa version "
                                   "de schéma manque)."));
            throw;
        }
        // a backup made by an earlier version is brought to this one's tables and procedures
        const bool memeVersion = BaseAJour(*db);
        MettreAJourBase(*db);
        VerifierBaseProgramme(*db);
        VerifierStructureBase(*db, memeVersion);
        if (enregistrer) {
            try {
                rsReporterHistorique(*db, historique, idHisto, Clock::now());
            } catch (const EDatabaseError&) {
                // A backup without the settings row is restored all the same; only the record
                // of the restore is missing then.
            }
        }
        db->close();
    }
    rsSynchroniser(nouvelle);
    rsPermuter(base, nouvelle);
    sansFichierDeTravail.dismiss();
}

} // namespace

std::unique_ptr<FbConnection> AttacherBaseSauvegarde() {
    return FbConnection::attach(ParametresConnexionBase(CheminBaseAlias()));
}

QList<TLigneSauvegarde> LireHistoriqueSauvegardes(FbConnection& db) {
    auto st =
        db.prepare(QStringLiteral("SELECT ID, DATE_SVG, DATE_REST, CHEMIN, NOM_FIC, VERSION_APP, VERSION_MOT "
                                  "FROM SAUVEGARDE ORDER BY DATE_SVG DESC, ID DESC"));
    st->open();
    QList<TLigneSauvegarde> lignes;
    QVariant row[7];
    while (st->fetch(row)) {
        TLigneSauvegarde l;
        l.ID = row[0].toInt();
        l.DATE_SVG = row[1].toDateTime();
        l.DATE_REST = row[2].toDateTime();
        l.CHEMIN = row[3].toString();
        l.NOM_FIC = row[4].toString();
        l.VERSION_APP = row[5].toString();
        l.VERSION_MOT = row[6].toString();
        lignes.append(l);
    }
    return lignes;
}

namespace {

void rsRestaurer(int idHisto, const QString& dossier, const QString& fichier) {
    const QString base = CheminBaseAlias();
    // The history of the live database, read before anything changes: the backup being
    // restored was recorded after it was made, so the backup itself does not hold its row.
    std::optional<QList<TLigneSauvegarde>> historique;
    bool autreConnexion = false;
    try {
        auto db = FbConnection::attach(ParametresConnexionBase(base));
        historique = LireHistoriqueSauvegardes(*db);
        db->close();
    } catch (const EDatabaseError&) {
        // An unreadable database is what a restore may be there to mend: go on, and keep the
        // history that the backup holds.
    }

    RsConnexionsFermees fermees;
    if (idHisto > 0) {
        const QList<TLigneSauvegarde> lignes = historique.value_or(QList<TLigneSauvegarde>());
        const auto it = std::find_if(lignes.cbegin(), lignes.cend(),
                                     [&](const TLigneSauvegarde& l) { return l.ID == idHisto; });
        if (it == lignes.cend()) {
            MessageDlgErreur(kMsgFichierAbsent);
            return;
        }
        if (it->VERSION_APP != kLibelleHistoriqueSauvegarde) {
            MessageDlgErreur(kMsgVersion + AdresseContactBrevalis());
            return;
        }
        if (!QFileInfo(dossier).isDir()) {
            MessageDlgErreur(kMsgDossierAbsent);
            return;
        }
    } else if (!MessageDlgInfoAsk(kQuestionFichier, kQuestionPoursuivre)) {
        return;
    }

    const QString chemin = QDir(dossier).filePath(fichier);
    if (!fichier.isEmpty() && EmpreinteSauvegardeConforme(chemin) == false &&
        !MessageDlgInfoAsk(kMsgEndommagee, kQuestionEndommagee))
        return;

    QString echec;
    {
        AttenteGuard attente(TFenetreAttente::Validation, QStringLiteral("Restauration en cours...."));
        if (fichier.isEmpty() || !QFileInfo(chemin).isFile()) {
            MessageDlgErreur(kMsgFichierAbsent);
            if (idHisto > 0)
                return;
            echec = kMsgEchec + AdresseContactBrevalis() + kMsgBaseIntacte;
        } else {
            // The database is replaced as a whole: nobody else may be working in it.
            try {
                auto db = FbConnection::attach(ParametresConnexionBase(base));
                autreConnexion = rsAutresConnexions(*db) > 0;
                db->close();
            } catch (const EDatabaseError&) {
            }
            if (autreConnexion) {
                MessageDlgErreur(kMsgAutreConnexion);
                return;
            }
            try {
                rsExecuter(base, chemin, historique, idHisto);
            } catch (const EBaseEtrangere& e) {
                echec = kMsgBaseEtrangere + kMsgBaseIntacte + rsDetail(e);
            } catch (const EBaseIncomplete& e) {
                echec = kMsgIncomplete + kMsgBaseIntacte + rsDetail(e);
            } catch (const EDatabaseError& e) {
                echec = kMsgEchec + AdresseContactBrevalis() + kMsgBaseIntacte + rsDetail(e);
            }
        }
    }
    if (!echec.isEmpty()) {
        MessageDlgErreur(echec);
        return;
    }
    MessageDlgInfo(kMsgSucces);
    Application::Terminate();
}

} // namespace

void RestaurerSauvegarde(int idHisto, const QString& dossier, const QString& fichier) {
    const FinSurSignal::Differe jusquAuBout; // a restore under way ends as it would without a signal
    try {
        rsRestaurer(idHisto, dossier, fichier);
    } catch (const SecretStore::ESecretError& e) {
        // A server's password whose key file is lost or broken: nothing has changed, and the
        // message says how to get the password back.
        MessageDlgErreur(e.message().toHtmlEscaped());
    }
}

bool RestaurerSansQuestion(const QString& chemin) {
    const FinSurSignal::Differe jusquAuBout;
    const QString base = CheminBaseAlias();
    std::optional<QList<TLigneSauvegarde>> historique;
    try {
        auto db = FbConnection::attach(ParametresConnexionBase(base));
        historique = LireHistoriqueSauvegardes(*db);
        const bool autreConnexion = rsAutresConnexions(*db) > 0;
        db->close();
        if (autreConnexion)
            return false;
    } catch (const EDatabaseError&) {
        return false;
    }
    if (!QFileInfo(chemin).isFile() || EmpreinteSauvegardeConforme(chemin) == false)
        return false;
    RsConnexionsFermees fermees;
    try {
        rsExecuter(base, chemin, historique, 0);
    } catch (const EDatabaseError&) {
        return false;
    }
    return true;
}

bool ReconstruireBase(const QString& base, QString* raison) {
    const FinSurSignal::Differe jusquAuBout;
    if (FbDriver::isRemote(base))
        return false;
    const QString fichier = base + QStringLiteral(".reconstruction.fbk");
    QFile::remove(fichier);
    const auto sansSauvegarde = qScopeGuard([&] { QFile::remove(fichier); });
    try {
        FbServices::ServiceLogin login;
        login.user = ParametresConnexionBase(base).user;
        DonnerDroitsBase(base, fichier, true);
        FbServices::backup(login, base, {{fichier, 0}});
        rsExecuter(base, fichier, std::nullopt, 0, false);
    } catch (const EDatabaseError& e) {
        if (raison)
            *raison = DisquePlein(e.message()) ? MessageDisquePlein(fichier) : e.message();
        return false;
    }
    return true;
}

void NettoyerRestaurationInterrompue(const QString& base) {
    if (FbDriver::isRemote(base))
        return;
    QFile::remove(base + kSuffixeNouvelle);
    const QString precedente = base + kSuffixePrecedente;
    const QFileInfo ancienne(precedente);
    if (!ancienne.exists() || ancienne.isSymLink())
        return;
    if (!QFileInfo::exists(base)) {
        if (!rsRenommer(precedente, base))
            throw EDatabaseError(
                QStringLiteral("La base de données %1 n'a pas pu être remise en place après une "
                               "restauration interrompue : elle se trouve dans %2.")
                    .arg(base, precedente));
        return;
    }
#ifndef Q_OS_WIN
    // Two names of one file (the swap stopped before the restored file took the name): the
    // database is whole under its own name. A file of its own is the former database, left to
    // the user.
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(base).constData(), &a) == 0 &&
        ::stat(QFile::encodeName(precedente).constData(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino)
        QFile::remove(precedente);
#endif
}

bool NomFichierSauvegardeValide(const QString& nomFic) {
    static const QRegularExpression forme(QStringLiteral("^[^/\\\\:]+-[^/\\\\:]+-\\d{8}-\\d{6}\\.fbk$"),
                                          QRegularExpression::CaseInsensitiveOption);
    return forme.match(nomFic).hasMatch() && nomFic != QStringLiteral("..");
}

bool SupprimerFichierSauvegarde(const QString& chemin, const QString& nomFic, QString* raison) {
    auto refuser = [&](const QString& r) {
        if (raison)
            *raison = r;
        return false;
    };
    if (!NomFichierSauvegardeValide(nomFic))
        return refuser(
            QStringLiteral("Le fichier \"%1\" n'est pas une sauvegarde de l'application : il n'est pas "
                           "supprimé.")
                .arg(nomFic.toHtmlEscaped()));
    const QFileInfo dossierConfigure(RechercherChemin(QStringLiteral("SV")));
    const QFileInfo dossierLigne(chemin);
    const bool memeDossier = dossierLigne.exists() && dossierConfigure.exists() &&
                             dossierLigne.canonicalFilePath() == dossierConfigure.canonicalFilePath();
    // A row of a former backup folder whose file was removed since has nothing left to delete.
    // A folder that cannot be seen (a disk not plugged in) says nothing: its row is kept.
    const QFileInfo ailleurs(QDir(dossierLigne.canonicalFilePath()).filePath(nomFic));
    if (!memeDossier && dossierLigne.isDir() && !ailleurs.exists() && !ailleurs.isSymLink())
        return true;
    if (!memeDossier)
        return refuser(
            QStringLiteral("La sauvegarde \"%1\" n'est pas dans le dossier de sauvegarde du paramétrage : "
                           "elle n'est pas supprimée.")
                .arg(nomFic.toHtmlEscaped()));
    const QFileInfo fichier(QDir(dossierLigne.canonicalFilePath()).filePath(nomFic));
    if (!fichier.exists() && !fichier.isSymLink())
        return true;
    if (!fichier.isFile() || fichier.isSymLink())
        return refuser(QStringLiteral("\"%1\" n'est pas un fichier de sauvegarde : il n'est pas supprimé.")
                           .arg(nomFic.toHtmlEscaped()));
    if (!QFile::remove(fichier.filePath()))
        return refuser(QStringLiteral("Le fichier de sauvegarde \"%1\" ne peut pas être supprimé.")
                           .arg(nomFic.toHtmlEscaped()));
    QFile::remove(FichierEmpreinteSauvegarde(fichier.filePath()));
    return true;
}

void SupprimerLigneSauvegarde(FbConnection& db, int id) {
    db.startTransaction();
    try {
        auto del = db.prepare(QStringLiteral("DELETE FROM SAUVEGARDE WHERE ID = :ID"));
        del->setParam(QStringLiteral("ID"), id);
        del->execute();
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}
