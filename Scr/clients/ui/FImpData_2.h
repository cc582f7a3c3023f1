#pragma once
#include "clients/core/ImportClients.h"
#include "common/ui/Form.h"

#include <QMap>

class QCheckBox;
class QPushButton;
class QSpinBox;
class QTableWidget;

// "Import Client": the first sheet of the workbook chosen, and for each client field the number
// of its column in the sheet (A = 1, 0 none); "Importer" checks, imports every row through
// IMPORT_CLIENTS with a task log, and offers to read the log.
class TFrmImpData_2 : public TForm {
    Q_OBJECT
public:
    TFrmImpData_2(const QString& fichier, QWidget* parent = nullptr);

    QCheckBox* CbEntete = nullptr;
    QTableWidget* GrdFichier = nullptr;
    QPushButton* BtnImporter = nullptr;
    QPushButton* BtnFermer = nullptr;
    // The column field of that component name (SECodeCli, SEFactCP, SECont2Int…).
    QSpinBox* Colonne(const QString& nom) const { return colonnes_.value(nom); }

    void BtnImporterClick();
    // The columns as the fields give them.
    ColonnesImport Colonnes() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QSpinBox* champ(const QString& nom);
    void chargerFeuille();

    QString fichier_;
    QVector<QStringList> feuille_;
    QMap<QString, QSpinBox*> colonnes_;
    bool charge_ = false;
};
