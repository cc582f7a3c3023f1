#pragma once
#include "contributions/core/MTableAnnuelle.h"

#include <QDate>
#include <vector>

// The ACRE rates of one scheme, per year: the goods and services contribution and tax rates of
// each reduced period, the default rows of the company's activity written by a procedure, and the
// ends of the periods computed from the start of activity.
class TMdAccreBase : public TMdTableAnnuelle {
    Q_OBJECT
public:
    struct Regime {
        const char* table; // ACCRE, ACCRE_2020
        const char* cles;  // the year, or every column the row had when read
        int periodes;      // 3, or the one year of the scheme of 2020
        bool forcerTaux;   // the table has FORCER_TAUX
        // Writes the default rows of the company's activity (ACCRE_DEF, ACCRE_DEF_2020).
        void (*defaut)(int activite, const QString& cipavPrinc, const QString& caisse);
        // The last day of each period (ACCRE_DATES, ACCRE_DATES_2020).
        std::vector<QDate> (*finsPeriodes)();
    };
    TMdAccreBase(QObject* parent, const char* nom, const Regime& regime);

    // The columns of the rates, goods then services, contribution then tax, period after period.
    QStringList ColonnesTaux() const;
    // Runs the defaults procedure for the company's activity, then reads the list again.
    void ValeursDefaut();
    // The last day of each period.
    std::vector<QDate> FinsPeriodes();

protected:
    void NouvelleLigne(TDataSet& ds) override;
    void ControlerAvantEnvoi(TDataSet& ds) override;
    void LibellesChamps(TDataSet& ds) override;

private:
    Regime regime_;
};

// ACRE rates of a company whose activity started before 1 January 2020: three periods.
class TMdAccre : public TMdAccreBase {
    Q_OBJECT
public:
    explicit TMdAccre(QObject* parent = nullptr);
};
