#pragma once
#include "common/ui/Form.h"

#include <QPointer>
#include <QVariantMap>

class QLabel;
class QPushButton;
class QTableView;
class TAdvEdit;
class TMdArticles;
class TRadioGroup;
class DatasetTableModel;

// "Articles / Prestations": the catalogue list, one row per tariff of each article, filtered by
// family, sub-family, code and label and by the choice of articles; from it the user creates,
// modifies, deletes, activates or deactivates and duplicates articles, prints them, exports the
// list to a workbook and computes the monthly statistics. It owns the article data module
// for its lifetime (and gives it to the editor it opens), and every opening first recomputes the tariff
// elements of all articles on the server.
class TFrmArticles : public TForm {
    Q_OBJECT
public:
    explicit TFrmArticles(QWidget* parent = nullptr);
    ~TFrmArticles() override;

    TMdArticles* Module() const { return md_; }

    QLabel* LblRecherche = nullptr;
    TAdvEdit* EdRechFamille = nullptr;
    TAdvEdit* EdRechSousFamille = nullptr;
    TAdvEdit* EdRechArticle = nullptr;
    TAdvEdit* EdRechLib = nullptr;
    TRadioGroup* RgChoixArticles = nullptr;
    QTableView* DbgArticles = nullptr;
    QPushButton* BtnCreer = nullptr;
    QPushButton* BtnModifier = nullptr;
    QPushButton* BtnSupprimer = nullptr;
    QPushButton* BtnActInact = nullptr;
    QPushButton* BtnDupliquer = nullptr;
    QPushButton* BtnModifierRef = nullptr;
    QPushButton* BtnDetailVentes = nullptr;
    QPushButton* BtnImprimer = nullptr;
    QPushButton* BtnImport = nullptr;
    QPushButton* BtnExport = nullptr;
    QPushButton* BtnStatMensuelles = nullptr;
    QPushButton* BtnFermer = nullptr;
    QPushButton* BtnPremier = nullptr;
    QPushButton* BtnPrecedent = nullptr;
    QPushButton* BtnSuivant = nullptr;
    QPushButton* BtnDernier = nullptr;

    // The five totals of the last sales detail.
    double FQteVendue = 0;
    double FTotalVentes = 0;
    double FPrixMoyen = 0;
    int FNbFactures = 0;
    int FNbAvoirs = 0;

    // MAJ_TARIF_ARTICLES behind the waiting window.
    void RecalculerTarifs();
    // Reopens the list with the search boxes and the choice of articles.
    void Recherche();
    void EtatBoutons();
    void EtatNavigation();

    void BtnCreerClick();
    void BtnModifierClick();
    void BtnSupprimerClick();
    void BtnActInactClick();
    void BtnDupliquerClick();
    void BtnImprimerClick();
    void BtnExportClick();
    void BtnStatMensuellesClick();
    void BtnModifierRefClick();
    void BtnDetailVentesClick();
    // "Import": a workbook asked for, the import window on it, then every tariff recomputed and
    // the list opened again on the articles alone, on its first row.
    void BtnImportClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();
    void Disposer();
    void OuvrirEditeur();
    void Repositionner(const QString& code);
    QString CodeCourant() const;
    bool ListeVide() const;
    // The list again with the choice of articles alone, recomputed, on its first row.
    void ReprendreListe();

    TMdArticles* md_;
    DatasetTableModel* modele_ = nullptr;
    bool montre_ = false;
};

// The open list, while it is (the form opener's instance).
extern QPointer<TFrmArticles> FrmArticles;
