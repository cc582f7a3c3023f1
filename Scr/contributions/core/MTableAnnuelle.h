#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class TDataSet;
class TField;
class TSDataSource;
class TSQuery;

// What the data modules of the yearly tables (ACRE rates, VAT thresholds, pension quarters,
// training contribution) have in common: the cached list of the table's rows, newest year first,
// whose every post and deletion is written at once in its own transaction; the search of the
// highest year and of an existing year; the count of the documents dated in a year; the offer to
// copy the previous year into a new row; and the refusals of the checks before a post, which put
// the focus on the field's edit in the dialog.
class TMdTableAnnuelle : public QObject {
    Q_OBJECT
public:
    struct Definition {
        const char* nomRequete; // QrAccre, TblContFormPro…
        QString sqlListe;
        const char* table;
        const char* cles;                 // the columns the update and the deletion find the row by
        const char* colonnes = nullptr;   // the columns written; every column when null
        const char* tableAnnee = nullptr; // where the highest and the existing years are looked for
        QString sqlFactures;              // the count NB of the documents of the year :ANNEE; empty: none
    };

    TMdTableAnnuelle(QObject* parent, const char* nom, const Definition& definition);

    TSQuery* Qr;
    TSDataSource* Ds;
    TSQuery* QrRechPeriode;
    TSQuery* QrRechAnnee;
    TSQuery* QrRechFactures = nullptr;

    // The list window edits a new row (its FCreation).
    bool FCreation = false;
    // The dialog gives the focus to the edit of a column.
    std::function<void(const QString& colonne)> FocusChamp;
    // The list window's EtatNavigation and EtatBoutons, after a scroll and after a cancel.
    std::function<void()> EtatFenetre;

    // Closes, opens and goes to the first row.
    void Rouvrir();
    // The documents dated in the year (0 when the table has no count).
    int NbFactures(int annee);
    bool AnneeExiste(int annee);
    bool Vide() const;
    int AnneeCourante() const;

protected:
    // The defaults of a new row; then, when the table has rows and the user accepts, the copy of
    // the highest year (CopierAnneePrecedente).
    virtual void NouvelleLigne(TDataSet& ds) = 0;
    virtual void ControlerAvantEnvoi(TDataSet& ds) = 0;
    // Display labels once the query is open (they name the fields in the messages).
    virtual void LibellesChamps(TDataSet& ds) { (void)ds; }
    // What a table writes besides its row, in the transaction of the row's post or deletion
    // (after the row); a failure rolls both back.
    virtual void EcrireAvecLigne() {}

    // Offers the copy of the highest year; on yes, ANNEE = that year + 1 and the columns copied.
    void CopierAnneePrecedente(TDataSet& ds, const QStringList& colonnes);
    // The required-number check: on failure the message, the focus and the silent abort.
    void Requis(TDataSet& ds, const QString& colonne);
    // An error box, the focus on the column's edit, the silent abort.
    [[noreturn]] void Refuser(const QString& message, const QString& colonne);
    // A new year that exists already.
    void AnneeNouvelleUnique(TDataSet& ds, const QString& message);

private:
    void AppliquerAussitot();
};

// The column's value as a number and as text.
double Nombre(const TDataSet& ds, const char* colonne);
