// The dialogs of the sales document editor: line entry (both pages), tariff choice, document
// numbers and dates, comment and options, the client typed in a document and its contact, the
// entity and client-code pickers.
#include "Galerie.h"
#include "GalerieVentes.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/context/ApplicationContext.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/ClientDocument.h"
#include "sales/core/MFactures.h"
#include "sales/ui/FAjoutClient.h"
#include "sales/ui/FAjoutContactClientFact.h"
#include "sales/ui/FAjoutLigFact.h"
#include "sales/ui/FComment.h"
#include "sales/ui/FFactOptions.h"
#include "sales/ui/FMessageTarif.h"
#include "sales/ui/FModNumFact.h"
#include "sales/ui/FNumFact.h"
#include "sales/ui/FSaiCodClient.h"
#include "sales/ui/FSaiNumFactOrphelin.h"
#include "sales/ui/FSelDateAccept.h"
#include "sales/ui/FSelEntite.h"
#include "sales/ui/FSelectionDateFact.h"
#include "sales/ui/FSelectionDateFactAC.h"
#include "settings/core/ComposantsModule.h"

#include <QDate>
#include <QTextDocument>

namespace {

// Writes to the row the dataset currently stands on, so the caller must have one open for writing.
// documentVente appends the contact row itself, but for the document row it relies on
// NouveauDocumentGalerie having left it ready.
void champVente(TDataSet& ds, const char* nom, const QVariant& valeur) {
    ds.FieldByName(QString::fromLatin1(nom)).SetValue(valeur);
}

// A rich text as the program stores it: the HTML that the text editor writes.
QString texteRicheVente(const char* fragment) {
    // A pass through QTextDocument turns the short fragment into the full page that toHtml writes,
    // with its header and inline styles. Storing the bare fragment would show the dialogs a form
    // of text that the editor does not produce.
    QTextDocument d;
    d.setHtml(QString::fromUtf8(fragment));
    return d.toHtml();
}

// A new invoice of a typed client, its module living as long as the gallery's run (the list's
// lives as long as the program).
TMdFactures& documentVente() {
    // The module is borrowed, not owned: the reference returned below stays valid because the
    // gallery keeps the module. Each call asks for another document, so entries do not see one
    // another's changes.
    TMdFactures* md = &NouveauDocumentGalerie("FA");
    TDataSet& doc = md->TblFactures();
    champVente(doc, "COD_CIV", QStringLiteral("SARL"));
    champVente(doc, "CIVILITE", 0);
    champVente(doc, "CLI_RAISOC", QStringLiteral("Menuiserie Le Goff"));
    champVente(doc, "CLI_ADR1", QStringLiteral("14 rue de Siam"));
    champVente(doc, "CLI_CP", QStringLiteral("29200"));
    champVente(doc, "CLI_VILLE", QStringLiteral("BREST"));
    champVente(doc, "CLI_PAYS", QStringLiteral("France"));
    // Goes with a billing address that differs from the main one, GUIPAVAS 29490 against BREST
    // 29200, so that both blocks of a dialog have something distinct to show.
    champVente(doc, "CLI_ADR_FACT", 1);
    champVente(doc, "CLI_ADR1_FACT", QStringLiteral("ZA de Kergaradec"));
    champVente(doc, "CLI_CP_FACT", QStringLiteral("29490"));
    champVente(doc, "CLI_VILLE_FACT", QStringLiteral("GUIPAVAS"));
    champVente(doc, "DF_TEXTE_LIBRE",
               texteRicheVente("<p>Chantier à démarrer <b>début mai</b>, accès par la cour.</p>"));
    TClientDataSet& contacts = md->CdsContactCli();
    contacts.Append();
    champVente(contacts, "CLI_INTERLOCUTEUR", QStringLiteral("Yann Le Goff"));
    champVente(contacts, "CLI_FONCTION", QStringLiteral("Gérant"));
    champVente(contacts, "CLI_MAIL", QStringLiteral("yann@menuiserie-legoff.fr"));
    // The number is kept without its leading zero because the +33 prefix has its own column.
    champVente(contacts, "CLI_TEL", QStringLiteral("298456789"));
    champVente(contacts, "CLI_PREF_TEL", QStringLiteral("+33"));
    champVente(contacts, "CLI_CIVILITE", 2);
    champVente(contacts, "ENVOI_FACT", QStringLiteral("T"));
    // The contact is posted while the document row is left as it is. A caller that needs the
    // contact in edit state must reopen it, as the contact dialog's entry does.
    contacts.Post();
    return *md;
}

// An article of the catalogue with two tariffs, written once.
void articleVente() {
    TSQuery* q = CreerRequete(nullptr, "QrGalerieVentes", QString());
    // Takes ownership at once, so the query is freed even if one of the statements throws.
    const std::unique_ptr<TSQuery> garde(q);
    // UPDATE OR INSERT with MATCHING makes each statement repeatable: a second run rewrites the
    // same rows. The tariffs match on the pair of article and tariff number, which keeps 1 (640,
    // the default) and 2 (590) as two rows of GAL-PORTE.
    for (const char* sql :
         {"UPDATE OR INSERT INTO UNITE (CODE, LIBELLE) VALUES ('U', 'Unité') MATCHING (CODE)",
          "UPDATE OR INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_TAR_DEFAUT, "
          "ART_PRIX_VENTE, "
          "ART_PRIX_BRUT, APPLIQUER_FORFAIT, MNT_A_ZERO) VALUES ('GAL-PORTE', 1, 'Tarif normal', 'T', 640, "
          "640, "
          "'F', 'F') MATCHING (ART_CODE, ART_TAR_ID)",
          "UPDATE OR INSERT INTO ART_TARIF (ART_CODE, ART_TAR_ID, ART_TAR_LIB, ART_TAR_DEFAUT, "
          "ART_PRIX_VENTE, "
          "ART_PRIX_BRUT, APPLIQUER_FORFAIT, MNT_A_ZERO) VALUES ('GAL-PORTE', 2, 'Tarif professionnel', 'F', "
          "590, 590, 'F', 'F') MATCHING (ART_CODE, ART_TAR_ID)"}) {
        q->SetSQL(QString::fromUtf8(sql));
        q->ExecSQL();
    }
    // Kept out of the loop because the designation is bound as :D. The HTML contains quotes and
    // colons that would break the statement if pasted into its text.
    q->SetSQL(QStringLiteral(
        "UPDATE OR INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, ART_DESIGNATION, TYPE_ART, "
        "UNITE, ACTIF, SERV_PERS) VALUES ('GAL-PORTE', 'Porte chêne massif', :D, 'Biens', 'U', "
        "'T', 'F') MATCHING (ART_CODE)"));
    q->ParamByName(QStringLiteral("D"))
        .SetAsString(
            texteRicheVente("<p>Porte en <b>chêne massif</b>, finition huilée</p><p>Pose comprise</p>"));
    q->ExecSQL();
}

} // namespace

// Each entry hands over a lambda, so nothing is built or written to the database until the gallery
// calls it.
BRV_GALERIE(TFrmNumFact, [] { return std::make_unique<TFrmNumFact>(QStringLiteral("FA")); });
BRV_GALERIE(TFrmModNumFact, [] {
    return std::make_unique<TFrmModNumFact>(QStringLiteral("FA"), QStringLiteral("FA-2024-00012"));
});
BRV_GALERIE(TFrmSaiNumFactOrphelin, [] { return std::make_unique<TFrmSaiNumFactOrphelin>(); });
BRV_GALERIE(TFrmSaiCodClient,
            [] { return std::make_unique<TFrmSaiCodClient>(QStringLiteral("C000500"), 7); });
BRV_GALERIE(TFrmSelectionDateFact,
            [] { return std::make_unique<TFrmSelectionDateFact>(QStringLiteral("FA")); });
BRV_GALERIE(TFrmSelectionDateFactAC, [] { return std::make_unique<TFrmSelectionDateFactAC>(); });
BRV_GALERIE(TFrmSelDateAccept, [] { return std::make_unique<TFrmSelDateAccept>(QStringLiteral("DV")); });
BRV_GALERIE(TFrmSelEntite, [] { return std::make_unique<TFrmSelEntite>(); });
BRV_GALERIE(TFrmMessageTarif, [] { return std::make_unique<TFrmMessageTarif>(); });
BRV_GALERIE(TFrmComment, [] { return std::make_unique<TFrmComment>(documentVente()); });
BRV_GALERIE(TFrmFactOptions, [] {
    TMdFactures& md = documentVente();
    // Opens a new options row before the dialog is built; it is not posted here, so the dialog
    // starts on a row being entered.
    md.TblFactOpt().Insert();
    return std::make_unique<TFrmFactOptions>(md);
});
BRV_GALERIE(TFrmAjoutClientFact,
            [] { return std::make_unique<TFrmAjoutClientFact>(documentVente(), false); });
BRV_GALERIE(TFrmAjoutContactClientFact, [] {
    TMdFactures& md = documentVente();
    // documentVente has posted the contact, so the row it left current is reopened to show the
    // dialog changing an existing contact.
    md.CdsContactCli().Edit();
    return std::make_unique<TFrmAjoutContactClientFact>(md);
});
// A line of an article with two tariffs being changed, on both pages.
BRV_GALERIE_PAGES(TFrmAjoutLigFact, "PcLigne", [] {
    // Run first so that GAL-PORTE, its unit and its two tariffs are in the database before a line
    // refers to them.
    articleVente();
    TMdFactures& md = documentVente();
    TClientDataSet& l = md.CdsLigFactAff();
    l.Append();
    champVente(l, "ART_CODE", QStringLiteral("GAL-PORTE"));
    champVente(l, "ARt_QTE", 3.0);
    l.Post();
    // Posting and then editing makes this an existing line under change; without the Post the
    // dialog would open on a line still being added.
    l.Edit();
    return std::make_unique<TFrmAjoutLigFact>(md);
});
