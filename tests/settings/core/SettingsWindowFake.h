#pragma once
#include "settings/core/FenetreParametrage.h"

#include <QMap>
#include <QString>

// The settings windows as their data modules see them: a plain state of the unbound controls,
// and a record of what the modules made the window do.
class FenetreParametrageTest : public IFenetreParametrage {
public:
    EtatFenetreParametrage etat;
    QString page;
    QString controle;
    QMap<QString, bool> actifs;
    int activitesAffichees = 0;

    EtatFenetreParametrage Etat() const override { return etat; }
    void MontrerControle(const QString& p, const QString& c) override {
        page = p;
        controle = c;
    }
    void ActiverControle(const QString& nom, bool actif) override { actifs[nom] = actif; }
    void AfficherActivite() override { ++activitesAffichees; }
};

class FenetreOptionsTest : public IFenetreOptions {
public:
    EtatFenetreOptions etat;
    QMap<QString, bool> actifs;
    int activitesAffichees = 0;

    EtatFenetreOptions Etat() const override { return etat; }
    void ActiverControle(const QString& nom, bool actif) override { actifs[nom] = actif; }
    void AfficherActivite() override { ++activitesAffichees; }
};
