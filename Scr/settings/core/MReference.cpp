/*
 * Runs a reference list on one cached-update query and ties its save to the query's own events. A
 * post goes through the checks, then the row is posted, then written, so Enregistrer only has to
 * post an edited row. It calls the write itself when the row is already posted but its change is
 * still pending. SupprimerLigne makes no post, so it writes by itself too.
 */
#include "settings/core/MReference.h"

#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "platform/data/DbTypes.h"
#include "settings/core/ComposantsModule.h"

TMdReference::TMdReference(const char* nomModule, const char* nomRequete, const QString& sql,
                           const char* table, const char* cles, QObject* parent)
    : QObject(parent) {
    setObjectName(QString::fromLatin1(nomModule));
    Tbl = CreerRequeteCache(this, nomRequete, sql, table, cles);
    // The source takes the query's name with its first three characters replaced by Ds: "TblUnite"
    // gives "DsUnite".
    Ds = CreerSource(this, (QByteArray("Ds") + QByteArray(nomRequete).mid(3)).constData(), Tbl);
    Tbl->BeforePost = [this](TDataSet& ds) {
        // A refusal leaves by an exception, so ControleAccepte runs only for a row that passed.
        AppliquerControle(Controler(ds));
        ControleAccepte(ds);
    };
    Tbl->AfterPost = [this](TDataSet&) { Ecrire(); };
}

void TMdReference::Ouvrir() {
    Tbl->Close();
    Tbl->Open();
    Tbl->First();
}

void TMdReference::Ecrire() {
    ::Enregistrer(MdBaseFactDev->DbFactDev(), {Tbl});
}

void TMdReference::Enregistrer() {
    if (Tbl->State() == TDataSetState::dsInsert || Tbl->State() == TDataSetState::dsEdit)
        Tbl->Post();
    else if (Tbl->UpdatesPending())
        Ecrire();
}

void TMdReference::SupprimerLigne() {
    Tbl->Delete();
    try {
        Ecrire();
    } catch (...) {
        Tbl->CancelUpdates();
        throw;
    }
}

bool TMdReference::Existe(const QString& sql, const QVariantMap& parametres) {
    TSQuery q;
    q.SetSQL(sql);
    for (auto it = parametres.cbegin(); it != parametres.cend(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    return !q.IsEmpty();
}

void TMdReference::AppliquerControle(const Controle& refus) const {
    ::AppliquerControle(refus, MontrerControle);
}

bool TMdReference::EnCreation(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsInsert;
}
