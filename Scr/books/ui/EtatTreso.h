#pragma once
#include "printing/ui/FEListe.h"

#include <QDate>

class QWidget;
class TMdTreso;

namespace rpt {
class Sum;
}

// The four treasury books over CdsTreso (A4 portrait, report QrTreso, "Livre de trésorerie"):
// every post with monthly subtotals ("T1", TFrmETreso), every post without ("T2"), one post with
// ("T3") or without ("T4"). A post starts a new page in the books of every post. A group's
// balance is its receipts less its expenses.
enum class GenreTreso { T1, T2, T3, T4 };

class TFrmETresoLivre : public TFrmEListe {
    Q_OBJECT
public:
    rpt::Report* QrTreso;
    GenreTreso Genre;
    QDate FDateDebut, FDateFin;
    double FTotalRecettes, FTotalDepenses;
    QString FNomCompte, FLibCompte;

    // The group's balance as the footers print it.
    static double SoldeGroupe(double recettes, double depenses) { return recettes - depenses; }

protected:
    TFrmETresoLivre(QObject* owner, GenreTreso genre, bool noirEtBlanc, const QDate& debut, const QDate& fin,
                    double recettes, double depenses, const QString& compte, const QString& libelle,
                    TDataSet& treso, bool pdf);
    void remplir() override; // QrTresoBeforePrint

private:
    void groupe(const QString& nom, const QString& cle, bool nouvellePage, bool mois);
    TDataSet* treso_;
};

class TFrmETreso : public TFrmETresoLivre {
    Q_OBJECT
public:
    // solde: the caller's closing balance, kept for the PDF twin, not printed.
    TFrmETreso(QObject* owner, const QDate& debut, const QDate& fin, double recettes, double depenses,
               double solde, bool noirEtBlanc, TDataSet& treso);
    double FSoldeFinal;

protected:
    TFrmETreso(QObject* owner, const QDate& debut, const QDate& fin, double recettes, double depenses,
               double solde, bool noirEtBlanc, TDataSet& treso, bool pdf);
};

class TFrmETresoPDF : public TFrmETreso {
    Q_OBJECT
public:
    TFrmETresoPDF(QObject* owner, const QDate& debut, const QDate& fin, double recettes, double depenses,
                  double solde, bool noirEtBlanc, TDataSet& treso);
};

class TFrmETreso_2 : public TFrmETresoLivre {
    Q_OBJECT
public:
    TFrmETreso_2(QObject* owner, bool noirEtBlanc, const QDate& debut, const QDate& fin, double recettes,
                 double depenses, TDataSet& treso);
};

class TFrmETreso_3 : public TFrmETresoLivre {
    Q_OBJECT
public:
    TFrmETreso_3(QObject* owner, bool noirEtBlanc, const QDate& debut, const QDate& fin, double recettes,
                 double depenses, const QString& compte, const QString& libelle, TDataSet& treso);
};

class TFrmETreso_4 : public TFrmETresoLivre {
    Q_OBJECT
public:
    TFrmETreso_4(QObject* owner, bool noirEtBlanc, const QDate& debut, const QDate& fin, double recettes,
                 double depenses, const QString& compte, const QString& libelle, TDataSet& treso);
};

// The layout of the book the module holds, for that post ("Tous": every post) and the monthly
// subtotals or not, with its report code ("T1" to "T4").
struct LivreTresoConstruit {
    std::unique_ptr<TFrmETresoLivre> etat;
    QString code;
};
LivreTresoConstruit CreerLivreTreso(const TMdTreso& md, const QString& compte, const QString& libelle,
                                    bool sousTotaux, bool noirEtBlanc, const QDate& debut, const QDate& fin);
// The PDF file name of a treasury book.
QString NomFichierTreso(const QString& code, const QString& compte, const QDate& debut, const QDate& fin);
// Registers the treasury books' PDF (codes "T1" to "T4").
void InstallerEtatsTreso();
