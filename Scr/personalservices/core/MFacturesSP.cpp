#include "personalservices/core/MFacturesSP.h"

#include "common/core/LectureGroupee.h"

#include "common/core/AccesChamps.h"
#include "common/core/LogTaches.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/ParamEditeur.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Cotisations.h"
#include "db/procedures/Montants.h"
#include "platform/core/CoreError.h"
#include "platform/core/DatePicture.h"
#include "platform/core/NumberPicture.h"
#include "platform/data/HandlerGuard.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

#include <QStringList>

namespace {

const QString kPictureEcart = QStringLiteral("### ##0.00;-### ##0.00;0.00");

const QString kSqlFactures =
    QStringLiteral("SELECT F.*, C.CIV_PRO, C.CODE_CIV, C.LIB_CIV, C.PRG_FIDELITE, C.SUPP_POSS "
                   "FROM FACTDEV F LEFT OUTER JOIN CIVILITES C ON F.COD_CIV = C.CODE_CIV "
                   "WHERE F.DF_TYPE = 'FA' AND F.DF_DATE >= :DATE_DEB AND F.DF_DATE < DATEADD(1 DAY TO "
                   "CAST(:DATE_FIN AS DATE)) "
                   "AND EXISTS (SELECT 1 FROM LIGNE_DF L WHERE L.DF_NUM = F.DF_NUM AND L.DF_TYPE = F.DF_TYPE "
                   "AND L.SERV_PERS = 'T') %s "
                   "ORDER BY F.DF_DATE DESC, F.DF_NUM DESC");

// One query per invoice: its lines with the total of their interventions (none: 0).
const QString kSqlLignesDurees = QStringLiteral(
    "SELECT L.DF_NUM, L.DF_TYPE, L.DF_LIG, L.ART_CODE, L.ART_QTE, "
    "(SELECT SUM(I.INT_DUREE) FROM INTERVENTIONS I WHERE I.DF_NUM = L.DF_NUM AND I.DF_TYPE = L.DF_TYPE "
    "AND I.DF_LIG = L.DF_LIG AND I.ART_CODE = L.ART_CODE) AS SOMME "
    "FROM LIGNE_DF L WHERE L.DF_NUM = :DF_NUM AND L.DF_TYPE = :DF_TYPE AND L.SERV_PERS = 'T' "
    "ORDER BY L.DF_LIG");

const QString kTiret75 = QString(75, u'-');

} // namespace

// --- the log

TJournalSP::TJournalSP(const QDateTime& moment, Programme programme)
    : moment_(moment), programme_(programme),
      fichier_(NomLogTache(QString::fromLatin1(NomsLogTaches::ErreursSP), moment)) {}

void TJournalSP::Ecrire(const QString& ligne) {
    if (!LogLineArticle(fichier_, ligne))
        throw core::ECoreError(QStringLiteral("Impossible d'écrire dans le fichier %1").arg(fichier_));
}

void TJournalSP::Entete() {
    Ecrire(kTiret75);
    Ecrire(core::dateTimeText(moment_) +
           QStringLiteral(" FICHIERS DES ERREURS SUR LES SERVICES A LA PERSONNE  "));
    Ecrire(kTiret75);
}

void TJournalSP::Erreur(const QString& ligne) {
    ++erreurs_;
    Ecrire(ligne);
}

void TJournalSP::Resume() {
    if (erreurs_ == 0)
        Ecrire(QStringLiteral("Aucune erreur détectée"));
    else if (programme_ == Programme::BrevalisSAP)
        Ecrire((erreurs_ == 1
                    ? QStringLiteral("1 erreur détectée, veuillez la corriger dans l'application de "
                                     "gestion ou contacter Brevalis à ")
                    : QString::number(erreurs_) +
                          QStringLiteral(" erreurs ont été détectées, veuillez les corriger dans "
                                         "l'application de gestion ou contacter Brevalis à ")) +
               AdresseContactBrevalis());
    else if (erreurs_ == 1)
        Ecrire(QStringLiteral("1 erreur détectée, veuillez les corriger ou contacter Brevalis à ") +
               AdresseContactBrevalis());
    else
        Ecrire(QString::number(erreurs_) +
               QStringLiteral(" erreurs ont été détectées, veuillez les corriger ou contacter Brevalis à ") +
               AdresseContactBrevalis());
}

bool QuantitesDifferentes(double quantite, double somme) {
    return arrondi(quantite, 2) != arrondi(somme, 2);
}

QString TexteEcartLigne(int dfLig, const QString& artCode, double quantite, double somme) {
    return QStringLiteral("Ligne N° : ") + QString::number(dfLig) + QStringLiteral(" - Prestation : ") +
           artCode + QStringLiteral(" La quantité indiquée sur la ligne de facture est de : ") +
           core::formatFloat(kPictureEcart, quantite) +
           QStringLiteral(
               " alors que la somme totale des interventions déclarée pour cette ligne de facture est de ") +
           core::formatFloat(kPictureEcart, somme);
}

// --- the list

TMdFacturesSP::TMdFacturesSP(QObject* parent) : QObject(parent), sql_(kSqlFactures) {
    setObjectName(QStringLiteral("MdFacturesSP"));
    TblFactures = CreerRequete(this, "TblFactures", QString(sql_).replace(QStringLiteral("%s"), QString()));
    DsFactures = CreerSource(this, "DsFactures", TblFactures);
    TblLigDF = CreerRequete(this, "TblLigDF", kSqlLignesDurees);
}

void TMdFacturesSP::Filtrer(const QDate& debut, const QDate& fin, const FiltresFacturesSP& f) {
    QStringList c;
    if (f.toutes) {
        c << QStringLiteral("F.DF_ANNULEE = 'F'");
    } else if (f.nonReglees) {
        c << QStringLiteral("F.DF_REGLEE = 'F'") << QStringLiteral("F.DF_ANNULEE = 'F'");
    } else {
        auto vf = [](bool b) { return b ? QStringLiteral("'T'") : QStringLiteral("'F'"); };
        c << QStringLiteral("F.DF_REGLEE = ") + vf(f.reglees)
          << QStringLiteral("F.DF_VALIDE = ") + vf(f.validees)
          << QStringLiteral("F.DF_ANNULEE = ") + vf(f.annulees);
    }
    const bool parEntite = f.entite != QLatin1String("TOUTES");
    // the entity's name goes in as a value, quotes and all
    if (parEntite)
        c << QStringLiteral("F.ENTITE_RAISOC = CAST(:ENTITE AS VARCHAR(60))");
    TSQuery& q = *TblFactures;
    q.Close();
    q.SetSQL(QString(sql_).replace(QStringLiteral("%s"),
                                   QStringLiteral("AND ") + c.join(QStringLiteral(" AND "))));
    q.ParamByName(QStringLiteral("DATE_DEB")).SetValue(QDateTime(debut, QTime(0, 0)));
    q.ParamByName(QStringLiteral("DATE_FIN")).SetValue(QDateTime(fin, QTime(0, 0)));
    if (parEntite)
        q.ParamByName(QStringLiteral("ENTITE")).SetAsString(f.entite);
    q.Open();
    q.FieldByName(QStringLiteral("DF_MONTANT")).SetDisplayFormat(QStringLiteral("### ##0.00"));
    for (const char* c : {"DF_DATE", "DF_DATE_REGLEE"})
        q.FieldByName(QString::fromLatin1(c)).SetDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

TMdFacturesSP::Resultat TMdFacturesSP::Controler(const QDateTime& moment) {
    TJournalSP journal(moment);
    journal.Entete();
    TSQuery& f = *TblFactures;
    const QString courante = f.IsEmpty() ? QString() : TexteChamp(f, "DF_NUM");
    f.DisableControls();
    struct Retour {
        TSQuery& f;
        QString num;
        ~Retour() {
            if (!num.isEmpty())
                f.Locate(QStringLiteral("DF_NUM"), num);
            f.EnableControls();
        }
    } retour{f, courante};
    TSQuery& l = *TblLigDF;
    TLectureGroupee lecture(l.Database());
    for (f.First(); !f.Eof(); f.Next()) {
        const QString num = TexteChamp(f, "DF_NUM");
        l.Close();
        l.ParamByName(QStringLiteral("DF_NUM")).SetAsString(num);
        l.ParamByName(QStringLiteral("DF_TYPE")).SetAsString(TexteChamp(f, "DF_TYPE"));
        l.Open();
        for (; !l.Eof(); l.Next()) {
            const double qte = l.FieldByName(QStringLiteral("ART_QTE")).AsFloat();
            const double somme = l.FieldByName(QStringLiteral("SOMME")).AsFloat();
            if (QuantitesDifferentes(qte, somme))
                journal.Erreur(QStringLiteral("Facture N° ") + num + QStringLiteral(" - ") +
                               TexteEcartLigne(l.FieldByName(QStringLiteral("DF_LIG")).AsInteger(),
                                               TexteChamp(l, "ART_CODE"), qte, somme));
        }
    }
    lecture.Terminer();
    journal.Resume();
    return {journal.Fichier(), journal.Erreurs()};
}

QStringList TMdFacturesSP::Entites() {
    QStringList l{QStringLiteral("TOUTES")};
    if (!ParamGene || !ParamGene->MultiEntites() || !MdBaseFactDev)
        return l;
    l << (ParamEnt ? ParamEnt->EntRaisoc() : QString());
    TSQuery& entites = MdBaseFactDev->Requete(QStringLiteral("QrListeEntites"));
    entites.Close();
    entites.Open();
    for (; !entites.Eof(); entites.Next())
        l << TexteChamp(entites, "ENTITE_RAISOC");
    return l;
}

void TMdFacturesSP::MajInterventions() {
    Bdd::MAJ_INTERVENTIONS();
}

void TMdFacturesSP::MajMontant() {
    Bdd::MAJ_MONTANT();
}
