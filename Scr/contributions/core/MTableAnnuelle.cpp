/*
 * Builds the queries of a yearly table from its Definition and ties the dataset's events to the
 * virtual methods of the derived module. A post first passes through ControlerAvantEnvoi, where an
 * EAbort stops it; once it is accepted, AppliquerAussitot sends the cached row to the database
 * together with whatever EcrireAvecLigne adds. A deletion takes the same last step without the
 * checks. The windows take part through the FCreation flag and the two callbacks, which may be
 * left unset.
 */
#include "contributions/core/MTableAnnuelle.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

TMdTableAnnuelle::TMdTableAnnuelle(QObject* parent, const char* nom, const Definition& d) : QObject(parent) {
    setObjectName(QString::fromLatin1(nom));
    Qr = CreerRequeteCache(this, d.nomRequete, d.sqlListe, d.table, d.cles, d.colonnes);
    const QString nomQr = QString::fromLatin1(d.nomRequete);
    // Strips the query's prefix to name its source: "QrSeuilsTVA" gives "DsSeuilsTVA" and
    // "TblContFormPro" gives "DsContFormPro".
    const QString base = nomQr.mid(nomQr.startsWith(QLatin1String("Tbl")) ? 3 : 2);
    Ds = CreerSource(this, ("Ds" + base).toLatin1().constData(), Qr);
    const QString table = QString::fromLatin1(d.tableAnnee ? d.tableAnnee : d.table);
    QrRechPeriode =
        CreerRequete(this, "QrRechPeriode",
                     QStringLiteral("SELECT * FROM %1 WHERE ANNEE = (SELECT MAX(ANNEE) FROM %1)").arg(table));
    QrRechAnnee = CreerRequete(this, "QrRechAnnee",
                               QStringLiteral("SELECT ANNEE FROM %1 WHERE ANNEE = :ANNEE").arg(table));
    if (!d.sqlFactures.isEmpty())
        QrRechFactures = CreerRequete(this, "QrRechFactures", d.sqlFactures);

    // The virtual methods are called from inside lambdas, when the dataset fires, and not here:
    // during this constructor the derived part does not exist yet and two of them are pure
    // virtual.
    Qr->OnNewRecord = [this](TDataSet& ds) { NouvelleLigne(ds); };
    Qr->BeforePost = [this](TDataSet& ds) { ControlerAvantEnvoi(ds); };
    Qr->AfterPost = [this](TDataSet&) { AppliquerAussitot(); };
    Qr->AfterDelete = [this](TDataSet&) { AppliquerAussitot(); };
    Qr->AfterOpen = [this](TDataSet& ds) { LibellesChamps(ds); };
    // The callback is tested at each event, so a window can set it after construction.
    const auto etat = [this](TDataSet&) {
        if (EtatFenetre)
            EtatFenetre();
    };
    Qr->AfterScroll = etat;
    Qr->AfterCancel = etat;
}

void TMdTableAnnuelle::Rouvrir() {
    Qr->Close();
    Qr->Open();
    Qr->First();
}

bool TMdTableAnnuelle::Vide() const {
    return !Qr->Active() || Qr->IsEmpty();
}

int TMdTableAnnuelle::AnneeCourante() const {
    return Qr->FieldByName(QStringLiteral("ANNEE")).AsInteger();
}

int TMdTableAnnuelle::NbFactures(int annee) {
    if (!QrRechFactures)
        return 0;
    QrRechFactures->Close();
    QrRechFactures->ParamByName(QStringLiteral("ANNEE")).SetAsInteger(annee);
    QrRechFactures->Open();
    const int nb = QrRechFactures->IsEmpty() ? 0 : QrRechFactures->Field(0).AsInteger();
    QrRechFactures->Close();
    return nb;
}

bool TMdTableAnnuelle::AnneeExiste(int annee) {
    QrRechAnnee->Close();
    QrRechAnnee->ParamByName(QStringLiteral("ANNEE")).SetAsInteger(annee);
    QrRechAnnee->Open();
    const bool existe = !QrRechAnnee->IsEmpty();
    QrRechAnnee->Close();
    return existe;
}

void TMdTableAnnuelle::CopierAnneePrecedente(TDataSet& ds, const QStringList& colonnes) {
    QrRechPeriode->Close();
    QrRechPeriode->Open();
    // The empty test comes first so that the question is not asked when there is nothing to copy.
    if (QrRechPeriode->IsEmpty() ||
        !MessageDlgInfoAsk(QStringLiteral("Voulez-vous récupérer les données de l'année précédente ?"), {})) {
        QrRechPeriode->Close();
        return;
    }
    // Counts from the highest year in the table, not from today's date: with 2021 and 2023
    // present, the new row gets 2024.
    EcrireChamp(ds, "ANNEE", QrRechPeriode->FieldByName(QStringLiteral("ANNEE")).AsInteger() + 1);
    for (const QString& c : colonnes)
        ds.FieldByName(c).SetValue(QrRechPeriode->FieldByName(c).Value());
    QrRechPeriode->Close();
}

void TMdTableAnnuelle::Refuser(const QString& message, const QString& colonne) {
    MessageDlgErreur(message);
    if (FocusChamp)
        FocusChamp(colonne);
    // Thrown from the check before a post, this keeps the row from being posted, so the user can
    // correct it.
    throw EAbort();
}

void TMdTableAnnuelle::Requis(TDataSet& ds, const QString& colonne) {
    if (!ErreurChampNumNonRenseigne(ds.FieldByName(colonne)))
        return;
    if (FocusChamp)
        FocusChamp(colonne);
    throw EAbort();
}

void TMdTableAnnuelle::AnneeNouvelleUnique(TDataSet& ds, const QString& message) {
    // Only a new row is tested: when an existing row is edited, the search would find that row
    // itself and refuse each save.
    if (FCreation && AnneeExiste(ds.FieldByName(QStringLiteral("ANNEE")).AsInteger()))
        Refuser(message, QStringLiteral("ANNEE"));
}

// Each post and each deletion is in the database at once; a refused write is rolled back and
// stays pending, with its message.
void TMdTableAnnuelle::AppliquerAussitot() {
    Enregistrer(MdBaseFactDev->DbFactDev(), {Qr}, {nullptr, [this] { EcrireAvecLigne(); }});
}

double Nombre(const TDataSet& ds, const char* colonne) {
    return ds.FieldByName(QString::fromLatin1(colonne)).AsFloat();
}
