#include "common/ui/ModeleInscrit.h"

#include <QColor>

QVariant TModeleInscrit::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole && index.isValid() && DataSource() && DataSource()->DataSet()) {
        TDataSet* ds = DataSource()->DataSet();
        if (TField* f = ds->FindField(QStringLiteral("INSCRIT"))) {
            const QString inscrit = ds->DisplayValue(index.row(), *f).toString().trimmed();
            if (inscrit == QLatin1String("OK"))
                return QColor(Qt::darkGreen);
            if (inscrit == QLatin1String("KO"))
                return QColor(Qt::red);
        }
    }
    return DatasetTableModel::data(index, role);
}
