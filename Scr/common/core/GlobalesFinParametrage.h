#pragma once
#include "platform/context/ApplicationContext.h"

// Answers of the first-run wizard's last step that the end-of-set-up notice sends: postal code,
// contact e-mail, index of how the user heard of the program (-1 when nothing was chosen) and
// sector. Members of the application context.
inline QString& WInfoClientCP = AppContext.installation.WInfoClientCP;
inline QString& WInfoClientMail = AppContext.installation.WInfoClientMail;
inline int& WInfoClientTrouve = AppContext.installation.WInfoClientTrouve;
inline QString& WInfoClientSecteur = AppContext.installation.WInfoClientSecteur;
// Set by a restore or a take-over of data during the first run: the program ends and is
// started again.
inline bool& WDonneesImportees = AppContext.installation.WDonneesImportees;
