#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class TDataSet;

// Several quotes (or customer orders) of one client merged into one new invoice: the documents
// ticked in CdsListeDevis give their lines; the header comes from the first one ticked.

// What tells the quote merge from the order merge.
struct SorteFusion {
    QString type;  // "DV" or "BC": the documents merged
    QString titre; // the window's caption
    QString colonneNumero;
    QString aucun;       // nothing ticked
    QString remises;     // unequal global discounts
    QString entites;     // unequal entities
    QString reference;   // the start of the invoice's reference
    QString sansDate;    // the invoice date dialog cancelled
    QString suppression; // the question of the deletion of the documents merged
    bool entreePartout;  // Enter validates whatever has the focus (else only from the grid)
    bool fidelite;       // the invoice counts the client's loyalty points
};
const SorteFusion& SorteFusionDevis();
const SorteFusion& SorteFusionBdC();

// The invoice the ticked rows make, read before any question.
struct EnteteFusion {
    QStringList numeros;  // the documents ticked, in list order
    QVariantMap client;   // the first ticked row's client, addresses, payment mode and entity
    QString typeRemise;   // "P", "M" or "A"
    double remise = 0;    // the discount value of each document (a rate for "P")
    double mntRemise = 0; // the amount of the discount: for "M" the sum of the documents'
    double acomptes = 0;  // the deposits recorded on the documents (FACTDEV)
    QString reference;    // cut at 64 characters
};

// The refusal of the ticked rows of liste (nothing ticked, unequal discounts, unequal entities,
// in that order), or an empty text with entete filled; the list's cursor stays where it was.
QString PreparerEnteteFusion(TDataSet& liste, const SorteFusion& sorte, EnteteFusion& entete);

// How the invoice is numbered and dated. A number left empty is taken automatically inside the
// transaction, once the numbering is locked.
struct NumerotationFusion {
    QDate date;           // the invoice's date, from which its due date counts
    QString numero;       // typed by hand, or empty
    bool acompte = false; // a deposit invoice for the deposits
    QDate dateAcompte;
    QString numeroAcompte; // typed by hand, or empty
    bool remiseFidelite = false;
    int pointsFidelite = 0;
};

// The invoice written in one transaction: its header (CREATION_FACTURE, with its deposit invoice
// when asked), the lines of each document in list order (CREER_LIGNE_DEVIS) and its amounts
// (MAJ_MONTANT_FUSION). Returns the invoice's number; any failure rolls everything back and
// reaches the caller. numerotation's empty numbers are filled with those taken.
QString CreerFactureFusion(const SorteFusion& sorte, const EnteteFusion& entete,
                           NumerotationFusion& numerotation);

// The documents merged deleted (SUPP_DEVIS or SUPP_BDC), all or none.
void SupprimerDocumentsFusionnes(const SorteFusion& sorte, const QStringList& numeros);
