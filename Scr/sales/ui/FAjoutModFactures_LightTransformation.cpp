// The editor's document filled from a quote or an order.
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "sales/core/MFactures.h"
#include "sales/core/TransformationDocument.h"
#include "sales/ui/DialoguesEditeur.h"
#include "sales/ui/FAjoutModFactures_Light.h"
#include "sales/ui/FAttente.h"
#include "sales/ui/FSelectionDateFact.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/TParamGeneraux.h"

#include <memory>

// A chain of early returns: TransformerDocument is reached only once a source and a date are both
// known, so a refusal or a cancelled window ends the command before the filling starts. With bdc,
// orders ('BC') count beside quotes ('DV').
void TFrmAjoutModFactures_Light::SelectionDevisClick(bool bdc) {
    const auto& choisir = DialoguesEditeurFacture().SelectDevis;
    if (!choisir || Consultation())
        return;
    // Only emptiness is tested, so one row is enough and its DF_NUM is not read. The unique_ptr
    // frees the query at whichever return is taken.
    const std::unique_ptr<TSQuery> existe(
        CreerRequete(nullptr, "QrRechDevis",
                     bdc ? QStringLiteral("SELECT FIRST 1 DF_NUM FROM FACTDEV WHERE DF_TYPE IN ('DV', 'BC')")
                         : QStringLiteral("SELECT FIRST 1 DF_NUM FROM FACTDEV WHERE DF_TYPE = 'DV'")));
    existe->Open();
    if (existe->IsEmpty()) {
        MessageDlgErreur(bdc ? QStringLiteral("Aucun devis ou bon de commande existant")
                             : QStringLiteral("Aucun devis existant"));
        return;
    }
    existe->Close();
    const auto focusEntete = [this] {
        MontrerControle(ParamGene->SaisieReference() ? QStringLiteral("EdReference")
                                                     : QStringLiteral("EdDateFacture"));
    };
    const std::optional<QString> source = choisir(bdc, this);
    if (!source)
        return;
    // Unlike a cancelled choice, which ends silently, a source whose type is empty is reported and
    // the focus goes back to the header.
    if (TypeSource(*source).isEmpty()) {
        MessageDlgErreur(QStringLiteral("Aucun devis sélectionné"));
        focusEntete();
        return;
    }
    const std::optional<QDate> date = SelectDateFact(TypeDocument(), this);
    if (!date)
        return;
    // The document keeps "NUM_TEMPORAIRE" (or the number it was saved under): its save numbers it.
    QString fin;
    {
        // The waiting window goes before the end message, also when the filling fails.
        TFrmAttente attente(QStringLiteral("Récupération des données du devis"), this);
        // The callback holds attente by reference, so it must not be kept or called after this
        // block.
        fin = TransformerDocument(*md_, {.source = *source, .date = *date, .avancement = [&attente](int p) {
                                             attente.Avancer(p);
                                         }});
    }
    // The widgets are refreshed before the message, which is then read over the filled document.
    AfficherFidelite();
    RafraichirLignes();
    AfficherTotaux();
    focusEntete();
    MessageDlgInfo(fin);
}
