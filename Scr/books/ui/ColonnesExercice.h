#pragma once
#include "platform/ui/DatasetTableModel.h"

#include <vector>

// The grid columns of a period's number and dates, in the periods window and the period picker.
inline std::vector<DatasetTableModel::Column> ColonnesExercice() {
    return {{QStringLiteral("ID"), QStringLiteral("Exercice"), Qt::AlignCenter, 110},
            {QStringLiteral("DT_DEB_EX"), QStringLiteral("Date de début"), Qt::AlignCenter, 170},
            {QStringLiteral("DT_FIN_EX"), QStringLiteral("Date de fin"), Qt::AlignCenter, 170}};
}
