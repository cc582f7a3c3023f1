/*
 * Colours the text of a grid's rows by registration state. data() asks the virtual EtatInscription
 * for the foreground role only; other roles, and states other than "OK" and "KO", go to
 * DatasetTableModel.
 */
#include "common/ui/ModeleInscrit.h"

#include <QColor>

QVariant TModeleInscrit::data(const QModelIndex& index, int role) const {
    if (role == Qt::ForegroundRole && index.isValid() && DataSource() && DataSource()->DataSet()) {
        const QString etat = EtatInscription(*DataSource()->DataSet(), index.row());
        if (etat == QLatin1String("OK"))
            return QColor(0, 128, 0);
        if (etat == QLatin1String("KO"))
            return QColor(255, 0, 0);
    }
    return DatasetTableModel::data(index, role);
}

// Overrides can call Valeur to read another field.
QString TModeleInscrit::EtatInscription(TDataSet& ds, int ligne) const {
    return Valeur(ds, ligne, "INSCRIT");
}

QString TModeleInscrit::Valeur(TDataSet& ds, int ligne, const char* champ) {
    if (TField* f = ds.FindField(QLatin1String(champ)))
        return ds.DisplayValue(ligne, *f).toString().trimmed();
    return {};
}
