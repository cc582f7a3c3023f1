#pragma once
#include <QString>

class TMdFactures;

// What the editor shows of the loyalty programme: the client's points, the document's and their
// sum ("-" when there is no value), and the reward's unit; which of the two groups of controls
// (the three points, and the reward: its box, value and unit) are shown.
struct AffichageFidelite {
    bool points = false;
    bool remise = false;
    QString acquis = QStringLiteral("-");
    QString facture = QStringLiteral("-");
    QString total = QStringLiteral("-");
    QString unite;
};

// The loyalty reward of the document open in the editor: rule 1 by points earned on the amounts
// invoiced, rule 2 by the number of invoices. It decides whether the invoice carries the reward
// and writes it into the document record (REM_FID, POINTS_FID, DF_TYPE_REMISE_FID,
// DF_REMISE_FID, MNT_REMISE_FID, DF_UNIT_REM_FID); the amounts turn it into a discount. A
// document opened for viewing is shown, never written.
class FideliteDocument {
public:
    explicit FideliteDocument(TMdFactures& md) : md_(&md) {}

    // The display and the rule that applies to this document and client.
    void Afficher();
    // Rule 1 on an unpaid document: its points from its lines less its global discount, the
    // reward reached or not.
    void CalculerPoints();
    // Rule 2: the reward once the client has enough invoices.
    void RemiseFactures();
    // A new document or a new client: no points nor invoices counted yet.
    void Reinitialiser() { pointsAcquis_ = nbFactures_ = 0; }
    // The reward's unit a new document takes.
    void MontrerUnite(const QString& unite) { affichage_.unite = unite; }

    const AffichageFidelite& Affichage() const { return affichage_; }
    int PointsAcquis() const { return pointsAcquis_; } // WPointsAcquis
    int NbFactures() const { return nbFactures_; }     // WNbFacturesFidelite

    // Whether rule 1 applies to the document's client (the line actions, the fees and the
    // mileage compute the points again then).
    bool RegleParPoints() const;

private:
    void ecrireRecompense(bool appliquee, int points, int mode, double valeur, bool effacerMontant);
    bool ecrire() const;
    TMdFactures* md_;
    AffichageFidelite affichage_;
    int pointsAcquis_ = 0;
    int nbFactures_ = 0;
};

// The unit of a calculation mode: 0 "%", 1 "€", any other none.
QString UniteFidelite(int mode);
