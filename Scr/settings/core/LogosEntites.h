#pragma once
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QTemporaryDir;

// The logos of the trading entities changed in the settings window and not saved yet. A new logo
// (already reduced) waits in a private temporary folder, a removal as a mark; nothing touches the
// entities' logo files ("logo_" + trading name + ".jpg" beside the company's, CheminLogoEntite)
// until the settings save has committed, and a window closed without saving leaves the folder as
// it was. The settings module holds one, keyed by trading name.
class TLogosEntites {
public:
    TLogosEntites();
    ~TLogosEntites();
    TLogosEntites(const TLogosEntites&) = delete;
    TLogosEntites& operator=(const TLogosEntites&) = delete;

    // What is staged for one entity.
    struct Changement {
        enum class Sorte { Aucun, Nouveau, Supprime };
        Sorte sorte = Sorte::Aucun;
        QString fichier; // Nouveau: the reduced picture in the private folder
        bool operator==(const Changement&) const = default;
    };

    // A fresh file name in the private folder, where a new logo is prepared; empty when the folder
    // could not be made.
    QString NouveauFichier();
    Changement Etat(const QString& raisonSociale) const;
    // Stages the change (Aucun: forgets what was staged).
    void Fixer(const QString& raisonSociale, const Changement& changement);
    // The picture the entity shows now: its staged logo, none once its removal is staged, else
    // its logo file when there is one.
    QString Apercu(const QString& raisonSociale) const;

    // After the save's commit: the logo files of the entities named (those that were saved)
    // are written or deleted, then everything staged is forgotten. The names of the entities
    // whose file could not be written or deleted come back.
    QStringList Appliquer(const QStringList& entitesEnregistrees);
    void Abandonner();

private:
    std::unique_ptr<QTemporaryDir> dossier_;
    std::map<QString, Changement> changements_;
    int suivant_ = 0;
};
