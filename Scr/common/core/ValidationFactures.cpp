#include "common/core/ValidationFactures.h"

#include "common/core/ChronologieDocuments.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "db/procedures/Documents.h"
#include "platform/data/ClientDataSet.h"
#include "settings/objects/TParamGeneraux.h"

namespace {

// The entity is compared as a bound value, never pasted into the statement.
bool vfEntiteFiltree(const QString& entite) {
    return ParamGene->MultiEntites() && entite != QLatin1String("TOUTES");
}

TSQuery& vfOuvrirFactures(const QString& valide, const QString& entite) {
    TSQuery& q = MdBaseFactDev->Requete(QStringLiteral("QrFactValid"));
    q.Close();
    const bool filtre = vfEntiteFiltree(entite);
    q.SetSQL(TMdBaseFactDev::TexteConcu(QStringLiteral("QrFactValid"))
                 .replace(QStringLiteral("%s"),
                          filtre ? QStringLiteral(" AND ENTITE_RAISOC = :ENTITE_RAISOC") : QString()));
    q.ParamByName(QStringLiteral("DF_VALID")).SetValue(valide);
    q.ParamByName(QStringLiteral("ID_EXERCICE")).SetValue(AppContext.livres.WExercice);
    if (filtre)
        q.ParamByName(QStringLiteral("ENTITE_RAISOC")).SetValue(entite);
    q.Open();
    return q;
}

TClientDataSet& vfListeVide() {
    TClientDataSet& cds = MdBaseFactDev->Cds(QStringLiteral("CdsFactValid"));
    if (!cds.Active())
        cds.CreateDataSet();
    cds.EmptyDataSet();
    return cds;
}

void vfAjouter(TClientDataSet& cds, TSQuery& q) {
    cds.Append();
    for (const char* nom : {"DF_NUM", "DF_REF", "DF_DATE", "CLI_CODE", "CLI_RAISOC"})
        cds.FieldByName(QLatin1String(nom)).SetValue(q.FieldByName(QLatin1String(nom)).Value());
    cds.FieldByName(QStringLiteral("SELECTION")).SetValue(QStringLiteral("F"));
    cds.Post();
}

bool vfVide(const char* requete, const char* parametre, const QString& numero) {
    TSQuery& q = MdBaseFactDev->Requete(QLatin1String(requete));
    q.Close();
    q.ParamByName(QLatin1String(parametre)).SetValue(numero);
    q.Open();
    return q.IsEmpty();
}

} // namespace

bool ChargerFacturesNonValidees(const QString& entite) {
    TSQuery& q = vfOuvrirFactures(QStringLiteral("F"), entite);
    TClientDataSet& cds = vfListeVide();
    for (q.First(); !q.Eof(); q.Next())
        vfAjouter(cds, q);
    return !cds.IsEmpty();
}

bool ChargerFacturesValidees(const QString& entite) {
    TSQuery& q = vfOuvrirFactures(QStringLiteral("T"), entite);
    TClientDataSet& cds = vfListeVide();
    for (q.First(); !q.Eof(); q.Next()) {
        const QString numero = q.FieldByName(QStringLiteral("DF_NUM")).AsString();
        if (vfVide("QrFactValidAcpt", "DF_FACT_ASS", numero) && vfVide("QrDeValidRec", "DF_NUM", numero))
            vfAjouter(cds, q);
    }
    return !cds.IsEmpty();
}

void TraiterFacturesCochees(TDataSet& liste, bool devalider, int& faites) {
    const int exercice = AppContext.livres.WExercice;
    for (liste.First(); !liste.Eof(); liste.Next()) {
        if (liste.FieldByName(QStringLiteral("SELECTION")).AsString() != QLatin1String("T"))
            continue;
        const QString numero = liste.FieldByName(QStringLiteral("DF_NUM")).AsString();
        if (!devalider) {
            // Out of the chronological order of its numbering: told, left a draft.
            const QDate date = liste.FieldByName(QStringLiteral("DF_DATE")).AsDate();
            if (const auto conflit = ConflitChronologique(numero, date)) {
                MessageDlgErreur(MessageConflitChronologie(QStringLiteral("FA"), numero, date, *conflit));
                continue;
            }
        }
        EtapesEnregistrement etapes;
        etapes.avant = [&] {
            if (devalider) {
                Bdd::RESTOCKER({.DF_NUM = numero,
                                .NUM_AVOIR = QStringLiteral(""),
                                .OPERATION = QStringLiteral("Devalidation facture"),
                                .DEVALID_FACT = QStringLiteral("T"),
                                .DF_TYPE = QStringLiteral("FA")});
            } else {
                Bdd::VALID_FACT_1_FACT({.NUM_FACT = numero, .EXERCICE = exercice});
                Bdd::VALID_FACT_DESTOCK({.NUM_FACT = numero, .EXERCICE = exercice});
            }
        };
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {}, etapes);
        ++faites;
    }
}

QString MessageFacturesTraitees(int nombre, bool devalider) {
    const QString fait = devalider ? QStringLiteral("dévalidée") : QStringLiteral("validée");
    if (nombre == 0)
        return QStringLiteral("Aucune facture ") + fait;
    if (nombre == 1)
        return QStringLiteral("1 facture a été ") + fait;
    return QStringLiteral("%1 factures ont été %2s").arg(nombre).arg(fait);
}
