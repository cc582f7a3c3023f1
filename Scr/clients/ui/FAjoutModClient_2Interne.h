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
// The hints of the phone entries, on the card and in the contact dialog.
inline const QString kTelPrefixe =
    QStringLiteral("Saisir le préfixe téléphonique, le premier caractère du préfixe doit être +");
inline const QString kTelFixe = QStringLiteral(
    "Saisir le numéro de téléphone fixe, pour un numéro de téléphone en France, celui-ci doit commencer par "
    "01,02,03,04,05,08 ou 09");
inline const QString kTelFax = QStringLiteral(
    "Saisir le numéro de fax, pour un numéro de téléphone en France, celui-ci doit commencer par "
    "01,02,03,04,05,08 ou 09");
inline const QString kTelPortable = QStringLiteral(
    "Saisir le numéro de téléphone portable, pour un numéro de téléphone en France, celui-ci doit commencer "
    "par 06 ou 07");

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
