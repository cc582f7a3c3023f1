#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;
class TSUpdateSQL;

// Component names of the period dialog that a refused check focuses.
inline const QString kEdDateDeb = QStringLiteral("EdDateDeb");
inline const QString kRGPer_Calc = QStringLiteral("RGPer_Calc");

// The data module of the periods window: the accounting periods (EXERCICES) with cached updates,
// the checks before a period is posted and its save. Posting QrExercice is the save: its
// before-post checks the row (a refusal shows its message, focuses the dialog's control and
// aborts silently) and clears the flag of the other default period in its cache; its after-post
// writes both in one transaction.
class TMdExercice : public QObject {
    Q_OBJECT
public:
    explicit TMdExercice(QObject* parent = nullptr);
    ~TMdExercice() override;

    TSQuery* QrExercice; // every period, highest ID first
    TSUpdateSQL* UpdExercice;
    TSQuery* QrRechEx;       // the number of open periods
    TSQuery* QrTestExercice; // the latest end date of all periods
    TSQuery* QrVerifDate;    // the periods other than :ID
    TSQuery* QrVerifDate2;   // documents of :ID_EXERCICE dated outside :Ope_Dat .. :Ope_Dat2
    TSQuery* QrRecette;      // the number of receipts of :exercice
    TSQuery* QrExeDefault;   // the default period other than :ID
    TSUpdateSQL* UpdExeDefault;
    TSDataSource* DsExercice;

    // Where a refused check takes the user: the period dialog focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;

    // The checks before posting, in their order, on the row being edited; nothing when it passes.
    // Reads the database, writes nothing.
    Controle ControleExercice();
    // The number of periods not closed.
    int NbExercicesOuverts();
    // The periods window may close only while a period is open; otherwise it says so.
    bool PeutFermer();
    // The dialog's save, whatever state the row is in: an edited row is posted (checks and save);
    // a row whose save failed earlier is written again.
    void Enregistrer();
    // Drops what the dialog changed: the pending row and the other default period's flag.
    void AnnulerSaisie();
    // The other default period's flag was cleared by the last check, for the save to write.
    bool ExeDefaultModifie() const { return FExeDefaultModifie; }

    void QrExerciceNewRecord(TDataSet& ds);
    void QrExerciceBeforePost(TDataSet& ds);
    void QrExerciceAfterPost(TDataSet& ds);

private:
    void ecrire();

    bool FExeDefaultModifie = false;
};
