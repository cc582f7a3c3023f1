#include "contracts/ui/FAjoutClientContrat.h"

#include "contracts/core/ClientContrat.h"
#include "sales/ui/FAjoutClient.h"

bool AjoutClientContrat(TContratEdition& contrat, bool premiereSaisie, QWidget* parent) {
    ClientSaisiContrat client(contrat);
    bool ok = false;
    {
        TFrmAjoutClientContrat fenetre(client, premiereSaisie, parent);
        ok = fenetre.exec() == QDialog::Accepted;
    }
    if (ok)
        client.Reporter();
    return ok;
}
