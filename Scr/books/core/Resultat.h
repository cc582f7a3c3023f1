#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The business result of a period: the receipts by revenue type, each less the credit notes of
// its documents (each credit note deducted once), the initial turnover; against the expenses by
// type but the credit notes and the contributions, the contributions of RGLT_CHARGES (declared
// for the period, or paid in it), the initial expenses. The window lists the sundry gains
// ("GAINSDIV", not counted in its total) and losses ("PERTE", counted) among the receipts; the
// report leaves both out.
struct LigneResultat {
    QString libelle;
    double montant = 0;
    bool operator==(const LigneResultat&) const = default;
};

struct TResultat {
    QList<LigneResultat> recettes; // "C.A. initial" first when there is one
    QList<LigneResultat> depenses; // "Montant Dépenses initiales" first when there is one
    double totalRecettes = 0;
    double totalDepenses = 0;
    // Nothing received, spent or declared: no expense type, no contribution, no receipt and no
    // initial turnover (the initial expenses alone make no result).
    bool vide = true;
    double net() const;
};

enum class VueResultat { Fenetre, Etat };

// estimees: the contributions declared for periods within the range ("Prise en compte des
// cotisations estimées sur la période"), else those paid in it.
TResultat CalculerResultat(const QDate& debut, const QDate& fin, bool estimees,
                           VueResultat vue = VueResultat::Etat);
