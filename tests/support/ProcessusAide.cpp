/*
 * Starts this same test binary again on one test and follows the child through its output and its
 * end. Output moves from QProcess into sortie_ and erreurs_ only in attendre() and fin(), so one
 * of them has to be called before the captured text is read. The free functions run gfix,
 * pdftotext or another program and collect what it printed.
 */
#include "support/ProcessusAide.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <csignal>

ProcessusAide::ProcessusAide(const QString& test) : p_(std::make_unique<QProcess>()) {
    p_->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    // GoogleTest skips a test named DISABLED_ even when the filter selects it, hence the second
    // argument.
    p_->start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=") + test, QStringLiteral("--gtest_also_run_disabled_tests")});
    p_->waitForStarted();
}

ProcessusAide::~ProcessusAide() {
    if (p_->state() != QProcess::NotRunning) {
        p_->kill();
        p_->waitForFinished();
    }
}

bool ProcessusAide::attendre(const QByteArray& texte, int ms) {
    QElapsedTimer t;
    t.start();
    // The search covers all the output gathered so far, so a text cut between two reads is still
    // found. It comes before the check of the state, so a child that printed the text and then
    // ended counts as a success.
    while (!sortie_.contains(texte)) {
        if (p_->state() == QProcess::NotRunning || t.elapsed() > ms)
            return false;
        // Waiting in slices of 100 ms lets the loop notice the time limit even when the child
        // prints nothing.
        p_->waitForReadyRead(100);
        sortie_ += p_->readAllStandardOutput();
        erreurs_ += p_->readAllStandardError();
    }
    return true;
}

void ProcessusAide::signaler(int signal) {
    ::kill(pid_t(p_->processId()), signal);
}

bool ProcessusAide::fin(int ms) {
    const bool fini = p_->waitForFinished(ms);
    sortie_ += p_->readAllStandardOutput();
    erreurs_ += p_->readAllStandardError();
    return fini;
}

bool ProcessusAide::normale() const {
    return p_->state() == QProcess::NotRunning && p_->exitStatus() == QProcess::NormalExit;
}

int ProcessusAide::code() const {
    return p_->exitCode();
}

QString VerifierBaseGfix(const QString& base) {
    QProcess gfix;
    // Merging the channels puts what gfix writes on standard error into the report as well.
    gfix.setProcessChannelMode(QProcess::MergedChannels);
    gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), base});
    if (!gfix.waitForFinished(120000) || gfix.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("gfix: pas de fin");
    const QString rapport = QString::fromLocal8Bit(gfix.readAll()).trimmed();
    if (gfix.exitCode() != 0)
        return QStringLiteral("gfix: %1 %2").arg(gfix.exitCode()).arg(rapport);
    return rapport;
}

QString TexteDuPdf(const QString& chemin) {
    QString t = SortieProgramme(QStringLiteral("pdftotext"),
                                {QStringLiteral("-layout"), chemin, QStringLiteral("-")});
    // French amounts may hold no-break spaces, U+00A0 or the narrow U+202F; as plain blanks they
    // match text typed in a test. Line breaks are not in the class, so lines stay separate.
    t.replace(QRegularExpression(QStringLiteral("[ \\t\\x{00A0}\\x{202F}]+")), QStringLiteral(" "));
    return t;
}

QString SortieProgramme(const QString& programme, const QStringList& arguments, int ms) {
    QProcess p;
    p.start(programme, arguments);
    if (!p.waitForFinished(ms))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
