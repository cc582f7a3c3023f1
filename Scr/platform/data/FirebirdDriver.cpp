/*
 * Talks to Firebird through its object interface: connections, transactions and prepared
 * statements, with column values exchanged as QVariant. A connection keeps raw pointers to its
 * live statements, so it can let their cursors finish before a commit and release them before it
 * detaches. A statement lays out one input and one output message when it is prepared; parameters
 * are packed into the first and each row is unpacked from the second. It runs in the connection's
 * explicit transaction if there is one, else in the shared read transaction or in one of its own
 * that ends with it. Engine errors are raised as EDBEngineError.
 */
#include "platform/data/FirebirdDriver.h"

#include "platform/data/DbValues.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace Firebird;

namespace FbDriver {

// ---------------------------------------------------------------------------------------------
// Firebird root

namespace {

// Stays empty when no private root was set up: on Windows, when FIREBIRD was already set, when no
// system root was found, or when building one failed.
QString g_rootFolder;
// Set at the start of the first attempt, so a failed set-up is not tried again in this process.
bool g_rootDone = false;

// The system's Firebird 3 root (where Debian and the upstream packages put it).
QString fbSystemRoot() {
    // The order matters: the first folder that passes the test below is taken.
    const char* const candidates[] = {"/usr/lib/x86_64-linux-gnu/firebird/3.0",
                                      "/usr/lib/aarch64-linux-gnu/firebird/3.0",
                                      "/usr/lib/i386-linux-gnu/firebird/3.0",
                                      "/usr/lib/firebird/3.0",
                                      "/usr/lib64/firebird",
                                      "/opt/firebird"};
    for (const char* c : candidates) {
        const QString dir = QString::fromLatin1(c);
        // Both entries must be there, so a leftover folder holding just one of them is passed
        // over. If no candidate passes, the result is empty and ensureRoot() leaves the
        // environment alone.
        if (QFileInfo::exists(dir + QStringLiteral("/plugins")) &&
            QFileInfo::exists(dir + QStringLiteral("/firebird.msg")))
            return dir;
    }
    return {};
}

// This text is also the validity test: fbRootValid() compares the file byte for byte, so changing
// a character here makes existing roots count as stale and be rebuilt.
const char kFbRootConf[] =
    "# Made by Brevalis: the embedded engine shares database files between processes.\n"
    "ServerMode = SuperClassic\n";
const char* const kFbRootLinks[] = {"plugins", "lib", "firebird.msg", "plugins.conf"};
// The character sets' module must lie in the root's own "intl" folder as a file, not behind a
// link (the engine then finds no character set but its built-in ones): the folder holds a hard
// link to it (a copy when the file system has none) and links to the rest.
const char kFbIntl[] = "intl";

// Tells whether the root's own "intl" folder still matches the system's. The two kinds of file are
// tested differently: a module (.so) must be a real file with the system file's size and
// modification time, any other file must resolve to the same canonical path. A system without
// "intl" has nothing to match and passes.
bool fbIntlValid(const QString& dir, const QString& system) {
    const QDir source(system + QLatin1Char('/') + QLatin1String(kFbIntl));
    if (!source.exists())
        return true;
    if (QFileInfo(dir + QLatin1Char('/') + QLatin1String(kFbIntl)).isSymLink())
        return false;
    for (const QFileInfo& f : source.entryInfoList(QDir::Files)) {
        const QFileInfo own(dir + QLatin1Char('/') + QLatin1String(kFbIntl) + QLatin1Char('/') +
                            f.fileName());
        if (!own.exists())
            return false;
        const QFileInfo system(f.canonicalFilePath());
        // The module a system update replaced is made again.
        if (f.suffix() == QLatin1String("so") ? own.isSymLink() || own.size() != system.size() ||
                                                    own.lastModified() != system.lastModified()
                                              : own.canonicalFilePath() != f.canonicalFilePath())
            return false;
    }
    return true;
}

// Fills "intl" inside the folder under construction, in the form fbIntlValid() accepts. Any
// failure returns false, and fbBuildRoot() then gives up the whole temporary folder, so a
// half-filled one is not put in place.
bool fbBuildIntl(const QString& dir, const QString& system) {
    const QDir source(system + QLatin1Char('/') + QLatin1String(kFbIntl));
    if (!source.exists())
        return true;
    const QString own = dir + QLatin1Char('/') + QLatin1String(kFbIntl);
    if (!QDir().mkpath(own))
        return false;
    for (const QFileInfo& f : source.entryInfoList(QDir::Files)) {
        const QString target = f.canonicalFilePath();
        const QString name = own + QLatin1Char('/') + f.fileName();
        if (f.suffix() == QLatin1String("so")) {
#ifndef Q_OS_WIN
            // A hard link shares size and modification time with its target, so it passes
            // fbIntlValid() without more work. It fails across file systems, among other cases,
            // and the code then falls through to the copy.
            if (::link(QFile::encodeName(target).constData(), QFile::encodeName(name).constData()) == 0)
                continue;
#endif
            // A plain copy may carry the time it was made, which fbIntlValid() would take for an
            // outdated module. The system file's time is therefore set on it, and that needs the
            // copy to be open.
            QFile copie(name);
            if (!QFile::copy(target, name) || !copie.open(QIODevice::ReadWrite) ||
                !copie.setFileTime(QFileInfo(target).lastModified(), QFileDevice::FileModificationTime))
                return false;
        } else if (!QFile::link(target, name)) {
            return false;
        }
    }
    return true;
}

// A root is valid when its configuration is the expected text, each link resolves to the same file
// as the system's entry, and "intl" matches. Entries the system does not have are not required,
// for example a missing plugins.conf.
bool fbRootValid(const QString& dir, const QString& system) {
    QFile conf(dir + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly) || conf.readAll() != QByteArray(kFbRootConf))
        return false;
    for (const char* name : kFbRootLinks) {
        const QFileInfo link(dir + QLatin1Char('/') + QLatin1String(name));
        const QFileInfo target(system + QLatin1Char('/') + QLatin1String(name));
        if (target.exists() && (!link.exists() || link.canonicalFilePath() != target.canonicalFilePath()))
            return false;
    }
    return fbIntlValid(dir, system);
}

// Builds the root in a fresh folder beside its final place and renames it there in one step,
// so that a process starting at the same time sees either no root or a complete one.
bool fbBuildRoot(const QString& dir, const QString& system) {
    // The temporary folder is made in the same parent as the final one, because a rename is a
    // single step only within one file system.
    const QString parent = QFileInfo(dir).absolutePath();
    QDir().mkpath(parent);
    QTemporaryDir tmp(parent + QStringLiteral("/.fbroot-XXXXXX"));
    if (!tmp.isValid())
        return false;
    QFile conf(tmp.path() + QStringLiteral("/firebird.conf"));
    // The size of the array counts its closing zero byte, hence the minus one: a short write is
    // treated as a failure.
    if (!conf.open(QIODevice::WriteOnly) || conf.write(kFbRootConf) != qint64(sizeof kFbRootConf - 1))
        return false;
    conf.close();
    for (const char* name : kFbRootLinks) {
        const QString target = system + QLatin1Char('/') + QLatin1String(name);
        // Links point to the canonical path, so they do not depend on intermediate links in the
        // system's folder.
        if (QFileInfo::exists(target) && !QFile::link(QFileInfo(target).canonicalFilePath(),
                                                      tmp.path() + QLatin1Char('/') + QLatin1String(name)))
            return false;
    }
    if (!fbBuildIntl(tmp.path(), system))
        return false;
    // A rename onto a folder that is not empty fails, which is how an existing root is noticed.
    // Several tries are allowed because another process may put its own root in place between the
    // moment the stale one is moved aside and the next rename.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (std::rename(QFile::encodeName(tmp.path()).constData(), QFile::encodeName(dir).constData()) == 0) {
            // The folder now lives under its final name, so the temporary object must no longer
            // try to remove it.
            tmp.setAutoRemove(false);
            return true;
        }
        // Any other error, such as a missing permission, would not go away by moving the old root
        // aside.
        if (errno != ENOTEMPTY && errno != EEXIST)
            return false;
        if (fbRootValid(dir, system))
            return true; // another process made it first
        // A stale root (another Firebird version): move it aside, then try again.
        const QString aside =
            dir + QStringLiteral(".old-") + QString::number(QCoreApplication::applicationPid());
        // The process number in the name keeps two processes from choosing the same place for the
        // folder they move aside. The rename comes first so that the final name is free at once,
        // while the slower removal works on the renamed folder.
        if (std::rename(QFile::encodeName(dir).constData(), QFile::encodeName(aside).constData()) == 0)
            QDir(aside).removeRecursively();
    }
    return fbRootValid(dir, system);
}

} // namespace

// Points the FIREBIRD variable at a private root whose configuration lets several processes share
// a database file. It has to run before the client library is first used, which fbMaster() sees to
// by calling it first. Each early return leaves the variable as it was.
void ensureRoot() {
    if (g_rootDone)
        return;
    g_rootDone = true;
#ifndef Q_OS_WIN
    // A root chosen from outside wins. rootFolder() then stays empty, although the variable is
    // set.
    if (!qEnvironmentVariableIsEmpty("FIREBIRD"))
        return;
    const QString system = fbSystemRoot();
    if (system.isEmpty())
        return; // no embedded engine here: only servers can be reached
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (base.isEmpty())
        base = QDir::tempPath();
    // The folder's name changes with its layout, so that a program of an earlier layout running
    // meanwhile keeps the root it uses.
    const QString dir = base + QStringLiteral("/Brevalis-AE/firebird-3.0-v2");
    if (!fbRootValid(dir, system) && !fbBuildRoot(dir, system))
        return; // the stock root still serves one process at a time
    g_rootFolder = dir;
    qputenv("FIREBIRD", QFile::encodeName(dir));
#endif
}

QString rootFolder() {
    return g_rootFolder;
}

namespace {
// A static inside a function is built at its first use, so a hook can be set even while other
// global objects are still being initialised.
std::function<void()>& fbEngineStartedHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

// Replaces the previous hook; an empty function removes it.
void setEngineStartedHook(std::function<void()> hook) {
    fbEngineStartedHook() = std::move(hook);
}

// Called by attach() and create() right after the engine call and before its status is checked, so
// the hook also runs when the connection failed.
void engineStarted() {
    if (const auto& hook = fbEngineStartedHook())
        hook();
}

// Decides by the first colon whether a database string names a host. "srv:/data/a.fdb" has it at
// index 3 and is remote; "C:\data\a.fdb" has it at index 1 after a letter and is local, as is a
// path without a colon or with one at index 0. FbDpb relies on this to decide whether a password
// is sent.
bool isRemote(const QString& database) {
    const int colon = database.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return false;
    // "C:\..." or "C:/...": a drive letter, not a host.
    if (colon == 1 && database.at(0).isLetter())
        return false;
    return colon > 0;
}

// ---------------------------------------------------------------------------------------------
// Status and errors

namespace {

// Entry point to the client library, fetched once. ensureRoot() must stay ahead of the static's
// initialisation: the library takes its root from the environment, and setting the variable
// afterwards would be too late.
IMaster* fbMaster() {
    ensureRoot();
    static IMaster* master = fb_get_master_interface();
    return master;
}

IUtil* fbUtil() {
    return fbMaster()->getUtilInterface();
}

// One status object, disposed of at the end of the scope.
class FbStatus {
public:
    // The wrapper is built from status_, which works because status_ is declared before it;
    // swapping the two members would hand it an uninitialised pointer.
    FbStatus() : status_(fbMaster()->getStatus()), wrapper_(status_) {}
    ~FbStatus() { status_->dispose(); }
    FbStatus(const FbStatus&) = delete;
    FbStatus& operator=(const FbStatus&) = delete;
    // Overloaded so that "&status" can be passed straight to the Firebird calls. The address of an
    // FbStatus itself can therefore not be taken with a plain "&".
    CheckStatusWrapper* operator&() { return &wrapper_; }
    bool failed() const { return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0; }
    void reset() { wrapper_.init(); }
    // Raises EDBEngineError when the last call failed.
    void check() {
        if (failed())
            raise();
    }
    [[noreturn]] void raise();

private:
    IStatus* status_;
    CheckStatusWrapper wrapper_;
};

// Turns the status vector into an EDBEngineError. The vector is a list of tagged entries closed by
// isc_arg_end, and the loop collects the engine codes from it: for {isc_arg_gds, code,
// isc_arg_string, pointer, isc_arg_end} it keeps the one code and steps over the pointer.
// classify() and the tests beside it work from these codes.
void FbStatus::raise() {
    const intptr_t* vector = wrapper_.getErrors();
    QList<long> codes;
    for (const intptr_t* p = vector; *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        switch (kind) {
        case isc_arg_gds:
            codes.append(long(*p++));
            break;
        // A counted string takes two values, its length and its pointer. Stepping over one would
        // make the pointer be read as the next tag.
        case isc_arg_cstring:
            p += 2;
            break;
        default: // string, number, interpreted, sql state, …: one value
            ++p;
            break;
        }
    }
    char text[4096];
    text[0] = '\0';
    fbUtil()->formatStatus(text, sizeof text, &wrapper_);
    const int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
    const QString message = QString::fromUtf8(text).trimmed();
    // The codes, the SQL code and the message are taken before this, since the reset clears the
    // vector they come from. The reset is needed because a status can outlive the exception, as
    // the one kept for fetch() does.
    wrapper_.init();
    throw EDBEngineError(message, sqlCode, codes);
}

// Releases an interface whose closing call failed (on success the closing call releases it).
template <class T> void fbReleaseAfterFailure(T* iface, FbStatus& status) {
    if (status.failed())
        iface->release();
}

} // namespace

namespace {
// Names are held in upper case: setWritingRoutines() stores them so, and fbNamesWriter() converts
// each word before looking it up.
QSet<QString>& fbWritingRoutines() {
    static QSet<QString> names;
    return names;
}

// Whether the text names one of the routines that write: any word of it, literals included.
bool fbNamesWriter(const QString& sql) {
    const QSet<QString>& names = fbWritingRoutines();
    if (names.isEmpty())
        return false;
    const auto mot = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        if (!mot(sql.at(i))) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && mot(sql.at(j)))
            ++j;
        if (names.contains(sql.mid(i, j - i).toUpper()))
            return true;
        i = j;
    }
    return false;
}
} // namespace

// Replaces the whole list. A statement looks at it once, when it is prepared, so statements that
// already exist keep the answer they got.
void setWritingRoutines(const QStringList& names) {
    QSet<QString>& set = fbWritingRoutines();
    set.clear();
    for (const QString& name : names)
        set.insert(name.toUpper());
}

// One matching code anywhere in the error is enough, whatever its place among the others.
bool connectionLost(const EDBEngineError& error) {
    for (const long code : {isc_shutdown, isc_att_shutdown, isc_shutinprog, isc_network_error,
                            isc_lost_db_connection, isc_net_read_err, isc_net_write_err})
        if (error.hasGdsCode(code))
            return true;
    return false;
}

bool refusedInReadOnly(const EDBEngineError& error) {
    return error.hasGdsCode(isc_read_only_trans);
}

bool loginRefused(const EDBEngineError& error) {
    return error.hasGdsCode(isc_login);
}

// A network error counts here and in connectionLost() too, so the two answers do not exclude each
// other: the caller has to know whether it was connecting or already connected.
bool serverUnreachable(const EDBEngineError& error) {
    return error.hasGdsCode(isc_network_error) || error.hasGdsCode(isc_net_connect_err);
}

// Extracts the text of an exception raised in the database. The message has one line per level,
// later lines starting with "-": from "exception 3", "-STOCK_LOW", "-Not enough stock" it returns
// "Not enough stock". A message in another shape gives no text, and of a text of several lines the
// first is returned.
std::optional<QString> exceptionText(const EDBEngineError& error) {
    if (classify(error) != FbErrorKind::Exception)
        return std::nullopt;
    const QStringList lignes = error.message().split(QLatin1Char('\n'));
    if (lignes.size() < 3 || !lignes.at(2).startsWith(QLatin1Char('-')))
        return std::nullopt;
    const QString texte = lignes.at(2).mid(1).trimmed();
    if (texte.isEmpty())
        return std::nullopt;
    return texte;
}

// Reduces an error to the kind a caller reacts to. The engine codes are walked in the order
// reported and the first known one decides; the SQL code is coarser and serves just when none of
// them is known.
FbErrorKind classify(const EDBEngineError& error) {
    for (long code : error.gdsCodes()) {
        switch (code) {
        case isc_unique_key_violation:
        case isc_no_dup:
            return FbErrorKind::DuplicateKey;
        case isc_lock_conflict:
        case isc_update_conflict:
        case isc_deadlock:
        case isc_lock_timeout:
        case isc_concurrent_transaction:
            return FbErrorKind::LockConflict;
        case isc_except:
        case isc_except2:
            return FbErrorKind::Exception;
        case isc_check_constraint:
            return FbErrorKind::Check;
        default:
            break;
        }
    }
    switch (error.sqlCode()) {
    case -803:
        return FbErrorKind::DuplicateKey;
    case -913:
        return FbErrorKind::LockConflict;
    case -836:
        return FbErrorKind::Exception;
    case -297:
        return FbErrorKind::Check;
    default:
        return FbErrorKind::Other;
    }
}

// ---------------------------------------------------------------------------------------------
// Parameters

namespace {

// When a literal, a quoted name or a comment starts at i, the index just past it; else -1.
int fbSkipSpan(const QString& text, int i) {
    const int n = int(text.size());
    const QChar c = text.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1; // doubled quotes stay inside
        while (j < n && !(text.at(j) == c && !(j + 1 < n && text.at(j + 1) == c)))
            j += text.at(j) == c ? 2 : 1;
        return std::min(j + 1, n);
    }
    if (c == QLatin1Char('-') && i + 1 < n && text.at(i + 1) == QLatin1Char('-')) {
        // The line break itself is not part of the span, so it is copied as ordinary text and
        // still ends the comment.
        const int j = int(text.indexOf(QLatin1Char('\n'), i));
        return j < 0 ? n : j;
    }
    if (c == QLatin1Char('/') && i + 1 < n && text.at(i + 1) == QLatin1Char('*')) {
        const int j = int(text.indexOf(QStringLiteral("*/"), i + 2));
        return j < 0 ? n : j + 2;
    }
    return -1;
}

} // namespace

// Replaces each ":name" with "?" and appends the name for that position, repeats included: "a = :x
// or b = :y or c = :x" becomes "a = ? or b = ? or c = ?" with x, y, x. The statement's constructor
// then folds repeats into one value. A colon not followed by a letter or "_" is copied as it is.
QString parseParams(const QString& sql, QStringList* positionNames) {
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    auto identStart = [](QChar c) { return c.isLetter() || c == QLatin1Char('_'); };
    auto identPart = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    };
    int i = 0;
    while (i < n) {
        const int skip = fbSkipSpan(sql, i);
        if (skip >= 0) {
            out += QStringView(sql).mid(i, skip - i);
            i = skip;
        } else if (sql.at(i) == QLatin1Char(':') && i + 1 < n && identStart(sql.at(i + 1))) {
            int j = i + 1;
            while (j < n && identPart(sql.at(j)))
                ++j;
            positionNames->append(sql.mid(i + 1, j - i - 1));
            out += QLatin1Char('?');
            i = j;
        } else {
            out += sql.at(i++);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Connection

namespace {

// Read committed with record versions: a reader gets the last committed version of a row rather
// than stopping at a pending change. With no waiting, a conflicting write fails at once, and
// classify() reports it as LockConflict.
const unsigned char kFbTpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                isc_tpb_nowait};
// The connection's read transaction: the engine starts a read-only read-committed transaction
// as already committed, so it holds back no garbage collection however long it stays open.
const unsigned char kFbReadTpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                    isc_tpb_rec_version, isc_tpb_nowait};

// The path is converted to UTF-8, and callers use the result's c_str() within the same expression,
// since the string is a temporary.
std::string fbLocation(const ConnectParams& params) {
    return params.database.toUtf8().toStdString();
}

// The parameter block of an attachment or a creation.
class FbDpb {
public:
    // A page size of 0 means attaching: the entries that shape a new database, its page size and
    // character set, are then left out. A negative forcedWrites leaves the database's own setting
    // alone.
    FbDpb(const ConnectParams& params, int pageSize) {
        FbStatus status;
        builder_ = fbUtil()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
        status.check();
        builder_->insertString(&status, isc_dpb_user_name, params.user.toUtf8().constData());
        // The password goes along only when the database string names a host; a local file is
        // opened with the user name alone.
        if (isRemote(params.database) && !params.password.isEmpty())
            builder_->insertString(&status, isc_dpb_password, params.password.toUtf8().constData());
        builder_->insertString(&status, isc_dpb_lc_ctype, "UTF8");
        builder_->insertInt(&status, isc_dpb_sql_dialect, 3);
        if (params.forcedWrites >= 0)
            builder_->insertInt(&status, isc_dpb_force_write, params.forcedWrites);
        if (pageSize > 0) {
            builder_->insertInt(&status, isc_dpb_page_size, pageSize);
            builder_->insertString(&status, isc_dpb_set_db_charset, "UTF8");
        }
        // The destructor does not run for an object whose constructor throws, so the builder has
        // to be disposed of here.
        if (status.failed()) {
            builder_->dispose();
            status.raise();
        }
    }
    ~FbDpb() { builder_->dispose(); }
    FbDpb(const FbDpb&) = delete;
    FbDpb& operator=(const FbDpb&) = delete;
    unsigned length() {
        FbStatus status;
        return builder_->getBufferLength(&status);
    }
    const unsigned char* buffer() {
        FbStatus status;
        return builder_->getBuffer(&status);
    }

private:
    IXpbBuilder* builder_ = nullptr;
};

} // namespace

// Opens an existing database. The parameter block must outlive the engine call, which reads its
// buffer. The connection object is made after the check, so a failed attachment leaves nothing to
// undo.
std::unique_ptr<FbConnection> FbConnection::attach(const ConnectParams& params) {
    FbDpb dpb(params, 0);
    FbStatus status;
    IProvider* provider = fbMaster()->getDispatcher();
    IAttachment* att =
        provider->attachDatabase(&status, fbLocation(params).c_str(), dpb.length(), dpb.buffer());
    // Released before the status is checked, because the check may throw and the provider would
    // then be leaked.
    provider->release();
    engineStarted();
    status.check();
    std::unique_ptr<FbConnection> c(new FbConnection);
    c->database_ = params.database;
    c->noneAsWindows1252_ = params.noneAsWindows1252;
    c->attachment_ = att;
    return c;
}

std::unique_ptr<FbConnection> FbConnection::create(const ConnectParams& params, int pageSize) {
    // A size of zero or less is replaced here, so the block is always built in its creation form,
    // with page size and character set.
    FbDpb dpb(params, pageSize > 0 ? pageSize : 16384);
    FbStatus status;
    IProvider* provider = fbMaster()->getDispatcher();
    IAttachment* att =
        provider->createDatabase(&status, fbLocation(params).c_str(), dpb.length(), dpb.buffer());
    provider->release();
    engineStarted();
    status.check();
    std::unique_ptr<FbConnection> c(new FbConnection);
    c->database_ = params.database;
    c->attachment_ = att;
    return c;
}

// Closes the engine for the whole process. The result tells whether it went well, as nothing is
// raised for a failed shutdown; a negative delay is taken as 0.
bool shutdownEngine(int timeoutMs) {
    // The engine rolls back what is still open and detaches, as at the end of a run; the handles
    // the program still holds are not used again.
    FbStatus status;
    IProvider* provider = fbMaster()->getDispatcher();
    provider->shutdown(&status, unsigned(std::max(timeoutMs, 0)), fb_shutrsn_app_stopped);
    provider->release();
    return !status.failed();
}

FbConnection::~FbConnection() {
    try {
        detach(false); // too late for readers: whatever they hold stays as it is
    } catch (const EDatabaseError&) {
        // A failed detach leaves nothing to release: detach() already let the handles go.
    }
}

void FbConnection::close() {
    detach(true);
}

// Gives the reader of each open cursor the chance to fetch what remains before its transaction
// ends. With "all" false, just the cursors of the explicit transaction are concerned, since those
// on other transactions survive its end. Without firstError the first failure is raised at once;
// with it, the remaining cursors are still served and the first failure is handed back.
void FbConnection::readRestOfCursors(bool all, std::exception_ptr* firstError) {
    // A reader may prepare or free statements while it reads: go over a copy, skipping those gone.
    for (FbStatement* s : std::vector<FbStatement*>(statements_)) {
        // The pointer may belong to a statement destroyed by an earlier reader; it is looked up in
        // the live list before anything in it is touched.
        if (std::find(statements_.begin(), statements_.end(), s) == statements_.end())
            continue;
        if (!s->cursor_ || (!all && s->cursorTransaction_ != transaction_))
            continue;
        if (!firstError) {
            s->readRest();
            continue;
        }
        try {
            s->readRest();
        } catch (...) {
            if (!*firstError)
                *firstError = std::current_exception();
        }
    }
}

// Order matters here: readers first, while their cursors are open, then statements, then
// transactions, and the attachment last. Pending work of the explicit transaction is rolled back.
// Once detached, a second call returns at once, so a close() followed by the destructor is
// harmless.
void FbConnection::detach(bool readRest) {
    if (!attachment_)
        return;
    std::exception_ptr unread;
    if (readRest)
        readRestOfCursors(true, &unread);
    // Goes over a copy because release() calls forget(), which removes the statement from this
    // very list.
    for (FbStatement* s : std::vector<FbStatement*>(statements_))
        s->release();
    if (transaction_) {
        FbStatus status;
        transaction_->rollback(&status);
        fbReleaseAfterFailure(transaction_, status);
        transaction_ = nullptr;
    }
    endReadTransaction();
    FbStatus status;
    IAttachment* att = attachment_;
    // Cleared before the call, so that even a failed detach leaves the connection closed.
    attachment_ = nullptr;
    att->detach(&status);
    if (status.failed()) {
        att->release();
        status.raise();
    }
    if (unread)
        std::rethrow_exception(unread);
}

// Same dismantling as detach(), except that readers are not asked for their rest: their data is
// about to go. Statements and transactions are already gone when the drop is refused, so after a
// failure new statements have to be prepared.
void FbConnection::dropDatabase() {
    if (!attachment_)
        throw EDatabaseError(QStringLiteral("La base de données n'est pas ouverte"));
    for (FbStatement* s : std::vector<FbStatement*>(statements_))
        s->release();
    if (transaction_) {
        FbStatus status;
        transaction_->rollback(&status);
        fbReleaseAfterFailure(transaction_, status);
        transaction_ = nullptr;
    }
    endReadTransaction();
    FbStatus status;
    attachment_->dropDatabase(&status);
    status.check(); // on failure the attachment stays usable
    attachment_ = nullptr;
}

// Starts a transaction without recording it as the current one: startTransaction(),
// readTransaction() and useTransaction() each keep the pointer in their own place and end it from
// there. The counters move only after the check, so they count successful starts.
ITransaction* FbConnection::beginTransaction(bool readOnly) {
    if (!attachment_)
        throw EDatabaseError(QStringLiteral("La base de données n'est pas ouverte"));
    FbStatus status;
    ITransaction* tra = readOnly ? attachment_->startTransaction(&status, sizeof kFbReadTpb, kFbReadTpb)
                                 : attachment_->startTransaction(&status, sizeof kFbTpb, kFbTpb);
    status.check();
    ++(readOnly ? readOnlyStarted_ : readWriteStarted_);
    return tra;
}

// Started at first need and shared by the statements that run or are prepared outside an explicit
// transaction. It stays open until the connection is detached or dropped; being read committed, it
// still sees what others commit meanwhile.
ITransaction* FbConnection::readTransaction() {
    if (!readTransaction_)
        readTransaction_ = beginTransaction(true);
    return readTransaction_;
}

void FbConnection::endReadTransaction() {
    if (!readTransaction_)
        return;
    // It wrote nothing: its end only lets the engine forget it.
    FbStatus status;
    // The member is emptied before the commit, so a failing commit does not leave a dead pointer
    // behind.
    ITransaction* tra = std::exchange(readTransaction_, nullptr);
    tra->commit(&status);
    fbReleaseAfterFailure(tra, status);
}

void FbConnection::startTransaction() {
    if (transaction_)
        throw EDatabaseError(QStringLiteral("Une transaction est déjà en cours"));
    transaction_ = beginTransaction();
}

void FbConnection::commit() {
    if (!transaction_)
        throw EDatabaseError(QStringLiteral("Aucune transaction en cours"));
    // A reader that cannot read its rest stops the commit: the transaction stays open.
    readRestOfCursors(false);
    FbStatus status;
    transaction_->commit(&status);
    status.check(); // a failed commit keeps the transaction open, for a rollback
    transaction_ = nullptr;
    // Definitions changed inside the transaction were counted when they ran; the count moves again
    // now that they are committed. Clearing the flag in the same step keeps the next transaction
    // from counting them again.
    if (std::exchange(definitionsEnTransaction_, false))
        ++definitions_;
}

// Unlike commit(), this leaves no current transaction whatever happens: the member is cleared
// before the engine is called. If both the engine and a reader fail, the engine's error is the one
// raised.
void FbConnection::rollback() {
    if (!transaction_)
        throw EDatabaseError(QStringLiteral("Aucune transaction en cours"));
    // The rollback happens whatever a reader meets; its failure is raised after it.
    std::exception_ptr unread;
    readRestOfCursors(false, &unread);
    FbStatus status;
    ITransaction* tra = transaction_;
    transaction_ = nullptr;
    // Undoing definitions changes them as well, so the counter moves here just as it does on
    // commit.
    if (std::exchange(definitionsEnTransaction_, false))
        ++definitions_;
    tra->rollback(&status);
    if (status.failed()) {
        tra->release();
        status.raise();
    }
    if (unread)
        std::rethrow_exception(unread);
}

std::unique_ptr<FbStatement> FbConnection::prepare(const QString& sql, bool paramCheck) {
    return std::unique_ptr<FbStatement>(new FbStatement(this, sql, paramCheck));
}

// Runs the text without looking for parameters, so that the ":name" variables in a procedure's
// body reach the engine unchanged. A statement with a cursor is opened and closed without reading
// a row, and gives 0.
int FbConnection::executeSql(const QString& sql) {
    FbStatement s(this, sql, false);
    return s.hasCursor() ? (s.open(), s.close(), 0) : s.execute();
}

void FbConnection::forget(FbStatement* statement) {
    statements_.erase(std::remove(statements_.begin(), statements_.end(), statement), statements_.end());
}

// ---------------------------------------------------------------------------------------------
// Scripts

QStringList FbConnection::splitScript(const QString& script) {
    // Walks the text once, gathering characters until the current terminator appears outside
    // literals, quoted names and comments. Under "SET TERM ^ ;" the semicolons of a procedure's
    // body are plain text and "^" ends the statement, until "SET TERM ; ^" restores them.
    // Statements are returned trimmed, with their comments.
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const int n = int(script.size());
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Commands meant for a script tool, which are dropped from the result. With COMMIT among them,
    // a script does not end the transaction it is run in.
    static const QRegularExpression ignored(
        QStringLiteral(
            "^\\s*(SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL)\\b.*|COMMIT(\\s+WORK)?|CONNECT\\b.*)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    auto flush = [&]() {
        const QString stmt = current.trimmed();
        current.clear();
        // Comments are dropped to recognise the script's own commands and empty statements.
        static const QRegularExpression comments(QStringLiteral("--[^\\n]*|/\\*.*?\\*/"),
                                                 QRegularExpression::DotMatchesEverythingOption);
        // The bare form serves for recognition alone. The removal does not know about literals and
        // could cut into one that contains "--", so it is the untouched text that gets appended.
        const QString bare = QString(stmt).remove(comments).trimmed();
        if (bare.isEmpty())
            return;
        const auto m = setTerm.match(bare);
        if (m.hasMatch()) {
            // "SET TERM ^ ;" ends with the old terminator; the new one is its first word.
            term = m.captured(1);
            return;
        }
        if (ignored.match(bare).hasMatch())
            return;
        out.append(stmt);
    };
    int i = 0;
    while (i < n) {
        const int skip = fbSkipSpan(script, i);
        if (skip >= 0) {
            current += QStringView(script).mid(i, skip - i);
            i = skip;
        } else if (QStringView(script).mid(i).startsWith(term)) {
            flush();
            i += int(term.size());
        } else {
            current += script.at(i++);
        }
    }
    // The last statement may lack a terminator; an empty remainder is dropped by flush() itself.
    flush();
    return out;
}

// The whole script is split before anything runs. A failing statement stops the rest by its
// exception, and this function does not undo those before it.
void FbConnection::executeScript(const QString& script) {
    for (const QString& stmt : splitScript(script))
        executeSql(stmt);
}

// ---------------------------------------------------------------------------------------------
// Statements

namespace {

// How a column of the output message is read.
enum class FbKind {
    Varying,
    Text,
    Short,
    Long,
    Int64,
    Float,
    Double,
    Timestamp,
    Date,
    Time,
    Boolean,
    TextBlob,
    Blob,
    Null
};

// Where one column or parameter lies in the message buffer and how to read it: offsets and length
// are in bytes, as the engine's metadata gives them. The same description serves fillInput() and
// readRow().
struct FbSlot {
    FbKind kind;
    unsigned offset, nullOffset, length;
    int scale;
    double divisor; // 10^-scale for scaled integers
    unsigned charSet;
};

// Expects the type code with its lowest bit already cleared, as fbSlots() does, since that bit
// just tells that the column may be null. An unsupported type raises here, so it shows when the
// statement is prepared and not at the first row.
FbKind fbKind(unsigned type, int subType, int scale) {
    switch (type) {
    case SQL_VARYING:
        return FbKind::Varying;
    case SQL_TEXT:
        return FbKind::Text;
    case SQL_SHORT:
        return FbKind::Short;
    case SQL_LONG:
        return FbKind::Long;
    case SQL_INT64:
        return FbKind::Int64;
    case SQL_FLOAT:
        return FbKind::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FbKind::Double;
    case SQL_TIMESTAMP:
        return FbKind::Timestamp;
    case SQL_TYPE_DATE:
        return FbKind::Date;
    case SQL_TYPE_TIME:
        return FbKind::Time;
    case SQL_BOOLEAN:
        return FbKind::Boolean;
    case SQL_BLOB:
        return subType == 1 ? FbKind::TextBlob : FbKind::Blob;
    case SQL_NULL:
        return FbKind::Null;
    default:
        break;
    }
    (void)scale;
    throw EDatabaseError(QStringLiteral("Type de colonne non pris en charge (%1)").arg(type));
}

// An integer with a negative scale is a decimal number in storage, such as NUMERIC(9,2), so it is
// declared as a float field. readRow() makes the same distinction on the scale; the two must
// agree, or a field would get values of another type than the one it declares.
TFieldType fbFieldType(FbKind kind, int scale) {
    switch (kind) {
    case FbKind::Varying:
    case FbKind::Text:
        return TFieldType::ftString;
    case FbKind::Short:
        return scale < 0 ? TFieldType::ftFloat : TFieldType::ftSmallint;
    case FbKind::Long:
        return scale < 0 ? TFieldType::ftFloat : TFieldType::ftInteger;
    case FbKind::Int64:
        return scale < 0 ? TFieldType::ftFloat : TFieldType::ftLargeint;
    case FbKind::Float:
    case FbKind::Double:
        return TFieldType::ftFloat;
    case FbKind::Timestamp:
        return TFieldType::ftDateTime;
    case FbKind::Date:
        return TFieldType::ftDate;
    case FbKind::Time:
        return TFieldType::ftTime;
    case FbKind::Boolean:
        return TFieldType::ftBoolean;
    case FbKind::TextBlob:
        return TFieldType::ftMemo;
    case FbKind::Blob:
        return TFieldType::ftBlob;
    case FbKind::Null:
        return TFieldType::ftUnknown;
    }
    return TFieldType::ftUnknown;
}

// Bytes per character of a character set: UTF8 4, UNICODE_FSS 3, single-byte sets 1.
int fbBytesPerChar(unsigned charSet) {
    // The low byte names the character set; the rest of the number carries the collation and must
    // not take part in the comparison.
    switch (charSet & 0xFF) {
    case 4:
        return 4; // UTF8
    case 3:
        return 3; // UNICODE_FSS
    default:
        return 1;
    }
}

// The characters 0x80 to 0x9F of Windows-1252 (the others are those of Latin-1); the five
// bytes it leaves undefined keep their own code, as the system's converter does.
const char16_t kFbWindows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// A text as the engine sent it: UTF-8, or the stored bytes of a NONE text (charSet 0), read as
// Windows-1252 when the connection asks for it.
QString fbText(const char* p, qsizetype len, unsigned charSet, bool noneAsWindows1252) {
    if (!noneAsWindows1252 || (charSet & 0xFF) != 0)
        return QString::fromUtf8(p, len);
    QString out(len, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < len; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        d[i] = QChar(b >= 0x80 && b < 0xA0 ? kFbWindows1252[b - 0x80] : char16_t(b));
    }
    return out;
}

// Describes each item of a message, in its order. A null metadata pointer gives an empty list.
std::vector<FbSlot> fbSlots(IMessageMetadata* meta) {
    FbStatus status;
    std::vector<FbSlot> result;
    const unsigned n = meta ? meta->getCount(&status) : 0;
    status.check();
    result.reserve(n);
    for (unsigned i = 0; i < n; ++i) {
        FbSlot s{};
        const unsigned type = meta->getType(&status, i) & ~1u;
        const int subType = meta->getSubType(&status, i);
        s.scale = meta->getScale(&status, i);
        s.offset = meta->getOffset(&status, i);
        s.nullOffset = meta->getNullOffset(&status, i);
        s.length = meta->getLength(&status, i);
        s.charSet = meta->getCharSet(&status, i);
        status.check();
        s.kind = fbKind(type, subType, s.scale);
        // For a scale of -2 this is 100: a stored 1234 is read as 12.34, and 12.34 is multiplied
        // back to 1234 on the way in. For a scale of 0 it is 1, the value fbToInteger() tests for
        // its exact path.
        s.divisor = std::pow(10.0, -s.scale);
        result.push_back(s);
    }
    return result;
}

constexpr int kFbJulianOffset = 2400001; // ISC dates count days from 17 November 1858

// Day 0 is 17 November 1858, so adding the offset gives the Julian day Qt expects; 1 is the 18th.
// fbIscDate() is the exact inverse.
inline QDate fbDate(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kFbJulianOffset);
}
// The engine counts tenths of a millisecond and QTime whole ones, so the last digit is cut:
// 432000005 becomes 43200000 ms, which is noon.
inline QTime fbTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}
inline ISC_DATE fbIscDate(const QDate& d) {
    return ISC_DATE(d.toJulianDay() - kFbJulianOffset);
}
inline ISC_TIME fbIscTime(const QTime& t) {
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

// Reads a whole blob.
QByteArray fbReadBlob(IAttachment* att, ITransaction* tra, ISC_QUAD id) {
    FbStatus status;
    IBlob* blob = att->openBlob(&status, tra, &id, 0, nullptr);
    status.check();
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(&status, sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means that the segment is longer than the chunk and goes on at the next
        // call. The bytes received are valid in both cases, so segment borders do not show in the
        // result.
        if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT) {
            data.append(chunk, int(got));
            continue;
        }
        if (rc == IStatus::RESULT_NO_DATA)
            break;
        // Error: let the blob go, then raise.
        FbStatus closing;
        blob->cancel(&closing);
        fbReleaseAfterFailure(blob, closing);
        status.raise();
    }
    blob->close(&status);
    fbReleaseAfterFailure(blob, status);
    status.check();
    return data;
}

// Creates a blob in the given transaction and returns its identifier. The data goes out in pieces
// of at most 32768 bytes: 70000 bytes make 32768, 32768 and 4464. Empty data gives an empty blob,
// which is not the same as NULL.
ISC_QUAD fbWriteBlob(IAttachment* att, ITransaction* tra, const QByteArray& data) {
    FbStatus status;
    ISC_QUAD id{};
    IBlob* blob = att->createBlob(&status, tra, &id, 0, nullptr);
    status.check();
    for (qsizetype pos = 0; pos < data.size() && !status.failed(); pos += 32768) {
        const unsigned len = unsigned(std::min<qsizetype>(32768, data.size() - pos));
        blob->putSegment(&status, len, data.constData() + pos);
    }
    if (status.failed()) {
        FbStatus closing;
        blob->cancel(&closing);
        fbReleaseAfterFailure(blob, closing);
        status.raise();
    }
    blob->close(&status);
    fbReleaseAfterFailure(blob, status);
    status.check();
    return id;
}

[[noreturn]] void fbBadValue(const QString& name, const QVariant& value) {
    throw EDatabaseError(
        QStringLiteral("Valeur incorrecte pour le paramètre %1 : %2").arg(name, value.toString()));
}

// Brings a value to the integer the engine stores, multiplied by the scale factor and rounded:
// 12.34 with a factor of 100 gives 1234. Text is accepted if it reads as a number. The caller
// still has to check the range of a narrower column.
qint64 fbToInteger(const QString& name, const QVariant& v, double scaleFactor) {
    bool ok = true;
    double d;
    switch (v.typeId()) {
    case QMetaType::Bool:
        d = v.toBool() ? 1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        // An unscaled integer skips the detour through double, which cannot hold each integer
        // beyond 2^53 exactly.
        if (scaleFactor == 1.0)
            return v.toLongLong();
        d = double(v.toLongLong());
        break;
    default:
        d = v.toDouble(&ok);
        break;
    }
    if (!ok || !std::isfinite(d))
        fbBadValue(name, v);
    const double scaled = std::round(d * scaleFactor);
    // The bound lies a little below 2^63, about 9.22e18, because converting a double outside the
    // range of qint64 is undefined.
    if (scaled >= 9.2e18 || scaled <= -9.2e18)
        fbBadValue(name, v);
    return qint64(scaled);
}

} // namespace

// What a prepared statement reuses from run to run. The output buffer is overwritten by each
// fetch, so readRow() has to copy values out of it. The fetch status is kept here so that a new
// one is not made for each row.
struct FbStatement::Buffers {
    std::vector<FbSlot> in, out;
    std::unique_ptr<unsigned char[]> inBuf, outBuf;
    unsigned inLength = 0, outLength = 0;
    std::unique_ptr<FbStatus> fetchStatus;
};

// Prepares the statement, describes its parameters and columns, and registers it with the
// connection. Until the registration a failure leaves nothing to free; after it, the handler below
// must do so, as the destructor does not run for a constructor that throws.
FbStatement::FbStatement(FbConnection* connection, const QString& sql, bool paramCheck)
    : connection_(connection), sql_(sql), buffers_(std::make_unique<Buffers>()) {
    if (!connection_->attachment_)
        throw EDatabaseError(QStringLiteral("La base de données n'est pas ouverte"));
    QString text = sql;
    if (paramCheck) {
        QStringList positions;
        text = parseParams(sql, &positions);
        for (const QString& p : positions) {
            int idx = -1;
            // Names are compared without case and share one value: ":a, :B, :A" gives the names a
            // and B and the positions 0, 1, 0.
            for (int k = 0; k < names_.size(); ++k)
                if (names_[k].compare(p, Qt::CaseInsensitive) == 0)
                    idx = k;
            if (idx < 0) {
                idx = int(names_.size());
                names_.append(p);
            }
            positionName_.push_back(idx);
        }
        values_.resize(names_.size());
    }
    // A plain search of the text; useTransaction() uses it to give reads of the monitoring tables
    // a fresh transaction.
    monitoring_ = sql.contains(QLatin1String("MON$"), Qt::CaseInsensitive);
    namesWriter_ = fbNamesWriter(sql);
    const QByteArray utf8 = text.toUtf8();
    FbStatus status;
    // A statement is prepared inside a transaction; outside the explicit one, the read transaction.
    ITransaction* tra =
        connection_->transaction_ ? connection_->transaction_ : connection_->readTransaction();
    statement_ = connection_->attachment_->prepare(&status, tra, unsigned(utf8.size()), utf8.constData(),
                                                   SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    connection_->statements_.push_back(this);
    try {
        const unsigned flags = statement_->getFlags(&status);
        status.check();
        hasCursor_ = (flags & IStatement::FLAG_HAS_CURSOR) != 0;
        definition_ = statement_->getType(&status) == isc_info_sql_stmt_ddl;
        status.check();
        inMeta_ = statement_->getInputMetadata(&status);
        status.check();
        outMeta_ = statement_->getOutputMetadata(&status);
        status.check();
        buffers_->in = fbSlots(inMeta_);
        buffers_->out = fbSlots(outMeta_);
        buffers_->inLength = inMeta_->getMessageLength(&status);
        buffers_->outLength = outMeta_->getMessageLength(&status);
        status.check();
        // At least one byte is allocated, so that a statement without parameters or columns still
        // has a valid buffer to pass. The trailing parentheses set the bytes to zero.
        buffers_->inBuf.reset(new unsigned char[std::max(1u, buffers_->inLength)]());
        buffers_->outBuf.reset(new unsigned char[std::max(1u, buffers_->outLength)]());
        // Positions without a name, such as a "?" written in the text itself, get -1; fillInput()
        // sends NULL for them and names them by number in messages.
        if (positionName_.size() < buffers_->in.size())
            positionName_.resize(buffers_->in.size(), -1);
        const unsigned n = unsigned(buffers_->out.size());
        columns_.reserve(n);
        for (unsigned i = 0; i < n; ++i) {
            FbColumn c;
            const FbSlot& s = buffers_->out[i];
            c.name = QString::fromUtf8(outMeta_->getAlias(&status, i));
            c.relation = QString::fromUtf8(outMeta_->getRelation(&status, i));
            c.origin = QString::fromUtf8(outMeta_->getField(&status, i));
            c.nullable = outMeta_->isNullable(&status, i);
            status.check();
            c.type = fbFieldType(s.kind, s.scale);
            // The engine gives the length in bytes, the field counts characters: a VARCHAR(20) in
            // UTF8 is reported as 80 bytes and gives 80 / 4 = 20.
            if (c.type == TFieldType::ftString)
                c.size = int(s.length) / fbBytesPerChar(s.charSet);
            columns_.push_back(c);
        }
    } catch (...) {
        release();
        throw;
    }
}

FbStatement::~FbStatement() {
    release();
}

// Lets everything go in the order of dependence: the cursor before the transaction it reads in,
// the statement after its metadata, the registration last. Engine failures are swallowed, because
// this runs from destructors and exception handlers. Each pointer is cleared, so it can be called
// again. Afterwards the statement cannot be run any more, as check() finds no handle.
void FbStatement::release() {
    if (cursor_) {
        FbStatus status;
        cursor_->close(&status);
        fbReleaseAfterFailure(cursor_, status);
        cursor_ = nullptr;
    }
    cursorTransaction_ = nullptr;
    // An own transaction still open at this point belongs to an unfinished read or run, so it is
    // rolled back.
    endAutocommit(false);
    if (inMeta_) {
        inMeta_->release();
        inMeta_ = nullptr;
    }
    if (outMeta_) {
        outMeta_->release();
        outMeta_ = nullptr;
    }
    if (statement_) {
        FbStatus status;
        statement_->free(&status);
        fbReleaseAfterFailure(statement_, status);
        statement_ = nullptr;
    }
    if (connection_) {
        connection_->forget(this);
        connection_ = nullptr;
    }
}

void FbStatement::unprepare() {
    release();
}

void FbStatement::check() const {
    if (!statement_)
        throw EDatabaseError(QStringLiteral("La requête n'est pas préparée"));
}

bool FbStatement::hasParam(const QString& name) const {
    return std::any_of(names_.begin(), names_.end(),
                       [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
}

// A name used in several places takes the type of its first one. An unknown name gives ftUnknown
// and does not raise.
TFieldType FbStatement::paramType(const QString& name) const {
    for (size_t pos = 0; pos < positionName_.size(); ++pos) {
        const int idx = positionName_[pos];
        if (idx >= 0 && names_[idx].compare(name, Qt::CaseInsensitive) == 0 && pos < buffers_->in.size())
            return fbFieldType(buffers_->in[pos].kind, buffers_->in[pos].scale);
    }
    return TFieldType::ftUnknown;
}

void FbStatement::setParam(const QString& name, const QVariant& value) {
    for (int k = 0; k < names_.size(); ++k) {
        if (names_[k].compare(name, Qt::CaseInsensitive) == 0) {
            values_[k] = value;
            return;
        }
    }
    throw EDatabaseError(QStringLiteral("Paramètre inconnu : %1").arg(name));
}

int FbStatement::paramIndex(const QString& name) const {
    for (int k = 0; k < names_.size(); ++k)
        if (names_[k].compare(name, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// For callers that keep the index from paramIndex() and so avoid the search by name at each run.
// Indexes follow the distinct names in order of first appearance, not the "?" positions.
void FbStatement::setParam(int index, const QVariant& value) {
    if (index < 0 || index >= int(values_.size()))
        throw EDatabaseError(QStringLiteral("Paramètre inconnu : %1").arg(index));
    values_[size_t(index)] = value;
}

void FbStatement::clearParams() {
    for (QVariant& v : values_)
        v = QVariant();
}

// Chooses where the statement runs. The explicit transaction comes first, whatever the kind of
// statement. A plain read outside it uses the shared read transaction. Anything else gets its own,
// remembered in autoTransaction_ so that endAutocommit() ends that one and leaves the other two
// alone.
ITransaction* FbStatement::useTransaction(bool readOnly) {
    if (!connection_ || !connection_->attachment_)
        throw EDatabaseError(QStringLiteral("La base de données n'est pas ouverte"));
    if (connection_->transaction_)
        return connection_->transaction_;
    // The monitoring tables are one snapshot per transaction, taken at their first read: a read
    // of them gets a transaction of its own, so that it sees the engine as it is now. So does a
    // read through a routine that writes, whose temporary rows the others must see once it ends.
    if (readOnly && !monitoring_ && !namesWriter_)
        return connection_->readTransaction();
    autoTransaction_ = connection_->beginTransaction(readOnly);
    return autoTransaction_;
}

void FbStatement::readRest() {
    if (!cursor_ || !readRest_)
        return;
    // Calling through a copy keeps the function object alive even if the call replaces or clears
    // readRest_.
    const std::function<void()> read = readRest_; // the reader may let it go while it reads
    read();
}

// Ends the transaction useTransaction() opened for this statement; does nothing if it ran in a
// shared or explicit one. A failed commit is rolled back and then raised with the commit's own
// error. A failure while rolling back without success is ignored, since the caller is already
// handling another problem or a release.
void FbStatement::endAutocommit(bool success) {
    if (!autoTransaction_)
        return;
    ITransaction* tra = autoTransaction_;
    autoTransaction_ = nullptr;
    FbStatus status;
    if (success) {
        tra->commit(&status);
        if (!status.failed())
            return;
        FbStatus undo;
        tra->rollback(&undo);
        fbReleaseAfterFailure(tra, undo);
        status.raise();
    }
    tra->rollback(&status);
    fbReleaseAfterFailure(tra, status);
}

// Packs the current parameter values into the input message. It needs the transaction because blob
// values are written to the database first, and the message holds just their identifiers; so the
// transaction must be chosen before this is called.
void FbStatement::fillInput(ITransaction* tra) {
    unsigned char* buf = buffers_->inBuf.get();
    for (size_t pos = 0; pos < buffers_->in.size(); ++pos) {
        const FbSlot& s = buffers_->in[pos];
        const int idx = positionName_[pos];
        const QVariant value = idx >= 0 ? values_[idx] : QVariant();
        const QString name = idx >= 0 ? names_[idx] : QString::number(pos + 1);
        short* nullFlag = reinterpret_cast<short*>(buf + s.nullOffset);
        unsigned char* p = buf + s.offset;
        // NULL is an invalid QVariant (a null QString is an empty text, as the datasets hold it).
        if (!value.isValid() || (value.isNull() && value.typeId() != QMetaType::QString)) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        switch (s.kind) {
        case FbKind::Varying:
        case FbKind::Text: {
            const QByteArray bytes =
                value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
            // The room is in bytes of the encoded text, not characters: an "é" takes two. A text
            // that does not fit is refused, not cut.
            const unsigned room = s.length;
            if (unsigned(bytes.size()) > room)
                throw EDatabaseError(QStringLiteral("Valeur trop longue pour le paramètre %1").arg(name));
            if (s.kind == FbKind::Varying) {
                *reinterpret_cast<ISC_USHORT*>(p) = ISC_USHORT(bytes.size());
                std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
            } else {
                std::memcpy(p, bytes.constData(), size_t(bytes.size()));
                // Fixed-length text is filled with blanks to its full width, which also wipes what
                // an earlier run left in the reused buffer.
                std::memset(p + bytes.size(), ' ', room - unsigned(bytes.size()));
            }
            break;
        }
        case FbKind::Short: {
            const qint64 v = fbToInteger(name, value, s.divisor);
            // The test comes after scaling: 327.68 for a two-decimal SMALLINT becomes 32768, one
            // above the largest value, and is refused.
            if (v < std::numeric_limits<ISC_SHORT>::min() || v > std::numeric_limits<ISC_SHORT>::max())
                fbBadValue(name, value);
            *reinterpret_cast<ISC_SHORT*>(p) = ISC_SHORT(v);
            break;
        }
        case FbKind::Long: {
            const qint64 v = fbToInteger(name, value, s.divisor);
            if (v < std::numeric_limits<ISC_LONG>::min() || v > std::numeric_limits<ISC_LONG>::max())
                fbBadValue(name, value);
            *reinterpret_cast<ISC_LONG*>(p) = ISC_LONG(v);
            break;
        }
        case FbKind::Int64:
            *reinterpret_cast<ISC_INT64*>(p) = fbToInteger(name, value, s.divisor);
            break;
        case FbKind::Float:
        case FbKind::Double: {
            bool ok = false;
            const double d =
                value.typeId() == QMetaType::Bool ? (value.toBool() ? 1.0 : 0.0) : value.toDouble(&ok);
            if (value.typeId() != QMetaType::Bool && !ok)
                fbBadValue(name, value);
            if (s.kind == FbKind::Float)
                *reinterpret_cast<float*>(p) = float(d);
            else
                *reinterpret_cast<double*>(p) = d;
            break;
        }
        case FbKind::Timestamp: {
            const QDateTime dt = ToWallClock(value);
            if (!dt.isValid())
                fbBadValue(name, value);
            auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(p);
            ts->timestamp_date = fbIscDate(dt.date());
            ts->timestamp_time = fbIscTime(dt.time());
            break;
        }
        case FbKind::Date: {
            const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : ToWallClock(value).date();
            if (!d.isValid())
                fbBadValue(name, value);
            *reinterpret_cast<ISC_DATE*>(p) = fbIscDate(d);
            break;
        }
        case FbKind::Time: {
            const QTime t =
                value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
            if (!t.isValid())
                fbBadValue(name, value);
            *reinterpret_cast<ISC_TIME*>(p) = fbIscTime(t);
            break;
        }
        case FbKind::Boolean:
            *reinterpret_cast<FB_BOOLEAN*>(p) = value.toBool() ? FB_TRUE : FB_FALSE;
            break;
        case FbKind::TextBlob:
        case FbKind::Blob: {
            const QByteArray bytes = (s.kind == FbKind::TextBlob || value.typeId() != QMetaType::QByteArray)
                                         ? value.toString().toUtf8()
                                         : value.toByteArray();
            *reinterpret_cast<ISC_QUAD*>(p) = fbWriteBlob(connection_->attachment_, tra, bytes);
            break;
        }
        case FbKind::Null:
            break;
        }
    }
}

// Unpacks one row from the output message into "row", which must have room for as many values as
// there are columns. NULL becomes an invalid QVariant, the form fillInput() sends back as NULL.
// Blobs are read in full here, so the transaction has to be still open.
void FbStatement::readRow(ITransaction* tra, const unsigned char* buf, QVariant* row) {
    const FbSlot* meta = buffers_->out.data();
    const size_t n = buffers_->out.size();
    const bool noneAs1252 = connection_->noneAsWindows1252_;
    for (size_t c = 0; c < n; ++c) {
        const FbSlot& s = meta[c];
        if (*reinterpret_cast<const short*>(buf + s.nullOffset)) {
            row[c] = QVariant();
            continue;
        }
        const unsigned char* p = buf + s.offset;
        switch (s.kind) {
        case FbKind::Varying:
            row[c] = fbText(reinterpret_cast<const char*>(p + 2), *reinterpret_cast<const ISC_USHORT*>(p),
                            s.charSet, noneAs1252);
            break;
        case FbKind::Text: {
            unsigned len = s.length;
            // The engine pads CHAR values with blanks to their width. They are removed here, and
            // blanks that were stored at the end on purpose go with them.
            while (len > 0 && p[len - 1] == ' ')
                --len;
            row[c] = fbText(reinterpret_cast<const char*>(p), qsizetype(len), s.charSet, noneAs1252);
            break;
        }
        case FbKind::Short: {
            const ISC_SHORT v = *reinterpret_cast<const ISC_SHORT*>(p);
            row[c] = s.scale < 0 ? QVariant(v / s.divisor) : QVariant(int(v));
            break;
        }
        case FbKind::Long: {
            const ISC_LONG v = *reinterpret_cast<const ISC_LONG*>(p);
            row[c] = s.scale < 0 ? QVariant(v / s.divisor) : QVariant(int(v));
            break;
        }
        case FbKind::Int64: {
            const ISC_INT64 v = *reinterpret_cast<const ISC_INT64*>(p);
            row[c] = s.scale < 0 ? QVariant(double(v) / s.divisor) : QVariant(qlonglong(v));
            break;
        }
        case FbKind::Float:
            row[c] = double(*reinterpret_cast<const float*>(p));
            break;
        case FbKind::Double:
            row[c] = *reinterpret_cast<const double*>(p);
            break;
        case FbKind::Timestamp: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
            row[c] = WallClock(fbDate(ts->timestamp_date), fbTime(ts->timestamp_time));
            break;
        }
        case FbKind::Date:
            row[c] = fbDate(*reinterpret_cast<const ISC_DATE*>(p));
            break;
        case FbKind::Time:
            row[c] = fbTime(*reinterpret_cast<const ISC_TIME*>(p));
            break;
        case FbKind::Boolean:
            row[c] = *reinterpret_cast<const FB_BOOLEAN*>(p) != FB_FALSE;
            break;
        case FbKind::TextBlob: {
            const QByteArray bytes =
                fbReadBlob(connection_->attachment_, tra, *reinterpret_cast<const ISC_QUAD*>(p));
            row[c] = fbText(bytes.constData(), bytes.size(), s.charSet, noneAs1252);
            break;
        }
        case FbKind::Blob:
            row[c] = fbReadBlob(connection_->attachment_, tra, *reinterpret_cast<const ISC_QUAD*>(p));
            break;
        case FbKind::Null:
            row[c] = QVariant();
            break;
        }
    }
}

// Runs the statement to its end and gives the number of rows affected, or 0 for one with a cursor.
// An own transaction is committed afterwards, or rolled back if anything raised. The output row is
// filled just for statements without a cursor, such as an INSERT with RETURNING.
int FbStatement::execute(std::vector<QVariant>* outputRow, bool readOnly) {
    check();
    // The same statement cannot run while its cursor is open. The reader first takes the rows
    // still to come, which would otherwise be lost to it.
    if (cursor_) {
        readRest();
        close();
    }
    ITransaction* tra = useTransaction(readOnly);
    try {
        fillInput(tra);
        FbStatus status;
        if (hasCursor_) {
            // A SELECT run for its effect: open and close its cursor.
            IResultSet* rs =
                statement_->openCursor(&status, tra, inMeta_, buffers_->inBuf.get(), outMeta_, 0);
            status.check();
            rs->close(&status);
            fbReleaseAfterFailure(rs, status);
            status.check();
            rowsAffected_ = 0;
        } else {
            statement_->execute(&status, tra, inMeta_, buffers_->inBuf.get(), outMeta_,
                                buffers_->outBuf.get());
            status.check();
            if (definition_) {
                ++connection_->definitions_;
                // Within an explicit transaction the change is not final yet; the flag makes
                // commit() or rollback() move the counter once more.
                connection_->definitionsEnTransaction_ = connection_->transaction_ != nullptr;
            }
            const ISC_UINT64 affected = statement_->getAffectedRecords(&status);
            status.check();
            rowsAffected_ = int(affected);
            if (outputRow) {
                outputRow->assign(columns_.size(), QVariant());
                // Read before the transaction ends below, because blob columns are fetched through
                // it.
                if (!columns_.empty())
                    readRow(tra, buffers_->outBuf.get(), outputRow->data());
            }
        }
    } catch (...) {
        endAutocommit(false);
        throw;
    }
    endAutocommit(true);
    return rowsAffected_;
}

// Opens the cursor and leaves its transaction open: an own one lasts until close(), which fetch()
// calls at the last row. A statement without a cursor is refused and has to go through execute().
void FbStatement::open(bool readOnly) {
    check();
    if (!hasCursor_)
        throw EDatabaseError(QStringLiteral("La requête ne renvoie pas de lignes"));
    if (cursor_) {
        readRest();
        close();
    }
    ITransaction* tra = useTransaction(readOnly);
    try {
        fillInput(tra);
        FbStatus status;
        cursor_ = statement_->openCursor(&status, tra, inMeta_, buffers_->inBuf.get(), outMeta_, 0);
        status.check();
    } catch (...) {
        cursor_ = nullptr;
        endAutocommit(false);
        throw;
    }
    // Remembered for fetch(), which reads blobs through it, and for readRestOfCursors(), which
    // uses it to tell the explicit transaction's cursors from the others.
    cursorTransaction_ = tra;
    if (!buffers_->fetchStatus)
        buffers_->fetchStatus = std::make_unique<FbStatus>();
}

// Reads the next row into "row" and returns true, or returns false at the end. The cursor is
// closed as soon as the end or an error is met, so calling again afterwards just returns false.
bool FbStatement::fetch(QVariant* row) {
    if (!cursor_)
        return false;
    FbStatus& status = *buffers_->fetchStatus;
    ITransaction* tra = cursorTransaction_;
    // A failed call may still answer RESULT_OK (a cursor whose transaction ended): the status
    // decides.
    const int rc = cursor_->fetchNext(&status, buffers_->outBuf.get());
    const bool failed = status.failed();
    if (!failed && rc == IStatus::RESULT_OK) {
        try {
            readRow(tra, buffers_->outBuf.get(), row);
        } catch (...) {
            close();
            throw;
        }
        return true;
    }
    if (!failed && rc == IStatus::RESULT_NO_DATA) {
        // Closing at the last row ends an own transaction right away, without waiting for the
        // caller to close.
        close();
        return false;
    }
    try {
        // An answer that is neither a row, the end nor an error carries no status to report, so
        // its code is put in the message.
        if (!failed)
            throw EDatabaseError(QStringLiteral("Lecture interrompue (code %1)").arg(rc));
        status.raise();
    } catch (...) {
        // The closing gets its own status, so that its outcome does not mix with the error on its
        // way out. The steps are written out because close() could raise and replace that error,
        // and it would commit an own transaction where this rolls it back.
        FbStatus closing;
        cursor_->close(&closing);
        fbReleaseAfterFailure(cursor_, closing);
        cursor_ = nullptr;
        cursorTransaction_ = nullptr;
        endAutocommit(false);
        throw;
    }
}

// Ends the read and commits an own transaction; it can raise if either fails. The members are
// cleared before the engine is called, so the statement counts as closed whatever the outcome and
// can be opened again. Without an open cursor it does nothing.
void FbStatement::close() {
    if (!cursor_)
        return;
    FbStatus status;
    IResultSet* rs = cursor_;
    cursor_ = nullptr;
    cursorTransaction_ = nullptr;
    rs->close(&status);
    if (status.failed()) {
        rs->release();
        endAutocommit(false);
        status.raise();
    }
    endAutocommit(true);
}

} // namespace FbDriver
