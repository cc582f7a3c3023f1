#pragma once
#include "common/ui/FListeReference.h"

#include <QPointer>
#include <functional>

class TMdReference;

// The catalogue's reference lists on their data module: shown, the list reopens on its first
// row; "Créer" inserts a row and "Modifier" edits the current one, each then opening the
// editor the list was given (mode 1 creation, 0 modification).
class TFrmListeModule : public TFrmListeReference {
    Q_OBJECT
public:
    // The editor open over the list, if any.
    QPointer<QDialog> FrmEditeur;

protected:
    TFrmListeModule(const QString& caption, TMdReference* md, std::vector<DatasetTableModel::Column> colonnes,
                    bool raccourciSupprimer, const QMetaObject& classeEditeur,
                    std::function<QDialog*(int mode)> editeur, QWidget* parent);

    void Ouvrir() override;
    void Creer() override;
    void Modifier() override;
    void OuvrirEditeur(int mode);

private:
    TMdReference* md_;
    const QMetaObject& classeEditeur_;
    std::function<QDialog*(int)> editeur_;
};
