#pragma once
#include "platform/data/Dataset.h"
#include "settings/core/FenetreParametrage.h"

#include <QMap>
#include <QString>

// Types a value into a column of a settings record, putting it into edit as a bound control does.
inline void champ(TDataSet& ds, const char* colonne, const QVariant& v) {
    ds.Edit();
    ds.FieldByName(QString::fromLatin1(colonne)).SetValue(v);
}

// The required-field box of a field of that label.
inline QString obligatoire(const QString& libelle) {
    return QStringLiteral("Le champ \"<B>%1</B>\" est obligatoire").arg(libelle);
}

// The window's unbound controls agreeing with the fixture's company (a trader selling goods and
// services, EcrireParametresValides).
inline EtatFenetreParametrage EtatFenetreValide() {
    EtatFenetreParametrage e;
    e.activite.biensRSI = true;
    e.activite.servicesRSI = true;
    e.civilite = 2;
    e.rgPrefCli = 0;
    return e;
}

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
