#pragma once
#include <QString>
#include <vector>

// Texts set into a 60-character text field, whose UTF-16 length differs from their width in
// characters, and what the field keeps of each.
struct TextWidthCase {
    const char* code;
    QString typed;
    QString kept;
};

inline std::vector<TextWidthCase> textWidthCases() {
    const QString emoji = QStringLiteral("😀");
    const QString mix = QStringLiteral("é€😀").repeated(20); // 60 characters, 80 UTF-16 units
    const QString a59 = QString(59, QLatin1Char('a'));
    return {
        {"W1", mix, mix},
        {"W2", QStringLiteral("a") + emoji.repeated(30), QStringLiteral("a") + emoji.repeated(30)},
        {"W3", a59 + emoji + emoji, a59 + emoji},       // cut after the 60th character
        {"W4", emoji.repeated(61), emoji.repeated(60)}, // 122 units
        {"W5", mix + QStringLiteral("xyz"), mix},
    };
}
