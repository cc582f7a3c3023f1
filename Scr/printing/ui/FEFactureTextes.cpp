// The texts of a sales-document layout: title, captions, kept texts, footer and registration
// mention, in French or in the language of a LANGUAGE row, and the entity the document prints for.
#include "common/core/MBaseFactDev.h"
#include "common/core/QrSigma.h"
#include "platform/core/DatePicture.h"
#include "platform/os/Clock.h"
#include "platform/report/Report.h"
#include "printing/core/MentionsDocument.h"
#include "printing/ui/FEFacture.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamEdt.h"
#include "settings/objects/TParamEntite.h"
#include "settings/objects/TParamGeneraux.h"
#include "settings/objects/TPrefixe.h"

namespace {

QString teTexte(const TDataSet& ds, const char* colonne) {
    if (!ds.Active() || ds.IsEmpty())
        return {};
    const TField* f = ds.FindField(QString::fromLatin1(colonne));
    return f ? f->AsString() : QString();
}

int teEntier(const TDataSet& ds, const char* colonne) {
    if (!ds.Active() || ds.IsEmpty())
        return 0;
    const TField* f = ds.FindField(QString::fromLatin1(colonne));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The footer column and the height column of a document type.
const char* tePied(const QString& type, bool langue) {
    if (type == QLatin1String("FA"))
        return langue ? "ML_PIED_FACT" : "PIED_FACT";
    if (type == QLatin1String("DV"))
        return langue ? "ML_PIED_DEVIS" : "PIED_DEVIS";
    if (type == QLatin1String("BC"))
        return langue ? "ML_PIED_BDC" : "PIED_BDC";
    return nullptr;
}

} // namespace

void TFrmEFacture::TitrerBrouillonProforma() {
    if (type() != QLatin1String("FA") || champ("DF_VALIDE") != QLatin1String("F"))
        return;
    rpt::Label* l = L("LblFactDev");
    if (!l)
        return;
    if (traduit_) {
        l->setText(l->text() + QStringLiteral(" PROFORMA"));
        return;
    }
    const std::optional<TitreDocument> titre =
        TitreDocumentFrancais(type(), QStringLiteral("F"), true, {}, {});
    QFont f = l->font();
    f.setPointSizeF(titre->points);
    l->setFont(f);
    l->setText(titre->texte);
}

void TFrmEFacture::ChargerPiedDocument(bool entite, const QString& nomEntite) {
    ParamEntite = std::make_shared<TParamEntite>(entite ? nomEntite : QString());
    if (!entite)
        return;
    TSQuery& q = central_->Requete(QStringLiteral("QrEntite"));
    q.Close();
    q.ParamByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(nomEntite);
    q.Open();
    if (const char* colonne = tePied(type(), false)) {
        FPiedDocument = teTexte(q, colonne);
        if (rpt::RichText* pied = R("EdPiedDePage"))
            pied->setHtml(FPiedDocument);
    }
}

void TFrmEFacture::TraduireDocument(bool traduit, bool piedEntite, const QString& codeLangue) {
    traduit_ = traduit;
    const QString t = type();
    TSQuery& prefixe = central_->Requete(QStringLiteral("QrPrefixe2"));
    TSQuery& entreprise = central_->Requete(QStringLiteral("QrEntreprise"));
    TSQuery& langue = central_->Requete(QStringLiteral("QrLanguage"));
    if (traduit) {
        langue.Close();
        langue.ParamByName(QStringLiteral("CODE_LANG")).SetAsString(codeLangue);
        langue.Open();
    }
    // A caption of the row in translated mode, the French text otherwise.
    auto tr = [&](const char* colonne, const QString& francais) {
        return traduit ? teTexte(langue, colonne) : francais;
    };
    auto ecrire = [&](const char* nom, const QString& texte) {
        if (rpt::Label* l = L(nom))
            l->setText(texte);
    };
    // A label that keeps its design caption in French.
    auto ecrireTraduit = [&](const char* nom, const char* colonne) {
        if (traduit)
            ecrire(nom, teTexte(langue, colonne));
    };

    // 1. Title and footer of the document type.
    auto ecrireTitre = [&](const QString& texte, int points) {
        if (rpt::Label* l = L("LblFactDev")) {
            QFont f = l->font();
            f.setPointSizeF(points);
            l->setFont(f);
            l->setText(texte);
        }
    };
    auto lierPied = [&](const TDataSet& source, const char* colonne) {
        FPiedDocument = teTexte(source, colonne);
        if (rpt::RichText* pied = R("EdPiedDePage"))
            pied->setHtml(FPiedDocument);
    };
    if (traduit) {
        if (t == QLatin1String("FA"))
            ecrireTitre(teTexte(langue, "NOM_FACTURE"), 17);
        else if (t == QLatin1String("DV"))
            ecrireTitre(teTexte(langue, "NOM_DEVIS"), 17);
        else if (t == QLatin1String("BC"))
            ecrireTitre(teTexte(langue, "NOM_BDC"), 17);
        if (const char* c = tePied(t, true))
            lierPied(langue, c);
    } else {
        if (const std::optional<TitreDocument> titre =
                TitreDocumentFrancais(t, champ("DF_VALIDE"), ParamGene->Proforma(), ParamPref->LibelleDevis(),
                                      ParamPref->LibelleBC()))
            ecrireTitre(titre->texte, titre->points);
        if (!piedEntite)
            if (const char* c = tePied(t, false))
                lierPied(prefixe, c);
    }

    // 2-3. The captions of the header, the columns, the recap and the footer.
    ecrire("LblTitreAss", tr("ASS_PRO", QStringLiteral("Assurance professionnelle")));
    ecrire("LblUnite", tr("UNITE", QStringLiteral("Unité")));
    ecrire("Modepaiement", tr("MOD_MODPAI", QStringLiteral("Mode de paiement")));
    ecrire("LblNlTauxPen", tr("MOD_TX_PEN", QStringLiteral("Taux pénalités de retard")));
    if (traduit) {
        ecrire("LblStaticTel", teTexte(langue, "ENT_PHONE"));
        ecrire("LblStaticFax",
               (L("LblStaticTel") ? QStringLiteral(" - ") : QString()) + teTexte(langue, "ENT_FAX"));
    } else {
        // A company without a phone prints no phone caption, and the fax takes its place.
        if (teTexte(entreprise, "ENT_TEL").trimmed().isEmpty())
            supprimer({"LblStaticTel", "LblEntTelFixe"});
        ecrire("LblStaticTel", QStringLiteral("Téléphone : "));
        ecrire("LblStaticFax", L("LblStaticTel") ? QStringLiteral(" - Fax : ") : QStringLiteral("Fax : "));
    }
    static const std::pair<const char*, const char*> kLibelles[] = {
        {"LblStaticPort", "ENT_PORT"},
        {"LblStaticCourriel", "ENT_MAIL"},
        {"LblStaticSiteWeb", "ENT_WEB"},
        {"LblNumero", "REF_NUMERO"},
        {"LblDate", "REF_DATE"},
        {"LblCodeClient", "REF_CODE_CLIENT"},
        {"LblReglementHeader", "REF_REGLEMENT"},
        {"LblEcheance", "REF_ECHEANCE"},
        {"LblBdcClient", "NUM_BDC_CLIENT"},
        {"LblReference", "REF_REFERENCE"},
        {"LblCommentaire", "REF_COMMENTAIRE"},
        {"LblArtCode", "COL_REFERENCE"},
        {"LblDesignation", "COL_DESIGNATION"},
        {"LblQte", "COL_QTE_HR"},
        {"LblPU", "COL_PU"},
        {"LblTotalBrutlig", "COL_TOTBRUT"},
        {"LblRemiseLig", "COL_REMISE"},
        {"LblMontantNet", "COL_MONTANT"},
        {"LblRecap", "TITRE_RECAPITULATIF"},
        {"LblMontantTTC", "RECAP_TOTAL"},
        {"LblFraisDoss", "RECAP_FDD"},
        {"LblFraisPort", "RECAP_FDP"},
        {"LblTaxeSejour", "RECAP_TS"},
        {"LblRemise", "RECAP_REMISE"},
        {"LblRemiseFid", "RECAP_REMISE_FID"},
        {"LblTotalBrut", "RECAP_TOT_NET"},
        {"LblReglement", "RECAP_RGLT_ACPT"},
        {"LblAvoir", "RECAP_AVOIR"},
        {"QrTVANonApplic", "ML_TVA_NON_APPLIC"},
        {"LblArt2013", "ML_40E"},
    };
    for (const auto& [nom, colonne] : kLibelles)
        ecrireTraduit(nom, colonne);

    // The texts the fill picks from.
    const bool ae2 = classe_ == ClasseEdition::AE2 || classe_ == ClasseEdition::AE2_IMPPDF;
    FLibAcompteVerse = tr("RECAP_ACOMPTE_VERSE", QStringLiteral("Acompte versé"));
    FLibAcompteDemande = tr("RECAP_ACOMPTE_DEMANDE", QStringLiteral("Acompte demandé"));
    FLibRegleeLe = tr("REGLEE_LE", QStringLiteral("Réglée le"));
    FLibAReception = tr("MOD_A_RECEPTION", QStringLiteral("A réception"));
    FLibSolde = tr("RECAP_SOLDE", QStringLiteral("Solde"));
    FLibNetAPayer = tr("RECAP_NETAPAYER", QStringLiteral("Net à payer"));
    FLibDateLivraison = tr("DATE_LIVRAISON", QStringLiteral("Date de livraison"));
    FLibDateValidite = tr("DATE_VALIDITE", QStringLiteral("Date de validité"));
    FLibTotalNetTaxes = tr("RECAP_TOT_NET", QStringLiteral("Total net de taxes"));
    FLibDateCachet =
        tr("ML_DATE_CACHET", QStringLiteral("Date, cachet et signature précédés de \"Bon pour accord\""));
    FLibCachet = tr("ML_CACHET", QStringLiteral("Date et signature précédées de \"Bon pour accord\""));
    FLibRemise = tr("RECAP_REMISE", QStringLiteral("Remise"));
    FLibRemiseFid = tr("RECAP_REMISE_FID", QStringLiteral("Remise Fidélité"));
    FLibModalites =
        tr("MOD_MODALITES", t == QLatin1String("FA") ? QStringLiteral("Modalités et conditions de règlement")
                                                     : QStringLiteral("Modalités"));
    FLibDateEcheance = tr("MOD_DATEPAI", QStringLiteral("Date d'échéance"));
    FLibEcheance = tr("REF_ECHEANCE", QStringLiteral("Echéance"));
    FLibNumContrat = tr("NUM_CONTRAT", classe_ == ClasseEdition::AE3 || classe_ == ClasseEdition::AE3_IMPPDF
                                           ? QStringLiteral("Numéro contrat")
                                           : QStringLiteral("Numéro de contrat"));
    FLibCouvGeo = tr("COUV_GEO", QStringLiteral("Couverture géographique"));
    FLibQteHr = tr("COL_QTE_HR", QStringLiteral("Qté / Hr."));
    FLibQuantite = tr("QUANTITE", QStringLiteral("Quantité"));
    FLibMentionRemise = tr("MENTION_REMISE", QStringLiteral("Total avec remise %S1 soit (%S2)"));
    FLibDebutContrat = tr("DATE_DEBUT_CONTRAT",
                          ae2 ? QStringLiteral("Début de période ") : QStringLiteral("Début du contrat "));
    FLibFinContrat =
        tr("DATE_FIN_CONTRAT", ae2 ? QStringLiteral("Fin de période ") : QStringLiteral("Fin du contrat"));
    FLibContrat = tr("NOM_CONTRAT", QStringLiteral("Contrat N°"));
    FLibDevis = tr("NOM_DEVIS", QStringLiteral("Devis"));
    FLibBdc = tr("NOM_BDC", QStringLiteral("Bon de commande"));
    if (biensServices()) {
        FLibSsTotBiens = tr("SS_TOT_BIENS", QStringLiteral("Sous-Total produits"));
        FLibSsTotServices = tr("SS_TOT_SERVICES", QStringLiteral("Sous-Total prestations de services"));
        FLibHeaderBiens = tr("HEADER_BIENS", QStringLiteral("Produits"));
        FLibHeaderServices = tr("HEADER_SERVICES", QStringLiteral("Services"));
    }

    // 4. Registration texts.
    FMentionRcs =
        MentionRegistre(QStringLiteral("RCS "), teTexte(langue, "ML_RCS"), traduit, ParamEnt->NumRcs());
    FMentionRm = MentionRegistre(QStringLiteral("RM "), teTexte(langue, "ML_RM"), traduit, ParamEnt->NumRm());
    FAvecRcsRm = !ParamEnt->NumRcs().isEmpty() || !ParamEnt->NumRm().isEmpty();

    // 5. Heights of the footer text: the language's, the entity's or the company's.
    const TDataSet* hauteurs = &prefixe;
    if (traduit) {
        hauteurs = &langue;
    } else if (ParamEntite && ParamEntite->Existe()) {
        TSQuery& e = central_->Requete(QStringLiteral("QrEntite"));
        e.Close();
        e.ParamByName(QStringLiteral("ENTITE_RAISOC")).SetAsString(ParamEntite->EntiteRaisoc());
        e.Open();
        hauteurs = &e;
    }
    FHauteurPiedFact = teEntier(*hauteurs, "DOC_HEIGHT_FACT");
    FHauteurPiedDevis = teEntier(*hauteurs, "DOC_HEIGHT_DEVIS");
    FHauteurPiedBdc = teEntier(*hauteurs, "DOC_HEIGHT_BDC");

    // 6. Edition date, page caption, address headings.
    const QString aujourdhui = core::formatDate(QStringLiteral("dd/mm/yyyy"), Clock::today());
    ecrire("LblEdite", traduit ? teTexte(langue, "EDITE_LE") + QStringLiteral(" ") + aujourdhui
                               : QStringLiteral("Edité le ") + aujourdhui);
    ecrire("LblPage", tr("PAGE", QStringLiteral("Page ")));
    const QString siege = tr("ADR_SIEGE", QStringLiteral("Adresse Siège"));
    const QString facturation = tr("ADR_FACTURATION", QStringLiteral("Adresse facturation"));
    ecrire("LblEntAdrSiege", siege);
    ecrire("LblAdresseSiege", siege);
    ecrire("LblEntAdr_Fact", facturation);
    ecrire("LblAdrPrincipale", facturation);

    // 7. The registration mention; pre-printed paper may leave a register out of the print layouts.
    const bool preImprime = impression() && ParamEdt->PreImprime();
    FMentionRcsRm =
        MentionRcsRm(teTexte(entreprise, "ENT_RCS"), teTexte(entreprise, "ENT_RM"), FMentionRcs, FMentionRm,
                     !preImprime || ParamEdt->InscritRcs(), !preImprime || ParamEdt->InscritRm());
}
