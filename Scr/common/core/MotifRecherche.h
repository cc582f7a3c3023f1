#pragma once
#include <QString>

// The LIKE pattern "contains `texte`" with the wildcards % and _ typed by the user taken literally
// (escape character "!", the one ConditionMotif writes).
QString MotifContient(const QString& texte);
// Its twin "begins with `texte`", the same escape character.
QString MotifCommencePar(const QString& texte);

// The SQL condition "`expression` matches the pattern of parameter `parametre`" (a MotifContient or
// MotifCommencePar), compared regardless of case and accents: "hotel" finds "HÔTEL DU LAC". Every
// list search writes its conditions through it, so that they all compare alike.
QString ConditionMotif(const QString& expression, const QString& parametre);
