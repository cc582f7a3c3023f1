#pragma once
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// The import of articles and services from the first sheet of a workbook (TFrmImpDataArticles):
// the columns the user chose and the defaults of the fields without column, the start checks,
// then every row checked and handed to IMPORT_PRODUITS, the whole run in one transaction, with a
// task log.

// Column numbers counted from 1 (column A = 1); 0: the field has no column.
struct ColonnesImportArticles {
    bool entete = false; // "Le fichier contient une entête (titre de colonne)"
    int code = 0, libCourt = 0, designation = 0, type = 0, refFournisseur = 0, fournisseur = 0;
    int gestionStock = 0, alerteStock = 0, stockLimite = 0, quantiteStock = 0, prixAchat = 0;
    int prixVente = 0, libTarif = 0, unite = 0, famille = 0, sousFamille = 0;
    int prixAchatTarif = 0; // the purchase price of the tariff ("Rattacher le prix d'achat...")

    // The defaults, used for a creation by the fields without column.
    bool designationParLibelle = false; // "Mettre à jour la désignation ... avec la description"
    QString typeDefaut;                 // "Biens", "Services" or empty
    QString fournisseurDefaut;          // as the list shows it: code, " - ", name; empty: none
    bool gestionStockDefaut = false, alerteStockDefaut = false;
    double stockLimiteDefaut = 0, prixAchatDefaut = 0, prixVenteDefaut = 0;
    QString libTarifDefaut = QStringLiteral("Tarif normal");
    bool rattacherPrixAchat = false; // the tariff's cost from its own column or default
    double prixAchatTarifDefaut = 0;

    // The settings of the run: one purchase price per article, prices to 3 decimals.
    bool prixUnique = false;
    bool troisDecimales = false;
};

// A refused start: the message and the column box to focus.
struct DepartImportArticles {
    QString message;
    QString focus;
};
// The start checks in their order; nothing when the import may start.
std::optional<DepartImportArticles> ControleDepartImportArticles(const ColonnesImportArticles& colonnes);

struct CompteursImportArticles {
    int crees = 0, majs = 0, erreurs = 0, traites = 0, total = 0;
};

// What the run shows while it goes: the counters and the bar position (0 to 100).
using SuiviImportArticles = std::function<void(const CompteursImportArticles& compteurs, int progression)>;

// Raised when the run stops before its end: nothing of it is kept.
class EImportArticlesInterrompu : public std::exception {
public:
    explicit EImportArticlesInterrompu(const QString& message) : message_(message) {}
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return "import interrompu"; }

private:
    QString message_;
};

// Runs the import of the sheet's data rows, writing the log at cheminLog, and returns the
// counters. Refused rows are logged with their sheet line and counted; the others are written
// in one transaction committed at the end, after the tariffs were recomputed. A connection lost,
// a log that cannot be written or any other error outside a row's own call rolls the whole run
// back: the summary is still logged, then EImportArticlesInterrompu is raised.
CompteursImportArticles ImporterArticles(const ColonnesImportArticles& colonnes,
                                         const QVector<QStringList>& feuille, const QString& cheminLog,
                                         const SuiviImportArticles& suivi = {});

// A number as a cell or a default box holds it: the reader's decimal text ("12.5") or a text
// typed with the decimal comma ("1 234,5"); nothing when it is none.
std::optional<double> NombreImport(const QString& texte);

// The statement of the closing box: "Traitement Terminé avec succès" or the error count.
QString BilanImportArticles(int erreurs);
// The statement of a run interrupted.
QString MessageImportInterrompu(const QString& message);

// The sheet of the workbook to import; nothing when it cannot be read (the message is in
// `erreur`): not a workbook, encrypted, truncated, without sheet, beyond the reading limits, or
// without any data row.
std::optional<QVector<QStringList>> LireClasseurArticles(const QString& chemin, bool entete, QString& erreur);
