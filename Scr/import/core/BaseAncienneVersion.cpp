#include "import/core/BaseAncienneVersion.h"

#include "common/core/Sablier.h"
#include "db/CreationBase.h"
#include "import/core/EtapesImport.h"
#include "platform/data/Database.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/data/FirebirdServices.h"
#include "platform/os/WorkFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QThread>
#include <QtEndian>

#include <exception>

namespace {

// ISC status codes of the engine: a file that is not a database; a database of another on-disk
// structure; an input or output failure.
constexpr long kIscBadDbFormat = 335544323;
constexpr long kIscWrongOds = 335544379;
constexpr long kIscIoError = 335544344;
// The codes of the backup tool (gbak) lie from this one on.
constexpr long kIscGbakPremier = 336330752;
constexpr long kIscGbakDernier = 336331100;

const QString kTropAncienne = QStringLiteral("Cette base a été créée par une version trop ancienne de "
                                             "Firebird : importez plutôt sa sauvegarde (.fbk).");

enum class NatureFichier { PasUneBase, TropAncienne, Base };

// What the first page of the file says: a database begins with its header page (page type 1,
// then its page size at byte 16 and its on-disk structure at byte 18, the high bit marking a
// Firebird database). This engine (Firebird 3) opens the structure 12 only.
NatureFichier natureFichier(const QString& fichier) {
    QFile f(fichier);
    if (!f.open(QIODevice::ReadOnly))
        throw EDatabaseError(
            QStringLiteral("Le fichier %1 ne peut pas être lu : %2").arg(fichier, f.errorString()));
    const QByteArray entete = f.read(1024);
    if (entete.size() < 20 || static_cast<unsigned char>(entete.at(0)) != 1)
        return NatureFichier::PasUneBase;
    const auto* octets = reinterpret_cast<const uchar*>(entete.constData());
    const quint16 taillePage = qFromLittleEndian<quint16>(octets + 16);
    const quint16 structure = qFromLittleEndian<quint16>(octets + 18);
    if (taillePage < 1024 || taillePage > 32768 || (taillePage & (taillePage - 1)) != 0)
        return NatureFichier::PasUneBase;
    if ((structure & 0x8000) == 0 || (structure & 0x7FFF) < 12)
        return NatureFichier::TropAncienne;
    return NatureFichier::Base;
}

bool codeGbak(const EDBEngineError& e) {
    for (long code : e.gdsCodes())
        if (code >= kIscGbakPremier && code <= kIscGbakDernier)
            return true;
    return false;
}

} // namespace

QString TexteRefusImport(EditionAncienne edition, const QString& raison) {
    return QStringLiteral(
               "Le fichier choisi n'est pas une base de données de la version %1%2 : l'import est refusé.")
        .arg(NomEdition(edition), raison.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(raison));
}

BaseAncienneVersion::BaseAncienneVersion(EditionAncienne edition, const QString& fichier,
                                         TDatabase& connexion)
    : edition_(edition), connexion_(connexion) {
    if (!QFileInfo(fichier).isFile())
        throw EDatabaseError(QStringLiteral("Le fichier %1 n'existe pas").arg(fichier));
    QString base = fichier;
    if (QFileInfo(fichier).suffix().compare(QLatin1String("fbk"), Qt::CaseInsensitive) == 0) {
        restaurer(fichier);
        base = dossier_->filePath(QStringLiteral("ancienne.fdb"));
    } else {
        switch (natureFichier(fichier)) {
        case NatureFichier::PasUneBase:
            throw ERefusImport(TexteRefusImport(edition_));
        case NatureFichier::TropAncienne:
            throw ERefusImport(kTropAncienne);
        case NatureFichier::Base:
            break;
        }
    }
    connexion_.Close();
    connexion_.SetLocation(base);
    connexion_.SetNoneAsWindows1252(true);
    try {
        connexion_.Open();
    } catch (const EDBEngineError& e) {
        if (e.hasGdsCode(kIscWrongOds))
            throw ERefusImport(kTropAncienne);
        if (e.hasGdsCode(kIscBadDbFormat))
            throw ERefusImport(TexteRefusImport(edition_));
        throw;
    }
}

BaseAncienneVersion::~BaseAncienneVersion() {
    try {
        connexion_.Close();
    } catch (const std::exception&) {
        // Nothing was written there; the engine lets the attachment go by itself.
    }
}

FbDriver::FbConnection& BaseAncienneVersion::Connexion() {
    return connexion_.Connection();
}

void BaseAncienneVersion::restaurer(const QString& sauvegarde) {
    // A folder of the work folder that only this user reads, as big as the data need.
    dossier_ = std::make_unique<QTemporaryDir>(WorkFolder::file(QStringLiteral("reprise-XXXXXX")));
    if (!dossier_->isValid())
        throw EDatabaseError(QStringLiteral("Le dossier de travail de l'import ne peut pas être créé : %1")
                                 .arg(dossier_->errorString()));
    const QString base = dossier_->filePath(QStringLiteral("ancienne.fdb"));
    AttenteGuard attente(TFenetreAttente::Validation, QStringLiteral("Lecture de la sauvegarde en cours..."));
    // The engine's service runs on a thread of its own; the windows are repainted meanwhile.
    std::exception_ptr erreur;
    std::unique_ptr<QThread> travail(QThread::create([&] {
        try {
            FbServices::restore({}, {sauvegarde}, base, {});
        } catch (...) {
            erreur = std::current_exception();
        }
    }));
    travail->start();
    while (!travail->wait(10))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!erreur)
        return;
    try {
        std::rethrow_exception(erreur);
    } catch (const EDBEngineError& e) {
        if (codeGbak(e) && !e.hasGdsCode(kIscIoError))
            throw ERefusImport(TexteRefusImport(edition_));
        throw;
    }
}

void VerifierBaseAncienne(EditionAncienne edition, FbDriver::FbConnection& db) {
    bool programme = true;
    try {
        VerifierBaseProgramme(db);
    } catch (const EDatabaseError&) {
        programme = false;
    }
    if (programme)
        throw ERefusImport(
            TexteRefusImport(edition, QStringLiteral("c'est la base de données de ce programme")));

    QHash<QString, QSet<QString>> colonnes;
    auto st = db.prepare(QStringLiteral("SELECT TRIM(F.RDB$RELATION_NAME), TRIM(F.RDB$FIELD_NAME) "
                                        "FROM RDB$RELATION_FIELDS F JOIN RDB$RELATIONS R "
                                        "ON R.RDB$RELATION_NAME = F.RDB$RELATION_NAME "
                                        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0"));
    QVariant ligne[2];
    st->open(true);
    while (st->fetch(ligne))
        colonnes[ligne[0].toString().toUpper()].insert(ligne[1].toString().toUpper());
    const auto etapes =
        edition == EditionAncienne::Vintra ? EtapesEditionEntree() : EtapesEditionSuperieure();
    for (const EtapeImport& etape : etapes) {
        if (!etape.table)
            continue;
        const QString table = QString::fromUtf8(etape.table);
        const auto t = colonnes.constFind(table);
        if (t == colonnes.constEnd())
            throw ERefusImport(TexteRefusImport(edition, QStringLiteral("table %1 absente").arg(table)));
        for (const QString& c : etape.ColonnesExigees())
            if (!t->contains(c.toUpper()))
                throw ERefusImport(
                    TexteRefusImport(edition, QStringLiteral("colonne %1.%2 absente").arg(table, c)));
    }
}
