#pragma once
#include <QDate>
#include <QList>
#include <QString>

// The turnover rankings of a period: by client and by payment mode over the revenue book's
// receipts (but the internal "GAINSDIV" and "PERTE"), by article, family, family and sub-family
// or sub-family over the sold lines of the period (ARTICLES_DETAIL_PERIODE). Each list is sorted
// by amount, largest first, and gives each row's share of the period's total.
struct LigneCA {
    QString libelle;
    double montant = 0;
    double pourcentage = 0; // already a percentage: 12.5 is 12.5 %
    int nombre = 0;         // invoices of the client, receipts of the mode
    QString typeArt;
    double qte = 0;
    QString artCode, famille, sousFamille;
};

struct ClassementCA {
    QList<LigneCA> lignes;
    double total = 0;
};

// The share of a row in the total, to the cent; 0 on a zero total.
double PartDuTotal(double montant, double total);

// LIBELLE "code - name" (" - " for receipts without client), the receipts' sum and the client's
// invoices dated in the period, whatever their payment state.
ClassementCA CAParClient(const QDate& debut, const QDate& fin);
// LIBELLE "code - label" of TYPE_PAIEMENT and the number of receipts; a receipt whose mode is not
// a known one counts in the total only.
ClassementCA CAParModePaiement(const QDate& debut, const QDate& fin);

// The four kinds of the product ranking.
enum class GenreCA { Article = 0, Famille = 1, FamilleSousFamille = 2, SousFamille = 3 };
ClassementCA CAParArticle(const QDate& debut, const QDate& fin, GenreCA genre);

// The cashed turnover of each calendar month the period touches, each month whole, as the
// contribution declarations count it (whole euros, goods and services apart); "MM/YYYY".
struct CAMois {
    QString mois;
    double biens = 0, services = 0, total = 0;
};
// entite: a trading name or "TOUTES".
QList<CAMois> CAParMois(const QDate& debut, const QDate& fin, const QString& entite);
