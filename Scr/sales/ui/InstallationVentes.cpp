#include "sales/ui/InstallationVentes.h"

#include "clients/core/MClient.h"
#include "common/ui/Ouvreurs.h"
#include "sales/core/ContexteDocument.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FAjoutLigFact.h"
#include "sales/ui/FComment.h"
#include "sales/ui/FFactOptions.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSaiCodClient.h"
#include "sales/ui/FSelectionDateFactAC.h"

void InstallerFenetresVentes() {
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmAjoutLigFact"), [](QWidget* parent, TMdFactures* md) {
        if (md)
            SaisieLigneFacture(*md, parent);
    });
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmComment"), [](QWidget* parent, TMdFactures* md) {
        if (md)
            OuvrirCommentaire(*md, parent);
    });
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmFactOptions"), [](QWidget* parent, TMdFactures* md) {
        if (md)
            OuvrirOptionsFacture(*md, parent);
    });
    DialoguesDocumentFenetres().SaisieNumFact = [](const QString& type) { return SaisieNumFact(type); };
    DialoguesDocumentFenetres().SelectDateFactAC = [] { return SelectDateFactAC(); };
    TMdClient::DialogueCodeClient() = [](const QString& proposition, int longueur) {
        return SaisieCodeClient(proposition, longueur);
    };
}
