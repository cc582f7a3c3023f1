#pragma once
#include "printing/ui/FEListe.h"

#include <memory>

// The customer-relation reports, each over its print rows (filled by the clients' windows): the
// follow-up sheet TFrmESuivi (report QrESuivi) and the notes TFrmENotes (one note, QrENotes) and
// TFrmESelNote (the notes of several clients, QRFactDev), each with its PDF twin. All share the
// client block (civility "Mle", "Mme", "M." for 1, 2, 3, the name in 11 points up to 20
// characters, 9 up to 25, 8 beyond, then each address line that is filled, the postcode with the
// town, the country), the margins of the print settings and the list reports' page footer.
// The columns of the print rows the reports read: those of a client's follow-up and note
// (CdsImpSuivi, CdsImpNotes), or those of the central module's rows of several notes
// (CdsImpSelNote).
struct ColonnesImpRelation {
    const char* raisoc = "CLI_RAISOC";
    const char* lieuDit = "CLI_LIEUDIT";
    const char* commentaire = "CLI_COM";
    const char* rappel = "CLI_RAPPEL";
    const char* dateRappel = "CLI_DATE_RAPPEL";
    const char* dateCreation = "CLI_DATE_CREAT";
    const char* dateModification = "CLI_DATE_DERN_MOD";
};
inline constexpr ColonnesImpRelation kColonnesSelNote{
    "RAISOC",           "CLI_LIEU_DIT",           "CLI_COMMENTAIRE",
    "CLI_NOTE_RAPPEL",  "CLI_NOTE_DATE_ECHEANCE", "CLI_NOTE_DATE_CREAT",
    "CLI_NOTE_DATE_MOD"};

class TFrmERelationClient : public TFrmEListe {
    Q_OBJECT
public:
    ~TFrmERelationClient() override;

protected:
    TFrmERelationClient(QObject* owner, const QString& nomEtat, const QString& titre, bool pdf,
                        bool noirEtBlanc, TDataSet& lignes, ColonnesImpRelation colonnes = {});
    const ColonnesImpRelation& Colonnes() const { return colonnes_; }
    // The client block's labels in b from (g, h).
    void blocClient(rpt::Band* b, qreal g, qreal h);
    // Its texts from the current print row; the civility read in `civilite`.
    void remplirBlocClient(const char* civilite);
    // The body: the rich text of CLI_COM.
    void corps();
    TDataSet& Lignes() const { return *lignes_; }

private:
    TDataSet* lignes_;
    ColonnesImpRelation colonnes_;
};

// "Fiche de suivi": the company block of the print settings (logo, name, header lines, address,
// numbers), the client block at its right, the title the user typed, "Résumé" and the summary,
// then the comment. One follow-up, the row of CdsImpSuivi.
class TFrmESuivi : public TFrmERelationClient {
    Q_OBJECT
public:
    TFrmESuivi(QObject* owner, bool noirEtBlanc, const QString& titre, TDataSet& suivi);
    rpt::Report* QrESuivi;
    QString FTitre;

protected:
    TFrmESuivi(QObject* owner, bool noirEtBlanc, const QString& titre, TDataSet& suivi, bool pdf);
    void remplir() override;

private:
    void remplirEntreprise();
};

class TFrmESuiviPDF : public TFrmESuivi {
    Q_OBJECT
public:
    TFrmESuiviPDF(QObject* owner, bool noirEtBlanc, const QString& titre, TDataSet& suivi);
};

// "Notes": for each client of the print rows (a new page each), the client block, the title, the
// reminder's tick with the due date when it is on, the creation and last modification dates, then
// the note. The one-note report titles in the invoice colour of the settings, the selection's in
// the title colour.
class TFrmENotes : public TFrmERelationClient {
    Q_OBJECT
public:
    TFrmENotes(QObject* owner, bool noirEtBlanc, TDataSet& notes);
    rpt::Report* QrENotes;

protected:
    TFrmENotes(QObject* owner, const QString& nomEtat, bool noirEtBlanc, TDataSet& notes, bool pdf,
               bool couleurFacture, ColonnesImpRelation colonnes = {});
    void remplir() override;

private:
    void QrGroupeBeforePrint();
    bool couleurFacture_;
};

class TFrmENotesPDF : public TFrmENotes {
    Q_OBJECT
public:
    TFrmENotesPDF(QObject* owner, bool noirEtBlanc, TDataSet& notes);
};

class TFrmESelNote : public TFrmENotes {
    Q_OBJECT
public:
    TFrmESelNote(QObject* owner, bool noirEtBlanc, TDataSet& notes);
    rpt::Report* QRFactDev;

protected:
    TFrmESelNote(QObject* owner, bool noirEtBlanc, TDataSet& notes, bool pdf);
};

class TFrmESelNotePDF : public TFrmESelNote {
    Q_OBJECT
public:
    TFrmESelNotePDF(QObject* owner, bool noirEtBlanc, TDataSet& notes);
};

// The sizes of a client's name by its length: 11 points up to 20 characters, 9 up to 25, 8 beyond.
qreal TailleNomClientRelation(const QString& nom);

// Registers the customer-relation reports: their print (the print choice, with the mail for a
// follow-up, then the print or the preview) and their PDF table entries "RI", "NO", "NO2", "N2".
void InstallerEtatsRelations();
