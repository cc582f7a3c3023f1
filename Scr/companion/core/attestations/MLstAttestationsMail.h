#pragma once
#include <QObject>
#include <QString>

class TSDataSource;
class TSQuery;

namespace sap {

// The data of the certificates' mails, waiting or sent (SAP_ENVOI_MAIL_AF): the list by the
// window's condition, its searches and its order; each tick or date posted is written and
// committed at once.
class TMdLstAttestationsMail : public QObject {
    Q_OBJECT
public:
    // The queue (the mails waiting) or the sent list.
    enum class Liste { AEnvoyer, Envoyes };
    explicit TMdLstAttestationsMail(Liste liste, QObject* parent = nullptr);

    TSQuery* TblSAPEnvoiMail;
    TSDataSource* DsSAPEnvoiMail;

    // The list again for the code and name typed (each a text contained, its quotes and
    // wildcards matched as themselves, the code in capitals, the name in small letters) in the
    // current order, on its first row.
    void Recherche(const QString& code, const QString& nom);
    // A click on a column: its field when it is one of the list's, the direction flipped
    // (ascending first); the list again with the current searches.
    void Trier(const QString& champ);
    QString Ordre() const { return ordre_; }

    // The current row's tick turned over ("F" to "T", anything else to "F"), written at once.
    void BasculerSelection();
    // Every listed row ticked or cleared, each written at once; the row current kept.
    void SelectionnerTout(bool selection);
    // Some listed row is not ticked (the all/none button then reads "Tous").
    bool ListeIncomplete() const;
    // The ticked mails waiting deleted (SAP_SUPP_ENVOI_MAIL); those sent stay.
    void SupprimerSelection();

private:
    void ecrire();
    Liste liste_;
    QString modele_, ordre_, champOrdre_;
    bool descendant_ = false;
    QString code_, nom_;
};

} // namespace sap
