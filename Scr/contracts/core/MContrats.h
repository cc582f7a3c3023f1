#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class TSQuery;
class TSDataSource;

// The states of a contract: a draft is modified, renumbered, validated and deleted; a validated
// one is invoiced term by term and closed; a closed one is only viewed.
enum class EtatContrat { Aucun, Brouillon, Valide, Clos };
EtatContrat LireEtatContrat(const QString& valide, const QString& clos);

// What the contract list's buttons allow for the selected contract (Aucun: an empty list).
struct BoutonsContrat {
    bool modifier = false, modifierVisible = true, visualiser = false, supprimer = false, valider = false,
         facturer = false, cloturer = false, autres = false; // autres: number, client, invoices, copy…
};
BoutonsContrat EtatBoutonsContrat(EtatContrat etat);

// The contracts' data module as the list works on it: the list of CONTRATS with its searches and
// entity filter, and the commands on one contract, each written at once in one transaction.
class TMdContrats : public QObject {
    Q_OBJECT
public:
    explicit TMdContrats(QObject* parent = nullptr);

    TSQuery* TblContrats;
    TSDataSource* DsContrats;

    // The list again with its searches: the number, the client's name and the reference each
    // found anywhere in the column whatever their case (quotes and wildcards typed taken as they
    // are), the entity unless it reads "TOUTES" or is empty. The amounts are brought up to date
    // first (MAJ_MONTANT_CONTRAT). The list stands on the contract sur when it is in it, else on
    // its first row.
    void Filtrer(const QString& numero = {}, const QString& client = {}, const QString& reference = {},
                 const QString& entite = {}, const QString& sur = {});
    // The list read again, on the contract numero when it is still there.
    void Recharger(const QString& numero);

    QString NumeroCourant() const;
    EtatContrat EtatCourant() const;

    // "Valider": stored at once, irreversibly.
    static void Valider(const QString& numero);
    // Whether a term of the contract was ever invoiced.
    static bool Facture(const QString& numero);
    // "Clôturer": the end date and the closing stored at once.
    static void Cloturer(const QString& numero, const QDate& fin);
    // The end of the last term invoiced, the date the closing proposes; nothing when none was.
    static QDate DateFinProposee(const QString& numero);
    // The end date typed when closing: the text refusing it, empty when it is accepted.
    static QString ControleDateFin(const QDate& fin, const QDate& debut);
    // "Supprimer": a draft with its lines, options and interventions; a validated or closed
    // contract is refused with its text (EDatabaseError).
    static void Supprimer(const QString& numero);
    // "Clôturer" on a contract never invoiced, when the user prefers deleting it: a validated one
    // too; refused by the database once a term was invoiced.
    static void SupprimerNonFacture(const QString& numero);
    // "Dupliquer": a draft copy under the number typed (checked inside the transaction) or the
    // next contract number; its number.
    static QString Dupliquer(const QString& numero, const QString& numeroSaisi);
    // "Modifier Numéro": the text refusing the new number, empty when it is accepted.
    static QString ControleNouveauNumero(const QString& nouveau);
    static void Renumeroter(const QString& ancien, const QString& nouveau);
    // "Modifier Client".
    static void ChangerClient(const QString& numero, const QString& client);

private:
    void Ouvrir(); // amounts shown with their cents
    QString modele_;
};
