// The document list's commands on its selected document: every question, date and typed number is
// asked first, then the command runs (CommandesListe.h, the document module) in one transaction,
// and the list is read again on the document.
#include "common/core/ExportClasseur.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesDocuments.h"
#include "common/core/ServicesMessagerie.h"
#include "common/core/ServicesReglements.h"
#include "common/ui/ApercuEtats.h"
#include "common/ui/Ouvreurs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/ui/FAttenteFactures.h"
#include "sales/ui/FFactures.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TParamImp.h"

#include <QDir>
#include <climits>

using namespace ListeDocuments;

namespace {

QString lc(const char* texte) {
    return QString::fromUtf8(texte);
}

QString jour(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

bool devisOuCommande(const QString& type) {
    return type == QLatin1String("DV") || type == QLatin1String("BC");
}

// The number of a new document asked before the command; nothing, after the message, when it
// was to be typed and was not.
std::optional<NumeroNouveau> numeroOuRefus(TMdFactures& md, const QString& type, const QDate& date,
                                           const QString& refus) {
    std::optional<NumeroNouveau> n = DemanderNumero(md, type, date);
    if (!n)
        MessageDlgErreur(refus);
    return n;
}

// The date of a new document of the type; today when the dialog is left.
QDate dateOuAujourdhui(const QString& type) {
    const auto& choix = DialoguesListeFenetres().SelectDateFact;
    const std::optional<QDate> d = choix ? choix(type) : std::nullopt;
    return d.value_or(Clock::today());
}

TDocumentApercu documentApercu(const TDataSet& doc) {
    TDocumentApercu d;
    d.DfNum = doc.FieldByName(QStringLiteral("DF_NUM")).AsString();
    d.DfType = doc.FieldByName(QStringLiteral("DF_TYPE")).AsString();
    d.IdExercice = doc.FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger();
    d.CliCode = doc.FieldByName(QStringLiteral("CLI_CODE")).AsString();
    return d;
}

// The client's contacts with an address, in their order.
TSQuery& contactsAvecAdresse(TMdFactures& md, const QString& cliCode) {
    TSQuery& q = md.Requete(QStringLiteral("QrClientMail"));
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(cliCode);
    q.Open();
    return q;
}

const QString kRefusNumeroFacture = lc("La facture n'a pas été créée, aucun numéro de facture n'a été donné");
const QString kRefusNumeroAvoir = lc("L'avoir n'a pas été créé, aucun numéro d'avoir n'a été donné");

} // namespace

// --- confirm, invoice, refuse, correct

void TFrmFactures::BtnConfirmerClick() {
    TSQuery& q = md_->TblFactures();
    if (q.IsEmpty())
        return;
    const QString numero = champ("DF_NUM");
    if (!devisOuCommande(type_)) {
        md_->ChargerLignesDocument();
        const bool validee = md_->ValiderFacture();
        if (validee && type_ == QLatin1String("FA"))
            AffecterReglementsEnAttente(*md_);
        md_->CdsLigFactAff().EmptyDataSet();
        if (validee)
            Rafraichir(numero);
        return;
    }
    if (champ("DF_REGLEE") != QLatin1String("F"))
        return;
    const auto& selection = DialoguesListeFenetres().SelectDateAccept;
    const std::optional<QDate> date = selection ? selection(type_) : std::nullopt;
    if (!date)
        return;
    AccepterDocument(*md_, *date);
    Rafraichir(numero);
    if (MessageDlgInfoAsk(type_ == QLatin1String("DV")
                              ? lc("Voulez-vous transformer votre devis en facture ?")
                              : lc("Voulez-vous transformer votre bon de commande en facture ?"),
                          {}))
        CreerFacture(true);
}

void TFrmFactures::BtnFacturerClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    if (MessageDlgInfoAsk(type_ == QLatin1String("DV")
                              ? lc("Voulez-vous transformer votre devis en facture ?")
                              : lc("Voulez-vous transformer votre bon de commande en facture ?"),
                          {}))
        CreerFacture(false);
}

void TFrmFactures::CreerFacture(bool fidelite) {
    const QString source = champ("DF_NUM");
    const auto& selection = DialoguesListeFenetres().SelectDateFact;
    const std::optional<QDate> date = selection ? selection(QStringLiteral("FA")) : std::nullopt;
    if (!date) {
        MessageDlgInfo(lc("La facture n'a pas été créé, vous n'avez pas sélectionné de date de facture"));
        return;
    }
    CreationFacture c;
    c.date = *date;
    c.fidelite = fidelite;
    const std::optional<NumeroNouveau> numero =
        numeroOuRefus(*md_, QStringLiteral("FA"), *date, kRefusNumeroFacture);
    if (!numero)
        return;
    c.numero = *numero;
    if (md_->TblFactures().FieldByName(QStringLiteral("DF_ACOMPTE")).AsFloat() > 0 &&
        MessageDlgInfoAsk(lc("Voulez-vous créer une facture d'acompte ?"), {})) {
        const auto& dateAcompte = md_->Contexte().SelectDateFactAC;
        const QDate d = (dateAcompte ? dateAcompte() : std::nullopt).value_or(Clock::today());
        const std::optional<NumeroNouveau> n = numeroOuRefus(
            *md_, QStringLiteral("AC"), d,
            lc("La facture n'a pas été créée, aucun numéro n'a été donné à sa facture d'acompte"));
        if (!n)
            return;
        c.acompte = true;
        c.numeroAcompte = *n;
    }
    const QString facture = CreerFactureDepuisDevis(*md_, c);
    Rafraichir(source);
    MessageDlgInfo(lc("La facture ") + facture + lc(" a été créée"));
}

void TFrmFactures::BtnRefusClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    const bool devis = type_ == QLatin1String("DV");
    const QString numero = champ("DF_NUM");
    const QString question =
        devis ? lc("Confirmez-vous le positionnement de l'indicateur \"Refusé\" sur ce devis ?")
              : lc("Confirmez-vous le positionnement de l'indicateur \"Refusé\" sur ce bon de "
                   "commande ?");
    const bool liens = !FacturesDuDevis(*md_, numero).isEmpty();
    if (champ("DF_REGLEE") != QLatin1String("T")) {
        if (!MessageDlgInfoAsk(question, {}))
            return;
        RefuserDocument(*md_, true);
    } else {
        const QDate acceptation = md_->TblFactures().FieldByName(QStringLiteral("DF_DATE_REGLEE")).AsDate();
        if (!MessageDlgInfoAsk((devis ? lc("Attention, ce devis a été accepté le ")
                                      : lc("Attention, ce bon de commande a été accepté le ")) +
                                   jour(acceptation),
                               lc("Confirmez-vous le refus ?")))
            return;
        if (liens) {
            const QString avertissement =
                devis
                    ? lc("Une ou plusieurs factures sont rattachées à ce devis, valider le positionnement de "
                         "l'indicateur de \"Refus\" va annuler les liens entre ce devis et la ou les "
                         "factures "
                         "rattachées")
                    : lc("Une ou plusieurs factures sont rattachées à ce bon de commande, valider le "
                         "positionnement de l'indicateur de \"Refus\" va annuler les liens entre ce bon de "
                         "commande et la ou les factures rattachées");
            if (!MessageDlgInfoAsk(avertissement, question))
                return;
        }
        RefuserDocument(*md_, liens);
    }
    Rafraichir(numero);
}

void TFrmFactures::BtnCorrigerClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    if (const QString refus = RefusCorrection(*md_); !refus.isEmpty()) {
        MessageDlgErreur(refus);
        return;
    }
    if (champ("DF_VALIDE") != QLatin1String("T"))
        return;
    const QString numero = champ("DF_NUM");
    // Only the invoice's own payments are released: its cashed deposits stay paid and attached.
    if (MdBaseFactDev->Mnt_Regle_Edt_HAcpt(numero) != 0) {
        const auto& confirmation = DialoguesListeFenetres().ConfirmCorrection;
        if ((confirmation ? confirmation() : 1) != 0) {
            MessageDlgInfo(lc("La correction de la facture a été abandonnée"));
            return;
        }
        md_->ChargerLignesDocument();
        // The payments are released with the invalidation, in its save: a failure leaves the
        // invoice as it was, and the editor does not open.
        bool devalidee = false;
        try {
            devalidee = md_->DevaliderFacture(true);
        } catch (const EDatabaseError&) {
            md_->CdsLigFactAff().EmptyDataSet();
            MessageDlgErreur(
                lc("Une erreur s'est produite lors de la désaffectation du règlement sur cette facture"));
            Rafraichir(numero);
            return;
        }
        if (!devalidee) {
            md_->CdsLigFactAff().EmptyDataSet();
            return;
        }
        MessageDlgInfo(lc("Le(s) règlement(s) affecté(s) à cette facture a été désaffecté"));
        md_->ModifierDocument();
        md_->Contexte().ReglementsDesaffectes = true;
        OuvrirFenetre(QStringLiteral("TFrmAjoutModFactures_Light"), *md_, this);
        return;
    }
    if (!MessageDlgInfoAsk(lc("Voulez-vous dévalider la facture ?"), {}))
        return;
    md_->ChargerLignesDocument();
    const bool devalidee = md_->DevaliderFacture(false);
    md_->CdsLigFactAff().EmptyDataSet();
    if (devalidee)
        Rafraichir(numero);
}

// --- delete, renumber, change the client

void TFrmFactures::ActSupprimerExecute() {
    if (md_->TblFactures().IsEmpty())
        return;
    const QString numero = champ("DF_NUM");
    if (ParamGene && ParamGene->OpeConfSupp()) {
        const QString question =
            type_ == QLatin1String("FA")   ? lc("Etes-vous certain de vouloir annuler cette facture ?")
            : type_ == QLatin1String("DV") ? lc("Etes-vous certain de vouloir supprimer ce devis ?")
            : type_ == QLatin1String("AV")
                ? lc("Etes-vous certain de vouloir supprimer cet avoir ?")
                : lc("Etes-vous certain de vouloir supprimer ce bon de commande ?");
        if (!MessageDlgInfoAsk(question, {}))
            return;
    }
    if (!devisOuCommande(type_) && champ("DF_REGLEE") == QLatin1String("T")) {
        MessageDlgErreur(lc("Vous ne pouvez pas supprimer une facture, un avoir ou un contrat dont le "
                            "règlement a été effectué"));
        return;
    }
    if (type_ == QLatin1String("FA")) {
        if (AcomptePaye(numero)) {
            MessageDlgErreur(lc(
                "Vous ne pouvez pas annuler une facture ou un contrat pour lequel un acompte a été versé"));
            return;
        }
        // An invoice is never deleted: its credit note cancels it.
        BtnAvoirClick();
        return;
    }
    SupprimerDocument(type_, numero);
    if (type_ == QLatin1String("AV"))
        MessageDlgInfo(lc("L'avoir a été supprimé"));
    Rafraichir(numero);
}

void TFrmFactures::BtnModifierNumFactClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    const QString numero = champ("DF_NUM");
    if (devisOuCommande(type_)) {
        if (champ("DF_REGLEE") == QLatin1String("T")) {
            MessageDlgErreur(
                type_ == QLatin1String("DV")
                    ? lc("Vous ne pouvez pas modifier le numéro d'un devis accepté par un client")
                    : lc("Vous ne pouvez pas modifier le numéro d'un bon de commande accepté par un "
                         "client"));
            return;
        }
    } else {
        if (champ("DF_VALIDE") == QLatin1String("T")) {
            MessageDlgErreur(type_ == QLatin1String("AV")
                                 ? lc("Vous ne pouvez pas modifier le numéro d'un avoir validé")
                                 : lc("Vous ne pouvez pas modifier le numéro d'une facture validée"));
            return;
        }
        if (DemandePaiementUrssaf(numero, champ("CLI_CODE"))) {
            MessageDlgErreur(
                lc("Vous ne pouvez pas modifier le numéro d'une facture ayant fait l'objet d'une demande de "
                   "paiement"));
            return;
        }
    }
    const auto& renumeroter = DialoguesListeFenetres().ModifNumFact;
    if (!renumeroter)
        return;
    if (const std::optional<QString> nouveau = renumeroter(type_, numero)) {
        AppContext.principale.WMajTdB = true;
        Rafraichir(*nouveau);
    }
}

void TFrmFactures::BtnModifierClientClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    const auto& selection = DialoguesListeFenetres().SelectClient;
    const std::optional<QString> client = selection ? selection() : std::nullopt;
    if (!client)
        return;
    const QString numero = champ("DF_NUM");
    ChangerClientDocument(numero, champ("DF_TYPE"), *client);
    Rafraichir(numero);
    MessageDlgInfo(lc("Le client associé à la facture a été modifié"));
}

// --- payment, credit note

void TFrmFactures::BtnEncaisserClick() {
    if (md_->TblFactures().IsEmpty() || !ServicesReglements().FactureDisponible())
        return;
    const QString numero = champ("DF_NUM");
    md_->OuvrirOptionsEtTaxe();
    md_->ChargerLignesDocument();
    // The running totals of the lines go with them whatever happens.
    struct Vider {
        TMdFactures& md;
        ~Vider() { md.CdsLigFactAff().EmptyDataSet(); }
    } vider{*md_};
    EncaisserFactureCourante(*md_);
    Rafraichir(numero);
}

void TFrmFactures::BtnAvoirClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    const QString numero = champ("DF_NUM");
    AvoirFacture a;
    a.reglee = champ("DF_REGLEE") != QLatin1String("F");
    const auto avoirDeLaFacture = [&]() -> bool {
        a.date = dateOuAujourdhui(QStringLiteral("AV"));
        const std::optional<NumeroNouveau> n =
            numeroOuRefus(*md_, QStringLiteral("AV"), a.date, kRefusNumeroAvoir);
        if (!n)
            return false;
        a.avoir = *n;
        return true;
    };
    // The stock comes back once per invoice; a credit note already made brought it back.
    const auto restocker = [&] {
        a.restocker = ArticlesStockes(*md_, numero) && !DejaRestocke(numero) &&
                      MessageDlgInfoAsk(lc("Il existe dans la facture des articles avec gestion de stock"),
                                        lc("Voulez-vous re-stocker ces articles ?"));
    };
    if (a.reglee) {
        if (!MessageDlgInfoAsk(lc("La Facture N°") + numero + lc(" a été réglée en totalité"),
                               lc("Confirmez-vous la création d'un avoir total pour cette facture ?")))
            return;
        if (!avoirDeLaFacture())
            return;
        restocker();
    } else {
        if (!MessageDlgInfoAsk(lc("La Facture N°") + numero + lc(" n'a pas été réglé"),
                               lc("Confirmez-vous la création d'un avoir pour annuler cette facture ?")))
            return;
        TSQuery& acomptes = md_->Requete(QStringLiteral("QrRechAcomptePaye"));
        acomptes.Close();
        acomptes.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(champ("CLI_CODE"));
        acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(numero);
        acomptes.Open();
        TSQuery& credits = md_->Requete(QStringLiteral("QrRechFactAA"));
        for (acomptes.First(); !acomptes.Eof(); acomptes.Next()) {
            const QString acompte = acomptes.FieldByName(QStringLiteral("DF_NUM")).AsString();
            const QDate dateAcompte = acomptes.FieldByName(QStringLiteral("DF_DATE_ACT")).AsDate();
            const bool paye =
                acomptes.FieldByName(QStringLiteral("DF_REGLEE")).AsString() == QLatin1String("T");
            if (!paye) {
                if (acomptes.FieldByName(QStringLiteral("DF_ANNULEE")).AsString() == QLatin1String("T"))
                    continue;
                MessageDlgInfo(
                    lc("Un acompte N°") + acompte + lc(" en date du ") + jour(dateAcompte) +
                    lc(" rattaché à cette facture n'a pas été réglé, un avoir d'acompte va être créé pour "
                       "cet acompte"));
            } else {
                credits.Close();
                credits.ParamByName(QStringLiteral("DF_NUM")).SetAsString(acompte);
                credits.Open();
                if (!credits.IsEmpty())
                    continue;
                MessageDlgInfo(lc("Un acompte N° ") + acompte + lc(" en date du ") + jour(dateAcompte) +
                               lc(" réglé existe sur cette facture, un avoir d'acompte va être créé "));
            }
            AvoirAcompte ac;
            ac.numero = acompte;
            ac.paye = paye;
            ac.date = dateOuAujourdhui(QStringLiteral("AA"));
            // Nothing is written before every date passed: the whole command stops here.
            if (ac.date < dateAcompte) {
                MessageDlgErreur(
                    lc("La date de l'avoir ne peut être antérieure à la date de la facture, création "
                       "de l'avoir impossible"));
                return;
            }
            const std::optional<NumeroNouveau> n =
                numeroOuRefus(*md_, QStringLiteral("AA"), ac.date, kRefusNumeroAvoir);
            if (!n)
                return;
            ac.avoir = *n;
            a.acomptes.push_back(ac);
        }
        if (!avoirDeLaFacture())
            return;
        // An invoice never validated never left the stock.
        if (champ("DF_VALIDE") == QLatin1String("T"))
            restocker();
    }
    CreerAvoirFacture(*md_, a);
    ouvrir(false);
    md_->TblFactures().First();
    MajBoutons();
}

// --- printing, reminder, mail

void TFrmFactures::BtnImprimerClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    ImprimerDocument(this, documentApercu(md_->TblFactures()), ParamImp && ParamImp->ImpNoirEtBlanc());
}

void TFrmFactures::BtnImpRelanceClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    const auto& choix = DialoguesListeFenetres().ChoixRelance;
    const std::optional<int> niveau = choix ? choix() : std::nullopt;
    // The stamps of the reminder print only while it runs.
    struct Tampons {
        ~Tampons() { WPremiereRelance = WSecondeRelance = WDerniereRelance = false; }
    } tampons;
    bool imprimee = false, envoyee = false;
    if (niveau && type_ == QLatin1String("FA")) {
        WPremiereRelance = *niveau == 0;
        WSecondeRelance = *niveau == 1;
        WDerniereRelance = *niveau == 2;
        const TDocumentApercu d = documentApercu(md_->TblFactures());
        const bool impression = ImpressionDocumentDisponible(type_);
        if (impression && MessageDlgInfoAsk(lc("Voulez-vous imprimer la facture de relance ?"), {})) {
            ImprimerDocument(this, d, ParamImp && ParamImp->ImpNoirEtBlanc());
            imprimee = true;
        }
        if (PdfDocumentDisponible(type_) &&
            MessageDlgInfoAsk(lc("Voulez-vous envoyer la facture de relance par courriel ?"), {}))
            envoyee = [&] {
                const QString pdf = EcrirePdfDocument(d);
                if (pdf.isEmpty())
                    return false;
                QStringList adresses;
                TSQuery& contacts = contactsAvecAdresse(*md_, d.CliCode);
                for (contacts.First(); !contacts.Eof(); contacts.Next())
                    adresses << contacts.FieldByName(QStringLiteral("CLI_MAIL")).AsString().trimmed();
                adresses.removeAll(QString());
                if (adresses.isEmpty()) {
                    MessageDlgErreur(
                        lc("Aucun contact avec une adresse mail renseignée existe pour ce client, envoi "
                           "de la facture par mail impossible !"));
                    return false;
                }
                MailSortant mail;
                mail.destinataires = adresses.join(QLatin1Char(';'));
                mail.sujet = SujetMailRelance(d.DfNum, champ("DF_REF"), *niveau + 1);
                mail.document = pdf;
                ServicesMessagerie().EnvoyerMail(mail);
                return true;
            }();
        if ((imprimee || envoyee) &&
            MessageDlgInfoAsk(lc("Voulez-vous conserver l'historique des relances ?"), {}))
            EnUneTransaction([&] { HistoriserRelance(d.DfNum, champ("CLI_RAISOC"), envoyee, *niveau + 1); });
    }
    if (!imprimee && !envoyee)
        MessageDlgErreur(
            lc("Vous n'avez ni imprimé, ni envoyé par mail votre relance, celle-ci n'est pas conservée"));
}

void TFrmFactures::BtnEnvoiMailClick() {
    if (md_->TblFactures().IsEmpty())
        return;
    if (champ("DF_ANNULEE") == QLatin1String("T")) {
        MessageDlgInfo(lc("Les factures, devis, avoirs, etc. annulés ne peuvent pas être envoyés par mail"));
        return;
    }
    const TDocumentApercu d = documentApercu(md_->TblFactures());
    const QString pdf = EcrirePdfDocument(d);
    if (pdf.isEmpty())
        return; // no layout, or the pick of the file cancelled
    TSQuery& contacts = contactsAvecAdresse(*md_, d.CliCode);
    QString destinataires;
    int nombre = 0;
    for (contacts.First(); !contacts.Eof(); contacts.Next())
        ++nombre;
    if (nombre == 0) {
        MessageDlgInfo(
            lc("Le client n'a pas d'adresse mail référencée dans sa fiche client, vous devrez la saisir "
               "dans votre client de messagerie."));
    } else if (nombre == 1) {
        contacts.First();
        destinataires = contacts.FieldByName(QStringLiteral("CLI_MAIL")).AsString();
    } else {
        TClientDataSet& choix = md_->Cds(QStringLiteral("CdsClientMail"));
        if (!choix.Active())
            choix.CreateDataSet();
        choix.EmptyDataSet();
        for (contacts.First(); !contacts.Eof(); contacts.Next()) {
            choix.Append();
            choix.FieldByName(QStringLiteral("CLI_MAIL"))
                .SetAsString(contacts.FieldByName(QStringLiteral("CLI_MAIL")).AsString());
            choix.FieldByName(QStringLiteral("CLI_INTERLOCUTEUR"))
                .SetAsString(contacts.FieldByName(QStringLiteral("CLI_INTERLOCUTEUR")).AsString());
            choix.FieldByName(QStringLiteral("CLI_SELECTION"))
                .SetAsString(contacts.FieldByName(QStringLiteral("ENVOI_FACT")).AsString() ==
                                     QLatin1String("T")
                                 ? QStringLiteral("T")
                                 : QStringLiteral("F"));
            choix.Post();
        }
        choix.First();
        if (!ServicesMessagerie().ChoixAdrMail(destinataires, choix)) {
            destinataires.clear();
            MessageDlgInfo(
                lc("aucune adresse sélectionné pour ce client, vous devrez la saisir dans votre client de "
                   "messagerie"));
        }
    }
    MailSortant mail;
    mail.destinataires = destinataires;
    mail.sujet = SujetMailDocument(d.DfType, d.DfNum, champ("DF_REF"));
    mail.document = pdf;
    if (!ServicesMessagerie().EnvoyerMail(mail))
        MessageDlgErreur(
            lc("Le programme de messagerie n'a pas pris le message : le document <B>%1</B> est enregistré "
               "dans le fichier %2.")
                .arg(d.DfNum, pdf));
}

// --- documents and export

void TFrmFactures::Visualiserdocument1Click() {
    if (md_->TblFactures().IsEmpty())
        return;
    TSQuery& q = md_->Requete(QStringLiteral("QrRechDocFA"));
    q.Close();
    q.ParamByName(QStringLiteral("DF_TYPE")).SetAsInteger(GenreDocument(type_));
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(champ("DF_NUM"));
    q.Open();
    if (q.IsEmpty()) {
        if (type_ == QLatin1String("FA"))
            MessageDlgErreur(lc("Aucun document rattaché à cette facture"));
        else if (type_ == QLatin1String("DV"))
            MessageDlgErreur(lc("Aucun document rattaché à cee devis"));
        else if (type_ == QLatin1String("BC"))
            MessageDlgErreur(lc("Aucun document rattaché à ce bon de commande"));
        return;
    }
    ServicesDocuments().Visualiser(rattachement(false), this);
    Rafraichir();
}

// The current document as the record of its attachments; a paid one, scanned, takes its receipt
// and fiscal year as well.
RattachementDocument TFrmFactures::rattachement(bool avecRecette) const {
    RattachementDocument r;
    r.type = TypeRattachementDocument(type_);
    r.dfNum = champ("DF_NUM");
    r.cliCode = champ("CLI_CODE");
    r.cliRaisoc = champ("CLI_RAISOC");
    if (avecRecette && champ("DF_REGLEE") == QLatin1String("T")) {
        r.idRecette = champ("RECETTE_ID").toInt();
        r.idExercice = champ("ID_EXERCICE").toInt();
    }
    return r;
}

void TFrmFactures::MenuItem1Click() {
    if (md_->TblFactures().IsEmpty())
        return;
    ServicesDocuments().Numeriser(rattachement(true), this);
    Rafraichir();
}

void TFrmFactures::MenuItem2Click() {
    if (md_->TblFactures().IsEmpty())
        return;
    ServicesDocuments().Rattacher(rattachement(false), this);
    Rafraichir();
}

void TFrmFactures::MenuItem5Click() {
    ExporterLignes();
}

void TFrmFactures::ExporterLignes() {
    TSQuery& docs = md_->TblFactures();
    if (!docs.Active() || docs.IsEmpty()) {
        MessageDlgErreur(lc("Aucune ligne à exporter"));
        return;
    }
    const QString question =
        type_ == QLatin1String("DV") ? lc("Voulez-vous exporter toutes les lignes de tous les devis ou du "
                                          "devis sélectionné dans le tableau ?")
        : type_ == QLatin1String("BC")
            ? lc("Voulez-vous exporter toutes les lignes de tous les bons de commande ou du bon de commande "
                 "sélectionné dans le tableau ?")
            : lc("Voulez-vous exporter toutes les lignes de toutes les factures ou de la facture "
                 "sélectionnée dans le "
                 "tableau ?");
    // "Oui": every document of the list; "Non": the one selected.
    const bool tous = MessageDlgInfoAsk(question, {});
    TExportClasseur e;
    e.baseLog = QStringLiteral("log_export_lignes-");
    e.baseClasseur = QStringLiteral("export_lignes-");
    e.texteDebut = lc(" DEBUT DU TRAITEMENT D'EXPORT DES LIGNES ");
    e.texteFin = lc(" FIN DU TRAITEMENT D'EXPORT DES LIGNES FACTURES");
    e.texteNombre = lc("Nombre de documents exportés         : ");
    e.entetes = EntetesExportLignes();
    e.nombres = {5, 7, 8, 10, 11};
    int faits = 0;
    e.compte = [&faits] { return faits; };

    TSQuery& lignes = md_->TblLigDF();
    const TBookmark ici = docs.GetBookmark();
    docs.DisableControls();
    struct Reprise {
        TSQuery& docs;
        TBookmark ici;
        ~Reprise() {
            if (docs.BookmarkValid(ici))
                docs.GotoBookmark(ici);
            docs.EnableControls();
        }
    } reprise{docs, ici};
    const int total = tous ? docs.RecordCount() : 1;
    if (tous)
        docs.First();
    const TResultatExport r = ExporterAvecAttente(
        std::make_unique<TFrmAttenteFactures>(this),
        [&](const Avancement& avancement) {
            bool ouvertes = false;
            return ExporterClasseur(e, INT_MAX, [&](QStringList& l) {
                for (;;) {
                    if (ouvertes && !lignes.Eof()) {
                        l = LigneExportLignes(lignes, docs.FieldByName(QStringLiteral("DF_NUM")).AsString());
                        lignes.Next();
                        return true;
                    }
                    if (ouvertes) {
                        // The document written: the next one.
                        ++faits;
                        if (avancement)
                            avancement(faits, total);
                        ouvertes = false;
                        if (faits >= total)
                            return false;
                        docs.Next();
                        if (docs.Eof())
                            return false;
                    }
                    lignes.Close();
                    lignes.ParamByName(QStringLiteral("DF_NUM"))
                        .SetAsString(docs.FieldByName(QStringLiteral("DF_NUM")).AsString());
                    lignes.ParamByName(QStringLiteral("DF_TYPE"))
                        .SetAsString(docs.FieldByName(QStringLiteral("DF_TYPE")).AsString());
                    lignes.Open();
                    ouvertes = true;
                }
            });
        },
        lc("Résultat de l'exportation"), this);
    MessageDlgInfo(lc("Votre fichier Excel a été exporté dans le répertoire : ") +
                   QDir::toNativeSeparators(r.dossier));
}

// --- duplication

void TFrmFactures::ActDupliquerExecute() {
    if (md_->TblFactures().IsEmpty() || type_ == QLatin1String("AV"))
        return;
    md_->Contexte().ChangementEtat = false;
    const QString numero = champ("DF_NUM");
    if (!MessageDlgInfoAsk(QuestionDuplication(type_, numero), {}))
        return;
    const auto& selection = DialoguesListeFenetres().SelectDateFactDuplication;
    const std::optional<QDate> date = selection ? selection(type_) : std::nullopt;
    if (!date) {
        MessageDlgInfo(lc("Vous n'avez pas sélectionné de date de facture. Abandon de la duplication"));
        return;
    }
    TSQuery& exercices = md_->Requete(QStringLiteral("QrRechExercice"));
    exercices.Close();
    exercices.ParamByName(QStringLiteral("DATE_DEB_EX")).SetAsDateTime(QDateTime(*date, QTime(0, 0)));
    exercices.ParamByName(QStringLiteral("DATE_FIN_EX")).SetAsDateTime(QDateTime(*date, QTime(0, 0)));
    exercices.Open();
    if (exercices.IsEmpty()) {
        MessageDlgErreur(
            lc("Il n'existe pas d'exercice ouvert à la date de facture sélectionnée, abondon de la "
               "duplication"));
        return;
    }
    const int exercice = exercices.FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate debut = exercices.FieldByName(QStringLiteral("DT_DEB_EX")).AsDate();
    const QDate fin = exercices.FieldByName(QStringLiteral("DT_FIN_EX")).AsDate();
    if (!md_->DupliquerDocument(numero, type_, exercice, *date))
        return;
    AppContext.principale.WMajTdB = true;
    const QString copie = champ("DF_NUM");
    if (exercice == WExercice) {
        Rafraichir(copie);
        ModifierDocument();
        return;
    }
    Rafraichir(numero);
    MessageDlgInfo(lc("Votre facture a été dupliquée, vous pouvez la visualiser dans l'exercice N°") +
                   QString::number(exercice) + lc(" du ") + jour(debut) + lc(" au ") + jour(fin));
}
