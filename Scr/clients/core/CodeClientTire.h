#pragma once
#include "platform/data/DataSetTypes.h"

#include <QString>
#include <QStringList>
#include <functional>

class EDatabaseError;
class TDataSet;
class TSQuery;

// A new client's code drawn by the program (not typed by the user) can be taken on another
// workstation between the drawing and the commit of this save: the insert of the client's rows
// then fails on it. The client card and a sales document that creates its client both follow
// this rule: the save draws the next free code, past those it met taken, gives it to the rows it
// writes and tries again, a few times at most, then tells the user under which code the client
// is stored. A code typed by the user is never changed: its failure is the user's to correct.
class TCodeClientTire {
public:
    static constexpr int kEssais = 5;

    // A new client is being made: its code drawn (true) or typed (false), no code met taken yet.
    void NouveauClient(bool codeTire);
    bool CodeTire() const { return codeTire_; }

    // Watches the saves of q, a table of the client's rows (keyed by the code alone when
    // cleParCode): the failed insert of a row under the drawn code, already held, is noted and
    // raised; any other failure goes to autre, or is raised as it is when autre is unset.
    using ErreurAutre = std::function<void(const EDatabaseError&, TDataSet&, TUpdateAction&)>;
    void Surveiller(TSQuery& q, bool cleParCode, ErreurAutre autre = {});

    // Runs ecrire (the save, which raises when it fails) under the client's code; while it fails
    // on the drawn code, changerCode gives the rows the next free one and ecrire runs again. Any
    // other failure, or the last try, is raised. Returns the code the client was stored under.
    QString Ecrire(const QString& code, const std::function<void()>& ecrire,
                   const std::function<void(const QString&)>& changerCode);

private:
    bool codeTire_ = false;
    bool pris_ = false;     // the last try met the code held
    QStringList codesPris_; // the codes met held, though maybe not committed where they are
};
