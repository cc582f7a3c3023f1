#pragma once
#include "import/core/EtapesImport.h"
#include "platform/data/DbTypes.h"

#include <QElapsedTimer>
#include <QString>
#include <QVariantMap>
#include <span>

namespace FbDriver {
class FbConnection;
}

// What the take-over shows while it runs: the wait window TFrmAttenteImportBrvME, or a test's
// record of it. The copy changes its labels and bars, then asks for a repaint: at each step,
// and within a step at most every 100 ms.
class IAttenteImport {
public:
    virtual ~IAttenteImport() = default;
    // Hides the seven "OK" pictures.
    virtual void MasquerImagesOK() = 0;
    // LblImportEnCours: the step running.
    virtual void ImportEnCours(const QString& etape) = 0;
    // LblNbEnreg: rows done, "/", rows of the step.
    virtual void NbEnreg(const QString& compteur) = 0;
    // The group's bar, 0 to 100.
    virtual void Barre(GroupeImport groupe, int position) = 0;
    // The group's "OK" picture.
    virtual void GroupeTermine(GroupeImport groupe) = 0;
    virtual void Repeindre() = 0;
};

// "Table " + the step's table + " - message d'erreur : " + the message: a refused row in the log,
// and the error that ends the copy.
QString ErreurTableImport(const QString& table, const QString& message);

// An error that ends the copy: the step's table and the error's message. The copy being one
// transaction, whoever catches it rolls everything back.
class EImportInterrompu : public EDatabaseError {
public:
    EImportInterrompu(const QString& table, const QString& detail);
    const QString& table() const { return table_; }
    const QString& detail() const { return detail_; }

private:
    QString table_;
    QString detail_;
};

// The table copy of the entry edition (Vintra): reads every table of the older database on
// source, writes each row into the current database on cible, inside the transaction that the
// driver (ImportAncienneVersion.h) has opened there. Each step's procedure or insert is prepared
// once. A row that a protected step cannot write is undone alone (the engine undoes a failed
// statement), skipped, counted and written to the log; any other error raises
// EImportInterrompu. The company name of ParamEnt takes the older company's at the first step.
class TMdImportBrvME {
public:
    TMdImportBrvME(FbDriver::FbConnection& source, FbDriver::FbConnection& cible, IAttenteImport& attente,
                   const QString& journal);
    virtual ~TMdImportBrvME();
    TMdImportBrvME(const TMdImportBrvME&) = delete;
    TMdImportBrvME& operator=(const TMdImportBrvME&) = delete;

    // The 66 steps.
    void ImporterEditionEntree();
    // The rows skipped, and the log of their errors (written when there is one).
    int NbRefus() const { return refus_; }
    // The older application password was of a kind this program cannot check: not taken over.
    bool MotDePasseNonRepris() const { return motDePasseNonRepris_; }
    const QString& Journal() const { return journal_; }

protected:
    void Copier(std::span<const EtapeImport> etapes);

private:
    struct Preparee;
    void executerEtape(const EtapeImport& etape);
    void executerSansSource(const EtapeImport& etape);
    void executerLignes(const EtapeImport& etape);
    // A client's note met again (the older editions keep their notes without a key): merged into
    // the one copied before rather than refused, so that no text is lost.
    bool fusionnerNote(const QVariantMap& valeurs);
    // A row refused: counted, written in the log and told in the error box, then the copy goes on.
    void refuser(const EtapeImport& etape, const QString& message);
    void compteur(int fait, int total);
    void repeindre();

    FbDriver::FbConnection& source_;
    FbDriver::FbConnection& cible_;
    IAttenteImport& attente_;
    QString journal_;
    int refus_ = 0;
    bool motDePasseNonRepris_ = false;
    QString raison_; // the company name of ParamEnt, once step 1 has read it
    QElapsedTimer depuisPeinture_;
};

// The table copy of the upper edition (Altora): the same machinery on its 69 steps.
class TMdImportBrvMEA : public TMdImportBrvME {
public:
    using TMdImportBrvME::TMdImportBrvME;
    void ImporterEditionSuperieure();
};
