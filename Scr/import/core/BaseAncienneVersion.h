#pragma once
#include "import/core/ImportAncienneVersion.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

class TDatabase;
namespace FbDriver {
class FbConnection;
}

// The chosen file refused before anything is written, with the French reason shown to the user.
class ERefusImport : public std::runtime_error {
public:
    explicit ERefusImport(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The older edition's database chosen by the user, attached on its connection of the central
// data module (DbBrvMEV, DbBrvMEA) for the time of the take-over, its texts read in their own
// character set (those without one as Windows-1252). A database file (.gdb, .fdb) is attached as
// it is; a backup (.fbk) is first restored by the engine into a private temporary folder of the
// work folder, removed with the object. This engine opens only the on-disk structure of its own
// version: an older one is refused (its backup is then the way), and so is a file that is no
// database or backup at all (ERefusImport); a file that cannot be opened for another reason
// raises EDatabaseError.
class BaseAncienneVersion {
public:
    BaseAncienneVersion(EditionAncienne edition, const QString& fichier, TDatabase& connexion);
    ~BaseAncienneVersion();
    BaseAncienneVersion(const BaseAncienneVersion&) = delete;
    BaseAncienneVersion& operator=(const BaseAncienneVersion&) = delete;

    FbDriver::FbConnection& Connexion();

private:
    void restaurer(const QString& sauvegarde);

    EditionAncienne edition_;
    TDatabase& connexion_;
    std::unique_ptr<QTemporaryDir> dossier_;
};

// The text of a refusal: "Le fichier choisi n'est pas une base de données de la version Vintra
// (raison) : l'import est refusé.", without the parenthesis when raison is empty.
QString TexteRefusImport(EditionAncienne edition, const QString& raison = QString());

// Checks, reading only, that the database holds every table and column that the edition's steps
// read, and that it is not this program's own database; raises ERefusImport naming the first
// table or column missing.
void VerifierBaseAncienne(EditionAncienne edition, FbDriver::FbConnection& db);
