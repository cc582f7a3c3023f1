#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// Component names of the worker entry window that a refused check focuses.
inline const QString kCbCivilite = QStringLiteral("CbCivilite");
inline const QString kEdNomInt = QStringLiteral("EdNom");
inline const QString kEdPrenomInt = QStringLiteral("EdPrenom");
inline const QString kEdAdresse1Int = QStringLiteral("EdAdresse1");
inline const QString kEdCPInt = QStringLiteral("EdCP");
inline const QString kEdVilleInt = QStringLiteral("EdVille");
inline const QString kEdMailInt = QStringLiteral("EdMail");
inline const QString kEdSirenInt = QStringLiteral("EdSiren");

// The civilities a worker is given, by their index kept in INT_CIV ("-1": none chosen).
QStringList CivilitesIntervenant();

// What the entry window says besides the record: the civility chosen in its list (-1 none) and
// whether the company is a personal-services association (the SIREN is then required).
struct SaisieIntervenant {
    int civilite = -1;
    bool association = false;
};

// The texts typed in the list's search boxes.
struct RechercheIntervenants {
    QString code = {};
    QString nom = {};
    QString prenom = {};
    QString codePostal = {};
    QString ville = {};
};

// The data module of the workers ("intervenants") who perform the personal services: the file
// INTERVENANT with its look-ups and usage checks, shared by the list TFrmIntervenants and the
// entry TFrmAjoutModIntervenant. Posting TblIntervenants saves the row in its own transaction
// (after-post), as a deletion does (after-delete). The list's window, or the single entry's
// caller, owns it.
class TMdIntervenants : public QObject {
    Q_OBJECT
public:
    explicit TMdIntervenants(QObject* parent = nullptr);
    ~TMdIntervenants() override;

    TSQuery* TblIntervenants;
    TSQuery* QrPays;
    TSQuery* QrRechCP;
    TSQuery* QrListeVille;
    TSQuery* QrCodePostaux;
    TSQuery* QrCatJur;
    TSQuery* QrRechInterventions;
    TSQuery* QrRechIntArticle;
    TSQuery* QrRechIntParamSP;
    TSDataSource* DsIntervenants;
    TSDataSource* DsPays;

    // Where a refused check takes the user: the entry window focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;
    // The list window follows the cursor and the cancels (its buttons); unset without one.
    std::function<void()> EtatBoutons;

    // Reopens the list on its first row under the searches typed (empty texts add nothing): the
    // code as typed, the name, postal code, first name and town whatever their case. Every text
    // reaches the query as a bound pattern.
    using Recherche = RechercheIntervenants;
    void Filtrer(const Recherche& recherche = {});

    // "Enregistrer" of the entry: its checks in order, the first failure with the control to
    // focus; passed, INT_CIV takes the civility's index.
    Controle ControleIntervenant(const SaisieIntervenant& saisie);
    // The checks, then the post that writes the row; a refusal is told and aborts silently. A
    // row whose write failed earlier is written again.
    void Enregistrer(const SaisieIntervenant& saisie);
    // The refusal of a worker still named somewhere (an intervention, an article, the
    // personal-services settings), its message; none when it may go.
    Controle ControleSuppression();
    // Deletes the current worker and writes it; false, after its message, when it is in use.
    bool Supprimer();

    void TblIntervenantsNewRecord(TDataSet& ds);
    void TblIntervenantsAfterPost(TDataSet& ds);

private:
    void ecrire();
    QString modele_;
};
