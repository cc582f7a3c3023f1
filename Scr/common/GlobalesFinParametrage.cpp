/*
 * Holds process-wide answers, empty at first, with the choice index at -1.
 */
#include "common/GlobalesFinParametrage.h"

QString WInfoClientCP;
QString WInfoClientMail;
int WInfoClientTrouve = -1;
QString WInfoClientSecteur;
