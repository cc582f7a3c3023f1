#pragma once
#include <QString>
#include <QVariant>
#include <vector>

class TDataSet;
class TSQuery;

// The row of a settings list (a translation, a trading entity) that an assistant works on, as the
// settings page hands it over: appended ("Créer") or put into edit ("Modifier"). The assistant
// writes nothing to the database: "Terminer" posts the row into the settings module's pending
// changes, which the settings window's save writes; a cancel puts back this row only: a new row
// goes, an edited one gets back the values it had when the assistant opened (changes made to it
// earlier in the same settings window included). Other pending rows are left alone.
class LigneAssistant {
public:
    LigneAssistant(TDataSet& ds, bool creation);

    TDataSet& Ligne() const { return ds_; }
    bool Creation() const { return creation_; }
    // The row is put into edit when it browses (a control writes into it).
    void Editer();
    void Poster();
    void Annuler();

private:
    TDataSet& ds_;
    bool creation_;
    std::vector<QVariant> ouverture_; // every field as the assistant found it
};

// A key taken: by a row of the list other than the one being entered (pending rows included), or,
// through the look-up query with the key as its bound parameter, by a row of the database.
bool CleExistante(TDataSet& liste, TSQuery& recherche, const char* colonne, const QString& valeur);

// The component name of a column's field in the assistants: "Ed" and the column in mixed case
// (CODE_LANG: EdCodeLang, NOM_FACTURE: EdNomFacture, PIED_FACT: EdPiedFact).
QString NomControleColonne(const char* colonne);
