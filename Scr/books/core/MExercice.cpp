#include "books/core/MExercice.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UCommun.h"
#include "common/core/VclDeriv.h"
#include "db/procedures/Identifiants.h"
#include "settings/core/ComposantsModule.h"
#include "settings/objects/TEntreprise.h"

#include <QDateTime>
#include <QTime>

namespace {
const QString kSqlExercice = QStringLiteral("Select * From Exercices\nOrder by ID desc");
const QString kSqlRechEx =
    QStringLiteral("Select Count(1) as compteur\nFrom Exercices \nWhere ex_cloture = 'F'");
const QString kSqlTestExercice =
    QStringLiteral("Select max(dt_fin_ex) dt_fin_ex\nFrom Exercices e\nWhere id = (select max(id) from "
                   "exercices e1 where e.id = e1.id)");
const QString kSqlVerifDate = QStringLiteral("Select * From Exercices\nWhere ID <> :ID");
const QString kSqlVerifDate2 =
    QStringLiteral("Select 'X'\nFrom FACTDEV\nWhere (DF_DATE < :Ope_Dat or DF_DATE > "
                   ":Ope_Dat2 )\nAnd ID_EXERCICE =:ID_EXERCICE");
const QString kSqlRecette = QStringLiteral("Select count(1) from recette\nwhere id_exercice =:exercice");
const QString kSqlExeDefault =
    QStringLiteral("Select ID, EX_DEFAULT\nfrom EXERCICES\nWhere ID !=:ID\nAnd EX_DEFAULT = 'T'");

const QString kMsgDateDebut = QStringLiteral("La <B>date de début d'exercice</B> est obligatoire");
const QString kMsgDateFin = QStringLiteral("La <B>date de fin d'exercice</B> est obligatoire");
const QString kMsgDebutApresFin =
    QStringLiteral("La date de début de l'exercice ne peut pas être postérieure à la date de fin");
const QString kMsgDebutEgalFin =
    QStringLiteral("La date de début de l'exercice ne peut pas être égale à la date de fin");
const QString kMsgChevauchement =
    QStringLiteral("Le chevauchement de dates est interdit, veuillez vérifier votre saisie.");
const QString kMsgFacturesHorsExercice =
    QStringLiteral("Des dates de factures inférieures ou supérieures à la date de début ou à la date de fin "
                   "de l'exercice ont été trouvées");
const QString kMsgPerCalcObligatoire =
    QStringLiteral("Le choix de la période de calcul des cotisations est obligatoire");
const QString kMsgPerCalcReglements =
    QStringLiteral("La modification de la période de calcul des cotisations est impossible si des "
                   "réglèments ont été perçus sur l'exercice en cours");
const QString kMsgAucunExercice = QStringLiteral(
    "Vous devez saisir un exercice avant de fermer cette page, <B>fermeture de la page impossible</B>");

QDate dateChamp(TDataSet& ds, const char* nom) {
    const TField& f = ds.FieldByName(QString::fromLatin1(nom));
    return f.IsNull() ? QDate() : f.AsDate();
}
} // namespace

TMdExercice::TMdExercice(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdExercice"));
    QrExercice = CreerRequeteCache(this, "QrExercice", kSqlExercice, "EXERCICES", "ID",
                                   "ID;DT_DEB_EX;DT_FIN_EX;EX_CLOTURE;EX_DEFAULT;PER_CALC");
    UpdExercice = static_cast<TSUpdateSQL*>(QrExercice->UpdateObject());
    QrRechEx = CreerRequete(this, "QrRechEx", kSqlRechEx);
    QrTestExercice = CreerRequete(this, "QrTestExercice", kSqlTestExercice);
    QrVerifDate = CreerRequete(this, "QrVerifDate", kSqlVerifDate);
    QrVerifDate2 = CreerRequete(this, "QrVerifDate2", kSqlVerifDate2);
    QrRecette = CreerRequete(this, "QrRecette", kSqlRecette);
    QrExeDefault =
        CreerRequeteCache(this, "QrExeDefault", kSqlExeDefault, "EXERCICES", "ID", "ID;EX_DEFAULT");
    UpdExeDefault = static_cast<TSUpdateSQL*>(QrExeDefault->UpdateObject());
    DsExercice = CreerSource(this, "DsExercice", QrExercice);

    QrExercice->OnNewRecord = [this](TDataSet& ds) { QrExerciceNewRecord(ds); };
    QrExercice->BeforePost = [this](TDataSet& ds) { QrExerciceBeforePost(ds); };
    QrExercice->AfterPost = [this](TDataSet& ds) { QrExerciceAfterPost(ds); };
}

TMdExercice::~TMdExercice() = default;

void TMdExercice::QrExerciceNewRecord(TDataSet& ds) {
    ds.FieldByName(QStringLiteral("ID")).SetAsInteger(Bdd::NUM_EXERCICE().X);
    QrTestExercice->Close();
    QrTestExercice->Open();
    const TField& derniere = QrTestExercice->FieldByName(QStringLiteral("DT_FIN_EX"));
    if (!QrTestExercice->IsEmpty() && !derniere.IsNull()) {
        const QDate debut = derniere.AsDate().addDays(1);
        ds.FieldByName(QStringLiteral("DT_DEB_EX")).SetAsDate(debut);
        ds.FieldByName(QStringLiteral("DT_FIN_EX")).SetAsDate(QDate(debut.year(), 12, 31));
    }
    QrTestExercice->Close();
    ds.FieldByName(QStringLiteral("EX_CLOTURE")).SetAsString(QStringLiteral("F"));
    ds.FieldByName(QStringLiteral("EX_DEFAULT")).SetAsString(QStringLiteral("F"));
}

Controle TMdExercice::ControleExercice() {
    TDataSet& ds = *QrExercice;
    const QDate debut = dateChamp(ds, "DT_DEB_EX");
    const QDate fin = dateChamp(ds, "DT_FIN_EX");
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    if (!debut.isValid())
        return Refus(kMsgDateDebut, {}, kEdDateDeb);
    if (!fin.isValid())
        return Refus(kMsgDateFin, {}, kEdDateDeb);
    if (fin < debut)
        return Refus(kMsgDebutApresFin, {}, kEdDateDeb);
    if (fin == debut)
        return Refus(kMsgDebutEgalFin, {}, kEdDateDeb);

    QrVerifDate->Close();
    QrVerifDate->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    QrVerifDate->Open();
    bool chevauche = false;
    for (QrVerifDate->First(); !QrVerifDate->Eof() && !chevauche; QrVerifDate->Next())
        chevauche = PeriodesChevauchent(dateChamp(*QrVerifDate, "DT_DEB_EX"),
                                        dateChamp(*QrVerifDate, "DT_FIN_EX"), debut, fin);
    QrVerifDate->Close();
    if (chevauche)
        return Refus(kMsgChevauchement, {}, kEdDateDeb);

    if (ds.State() == TDataSetState::dsEdit) {
        QrVerifDate2->Close();
        QrVerifDate2->ParamByName(QStringLiteral("Ope_Dat")).SetAsDateTime(QDateTime(debut, QTime(0, 0)));
        // A document keeps the time it was made at: any time of the last day lies inside.
        QrVerifDate2->ParamByName(QStringLiteral("Ope_Dat2"))
            .SetAsDateTime(QDateTime(fin, QTime(23, 59, 59, 999)));
        QrVerifDate2->ParamByName(QStringLiteral("ID_EXERCICE")).SetAsInteger(id);
        QrVerifDate2->Open();
        const bool horsExercice = !QrVerifDate2->IsEmpty();
        QrVerifDate2->Close();
        if (horsExercice)
            return Refus(kMsgFacturesHorsExercice, {}, kEdDateDeb);
    }

    const TField& perCalc = ds.FieldByName(QStringLiteral("PER_CALC"));
    const QString choix = perCalc.AsString();
    if (choix != QLatin1String("M") && choix != QLatin1String("T"))
        return Refus(kMsgPerCalcObligatoire, {}, kRGPer_Calc);
    if (choix != perCalc.OldAsString()) {
        QrRecette->Close();
        QrRecette->ParamByName(QStringLiteral("exercice")).SetAsInteger(id);
        QrRecette->Open();
        const int nbRecettes = QrRecette->Field(0).AsInteger();
        QrRecette->Close();
        if (nbRecettes > 0)
            return Refus(kMsgPerCalcReglements, {}, kRGPer_Calc);
    }
    return std::nullopt;
}

void TMdExercice::QrExerciceBeforePost(TDataSet& ds) {
    if (const Controle refus = ControleExercice()) {
        for (const QString& message : refus->messages)
            MessageDlgErreur(message);
        if (MontrerControle && !refus->controle.isEmpty())
            MontrerControle(refus->controle);
        throw EAbort();
    }
    // At most one default period: ticking this one clears the other's flag, written by the save.
    FExeDefaultModifie = false;
    QrExeDefault->Close();
    if (ds.FieldByName(QStringLiteral("EX_DEFAULT")).AsString() == QLatin1String("T")) {
        QrExeDefault->ParamByName(QStringLiteral("ID"))
            .SetAsInteger(ds.FieldByName(QStringLiteral("ID")).AsInteger());
        QrExeDefault->Open();
        if (!QrExeDefault->IsEmpty()) {
            QrExeDefault->First();
            QrExeDefault->Edit();
            QrExeDefault->FieldByName(QStringLiteral("EX_DEFAULT")).SetAsString(QStringLiteral("F"));
            QrExeDefault->Post();
            FExeDefaultModifie = true;
        }
    }
}

void TMdExercice::QrExerciceAfterPost(TDataSet&) {
    ecrire();
}

void TMdExercice::ecrire() {
    QList<TDataSet*> datasets;
    if (FExeDefaultModifie)
        datasets << QrExeDefault;
    datasets << QrExercice;
    // Any failure rolls the transaction back and every change stays pending for another try.
    ::Enregistrer(MdBaseFactDev->DbFactDev(), datasets);
    FExeDefaultModifie = false;
    const int id = QrExercice->FieldByName(QStringLiteral("ID")).AsInteger();
    if (!ParamEnt)
        return;
    if (QrExercice->FieldByName(QStringLiteral("EX_DEFAULT")).AsString() == QLatin1String("T"))
        ParamEnt->SetExerciceDefaut(QString::number(id));
    else if (ParamEnt->ExerciceDefaut() == QString::number(id))
        // The default period is no longer one: the company keeps no stale default.
        ParamEnt->SetExerciceDefaut(QString());
}

void TMdExercice::Enregistrer() {
    if (QrExercice->State() == TDataSetState::dsInsert || QrExercice->State() == TDataSetState::dsEdit)
        QrExercice->Post();
    else if (QrExercice->UpdatesPending())
        ecrire();
}

void TMdExercice::AnnulerSaisie() {
    FExeDefaultModifie = false;
    QrExercice->Cancel();
    Annuler({QrExeDefault, QrExercice});
}

int TMdExercice::NbExercicesOuverts() {
    QrRechEx->Close();
    QrRechEx->Open();
    const int n = QrRechEx->FieldByName(QStringLiteral("COMPTEUR")).AsInteger();
    QrRechEx->Close();
    return n;
}

bool TMdExercice::PeutFermer() {
    if (NbExercicesOuverts() > 0)
        return true;
    MessageDlgErreur(kMsgAucunExercice);
    return false;
}
