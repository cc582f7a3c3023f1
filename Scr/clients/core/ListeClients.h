#pragma once
#include <QDate>
#include <QString>
#include <QVariantMap>

// The text of the client list's query: the clients with their category, head-office postcode and
// town, number of attached documents, note reminder and personal-services registration status,
// filtered by the list's search entries and ordered by one of its columns.

enum class TStatutClients { Tous, Actifs, Inactifs };

// The search entries of the list, as typed (only the emptiness test trims them).
struct TFiltreClients {
    TStatutClients statut = TStatutClients::Actifs;
    QString code, raisoc, categorie, codePostal, ville, prospect;
    QDate rappel; // reminders on or after it; null: no condition
};

// Every client, active or not, no search entry.
TFiltreClients TousLesClients();

// The columns a title click may order the list by, in the grid's order.
enum class TColonneTri { Code, Raisoc, Categorie, CodePostal, Ville, Prospect, Rappel, NbDoc, Actif };

struct TTriClients {
    TColonneTri colonne = TColonneTri::Code;
    bool descendant = false;
};

struct TRequeteClients {
    QString sql;
    QVariantMap parametres; // every typed text goes here, never into sql
    // Whether the client :CODE_LISTE is one of the list's rows (one row when it is), with the
    // same parameters: the list need not be read down to a client it does not hold.
    QString sqlContient;
};

TRequeteClients RequeteListeClients(const TFiltreClients& filtre, const TTriClients& tri = {});
