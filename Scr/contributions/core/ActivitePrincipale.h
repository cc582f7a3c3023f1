#pragma once
#include <QString>
#include <QStringList>

// The company's main activity (ENTREPRISE.ACTIVITE_PRINC), which chooses the pension-quarter
// thresholds: the lines of the selection dialog, in its order, and the letter each line stores.

// "Activité commerciale, y compris hébergement et restauration" … "Profession libérale réglementée".
const QStringList& LibellesActivitePrincipale();
// The letter of a line: 0 "C", 1 "A", 2 "L", 3 "R"; empty for any other index.
QString LettreActivitePrincipale(int index);
