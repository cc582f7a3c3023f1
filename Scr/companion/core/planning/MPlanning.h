#pragma once
#include "companion/core/planning/Recurrence.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class TDataSet;
class TSDataSource;
class TSQuery;

// The appointments' colour is a Windows colour value (blue, green, red from the high byte down).
// Its text is white when the colour's lightness ((largest + smallest) / 2 of red, green and blue
// over 255) is 0.5 or less, black otherwise.
bool TexteBlancSur(int couleur);
inline constexpr int kCouleurBlanche = 0xFFFFFF;

// A fresh appointment key: a GUID between braces, 38 characters.
QString NouvelleClePlanning();

// One appointment as the planner shows it: a single appointment, or one occurrence of a series.
struct ItemPlanning {
    QString cle;
    QDateTime debut, fin;
    QDateTime debutSerie; // the stored start of the row (for a single appointment, debut)
    bool serie = false;
    QString sujet, notes, intervenant, client, article;
    int couleur = kCouleurBlanche;
};

// The two address lines of a client in the appointment dialog, with its mobile and e-mail (from
// its personal-services record; empty without one).
struct AdresseRendezVous {
    QString ligne1, ligne2, mobile, courriel;
};

// The planning data module: the appointments of PLANNING with their look-ups. One at a time,
// owned by the planner window; MdPlanning points to it while it lives.
//
// TblPlanning keeps its changes in its cache; a post or delete writes every pending change in one
// transaction (the planning write), except while the write is held (the detachment of an
// occurrence, whose series change waits for the new appointment). A write that fails is rolled
// back and raised, its changes still pending, so that a cancel drops them.
class TMdPlanning : public QObject {
    Q_OBJECT
public:
    explicit TMdPlanning(QObject* parent = nullptr);
    ~TMdPlanning() override;

    TSQuery* TblPlanning;
    TSQuery* TblErreurPlanning;
    TSQuery* QrPlanning;
    TSQuery* QrArticles;
    TSQuery* QrIntervenant;
    TSQuery* QrClient;
    TSQuery* QrCliSAP;
    TSQuery* QrRechArticle;
    TSQuery* QrRechTypeVoie;
    TSQuery* QrCliAdrSiege;
    TSQuery* QrRechClient;
    TSQuery* QrRechContact;
    TSDataSource* DsPlanning;

    // Opens TblPlanning on the rows that may show between de and a: the single appointments that
    // start before a and end after de (or start in the window, an end before the start being
    // kept), and every series starting before a. Invalid bounds: every row.
    void OuvrirPlanning(const QDateTime& de = {}, const QDateTime& a = {});
    // The same window again, positioned on the row of the key when it is still there.
    void RouvrirSur(const QString& cle);

    // The planner's items between de and a, the occurrences of the series expanded, in the order
    // of the rows. Reads the rows TblPlanning holds and leaves its current row where it was; while
    // a row is in edit, the items of the last call.
    QList<ItemPlanning> Items(const QDateTime& de, const QDateTime& a) const;

    // Writes every pending change of TblPlanning in one transaction (see above).
    void EcrirePlanning();
    // While held, posts and deletes of TblPlanning stay in its cache.
    void SuspendreEcriture(bool suspendue) { suspendue_ = suspendue; }
    // Drops the row being edited and every pending change of TblPlanning.
    void AnnulerPlanning();

    // Deletes the zero-length appointments (start equal to end), each written at once.
    void CoherencePlanning();

    // A new row, positioned and in insert mode: a fresh key, white.
    void NouveauRendezVous();

    // Puts the occurrence of the current series row aside for the dialog: the series is changed
    // in the cache without being written (the occurrence listed as an exception, and a first
    // occurrence moved to the second one's start and end) and a new single appointment with the
    // occurrence's dates and the series' service, price, worker, client, title, notes and colour is
    // inserted and left in insert mode. Its post writes both together; AnnulerPlanning drops both.
    void DetacherOccurrence(const QDateTime& debut, const QDateTime& fin);
    // Deletes one occurrence of the current series row: listed as an exception, or, for the first
    // one, the series moved to its second occurrence (a single-occurrence series is left as it is).
    void SupprimerOccurrence(const QDateTime& debut, const QDateTime& fin);
    // Deletes the current row (a single appointment, or a whole series).
    void SupprimerRendezVous();
    // An item moved or resized on the grid: a single appointment takes the new start and end; a
    // series moves by as much as its occurrence did, with the occurrence's new length.
    void DeplacerRendezVous(const QDateTime& debutOccurrence, const QDateTime& nouveauDebut,
                            const QDateTime& nouvelleFin);

    // The dialog's completion of the row in edit: start and end on the date with the times, the
    // title from the service's short label when empty (40 characters), the notes composed; then
    // the post, which writes it.
    void CompleterEtEnregistrer(const QDate& date, const QTime& debut, const QTime& fin);
    // The planner item's text: the title, a blank, then the client's first names, usage name,
    // mobile and e-mail from its personal-services record, or else its name, two blanks and its
    // contacts' e-mail addresses run together; 200 characters at most.
    QString ComposerNotes(const QString& titre, const QString& client);
    // The client's address as the appointment dialog shows it.
    AdresseRendezVous AdresseClient(const QString& client);
    // The client's name; empty when unknown.
    QString NomClient(const QString& client);
    // The service's short label; empty when unknown.
    QString LibelleArticle(const QString& article);

    void TblPlanningAfterOpen(TDataSet& ds);

private:
    QDateTime de_, a_;
    bool suspendue_ = false;
    // What the planner showed last: while a row is being edited (the dialog open over the
    // planner) its rows are not walked, which would post the edit.
    mutable QList<ItemPlanning> items_;
};

inline TMdPlanning* MdPlanning = nullptr;

// The row's field labels that the dialog's required-field messages name.
inline const char* const kLibelleArticlePlanning = "Article";
inline const char* const kLibelleTarifPlanning = "Tarif";
inline const char* const kLibelleIntervenantPlanning = "Intervenant";
inline const char* const kLibelleClientPlanning = "Client";

// The review rows of a period (SAP_DATA_FACT_TEMP): a row's selection turned over, or every row's
// set, each row written in a transaction of its own; whether some row is unselected (the all/none
// button then reads "Tous").
void BasculerSelectionRevue(int id);
void SelectionnerRevue(bool selection);
bool RevueIncomplete();
