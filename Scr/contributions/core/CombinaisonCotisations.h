#pragma once
#include <QDate>
#include <QString>
#include <vector>

// The contribution combination: what the six contribution procedures give for a period, put
// together as the declaration list, the contributions over a chosen period, the monthly payment
// and the cashed turnover by month all read it.

// Each quantity is the sum of the outputs of CHARGES_IMPOTS, CHARGES_IMPOTS_PP,
// CHARGES_IMPOTS_ACOMPTE and CHARGES_IMPOTS_RGLT_NAFF less those of CHARGES_IMPOTS_AVOIR_ACPT and
// CHARGES_IMPOTS_AVOIR_FACT, each output taken to the cent (arrondi) and the signed sum too, so
// that no noise of binary arithmetic decides a later rounding to whole euros.
struct CombinaisonCotisations {
    double caBiens = 0;       // cashed turnover, goods
    double caServices = 0;    // cashed turnover, services
    double cotisBiens = 0;    // social contributions, goods
    double cotisServices = 0; // social contributions, services
    double impotBiens = 0;    // income tax, goods
    double impotServices = 0;
    double fraisChambreBiens = 0; // chamber fees, goods
    double fraisChambreServices = 0;
};

// The combination of one period, entity a trading name or "TOUTES" (CombinerCotisationsPieces with
// one piece). A procedure's error is not caught.
CombinaisonCotisations CombinerCotisations(const QDate& debut, const QDate& fin, const QString& entite);

// One piece of a span: its days, its combination and its training contribution (unrounded, net of
// refunds).
struct PieceCotisations {
    QDate debut;
    QDate fin;
    CombinaisonCotisations combinaison;
    double contFormPro = 0;
};

// Every piece of a span in one call of CHARGES_PIECES (the span's movements read once): debuts
// are the first days of the pieces after the first, in ascending order, inside the span; a piece
// runs to the day before the next one, the last to fin. Each procedure group's quantity is taken
// to the cent, then the signed sum of the groups (as the six procedures gave it).
std::vector<PieceCotisations> CombinerCotisationsPieces(const QDate& debut, const QDate& fin,
                                                        const QString& entite,
                                                        const std::vector<QDate>& debuts);

// The amounts to declare for a period, in whole euros: each combined quantity rounded to the
// nearest euro, an exact half to the even neighbour, goods and services apart.
struct MontantsADeclarer {
    double caBiens = 0;
    double caServices = 0;
    double cotisations = 0;  // social contributions, income tax apart
    double impot = 0;        // the flat-rate income tax
    double contFormPro = 0;  // training contribution (CHARGES_CONT_FORM)
    double fraisChambre = 0; // chamber fees
};

// The combination and CHARGES_CONT_FORM for the period, rounded as above.
MontantsADeclarer CalculerMontantsADeclarer(const QDate& debut, const QDate& fin, const QString& entite);
// The amounts to declare of a piece, rounded as above.
MontantsADeclarer MontantsADeclarerPiece(const PieceCotisations& piece);
// The rounding of the amounts to declare: whole euros, an exact half to the even neighbour, decided
// on the amount to the cent.
double ArrondiMontantDeclare(double montant);
