// The lines of a document loaded into the in-memory sets the editor works on.
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "platform/data/ClientDataSet.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"

#include <QHash>
#include <utility>

using namespace FacturesInterne;

void TMdFactures::ChargerLignesDocument() {
    const TDataSet& doc = TblFactures();
    ChargerLignesDocument(texte(doc, "DF_NUM"), texte(doc, "DF_TYPE"));
}

void TMdFactures::ChargerLignesDocument(const QString& num, const QString& t) {
    const auto ouvrir = [&](TSQuery& q) {
        q.Close();
        q.ParamByName(QStringLiteral("DF_NUM")).SetAsString(num);
        q.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(t);
        q.Open();
    };
    TSQuery& stockees = TblLigDF();
    ouvrir(stockees);
    TClientDataSet& interventions = CdsInterventions();
    TClientDataSet& lignes = CdsLigFactAff();
    interventions.EmptyDataSet();
    lignes.EmptyDataSet();

    // What the lines take from their articles, and the document's interventions, read once.
    QHash<QString, std::pair<QString, QString>> articles; // description, immediate advance
    TSQuery& qa = Requete(QStringLiteral("QrArticlesDocument"));
    ouvrir(qa);
    for (qa.First(); !qa.Eof(); qa.Next())
        articles.insert(texte(qa, "ART_CODE"), {texte(qa, "SP_DESCRIPTION_SAP"), texte(qa, "SAP_API_TIERS")});
    qa.Close();
    TSQuery& qi = Requete(QStringLiteral("QrInterventionsDocument"));
    ouvrir(qi);

    // Loaded as they are: no rule of a typed line runs on them.
    THandlerGuard garde;
    for (TClientDataSet* cds : {&lignes, &interventions}) {
        garde.Detach(cds->BeforePost);
        garde.Detach(cds->OnNewRecord);
        garde.Detach(cds->AfterScroll);
        garde.Detach(cds->AfterInsert);
        garde.Detach(cds->AfterEdit);
        garde.Detach(cds->AfterPost);
        for (TField* f : cds->Fields())
            garde.DetachFieldEvents(*f);
        garde.DisableControls(*cds);
    }
    const std::pair<const char*, const char*> copies[] = {
        {"DF_NUM", "DF_NUM"},
        {"DF_TYPE", "DF_TYPE"},
        {"DF_LIG", "DF_LIG"},
        {"ART_CODE", "ART_CODE"},
        {"ART_LIBCOURT", "ART_LIBCOURT"},
        {"TAR_ID", "TAR_ID"},
        {"ART_QTE", "ARt_QTE"},
        {"ART_PU", "ART_PU"},
        {"DF_MNT_LIG", "DF_MNT_LIG"},
        {"DF_REMISE", "DF_REMISE"},
        {"DF_TYPE_REMISE", "DF_TYPE_REMISE"},
        {"ART_DESIGNATION", "ART_DESIGNATION"},
        {"DF_NB_LIG", "DF_NB_LIG"},
        {"TYPE_ART", "TYPE_ART"},
        {"UNITE", "ART_UNITE"},
        {"CODE_EP", "CODE_EP"},
        {"MNT_EP", "MNT_EP"},
        {"SERV_PERS", "SERV_PERS"},
        {"CODE_NATURE", "CODE_NATURE"},
        {"CODE_ACTIVITE", "CODE_ACTIVITE"},
        {"SP_TYPE_FACT", "SP_TYPE_FACTURATION"},
        {"ART_LIEN_WEB", "ART_LIEN_WEB"},
        {"MNT_A_ZERO", "MNT_A_ZERO"},
        {"DF_SAUT_LG", "DF_SAUT_LIG"},
        {"DF_TYPE_TVA", "DF_TYPE_TVA"},
    };
    for (stockees.First(); !stockees.Eof(); stockees.Next()) {
        lignes.Append();
        for (const auto& [source, cible] : copies)
            ecrire(lignes, cible, stockees.FieldByName(QString::fromLatin1(source)).Value());
        // The plain twin, made from the designation itself.
        ecrire(lignes, "ART_DESIGNATION_TXT", TexteRiche().TexteBrut(texte(stockees, "ART_DESIGNATION")));
        const auto article = articles.constFind(texte(stockees, "ART_CODE"));
        ecrire(lignes, "DESCRIPTION_SAP", article == articles.constEnd() ? QString() : article->first);
        ecrire(lignes, "SAP_API_TIERS",
               article == articles.constEnd() ? QStringLiteral("F") : article->second);
        lignes.Post();
        if (!vrai(stockees, "SERV_PERS"))
            continue;
        const int lig = entier(stockees, "DF_LIG");
        for (qi.First(); !qi.Eof(); qi.Next()) {
            if (entier(qi, "DF_LIG") != lig)
                continue;
            interventions.Append();
            for (const char* c :
                 {"ART_CODE", "DF_NUM", "DF_TYPE", "DF_LIG", "INT_CODE", "UNIT_J_H", "INT_DUREE", "CLI_CODE"})
                ecrire(interventions, c, qi.FieldByName(QString::fromLatin1(c)).Value());
            for (const char* c : {"DATE_PRESTA", "DATE_PRESTA_DEBUT"}) {
                const TField& d = qi.FieldByName(QString::fromLatin1(c));
                ecrire(interventions, c, d.IsNull() ? QVariant() : QVariant(d.AsDate()));
            }
            ecrire(interventions, "FACTURATION_MENS", texte(qi, "SP_FACTURATION_MENS"));
            interventions.Post();
        }
    }
    qi.Close();
    interventions.First();
    lignes.First();
    garde.RestoreNow();
    if (contexte_.Editeur) {
        contexte_.Editeur->AfficherTotaux();
        acompteAutomatique();
    }
    if (contexte_.Options)
        contexte_.Options->AfficherTotalOptions(MontantOptions());
    MajTotalLignes();
}
