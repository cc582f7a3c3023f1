#include "platform/data/FirebirdServices.h"

#include "platform/data/DbTypes.h"
#include "platform/data/FirebirdDriver.h"

#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace FbServices {

namespace {

IMaster* svcMaster() {
    FbDriver::ensureRoot();
    static IMaster* master = fb_get_master_interface();
    return master;
}

// One status object, disposed of at the end of the scope; check() turns a failure into
// EDBEngineError.
class SvcStatus {
public:
    SvcStatus() : status_(svcMaster()->getStatus()), wrapper_(status_) {}
    ~SvcStatus() { status_->dispose(); }
    SvcStatus(const SvcStatus&) = delete;
    SvcStatus& operator=(const SvcStatus&) = delete;
    CheckStatusWrapper* operator&() { return &wrapper_; }
    bool failed() const { return (wrapper_.getState() & IStatus::STATE_ERRORS) != 0; }
    void check() {
        if (failed())
            raise();
    }
    [[noreturn]] void raise() {
        const intptr_t* vector = wrapper_.getErrors();
        QList<long> codes;
        for (const intptr_t* p = vector; *p != isc_arg_end;) {
            const intptr_t kind = *p++;
            if (kind == isc_arg_gds)
                codes.append(long(*p++));
            else if (kind == isc_arg_cstring)
                p += 2;
            else
                ++p;
        }
        char text[4096];
        text[0] = '\0';
        svcMaster()->getUtilInterface()->formatStatus(text, sizeof text, &wrapper_);
        const int sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(vector)));
        const QString message = QString::fromUtf8(text).trimmed();
        wrapper_.init();
        throw EDBEngineError(message, sqlCode, codes);
    }

private:
    IStatus* status_;
    CheckStatusWrapper wrapper_;
};

// A parameter block under construction, disposed of at the end of the scope.
class SvcBlock {
public:
    explicit SvcBlock(unsigned kind) {
        SvcStatus st;
        builder_ = svcMaster()->getUtilInterface()->getXpbBuilder(&st, kind, nullptr, 0);
        st.check();
    }
    ~SvcBlock() { builder_->dispose(); }
    SvcBlock(const SvcBlock&) = delete;
    SvcBlock& operator=(const SvcBlock&) = delete;
    void tag(unsigned char t) {
        call([&](CheckStatusWrapper* s) { builder_->insertTag(s, t); });
    }
    void integer(unsigned char t, int v) {
        call([&](CheckStatusWrapper* s) { builder_->insertInt(s, t, v); });
    }
    void bigint(unsigned char t, qint64 v) {
        call([&](CheckStatusWrapper* s) { builder_->insertBigInt(s, t, v); });
    }
    void text(unsigned char t, const QByteArray& v) {
        call([&](CheckStatusWrapper* s) { builder_->insertString(s, t, v.constData()); });
    }
    unsigned length() {
        SvcStatus st;
        const unsigned n = builder_->getBufferLength(&st);
        st.check();
        return n;
    }
    const unsigned char* buffer() {
        SvcStatus st;
        const unsigned char* b = builder_->getBuffer(&st);
        st.check();
        return b;
    }

private:
    template <class F> void call(F f) {
        SvcStatus st;
        f(&st);
        st.check();
    }
    IXpbBuilder* builder_ = nullptr;
};

QByteArray svcFileName(const QString& path) {
    return QFile::encodeName(path);
}

// The service manager of the login's engine, detached at the end of the scope.
class SvcAttachment {
public:
    explicit SvcAttachment(const ServiceLogin& login) {
        SvcBlock spb(IXpbBuilder::SPB_ATTACH);
        spb.text(isc_spb_user_name, login.user.toUtf8());
        if (!login.server.isEmpty() && !login.password.isEmpty())
            spb.text(isc_spb_password, login.password.toUtf8());
        const QByteArray name = login.server.isEmpty()
                                    ? QByteArray("service_mgr")
                                    : (login.server + QStringLiteral(":service_mgr")).toUtf8();
        SvcStatus st;
        IProvider* provider = svcMaster()->getDispatcher();
        service_ = provider->attachServiceManager(&st, name.constData(), spb.length(), spb.buffer());
        provider->release();
        FbDriver::engineStarted();
        st.check();
    }
    ~SvcAttachment() {
        if (!service_)
            return;
        SvcStatus st;
        service_->detach(&st);
        if (st.failed())
            service_->release();
    }
    SvcAttachment(const SvcAttachment&) = delete;
    SvcAttachment& operator=(const SvcAttachment&) = delete;

    void start(SvcBlock& spb) {
        SvcStatus st;
        service_->start(&st, spb.length(), spb.buffer());
        st.check();
    }

    // Reads the service's output until it ends, in large pieces, and hands it on line by line.
    // The engine reports a failure of the job itself through this reading.
    void drain(const LineHandler& onLine) {
        const unsigned char items[] = {isc_info_svc_to_eof};
        // The answer's length is a 16-bit field: a larger buffer is answered "truncated" with no data.
        std::vector<unsigned char> buffer(32000);
        QByteArray pending;
        for (;;) {
            SvcStatus st;
            service_->query(&st, 0, nullptr, sizeof items, items, unsigned(buffer.size()), buffer.data());
            st.check();
            const unsigned char* p = buffer.data();
            const unsigned char* end = p + buffer.size();
            bool truncated = false, notReady = false;
            int received = 0;
            while (p < end && *p != isc_info_end) {
                const unsigned char item = *p++;
                if (item == isc_info_svc_to_eof) {
                    const int len = int(isc_portable_integer(p, 2));
                    p += 2;
                    pending.append(reinterpret_cast<const char*>(p), len);
                    p += len;
                    received += len;
                } else if (item == isc_info_truncated) {
                    truncated = true;
                } else if (item == isc_info_data_not_ready || item == isc_info_svc_timeout) {
                    notReady = true;
                } else {
                    break;
                }
            }
            if (onLine) {
                int nl;
                while ((nl = int(pending.indexOf('\n'))) >= 0) {
                    onLine(QString::fromUtf8(pending.left(nl)).trimmed());
                    pending.remove(0, nl + 1);
                }
            }
            if (received == 0 && truncated)
                throw EDatabaseError(
                    QStringLiteral("Réponse illisible du gestionnaire de services Firebird"));
            if (notReady && received == 0) {
                QThread::msleep(10);
                continue;
            }
            if (received == 0 && !truncated)
                break;
        }
        if (onLine && !pending.trimmed().isEmpty())
            onLine(QString::fromUtf8(pending).trimmed());
    }

private:
    IService* service_ = nullptr;
};

} // namespace

namespace {

// A line of gbak's output that tells an error ("ERROR: Backup incomplete", "gbak: ERROR:…").
bool svcErrorLine(const QString& line) {
    QString l = line.trimmed();
    if (l.startsWith(QLatin1String("gbak:")))
        l = l.mid(5).trimmed();
    return l.startsWith(QLatin1String("ERROR"), Qt::CaseInsensitive);
}

// Reads the service's output to its end; a line that tells an error fails the job.
void svcDrainChecked(SvcAttachment& svc, const LineHandler& onLine) {
    QStringList errors;
    svc.drain([&](const QString& line) {
        if (svcErrorLine(line))
            errors << line.trimmed();
        if (onLine)
            onLine(line);
    });
    if (!errors.isEmpty())
        throw EDBEngineError(errors.join(QLatin1Char('\n')), 0, {});
}

} // namespace

void splitLocation(const QString& location, ServiceLogin& login, QString& path) {
    if (FbDriver::isRemote(location)) {
        const int colon = int(location.indexOf(QLatin1Char(':')));
        login.server = location.left(colon);
        path = location.mid(colon + 1);
    } else {
        login.server.clear();
        path = location;
    }
}

void backup(const ServiceLogin& login, const QString& database, const QList<BackupFile>& files,
            int blockingFactor, const LineHandler& onLine) {
    if (files.isEmpty())
        throw EDatabaseError(QStringLiteral("Aucun fichier de sauvegarde indiqué"));
    SvcAttachment svc(login);
    SvcBlock spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_backup);
    spb.text(isc_spb_dbname, svcFileName(database));
    for (qsizetype i = 0; i < files.size(); ++i) {
        spb.text(isc_spb_bkp_file, svcFileName(files[i].path));
        if (i + 1 < files.size())
            spb.bigint(isc_spb_bkp_length, files[i].length);
    }
    if (blockingFactor > 0)
        spb.integer(isc_spb_bkp_factor, blockingFactor);
    if (onLine)
        spb.tag(isc_spb_verbose);
    svc.start(spb);
    svcDrainChecked(svc, onLine);
}

void restore(const ServiceLogin& login, const QStringList& backupFiles, const QString& database,
             const RestoreOptions& options, const LineHandler& onLine) {
    if (backupFiles.isEmpty())
        throw EDatabaseError(QStringLiteral("Aucun fichier de sauvegarde indiqué"));
    SvcAttachment svc(login);
    SvcBlock spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_restore);
    for (const QString& f : backupFiles)
        spb.text(isc_spb_bkp_file, svcFileName(f));
    spb.text(isc_spb_dbname, svcFileName(database));
    if (options.pageSize > 0)
        spb.integer(isc_spb_res_page_size, options.pageSize);
    if (options.buffers > 0)
        spb.integer(isc_spb_res_buffers, options.buffers);
    int flags = options.replace ? isc_spb_res_replace : isc_spb_res_create;
    if (options.useAllSpace)
        flags |= isc_spb_res_use_all_space;
    spb.integer(isc_spb_options, flags);
    if (onLine)
        spb.tag(isc_spb_verbose);
    svc.start(spb);
    svcDrainChecked(svc, onLine);
}

ValidationReport validate(const ServiceLogin& login, const QString& database) {
    SvcAttachment svc(login);
    SvcBlock spb(IXpbBuilder::SPB_START);
    spb.tag(isc_action_svc_repair);
    spb.text(isc_spb_dbname, svcFileName(database));
    spb.integer(isc_spb_options, isc_spb_rpr_validate_db | isc_spb_rpr_full);
    ValidationReport report;
    try {
        svc.start(spb);
        svc.drain({});
    } catch (const EDBEngineError& e) {
        // What the validation found comes back as the service's failure, its summary as the text.
        if (!e.message().contains(QLatin1String("Summary of validation errors")))
            throw;
        report.text = e.message();
        static const QRegularExpression count(
            QStringLiteral("Number of [^\\n:]*\\b(errors|warnings)\\s*:\\s*(\\d+)"));
        for (auto it = count.globalMatch(e.message()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            (m.captured(1) == QLatin1String("errors") ? report.errors : report.warnings) +=
                m.captured(2).toInt();
        }
        if (report.clean())
            report.errors = 1; // a summary without a count the program can read
    }
    return report;
}

} // namespace FbServices
