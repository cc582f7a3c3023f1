#pragma once
#include "platform/data/Dataset.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/data/UpdateSQL.h"

// The program's query classes. TQrCustomSigma adds to the plain query: the permission mask
// checked before open, insert, edit and delete; the binding at open to the connection flagged
// DatabasePrincipal; ControlNull (empty numeric, text and Boolean data fields filled before
// posting); one after-scroll when an open returns no row.
class TQrCustomSigma : public TQuery {
    Q_OBJECT
public:
    // Bits of the permission mask.
    enum : quint8 { DroitOuvrir = 1, DroitCreer = 2, DroitModifier = 4, DroitSupprimer = 8 };

    explicit TQrCustomSigma(QObject* parent = nullptr);

    bool ControlNull() const { return controlNull_; }
    void SetControlNull(bool controlNull) { controlNull_ = controlNull; }
    // Kept for the data modules that set it; it limits nothing.
    int MaxRow() const { return maxRow_; }
    void SetMaxRow(int maxRow) { maxRow_ = maxRow; }
    quint8 Droits() const { return droits_; }
    void SetDroits(quint8 droits) { droits_ = droits & 15; }

protected:
    void DoAfterOpen() override;
    void DoBeforeDelete() override;
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoBeforeOpen() override;
    void DoBeforePost() override;

    // When the right is missing: shows the refusal in the standard error dialog (one OK button)
    // and returns false.
    bool ControleDroit(quint8 droit, const QString& refus) const;

private:
    // ControleDroit, then the silent abort on refusal.
    void ExigerDroit(quint8 droit, const QString& refus) const;

    bool controlNull_ = true;
    int maxRow_ = 0;
    quint8 droits_ = 15;
};

class TQrSimple : public TQrCustomSigma {
    Q_OBJECT
public:
    explicit TQrSimple(QObject* parent = nullptr) : TQrCustomSigma(parent) {}

protected:
    // Nothing to do once built in code.
    virtual void Loaded() {}
};

// The query every data module and window of the program uses.
class TSQuery : public TQrSimple {
    Q_OBJECT
public:
    explicit TSQuery(QObject* parent = nullptr) : TQrSimple(parent) {}
};

// The update object of the program's queries: after each apply the statement used is
// unprepared, so no prepared statement stays open between applies.
class TSUpdateSQL : public TUpdateSQL {
    Q_OBJECT
public:
    explicit TSUpdateSQL(QObject* parent = nullptr) : TUpdateSQL(parent) {}
    void Apply(TUpdateKind kind) override;
};

// The statements of an update object that writes a table: every column of the table (read from
// the database's catalogue) or the columns named, the row found by its key columns compared with
// their values before the change. A key column may hold NULL (the tables without a primary key
// are keyed on all their columns): it matches NULL.
void GenererMiseAJour(TUpdateSQL& maj, const QString& databaseName, const QString& table,
                      const QStringList& cles, const QStringList& colonnes = {});

class TSStoredProc : public TStoredProc {
    Q_OBJECT
public:
    explicit TSStoredProc(QObject* parent = nullptr) : TStoredProc(parent) {}
};

class TSDataSource : public TDataSource {
    Q_OBJECT
public:
    explicit TSDataSource(QObject* parent = nullptr) : TDataSource(parent) {}
};
