#include "common/core/ChampsMemoire.h"

#include "platform/data/ClientDataSet.h"

#include <QHash>

namespace {
void creerChamp(TClientDataSet& cds, const QString& def) {
    const qsizetype deuxPoints = def.indexOf(QLatin1Char(':'));
    const QString nom = def.left(deuxPoints);
    QString type = def.mid(deuxPoints + 1);
    const bool calcule = type.endsWith(QLatin1Char('*'));
    if (calcule)
        type.chop(1);
    static const QHash<QString, TFieldType> types = {
        {QStringLiteral("I"), TFieldType::ftInteger},   {QStringLiteral("SI"), TFieldType::ftSmallint},
        {QStringLiteral("F"), TFieldType::ftFloat},     {QStringLiteral("D"), TFieldType::ftDate},
        {QStringLiteral("DT"), TFieldType::ftDateTime}, {QStringLiteral("M"), TFieldType::ftMemo},
        {QStringLiteral("B"), TFieldType::ftBlob},
    };
    int taille = 0;
    TFieldType t = TFieldType::ftString;
    bool lu = deuxPoints > 0;
    if (const auto it = types.constFind(type); it != types.constEnd())
        t = *it;
    else if (type.startsWith(QLatin1Char('S')))
        taille = type.mid(1).toInt(&lu);
    else
        lu = false;
    if (!lu)
        throw EDatabaseError(QStringLiteral("Champ mal défini dans ") + cds.objectName() +
                             QStringLiteral(" : ") + def);
    cds.CreateField(nom, t, taille, calcule ? TFieldKind::fkCalculated : TFieldKind::fkData);
}
} // namespace

void CreerChampsMemoire(TClientDataSet& cds, const QString& definitions) {
    for (const QString& champ : definitions.split(QLatin1Char(';')))
        creerChamp(cds, champ);
}
