#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class TDataSet;
class TSDataSource;
class TSQuery;

// Component names of the postal-code entry window that a refused check focuses.
inline const QString kEdCodePostal = QStringLiteral("EdCodePostal");
inline const QString kEdVille = QStringLiteral("EdVille");
inline const QString kCbPays = QStringLiteral("CbPays");

// The data module of the postal-code list: the pairs of postal code and commune (CODE_POSTAUX)
// with their country's label, cached updates keyed by the old postal code and commune. Posting
// TblCodePostaux is the save: its before-post checks the row, its after-post (and after-delete)
// writes it in one transaction; a deletion asks SUPP_CODE_POSTAL first.
class TMdCodePostaux : public QObject {
    Q_OBJECT
public:
    explicit TMdCodePostaux(QObject* parent = nullptr);
    ~TMdCodePostaux() override;

    TSQuery* TblCodePostaux;
    TSQuery* QrPays;        // every country, by ISO code
    TSQuery* QrRechCPVille; // the rows of :CODE_POSTAL whose commune equals :VILLE ignoring case
    TSDataSource* DsCodePostaux;
    TSDataSource* DsPays;

    // Where a refused check takes the user: the entry window focuses the control named.
    std::function<void(const QString& controle)> MontrerControle;

    // Reopens the list on its first row under the conditions given (bound by the parameters),
    // joined with AND; none lists every row.
    void Filtrer(const QStringList& conditions = {}, const QVariantMap& parametres = {});
    // The entry window's save, whatever state the row is in: an edited row is posted (checks and
    // write); a row whose write failed earlier is written again.
    void Enregistrer();
    // Asks the database whether the current row may go, then deletes and writes it; false, with
    // the message shown and nothing changed, when it is in use.
    bool Supprimer();

    void TblCodePostauxNewRecord(TDataSet& ds);
    void TblCodePostauxBeforePost(TDataSet& ds);
    void TblCodePostauxAfterPost(TDataSet& ds);

private:
    void ecrire();
    QString modele_; // the list's text with its slot for the conditions
};
