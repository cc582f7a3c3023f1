#include "sales/core/LigneDocument.h"

#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/TexteRiche.h"
#include "common/core/UPaiCom1.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Dataset.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/MFactures.h"

#include <algorithm>

namespace {
TField& champLigne(const TDataSet& ligne, const char* nom) {
    return ligne.FieldByName(QString::fromLatin1(nom));
}
} // namespace

bool TarifMinimumAProposer(const TDataSet& ligne) {
    if (champLigne(ligne, "APPLIQUER_FORFAIT").AsString() != QLatin1String("T"))
        return false;
    return arrondi(champLigne(ligne, "ART_PRIX_FORFAIT").AsFloat(), 2) >
           arrondi(champLigne(ligne, "DF_MNT_LIG").AsFloat(), 2);
}

void AppliquerChoixTarif(TDataSet& ligne, int choix) {
    if (choix != kChoixTarifMinimum && choix != kChoixTarifForfait)
        return;
    const double forfait = champLigne(ligne, "ART_PRIX_FORFAIT").AsFloat();
    const double quantite = champLigne(ligne, "ARt_QTE").AsFloat();
    if (choix == kChoixTarifMinimum && quantite == 0)
        choix = kChoixTarifForfait;
    // The price and the quantity are the question's answer, not a typing to check.
    THandlerGuard garde;
    garde.Detach(champLigne(ligne, "ART_PU").OnValidate);
    garde.Detach(champLigne(ligne, "ARt_QTE").OnValidate);
    if (choix == kChoixTarifMinimum) {
        champLigne(ligne, "ART_PU").SetAsFloat(forfait / quantite);
    } else {
        champLigne(ligne, "ARt_QTE").SetAsFloat(1);
        champLigne(ligne, "ART_PU").SetAsFloat(forfait);
    }
    champLigne(ligne, "ART_UNITE").SetAsString(QStringLiteral("FORFAIT"));
    champLigne(ligne, "DF_MNT_LIG").SetAsFloat(forfait);
}

// ---------------------------------------------------------------------------------------------
// Personal services

namespace {

QString texteLigne(const TDataSet& ds, const char* nom) {
    return champLigne(ds, nom).AsString();
}

const QString kTitreDetailPrestations = QStringLiteral("DETAIL DES PRESTATIONS");

} // namespace

void FiltrerInterventionsLigne(TMdFactures& md, THandlerGuard& garde) {
    TClientDataSet& interventions = md.CdsInterventions();
    const TDataSet& ligne = md.CdsLigFactAff();
    const QString num = texteLigne(ligne, "DF_NUM"), type = texteLigne(ligne, "DF_TYPE"),
                  art = texteLigne(ligne, "ART_CODE");
    const int lig = champLigne(ligne, "DF_LIG").AsInteger();
    auto avant = interventions.OnFilterRecord;
    const bool filtre = interventions.Filtered();
    interventions.SetFilter([num, type, art, lig](TDataSet& ds) {
        return texteLigne(ds, "DF_NUM") == num && texteLigne(ds, "ART_CODE") == art &&
               texteLigne(ds, "DF_TYPE") == type && champLigne(ds, "DF_LIG").AsInteger() == lig;
    });
    garde.AtExit([&interventions, avant = std::move(avant), filtre] {
        if (filtre) {
            interventions.OnFilterRecord = avant;
            interventions.SetFiltered(true);
        } else {
            interventions.ClearFilter();
        }
    });
}

bool ConfirmerDateActivation(TMdFactures& md, const QDate& date) {
    const QString client = texteLigne(md.TblFactures(), "CLI_CODE");
    if (Vierge(client) || !date.isValid())
        return true;
    TSQuery& q = md.Requete(QStringLiteral("QrCliSAP"));
    q.Close();
    q.ParamByName(QStringLiteral("CLI_CODE")).SetAsString(client);
    q.Open();
    const bool connu = !q.IsEmpty() && !Vierge(texteLigne(q, "ID_CLIENT_URSSAF")) &&
                       texteLigne(q, "STATUT_DP") == QLatin1String("OK") &&
                       !champLigne(q, "DATE_DP").IsNull();
    const QDate activation = connu ? champLigne(q, "DATE_DP").AsDate() : QDate();
    q.Close();
    if (!connu || date >= activation)
        return true;
    return MessageDlgInfoAsk(
        QStringLiteral(
            "La date de début de prestation est antérieure à la date d'activation du compte de votre "
            "client (") +
            activation.toString(QStringLiteral("dd/MM/yyyy")) +
            QStringLiteral("). Si vous confirmez votre saisie, l'Urssaf rejetera votre facture dans le cadre "
                           "d'une transmission via l'AICI"),
        QStringLiteral("Voulez-vous continuer ?"));
}

Controle ControleLigneServicesPersonne(TMdFactures& md) {
    TDataSet& ligne = md.CdsLigFactAff();
    if (texteLigne(ligne, "SERV_PERS") != QLatin1String("T"))
        return std::nullopt;
    const QString unite = texteLigne(ligne, "ART_UNITE").toUpper();
    if (unite != QLatin1String("HR") && unite != QLatin1String("FORFAIT"))
        return Refus(QStringLiteral("Vous devez renseigner l'unité de la prestation"), kPageLigneSP,
                     kRGUniteSP);
    TClientDataSet& interventions = md.CdsInterventions();
    if (texteLigne(ligne, "SP_TYPE_FACTURATION") == QLatin1String("M")) {
        // The period and the worker are those of the intervention the page shows.
        if (Vierge(texteLigne(interventions, "INT_CODE")))
            return Refus(QStringLiteral("Vous devez renseigner l'intervenant de la prestation"), kPageLigneSP,
                         kEdIntervenant);
        const TField& debut = champLigne(interventions, "DATE_PRESTA_DEBUT");
        const TField& fin = champLigne(interventions, "DATE_PRESTA");
        if (debut.IsNull())
            return Refus(
                QStringLiteral(
                    "La date de début de prestations est obligatoire, veuillez vérifier votre saisie"),
                kPageLigneSP, kEdDateDebutPerFact);
        if (fin.IsNull())
            return Refus(QStringLiteral(
                             "La date de fin de prestations est obligatoire, veuillez vérifier votre saisie"),
                         kPageLigneSP, kEdDateFinPerFact);
        if (fin.AsDate() < debut.AsDate())
            return Refus(
                QStringLiteral(
                    "La date de début de prestation ne peut être supérieure à la date de fin de prestation"),
                kPageLigneSP, kEdDateDebutPerFact);
        if (fin.AsDate() == debut.AsDate())
            return Refus(
                QStringLiteral(
                    "La date de début de prestation ne peut être égale à la date de fin de prestation"),
                kPageLigneSP, kEdDateDebutPerFact);
        if (!ConfirmerDateActivation(md, debut.AsDate()))
            return Refus(QStringList{}, kPageLigneSP, kEdDateDebutPerFact);
        return std::nullopt;
    }
    bool sansIntervenant = false, sansDate = false;
    double duree = 0;
    QDate derniere;
    {
        THandlerGuard garde;
        FiltrerInterventionsLigne(md, garde);
        for (interventions.First(); !interventions.Eof(); interventions.Next()) {
            duree += champLigne(interventions, "INT_DUREE").AsFloat();
            sansIntervenant = sansIntervenant || Vierge(texteLigne(interventions, "INT_CODE"));
            const TField& date = champLigne(interventions, "DATE_PRESTA");
            sansDate = sansDate || date.IsNull();
            derniere = date.IsNull() ? QDate() : date.AsDate();
        }
    }
    const bool quantite = arrondi(champLigne(ligne, "ARt_QTE").AsFloat(), 2) != arrondi(duree, 2);
    const bool activation = !ConfirmerDateActivation(md, derniere);
    QString message;
    if (sansIntervenant)
        message = QStringLiteral("La saisie d'un intervenant est obligatoire pour toutes les interventions");
    else if (sansDate)
        message = QStringLiteral(
            "La saisie d'une date de prestation est obligatoire pour toutes les interventions");
    else if (quantite)
        message = QStringLiteral("La quantité saisie dans le détail des interventions est différente de la "
                                 "quantité saisie pour l'article, Veuillez vérifier votre saisie");
    else if (activation)
        message = QStringLiteral("Corriger la date de prestation pour qu'elle soit postérieure à la date "
                                 "d'activation du compte de votre client");
    if (message.isEmpty())
        return std::nullopt;
    return Refus(message, kPageLigneSP, kBtnDetailPrestations);
}

Controle ControleCodeNatureLigne(const TDataSet& ligne) {
    if (texteLigne(ligne, "SERV_PERS") != QLatin1String("T") ||
        texteLigne(ligne, "SAP_API_TIERS") != QLatin1String("T") || !Vierge(texteLigne(ligne, "CODE_NATURE")))
        return std::nullopt;
    return Refus(QStringLiteral("Vous devez sélectionner un code nature de prestation"), kPageLigneSP,
                 kBtnCodeNature);
}

QString QuantitePrestation(int unite, double quantite) {
    return unite < 2 ? QStringLiteral(" - Durée : ") + ConvIntHH(qint64(quantite * 3600))
                     : QStringLiteral(" - Forfait : ") +
                           core::formatFloat(QStringLiteral("### ##0.00;-### ##0.00;0.00"), quantite);
}

QString ParagrapheDesignation(const QString& texte) {
    return QStringLiteral("<p>") + (texte.isEmpty() ? QStringLiteral("<br />") : texte.toHtmlEscaped()) +
           QStringLiteral("</p>");
}

QString DesignationArticleSuivie(const std::optional<QString>& designationArticle, const QString& corps) {
    if (!designationArticle)
        return QStringLiteral("<html><body>") + corps + QStringLiteral("</body></html>");
    QString html = TexteRiche().EnHtml(*designationArticle);
    const qsizetype fermeture = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (fermeture >= 0)
        return html.insert(fermeture, corps);
    return html + corps;
}

QString DesignationDetailPrestations(TMdFactures& md) {
    const TDataSet& ligne = md.CdsLigFactAff();
    std::optional<QString> designation;
    {
        TSQuery& art = md.Requete(QStringLiteral("QrArticles"));
        art.Close();
        art.ParamByName(QStringLiteral("ART_CODE")).SetAsString(texteLigne(ligne, "ART_CODE"));
        art.Open();
        if (!art.IsEmpty())
            designation = texteLigne(art, "ART_DESIGNATION");
        art.Close();
    }
    QString corps;
    if (designation)
        corps += ParagrapheDesignation(QString());
    corps += ParagrapheDesignation(kTitreDetailPrestations);
    TClientDataSet& interventions = md.CdsInterventions();
    {
        THandlerGuard garde;
        FiltrerInterventionsLigne(md, garde);
        for (interventions.First(); !interventions.Eof(); interventions.Next()) {
            const TField& date = champLigne(interventions, "DATE_PRESTA");
            const QString jour =
                date.IsNull() ? QString() : date.AsDate().toString(QStringLiteral("dd/MM/yyyy"));
            corps +=
                ParagrapheDesignation(QStringLiteral("Date : ") + jour +
                                      QuantitePrestation(champLigne(interventions, "UNIT_J_H").AsInteger(),
                                                         champLigne(interventions, "INT_DUREE").AsFloat()));
        }
    }
    return DesignationArticleSuivie(designation, corps);
}
