#include "sales/core/InterventionsLigne.h"

#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/HandlerGuard.h"
#include "sales/core/MFactures.h"
#include "sales/core/MFacturesInterne.h"

using namespace FacturesInterne;

int UniteNouvellesInterventions(int uniteCourante) {
    return uniteCourante == 0 ? 0 : 1;
}

QString EnTeteInterventions(int unite) {
    return unite == 0 ? u("Saisir le nombre <B>d'heures</B> pour la prestation par intervenant")
                      : u("Saisir le nombre <B>de journées</B> pour la prestation par intervenant");
}

QString IntervenantParDefaut() {
    TSQuery q;
    q.SetSQL(QStringLiteral("SELECT SP_INTERVENANT FROM SERV_PERS"));
    q.Open();
    QString code;
    int lignes = 0;
    for (q.First(); !q.Eof(); q.Next(), ++lignes)
        code = texte(q, "SP_INTERVENANT");
    return lignes == 1 ? code : QString();
}

void AjouterIntervention(TMdFactures& md, int unite) {
    TClientDataSet& cds = md.CdsInterventions();
    const TDataSet& ligne = md.CdsLigFactAff();
    const QString intervenant = IntervenantParDefaut();
    cds.Append();
    for (const char* c : {"DF_NUM", "DF_TYPE", "DF_LIG", "ART_CODE"})
        ecrire(cds, c, ligne.FieldByName(QString::fromLatin1(c)).Value());
    {
        // The worker is the settings' here, not the article's that a new row takes elsewhere.
        THandlerGuard garde;
        for (TField* f : cds.Fields())
            garde.DetachFieldEvents(*f);
        ecrire(cds, "INT_CODE", intervenant);
        cds.FieldByName(QStringLiteral("DATE_PRESTA")).Clear();
        cds.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).Clear();
        ecrire(cds, "UNIT_J_H", unite);
        ecrire(cds, "INT_DUREE", 0.0);
        ecrire(cds, "CLI_CODE", QString());
        ecrire(cds, "FACTURATION_MENS", QStringLiteral("F"));
    }
}

Controle ControleInterventions(TDataSet& interventions, double quantiteLigne) {
    if (enSaisie(interventions))
        interventions.Post();
    double somme = 0;
    int lignes = 0;
    for (interventions.First(); !interventions.Eof(); interventions.Next(), ++lignes) {
        if (Vierge(texte(interventions, "INT_CODE")))
            return Refus(u("La sélection d'un intervenant est obligatoire, veuillez vérifier votre saisie"));
        const TField& date = interventions.FieldByName(QStringLiteral("DATE_PRESTA"));
        if (date.IsNull())
            return Refus(u("La date d'intervention est obligatoire, veuillez vérifier votre saisie"));
        if (interventions.FieldByName(QStringLiteral("DATE_PRESTA_DEBUT")).AsDate() != date.AsDate()) {
            interventions.Edit();
            ecrire(interventions, "DATE_PRESTA_DEBUT", date.AsDate());
            interventions.Post();
        }
        if (quantiteLigne > 0) {
            const double duree = reel(interventions, "INT_DUREE");
            if (duree == 0)
                return Refus(u("La durée de l'intervention est obligatoire, veuillez vérifier votre saisie"));
            somme += duree;
        }
    }
    if (lignes == 0)
        return Refus(
            u("La sélection d'un intervenant, de la date de la prestation et de sa durée sont obligatoires, "
              "veuillez vérifier votre saisie"));
    // Durations are typed with two decimals: compared as the amounts are.
    if (arrondi(somme, 2) != arrondi(quantiteLigne, 2))
        return Refus(u(
            "La durée d'intervention saisie est incorrecte vis à vis de la quantité saisie dans la facture"));
    return std::nullopt;
}
