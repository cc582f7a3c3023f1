// The in-memory lines of the document (CdsLigFactAff) and the interventions of its
// personal-services lines (CdsInterventions): defaults, article, tariff, price, quantity and
// discount rules, the line amounts, the checks before a line is posted, and the running totals.
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"
#include "settings/core/TEntreprise.h"
#include "settings/core/TParamGeneraux.h"

#include <algorithm>

using namespace FacturesInterne;

namespace {

// "En appliquant une remise …": the discount amount of a line above its gross amount.
QString texteRemiseNegative(double remise, double brut, bool gras) {
    // The pattern carries no currency sign, so the euro sign is added in the sentence. The bold
    // ending goes to the refusal built by ControleLigne, the plain one to the message box shown
    // while the discount type is validated.
    const QString format = QStringLiteral("### ##0.00");
    return u("En appliquant une remise d'un montant de ") + core::formatFloat(format, remise) +
           u("€ pour un montant brut H.T. de ") + core::formatFloat(format, brut) +
           u("€, le montant de la ligne de facture serait négatif. ") +
           (gras ? u("<B>Opération impossible</B>") : u("Opération impossible"));
}

// The type of article a new line takes from the company's activity: goods, services, or the
// user's choice for a mixed activity; nothing for an unknown activity.
std::optional<QString> typeArticleActivite(int activite) {
    // A code appears in one list at most, so the order of the three tests below doesn't matter.
    // For example 45 is goods, 46 mixed and 47 services.
    static const int biens[] = {0, 5, 10, 15, 20, 30, 45, 55, 65};
    static const int mixtes[] = {1, 2, 6, 11, 12, 16, 21, 22, 31, 32, 46, 56, 66};
    static const int services[] = {3, 4, 7, 13, 14, 17, 23, 24, 33, 34, 47, 57, 67};
    const auto dans = [activite](const auto& liste) {
        return std::find(std::begin(liste), std::end(liste), activite) != std::end(liste);
    };
    if (dans(biens))
        return QStringLiteral("Biens");
    // An empty text is not the same answer as nullopt: the new line gets TYPE_ART written empty,
    // and ControleLigne refuses it in the line dialogue until a type is chosen.
    if (dans(mixtes))
        return QString();
    if (dans(services))
        return QStringLiteral("Services");
    return std::nullopt;
}

// Gross amount before any discount, left unrounded. It is the ceiling for a discount given as an
// amount.
double brutLigne(const TDataSet& l) {
    return reel(l, "ARt_QTE") * reel(l, "ART_PU");
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The running totals, from the line set as it stands (the line being typed included)

double TMdFactures::MntFactHT() const {
    // A dataset that is missing or closed counts as a total of 0, so the totals can be asked for
    // before the lines are loaded.
    auto* cds = qobject_cast<TClientDataSet*>(composants_.value(QStringLiteral("CdsLigFactAff")));
    if (!cds || !cds->Active())
        return 0;
    // Rows are read by index instead of being scrolled through: moving the cursor would fire
    // AfterScroll, and with it MajTotalLignes, for each line.
    const TField& pu = cds->FieldByName(QStringLiteral("ART_PU"));
    const TField& qte = cds->FieldByName(QStringLiteral("ARt_QTE"));
    const TField& type = cds->FieldByName(QStringLiteral("DF_TYPE_REMISE"));
    const TField& remise = cds->FieldByName(QStringLiteral("DF_REMISE"));
    double total = 0;
    for (int i = 0; i < cds->DisplayRowCount(); ++i)
        total +=
            MontantLigneNet(cds->DisplayValue(i, pu).toDouble(), cds->DisplayValue(i, qte).toDouble(),
                            cds->DisplayValue(i, type).toString(), cds->DisplayValue(i, remise).toDouble());
    return SommeMontants(total);
}

// Adds up MNT_EP as it stands. That field already holds the article's amount multiplied by the
// line's quantity, so the quantity must not be applied again here.
double TMdFactures::TotalEcoPart() const {
    auto* cds = qobject_cast<TClientDataSet*>(composants_.value(QStringLiteral("CdsLigFactAff")));
    if (!cds || !cds->Active())
        return 0;
    const TField& ep = cds->FieldByName(QStringLiteral("MNT_EP"));
    double total = 0;
    for (int i = 0; i < cds->DisplayRowCount(); ++i)
        total += cds->DisplayValue(i, ep).toDouble();
    return SommeMontants(total);
}

// ---------------------------------------------------------------------------------------------
// Rules of the line set

void TMdFactures::brancherLignes(TClientDataSet& cds) {
    const std::pair<const char*, const char*> libelles[] = {{"ARt_QTE", "Quantité"},
                                                            {"ART_PU", "Prix unitaire"},
                                                            {"DF_REMISE", "Remise"},
                                                            {"DF_TYPE_REMISE", "Type de remise"},
                                                            {"TYPE_ART", "Type article"}};
    for (const auto& [champ, libelle] : libelles)
        cds.FieldByName(QString::fromLatin1(champ)).SetDisplayLabel(u(libelle));
    for (const char* champ : {"DF_MNT_LIG", "DF_MNT_REMISE", "DF_MNT_LIG_TTC", "DF_MNT_HT_REMISE", "MNT_EP"})
        cds.FieldByName(QString::fromLatin1(champ)).SetDisplayFormat(u(kFormatMontant));

    // The handlers capture this object, so it has to outlive the dataset or the handlers must be
    // removed first.
    cds.OnNewRecord = [this](TDataSet& ds) { CdsLigFactAffNewRecord(ds); };
    cds.BeforePost = [this](TDataSet& ds) { CdsLigFactAffBeforePost(ds); };
    cds.OnCalcFields = [this](TDataSet& ds) { CdsLigFactAffCalcFields(ds); };
    // AfterEdit and AfterPost below take a copy of this handler, so it has to be assigned before
    // them. AfterCancel copies AfterScroll in the same way.
    cds.AfterInsert = [this](TDataSet&) { mettreDocumentEnSaisie(); };
    cds.AfterEdit = cds.AfterInsert;
    cds.AfterPost = cds.AfterInsert;
    cds.AfterScroll = [this](TDataSet&) { MajTotalLignes(); };
    cds.AfterCancel = cds.AfterScroll;
    // The totals follow the line set at once; a quote's or an order's deposit follows them.
    cds.AfterDelete = [this](TDataSet&) {
        // A deletion doesn't go through BeforePost, where the totals and the deposit are refreshed
        // for a posted line, so the same refresh is done here.
        mettreDocumentEnSaisie();
        if (contexte_.Editeur) {
            contexte_.Editeur->AfficherTotaux();
            acompteAutomatique();
        }
        MajTotalLignes();
    };

    // An unknown article code is refused before it reaches the line; an empty code is accepted,
    // for a line without an article. On success QrArticle stays open on the article, and
    // articleChange uses it without running the query again.
    cds.FieldByName(QStringLiteral("ART_CODE")).OnValidate = [this](TField& f) {
        if (Vierge(f.AsString()))
            return;
        TSQuery& article = Requete(QStringLiteral("QrArticle"));
        article.Close();
        article.ParamByName(QStringLiteral("ART_CODE")).SetAsString(f.AsString());
        article.Open();
        if (article.IsEmpty()) {
            MessageDlgErreur(u("Cette référence n'existe dans la liste des articles/prestations"));
            // The user has already seen the message; the exception is there to stop the
            // assignment, so that OnChange doesn't run with an unknown code.
            throw EAbort();
        }
    };
    cds.FieldByName(QStringLiteral("ART_CODE")).OnChange = [this](TField& f) { articleChange(f); };
    cds.FieldByName(QStringLiteral("TAR_ID")).OnChange = [this](TField& f) { tarifChange(f); };
    // Price and quantity share one rule. The flag tells it whether the quantity changed, in which
    // case the eco-part and the interventions follow too.
    cds.FieldByName(QStringLiteral("ART_PU")).OnChange = [this](TField& f) {
        prixOuQuantiteChange(f, false);
    };
    cds.FieldByName(QStringLiteral("ARt_QTE")).OnChange = [this](TField& f) {
        prixOuQuantiteChange(f, true);
    };

    TField& typeRemise = cds.FieldByName(QStringLiteral("DF_TYPE_REMISE"));
    // The field stores A, M or P and shows a label; another value shows as empty. The labels must
    // stay identical to those OnSetText compares with, or a choice made in the list would no
    // longer be stored.
    typeRemise.OnGetText = [](TField& f, QString& t, bool) {
        const QString v = f.AsString();
        t = v == QLatin1String("A")   ? u("Aucune")
            : v == QLatin1String("M") ? u("En €uros")
            : v == QLatin1String("P") ? u("En %")
                                      : QString();
    };
    // A text that is none of the three labels leaves the stored code as it was.
    typeRemise.OnSetText = [](TField& f, const QString& t) {
        if (t == u("Aucune"))
            f.SetAsString(QStringLiteral("A"));
        else if (t == u("En €uros"))
            f.SetAsString(QStringLiteral("M"));
        else if (t == u("En %"))
            f.SetAsString(QStringLiteral("P"));
    };
    // Just the amount type is tested, and strictly: at 3 x 20.00 a discount of 60.00 passes and
    // brings the line to zero, while 60.01 is refused. ControleLigne repeats the test when the
    // line is posted, because price, quantity or discount may change after the type.
    typeRemise.OnValidate = [](TField& f) {
        const TDataSet& l = f.DataSet();
        if (f.AsString() == QLatin1String("M") && reel(l, "DF_REMISE") > brutLigne(l)) {
            MessageDlgErreur(texteRemiseNegative(reel(l, "DF_REMISE"), brutLigne(l), false));
            throw EAbort();
        }
    };
    typeRemise.OnChange = [this](TField& f) { typeRemiseLigneChange(f); };
}

// Fills a new line with its defaults while the field events are detached. Otherwise writing the
// quantity, the price or the discount type would run the change rules on a half-filled row and put
// the document in edit from here. As no rule runs, computed fields such as DF_MNT_LIG and MNT_EP
// need their own starting value.
void TMdFactures::CdsLigFactAffNewRecord(TDataSet& ds) {
    THandlerGuard garde;
    for (TField* f : ds.Fields())
        garde.DetachFieldEvents(*f);
    TDataSet& doc = TblFactures();
    ecrire(ds, "DF_NUM", texte(doc, "DF_NUM"));
    ecrire(ds, "DF_TYPE", texte(doc, "DF_TYPE"));
    const int rang = ds.RecordCount() + 1;
    ecrire(ds, "DF_LIG", rang);
    ecrire(ds, "DF_NB_LIG", rang);
    for (const char* c : {"ART_CODE", "CODE_NATURE", "CODE_ACTIVITE", "ART_LIEN_WEB", "CODE_EP"})
        ecrire(ds, c, QString());
    ecrire(ds, "TAR_ID", 0);
    ecrire(ds, "ARt_QTE", 1.0);
    for (const char* c : {"ART_PU", "DF_MNT_LIG", "DF_REMISE", "ART_PRIX_FORFAIT", "MNT_EP"})
        ecrire(ds, c, 0.0);
    ecrire(ds, "DF_TYPE_TVA", QStringLiteral("0"));
    ecrire(ds, "DF_TYPE_REMISE", QStringLiteral("A"));
    for (const char* c : {"SERV_PERS", "MNT_A_ZERO", "APPLIQUER_FORFAIT"})
        ecrire(ds, c, QStringLiteral("F"));
    ecrire(ds, "SP_TYPE_FACTURATION",
           ParamEnt->SpFacturationMens() ? QStringLiteral("M") : QStringLiteral("D"));
    // The automatic description of the article of the stored line under the cursor.
    QString description;
    TSQuery& stockees = TblLigDF();
    // With no stored line, or one without an article, the description stays empty, which vrai()
    // reads as false. Choosing an article later replaces it with that article's own T or F.
    if (stockees.Active() && !stockees.IsEmpty() && !Vierge(texte(stockees, "ART_CODE"))) {
        TSQuery& art = Requete(QStringLiteral("QrArticles"));
        art.Close();
        art.ParamByName(QStringLiteral("ART_CODE")).SetAsString(texte(stockees, "ART_CODE"));
        art.Open();
        if (!art.IsEmpty())
            description = texte(art, "SP_DESCRIPTION_SAP");
        art.Close();
    }
    ecrire(ds, "DESCRIPTION_SAP", description);
    // For an unknown activity the field is not written at all; for a mixed one it is written
    // empty.
    if (const auto typeArt = typeArticleActivite(ParamEnt->Activite()))
        ecrire(ds, "TYPE_ART", *typeArt);
}

// Derives the display fields of a line: the short label of its nature code, the net amount, the
// discount amount and DF_MNT_LIG_TTC. With a gross of 30.00 and a net of 27.00, the discount is
// 3.00 and DF_MNT_LIG_TTC 27.00. No tax rate enters this calculation, whatever the field's name
// suggests.
void TMdFactures::CdsLigFactAffCalcFields(TDataSet& ds) {
    const QString nature = texte(ds, "CODE_NATURE");
    QString libelle;
    if (!Vierge(nature)) {
        // The label depends on the nature and the activity codes together, so both are bound. A
        // line without a nature code skips the query and gets an empty label.
        TSQuery& q = Requete(QStringLiteral("QrSAPLibCodeNature"));
        q.Close();
        q.ParamByName(QStringLiteral("CODE_NATURE")).SetAsString(nature);
        q.ParamByName(QStringLiteral("CODE_ACTIVITE")).SetAsString(texte(ds, "CODE_ACTIVITE"));
        q.Open();
        if (!q.IsEmpty())
            libelle = texte(q, "NATURE_PRESTATION_LIB_COURT");
        q.Close();
    }
    ecrire(ds, "LIB_CODE_NATURE", libelle);
    const TypeRemise type = LireTypeRemise(texte(ds, "DF_TYPE_REMISE"));
    const double ligne = reel(ds, "DF_MNT_LIG");
    double remise = 0;
    // With an unrecognised discount type the net and discount fields are not written, and
    // DF_MNT_LIG_TTC falls back to the gross amount because the discount stays 0.
    if (type != TypeRemise::Autre) {
        const double net =
            MontantLigneNet(reel(ds, "ART_PU"), reel(ds, "ARt_QTE"), type, reel(ds, "DF_REMISE"));
        // Without a discount the amount is set to 0 instead of being subtracted, so a gross that
        // differs from the net, by a rounding for instance, can't appear as a discount.
        remise = type == TypeRemise::Aucune ? 0 : arrondi(ligne - net, 2);
        ecrire(ds, "DF_MNT_HT_REMISE", net);
        ecrire(ds, "DF_MNT_REMISE", remise);
    }
    ecrire(ds, "DF_MNT_LIG_TTC", arrondi(ligne - remise, 2));
}

// The dialogue pointer itself is the state: a line is open for as long as the context holds one.
bool TMdFactures::ligneOuverte() const {
    return contexte_.SaisieLigne != nullptr;
}

// Copies the chosen article into the line: designation, tariff and price, eco-part, units, then
// the personal-services data and the interventions. The order matters, since later steps overwrite
// or read what earlier ones wrote. An empty or unknown code leaves the line untouched. The
// dialogue is optional throughout, so the rule also works on lines filled without it.
void TMdFactures::articleChange(TField& f) {
    TDataSet& ligne = f.DataSet();
    if (Vierge(f.AsString()))
        return;
    TSQuery& article = Requete(QStringLiteral("QrArticle"));
    // OnValidate normally leaves the query open on this article. It is run again when it is closed
    // or stands on another code, for instance when the events were fired without validation.
    if (!article.Active() || texte(article, "ART_CODE") != f.AsString()) {
        article.Close();
        article.ParamByName(QStringLiteral("ART_CODE")).SetAsString(f.AsString());
        article.Open();
    }
    if (article.IsEmpty())
        return;
    ISaisieLigne* dialogue = contexte_.SaisieLigne;
    if (entier(ligne, "TAR_ID") > 0 && dialogue)
        dialogue->ActiverTarif(false);
    const QString designation = texte(article, "ART_DESIGNATION");
    ecrire(ligne, "ART_DESIGNATION", designation);
    ecrire(ligne, "ART_DESIGNATION_TXT", TexteRiche().TexteBrut(designation));

    // The tariff: the only one, else the default one (its price and flat price; the article's
    // data follows in either case).
    TSQuery& tarifs = Requete(QStringLiteral("QrArtTarif"));
    // Reopened for the new article before TAR_ID is touched: tarifChange looks up its tariff in
    // this same query.
    tarifs.Close();
    tarifs.ParamByName(QStringLiteral("ART_CODE")).SetAsString(f.AsString());
    tarifs.Open();
    if (dialogue)
        dialogue->ActiverTarif(true);
    bool zero = false;
    // No tariff clears the tariff fields; a single one is applied whether or not it is marked as
    // default; among several, the default one is taken. With several and no default, nothing is
    // written here and the line keeps its tariff and price. Writing TAR_ID 0 fires tarifChange,
    // which finds no matching row and stops.
    if (tarifs.RecordCount() <= 1) {
        if (tarifs.IsEmpty()) {
            ecrire(ligne, "TAR_ID", 0);
            ecrire(ligne, "APPLIQUER_FORFAIT", QString());
            ecrire(ligne, "ART_PRIX_FORFAIT", 0.0);
        } else {
            prixTarif(ligne, tarifs);
            zero = vrai(tarifs, "MNT_A_ZERO");
        }
    } else if (tarifs.Locate(QStringLiteral("ART_TAR_DEFAUT"), QStringLiteral("T"))) {
        prixTarif(ligne, tarifs);
        zero = vrai(tarifs, "MNT_A_ZERO");
    }

    ecrire(ligne, "TYPE_ART", texte(article, "TYPE_ART"));
    ecrire(ligne, "CODE_EP", texte(article, "ECO_PART"));
    // Eco-part for the whole line: 0.13 per unit with a quantity of 12 gives 1.56.
    // prixOuQuantiteChange computes it again when the quantity changes.
    ecrire(ligne, "MNT_EP", arrondi(reel(article, "MONTANT") * reel(ligne, "ARt_QTE"), 2));
    ecrire(ligne, "ART_UNITE", texte(article, "UNITE"));
    ecrire(ligne, "ART_LIBCOURT", texte(article, "ART_LIBCOURT"));
    ecrire(ligne, "CODE_NATURE", texte(article, "SAP_CODE_NATURE"));
    ecrire(ligne, "CODE_ACTIVITE", texte(article, "SAP_CODE_ACTIVITE"));

    // A zero-amount tariff overrides the price prixTarif has just written, so this must come after
    // it. Setting the price recomputes DF_MNT_LIG, and setting the type to A clears the discount
    // through typeRemiseLigneChange. The MNT_A_ZERO flag is also what lets ControleLigne accept
    // the line without a price.
    if (zero) {
        ecrire(ligne, "MNT_A_ZERO", QStringLiteral("T"));
        ecrire(ligne, "ART_PU", 0.0);
        ecrire(ligne, "DF_TYPE_REMISE", QStringLiteral("A"));
        if (dialogue)
            dialogue->ActiverPrix(false, false, false);
    } else {
        ecrire(ligne, "MNT_A_ZERO", QStringLiteral("F"));
        // The last argument is true just when the line has a discount type other than A.
        if (dialogue)
            dialogue->ActiverPrix(true, true, texte(ligne, "DF_TYPE_REMISE") != QLatin1String("A"));
    }
    ecrire(ligne, "ART_LIEN_WEB", texte(article, "ART_LIEN_WEB"));
    if (dialogue)
        dialogue->ActualiserDesignation();

    // For a personal service, UNIT_J_H replaces the unit copied above: below 2 it becomes HR, at 2
    // FORFAIT, and above 2 the article's own unit stays. For other articles the nature and
    // activity codes copied above are emptied again, so this block has to follow those copies.
    const bool servicesPersonne = vrai(article, "SERV_PERS");
    if (servicesPersonne) {
        ecrire(ligne, "SERV_PERS", QStringLiteral("T"));
        ecrire(ligne, "SAP_API_TIERS", texte(article, "SAP_API_TIERS"));
        const int unite = entier(article, "UNIT_J_H");
        if (unite < 2)
            ecrire(ligne, "ART_UNITE", QStringLiteral("HR"));
        else if (unite == 2)
            ecrire(ligne, "ART_UNITE", QStringLiteral("FORFAIT"));
        // The billing mode has to be in the line before CreerInterventionLigne runs, which reads
        // it to decide whether the intervention gets dates.
        const bool mensuel = ParamEnt->SpFacturationMens();
        ecrire(ligne, "SP_TYPE_FACTURATION", mensuel ? QStringLiteral("M") : QStringLiteral("D"));
        if (dialogue)
            dialogue->MontrerPeriode(mensuel);
        ecrire(ligne, "DESCRIPTION_SAP", flag(vrai(article, "SP_DESCRIPTION_SAP")));
    } else {
        ecrire(ligne, "SERV_PERS", QStringLiteral("F"));
        ecrire(ligne, "CODE_NATURE", QString());
        ecrire(ligne, "CODE_ACTIVITE", QString());
        ecrire(ligne, "SAP_API_TIERS", QStringLiteral("F"));
        ecrire(ligne, "DESCRIPTION_SAP", QStringLiteral("F"));
    }
    // Interventions are created or removed for these four document types; for another type they
    // are left alone, and the dialogue's page doesn't change.
    const QString t = texte(ligne, "DF_TYPE");
    if (t == QLatin1String("FA") || t == QLatin1String("DV") || t == QLatin1String("BC") ||
        t == QLatin1String("AV")) {
        if (servicesPersonne)
            CreerInterventionLigne(texte(article, "INT_CODE"), entier(article, "UNIT_J_H"));
        else
            SupprimerInterventionsLigne();
        if (dialogue)
            dialogue->MontrerPageServicesPersonne(servicesPersonne);
    }
}

// Applies one tariff row to the line. The unit price is rounded to 3 or 2 decimals by the general
// setting, so 12.3456 becomes 12.346 or 12.35. The ART_PU handler is still attached, so writing
// the price also recomputes the gross amount. The inner block keeps the TAR_ID handler detached
// for that single assignment.
void TMdFactures::prixTarif(TDataSet& ligne, TDataSet& tarif) {
    const int decimales = ParamGene->Get3Dec() ? 3 : 2;
    ecrire(ligne, "ART_PU", arrondi(reel(tarif, "ART_PRIX_BRUT"), decimales));
    {
        // The tariff chosen here: its own rule would read the price again.
        THandlerGuard garde;
        garde.DetachFieldEvents(ligne.FieldByName(QStringLiteral("TAR_ID")));
        ecrire(ligne, "TAR_ID", entier(tarif, "ART_TAR_ID"));
    }
    ecrire(ligne, "APPLIQUER_FORFAIT", texte(tarif, "APPLIQUER_FORFAIT"));
    ecrire(ligne, "ART_PRIX_FORFAIT", reel(tarif, "ART_PRIX_FORFAIT"));
}

// Applies the tariff picked in the line. The query is reopened when it is closed or bound to
// another article, as happens after moving to another line. An id that isn't among the article's
// tariffs, such as 0, leaves the price as it is.
void TMdFactures::tarifChange(TField& f) {
    TDataSet& ligne = f.DataSet();
    TSQuery& tarifs = Requete(QStringLiteral("QrArtTarif"));
    if (!tarifs.Active() ||
        tarifs.ParamByName(QStringLiteral("ART_CODE")).AsString() != texte(ligne, "ART_CODE")) {
        tarifs.Close();
        tarifs.ParamByName(QStringLiteral("ART_CODE")).SetAsString(texte(ligne, "ART_CODE"));
        tarifs.Open();
    }
    if (tarifs.Locate(QStringLiteral("ART_TAR_ID"), f.AsInteger()))
        prixTarif(ligne, tarifs);
}

// Recomputes the gross amount after a change of price or quantity. A new price stops there; a new
// quantity goes on to the eco-part and, for personal services, to the interventions.
void TMdFactures::prixOuQuantiteChange(TField& f, bool quantite) {
    TDataSet& ligne = f.DataSet();
    ecrire(ligne, "DF_MNT_LIG", MontantLigneBrut(reel(ligne, "ART_PU"), reel(ligne, "ARt_QTE")));
    if (!quantite)
        return;
    // Without an article there is no unit eco-part to multiply, so MNT_EP keeps its value.
    if (!Vierge(texte(ligne, "ART_CODE"))) {
        TSQuery& article = Requete(QStringLiteral("QrArticle"));
        article.Close();
        article.ParamByName(QStringLiteral("ART_CODE")).SetAsString(texte(ligne, "ART_CODE"));
        article.Open();
        if (!article.IsEmpty())
            ecrire(ligne, "MNT_EP", arrondi(reel(article, "MONTANT") * reel(ligne, "ARt_QTE"), 2));
    }
    // The automatic description needs the general setting, the line's own flag and a personal
    // service all at once. Monthly billing (M) rewrites the designation from the period and the
    // new quantity; the other mode (D) asks for the interventions in the dialogue, so it needs one
    // to be open.
    if (vrai(ligne, "SERV_PERS") && ParamEnt->SpDescriptionSap() && vrai(ligne, "DESCRIPTION_SAP")) {
        if (texte(ligne, "SP_TYPE_FACTURATION") == QLatin1String("M"))
            DetailPrestationsLigne();
        else if (texte(ligne, "SP_TYPE_FACTURATION") == QLatin1String("D") && contexte_.SaisieLigne)
            contexte_.SaisieLigne->SaisirInterventions();
    }
}

// Choosing no discount also clears the discount value, which would otherwise remain in the line
// unseen. The value is kept when switching between amount and percentage, so it is then read in
// the other unit: 10 € becomes 10 %.
void TMdFactures::typeRemiseLigneChange(TField& f) {
    TDataSet& ligne = f.DataSet();
    const TypeRemise type = LireTypeRemise(f.AsString());
    if (type == TypeRemise::Aucune && reel(ligne, "DF_REMISE") != 0)
        ecrire(ligne, "DF_REMISE", 0.0);
    // The dialogue's discount field is shown, hidden or relabelled just when both the dialogue and
    // the document editor are present.
    if (ISaisieLigne* dialogue = contexte_.SaisieLigne; dialogue && contexte_.Editeur) {
        if (type == TypeRemise::Pourcentage)
            dialogue->MontrerRemiseLigne(true, u("Pourcentage remise"));
        else if (type == TypeRemise::Montant)
            dialogue->MontrerRemiseLigne(true, u("Montant remise"));
        else if (type == TypeRemise::Aucune)
            dialogue->MontrerRemiseLigne(false, u("Montant remise"));
    }
    mettreDocumentEnSaisie();
}

// Returns the first refusal met, with the name of the control concerned, or nullopt when the line
// may be posted. Without the line dialogue nothing is checked, so lines posted by the program pass
// through.
Controle TMdFactures::ControleLigne() {
    ISaisieLigne* dialogue = contexte_.SaisieLigne;
    if (!dialogue)
        return std::nullopt;
    TDataSet& l = CdsLigFactAff();
    const QString code = texte(l, "ART_CODE");
    if (!Vierge(code)) {
        // QrArticles is used here so that QrArticle, which the change rules share, is not moved by
        // a check. It is closed before the refusal is returned.
        TSQuery& art = Requete(QStringLiteral("QrArticles"));
        art.Close();
        art.ParamByName(QStringLiteral("ART_CODE")).SetAsString(code);
        art.Open();
        const bool inconnu = art.IsEmpty();
        art.Close();
        if (inconnu)
            return Refus(u("Cet Article n'existe pas"), {}, kEdArtCode);
    }
    // Quantity and price have a control of their own on the personal-services page, so a refusal
    // has to name the one the user sees. For the article type no control is named on that page.
    const bool pageSP = dialogue->PageServicesPersonne();
    if (Vierge(texte(l, "TYPE_ART")))
        return Refus(u("Le champ <B>\"type article\"</B> est obligatoire"), {},
                     pageSP ? QString() : kEdTypeArt);
    if (texte(l, "ART_DESIGNATION").isEmpty())
        return Refus(u("Le champ <B>\"Désignation\"</B> est obligatoire"), {}, kEdDesignation);
    if (Controle c =
            ChampNumRequis(l.FieldByName(QStringLiteral("ARt_QTE")), {}, pageSP ? kEdArtQteSP : kEdArtQte))
        return c;
    // A price is not required for a document of type AV, nor for a line whose tariff sets its
    // amount to zero.
    if (texte(l, "DF_TYPE") != QLatin1String("AV") && !vrai(l, "MNT_A_ZERO"))
        if (Controle c =
                ChampNumRequis(l.FieldByName(QStringLiteral("ART_PU")), {}, pageSP ? kEdArtPUSP : kEdArtPU))
            return c;
    // Same ceiling as in the validation of the discount type, tested again on the final price,
    // quantity and discount.
    if (texte(l, "DF_TYPE_REMISE") == QLatin1String("M") && reel(l, "DF_REMISE") > brutLigne(l))
        return Refus(texteRemiseNegative(reel(l, "DF_REMISE"), brutLigne(l), true), {}, kEdRemiseLigne);
    return std::nullopt;
}

// Last step before a line is stored. The checks come first, so that a refused line changes neither
// the totals nor its own fields.
void TMdFactures::CdsLigFactAffBeforePost(TDataSet& ds) {
    if (const Controle echec = ControleLigne()) {
        // The dialogue can't be null here: ControleLigne gives a refusal only when there is one.
        montrer(*echec, contexte_.SaisieLigne);
        throw EAbort();
    }
    // The totals are read from the line set including the line being typed, so they are already
    // right before the post, and AfterPost has no need to refresh them.
    if (contexte_.Editeur) {
        contexte_.Editeur->AfficherTotaux();
        acompteAutomatique();
    }
    MajTotalLignes();
    // The grid and the lists show the designation's plain twin: it follows the rich text,
    // whoever wrote it.
    ecrire(ds, "ART_DESIGNATION_TXT", TexteRiche().TexteBrut(texte(ds, "ART_DESIGNATION")));
    // Each stored memo is written back as its own text; memos that are not data fields, such as
    // calculated ones, are left out.
    for (TField* f : ds.Fields())
        if (f->DataType() == TFieldType::ftMemo && f->FieldKind() == TFieldKind::fkData)
            f->SetAsString(f->AsString());
}

// Adds nothing up itself: it tells the editor that the lines have changed, and does nothing when
// no editor is open.
void TMdFactures::MajTotalLignes() {
    if (contexte_.Editeur)
        contexte_.Editeur->EtatLignesChange();
}

// ---------------------------------------------------------------------------------------------
// Interventions

void TMdFactures::brancherInterventions(TClientDataSet& cds) {
    cds.FieldByName(QStringLiteral("INT_CODE")).SetDisplayLabel(u("Intervenant"));
    cds.FieldByName(QStringLiteral("DATE_PRESTA")).SetDisplayLabel(u("Date prestation"));
    TField& duree = cds.FieldByName(QStringLiteral("INT_DUREE"));
    duree.SetDisplayLabel(u("Durée prestation"));
    duree.SetDisplayFormat(QStringLiteral("##0.00;-##0.00;0.00"));
    // Ties a new intervention to the current line by copying its document number, type, line
    // number and article, the four values SupprimerInterventionsLigne later searches on. The
    // worker and the unit come from the article; when it isn't found the unit is -1, which
    // DetailPrestationsLigne treats like a duration because it is below 2.
    cds.OnNewRecord = [this](TDataSet& ds) {
        TDataSet& ligne = CdsLigFactAff();
        TSQuery& art = Requete(QStringLiteral("QrRechIntArticle"));
        art.Close();
        art.ParamByName(QStringLiteral("ART_CODE")).SetAsString(texte(ligne, "ART_CODE"));
        art.Open();
        ecrire(ds, "INT_CODE", art.IsEmpty() ? QString() : texte(art, "INT_CODE"));
        ecrire(ds, "UNIT_J_H", art.IsEmpty() ? -1 : entier(art, "UNIT_J_H"));
        art.Close();
        for (const char* c : {"DF_NUM", "DF_TYPE", "DF_LIG", "ART_CODE"})
            ecrire(ds, c, ligne.FieldByName(QString::fromLatin1(c)).Value());
        ds.FieldByName(QStringLiteral("DATE_PRESTA")).Clear();
        ds.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).Clear();
        ecrire(ds, "INT_DUREE", 0.0);
        ecrire(ds, "CLI_CODE", QString());
    };
    // Shared by the start and end dates. DetailPrestationsLigne writes nothing while either is
    // empty, so entering the first date has no effect and entering the second completes the text.
    const auto dates = [this](TField&) {
        const TDataSet& ligne = CdsLigFactAff();
        if (ParamEnt->SpDescriptionSap() && vrai(ligne, "DESCRIPTION_SAP") &&
            texte(ligne, "SP_TYPE_FACTURATION") == QLatin1String("M"))
            DetailPrestationsLigne();
    };
    cds.FieldByName(QStringLiteral("DATE_PRESTA")).OnChange = dates;
    cds.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).OnChange = dates;
}

// Deletes the interventions of the current line by narrowing the dataset to them and emptying what
// remains visible.
void TMdFactures::SupprimerInterventionsLigne() {
    TClientDataSet& interventions = CdsInterventions();
    const TDataSet& ligne = CdsLigFactAff();
    const QString num = texte(ligne, "DF_NUM"), type = texte(ligne, "DF_TYPE"),
                  art = texte(ligne, "ART_CODE");
    const int lig = entier(ligne, "DF_LIG");
    THandlerGuard garde;
    // The line's values are captured by copy, so the filter doesn't depend on the line dataset
    // while rows are deleted. Without this filter the loop below would delete the interventions of
    // the other lines as well.
    interventions.SetFilter([num, type, art, lig](TDataSet& ds) {
        return texte(ds, "DF_NUM") == num && texte(ds, "ART_CODE") == art && texte(ds, "DF_TYPE") == type &&
               entier(ds, "DF_LIG") == lig;
    });
    // The filter is removed by the guard, so it also goes away if a deletion throws; left in
    // place, it would hide the other lines' interventions.
    garde.AtExit([&interventions] { interventions.ClearFilter(); });
    while (!interventions.IsEmpty()) {
        interventions.First();
        interventions.Delete();
    }
}

// Replaces the current line's interventions with a single one. The line must already hold its
// article, quantity and billing mode, since they are read from it here.
void TMdFactures::CreerInterventionLigne(const QString& intervenant, int unite) {
    SupprimerInterventionsLigne();
    TClientDataSet& interventions = CdsInterventions();
    const TDataSet& ligne = CdsLigFactAff();
    // Append runs OnNewRecord, which sets defaults; the assignments that follow must come after it
    // to replace them.
    interventions.Append();
    ecrire(interventions, "CLI_CODE", texte(TblFactures(), "CLI_CODE"));
    for (const char* c : {"DF_NUM", "DF_TYPE", "DF_LIG", "ART_CODE"})
        ecrire(interventions, c, ligne.FieldByName(QString::fromLatin1(c)).Value());
    ecrire(interventions, "INT_CODE", intervenant);
    {
        // The date handlers are detached so that filling in the dates doesn't rewrite the
        // designation from an intervention that is still incomplete.
        THandlerGuard garde;
        garde.DetachFieldEvents(interventions.FieldByName(QStringLiteral("DATE_PRESTA")));
        garde.DetachFieldEvents(interventions.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")));
        // Unless billing is monthly, the service starts and ends on the document's date. A monthly
        // line leaves both dates empty, and its period is described once they have been entered.
        if (texte(ligne, "SP_TYPE_FACTURATION") != QLatin1String("M")) {
            const QVariant date = TblFactures().FieldByName(QStringLiteral("DF_DATE")).AsDate();
            ecrire(interventions, "DATE_PRESTA_DEBUT", date);
            ecrire(interventions, "DATE_PRESTA", date);
            ecrire(interventions, "FACTURATION_MENS", QStringLiteral("F"));
        } else {
            interventions.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).Clear();
            interventions.FieldByName(QStringLiteral("DATE_PRESTA")).Clear();
            ecrire(interventions, "FACTURATION_MENS", QStringLiteral("T"));
        }
    }
    ecrire(interventions, "UNIT_J_H", unite);
    // The intervention starts with the line's whole quantity as its duration.
    ecrire(interventions, "INT_DUREE", reel(ligne, "ARt_QTE"));
    interventions.Post();
}

// Writes the period and the duration or flat quantity under the designation of a monthly line. The
// text is rebuilt from the article's own designation each time, so a second call replaces the
// earlier paragraph instead of adding another; changes typed into the line's designation are not
// carried over. The dates come from the intervention under the cursor.
void TMdFactures::DetailPrestationsLigne() {
    ISaisieLigne* dialogue = contexte_.SaisieLigne;
    TClientDataSet& interventions = CdsInterventions();
    if (!dialogue || !interventions.Active() || interventions.IsEmpty())
        return;
    const TField& fin = interventions.FieldByName(QStringLiteral("DATE_PRESTA"));
    const TField& debut = interventions.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT"));
    // Both ends of the period are needed; with one missing the designation stays as it is.
    if (fin.IsNull() || debut.IsNull())
        return;
    const TDataSet& ligne = CdsLigFactAff();
    QString designation;
    TSQuery& art = Requete(QStringLiteral("QrArticles"));
    art.Close();
    art.ParamByName(QStringLiteral("ART_CODE")).SetAsString(texte(ligne, "ART_CODE"));
    art.Open();
    if (!art.IsEmpty())
        designation = texte(art, "ART_DESIGNATION");
    art.Close();
    const QString periode = u("Date : ") + debut.AsDate().toString(QStringLiteral("dd/MM/yyyy")) + u(" au ") +
                            fin.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
    const double quantite = reel(ligne, "ARt_QTE");
    // The quantity counts hours when UNIT_J_H is below 2 and is turned into whole seconds for
    // ConvIntHH: 1.5 becomes 5400. Otherwise it is shown as a flat quantity with two decimals.
    const QString detail =
        entier(interventions, "UNIT_J_H") < 2
            ? periode + u(" - Durée : ") + ConvIntHH(qint64(quantite * 3600))
            : periode + u(" - Forfait : ") + core::formatFloat(u(kFormatMontant), quantite);
    QString html = TexteRiche().EnHtml(designation);
    // The detail is plain text, so it is escaped before being placed inside HTML.
    const QString paragraphe = QStringLiteral("<p>") + detail.toHtmlEscaped() + QStringLiteral("</p>");
    // The paragraph has to go inside the document, before the last closing body tag in either
    // letter case. A fragment without that tag simply gets it at the end.
    const qsizetype fermeture = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (fermeture >= 0)
        html.insert(fermeture, paragraphe);
    else
        html += paragraphe;
    // The text is handed to the dialogue; this method doesn't write the line's designation field
    // itself.
    dialogue->EcrireDesignation(html);
}
