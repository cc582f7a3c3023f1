#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QProcess;

// The half of a test that must end its process (a signal, a lost connection): a disabled test of
// the same binary ("Suite.DISABLED_Nom"), run alone in a child process that inherits the
// environment (BRV_HOME and BRV_SETTINGS_DIR of the parent's TempHome among it). The parent
// watches what the child prints and how it ends.
class ProcessusAide {
public:
    explicit ProcessusAide(const QString& test);
    ~ProcessusAide();
    ProcessusAide(const ProcessusAide&) = delete;
    ProcessusAide& operator=(const ProcessusAide&) = delete;

    // Waits until the child's standard output holds the text (at most the time given); false
    // when it ended or the time ran out first.
    bool attendre(const QByteArray& texte, int ms = 60000);
    void signaler(int signal);
    // Waits for the end at most the time given; false when it still runs.
    bool fin(int ms);
    bool normale() const; // ended by itself, not by a signal nor a crash
    int code() const;
    QByteArray sortie() const { return sortie_; }
    QByteArray erreurs() const { return erreurs_; }

private:
    std::unique_ptr<QProcess> p_;
    QByteArray sortie_, erreurs_;
};

// Runs gfix -v -full on the database: its report, empty when the database is clean; "gfix: "
// and the exit status when it failed.
QString VerifierBaseGfix(const QString& base);

// Runs a program of the system (pdfinfo, pdftotext…) and gives what it printed on its standard
// output, read as UTF-8; empty when it could not start or did not end within the time given.
QString SortieProgramme(const QString& programme, const QStringList& arguments, int ms = 60000);
// The text of a PDF laid out by pdftotext, every run of blanks (the no-break ones too) made one.
QString TexteDuPdf(const QString& chemin);
