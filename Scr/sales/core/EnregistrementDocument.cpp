// The editor's save: its checks and questions, then the module's one transaction.
#include "sales/core/EnregistrementDocument.h"

#include "common/core/ChronologieDocuments.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Identifiants.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "platform/os/Clock.h"
#include "sales/core/ClientDocument.h"
#include "sales/core/EtatDocument.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "sales/core/NumeroDocument.h"
#include "settings/core/TParamGeneraux.h"

#include <QDate>

using namespace FacturesInterne;

namespace {

// A refusal told, its control focused, the save stopped.
ResultatEnregistrement refuser(TMdFactures& md, const EchecControle& echec) {
    for (const QString& m : echec.messages)
        MessageDlgErreur(m);
    if (md.Contexte().Editeur && !echec.controle.isEmpty())
        md.Contexte().Editeur->MontrerControle(echec.controle);
    return ResultatEnregistrement::Refuse;
}

// The date messages of the types the editor opens.
QString messageSansDate(const QString& type) {
    if (type == QLatin1String("FA"))
        return u("La date de la facture est obligatoire");
    if (type == QLatin1String("DV"))
        return u("La date du devis est obligatoire");
    if (type == QLatin1String("AV"))
        return u("La date de l'avoir est obligatoire");
    if (type == QLatin1String("BC"))
        return u("La date du bon de commande est obligatoire");
    return {};
}

// An accepted or refused quote or order loses that state when it is saved again: asked first.
bool confirmerEtatDevis(TDataSet& doc, const QString& type) {
    const bool commande = type == QLatin1String("BC");
    const QString question = commande ? u("Confirmez-vous l'enregistrement de ce bon de commande ?")
                                      : u("Confirmez-vous l'enregistrement de ce devis ?");
    const QString quoi = commande ? u("ce bon de commande") : u("ce devis");
    const auto demander = [&](const char* etat, const char* mot) {
        const QString constat = u("ATTENTION, ") + quoi + u(" a été ") + u(etat) +
                                u(", si vous l'enregistrer de nouveau, celui-ci ne sera plus à l'état \"") +
                                u(mot) + u("\"");
        if (!MessageDlgInfoAsk(constat, question))
            return false;
        for (const char* c : {"DF_VALIDE", "DF_REGLEE", "DF_ANNULEE"})
            ecrire(doc, c, QStringLiteral("F"));
        doc.FieldByName(QStringLiteral("DF_DATE_REGLEE")).Clear();
        return true;
    };
    if (texte(doc, "DF_REGLEE") == QLatin1String("T") && !demander("accepté", "ACCEPTE"))
        return false;
    if (texte(doc, "DF_ANNULEE") == QLatin1String("T") && !demander("refusé", "REFUSE"))
        return false;
    return true;
}

// A quote's or an order's requested deposit follows its balance unless it is forced.
void acompteDevis(TMdFactures& md, TDataSet& doc) {
    if (texte(doc, "ACPT_DV_FORC") == QLatin1String("T") || ParamGene->PourcAcompte() <= 0)
        return;
    const double acompte = arrondi(md.MontantARegler() * ParamGene->PourcAcompte() / 100, 2);
    if (reel(doc, "DF_ACOMPTE") == acompte)
        return;
    THandlerGuard garde; // computed, not typed
    garde.DetachFieldEvents(doc.FieldByName(QStringLiteral("DF_ACOMPTE")));
    ecrire(doc, "DF_ACOMPTE", acompte);
}

// A credit note: its refunded fees bounded by its invoice's, its credit recorded, and its amount
// bounded by what the invoice received (a typed invoice number outside the database, or a
// cancelling credit note, has no such bound).
std::optional<ResultatEnregistrement> controlerAvoir(TMdFactures& md, EtatEditeurDocument& etat) {
    TDataSet& doc = md.TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    QString clientStocke = texte(doc, "CLI_CODE");
    if (!md.Contexte().ModeCreation) {
        TSQuery& q = md.Requete(QStringLiteral("QrRechFactAss"));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(texte(doc, "DF_TYPE"));
        q.Open();
        if (!q.IsEmpty()) {
            etat.numFactureOrigine = texte(q, "DF_FA_AV_ASS");
            clientStocke = texte(q, "CLI_CODE");
        }
        q.Close();
    }
    const QString origine = etat.numFactureOrigine;
    const FraisPortDossier frais = MdBaseFactDev->Rec_FDP_FDD(origine);
    TSQuery& options = md.TblFactOpt();
    const bool avecOptions = options.Active() && (!options.IsEmpty() || enSaisie(options));
    if (avecOptions && arrondi(reel(options, "DF_FRAIS_PORT"), 2) > arrondi(frais.mntFdp, 2))
        return refuser(md, *Refus(u("Le montant des frais de port à rembourser ne peut être supérieur au "
                                    "montant des frais de port de la facture d'origine, veuillez vérifier "
                                    "votre saisie")));
    if (avecOptions && arrondi(reel(options, "DF_FRAIS_DOSSIER"), 2) > arrondi(frais.mntFdd, 2))
        return refuser(md, *Refus(u("Le montant des frais de dossier à rembourser ne peut être supérieur au "
                                    "montant des frais de dossier de la facture d'origine, veuillez vérifier "
                                    "votre saisie")));
    // The credit is the credit note's total, by the one amount rule of the documents.
    const double credit = md.MontantTotalFacture();
    TSQuery& avoirs = md.QrCliAvoir_3();
    const QString invoice = etat.avoirSansFacture ? etat.numFactureSaisie : origine;
    const QString client = md.Contexte().ModeCreation ? texte(doc, "CLI_CODE") : clientStocke;
    if (!avoirs.Active() || avoirs.ParamByName(QStringLiteral("CLI_CODE")).AsString() != client) {
        avoirs.Close();
        avoirs.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(client);
        avoirs.Open();
    }
    const QVariantList cle{client, invoice, numero};
    if (avoirs.Locate(QStringLiteral("CLI_CODE;DF_NUM;DF_AVOIR"), cle)) {
        avoirs.Edit();
        ecrire(avoirs, "MNT_AVOIR", credit);
        avoirs.Post();
    } else if (md.Contexte().ModeCreation) {
        avoirs.Append();
        ecrire(avoirs, "CLI_CODE", client);
        ecrire(avoirs, "DF_NUM", invoice);
        ecrire(avoirs, "DF_AVOIR", numero);
        ecrire(avoirs, "MNT_AVOIR", credit);
        ecrire(avoirs, "MNT_REMBOURSE", 0.0);
        ecrire(avoirs, "DF_RBT", QStringLiteral("F"));
        avoirs.Post();
    }
    if (texte(doc, "DF_ANNULEE") == QLatin1String("T") || origine.trimmed().isEmpty())
        return std::nullopt;
    TSQuery& facture = md.Requete(QStringLiteral("QrRechFact"));
    facture.Close();
    facture.ParamByName(QStringLiteral("DF_NUM")).SetAsString(origine);
    facture.Open();
    const bool stockee = !facture.IsEmpty();
    facture.Close();
    if (!stockee)
        return std::nullopt;
    const double paye = MdBaseFactDev->Calcul_Montant_Regle(origine);
    const double rembourse = MdBaseFactDev->Mnt_Avoir_Remb(origine);
    const PertesGains pg = MdBaseFactDev->Mnt_Perte_Gains(texte(doc, "DF_FA_AV_ASS"));
    if (arrondi(paye - rembourse - pg.mntPerte + pg.mntGain, 2) < arrondi(credit, 2))
        return refuser(
            md, *Refus(u("Le montant de l'avoir saisi est supérieur au montant réglé (") +
                       core::formatFloat(u("### ##0.00 €;-### ##0.00 €;0.00 €"), paye - rembourse) +
                       u(") sur la facture N° ") + origine + u(",<B>Veuillez vérifier votre saisie</B>")));
    return std::nullopt;
}

bool blanc(const QString& t) {
    return t.trimmed().isEmpty();
}

// A client address row from the document's main address, with its distance, travel time and
// position unknown until the client card computes them.
void adressePrincipale(TMdFactures& md, TSQuery& q, const TDataSet& doc) {
    for (const char* c :
         {"CLI_ADR1", "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE", "CLI_PAYS"})
        ecrire(q, c, doc.FieldByName(QString::fromLatin1(c)).Value());
    ecrire(q, "CLI_KMS", 0.0);
    ecrire(q, "CLI_TEMPS_TRAJET", u("Non Calculé"));
    const CodePostal cp = ChercherCodePostal(md, texte(doc, "CLI_CP"), texte(doc, "CLI_VILLE"));
    ecrire(q, "CODE_CANTON", cp.trouve ? cp.canton : 0);
    ecrire(q, "CLI_LAT", cp.trouve ? cp.latitude : QStringLiteral("0"));
    ecrire(q, "CLI_LONG", cp.trouve ? cp.longitude : QStringLiteral("0"));
    ecrire(q, "ADR_FORCEE", cp.trouve ? QStringLiteral("F") : QStringLiteral("T"));
    ecrire(q, "ADR_INCONNUE",
           blanc(texte(doc, "CLI_ADR1")) && blanc(texte(doc, "CLI_ADR2")) && blanc(texte(doc, "CLI_LIEU_DIT"))
               ? QStringLiteral("T")
               : QStringLiteral("F"));
}

const char* const kDatasetsClient[] = {"QrClient",     "QrCliAdrSiege", "QrCliAdr",
                                       "QrCliAdrFact", "QrCliTel",      "TblContactCli"};

// A query of the client's rows opened on one code.
TSQuery& ouvrirClient(TMdFactures& md, const char* nom, const QString& code) {
    TSQuery& q = md.Requete(QString::fromLatin1(nom));
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(code);
    q.Open();
    return q;
}

} // namespace

bool ClientExiste(const QString& code) {
    if (code.trimmed().isEmpty())
        return false;
    return Bdd::REC_CLIENT({.CLI_CODE = code}).X == QLatin1String("T");
}

Controle ControleEnTeteDocument(TMdFactures& md) {
    TDataSet& doc = md.TblFactures();
    const QString type = texte(doc, "DF_TYPE");
    if (blanc(texte(doc, "COD_CIV")) || blanc(texte(doc, "CLI_RAISOC")))
        return Refus(u("Vous devez sélectionner ou saisir les coordonnées de votre client"), {},
                     kBtnSelectClient);
    const TField& date = doc.FieldByName(QStringLiteral("DF_DATE"));
    if (date.IsNull() || !date.AsDate().isValid()) {
        const QString m = messageSansDate(type);
        return m.isEmpty() ? Refus(QStringList{}, {}, kEdDateFacture) : Refus(m, {}, kEdDateFacture);
    }
    if (type == QLatin1String("FA") && WDtDebEx.isValid() && WDtFinEx.isValid() &&
        (date.AsDate() > WDtFinEx || date.AsDate() < WDtDebEx))
        return Refus(u("La date de la facture doit être comprise entre le ") +
                         WDtDebEx.toString(QStringLiteral("dd/MM/yyyy")) + u(" et le ") +
                         WDtFinEx.toString(QStringLiteral("dd/MM/yyyy")) +
                         u(" veuillez vérifier votre saisie"),
                     {}, kEdDateFacture);
    if (arrondi(md.MontantTotalFacture(), 2) < 0)
        return Refus(
            u("Vous ne pouvez pas enregistrer un document avec un montant inférieur à 0,00 €, utilisez "
              "pour cela les avoirs de factures"));
    return std::nullopt;
}

bool DateChronologiqueNouveau(TMdFactures& md, const QString& saisi) {
    TDataSet& doc = md.TblFactures();
    const QString type = texte(doc, "DF_TYPE");
    if (!NumerotationChronologique(type))
        return true;
    const QDate date = doc.FieldByName(QStringLiteral("DF_DATE")).AsDate();
    const std::optional<QString> numero =
        saisi.isEmpty() ? MdBaseFactDev->NumeroSuivantType(type, date) : std::optional<QString>(saisi);
    if (!numero)
        return true;
    const bool facture = type == QLatin1String("FA");
    const std::optional<QDate> retenue =
        DateChronologique(type, *numero, false, date, Clock::today(), facture ? WDtDebEx : QDate(),
                          facture ? WDtFinEx : QDate());
    if (!retenue)
        return false;
    if (*retenue != date)
        ecrire(doc, "DF_DATE", QDateTime(*retenue, QTime(0, 0)));
    return true;
}

bool PreparerNouveauClient(TMdFactures& md, EtatEditeurDocument& etat) {
    TDataSet& doc = md.TblFactures();
    // A save that failed earlier left this client's rows pending: they are made again from the
    // document as it stands now.
    for (const char* nom : kDatasetsClient) {
        TSQuery& q = md.Requete(QString::fromLatin1(nom));
        if (!q.Active())
            continue;
        if (enSaisie(q))
            q.Cancel();
        q.CancelUpdates();
    }
    QString code = texte(doc, "CLI_CODE");
    const bool tire = !ParamGene->SaiManCliCode();
    if (etat.codeClientCree.isEmpty() || code != etat.codeClientCree) {
        if (!tire) {
            const auto& saisie = md.Contexte().SaisieCodeClient;
            code = saisie ? saisie(ParamGene->PrefCliVal(), ParamGene->PrefCliNb()).trimmed() : QString();
            if (code.isEmpty()) {
                MessageDlgErreur(
                    u("Le document n'a pas été enregistré, aucun code n'a été donné au nouveau client"));
                return false;
            }
        } else {
            code = MdBaseFactDev->NouveauCodeClient();
        }
        etat.codeClientCree = code;
        ecrire(doc, "CLI_CODE", code);
    }

    TSQuery& client = ouvrirClient(md, "QrClient", QString());
    client.Append();
    ecrire(client, "CLI_CODE", code);
    for (const char* c : {"CLI_RAISOC", "COD_CIV", "CIVILITE", "CLI_ADR_FACT"})
        ecrire(client, c, doc.FieldByName(QString::fromLatin1(c)).Value());
    for (const char* c : {"CLI_ACTIVITE", "CLI_SITE_WEB", "DF_TYPE_PAIEMENT"})
        ecrire(client, c, QString());
    ecrire(client, "CLI_REMISE", 0.0);
    ecrire(client, "CLI_ADR_F", 0);
    ecrire(client, "ACTIF", QStringLiteral("T"));
    TSQuery& civilite = md.Requete(QStringLiteral("QrRechCatJur"));
    civilite.Close();
    civilite.ParamByName(QStringLiteral("CODE_CIV")).SetAsString(texte(doc, "COD_CIV"));
    civilite.Open();
    ecrire(client, "PRG_FIDELITE",
           civilite.IsEmpty() ? QStringLiteral("T") : texte(civilite, "PRG_FIDELITE"));
    civilite.Close();

    TSQuery& tel = ouvrirClient(md, "QrCliTel", code);
    tel.Append();
    ecrire(tel, "CLI_CODE", code);
    for (const char* c :
         {"CLI_PREF_TEL", "CLI_TEL_FIXE", "CLI_PREF_FAX", "CLI_FAX", "CLI_PORT", "CLI_PREF_PORT"})
        ecrire(tel, c, QString());

    TSQuery& siege = ouvrirClient(md, "QrCliAdrSiege", code);
    siege.Append();
    ecrire(siege, "CLI_CODE", code);
    adressePrincipale(md, siege, doc);

    TSQuery& facturation = ouvrirClient(md, "QrCliAdrFact", code);
    facturation.Append();
    ecrire(facturation, "CLI_CODE", code);
    const bool autre = doc.FieldByName(QStringLiteral("CLI_ADR_FACT")).AsInteger() == 1;
    const char* const principale[] = {"CLI_ADR1", "CLI_ADR2",  "CLI_LIEU_DIT", "CLI_BP",
                                      "CLI_CP",   "CLI_VILLE", "CLI_PAYS"};
    for (const char* c : principale) {
        const QString cible = QString::fromLatin1(c) + QStringLiteral("_FACT");
        facturation.FieldByName(cible).SetValue(
            doc.FieldByName(autre ? cible : QString::fromLatin1(c)).Value());
    }
    const CodePostal cpFact =
        autre ? ChercherCodePostal(md, texte(doc, "CLI_CP_FACT"), texte(doc, "CLI_VILLE_FACT"))
              : ChercherCodePostal(md, texte(doc, "CLI_CP"), texte(doc, "CLI_VILLE"));
    ecrire(facturation, "ADR_FORCEE", cpFact.trouve ? QStringLiteral("F") : QStringLiteral("T"));
    ecrire(facturation, "ADR_INCONNUE",
           !autre && blanc(texte(doc, "CLI_ADR1")) && blanc(texte(doc, "CLI_ADR2")) &&
                   blanc(texte(doc, "CLI_LIEU_DIT"))
               ? QStringLiteral("T")
               : QStringLiteral("F"));

    TSQuery& adresse = ouvrirClient(md, "QrCliAdr", code);
    adresse.Append();
    ecrire(adresse, "CLI_CODE", code);
    adressePrincipale(md, adresse, doc);

    TSQuery& contacts = ouvrirClient(md, "TblContactCli", code);
    TClientDataSet& saisis = md.CdsContactCli();
    const TBookmark ici = saisis.GetBookmark();
    for (saisis.First(); !saisis.Eof(); saisis.Next()) {
        const QString nom = texte(saisis, "CLI_INTERLOCUTEUR");
        if (contacts.Locate(QStringLiteral("CLI_CODE;CLI_INTERLOCUTEUR"), QVariantList{code, nom}))
            continue;
        contacts.Append();
        ecrire(contacts, "CLI_CODE", code);
        for (const char* c : {"CLI_INTERLOCUTEUR", "CLI_FONCTION", "CLI_MAIL", "CLI_TEL", "CLI_FAX",
                              "CLI_PORT", "CLI_PREF_TEL", "CLI_PREF_PORT", "CLI_CIVILITE", "ENVOI_FACT"})
            ecrire(contacts, c, saisis.FieldByName(QString::fromLatin1(c)).Value());
        contacts.Post();
    }
    if (ici && saisis.BookmarkValid(ici))
        saisis.GotoBookmark(ici);
    for (TSQuery* q : {&client, &siege, &adresse, &facturation, &tel})
        q->Post();
    md.SetNouveauClient(true);
    md.CodeClientTire().NouveauClient(tire);
    return true;
}

ResultatEnregistrement EnregistrerDocument(TMdFactures& md, EtatEditeurDocument& etat) {
    TSQuery& doc = md.TblFactures();
    if (!enSaisie(doc))
        doc.Edit();
    const QString type = texte(doc, "DF_TYPE");
    const bool nouveau = texte(doc, "DF_NUM") == kNumTemporaire;

    if (const Controle refus = ControleEnTeteDocument(md))
        return refuser(md, *refus);
    if ((type == QLatin1String("BC") || type == QLatin1String("DV")) && !confirmerEtatDevis(doc, type))
        return ResultatEnregistrement::Refuse;
    if (TypeDevisOuCommande(type))
        acompteDevis(md, doc);
    if (const Controle refus = md.EcrireLignesDocument())
        return refuser(md, *refus);
    if (reel(doc, "DF_ACOMPTE") > 0 && texte(doc, "DF_VALIDE") == QLatin1String("F") &&
        arrondi(md.MontantTotalFacture(), 2) < arrondi(reel(doc, "DF_ACOMPTE"), 2)) {
        MessageDlgInfo(u("Le montant de l'acompte demandé est supérieur au montant total de la facture"));
        if (md.Contexte().Editeur)
            md.Contexte().Editeur->MontrerControle(kEdAcompte);
        return ResultatEnregistrement::Refuse;
    }
    if (type == QLatin1String("AV") || type == QLatin1String("AA"))
        if (const auto refus = controlerAvoir(md, etat))
            return *refus;

    // The questions last, once nothing can refuse the document any more.
    if (nouveau && !NumerotationManuelle(type) && !DateChronologiqueNouveau(md, {}))
        return ResultatEnregistrement::Refuse;
    if (nouveau && NumerotationManuelle(type)) {
        const auto& saisie = md.Contexte().SaisieNumFact;
        const QString numero = saisie ? saisie(type).trimmed() : QString();
        if (numero.isEmpty()) {
            MessageDlgErreur(u("Le document n'a pas été enregistré, aucun numéro ne lui a été donné"));
            return ResultatEnregistrement::Refuse;
        }
        if (!DateChronologiqueNouveau(md, numero))
            return ResultatEnregistrement::Refuse;
        md.NumeroSaisi(numero);
    }
    // The code this editor gave its new client may have been stored meanwhile by another
    // workstation: that one is not this document's client.
    const QString client = texte(doc, "CLI_CODE");
    const bool clientCree = !etat.codeClientCree.isEmpty() && client == etat.codeClientCree;
    if (!clientCree && ClientExiste(client)) {
        md.SetNouveauClient(false);
    } else if (!PreparerNouveauClient(md, etat)) {
        return ResultatEnregistrement::Refuse;
    }
    if (nouveau && type == QLatin1String("FA") && reel(doc, "DF_ACOMPTE") > 0) {
        TSQuery& acomptes = md.QrRechFactAC();
        if (!acomptes.Active()) {
            acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(texte(doc, "DF_NUM"));
            acomptes.Open();
        }
        if (acomptes.IsEmpty())
            md.CreerAcompteSurFacture(arrondi(reel(doc, "DF_ACOMPTE"), 2));
    }

    try {
        if (md.NouveauClient()) {
            // A drawn code taken meanwhile on another workstation gives way to the next free one.
            etat.codeClientCree = md.CodeClientTire().Ecrire(
                texte(doc, "CLI_CODE"), [&md] { md.Enregistrer(); },
                [&md, &etat](const QString& code) {
                    md.ChangerCodeClient(etat.codeClientCree, code);
                    etat.codeClientCree = code;
                });
        } else {
            md.Enregistrer();
        }
    } catch (const EAbort&) {
        // Told already; everything typed stays for a corrected save.
        if (doc.State() == TDataSetState::dsBrowse && !doc.IsEmpty())
            doc.Edit();
        return ResultatEnregistrement::Refuse;
    } catch (...) {
        if (doc.State() == TDataSetState::dsBrowse && !doc.IsEmpty())
            doc.Edit();
        throw;
    }
    etat.codeClientCree.clear();
    TClientDataSet& lignes = md.CdsLigFactAff();
    if (lignes.Active())
        lignes.First();
    if (md.Contexte().Editeur)
        md.Contexte().Editeur->AfficherTotaux();
    return ResultatEnregistrement::Enregistre;
}
