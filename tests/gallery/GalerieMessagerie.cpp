// The built-in mail client's windows: the mailbox on a small store, the compose window in its
// states (new, answer, read-only, plain text), the account settings page by page, the pickers and
// the wait window. The attached documents' windows on a few attachments, the scanning windows on
// SANE's test device; the personal-services windows on two invoices of services with their
// interventions, and a page of a fiscal certificate.
#include "Galerie.h"
#include "common/core/QrSigma.h"
#include "common/ui/ActionsTexteRiche.h"
#include "documents/core/MDocuments.h"
#include "documents/core/MParam_Doc.h"
#include "documents/ui/FAjoutDocStd.h"
#include "documents/ui/FAjoutDocument.h"
#include "documents/ui/FAjoutModDocuments.h"
#include "documents/ui/FAjoutModParamDoc.h"
#include "documents/ui/FDocuments.h"
#include "documents/ui/FParam_Doc.h"
#include "documents/ui/FScanDoc.h"
#include "documents/ui/FVisuDocStd.h"
#include "documents/ui/ScanFenetres.h"
#include "mail/core/MMessagerie.h"
#include "mail/core/MessageMime.h"
#include "mail/core/ParamMessagerie.h"
#include "mail/ui/DocumentMail.h"
#include "mail/ui/FAttEnvoiMessage.h"
#include "mail/ui/FChoixAdrMail.h"
#include "mail/ui/FChoixContact.h"
#include "mail/ui/FEnvoiMail_2.h"
#include "mail/ui/FListMessage.h"
#include "mail/ui/FParamMessagerie_2.h"
#include "mail/ui/InstallationMessagerie.h"
#include "mail/ui/RVQuoteText.h"
#include "personalservices/core/MAttestationFiscaleSP.h"
#include "personalservices/core/MDetailFactureSP.h"
#include "personalservices/ui/FAideDeclaNOVA.h"
#include "personalservices/ui/FDetailFactureSP.h"
#include "personalservices/ui/FEAttestationFiscaleSP.h"
#include "personalservices/ui/FLstFacturesSP.h"
#include "personalservices/ui/FModInterSP.h"
#include "personalservices/ui/FSelAttestationFiscaleSP.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "settings/objects/TEntreprise.h"

#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// Builds the letter shared by the mailbox and the compose window. The sender string must hold at
// least one address, since the first one parsed is taken. No date is set here; module() adds one
// to its messages. The plain and the HTML body say the same thing, so a change to one belongs in
// the other as well.
Mime::Construction courrier(const QString& de, const QString& sujet, int priorite = Mime::PrioriteNormale) {
    Mime::Construction c;
    c.entete.expediteur = Mime::ParserAdresses(de).first();
    c.entete.a = Mime::ParserAdresses(QStringLiteral("Atelier Lune <contact@atelier-lune.fr>"));
    c.entete.sujet = sujet;
    c.entete.priorite = Mime::Priorite(priorite);
    c.texte = QStringLiteral(
        "Bonjour,\n\nPourriez-vous me faire parvenir un devis pour la pose de trois fenêtres "
        "en bois, ainsi que vos disponibilités pour le mois prochain ?\n\nCordialement,\nPaul Martin");
    c.html =
        QStringLiteral("<p>Bonjour,</p><p>Pourriez-vous me faire parvenir un devis pour la pose de trois "
                       "fenêtres en bois, ainsi que vos disponibilités pour le mois prochain ?</p>"
                       "<p>Cordialement,<br>Paul Martin</p>");
    return c;
}

// Builds a mail module with an account and a small store, without a server. The returned module
// belongs to the caller, which passes it on to the list window.
std::unique_ptr<TMdMessagerie> module() {
    // Static because the module is given its address and outlives this call.
    static TFenetresMessagerie fenetres;
    auto md = std::make_unique<TMdMessagerie>(&fenetres);
    md->Compte().Name = QStringLiteral("Atelier Lune");
    md->Compte().EMail = QStringLiteral("contact@atelier-lune.fr");
    // The rows vary the priority and the read flag so that the list shows its different states
    // side by side; two are read and two are not.
    const struct {
        const char* de;
        const char* sujet;
        int priorite;
        bool lu;
    } recus[] = {
        {"Paul Martin <paul.martin@exemple.fr>", "Demande de devis pour des fenêtres", 1, false},
        {"Mairie de Lyon <urbanisme@exemple.fr>", "Déclaration préalable de travaux – pièces à fournir", 2,
         true},
        {"Sophie Durand <s.durand@exemple.fr>", "Re: Facture FA-2024-00012", 1, true},
        {"Fournitures Bois & Cie <commandes@exemple.fr>", "Confirmation de votre commande n°4521", 0, false}};
    int i = 0;
    for (const auto& r : recus) {
        Mime::Construction c = courrier(QString::fromUtf8(r.de), QString::fromUtf8(r.sujet), r.priorite);
        // The counter spreads the messages over successive days and hours: the first is dated 3
        // June 2024 at 9:15, the fourth 6 June at 12:15. It advances at the end of the loop, after
        // its last use.
        c.entete.date = QDateTime(QDate(2024, 6, 3 + i), QTime(9 + i, 15));
        TclMailMessageItem* m = md->Messages().Add();
        // The store takes the built MIME message, not the Construction, so the letter goes through
        // the same encoding as the one that composition() reads back.
        m->SetMailMessage(Mime::Construire(c));
        m->SetStatus(msInbox);
        m->SetMarkedAsRead(r.lu);
        ++i;
    }
    // One otherwise unfilled message in each of these two states, so that the store holds more
    // than received mail.
    md->Messages().Add()->SetStatus(msDraft);
    md->Messages().Add()->SetStatus(msSent);
    return md;
}

// Builds the compose window on the sample letter, either as an answer to it or as a new message.
// The entries further down that need a variant start from the new message and adjust it.
std::unique_ptr<TFrmEnvoiMail> composition(bool reponse) {
    auto w = std::make_unique<TFrmEnvoiMail>();
    Mime::Construction c = courrier(QStringLiteral("Paul Martin <paul.martin@exemple.fr>"),
                                    QStringLiteral("Demande de devis pour des fenêtres"));
    // Building and then reading the letter gives a Mime::Message, the form that the loading
    // functions below take.
    Mime::Message m = Mime::Lire(Mime::Construire(c));
    // The letter goes into the document first. The answer keeps it there for Citer to quote, while
    // the new message replaces it with setHtml.
    ChargerMessageDansRV(m, w->Document());
    if (reponse) {
        // An answer goes back to the sender, so the recipient list becomes that single address.
        // The header has to be changed before MessageVersFormulaire, which copies it into the
        // form.
        m.entete.a = {m.entete.expediteur};
        m.entete.sujet = QStringLiteral("Re: ") + m.entete.sujet;
        w->MessageVersFormulaire(m, {}, {});
        w->Citer(80);
        w->setWindowTitle(m.entete.sujet);
    } else {
        m.entete.a = Mime::ParserAdresses(QStringLiteral("Jean Dupont <jean.dupont@exemple.fr>"));
        m.entete.cc = Mime::ParserAdresses(QStringLiteral("compta@atelier-lune.fr"));
        m.entete.sujet = QStringLiteral("Votre devis DV-2024-00031");
        w->MessageVersFormulaire(m, {}, {});
        // Set after MessageVersFormulaire, so that this text is what stays in the document in
        // place of the sample letter.
        w->Document().setHtml(
            QStringLiteral("<p>Bonjour Monsieur Dupont,</p><p>Veuillez trouver ci-joint notre devis "
                           "pour la rénovation de votre terrasse.</p><p>Bien cordialement,<br>"
                           "<b>Atelier Lune</b></p>"));
        w->setWindowTitle(QStringLiteral("Nouveau message"));
    }
    return w;
}

// Builds a list of three contacts for the address pickers. The parameters mail and sel are field
// names, which differ between clients and suppliers; interlocuteur adds the contact's name column,
// which the supplier list does without.
TClientDataSet* contacts(const char* mail, const char* sel, bool interlocuteur) {
    // The pickers receive a reference and do not own the list, so it is kept here until the
    // program ends. Growing the vector moves the unique_ptrs and not the data sets, so pointers
    // returned earlier stay valid.
    static std::vector<std::unique_ptr<TClientDataSet>> listes;
    auto cds = std::make_unique<TClientDataSet>();
    cds->CreateField(QString::fromLatin1(mail), TFieldType::ftString, 100);
    if (interlocuteur)
        cds->CreateField(QStringLiteral("CLI_INTERLOCUTEUR"), TFieldType::ftString, 50);
    cds->CreateField(QString::fromLatin1(sel), TFieldType::ftString, 1);
    // The fields have to be defined before this call, which creates the data set from them; rows
    // can be appended afterwards.
    cds->CreateDataSet();
    const char* noms[] = {"Jean Dupont", "Marie Dupont", "Service comptable"};
    const char* adresses[] = {"jean.dupont@exemple.fr", "marie.dupont@exemple.fr", "compta@dupont-sarl.fr"};
    for (int i = 0; i < 3; ++i) {
        cds->Append();
        cds->FieldByName(QString::fromLatin1(mail)).SetValue(QString::fromLatin1(adresses[i]));
        if (interlocuteur)
            cds->FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")).SetValue(QString::fromUtf8(noms[i]));
        // The first contact is selected with "T" and the other two are not, so the picture shows
        // both states.
        cds->FieldByName(QString::fromLatin1(sel))
            .SetValue(i == 0 ? QStringLiteral("T") : QStringLiteral("F"));
        cds->Post();
    }
    // After the loop the cursor stands on the last row appended; the window is to open on the
    // first.
    cds->First();
    listes.push_back(std::move(cds));
    return listes.back().get();
}

// --- attached documents

// Three attachments of the client C0002 "DUPONT & FILS" and its invoice, one of no record.
void gmDocuments() {
    // Several entries call this and their order is not fixed here, so the first to come inserts
    // the rows and the others return at once. Inserting them again would repeat the same fixed
    // IDs.
    static bool faits = false;
    if (faits)
        return;
    faits = true;
    const struct {
        int id;
        const char *libelle, *type, *dfType, *client, *raisoc, *num, *fichier;
    } docs[] = {
        {1, "Contrat d'entretien 2024", "Contrat", "0", "C0002", "DUPONT & FILS", "",
         "contrat-entretien.pdf"},
        {2, "Bon de livraison signé", "Bon de livraison", "3", "C0002", "DUPONT & FILS", "FA-2024-00011",
         "bl-0318.pdf"},
        {3, "Attestation d'assurance", "Attestation", "0", "C0002", "DUPONT & FILS", "", "assurance-rc.pdf"},
        {4, "Relevé de compteur", "Justificatif", "8", "", "", "", "releve-compteur.jpg"},
    };
    // The label is the one text with apostrophes, so they are doubled for SQL: "Contrat
    // d'entretien" is sent as "Contrat d''entretien". The other fields go in as they stand and are
    // read as Latin-1, so they must stay free of apostrophes and accents. The first arg fills %1
    // and the second call fills %2 to %8 in one go.
    for (const auto& d : docs)
        SqlGalerie(
            QStringLiteral("INSERT INTO DOCUMENTS (ID, LIBELLE, TYPE_DOC, DF_TYPE, CLI_CODE, CLI_RAISOC, "
                           "DF_NUM, CHEMIN, FICHIER) VALUES (%1, '%2', '%3', '%4', '%5', '%6', '%7', "
                           "'/home/atelier/Documents/Clients/', '%8')")
                .arg(d.id)
                .arg(QString::fromUtf8(d.libelle).replace(u'\'', QStringLiteral("''")),
                     QString::fromLatin1(d.type), QString::fromLatin1(d.dfType),
                     QString::fromLatin1(d.client), QString::fromLatin1(d.raisoc), QString::fromLatin1(d.num),
                     QString::fromLatin1(d.fichier)));
    // Belongs to the same one-time insertion, so a window that calls gmDocuments also finds one
    // row of scan settings.
    SqlGalerie(QStringLiteral("INSERT INTO PARAM_SCAN (DPI, INTENT, SCAN_AREA) VALUES (150, 0, 0)"));
}

// The same client as in the first three document rows, so that windows opened for it have
// attachments to show.
RattachementDocument gmClient() {
    return RattachementClient(QStringLiteral("C0002"), QStringLiteral("DUPONT & FILS"));
}

// The scanning windows list SANE's test device: its configuration alone, set before SANE starts.
void gmScanner() {
    // Static, so that the configuration files are still there when SANE reads them, after this
    // function has returned.
    static QTemporaryDir dossier;
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    // SANE looks in this folder alone because the value does not end with a colon, which would add
    // its default folders. Scanners configured on the machine therefore stay out of the pictures.
    qputenv("SANE_CONFIG_DIR", dossier.path().toLocal8Bit());
    // dll.conf names the backends to load, here just the test one, and test.conf makes that
    // backend offer one device in colour mode.
    for (const auto& [nom, contenu] : {std::pair<const char*, QByteArray>{"dll.conf", "test\n"},
                                       {"test.conf", "number_of_devices 1\nmode Color\n"}}) {
        QFile f(dossier.filePath(QString::fromLatin1(nom)));
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
    }
}

// A window on a module of its own, which goes with it.
template <class Fenetre, class Module, class... A>
std::unique_ptr<QWidget> gmAvecModule(Module* md, A&&... a) {
    // The window is built on the module first and then becomes its parent. Qt deletes children in
    // the base QObject destructor, which runs after the window's own destructor, so the module is
    // still alive while the window takes itself down. The caller hands over a module made with new
    // and must not delete it.
    auto f = std::make_unique<Fenetre>(*md, std::forward<A>(a)...);
    md->setParent(f.get());
    return f;
}

// --- personal services

// Two invoices of services of 2024 with their interventions: C0001's, paid in February, and
// C0003's of March, waiting for its payment; the interveners, the articles and the organism's
// declaration.
void gmServicesPersonne() {
    // Called by several entries and helpers. The invoice numbers and codes are fixed, so the rows
    // may be inserted once per run; later calls return here.
    static bool faits = false;
    if (faits)
        return;
    faits = true;
    // The people and articles are new codes, hence plain inserts. The two addresses belong to
    // clients that may have one already, depending on the sample in use: UPDATE OR INSERT with
    // MATCHING replaces the row with that client code or adds it.
    for (const char* sql : {
             "INSERT INTO INTERVENANT (INT_CODE, INT_PRENOM, INT_NOM) VALUES ('IN00001', 'Marie', 'Durand')",
             "INSERT INTO INTERVENANT (INT_CODE, INT_PRENOM, INT_NOM) VALUES ('IN00002', 'Paul', 'Martin')",
             "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, UNIT_J_H, SAP_CODE_NATURE, SERV_PERS, "
             "ACTIF) "
             "VALUES ('GAL-MEN', 'Ménage', 'Services', 0, '060', 'T', 'T')",
             "INSERT INTO ARTICLES (ART_CODE, ART_LIBCOURT, TYPE_ART, UNIT_J_H, SAP_CODE_NATURE, SERV_PERS, "
             "ACTIF) "
             "VALUES ('GAL-JAR', 'Petits travaux de jardinage', 'Services', 0, '020', 'T', 'T')",
             "UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('C0001', "
             "'12 rue de la Roquette', '75011', 'PARIS') MATCHING (CLI_CODE)",
             "UPDATE OR INSERT INTO CLI_ADR_SIEGE (CLI_CODE, CLI_ADR1, CLI_CP, CLI_VILLE) VALUES ('C0003', "
             "'5 quai du Port', '13001', 'MARSEILLE') MATCHING (CLI_CODE)",
         })
        SqlGalerie(QString::fromUtf8(sql));
    // The amounts are the sums of the lines below: 6 × 26 + 2 × 26 = 208 and 5 × 26 = 130. The
    // receipt inserted further down repeats the 208 and the payment date, so these have to change
    // together. The apostrophe in the name is already doubled, as the text goes straight into the
    // statement.
    const struct {
        const char *num, *client, *raisoc, *date, *reglee;
        double montant;
    } factures[] = {{"GAL-FA-SP-01", "C0001", "L''ÉPICERIE DU COIN", "2024-02-05", "2024-02-20", 208},
                    {"GAL-FA-SP-02", "C0003", "MARTIN Sophie", "2024-03-04", nullptr, 130}};
    // A null payment date gives DF_REGLEE 'F' and DF_DATE_REGLEE NULL. The placeholder %6 has no
    // quotes in the statement because NULL must stand bare, so a real date brings its own quotes.
    for (const auto& f : factures)
        SqlGalerie(
            QStringLiteral("INSERT INTO FACTDEV (DF_NUM, DF_TYPE, DF_DATE, CLI_CODE, CLI_RAISOC, DF_VALIDE, "
                           "DF_REGLEE, DF_ANNULEE, DF_DATE_REGLEE, DF_TYPE_PAIEMENT, ENTITE_RAISOC, "
                           "INT_CODE, DF_TYPE_REMISE, DF_REMISE, DF_MONTANT, ID_EXERCICE, DF_DEBOURS) "
                           "VALUES ('%1', 'FA', '%2', '%3', '%4', 'T', '%5', 'F', %6, 'CHQ', "
                           "'Atelier Lune', 'IN00001', 'A', 0, %7, 1, 'F')")
                .arg(QString::fromLatin1(f.num), QString::fromLatin1(f.date), QString::fromLatin1(f.client),
                     QString::fromUtf8(f.raisoc), f.reglee ? QStringLiteral("T") : QStringLiteral("F"),
                     f.reglee ? QStringLiteral("'%1'").arg(QString::fromLatin1(f.reglee))
                              : QStringLiteral("NULL"))
                .arg(f.montant));
    const struct {
        const char *num, *article, *texte;
        int lig;
        double qte, pu;
        const char* nature;
    } lignes[] = {{"GAL-FA-SP-01", "GAL-MEN", "Ménage et repassage", 1, 6, 26, "060"},
                  {"GAL-FA-SP-01", "GAL-JAR", "Taille des haies", 2, 2, 26, "020"},
                  {"GAL-FA-SP-02", "GAL-MEN", "Ménage hebdomadaire", 1, 5, 26, "060"}};
    // The placeholder %2 appears twice, so the line number fills both DF_LIG and DF_NB_LIG. The
    // line amount is computed rather than listed: 6 × 26 gives 156 for the first one. The
    // designation is inserted as it stands and must not contain an apostrophe.
    for (const auto& l : lignes)
        SqlGalerie(
            QStringLiteral("INSERT INTO LIGNE_DF (DF_NUM, DF_TYPE, DF_LIG, DF_NB_LIG, ART_CODE, "
                           "ART_DESIGNATION_TXT, ART_QTE, ART_PU, DF_MNT_LIG, DF_TYPE_REMISE, DF_REMISE, "
                           "SERV_PERS, SP_TYPE_FACT, CODE_NATURE, TYPE_ART) VALUES ('%1', 'FA', %2, %2, "
                           "'%3', '%4', %5, %6, %7, 'A', 0, 'T', 'D', '%8', 'Services')")
                .arg(QString::fromLatin1(l.num))
                .arg(l.lig)
                .arg(QString::fromLatin1(l.article), QString::fromUtf8(l.texte))
                .arg(l.qte)
                .arg(l.pu)
                .arg(l.qte * l.pu)
                .arg(QString::fromLatin1(l.nature)));
    // The durations add up to the quantity of the invoice line they belong to: 3 + 3 = 6 and 2 for
    // the first invoice, 2.5 + 2.5 = 5 for the second. Their dates come before the date of the
    // invoice.
    const struct {
        const char *num, *article, *intervenant, *client, *date;
        int lig;
        double duree;
    } interventions[] = {{"GAL-FA-SP-01", "GAL-MEN", "IN00001", "C0001", "2024-02-01", 1, 3},
                         {"GAL-FA-SP-01", "GAL-MEN", "IN00002", "C0001", "2024-02-02", 1, 3},
                         {"GAL-FA-SP-01", "GAL-JAR", "IN00002", "C0001", "2024-02-03", 2, 2},
                         {"GAL-FA-SP-02", "GAL-MEN", "IN00001", "C0003", "2024-03-01", 1, 2.5},
                         {"GAL-FA-SP-02", "GAL-MEN", "IN00001", "C0003", "2024-03-02", 1, 2.5}};
    // The invoice number and the line number together tie an intervention to its line, so lig has
    // to match the lines above: 2 is the gardening line of the first invoice.
    for (const auto& i : interventions)
        SqlGalerie(
            QStringLiteral("INSERT INTO INTERVENTIONS (DF_NUM, DF_TYPE, DF_LIG, ART_CODE, INT_CODE, "
                           "CLI_CODE, DATE_PRESTA, UNIT_J_H, INT_DUREE, SP_FACTURATION_MENS) VALUES ('%1', "
                           "'FA', %2, '%3', '%4', '%5', '%6', 0, %7, 'F')")
                .arg(QString::fromLatin1(i.num))
                .arg(i.lig)
                .arg(QString::fromLatin1(i.article), QString::fromLatin1(i.intervenant),
                     QString::fromLatin1(i.client), QString::fromLatin1(i.date))
                .arg(i.duree));
    // after the receipts the sample business may hold already
    SqlGalerie(QStringLiteral(
        "INSERT INTO RECETTE (ID_EXERCICE, ID, ORDER_ID, DF_NUM, TYPE_DF, RC_CLI_CODE, "
        "RC_DATE, RC_MONTANT, RC_PAIEMENT, RC_REF) SELECT E.ID, COALESCE(MAX(R.ID), 0) + 1, 1, "
        "'GAL-FA-SP-01', 'FA', 'C0001', '2024-02-20', 208, 'CHQ', 'Règlement GAL-FA-SP-01' FROM EXERCICES E "
        "LEFT JOIN RECETTE R ON R.ID_EXERCICE = E.ID WHERE E.DT_DEB_EX <= '2024-02-20' AND "
        "E.DT_FIN_EX >= '2024-02-20' GROUP BY E.ID"));
    // These values are set on the shared ParamEnt object, which must exist by now, and not through
    // a statement here. They stay in place for the windows drawn afterwards.
    ParamEnt->SetSpAgrSimple(true);
    ParamEnt->SetSpNumAgrSimple(QStringLiteral("SAP732829320"));
    ParamEnt->SetSpDateAgrSimple(QDate(2021, 6, 14));
}

FactureSP gmFactureSP() {
    // Inserts the rows first, so that the reference returned names an invoice that exists. Number,
    // type, client and date repeat the first entry of the invoice table above and have to follow
    // it if it changes.
    gmServicesPersonne();
    return FactureSP{QStringLiteral("GAL-FA-SP-01"), QStringLiteral("FA"), QStringLiteral("C0001"),
                     QDate(2024, 2, 5)};
}

// An intervention editor over the detail's module of the first invoice, on its first intervention.
template <class Editeur> std::unique_ptr<QWidget> gmEditeur() {
    // The module is allocated with new because gmAvecModule hands it to the window, which then
    // deletes it.
    auto* md = new TMdDetailFactureSP(gmFactureSP());
    // The module is opened and put into editing before the editor is built on it, so the window
    // starts on a record it can change.
    md->Ouvrir();
    md->Modifier();
    return gmAvecModule<Editeur>(md);
}

// Page 1 of the year's certificates (C0001's).
// The printed certificate (Etat) or its PDF twin.
template <class Etat> QImage gmAttestation() {
    gmServicesPersonne();
    // The clients of the year are loaded first, since Calculer works on the list that Clients()
    // returns. The certificate is built after the calculation, for the same year.
    TMdAttestationFiscaleSP md;
    md.ChargerClients(2024);
    md.Calculer(2024, md.Clients());
    Etat e(nullptr, false, QStringLiteral("2024"));
    // The report has to be prepared before its pages can be turned into an image. The image is
    // returned by value, so the report and the module may go when the function ends.
    e.QRFactDev->prepare();
    return PagePdfGalerie(e.QRFactDev->prepared());
}
} // namespace

// The first argument names the entry and need not be a class: the compose window appears under
// several names, each giving its own image file.
BRV_GALERIE(TFrmListMessage, [] { return std::make_unique<TFrmListMessage>(module()); });
BRV_GALERIE(TFrmEnvoiMail, [] { return composition(false); });
BRV_GALERIE(TFrmEnvoiMailReponse, [] { return composition(true); });
BRV_GALERIE(TFrmEnvoiMailLecture, [] {
    auto w = composition(false);
    // The save button is hidden separately, before the form is switched to reading mode.
    w->BtnEnregistrer->hide();
    w->ModeLecture(true);
    return w;
});
// The context menu of the message's text, a word selected.
BRV_GALERIE_IMAGE(EnvoiMailMenuTexte, "TFrmEnvoiMail-MenuTexte", [] {
    // The menu is drawn without showing the window. The cursor goes to the start and then to the
    // end of the word with the anchor kept, which selects "Bonjour".
    auto w = composition(false);
    QTextCursor c = w->rve->textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    // textCursor() returned a copy, so the selection takes effect once it is set back. The menu is
    // filled after that, with the word already selected.
    w->rve->setTextCursor(c);
    QMenu menu;
    w->ActionsTexte->RemplirMenu(menu);
    // A menu that is not popped up has not been laid out yet, so it is given the size of its
    // entries before it is grabbed.
    menu.adjustSize();
    return menu.grab().toImage();
});
BRV_GALERIE(TFrmEnvoiMailTexteBrut, [] {
    auto w = composition(false);
    w->BtnTexteBrut->setText(QStringLiteral("Texte HTML"));
    return w;
});
// "PcPages" is the object name of the widget that holds the pages; gmRendre looks it up and writes
// one image per page.
BRV_GALERIE_PAGES(TFrmAccounts, "PcPages", [] {
    // The window keeps working with this module after the function returns, hence the static.
    static TMdParamMessagerie md;
    return std::make_unique<TFrmAccounts>(md);
});
BRV_GALERIE(TFrmChoixContact, [] {
    return std::make_unique<TFrmChoixContact>(QStringLiteral("jean.dupont@exemple.fr"), QString(), QString(),
                                              0);
});
// The client picker gets the list with names, the supplier picker below the one without; the field
// names passed are those of the respective table.
BRV_GALERIE(TFrmChoixAdrMail,
            [] { return std::make_unique<TFrmChoixAdrMail>(*contacts("CLI_MAIL", "CLI_SELECTION", true)); });
BRV_GALERIE(TFrmChoixAdrMailFou, [] {
    return std::make_unique<TFrmChoixAdrMailFou>(*contacts("FOU_MAIL", "FOU_SELECTION", false));
});
BRV_GALERIE(TFrmAttEnvoiMessage, [] {
    auto w = std::make_unique<TFrmAttEnvoiMessage>();
    // Changed before gmRendre shows the window, because Qt ignores a change of modality while a
    // window is visible.
    w->setWindowModality(Qt::NonModal);
    w->lblMessage->setText(QStringLiteral("Envoi des messages"));
    w->ProgressBar->setValue(40);
    return w;
});

BRV_GALERIE(TFrmDocuments, [] {
    // The rows have to be there before the window is built, so that it can find them when it loads
    // its list.
    gmDocuments();
    return std::make_unique<TFrmDocuments>();
});
BRV_GALERIE(TFrmVisuDocuments, [] {
    gmDocuments();
    return std::make_unique<TFrmVisuDocuments>(gmClient());
});
BRV_GALERIE(TFrmAjoutDocStd, [] {
    gmDocuments();
    return gmAvecModule<TFrmAjoutDocStd>(new TMdDocuments, gmClient());
});
BRV_GALERIE(TFrmAjoutDocument, [] {
    gmDocuments();
    auto* md = new TMdDocuments;
    md->Ouvrir();
    // Puts the data set into insertion, so the window opens on a new, blank attachment. Nothing
    // here posts it.
    md->QrDocuments->Insert();
    return gmAvecModule<TFrmAjoutDocument>(md);
});
BRV_GALERIE(TFrmAjoutModDocument, [] {
    gmDocuments();
    // Must come before the window is built, since SANE takes its configuration folder from the
    // environment when it starts.
    gmScanner();
    auto* md = new TMdDocuments;
    md->Ouvrir();
    md->QrDocuments->Insert();
    return gmAvecModule<TFrmAjoutModDocument>(md);
});
BRV_GALERIE(TFrmScanDoc, [] {
    gmDocuments();
    gmScanner();
    return std::make_unique<TFrmScanDoc>(QString(), gmClient());
});
BRV_GALERIE(TFrmAttenteScan, [] {
    auto w = std::make_unique<TFrmAttenteScan>();
    w->setWindowModality(Qt::NonModal);
    w->Progression->setValue(35);
    return w;
});
BRV_GALERIE(TFrmParam_Doc, [] { return std::make_unique<TFrmParam_Doc>(); });
BRV_GALERIE(TFrmAjoutModParamDoc, [] {
    auto* md = new TMdParamDoc;
    md->Ouvrir();
    md->TblParamDoc->Insert();
    // Done by hand because this window takes a pointer to its module, where gmAvecModule would
    // pass a reference. The ownership is the same: the window becomes the parent and deletes the
    // module.
    auto f = std::make_unique<TFrmAjoutModParamDoc>(md, 1);
    md->setParent(f.get());
    return f;
});
BRV_GALERIE(TFrmLstFacturesSP, [] {
    gmServicesPersonne();
    return std::make_unique<TFrmLstFacturesSP>();
});
// The argument inserts the sample rows as a side effect, so no separate call is needed.
BRV_GALERIE(TFrmDetailFactureSP, [] { return std::make_unique<TFrmDetailFactureSP>(gmFactureSP()); });
BRV_GALERIE(TFrmModInterSP, [] { return gmEditeur<TFrmModInterSP>(); });
BRV_GALERIE(TFrmModInterSP_M, [] { return gmEditeur<TFrmModInterSP_M>(); });
BRV_GALERIE(TFrmAideDeclaNOVA, [] {
    gmServicesPersonne();
    return std::make_unique<TFrmAideDeclaNOVA>();
});
BRV_GALERIE(TFrmSelAttestationFiscaleSP, [] {
    gmServicesPersonne();
    return std::make_unique<TFrmSelAttestationFiscaleSP>();
});
BRV_GALERIE(TFrmAttenteSP, [] {
    auto w = std::make_unique<TFrmAttenteSP>();
    w->setWindowModality(Qt::NonModal);
    return w;
});
// The function itself is passed, without a lambda, since it takes no argument and returns the
// image. The PDF version below repeats the same calculation with the other report class; the rows
// are inserted by whichever of the two runs first.
BRV_GALERIE_IMAGE(AttestationFiscaleSP, "TFrmEAttestationFiscaleSP-page1",
                  gmAttestation<TFrmEAttestationFiscaleSP>);
BRV_GALERIE_IMAGE(AttestationFiscaleSPPDF, "TFrmEAttestationFiscaleSPPDF-page1",
                  gmAttestation<TFrmEAttestationFiscaleSPPDF>);

// The page a scan becomes: a landscape picture fitted into the A4 portrait page.
#include "documents/ui/FResultScan.h"
#include <QPainter>
BRV_GALERIE_IMAGE(ResultScan, "TFrmResultScan", [] {
    // The frame keeps 40 pixels from every edge (40 + 1520 = 1560 of 1600, 40 + 1020 = 1060 of
    // 1100), so the picture shows at a glance whether the whole scan fits on the page.
    QImage image(1600, 1100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::darkGray, 6));
    p.drawRect(40, 40, 1520, 1020);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 48));
    p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Document numérisé"));
    // Painting has to end before the image is handed to the report.
    p.end();
    TFrmResultScan scan(image);
    // The page is drawn into an image before the report, a local object, is destroyed on return.
    return PageEtatGalerie(*scan.QuickRep);
});
