#pragma once
#include <QString>

// Answers of the first-run wizard's last step that the end-of-set-up notice sends: postal code,
// contact e-mail, index of how the user heard of the program (-1 when nothing was chosen) and
// sector.
extern QString WInfoClientCP;
extern QString WInfoClientMail;
extern int WInfoClientTrouve;
extern QString WInfoClientSecteur;
