#pragma once
#include <QStringList>

class PairUrssaf;

// The URSSAF's side of a business's database, put into the test peer: every client of CLI_SAP
// with an identifier (those without one given "jeu-" and their code, so that each may be asked;
// with tous false they are left to a registration by hand), two accounts in three activated, and
// every request the business sent, in the state it stored. The user's credentials of SERV_PERS
// become those the peer knows. The principal connection must be open.
struct JeuPairUrssaf {
    QStringList clients;      // the client codes, in code order
    QStringList identifiants; // the requests' URSSAF identifiers, in request order
};
JeuPairUrssaf ChargerPairUrssaf(PairUrssaf& pair, bool tous = true);
