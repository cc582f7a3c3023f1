#include "contracts/core/MContrats.h"

#include "common/core/MBaseFactDev.h"
#include "common/core/MotifRecherche.h"
#include "common/core/QrSigma.h"
#include "common/core/RequeteFiltree.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "db/BasePrincipale.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Montants.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/Field.h"
#include "platform/os/Clock.h"
#include "sales/core/CommandesListe.h"
#include "sales/core/NumeroDocument.h"
#include "sales/core/TransactionPrincipale.h"
#include "settings/core/ComposantsModule.h"

#include <QVariantMap>

namespace {

QString u(const char* t) {
    return QString::fromUtf8(t);
}

} // namespace

EtatContrat LireEtatContrat(const QString& valide, const QString& clos) {
    if (clos == QLatin1String("T"))
        return EtatContrat::Clos;
    return valide == QLatin1String("T") ? EtatContrat::Valide : EtatContrat::Brouillon;
}

BoutonsContrat EtatBoutonsContrat(EtatContrat etat) {
    BoutonsContrat b;
    switch (etat) {
    case EtatContrat::Aucun:
        break;
    case EtatContrat::Brouillon:
        b.modifier = b.supprimer = b.valider = b.facturer = b.autres = true;
        break;
    case EtatContrat::Valide:
        b.modifierVisible = false;
        b.visualiser = b.facturer = b.cloturer = b.autres = true;
        break;
    case EtatContrat::Clos:
        b.modifierVisible = false;
        b.visualiser = b.autres = true;
        break;
    }
    return b;
}

TMdContrats::TMdContrats(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdContrats"));
    modele_ =
        u("SELECT C.*, I.LIB_CIV, COALESCE((SELECT COUNT(1) FROM DOCUMENTS S2 WHERE S2.CLI_CODE = C.CLI_CODE "
          "AND S2.DF_NUM = C.DF_NUM_CO), 0) AS NB_DOC, PROCHAINE_FACTURATION_CONTRAT(C.DF_NUM_CO) AS "
          "PROCHAINE_FACTURATION FROM CONTRATS C LEFT JOIN CIVILITES I ON I.CODE_CIV = "
          "C.COD_CIV WHERE 1 = 1 %s ORDER BY C.DF_NUM_CO DESC");
    TblContrats = CreerRequete(this, "TblContrats", QString(modele_).replace(u("%s"), QString()));
    DsContrats = CreerSource(this, "DsContrats", TblContrats);
}

void TMdContrats::Filtrer(const QString& numero, const QString& client, const QString& reference,
                          const QString& entite, const QString& sur) {
    QStringList conditions;
    QVariantMap parametres;
    if (!numero.trimmed().isEmpty()) {
        conditions << u("AND ") + ConditionMotif(u("C.DF_NUM_CO"), u("NUMERO"));
        parametres.insert(u("NUMERO"), MotifContient(numero.trimmed()));
    }
    if (!client.trimmed().isEmpty()) {
        conditions << u("AND ") + ConditionMotif(u("C.CLI_RAISOC"), u("CLIENT"));
        parametres.insert(u("CLIENT"), MotifContient(client.trimmed()));
    }
    if (!reference.trimmed().isEmpty()) {
        conditions << u("AND ") + ConditionMotif(u("C.DF_REF"), u("REFERENCE"));
        parametres.insert(u("REFERENCE"), MotifContient(reference.trimmed()));
    }
    if (!entite.trimmed().isEmpty() && entite != QLatin1String("TOUTES")) {
        conditions << u("AND C.ENTITE_RAISOC = :ENTITE");
        parametres.insert(u("ENTITE"), entite);
    }
    EnTransactionPrincipale([] { Bdd::MAJ_MONTANT_CONTRAT(); });
    TblContrats->Close();
    TblContrats->SetSQL(QString(modele_).replace(u("%s"), conditions.join(QLatin1Char(' '))));
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        TblContrats->ParamByName(it.key()).SetValue(it.value());
    Recharger(sur);
}

void TMdContrats::Ouvrir() {
    TblContrats->Open();
    TblContrats->FieldByName(u("DF_MONTANT")).SetDisplayFormat(u("### ##0.00"));
}

void TMdContrats::Recharger(const QString& numero) {
    TblContrats->Close();
    Ouvrir();
    if (numero.isEmpty() || !TblContrats->Locate(u("DF_NUM_CO"), numero))
        TblContrats->First();
}

QString TMdContrats::NumeroCourant() const {
    return TblContrats->Active() && !TblContrats->IsEmpty()
               ? TblContrats->FieldByName(u("DF_NUM_CO")).AsString()
               : QString();
}

EtatContrat TMdContrats::EtatCourant() const {
    if (!TblContrats->Active() || TblContrats->IsEmpty())
        return EtatContrat::Aucun;
    return LireEtatContrat(TblContrats->FieldByName(u("DF_VALIDE")).AsString(),
                           TblContrats->FieldByName(u("DF_CLOS")).AsString());
}

void TMdContrats::Valider(const QString& numero) {
    EnTransactionPrincipale([&] {
        ExecuterParametree(
            u("UPDATE CONTRATS SET DF_VALIDE = 'T' WHERE DF_NUM_CO = :N AND DF_CLOS IS DISTINCT FROM 'T'"),
            {{u("N"), numero}});
    });
}

bool TMdContrats::Facture(const QString& numero) {
    return ValeurParametree(u("SELECT FIRST 1 DF_NUM FROM CONTRATS_FACTURE WHERE DF_NUM_CO = :N"),
                            {{u("N"), numero}})
        .isValid();
}

void TMdContrats::Cloturer(const QString& numero, const QDate& fin) {
    EnTransactionPrincipale([&] {
        ExecuterParametree(u("UPDATE CONTRATS SET DATE_FIN_CONTRAT = :F, DF_CLOS = 'T' WHERE DF_NUM_CO = :N"),
                           {{u("N"), numero}, {u("F"), QDateTime(fin, QTime(0, 0))}});
    });
}

QDate TMdContrats::DateFinProposee(const QString& numero) {
    return ValeurParametree(
               u("SELECT FIRST 1 DATE_FIN_CONTRAT FROM CONTRATS_FACTURE WHERE DF_NUM_CO = :N ORDER BY INDICE "
                 "DESC"),
               {{u("N"), numero}})
        .toDate();
}

QString TMdContrats::ControleDateFin(const QDate& fin, const QDate& debut) {
    if (!fin.isValid())
        return u("La date de fin de contrat est obligatoire, veuillez vérifier votre saisie");
    if (debut.isValid() && fin < debut)
        return u("La date de fin du contrat ne peut être antérieure à la date de début de contrat, veuillez "
                 "vérifier votre saisie");
    return {};
}

void TMdContrats::Supprimer(const QString& numero) {
    const QVariant valide = ValeurParametree(
        u("SELECT IIF(DF_VALIDE = 'T' OR DF_CLOS = 'T', 'T', 'F') FROM CONTRATS WHERE DF_NUM_CO = :N"),
        {{u("N"), numero}});
    if (valide.toString() == QLatin1String("T"))
        throw EDatabaseError(u("Vous ne pouvez pas supprimer un contrat validé ou clos"));
    EnTransactionPrincipale([&] { Bdd::SUPP_CONTRAT({.DF_NUM_CO = numero, .NUM_CONTRAT = numero}); });
}

void TMdContrats::SupprimerNonFacture(const QString& numero) {
    EnTransactionPrincipale([&] { Bdd::SUPP_CONTRAT({.DF_NUM_CO = numero, .NUM_CONTRAT = numero}); });
}

QString TMdContrats::Dupliquer(const QString& numero, const QString& numeroSaisi) {
    QString nouveau;
    EnTransactionPrincipale([&] {
        if (!VerrouillerNumerotation())
            throw EDatabaseError(kNumerotationOccupee);
        QStringList pris;
        nouveau = AttribuerNumero({u("CO"), Clock::today(), numeroSaisi}, pris);
        Bdd::DUPLIQUER_CONTRAT({.DF_NUM_CO = numero, .DF_NUM_CO_NEW = nouveau});
    });
    return nouveau;
}

QString TMdContrats::ControleNouveauNumero(const QString& nouveau) {
    if (nouveau.trimmed().isEmpty())
        return u("Le nouveau numéro de contrat est <B> obigatoire </B>, veuillez vérifier votre saisie");
    if (ValeurParametree(u("SELECT DF_NUM_CO FROM CONTRATS WHERE DF_NUM_CO = :N"), {{u("N"), nouveau}})
            .isValid())
        return u("Le numéro de contrat que vous avez saisi existe déjà, veuillez vérifier votre saisie");
    return {};
}

void TMdContrats::Renumeroter(const QString& ancien, const QString& nouveau) {
    EnTransactionPrincipale([&] { Bdd::MOD_NUM_CONTRAT({.ANC_NUM_FACT = ancien, .NEW_NUM_FACT = nouveau}); });
}

void TMdContrats::ChangerClient(const QString& numero, const QString& client) {
    EnTransactionPrincipale([&] { Bdd::MOD_CLIENT_CONTRAT({.DF_NUM_CO = numero, .CLI_CODE = client}); });
}
