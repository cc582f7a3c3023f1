#pragma once
#include "catalogue/core/ImportArticles.h"
#include "common/ui/Form.h"

#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "Import Articles/Prestations": the first sheet of the workbook chosen, and for each article
// field the number of its column in the sheet (A = 1, 0 none) or, for some, a default; "Importer"
// checks, imports every row through IMPORT_PRODUITS with a task log, and offers to read the log.
class TFrmImpDataArticles : public TForm {
    Q_OBJECT
public:
    // `feuille`: the sheet already read (LireClasseurArticles); `fichier` names it.
    TFrmImpDataArticles(const QString& fichier, const QVector<QStringList>& feuille,
                        QWidget* parent = nullptr);

    QCheckBox* CbxEnteteFichier = nullptr;
    QCheckBox* CbxMajDesignation = nullptr;
    QComboBox* CBProdDefaut = nullptr;
    QComboBox* CbFouDefaut = nullptr;
    QCheckBox* CbxGestionStock = nullptr;
    QCheckBox* CbxAlerteStock = nullptr;
    QLineEdit* EdStockLimiteDefaut = nullptr;
    QLineEdit* EdPrixAchatDefaut = nullptr;
    QLineEdit* EdPrixVenteDefaut = nullptr;
    QLineEdit* EdLibTarifDefaut = nullptr;
    QCheckBox* CbxRattacherPrixAchat = nullptr;
    QLineEdit* EdPRixAchatTarifDefaut = nullptr;
    QLabel* LblInfoFournisseur = nullptr;
    QTableWidget* AdvListeProd = nullptr;
    QPushButton* BtnImporter = nullptr;
    QPushButton* BtnFermer = nullptr;

    // The column box of that component name (SEArtCode, SEPrixVente...).
    QSpinBox* Colonne(const QString& nom) const { return colonnes_.value(nom); }
    // The columns and defaults as the window gives them.
    ColonnesImportArticles Colonnes() const;
    void BtnImporterClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QSpinBox* boite(const QString& nom);
    QLineEdit* montant(const QString& nom);
    // A column box with the default it disables when a column is chosen.
    void lier(QSpinBox* colonne, QWidget* defaut, QLabel* libelle, std::function<void()> vider);
    void appliquerActivite();
    void appliquerPrixUnique();
    void remplirFournisseurs();
    void remplirGrille();

    QString fichier_;
    QVector<QStringList> feuille_;
    QMap<QString, QSpinBox*> colonnes_;
    QMap<QWidget*, QLabel*> libelles_;
    bool montre_ = false;
};
