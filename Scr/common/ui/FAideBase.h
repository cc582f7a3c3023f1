#pragma once
#include "common/core/MotifRecherche.h"
#include "common/ui/Form.h"

#include <QStringList>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QTableView;
class QTimer;
class TAdvEdit;
class TSQuery;
class TSDataSource;
class DatasetTableModel;

struct TChampRecherche {
    QString nom;        // component name (EdRechClient…)
    QString expression; // the column (or an expression giving text) containing the typed text,
                        // whatever their case and accents
    int longueur;       // characters accepted
    QString bulle;      // tooltip
};

struct TColonneAide {
    QString champ;
    QString titre;
    bool cachee = false;
    bool droite = false;
    QString format{}; // display picture of the value (platform/core); empty: the field's own
};

// A code length of the settings as a search field's maximum length; 0, a length never set, puts
// no limit on the field.
int LongueurSaisie(int longueur);

// Base of the look-up dialogs: a read-only list filtered by search fields, four navigation
// buttons, "Valider" and "Annuler". Every typed text reaches the query as a bound parameter.
class TFrmAideBase : public TForm {
    Q_OBJECT
public:
    TSQuery* Query() const { return query_; }
    TSDataSource* Source() const { return source_; }
    QTableView* DBGrid1 = nullptr;
    QPushButton* BtnPremier = nullptr;
    QPushButton* BtnPrecedent = nullptr;
    QPushButton* BtnSuivant = nullptr;
    QPushButton* BtnDernier = nullptr;
    QPushButton* BtnValider = nullptr;
    QPushButton* BtnAnnuler = nullptr;
    TAdvEdit* Recherche(int i) const { return edits_.at(i); }

    // Rebuilds the filter from the search fields and runs the query again, on its first row.
    void Rechercher();
    // Raises again the error that closed the dialog while it was shown, if any.
    void RelancerErreur();

protected:
    // select: "SELECT … FROM … JOIN …"; conditions: fixed conditions (may use fixed parameters).
    TFrmAideBase(const QString& caption, const QString& select, const QStringList& conditions,
                 const QString& orderBy, const std::vector<TColonneAide>& colonnes,
                 const std::vector<TChampRecherche>& recherches, QWidget* parent);
    ~TFrmAideBase() override;

    // Extra conditions of a member (the three-way choice of the client look-up).
    virtual void ConditionsSupplementaires(QStringList& conditions, QVariantMap& parametres);
    // After each search (length limits…).
    virtual void ApresRecherche() {}
    void showEvent(QShowEvent* e) override;
    void MajBoutons();
    // The i-th search field stands over the i-th column of the list, as wide as it; the columns
    // without a field are widened to what they show.
    void PlacerRecherches();
    void BtnValiderClick();
    // Runs a step of a control's event. While the dialog is shown, an error cannot cross the event
    // loop: it closes the dialog and is raised again to the caller of the run routine.
    void Intercepter(const std::function<void()>& step);

    QVariantMap parametresFixes_;
    bool doubleClicValide_ = true;
    bool videDesactiveValider_ = false;
    QWidget* focusInitial_ = nullptr;
    DatasetTableModel* model_ = nullptr;
    // A long list waits for the typing to pause this long (ms) before searching; 0: at once.
    void DifferRecherche(int ms);
    int barreRecherche_ = 0; // y of the row under the search fields

private:
    void Naviguer(int how);
    TSQuery* query_;
    TSDataSource* source_;
    QString select_, orderBy_;
    QStringList conditions_;
    std::vector<TChampRecherche> recherches_;
    QList<TAdvEdit*> edits_;
    std::vector<TColonneAide> colonnes_;
    QList<std::pair<QWidget*, QString>> bulles_;
    bool opened_ = false;
    bool searching_ = false;
    QTimer* attente_ = nullptr;
    std::exception_ptr erreur_;
};

// The document look-ups (quotes, orders and invoices; supplier orders): number as typed, party
// name and reference in lower case; the reference shown only with FSaisieReference; "Valider"
// disabled when nothing is found; the focus on the number field.
class TFrmAideDocument : public TFrmAideBase {
    Q_OBJECT
protected:
    TFrmAideDocument(const QString& caption, const QString& table, const QString& type,
                     const QString& champTiers, const QStringList& titres, int longueurNumero,
                     QWidget* parent);
};

// The expense and receipt look-ups: fiscal year and number searched through their decimal text.
class TFrmAidePiece : public TFrmAideBase {
    Q_OBJECT
protected:
    // prefixe: "AC" (ACHAT) or "RC" (RECETTE)
    TFrmAidePiece(const QString& caption, const QString& table, const QString& prefixe,
                  const QString& titreNumero, QWidget* parent);
};

// Runs a look-up modally: true on "Valider". A database error met while it was shown is raised
// again once it is closed.
bool ExecuterAide(TFrmAideBase& dlg);
// A field of the row chosen, empty when the list is empty.
QVariant ValeurChoisie(TFrmAideBase& dlg, const QString& champ);

// What the Select… routines give back on "Valider": the fields of the row chosen (empty when the
// list is empty); nothing when the look-up is cancelled.
struct TChoixTiers { // a client or a supplier
    QString code;
    QString raisonSociale;
};
struct TChoixDocument { // a quote, order or invoice; a supplier order
    QString numero;
    QString reference;
};
struct TChoixPiece { // an expense or a receipt
    int exercice = 0;
    int numero = 0;
    QString reference;
};
// Runs the look-up (ExecuterAide) and reads the row chosen.
std::optional<TChoixTiers> ChoisirTiers(TFrmAideBase& dlg, const QString& champCode,
                                        const QString& champRaisoc);
std::optional<TChoixDocument> ChoisirDocument(TFrmAideBase& dlg);
std::optional<TChoixPiece> ChoisirPiece(TFrmAideBase& dlg, const QString& champReference);
