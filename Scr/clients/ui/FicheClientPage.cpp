/*
 * Small builders and row helpers for the pages of the client card. The builders create a control
 * under the given parent, name it, bind it to a column and hand it back for the page to lay out.
 * The other helpers splice conditions into a query, write a column of the current row and switch
 * groups of controls.
 */
#include "clients/ui/FicheClientPage.h"

#include "common/ui/ControlesLies.h"
#include "common/ui/TSDBLookupComboBox.h"
#include "platform/data/DataSource.h"
#include "settings/core/AccesChamps.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

TPageFicheSimple::TPageFicheSimple(const char* nom, IFicheClient& fiche) : TPageFiche(fiche) {
    setObjectName(QString::fromLatin1(nom));
}

// The conditions bring their own WHERE or AND: "SELECT * FROM T ORDER BY NOM" with "AND A = 1"
// becomes "SELECT * FROM T AND A = 1 ORDER BY NOM".
QString FicheClient::AvecConditions(const QString& sql, const QString& conditions) {
    // Searching from the end leaves an earlier ORDER BY, such as one in a subquery, alone.
    const qsizetype ordre = sql.lastIndexOf(QLatin1String("ORDER BY"), -1, Qt::CaseInsensitive);
    QString r = sql;
    if (ordre < 0)
        return r + QLatin1Char(' ') + conditions;
    return r.insert(ordre, conditions + QLatin1Char(' '));
}

TDataSource* FicheClient::Source(QObject* parent, TDataSet* ds) {
    auto* s = new TDataSource(parent);
    s->SetDataSet(ds);
    return s;
}

TDBAdvEdit* FicheClient::saisie(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne,
                                int limite, TAdvEditType type, const QString& validChars) {
    TDBAdvEdit* e = ControlesLies::edit(parent, nom, ds, colonne);
    // A limit of 0 or less keeps the control's default length.
    if (limite > 0)
        e->setMaxLength(limite);
    e->ValidChars = validChars;
    e->setEditType(type);
    return e;
}

TSDBLookupComboBox* FicheClient::listeLiee(QWidget* parent, const char* nom, TDataSource* ds,
                                           const char* colonne, TDataSource* liste, const char* cle,
                                           const char* affiche) {
    auto* c = new TSDBLookupComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetListSource(liste, QString::fromLatin1(cle), QString::fromLatin1(affiche));
    c->SetDataField(ds, QString::fromLatin1(colonne));
    return c;
}

QComboBox* FicheClient::listeCP(QWidget* parent, const char* nom) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nom));
    c->hide();
    return c;
}

QHBoxLayout* FicheClient::ligne(std::initializer_list<QWidget*> widgets, bool etirer) {
    // The row has no parent yet: the caller must add it to a layout, which then owns it.
    auto* l = new QHBoxLayout;
    for (QWidget* w : widgets)
        l->addWidget(w);
    if (etirer)
        l->addStretch();
    return l;
}

QLabel* FicheClient::noteObligatoires(QWidget* parent) {
    auto* l =
        ControlesLies::libelle(parent, "LblChampsObligatoires", QStringLiteral("* Champs obligatoires"));
    l->setStyleSheet(QStringLiteral("color: #c00000;"));
    return l;
}

void FicheClient::ecrire(TDataSet& ds, const char* colonne, const QVariant& valeur) {
    if (!EnEdition(&ds))
        ds.Edit();
    EcrireChamp(ds, colonne, valeur);
}

void FicheClient::activer(std::initializer_list<QWidget*> controles, bool actif) {
    for (QWidget* w : controles)
        w->setEnabled(actif);
}
