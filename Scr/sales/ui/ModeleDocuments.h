#pragma once
#include "platform/ui/DatasetTableModel.h"
#include "sales/core/ListeDocuments.h"

#include <QColor>
#include <functional>

// The colour of a Windows value 0x00BBGGRR.
QColor CouleurTColor(unsigned couleur);

// The grid model of the document lists: a row in the colours of its state (from its DF_VALIDE,
// DF_REGLEE, DF_ANNULEE), its amount with two decimals and the decimal comma (or the list's own
// number picture), its dates without their time, and the texts a list shows for a column's values
// (a type's name).
class ModeleDocuments : public DatasetTableModel {
public:
    using StyleEtat = std::function<ListeDocuments::StyleLigne(const QString& valide, const QString& reglee,
                                                               const QString& annulee)>;
    using Texte = std::function<QString(const QString& champ, const QVariant& valeur)>;
    ModeleDocuments(TDataSource* source, StyleEtat style, QObject* parent, Texte texte = {});

    QVariant data(const QModelIndex& index, int role) const override;
    // The picture of DF_MONTANT (NumberPicture.h), "0.00" unless set.
    void FormatMontant(const QString& picture) { formatMontant_ = picture; }

private:
    QString formatMontant_ = QStringLiteral("0.00");
    StyleEtat style_;
    Texte texte_;
};
