// The copy of a quote, order or invoice as a new draft: built in the document's cached datasets
// and written by the document's one save, which numbers it.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/HandlerGuard.h"
#include "platform/os/Clock.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "sales/core/NumeroDocument.h"
#include "settings/core/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

using namespace FacturesInterne;

namespace {

TSQuery& duOuvrir(TMdFactures& md, const char* nom, const QString& numero, const QString& type) {
    TSQuery& q = md.Requete(QString::fromLatin1(nom));
    q.Close();
    q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(numero);
    q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(type);
    q.Open();
    return q;
}

void duCopier(TDataSet& cible, const TDataSet& source, std::initializer_list<const char*> champs) {
    for (const char* c : champs)
        ecrire(cible, c, source.FieldByName(QString::fromLatin1(c)).Value());
}

} // namespace

bool TMdFactures::DupliquerDocument(const QString& source, const QString& t, int exercice,
                                    const QDate& date) {
    // A typed number is asked now; an automatic one is the save's, under the numbering's lock.
    if (NumerotationManuelle(t)) {
        const QString numero = contexte_.SaisieNumFact ? contexte_.SaisieNumFact(t).trimmed() : QString();
        if (numero.isEmpty()) {
            MessageDlgInfo(u("Vous n'avez pas saisi de numéro de document. Abandon de la duplication"));
            return false;
        }
        NumeroSaisi(numero);
    }
    // The copy's rows go into the document's datasets, open on the source.
    for (TSQuery* q : {&TblLigDF(), &TblFactOpt(), &TblIntervention()})
        if (!q->Active()) {
            q->ParamByName(QStringLiteral("DF_NUM")).SetAsString(source);
            q->ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
            q->Open();
        }
    if (ParamGene->GestionTs() && !TblTaxeSejour().Active()) {
        TSQuery& taxe = TblTaxeSejour();
        taxe.ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(exercice);
        taxe.ParamByName(QStringLiteral("DF_NUM")).SetAsString(source);
        taxe.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
        taxe.Open();
    }
    TSQuery& origine = duOuvrir(*this, "QrFactOrigine", source, t);
    TSQuery& taxeOrigine = duOuvrir(*this, "QrOrigineTS", source, t);
    if (origine.IsEmpty())
        throw EDatabaseError(u("Le document %1 n'existe plus : il ne peut pas être dupliqué.").arg(source));
    TSQuery& mdp = Requete(QStringLiteral("QrRechMDPClient"));
    mdp.Close();
    mdp.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(texte(origine, "CLI_CODE"));
    mdp.Open();

    TSQuery& doc = TblFactures();
    try {
        {
            THandlerGuard garde;
            garde.Detach(doc.OnNewRecord);
            doc.Insert();
        }
        ecrire(doc, "DF_NUM", kNumTemporaire);
        ecrire(doc, "DF_TYPE", t);
        duCopier(doc, origine, {"DF_REF"});
        const char* marque = t == QLatin1String("DV")   ? " [Duplication Devis N°"
                             : t == QLatin1String("BC") ? " [Duplication BdC N°"
                                                        : " [Duplication Facture N°";
        ecrire(doc, "DF_COM", u(marque) + source + QStringLiteral("]"));
        const QDateTime jour(date, QTime(0, 0));
        if (t == QLatin1String("DV"))
            ecrire(doc, "DF_DATE_ECHEANCE", QDateTime(date.addDays(ParamPref->DurValDev()), QTime(0, 0)));
        else if (t == QLatin1String("BC"))
            ecrire(doc, "DF_DATE_ECHEANCE", QDateTime(date.addDays(ParamPref->DurValBdc()), QTime(0, 0)));
        {
            // The date, the deposit and the discount as the source had them, without their rules.
            THandlerGuard garde;
            for (const char* c : {"DF_DATE", "DF_ACOMPTE", "DF_REMISE", "DF_TYPE_REMISE", "MNT_REMISE"})
                garde.DetachFieldEvents(doc.FieldByName(QString::fromLatin1(c)));
            ecrire(doc, "DF_DATE", jour);
            duCopier(
                doc, origine,
                {"DF_REMISE",      "DF_ACOMPTE",     "CLI_CODE",       "CLI_RAISOC",    "CLI_ADR1",
                 "CLI_ADR2",       "CLI_LIEU_DIT",   "CLI_BP",         "CLI_PAYS",      "CLI_VILLE",
                 "CLI_CP",         "CLI_ADR_FACT",   "CLI_ADR1_FACT",  "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT",
                 "CLI_BP_FACT",    "CLI_PAYS_FACT",  "CLI_VILLE_FACT", "CLI_CP_FACT",   "NUM_BDC_CLIENT",
                 "TVA_NON_APPLIC", "DF_TYPE_REMISE", "MNT_REMISE",     "COD_CIV",       "CIVILITE",
                 "AVOIR_DEVIS",    "DF_DEBOURS",     "ENTITE_RAISOC"});
        }
        if (ParamGene->DupliCom())
            duCopier(doc, origine, {"DF_TEXTE_LIBRE"});
        ecrire(doc, "ID_EXERCICE", exercice);
        for (const char* c :
             {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE", "DF_DEV_FACT", "ACPT_DV_FORC", "REM_FID", "DF_DEV_BDC"})
            ecrire(doc, c, QStringLiteral("F"));
        ecrire(doc, "DF_DATE_REGLEE", QVariant());
        ecrire(doc, "DF_TYPE_REMISE_FID", QStringLiteral("A"));
        ecrire(doc, "DF_TYPE_PAIEMENT", mdp.IsEmpty() ? QString() : texte(mdp, "DF_TYPE_PAIEMENT"));

        TSQuery& options = TblFactOpt();
        {
            THandlerGuard garde;
            garde.Detach(options.AfterPost);
            options.Append();
            ecrire(options, "DF_FRAIS_DOSSIER", reel(origine, "OPT_FRAIS_DOSSIER"));
            ecrire(options, "DF_ESCOMPTE", reel(origine, "DF_ESCOMPTE"));
            ecrire(options, "DF_FRAIS_PORT", reel(origine, "OPT_FRAIS_PORT"));
            options.Post();
        }
        if (ParamGene->GestionTs() && !taxeOrigine.IsEmpty()) {
            TSQuery& taxe = TblTaxeSejour();
            taxe.Append();
            duCopier(taxe, taxeOrigine,
                     {"NB_ADULTES", "NB_MOINS_18", "NB_SAISONNIER", "NB_URGENCE", "NB_AUTRES_EXO", "MNT_TS",
                      "MNT_TOT_TS", "MNT_TAXE_ADITIONNELLE"});
            ecrire(taxe, "ID_EXERCICE", exercice);
            ecrire(taxe, "DATE_RGLT", QVariant());
            ecrire(taxe, "REGLEE", QStringLiteral("F"));
            ecrire(taxe, "REVERSEE", QStringLiteral("F"));
            taxe.Post();
        }

        TSQuery& lignesOrigine = duOuvrir(*this, "QrLigFactOrigine", source, t);
        TSQuery& interventionsOrigine = Requete(QStringLiteral("TblInterventionOrigine"));
        TSQuery& lignes = TblLigDF();
        TSQuery& interventions = TblIntervention();
        {
            THandlerGuard garde;
            garde.Detach(lignes.BeforePost);
            for (lignesOrigine.First(); !lignesOrigine.Eof(); lignesOrigine.Next()) {
                lignes.Append();
                ecrire(lignes, "DF_NUM", kNumTemporaire);
                ecrire(lignes, "DF_TYPE", t);
                duCopier(
                    lignes, lignesOrigine,
                    {"DF_LIG",         "ART_CODE",  "ART_LIBCOURT", "ART_DESIGNATION", "ART_DESIGNATION_TXT",
                     "ART_QTE",        "ART_PU",    "DF_MNT_LIG",   "DF_REMISE",       "DF_TYPE_TVA",
                     "DF_TYPE_REMISE", "DF_NB_LIG", "TYPE_ART",     "MNT_A_ZERO",      "SERV_PERS",
                     "UNITE",          "TAR_ID",    "ART_LIEN_WEB", "CODE_NATURE",     "CODE_ACTIVITE",
                     "SP_TYPE_FACT"});
                if (vrai(lignesOrigine, "SERV_PERS")) {
                    interventionsOrigine.Close();
                    interventionsOrigine.ParamByName(QStringLiteral("DF_NUM")).SetAsString(source);
                    interventionsOrigine.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
                    interventionsOrigine.ParamByName(QStringLiteral("DF_LIG"))
                        .SetAsInteger(entier(lignesOrigine, "DF_LIG"));
                    interventionsOrigine.Open();
                    for (interventionsOrigine.First(); !interventionsOrigine.Eof();
                         interventionsOrigine.Next()) {
                        interventions.Append();
                        ecrire(interventions, "DF_NUM", kNumTemporaire);
                        ecrire(interventions, "DF_TYPE", t);
                        duCopier(interventions, lignesOrigine, {"ART_CODE", "DF_LIG"});
                        duCopier(interventions, interventionsOrigine,
                                 {"INT_CODE", "CLI_CODE", "DATE_PRESTA", "DATE_PRESTA_DEBUT", "UNIT_J_H",
                                  "INT_DUREE", "SP_FACTURATION_MENS"});
                        interventions.Post();
                    }
                }
                lignes.Post();
            }
        }

        // The deposit is asked only of an invoice that asks one.
        if (t == QLatin1String("FA") && reel(origine, "DF_ACOMPTE") > 0) {
            THandlerGuard garde;
            garde.DetachFieldEvents(doc.FieldByName(QStringLiteral("DF_ACOMPTE")));
            if (!MessageDlgInfoAsk(u("Voulez-vous générer une facture d'acompte ?"), {})) {
                ecrire(doc, "DF_ACOMPTE", 0.0);
            } else {
                const QDate dateAcompte =
                    (contexte_.SelectDateFactAC ? contexte_.SelectDateFactAC() : std::nullopt)
                        .value_or(Clock::today());
                QString numero = WSaisieManuelleAC ? QString() : MdBaseFactDev->Num_Fact_AC(dateAcompte);
                if (numero.isEmpty() && contexte_.SaisieNumFact) {
                    numero = contexte_.SaisieNumFact(QStringLiteral("AC")).trimmed();
                    if (!numero.isEmpty())
                        acomptesSaisis_.insert(numero);
                }
                if (numero.isEmpty()) {
                    MessageDlgInfo(
                        u("Vous n'avez pas saisi de numéro de facture d'acompte. Abandon de la duplication"));
                    doc.Cancel();
                    AnnulerModifications();
                    return false;
                }
                TSQuery& acomptes = QrRechFactAC();
                acomptes.Close();
                acomptes.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(kNumTemporaire);
                acomptes.Open();
                TSQuery& acomptesOrigine = Requete(QStringLiteral("QrAcOrigine"));
                acomptesOrigine.Close();
                acomptesOrigine.ParamByName(QStringLiteral("DF_FACT_ASS")).SetAsString(source);
                acomptesOrigine.Open();
                acomptes.Append();
                ecrire(acomptes, "DF_NUM", numero);
                ecrire(acomptes, "DF_FACT_ASS", kNumTemporaire);
                duCopier(acomptes, origine, {"CLI_CODE"});
                ecrire(acomptes, "BANQUE", QString());
                ecrire(acomptes, "DF_MODE_PAIEMENT", QString());
                ecrire(acomptes, "DF_DATE_ACT", QDateTime(dateAcompte, QTime(0, 0)));
                for (const char* c : {"DF_REGLEE", "DF_VALIDE", "DF_ANNULEE"})
                    ecrire(acomptes, c, QStringLiteral("F"));
                ecrire(acomptes, "DF_DATE_REGLEE", QVariant());
                ecrire(acomptes, "DF_AC_AV_ASS", QString());
                ecrire(acomptes, "TYPE_ART", QString());
                ecrire(acomptes, "DESCRIPTION", QString());
                ecrire(acomptes, "CREATION", QStringLiteral("A"));
                const TDataSet& adresse = acomptesOrigine.IsEmpty()
                                              ? static_cast<const TDataSet&>(doc)
                                              : static_cast<const TDataSet&>(acomptesOrigine);
                ecrire(acomptes, "DF_MONTANT",
                       acomptesOrigine.IsEmpty() ? 0.0 : reel(acomptesOrigine, "DF_MONTANT"));
                ecrire(acomptes, "ID_EXERCICE",
                       acomptesOrigine.IsEmpty() ? exercice : entier(acomptesOrigine, "ID_EXERCICE"));
                duCopier(acomptes, adresse,
                         {"ENTITE_RAISOC", "NUM_BDC_CLIENT", "CIVILITE", "CLI_ADR1", "CLI_ADR2",
                          "CLI_LIEU_DIT", "CLI_BP", "CLI_CP", "CLI_VILLE", "CLI_PAYS", "CLI_ADR_FACT",
                          "CLI_ADR1_FACT", "CLI_ADR2_FACT", "CLI_LIEU_DIT_FACT", "CLI_BP_FACT", "CLI_CP_FACT",
                          "CLI_VILLE_FACT", "CLI_PAYS_FACT"});
                acomptes.Post();
            }
        }
        THandlerGuard garde;
        garde.Detach(doc.BeforePost);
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
    AppContext.principale.WMajTdB = true;
    return true;
}
