// The validation of a document and the stock movements of its articles: every question is asked
// first, then the document's one save writes the deletion of its source, the stock rows, its
// deposit invoice and its new state together.
#include "common/core/ChronologieDocuments.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Documents.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "platform/os/Clock.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TPrefixe.h"

#include <QHash>
#include <cmath>

using namespace FacturesInterne;

namespace {

// The question of the validation by document type; an empty statement for any other type.
QString vaTexteValidation(const QString& type) {
    if (type == QLatin1String("AV"))
        return u("ATTENTION, si vous validez cet avoir, celui-ci ne sera plus modifiable");
    if (type == QLatin1String("FA"))
        return u("ATTENTION, si vous validez cette facture, celle-ci ne sera plus modifiable");
    if (type == QLatin1String("CO"))
        return u("ATTENTION, si vous validez ce contrat, celui-ci ne sera plus modifiable");
    return {};
}

// The stored type of a document by its number ("DV", "BC"…), empty when there is none.
QString vaTypeDocument(TMdFactures& md, const QString& numero) {
    TSQuery& q = md.Requete(QStringLiteral("QrRechFact"));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    q.Open();
    return q.IsEmpty() ? QString() : texte(q, "DF_TYPE");
}

// What the document's stock rows already moved for an article: out as a positive quantity, back
// in as a negative one.
double vaMouvementEnCours(const QString& numero, const QString& article) {
    TSQuery q;
    q.SetSQL(QStringLiteral(
        "SELECT COALESCE(SUM(CASE WHEN TYPE_STOCK = 'Sortie' THEN STOCK_QTE ELSE -STOCK_QTE END), "
        "0) AS QTE FROM STOCK WHERE DF_NUM = :DF_NUM AND ART_CODE = :ART_CODE"));
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    q.ParamByName(QStringLiteral("ART_CODE")).SetAsString(article);
    q.Open();
    return reel(q, "QTE");
}

QString vaTexteReel(double v) {
    return QString::number(v, 'g', 15);
}

} // namespace

bool TMdFactures::ValiderFacture() {
    acomptesValides_ = false;
    TSQuery& doc = TblFactures();
    const QString t = type();
    const QString numero = texte(doc, "DF_NUM");
    if (!MessageDlgInfoAsk(vaTexteValidation(t), u("Confirmez-vous la validation ?")))
        return false;
    if (!dateChronologique())
        return false;

    // Its quote or order: its type tells which it is (whatever its number's prefix) and which
    // procedure deletes it; the deletion belongs to the validation's save.
    TSQuery& liens = Requete(QStringLiteral("QrRechLienDevFact"));
    liens.Close();
    liens.ParamByName(QStringLiteral("NUM_FACT")).SetAsString(numero);
    liens.Open();
    if (!liens.IsEmpty()) {
        const QString source = texte(liens, "NUM_DEVIS");
        const QString typeSource = vaTypeDocument(*this, source);
        const bool devis = typeSource == QLatin1String("DV");
        if (typeSource == QLatin1String("DV") || typeSource == QLatin1String("BC")) {
            const QString enonce =
                devis ? u("Cette facture a été réalisé à partir du devis N°") + source
                      : u("Cette facture a été réalisé à partir du bon de commande N°") + source;
            bool supprimer =
                MessageDlgInfoAsk(enonce, devis ? u("Souhaitez-vous supprimer ce devis ?")
                                                : u("Souhaitez-vous supprimer ce bon de commande ?"));
            if (supprimer && MdBaseFactDev->Rech_Nb_Devis_Fact(source) >= 2)
                supprimer = MessageDlgInfoAsk(
                    devis ? u("ATTENTION, ce devis a servi à la génération de plusieurs factures")
                          : u("ATTENTION, ce bon de commande a servi à la génération de plusieurs factures"),
                    u("Confirmez-vous la suppression ?"));
            if (supprimer) {
                const int exercice = WExercice;
                AppelerALEnregistrement([source, devis, exercice] {
                    if (devis)
                        Bdd::SUPP_DEVIS({.NUM_DEVIS = source, .EXERCICE = exercice});
                    else
                        Bdd::SUPP_BDC({.NUM_BDC = source, .EXERCICE = exercice});
                });
            }
        }
    }

    return ecrireValidation([this, t, &doc] {
        if (t == QLatin1String("FA"))
            MouvementStock(true);
        else if (t == QLatin1String("AV"))
            MouvementStock(false);
        return reel(doc, "DF_ACOMPTE") <= 0 || acompteValidation();
    });
}

bool TMdFactures::ValiderAvantEncaissement() {
    acomptesValides_ = false;
    if (!dateChronologique())
        return false;
    return ecrireValidation([this] {
        MouvementStock(true);
        return true;
    });
}

bool TMdFactures::DevaliderFacture(bool desaffecter) {
    TSQuery& doc = TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    try {
        MouvementStock(false);
        if (desaffecter)
            AppelerALEnregistrement([numero] { Bdd::DESAFFECTER_RGLT({.DF_NUM = numero}); });
        mettreEnSaisie(doc);
        ecrire(doc, "DF_VALIDE", QStringLiteral("F"));
        doc.Post();
    } catch (...) {
        if (enSaisie(doc))
            doc.Cancel();
        AnnulerModifications();
        throw;
    }
    if (doc.UpdatesPending()) {
        AnnulerModifications();
        return false;
    }
    contexte_.ModeConsultation = true;
    contexte_.ModeCreation = false;
    AppContext.principale.WMajTdB = true;
    return true;
}

bool TMdFactures::dateChronologique() {
    TSQuery& doc = TblFactures();
    const QString t = type();
    if (!NumerotationChronologique(t))
        return true;
    const QDate date = doc.FieldByName(QStringLiteral("DF_DATE")).AsDate();
    const bool facture = t == QLatin1String("FA");
    const std::optional<QDate> retenue =
        DateChronologique(t, texte(doc, "DF_NUM"), true, date, Clock::today(), facture ? WDtDebEx : QDate(),
                          facture ? WDtFinEx : QDate());
    if (!retenue)
        return false;
    if (*retenue != date) {
        TField& echeance = doc.FieldByName(QStringLiteral("DF_DATE_ECHEANCE"));
        const QDate avant = echeance.IsNull() ? QDate() : echeance.AsDate();
        mettreEnSaisie(doc);
        ecrire(doc, "DF_DATE", QDateTime(*retenue, QTime(0, 0)));
        // The payment term moves with the date when no client's term has recomputed it.
        if (avant.isValid() && !echeance.IsNull() && echeance.AsDate() == avant)
            ecrire(doc, "DF_DATE_ECHEANCE", QDateTime(avant.addDays(date.daysTo(*retenue)), QTime(0, 0)));
    }
    return true;
}

bool TMdFactures::ecrireValidation(const std::function<bool()>& preparer) {
    TSQuery& doc = TblFactures();
    try {
        if (!preparer()) {
            AnnulerModifications();
            return false;
        }
        mettreEnSaisie(doc);
        ecrire(doc, "DF_VALIDE", QStringLiteral("T"));
        doc.Post();
    } catch (...) {
        // Nothing of the validation is kept for a later save.
        if (enSaisie(doc))
            doc.Cancel();
        AnnulerModifications();
        throw;
    }
    if (doc.UpdatesPending()) {
        // The save refused the document (its message shown): nothing of the validation stays.
        AnnulerModifications();
        return false;
    }
    contexte_.ModeConsultation = true;
    contexte_.ModeCreation = false;
    AppContext.principale.WMajTdB = true;
    return true;
}

bool TMdFactures::acompteValidation() {
    TSQuery& doc = TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    TSQuery& acomptes = QrRechFactAC();
    if (!acomptes.UpdatesPending() ||
        acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).AsString() != numero) {
        acomptes.Close();
        acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(numero);
        acomptes.Open();
    }
    if (!acomptes.IsEmpty()) {
        acomptes.First();
        acomptes.Edit();
        ecrire(acomptes, "DF_VALIDE", QStringLiteral("T"));
        acomptes.Post();
        acomptesValides_ = true;
        return true;
    }
    const std::optional<QDate> choisie =
        contexte_.SelectDateFactAC ? contexte_.SelectDateFactAC() : std::nullopt;
    const QDate date = choisie.value_or(Clock::today());
    QString numeroAcompte;
    if (WSaisieManuelleAC) {
        numeroAcompte =
            contexte_.SaisieNumFact ? contexte_.SaisieNumFact(QStringLiteral("AC")).trimmed() : QString();
        if (!numeroAcompte.isEmpty())
            acomptesSaisis_.insert(numeroAcompte);
    } else {
        numeroAcompte = MdBaseFactDev->Num_Fact_AC(date);
        if (numeroAcompte.isEmpty() && contexte_.SaisieNumFact) {
            numeroAcompte = contexte_.SaisieNumFact(QStringLiteral("AC")).trimmed();
            if (!numeroAcompte.isEmpty())
                acomptesSaisis_.insert(numeroAcompte);
        }
    }
    if (numeroAcompte.isEmpty()) {
        MessageDlgErreur(
            u("La facture n'a pas été validée, aucun numéro n'a été donné à sa facture d'acompte"));
        return false;
    }
    acomptes.Append();
    ecrire(acomptes, "DF_NUM", numeroAcompte);
    ecrire(acomptes, "DF_FACT_ASS", numero);
    ecrire(acomptes, "CLI_CODE", texte(doc, "CLI_CODE"));
    ecrire(acomptes, "BANQUE", ParamEnt ? ParamEnt->BanqueDefaut() : QString());
    ecrire(acomptes, "DF_MODE_PAIEMENT", MdBaseFactDev->Mdp_Client(texte(doc, "CLI_CODE")));
    ecrire(acomptes, "DF_MONTANT", reel(doc, "DF_ACOMPTE"));
    ecrire(acomptes, "DF_DATE_ACT", QDateTime(date, QTime(0, 0)));
    ecrire(acomptes, "DF_REGLEE", QStringLiteral("F"));
    ecrire(acomptes, "DF_DATE_REGLEE", QVariant());
    ecrire(acomptes, "DF_VALIDE", QStringLiteral("F"));
    ecrire(acomptes, "DF_ANNULEE", QStringLiteral("F"));
    ecrire(acomptes, "DF_AC_AV_ASS", QString());
    for (const char* c : {"ENTITE_RAISOC", "ID_EXERCICE", "NUM_BDC_CLIENT", "CIVILITE", "CLI_ADR1",
                          "CLI_ADR2", "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE", "CLI_PAYS",
                          "CLI_ADR_FACT", "CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT",
                          "CLI_BP_FACT", "CLI_CP_FACT", "CLI_VILLE_FACT", "CLI_PAYS_FACT"})
        ecrire(acomptes, c, doc.FieldByName(QString::fromLatin1(c)).Value());
    ecrire(acomptes, "TYPE_ART", QString());
    ecrire(acomptes, "DESCRIPTION", QString());
    ecrire(acomptes, "CREATION", QStringLiteral("A"));
    acomptes.Post();
    acomptesValides_ = true;
    return true;
}

void TMdFactures::MouvementStock(bool sortie) {
    const QString question = sortie ? u("Voulez-vous effectuer le destockage du produit (sortie de stock) : ")
                                    : u("Voulez-vous effectuer le stockage du produit (entrée de stock) : ");
    TSQuery& doc = TblFactures();
    const QString numero = texte(doc, "DF_NUM");
    const QString t = type();
    TClientDataSet& lignes = CdsLigFactAff();
    if (!lignes.Active())
        return;
    TSQuery& stock = Requete(QStringLiteral("TblDetailStock"));
    if (!stock.UpdatesPending() || stock.ParamByName(QStringLiteral("DF_NUM")).AsString() != numero) {
        stock.Close();
        stock.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
        stock.Open();
    }
    TSQuery& articles = Requete(QStringLiteral("QrArticles"));
    TSQuery& niveau = Requete(QStringLiteral("QrSuiviStock"));
    // The levels and the movements of this run, for an article on several lines.
    QHash<QString, std::optional<double>> niveaux;
    QHash<QString, double> deplaces;
    THandlerGuard garde;
    garde.DisableControls(lignes);
    const TBookmark ici = lignes.GetBookmark();
    garde.AtExit([&lignes, ici] {
        if (ici && lignes.BookmarkValid(ici))
            lignes.GotoBookmark(ici);
    });
    for (lignes.First(); !lignes.Eof(); lignes.Next()) {
        const QString article = texte(lignes, "ART_CODE");
        if (article.isEmpty())
            continue;
        articles.Close();
        articles.ParamByName(QStringLiteral("ART_CODE")).SetAsString(article);
        articles.Open();
        if (articles.IsEmpty() || texte(articles, "ART_GESTION_STOCK") != QLatin1String("T"))
            continue;
        // A document moves an article once: an invoice out while its movement out stands and back
        // in only what went out, a credit note once.
        if (!deplaces.contains(article))
            deplaces[article] = vaMouvementEnCours(numero, article);
        const double enCours = deplaces[article];
        const bool facture = t == QLatin1String("FA") || t == QLatin1String("AC");
        const bool dejaFait = sortie ? std::abs(enCours) > 1e-9
                                     : (facture ? std::abs(enCours) < 1e-9 : std::abs(enCours) > 1e-9);
        if (dejaFait)
            continue;
        const QString libelle = texte(articles, "ART_LIBCOURT");
        if (!MessageDlgInfoAsk(question, article + QStringLiteral(" - ") + libelle))
            continue;
        const double quantite = reel(lignes, "ARt_QTE");
        const bool negative = std::round(quantite) < 0;
        const bool entree = sortie ? negative : !negative;
        const double qte = negative ? -quantite : quantite;
        double prix = reel(lignes, "ART_PU");
        if (!sortie) {
            TSQuery& achat = Requete(QStringLiteral("QrRechArtPU"));
            achat.Close();
            achat.ParamByName(QStringLiteral("ART_CODE")).SetAsString(article);
            achat.Open();
            const int tarif = entier(lignes, "TAR_ID");
            if (ParamGene->ArtPuUnique()) {
                prix = achat.IsEmpty() ? prix : reel(achat, "ART_PRIX_ACHAT");
            } else if (tarif != 0) {
                TSQuery& revient = Requete(QStringLiteral("QrRechPrixRevient"));
                revient.Close();
                revient.ParamByName(QStringLiteral("ART_CODE")).SetAsString(article);
                revient.ParamByName(QStringLiteral("TAR_ID")).SetAsInteger(tarif);
                revient.Open();
                prix = revient.IsEmpty() ? reel(achat, "ART_PRIX_ACHAT") : reel(revient, "PRIX_REVIENT");
            } else {
                prix = reel(achat, "ART_PRIX_ACHAT");
            }
        }
        if (!niveaux.contains(article)) {
            niveau.Close();
            niveau.ParamByName(QStringLiteral("ART_CODE")).SetAsString(article);
            niveau.Open();
            niveaux[article] = niveau.IsEmpty() ? std::optional<double>() : reel(niveau, "SUIVI_STOCK");
        }
        const std::optional<double> avant = niveaux[article];
        const double apres = avant.value_or(0) + (entree ? qte : -qte);
        niveaux[article] = apres;
        deplaces[article] += entree ? -qte : qte;

        stock.Append();
        ecrire(stock, "ART_CODE", article);
        ecrire(stock, "TYPE_STOCK", entree ? QStringLiteral("Entree") : QStringLiteral("Sortie"));
        ecrire(stock, "STOCK_QTE", qte);
        ecrire(stock, "PRIX_UNIT", prix);
        ecrire(stock, "DF_NUM", numero);
        const QDateTime maintenant = Clock::now();
        ecrire(stock, "DATE_MAJ",
               QDateTime(maintenant.date(), QTime(maintenant.time().hour(), maintenant.time().minute())));
        // An invoice brought back in by its correction says so, so that its next validation moves
        // it out again and nothing else does.
        const QString origine = t == QLatin1String("AV") ? u("Avoir facture")
                                : facture                ? (sortie ? u("Facture") : u("Devalidation facture"))
                                                         : QString();
        ecrire(stock, "TYPE_MAJ", origine);
        ecrire(stock, "SUIVI_STOCK", apres);
        stock.Post();
        if (sortie) {
            const double limite = reel(articles, "ART_STOCK_LIMITE");
            const QString nom = article + QStringLiteral(" - ") + libelle;
            if (apres < 0)
                MessageDlgInfo(
                    u("Attention le stock pour l'article ") + nom +
                    u(" n'est pas suffisant pour réaliser cette commande !!, Pensez à commander vos "
                      "articles auprès de votre fournisseur"));
            else if (limite > apres)
                MessageDlgInfo(u("Attention le stock pour l'article ") + nom +
                               u(" devient inférieur au seuil limite fixé (") + vaTexteReel(limite) +
                               u(") !!, Pensez à commander vos articles auprès de votre fournisseur"));
            else if (limite == apres)
                MessageDlgInfo(u("Attention le stock pour l'article ") + nom +
                               u(" devient égal au seuil limite fixé (") + vaTexteReel(limite) +
                               u(") !!, Pensez à commander vos articles auprès de votre fournisseur"));
        }
    }
}
