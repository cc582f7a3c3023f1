#pragma once
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <utility>

class TClientDataSet;
class TDataSet;
class TSDataSource;
class TSQuery;

// The balance of a treasury post before a date: receipts of every type and credited transfers,
// less expenses that are no refund (a null refund number is none) and debited transfers, each
// rounded to the cent.
double RecetteAnterieure(const QString& compte, const QDate& date);
double DepenseAnterieure(const QString& compte, const QDate& date);
double SoldeCompteAu(const QString& compte, double soldeInitial, const QDate& date);

// The treasury book: for one post or for every post ("Tous"), its opening balance at the first
// day, then each movement of the period with the running balance (CdsTreso, read account by
// account, month by month, then by date and row), and the totals in and out.
class TMdTreso : public QObject {
    Q_OBJECT
public:
    explicit TMdTreso(QObject* parent = nullptr);
    ~TMdTreso() override;

    TSQuery* QrBanque;
    TSQuery* QrRechBanque;
    TSQuery* QrRecDep;
    TSQuery* QrSoldesAnt; // every account with its sums before :DATE_DEBUT
    TSQuery* QrTresoTous; // the book of every account, its sums before the day and its movements
    TClientDataSet* CdsTreso;
    TSDataSource* DsTreso;

    double TotalRecettesCompte = 0;
    double TotalDepensesCompte = 0;
    double TotalRecettes = 0;
    double TotalDepenses = 0;

    // Builds the book again; compte "Tous": every post, in name order.
    void Construire(const QString& compte, const QDate& debut, const QDate& fin);
    // The balance of the last row written (the book's closing balance).
    double SoldeFinal() const { return soldeFinal_; }

    static QString MoisLiban(int annee, int mois);

private:
    // The post being written: its rows are numbered from 1, its opening row's.
    struct CompteTreso {
        QString nom, libelle;
        int numero = 0; // NUM_BANQUE
        int id = 0;
        double solde = 0; // the running balance
    };
    void ligne(const CompteTreso& c, int annee, int mois, const QDate& date, double recette, double depense,
               const QString& nature);
    // The post's opening row; ouverture: the balance at the start of the period.
    void ouvrirCompte(CompteTreso& c, double ouverture, const QDate& debut);
    // One movement of a reading of QrRecDep's columns.
    void ajouterMouvement(CompteTreso& c, const TDataSet& q);
    double soldeFinal_ = 0;
};

// The treasury graph: the balance at the end of each day of the period, from the opening balance
// at the first day to the last day, a day with movements taking the balance after all of them.
struct PointTreso {
    QDate date;
    double solde = 0;
    bool operator==(const PointTreso&) const = default;
};
struct SerieTreso {
    QString titre; // "RBA_NOM - RBA_LIB", or "Cumul"
    QList<PointTreso> points;
};
struct GraphTreso {
    // One post: its series. "Tous": "Cumul", the day's sum of the posts' balances, then each post
    // in name order.
    QList<SerieTreso> series;
    double mini = 0, maxi = 0; // over every point drawn
};
// The days' balances of an opening balance and the signed movements (date, amount) in order.
QList<PointTreso> SoldesJournaliers(double ouverture, const QList<std::pair<QDate, double>>& mouvements,
                                    const QDate& debut, const QDate& fin);
GraphTreso ConstruireGraphTreso(TMdTreso& md, const QString& compte, const QDate& debut, const QDate& fin);
