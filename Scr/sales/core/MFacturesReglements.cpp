// The payment of a document and the refund of a credit note: the pending receipt or refund
// prepared from the current document, the payment dialogs (common/core/ServicesReglements.h) and
// the refund window (ListeDocuments' dialogs), and the refund's one-transaction save.
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesReglements.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Montants.h"
#include "platform/data/ClientDataSet.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TPrefixe.h"

using namespace FacturesInterne;

namespace {

TClientDataSet& rgRecettes() {
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsRecette"));
    if (!cds.Active())
        cds.CreateDataSet();
    return cds;
}

QString rgBanqueDefaut() {
    return ParamEnt ? ParamEnt->BanqueDefaut() : QString();
}

double rgR2(double v) {
    return arrondi(v, 2);
}

// The FACTACT rows of an invoice, in their number's order.
TSQuery& rgAcomptesDe(TMdFactures& md, const QString& numFacture) {
    TSQuery& q = md.Requete(QStringLiteral("QrAcOrigine"));
    q.Close();
    q.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(numFacture);
    q.Open();
    return q;
}

double rgSommeRecettesAcompte(const QString& numAcompte) {
    TSQuery q;
    q.SetSQL(
        QStringLiteral("SELECT COALESCE(SUM(RC_MONTANT), 0) AS MONTANT FROM RECETTE WHERE DF_NUM = :DF_NUM "
                       "AND TYPE_DF = 'AC'"));
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numAcompte);
    q.Open();
    return reel(q, "MONTANT");
}

} // namespace

void TMdFactures::ReglerFacture(int idRecette, int ordre, double, bool seul, bool sansDialogue) {
    const TSQuery& doc = TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    const QString cli = texte(doc, "CLI_CODE");
    const QString t = type();
    // The credit the invoice uses, as its balance counts it: at most what it owes.
    const double avoir = -Solde().avoir;

    TClientDataSet& r = rgRecettes();
    r.Append();
    ecrire(r, "ID_EXERCICE", WExercice);
    ecrire(r, "ID", idRecette);
    ecrire(r, "ORDER_ID", ordre);
    const QString nature = u("Règlement N°") + QString::number(idRecette) + u(" - Client : ") + cli;
    if (t == QLatin1String("FA")) {
        ecrire(r, "TYPE_DF", QStringLiteral("FA"));
        ecrire(r, "RC_CLI_CODE", cli);
        ecrire(r, "RC_NATURE", nature + u(" - Facture : ") + numero);
    } else if (t == QLatin1String("CO")) {
        ecrire(r, "TYPE_DF", QStringLiteral("CO"));
        ecrire(r, "RC_CLI_CODE", cli);
        ecrire(r, "RC_NATURE", nature + u(" - Contrat : ") + numero);
    }
    const QString mode = texte(doc, "DF_TYPE_PAIEMENT");
    ecrire(r, "RC_PAIEMENT", mode.isEmpty() ? MdBaseFactDev->Mdp_Client(cli) : mode);
    ecrire(r, "RC_DETAIL", QStringLiteral("F"));
    ecrire(r, "RC_POINTE", QStringLiteral("F"));
    ecrire(r, "RC_DATE", ParamGene->DateEncaissement() ? QVariant(Clock::today()) : QVariant());
    ecrire(r, "RC_REF", (t == QLatin1String("FA") ? u("Facture N°") : u("Contrat N°")) + numero);
    ecrire(r, "RBA_NOM", rgBanqueDefaut());
    ecrire(r, "RC_NUM_PIECE", QString());
    ecrire(r, "RC_TYP_REC",
           MdBaseFactDev->Rech_Fact_Debours(numero) ? QStringLiteral("DEBOURS") : QStringLiteral("RECETTE"));
    ecrire(r, "DF_NUM", numero);
    const double reste = MontantARegler();
    ecrire(r, "DF_RESTE", reste);
    ecrire(r, "RC_MONTANT", reste);
    ecrire(r, "CLI_RAISOC", texte(doc, "CLI_RAISOC"));
    ecrire(r, "MNT_ACPTE", MontantRegle(numero, texte(doc, "DF_DEBOURS")));
    ecrire(r, "REF_FACT", texte(doc, "DF_REF"));
    ecrire(r, "MNT_TOT_FACT", MontantTotalFacture());
    ecrire(r, "MNT_AVOIR", avoir);
    ecrire(r, "MNT_AVOIR_RBT", MdBaseFactDev->Mnt_Avoir_Remb(numero));
    for (const char* c : {"NUM_BDC_CLIENT", "REM_FID", "ENTITE_RAISOC"})
        ecrire(r, c, doc.FieldByName(QString::fromLatin1(c)).Value());
    r.Post();
    if (!sansDialogue)
        ServicesReglements().EncaisserFacture(seul);
}

std::optional<double> TMdFactures::ReglerAcompte(int idRecette, int ordre, bool seul,
                                                 const QString& numAcompte, const QString& numFacture,
                                                 const QString& cliCode, const QString& raisonSociale,
                                                 const QString& reference, const QString& modePaiement,
                                                 const QString& banque, double montant, const QDate& date,
                                                 bool afficher) {
    const TSQuery& doc = TblFactures();
    QString acompte = numAcompte;
    double demande = 0, paye = 0;
    std::optional<QDate> dateNouvelle;
    QVariant entite, bdcClient;
    const auto sommer = [&] {
        demande = paye = 0;
        if (numFacture == QLatin1String("NUM_TEMPO"))
            return;
        TSQuery& q = rgAcomptesDe(*this, numFacture);
        for (q.First(); !q.Eof(); q.Next()) {
            demande += reel(q, "DF_MONTANT");
            paye += rgSommeRecettesAcompte(texte(q, "DF_NUM"));
            entite = q.FieldByName(QStringLiteral("ENTITE_RAISOC")).Value();
            bdcClient = q.FieldByName(QStringLiteral("NUM_BDC_CLIENT")).Value();
        }
    };
    // A new deposit number: its date asked (today when cancelled) unless given, typed when the
    // numbering is manual or cannot be computed.
    const auto nouveauNumero = [&](bool demanderDate) -> bool {
        QDate d = Clock::today();
        if (demanderDate) {
            if (const auto choisie = contexte_.SelectDateFactAC ? contexte_.SelectDateFactAC() : std::nullopt)
                d = *choisie;
        }
        dateNouvelle = d;
        acompte = WSaisieManuelleAC ? QString() : MdBaseFactDev->Num_Fact_AC(d);
        if (acompte.isEmpty() && contexte_.SaisieNumFact)
            acompte = contexte_.SaisieNumFact(QStringLiteral("AC")).trimmed();
        return !acompte.isEmpty();
    };
    if (!acompte.isEmpty()) {
        sommer();
    } else {
        TSQuery& q = rgAcomptesDe(*this, numFacture);
        if (q.IsEmpty()) {
            if (!nouveauNumero(true))
                return std::nullopt;
        } else {
            q.First();
            if (texte(q, "DF_REGLEE") != QLatin1String("T"))
                acompte = texte(q, "DF_NUM");
            else if (!nouveauNumero(false))
                return std::nullopt;
            sommer();
        }
    }
    const double credit = MdBaseFactDev->AvoirDisponible(texte(doc, "AVOIR_DEVIS"), texte(doc, "DF_REGLEE"),
                                                         texte(doc, "DF_NUM"), texte(doc, "CLI_CODE"));
    // What the invoice has received, its deposits included, whichever list the deposit is cashed
    // from: the invoices' (kind "FA" or "CO") or the deposits' own ("AC"), where the invoice is the
    // one the deposit belongs to.
    const QString t = type();
    const bool acomptes = t == QLatin1String("AC");
    const double regle = acomptes ? (texte(doc, "DF_DEBOURS") == QLatin1String("T")
                                         ? Bdd::MNT_REGLE_DEBOURS({.NUM_FACT = numFacture}).MONTANT
                                         : Bdd::MNT_REGLE_AFF({.NUM_FACT = numFacture}).MONTANT)
                                  : MontantRegle(numFacture, texte(doc, "DF_DEBOURS"));

    TClientDataSet& r = rgRecettes();
    r.Append();
    ecrire(r, "ID_EXERCICE", WExercice);
    ecrire(r, "ID", idRecette);
    ecrire(r, "ORDER_ID", ordre);
    ecrire(r, "TYPE_DF", QStringLiteral("AC"));
    ecrire(r, "RC_CLI_CODE", cliCode);
    ecrire(r, "RC_NATURE",
           u("Règlement N°") + QString::number(idRecette) + u(" - Client : ") + cliCode + u(" - Acompte : ") +
               acompte);
    ecrire(r, "RC_MONTANT", montant);
    ecrire(r, "RC_PAIEMENT", modePaiement.isEmpty() ? MdBaseFactDev->Mdp_Client(cliCode) : modePaiement);
    ecrire(r, "RC_DETAIL", QStringLiteral("F"));
    ecrire(r, "RC_POINTE", QStringLiteral("F"));
    const bool dateEnc = ParamGene->DateEncaissement();
    if (dateNouvelle) {
        ecrire(r, "RC_DATE", dateEnc ? QVariant(*dateNouvelle) : QVariant());
    } else if (date.isValid()) {
        ecrire(r, "RC_DATE", dateEnc ? QVariant(date) : QVariant());
    } else if (const auto choisie =
                   contexte_.SelectDateFactAC ? contexte_.SelectDateFactAC() : std::nullopt) {
        ecrire(r, "RC_DATE", *choisie);
    } else {
        ecrire(r, "RC_DATE", dateEnc ? QVariant(Clock::today()) : QVariant());
    }
    ecrire(r, "RC_REF", u("Acompte N°") + acompte);
    ecrire(r, "RBA_NOM", banque.isEmpty() ? rgBanqueDefaut() : banque);
    ecrire(r, "RC_NUM_PIECE", QString());
    ecrire(r, "RC_TYP_REC",
           MdBaseFactDev->Rech_Fact_Debours_Acpt(acompte) ? QStringLiteral("DEBOURS")
                                                          : QStringLiteral("RECETTE"));
    ecrire(r, "DF_NUM", acompte);
    const double totalFA = MdBaseFactDev->Calcul_Montant_Fact(numFacture, QStringLiteral("FA"));
    if (t == QLatin1String("FA") || t == QLatin1String("CO") || acomptes) {
        const double total = t == QLatin1String("CO") ? MdBaseFactDev->Calcul_Montant_Fact(numFacture, t)
                             : acomptes && numFacture == QLatin1String("NUM_TEMPO") ? demande
                                                                                    : totalFA;
        ecrire(r, "DF_RESTE", rgR2(total) - rgR2(regle) - rgR2(credit));
    }
    ecrire(r, "CLI_RAISOC", raisonSociale);
    ecrire(r, "MNT_ACPTE", demande);
    ecrire(r, "REF_FACT", reference);
    double totalFacture = 0;
    if (t == QLatin1String("FA"))
        totalFacture = totalFA;
    else if (t == QLatin1String("CO"))
        totalFacture = MdBaseFactDev->Calcul_Montant_Fact(numFacture, QStringLiteral("CO"));
    else if (t == QLatin1String("AC"))
        totalFacture = numFacture == QLatin1String("NUM_TEMPO") ? demande : totalFA;
    if (t == QLatin1String("FA") || t == QLatin1String("CO") || t == QLatin1String("AC"))
        ecrire(r, "MNT_TOT_FACT", totalFacture);
    ecrire(r, "DF_FACT_ASS", numFacture);
    ecrire(r, "MNT_PAYE_FACT", regle - paye);
    ecrire(r, "DF_RESTE_FA", totalFacture - paye - credit);
    ecrire(r, "DF_ACPT_REGLE", paye);
    ecrire(r, "MNT_AVOIR", credit);
    ecrire(r, "MNT_AVOIR_RBT", MdBaseFactDev->Mnt_Avoir_Remb(numFacture));
    ecrire(r, "REM_FID", QStringLiteral("F"));
    ecrire(r, "ENTITE_RAISOC", entite);
    ecrire(r, "NUM_BDC_CLIENT", bdcClient);
    r.Post();
    return afficher ? ServicesReglements().EncaisserAcompte(seul) : 0.0;
}

bool TMdFactures::RembourserAvoir(int idRemboursement, double montant) {
    const TSQuery& doc = TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    const QString cli = texte(doc, "CLI_CODE");
    const PertesGains pg = MdBaseFactDev->Mnt_Perte_Gains(texte(doc, "DF_FA_AV_ASS"));
    TClientDataSet& r = Cds(QStringLiteral("CdsRbtAvoir"));
    if (!r.Active())
        r.CreateDataSet();
    r.Append();
    ecrire(r, "ID_EXERCICE", WExercice);
    ecrire(r, "ID", idRemboursement);
    ecrire(r, "TYPE_DF", type());
    ecrire(r, "AV_CLI_CODE", cli);
    ecrire(r, "AV_NATURE",
           u("Règlement N°") + QString::number(idRemboursement) + u(" - Client : ") + cli + u(" - Avoir : ") +
               numero);
    const double aRembourser = montant + pg.mntPerte + pg.mntGain;
    ecrire(r, "AV_MONTANT", aRembourser);
    ecrire(r, "AV_PAIEMENT", QString());
    ecrire(r, "AV_DETAIL", QStringLiteral("F"));
    ecrire(r, "AV_POINTE", QStringLiteral("F"));
    ecrire(r, "AV_DATE", Clock::today());
    ecrire(r, "AV_REF", u("Avoir N°") + numero);
    ecrire(r, "RBA_NOM", rgBanqueDefaut());
    ecrire(r, "AV_NUM_PIECE", QString());
    ecrire(r, "AV_TYP_REC", QStringLiteral("AVOIR"));
    ecrire(r, "DF_NUM", numero);
    ecrire(r, "DF_RESTE", MontantARegler());
    ecrire(r, "CLI_RAISOC", texte(doc, "CLI_RAISOC"));
    ecrire(r, "REF_RBT", texte(doc, "DF_REF"));
    const double total = MontantTotalFacture() + pg.mntPerte + pg.mntGain;
    ecrire(r, "MNT_TOT_AVOIR", total);
    ecrire(r, "MNT_REMBOURSER", total - aRembourser);
    ecrire(r, "FACT_ASS", texte(doc, "DF_FA_AV_ASS"));
    ecrire(r, "DF_DEBOURS", texte(doc, "DF_DEBOURS"));
    ecrire(r, "ENTITE_RAISOC", texte(doc, "ENTITE_RAISOC"));
    r.Post();
    const auto& saisie = DialoguesListeFenetres().SaisieRbtAvoir;
    const bool enregistre = saisie && saisie(*this, false);

    TSQuery& options = TblFactOpt();
    options.Close();
    options.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    options.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(texte(doc, "DF_TYPE"));
    options.Open();
    // The articles come back once, after a refund saved: a cancelled window asks nothing, and a
    // credit note already put back in stock is not asked again.
    if (!enregistre)
        return false;
    TSQuery& stockes = Requete(QStringLiteral("QrRechStock"));
    stockes.Close();
    stockes.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    stockes.Open();
    if (!stockes.IsEmpty() && !DejaRestocke(numero) &&
        MessageDlgInfoAsk(u("Il existe dans la facture des articles avec gestion de stock"),
                          u("Voulez-vous re-stocker ces articles ?")))
        Bdd::RESTOCKER({.DF_NUM = numero,
                        .NUM_AVOIR = numero,
                        .OPERATION = u("Avoir facture"),
                        .DEVALID_FACT = QStringLiteral("F"),
                        .DF_TYPE = type()});
    return true;
}

Controle TMdFactures::EnregistrerRemboursement(bool avoirAcompte) {
    TClientDataSet& r = Cds(QStringLiteral("CdsRbtAvoir"));
    if (enSaisie(r))
        r.Post();
    const auto obligatoire = [](const QString& libelle, const char* controle) {
        return Refus(u("Le champ \"%1\" est obligatoire").arg(u("<B>") + libelle + u("</B>")), {},
                     QString::fromLatin1(controle));
    };
    if (r.FieldByName(QStringLiteral("AV_DATE")).IsNull())
        return obligatoire(QStringLiteral("AV_DATE"), "EdDatePaiement");
    if (texte(r, "AV_PAIEMENT").trimmed().isEmpty())
        return obligatoire(u("Mode de paiement"), "EdModePaiement");
    if (texte(r, "RBA_NOM").trimmed().isEmpty())
        return obligatoire(u("Compte bancaire"), "EdBanque");
    const QString factAss = texte(r, "FACT_ASS");
    const QString numero = texte(r, "DF_NUM");
    const double aRembourser = reel(r, "AV_MONTANT");
    const double regle = vrai(r, "DF_DEBOURS") ? Bdd::MNT_REGLE_DEBOURS({.NUM_FACT = factAss}).MONTANT
                                               : Bdd::MNT_REGLE({.NUM_FACT = factAss}).MONTANT;
    {
        TSQuery existe;
        existe.SetSQL(QStringLiteral("SELECT DF_NUM FROM FACTDEV WHERE DF_NUM = :DF_NUM"));
        existe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(factAss);
        existe.Open();
        if (!existe.IsEmpty() && rgR2(regle) < rgR2(aRembourser))
            return Refus(
                u("Le montant de l'avoir est supérieur au montant de la facture réglée, la génération de "
                  "l'avoir est impossible, veuillez corriger le N° de facture associée à l'avoir."));
    }
    const QDate date = r.FieldByName(QStringLiteral("AV_DATE")).AsDate();
    const QString typeAvoir = texte(r, "TYPE_DF").isEmpty() ? QStringLiteral("AV") : texte(r, "TYPE_DF");
    QList<TDataSet*> aEcrire;
    TSQuery& achat = MdBaseFactDev->Requete(QStringLiteral("QrNewAchat"));
    achat.Close();
    achat.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(WExercice);
    achat.Open();
    achat.Append();
    ecrire(achat, "ID_EXERCICE", WExercice);
    ecrire(achat, "ID", entier(r, "ID"));
    ecrire(achat, "AC_TYPE_DEP", vrai(r, "DF_DEBOURS") ? QStringLiteral("DEBOURS") : QStringLiteral("AVOIR"));
    ecrire(achat, "AC_REF", texte(r, "AV_REF"));
    ecrire(achat, "AC_FOU_CODE", QString());
    ecrire(achat, "AC_NATURE", texte(r, "AV_NATURE"));
    ecrire(achat, "AC_MONTANT", aRembourser);
    ecrire(achat, "AC_PAIEMENT", texte(r, "AV_PAIEMENT"));
    ecrire(achat, "AC_DATE", QDateTime(date, QTime(0, 0)));
    ecrire(achat, "AC_DETAIL", QStringLiteral("F"));
    ecrire(achat, "AC_POINTE", QStringLiteral("T"));
    ecrire(achat, "RBA_NOM", texte(r, "RBA_NOM"));
    ecrire(achat, "AC_NUM_PIECE", QString());
    ecrire(achat, "DF_NUM", factAss);
    ecrire(achat, "DF_NUM_AV", numero);
    ecrire(achat, "DF_NUM_RBT", QString());
    ecrire(achat, "GEN_AUTO_ECH", QStringLiteral("F"));
    ecrire(achat, "ENTITE_RAISOC", texte(r, "ENTITE_RAISOC"));
    achat.Post();
    aEcrire << &achat;

    const auto ouvrir = [](const char* nom, const QString& num, const QString& t) -> TSQuery& {
        TSQuery& q = MdBaseFactDev->Requete(QString::fromLatin1(nom));
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(num);
        q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
        q.Open();
        return q;
    };
    TSQuery& avoir = ouvrir("QrFacture", numero, typeAvoir);
    if (!avoir.IsEmpty()) {
        avoir.Edit();
        ecrire(avoir, "DF_REGLEE", QStringLiteral("T"));
        ecrire(avoir, "DF_DATE_REGLEE", QDateTime(date, QTime(0, 0)));
        ecrire(avoir, "DF_TYPE_PAIEMENT", texte(r, "AV_PAIEMENT"));
        ecrire(avoir, "DF_VALIDE", QStringLiteral("T"));
        ecrire(avoir, "RECETTE_ID", entier(r, "ID"));
        ecrire(avoir, "DF_FA_AV_ASS", factAss);
        avoir.Post();
    }
    aEcrire << &avoir;
    if (!avoirAcompte) {
        TSQuery& facture = ouvrir("QrFactureAss", factAss, QStringLiteral("FA"));
        if (!facture.IsEmpty()) {
            facture.Edit();
            ecrire(facture, "DF_FA_AV_ASS", numero);
            facture.Post();
        }
        aEcrire << &facture;
    }
    TSQuery& credits = QrCliAvoir_3();
    credits.Close();
    credits.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(texte(r, "AV_CLI_CODE"));
    credits.Open();
    if (credits.Locate(QStringLiteral("DF_AVOIR"), numero)) {
        credits.Edit();
        const double rembourse = reel(credits, "MNT_REMBOURSE") + aRembourser;
        ecrire(credits, "MNT_REMBOURSE", rembourse);
        if (rgR2(reel(credits, "MNT_AVOIR")) == rgR2(rembourse))
            ecrire(credits, "DF_RBT", QStringLiteral("T"));
    } else {
        credits.Append();
        ecrire(credits, "CLI_CODE", texte(r, "AV_CLI_CODE"));
        ecrire(credits, "DF_NUM", factAss);
        ecrire(credits, "DF_AVOIR", numero);
        ecrire(credits, "MNT_AVOIR", aRembourser);
        ecrire(credits, "MNT_REMBOURSE", aRembourser);
        ecrire(credits, "DF_RBT", QStringLiteral("T"));
    }
    credits.Post();
    aEcrire << &credits;
    if (ParamGene->GestionTs()) {
        TSQuery& taxe = ouvrir("QrTaxeSejour", numero, QStringLiteral("AV"));
        if (!taxe.IsEmpty()) {
            taxe.Edit();
            ecrire(taxe, "REGLEE", QStringLiteral("T"));
            ecrire(taxe, "DATE_RGLT", QDateTime(date, QTime(0, 0)));
            taxe.Post();
        }
        aEcrire << &taxe;
    }
    try {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), aEcrire);
    } catch (...) {
        // Nothing written: nothing of this refund stays waiting for another save.
        Annuler(aEcrire);
        throw;
    }
    AppContext.principale.WMajTdB = true;
    return std::nullopt;
}
