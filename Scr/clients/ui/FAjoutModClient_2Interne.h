#pragma once
// What the files of the client card share: the builders of its controls and the formats of its
// figures.
#include "common/ui/AdvEdit.h"

#include <QString>

class QWidget;
class TDataSource;
class TDBAdvEdit;

namespace FicheClient {

inline const QString kLettresChiffres =
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
inline const QString kPlusChiffres = QStringLiteral("+0123456789");
// The balance of the card and of its history page.
inline const QString kFormatSolde = QStringLiteral("### ##0.00 €;-### ##0.00 €;0.00 €");
// The amounts of the loyalty page (zero as "-").
inline const QString kFormatMontantFid = QStringLiteral("### ##0.00;-### ##0.00;-");

// The designed text of a module's query with search conditions before its ORDER BY.
QString AvecConditions(const QString& sql, const QString& conditions);

// A bound edit with its entry limit and the characters it takes.
TDBAdvEdit* saisie(QWidget* parent, const char* nom, TDataSource* ds, const char* colonne, int limite,
                   TAdvEditType type = TAdvEditType::etString, const QString& validChars = {});

} // namespace FicheClient
