#pragma once
#include "platform/ui/DatasetTableModel.h"

// A client grid whose text is green for a client registered for the immediate advance of
// personal services (INSCRIT "OK") and red when refused ("KO"), read on the row's INSCRIT field.
class TModeleInscrit : public DatasetTableModel {
    Q_OBJECT
public:
    using DatasetTableModel::DatasetTableModel;
    QVariant data(const QModelIndex& index, int role) const override;
};
