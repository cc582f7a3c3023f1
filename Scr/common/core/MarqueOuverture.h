#pragma once
#include <QString>
#include <memory>

// What a run that ended without closing its database (the program killed, a power cut) may
// have left in it, set right at the next opening.
//
// The engine writes its pages in an order that keeps the file whole whenever the process stops,
// but pages it had just taken for a table and not yet linked to it stay taken and unused: its
// validation reports them ("page warnings"). A program that opens its local database leaves a
// mark beside it, "<database>.ouverte-<pid>", locked for the life of the process and removed
// when it closes the database; a mark that nobody holds is that of a run that ended without
// closing it.

class TMarqueOuverture {
public:
    ~TMarqueOuverture();
    TMarqueOuverture(const TMarqueOuverture&) = delete;
    TMarqueOuverture& operator=(const TMarqueOuverture&) = delete;

    // The mark of this process on the database (a local file); null for a database on a server
    // or when the mark cannot be made (the opening goes on without it).
    static std::unique_ptr<TMarqueOuverture> Poser(const QString& base);

private:
    TMarqueOuverture(int fd, QString fichier) : fd_(fd), fichier_(std::move(fichier)) {}
    int fd_;
    QString fichier_;
};

// Before a program opens its local database: when a run ended without closing it and no other
// program has it open, the engine validates it (behind a waiting window). What a stop in the
// middle of a write leaves (warnings: pages taken and never used, an index page split half
// linked) goes as the database is made again from a backup of itself (ReconstruireBase); any
// error is told to the user, who is sent to a backup.
// The marks of the ended runs are then removed. Nothing for a database on a server, a database
// that another program has open (the check waits for a start that finds it alone), or when no
// run ended so.
void VerifierFermetureBase(const QString& base);

// The marks of runs that ended without closing the database.
int NombreMarquesAbandonnees(const QString& base);
