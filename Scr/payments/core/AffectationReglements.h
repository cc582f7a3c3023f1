#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class TClientDataSet;
class TSQuery;

// The allocation of a client's waiting payments (RECETTE rows of DF_NUM "TEMPO", money for an
// invoice, or "TEMPO_ACPT", money for a deposit invoice) to the invoice or deposit invoice being
// cashed: "Sélectionnez les règlements à affecter au paiement de cette facture". The amounts typed
// in CdsRgltRecette's "Montant à affecter" turn waiting payments into receipts of the document,
// keep the remainder waiting, mark deposit invoices paid and the invoice validated, in one
// transaction.

// The unpaid, not cancelled deposit invoices of a client (with the name of the client and the
// reference of their invoice, newest first) that the deposit pickers list: of one amount when
// given, and whose number and associated invoice contain the texts typed in the filters.
void OuvrirAcomptesAAffecter(TSQuery& liste, const QString& cliCode, std::optional<double> montant,
                             const QString& filtreNumero, const QString& filtreFacture);

class TAffectationReglements : public QObject {
    Q_OBJECT
public:
    enum Mode { Facture = 0, Acompte = 1 };
    // cdsRecette: the payment record the caller prepared for the document; cdsRglt: the central
    // module's CdsRgltRecette, which the screen shows. While this object lives, CdsRgltRecette
    // refuses an amount above its waiting payment.
    TAffectationReglements(TClientDataSet& cdsRecette, TClientDataSet& cdsRglt, Mode mode,
                           const QString& typeDoc, const QString& numAcompte, const QString& numFacture,
                           const QString& cliCode, QObject* parent = nullptr);
    ~TAffectationReglements() override;

    Mode ModeEcran() const { return mode_; }
    const QString& NumFacture() const { return numFacture_; }
    const QString& NumAcompte() const { return numAcompte_; }
    TClientDataSet& CdsRgltRecette() const { return rglt_; }
    TClientDataSet& CdsRecette() const { return recette_; }

    // The client's waiting payments of types "FA" and "AC", largest first, nothing allocated yet.
    void Remplir();

    // The deposit invoice a waiting deposit payment settles, picked by the user: among those of
    // that amount, or among all; empty when the picker was left.
    std::function<QString(double montant)> SelectAcompteAAffecter;
    std::function<QString()> SelectAcompteAAffecter2;

    // What "Encaisser" ends with.
    enum class Resultat {
        Reste,  // a check stopped it: the screen stays, nothing written
        Ferme,  // the draft question answered "no": nothing allocated, the screen closes
        Affecte // the allocation written
    };
    Resultat Encaisser();

private:
    bool ValiderFacture();
    bool AffecterAcompte(const QString& numAcompte, double montant, const QDate& date, int idRecette);
    QString acompteDe(double montantAttente);
    void annuler();

    TClientDataSet& recette_;
    TClientDataSet& rglt_;
    Mode mode_;
    QString type_;
    QString numAcompte_;
    QString numFacture_;
    QString cliCode_;
    TSQuery* QrRgltRecette;
    TSQuery* QrNouveauRglt;
    TSQuery* QrFactureAC2;
    TSQuery* QrFacture;
};
