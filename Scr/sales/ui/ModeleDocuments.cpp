#include "sales/ui/ModeleDocuments.h"

#include "platform/core/NumberPicture.h"
#include "platform/data/DataSource.h"
#include "platform/data/Dataset.h"

#include <QDateTime>
#include <QFont>

QColor CouleurTColor(unsigned c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

ModeleDocuments::ModeleDocuments(TDataSource* source, StyleEtat style, QObject* parent, Texte texte)
    : DatasetTableModel(source, parent), style_(std::move(style)), texte_(std::move(texte)) {}

QVariant ModeleDocuments::data(const QModelIndex& index, int role) const {
    TDataSet* ds = DataSource() ? DataSource()->DataSet() : nullptr;
    if (!ds || !ds->Active() || !index.isValid() || index.row() >= ds->DisplayRowCount())
        return DatasetTableModel::data(index, role);
    const TField* f = FieldAt(index.column());
    if (role == Qt::DisplayRole && f) {
        const QString nom = f->FieldName();
        const QVariant v = ds->DisplayValue(index.row(), *f);
        if (texte_) {
            const QString t = texte_(nom, v);
            if (!t.isNull())
                return t;
        }
        if (nom == QLatin1String("DF_MONTANT"))
            return v.isNull() ? QString() : core::formatFloat(formatMontant_, v.toDouble());
        if (nom.startsWith(QLatin1String("DF_DATE")))
            return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    if ((role == Qt::ForegroundRole || role == Qt::FontRole) && style_) {
        const auto drapeau = [&](const char* nom) {
            const TField* c = ds->FindField(QString::fromLatin1(nom));
            return c ? ds->DisplayValue(index.row(), *c).toString() : QString();
        };
        const ListeDocuments::StyleLigne s =
            style_(drapeau("DF_VALIDE"), drapeau("DF_REGLEE"), drapeau("DF_ANNULEE"));
        if (role == Qt::ForegroundRole)
            return s.couleur ? QVariant(CouleurTColor(*s.couleur)) : QVariant();
        if (!s.barre)
            return QVariant();
        QFont police;
        police.setItalic(true);
        police.setStrikeOut(true);
        return police;
    }
    return DatasetTableModel::data(index, role);
}
