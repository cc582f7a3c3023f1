#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// The client filter of the contact list: every client, the active ones (at opening), the
// inactive ones.
enum class TStatutContacts { Tous, Actifs, Inactifs };

// The search of the contact list: each text, trimmed, kept when not empty; the code and the
// names matched ignoring case, the numbers as typed; the typed characters taken literally.
struct TFiltreContacts {
    TStatutContacts statut = TStatutContacts::Actifs;
    QString code, raisoc, nom, tel, fax, port;
};

// The component of the contact entry that a contact without client focuses.
inline const QString kBtnSelClientContact = QStringLiteral("BtnSelClient");

// The contacts of every client (TMDContactClient): the list with the client's name, active flag
// and immediate-advance status (INSCRIT), filtered by the list's search; a contact's checks
// before its post, and each post or deletion written at once in a transaction of its own.
class TMDContactClient : public QObject {
    Q_OBJECT
public:
    explicit TMDContactClient(QObject* parent = nullptr);
    ~TMDContactClient() override;

    TSQuery* TblContactCli;
    TSDataSource* DsContactCli;

    // Where a refused check takes the user: the entry focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;
    // The list's buttons, after a scroll or a cancel.
    std::function<void()> RafraichirListe;

    // Reopens the list on its first row under the search.
    void Filtrer(const TFiltreContacts& filtre);
    // The contacts of one client only (the note entry's new contact).
    void FiltrerClient(const QString& codeClient);
    // The checks of the contact being entered, in their order; nothing when it passes.
    Controle ControleContact();
    // Deletes the current contact and writes the deletion.
    void Supprimer();

private:
    void ouvrir(const QString& conditions, const QVariantMap& valeurs);
    void ecrire();
};
