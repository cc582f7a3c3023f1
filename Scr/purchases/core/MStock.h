#pragma once
#include "settings/core/ControlesSaisie.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class TDataSet;
class TSDataSource;
class TSQuery;

// Component names of the stock windows that a refused check focuses.
namespace ControlesStock {
inline const QString EdTypeStock = QStringLiteral("EdTypeStock");
inline const QString EdQuantite = QStringLiteral("EdQuantite");
inline const QString EdPrixUnit = QStringLiteral("EdPrixUnit");
inline const QString EdProduit = QStringLiteral("EdProduit");
} // namespace ControlesStock

// What the stock list's search boxes and radio group hold.
struct CriteresStock {
    QString code = {};
    QString libelle = {};
    enum class Actifs { Tous, Actifs, Inactifs } actifs = Actifs::Actifs;
};

// The lots of a stock recalculation, each written in one transaction: the articles in their
// order, with their numbers of movements, cut so that a lot holds at most maxMouvements movements
// (an article of more makes a lot of its own) and fits the database's list
// (RECALCULER_STOCK_ARTICLES: each code preceded by its length in two digits, 8 191 characters
// in all). Each lot comes as that list.
QStringList LotsRecalculStock(const QList<std::pair<QString, int>>& articles, int maxMouvements);

inline const QString kSaisieManuelle = QStringLiteral("Saisie manuelle");
inline const QString kInitialisationStock = QStringLiteral("Initialisation Stock");

// The stock: the articles that have movements (STOCK), each with its entries, exits, level and
// average prices; the movements of one article; the manual movement and the initialisation of an
// article's stock; the value of the whole stock and the recalculation of the levels. The level
// after a movement (SUIVI_STOCK) is the database's: every insert takes the article's stock lock
// and follows the article's latest level, so what the program computes is a preview. A save
// that meets another workstation's lock is tried again.
class TMdStock : public QObject {
    Q_OBJECT
public:
    explicit TMdStock(QObject* parent = nullptr);
    ~TMdStock() override;

    TSQuery* TblStock;
    TSQuery* TblDetailStock;       // of :ART_CODE, newest first
    TSQuery* TblDetailStock_Chart; // the same, oldest first
    TSQuery* QrArticle;            // the stock-managed active goods without any movement
    TSQuery* QrRechPUArticle;
    TSQuery* QrTypeStock;
    TSQuery* QrSuiviStock; // the latest level of :ART_CODE
    TSDataSource* DsStock;
    TSDataSource* DsDetailStock;
    TSDataSource* DsArticle;
    TSDataSource* DsTypeStock;

    std::function<void(const QString& controle)> MontrerControle;

    // Reopens the list on its first row under the search boxes and the radio group.
    void Filtrer(const CriteresStock& criteres = {});
    // The list read again under its last search, back on the article of that code.
    void Rafraichir(const QString& code);
    // The movements of the current article, for the grid and for the chart.
    void OuvrirDetail();
    // The value of the whole stock, and as the list shows it ("-" for none).
    static double ValeurStock();
    static QString TexteValeurStock(double valeur);
    // A manual movement of the current article (the row put in insert with its defaults).
    void NouveauMouvement();
    // An initialisation: false, told, when every stock-managed active good has movements.
    bool NouvelleInitialisation();
    // The level the movement being typed will leave (the latest level and the rule).
    double NiveauApres();
    // The movement's save: its checks, then its one transaction; false when refused (told).
    bool EnregistrerMouvement();
    void AnnulerMouvement();
    // The levels of the listed articles written again as the running sum of their movements.
    void Recalculer();

private:
    void nouveauMouvement(TDataSet& ds);
    Controle controleMouvement(TDataSet& ds);
    QString modele_;
    CriteresStock criteres_;
    bool FInitialisation = false;
};
