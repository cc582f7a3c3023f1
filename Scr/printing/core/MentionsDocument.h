#pragma once
#include <QDate>
#include <QString>
#include <optional>

// Which texts, mentions and stamps a sales document prints.

// --- Title
struct TitreDocument {
    QString texte;
    int points = 17;
};
// The title in French: "FACTURE" ("FACTURE PROFORMA" for an invoice not validated, DF_VALIDE "F",
// when the setting asks for it); the quote's and the order's title of the numbering settings when
// it is not blank, sized by its length, else "DEVIS" and "BON DE COMMANDE". None for another type.
std::optional<TitreDocument> TitreDocumentFrancais(const QString& type, const QString& dfValide,
                                                   bool proforma, const QString& libelleDevis,
                                                   const QString& libelleBC);

// --- The company's name
// The name a document prints for the company: an individual entrepreneur trades under a name
// immediately followed by "EI" (or preceded by it, or "Entrepreneur individuel" in full), so " EI"
// is added unless the name already holds "EI", "E.I." or "Entrepreneur individuel" as words, in
// any case. Every layout of both programs prints the name through it; a blank name stays blank.
QString RaisonSocialeEI(const QString& nom);

// --- Registration
// "RCS " + number in French, the translated caption + " - " + number otherwise; empty without
// a number.
QString MentionRegistre(const QString& libelleFrancais, const QString& libelleTraduit, bool traduit,
                        const QString& numero);
// The registration mention: computed only when both flags (ENT_RCS, ENT_RM) are "T" or "F"; the
// RCS part counts with ENT_RCS "T" when it is printed (pre-printed paper may leave it out), the RM
// part likewise; both: "RCS … - RM …".
QString MentionRcsRm(const QString& entRcs, const QString& entRm, const QString& mentionRcs,
                     const QString& mentionRm, bool rcsImprime, bool rmImprime);
// The SIRET text: the SIRET, " - NAF " and the NAF code; for a company not yet registered
// "Immatriculation en cours" (the PDF twins print it with two blanks).
QString TexteMentionSiret(const QString& siret, const QString& naf, bool jumellePdf);
// The SIRET line of the footer: registered, the registration mention before " - SIRET " and the
// SIRET text (either alone when the other is empty); not registered, "SIRET " and the text, or
// nothing without it.
QString LigneSiret(bool avecRcsRm, const QString& mentionRcsRm, const QString& mentionSiret);

// --- Payment
// The tear-off coupon: on an unpaid invoice (DF_REGLEE "F") paid by cheque, CESU, prepaid CESU
// or cash (the payment-mode word exactly), when the coupon setting is on.
bool PapillonImprime(bool edtBordereau, const QString& modePaiement, const QString& type,
                     const QString& dfReglee);
// The 40-euro recovery-fee mention of an invoice: not before 1 January 2013, nor for a client
// whose civility is not subject to it (CIV_PRO 1); a civility unknown keeps it.
bool FraisRecouvrementImprimes(const QDate& dateDocument, std::optional<int> civPro);
QString TexteFraisRecouvrement();

// The early-payment discount terms every invoice states, even when there is none:
// "Escompte pour paiement anticipé : " and the document's rate ("2,00 %"), else "néant".
QString TexteEscompte(double taux);

// --- Date of the sale or service
struct PeriodeExecution {
    QDate du, au;
};
// What an invoice holds of the date of its sale or service apart from its own date, the first
// known of: the contract term it bills, the days of its interventions, the delivery date of the
// order it comes from. Printed "Date de livraison / d'exécution : " and the day, or "du … au …"
// for several days; nothing when none is known or the one day is the invoice's own.
struct DatesExecution {
    std::optional<PeriodeExecution> contrat;
    std::optional<PeriodeExecution> interventions;
    QDate livraisonCommande;
};
std::optional<QString> TexteDateExecution(const QDate& dateDocument, const DatesExecution& dates);

// --- Credit notes
// What a deposit credit note is for: the deposit invoice it cancels and, when the deposit belongs
// to an invoice, that invoice: "Avoir sur la facture d'acompte N° … de la facture N° …"; without
// a deposit known, "Avoir sur acompte".
QString ReferenceAvoirAcompte(const QString& acompte, const QString& facture);

// --- Stamps
struct Tampons {
    bool paye = false, duplicata = false, relance1 = false, relance2 = false, relance3 = false,
         annulee = false;
    bool aucun() const { return !paye && !duplicata && !relance1 && !relance2 && !relance3 && !annulee; }
};
// A cancelled invoice (DF_ANNULEE "T") prints its cancelled stamp alone, never paid nor reminded;
// a duplicate prints alone; otherwise each reminder asked for, and on an invoice the paid stamp
// unless DF_REGLEE is "F" (only "F" means unpaid).
Tampons ChoixTampons(bool duplicata, bool relance1, bool relance2, bool relance3, const QString& type,
                     const QString& dfReglee, const QString& dfAnnulee);

// --- Discount column
// The text of a line's discount cell by its type: "P" a rate with "%", "M" and "A" an amount with
// "€", a zero printing nothing and a negative value its minus sign without unit; none for another
// type (the cell keeps the line's discount amount).
std::optional<QString> TexteRemiseLigne(const QString& typeRemise, double remise);

// --- Discount mention
// "Total avec remise %S1 soit (%S2)": every %S1 (any case) by the amount, then every %S2 by its
// share of the total before discount; none when that total is 0 (nothing to quote a share of).
std::optional<QString> TexteMentionRemise(const QString& modele, double montant, double totalHorsRemise);
