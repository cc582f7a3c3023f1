/*
 * Connects the document rules, the client module and the invoice editor to their dialogs at
 * start-up, so that they reach a window through a hook or a class name. The openers typed on
 * TMdFactures work on the data module given at the call, while the hooks are stored in shared
 * objects obtained by reference. It ends by running the two other installers, which makes this the
 * single call needed for the sales windows.
 */
#include "sales/ui/InstallationVentes.h"

#include "clients/core/MClient.h"
#include "common/ui/FAideClient.h"
#include "common/ui/Ouvreurs.h"
#include "sales/core/ContexteDocument.h"
#include "sales/core/MFactures.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAjoutClient.h"
#include "sales/ui/FAjoutLigFact.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "sales/ui/FComment.h"
#include "sales/ui/FFactOptions.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSaiCodClient.h"
#include "sales/ui/FSelEntite.h"
#include "sales/ui/FSelectionDateFactAC.h"
#include "sales/ui/InstallationCommandesEditeur.h"
#include "sales/ui/InstallationListeVentes.h"

void InstallerFenetresVentes() {
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmAjoutLigFact"), [](QWidget* parent, TMdFactures* md) {
        // Without a data module there is no document to work on, and the request is ignored; the
        // other typed openers here do the same.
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
    // Called without arguments, so the type takes its default "AC" and the dialog has no parent.
    DialoguesDocumentFenetres().SelectDateFactAC = [] { return SelectDateFactAC(); };
    TMdClient::DialogueCodeClient() = [](const QString& proposition, int longueur) {
        return SaisieCodeClient(proposition, longueur);
    };
    DialoguesDocumentFenetres().SaisieCodeClient = [](const QString& prefixe, int longueur) {
        return SaisieCodeClient(prefixe, longueur);
    };
    // The editor and what it opens.
    DialoguesEditeur& editeur = DialoguesEditeurFacture();
    editeur.SaisieLigne = [](TMdFactures& md, QWidget* parent) { SaisieLigneFacture(md, parent); };
    editeur.AjoutClientFact = [](TMdFactures& md, bool premiere, QWidget* parent) {
        return AjoutClientFact(md, premiere, parent);
    };
    editeur.SelectEntite = [](QWidget* parent) { return SelectEntite(parent); };
    editeur.Commentaire = [](TMdFactures& md, QWidget* parent) { OuvrirCommentaire(md, parent); };
    // The picker is called without a parent, so the widget received is not used. Naming
    // std::optional<QString> in one branch gives the conditional a type that nullopt converts to.
    editeur.SelectClient = [](QWidget*) -> std::optional<QString> {
        const std::optional<TChoixTiers> choix = SelectClient();
        return choix ? std::optional<QString>(choix->code) : std::nullopt;
    };
    EnregistrerOuvreur<TMdFactures>(QStringLiteral("TFrmAjoutModFactures_Light"),
                                    [](QWidget* parent, TMdFactures* md) {
                                        if (!md)
                                            return;
                                        // Built on the stack: each opening gets a new window,
                                        // exec() waits until it is closed, and it is destroyed on
                                        // return.
                                        TFrmAjoutModFactures_Light fenetre(*md, parent);
                                        fenetre.exec();
                                    });
    // Sets other members of the same DialoguesEditeurFacture() object, so the hooks assigned above
    // remain.
    InstallerCommandesEditeur();
    InstallerListeVentes();
}
