#pragma once
#include <QString>
#include <QTemporaryDir>

// A small disk of its own for the tests of a full disk: a tmpfs of the size asked, mounted on a
// temporary folder for the life of the object (mounting needs root: Possible() says why not
// otherwise, and the tests skip with that line), and a file that fills it.
class DisqueLimite {
public:
    static bool Possible(QString* raison = nullptr);

    explicit DisqueLimite(int megaoctets);
    ~DisqueLimite();
    DisqueLimite(const DisqueLimite&) = delete;
    DisqueLimite& operator=(const DisqueLimite&) = delete;

    QString dossier() const { return dir_.path(); }
    // Fills the disk until no more than `reste` bytes are free.
    void remplir(qint64 reste = 0);
    // Gives the room back.
    void liberer();
    qint64 libre() const;

private:
    QTemporaryDir dir_;
    bool monte_ = false;
};
