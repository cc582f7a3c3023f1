#pragma once
#include <QString>

// The LIKE pattern "contains `texte`" with the wildcards % and _ typed by the user taken literally
// (escape character "!": the condition reads `col LIKE :P ESCAPE '!'`).
QString MotifContient(const QString& texte);
// Its twin "begins with `texte`", the same escape character.
QString MotifCommencePar(const QString& texte);
