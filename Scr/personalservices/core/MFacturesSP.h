#pragma once
#include "sales/core/Programme.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

class TSDataSource;
class TSQuery;

// The check of personal-services invoices: a line's quantity must be the total duration of its
// interventions. The findings go into a task log of the work folder (log_erreurs_SP-…): a header,
// a line per line in error, a summary ending with the maker's contact address.
class TJournalSP {
public:
    // The log of that moment (two checks in the same second share their file).
    // The companion's summary sends the user to the main program to mend the errors.
    explicit TJournalSP(const QDateTime& moment, Programme programme = Programme::BrevalisME);
    const QString& Fichier() const { return fichier_; }
    int Erreurs() const { return erreurs_; }
    // The rule line, the moment with the title, the rule line.
    void Entete();
    // One line in error: counted and written.
    void Erreur(const QString& ligne);
    // "Aucune erreur détectée", or the number of errors and whom to contact.
    void Resume();

private:
    void Ecrire(const QString& ligne);
    QDateTime moment_;
    Programme programme_;
    QString fichier_;
    int erreurs_ = 0;
};

// Whether a line's quantity and its interventions' total differ, at the cent: 0,30 against
// 0,10 + 0,20 is no error.
bool QuantitesDifferentes(double quantite, double somme);
// "Ligne N° : 2 - Prestation : MENAGE La quantité indiquée … de : 3,00 alors que … est de 0,00".
QString TexteEcartLigne(int dfLig, const QString& artCode, double quantite, double somme);

// The filter boxes of the list: "Afficher toutes les factures", the unpaid ones, the paid, the
// validated and the cancelled ones; and the entity chosen ("TOUTES": every one).
struct FiltresFacturesSP {
    bool toutes = true;
    bool nonReglees = false;
    bool reglees = false;
    bool validees = false;
    bool annulees = false;
    QString entite = QStringLiteral("TOUTES");
};

// The data of "Liste des factures avec Service à la Personne": the invoices of a period with a
// personal-services line, by the filters, newest first; and the check of every listed invoice.
class TMdFacturesSP : public QObject {
    Q_OBJECT
public:
    explicit TMdFacturesSP(QObject* parent = nullptr);

    TSQuery* TblFactures;
    TSDataSource* DsFactures;
    // The personal-services lines of an invoice with the total duration of their interventions.
    TSQuery* TblLigDF;

    // Reads the list again for the period and the filters (both days included).
    void Filtrer(const QDate& debut, const QDate& fin, const FiltresFacturesSP& filtres);
    // Every listed invoice checked (the list back on the invoice it was on): the log written,
    // its path and the number of errors.
    struct Resultat {
        QString fichier;
        int erreurs = 0;
    };
    Resultat Controler(const QDateTime& moment);

    // The interventions of the personal-services invoices brought in step with their lines; the
    // documents' stored totals computed again.
    static void MajInterventions();
    // The entity box's items: "TOUTES", then, documents multi-entity, the company and the
    // entities by name.
    static QStringList Entites();
    static void MajMontant();

private:
    QString sql_;
};
