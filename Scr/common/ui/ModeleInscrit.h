#pragma once
#include "platform/ui/DatasetTableModel.h"

// A client grid whose text is green for a client registered for the immediate advance of
// personal services whose account is activated ("OK") and red when it is refused ("KO"). By
// default the state is the row's INSCRIT field; a grid whose rows say it otherwise gives its own
// reading (EtatInscription).
class TModeleInscrit : public DatasetTableModel {
    Q_OBJECT
public:
    using DatasetTableModel::DatasetTableModel;
    QVariant data(const QModelIndex& index, int role) const override;

protected:
    // "OK", "KO" or empty for row `ligne` of the grid's dataset.
    virtual QString EtatInscription(TDataSet& ds, int ligne) const;
    // A field's value on a row, trimmed; empty when the dataset has no such field.
    static QString Valeur(TDataSet& ds, int ligne, const char* champ);
};
