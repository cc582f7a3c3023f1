#include "common/core/MBaseFactDev.h"

#include "common/core/ChampsMemoire.h"
#include "common/core/ConfigBDE.h"
#include "common/core/MBaseFactDevDefinitions.h"
#include "common/core/MarqueOuverture.h"
#include "common/core/MessageDlg.h"
#include "common/core/ParamEditeur.h"
#include "common/core/QrSigma.h"
#include "common/core/VclDeriv.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/FirebirdDriver.h"
#include "platform/os/DatabaseLocation.h"
#include "platform/os/SecretStore.h"
#include "settings/objects/TEntreprise.h"

namespace {
// One row saved at once in its own transaction, as the period and training-rate tables are.
void mdEnregistrerLigne(TSDataBase& db, TDataSet& ds, bool signalerErreur) {
    db.StartTransaction();
    try {
        ds.ApplyUpdates();
        db.Commit();
        ds.CommitUpdates();
    } catch (...) {
        db.Rollback();
        if (signalerErreur)
            throw;
    }
}

// The update object of a cached query unless its definition names it: "Upd" and the query's
// name without its "Qr" or "Tbl" prefix (UpdEntreprise, UpdFactureAV, UpdBdc).
QString mdNomMiseAJour(const DefRequeteMd& def) {
    if (def.maj.objet)
        return QString::fromLatin1(def.maj.objet);
    const QString nom = QString::fromLatin1(def.nom);
    return QStringLiteral("Upd") + nom.mid(nom.startsWith(QLatin1String("Tbl")) ? 3 : 2);
}

} // namespace

QString RaisonSocialeMd() {
    return ParamEnt->EntRaisoc();
}

namespace {
QString mdMessageConnexion(const EDatabaseError& e) {
    // A database on a server tells why it does not open: the server refused the password, or
    // nobody answered.
    if (const auto* moteur = dynamic_cast<const EDBEngineError*>(&e)) {
        if (FbDriver::loginRefused(*moteur))
            return QStringLiteral(
                "Le serveur de base de données a refusé le compte ou le mot de passe de l'administrateur "
                "enregistré dans la configuration de la base de données : corrigez-le, puis relancez "
                "l'application.");
        if (FbDriver::serverUnreachable(*moteur))
            return QStringLiteral(
                       "Le serveur de base de données ne répond pas (%1) : vérifiez qu'il est en marche "
                       "et que le réseau est accessible, puis relancez l'application.")
                .arg(DatabaseLocation::location().section(QLatin1Char(':'), 0, 0));
    }
    // The blanks after "à" before "l'application" and between "Brevalis" and "à" do not break.
    return QStringLiteral(
               "Impossible d'accéder à\u00A0l'application, redémarrez votre ordinateur, si le problème "
               "persiste contactez Brevalis\u00A0à ") +
           AdresseContactBrevalis();
}
} // namespace

TMdBaseFactDev::TMdBaseFactDev(QObject* parent)
    : QObject(parent), dbFactDev_(std::make_unique<TSDataBase>()) {
    setObjectName(QStringLiteral("MdBaseFactDev"));
    try {
        marque_ = TMarqueOuverture::Poser(DatabaseLocation::location());
        OuvrirBasePrincipale(*dbFactDev_);
    } catch (const SecretStore::ESecretError& e) {
        // The server's password cannot be read here (its key file lost or broken): the message
        // says how to get it back, which the connection message would not.
        MessageDlgErreur(e.message().toHtmlEscaped());
        WArretAppli = true;
        throw EAbort();
    } catch (const EDatabaseError& e) {
        MessageDlgErreur(mdMessageConnexion(e));
        WArretAppli = true;
        throw EAbort();
    }
}

TMdBaseFactDev::~TMdBaseFactDev() {
    // Datasets first: they hold statements on the connection.
    qDeleteAll(composants_);
    composants_.clear();
    if (dbFactDev_->Connected())
        dbFactDev_->Close();
}

TSDataBase& TMdBaseFactDev::baseImport(const QString& composant, const QString& nomBase) {
    if (QObject* o = composants_.value(composant))
        return *static_cast<TSDataBase*>(o);
    auto* db = new TSDataBase(this);
    db->setObjectName(composant);
    db->SetDatabaseName(nomBase);
    db->SetDatabasePrincipal(false);
    composants_.insert(composant, db);
    return *db;
}

TSDataBase& TMdBaseFactDev::DbBrvMEV() {
    return baseImport(QStringLiteral("DbBrvMEV"), QStringLiteral("brvmev.gdb"));
}

TSDataBase& TMdBaseFactDev::DbBrvMEA() {
    return baseImport(QStringLiteral("DbBrvMEA"), QStringLiteral("brvmea.gdb"));
}

TDataSource& TMdBaseFactDev::creerSource(const QString& nom, TDataSet& ds) {
    auto* source = new TSDataSource(this);
    source->setObjectName(nom);
    source->SetDataSet(&ds);
    composants_.insert(nom, source);
    sources_.insert(&ds, source);
    return *source;
}

TSQuery& TMdBaseFactDev::Requete(const QString& nom) {
    if (auto* q = qobject_cast<TSQuery*>(composants_.value(nom)))
        return *q;
    const DefRequeteMd* def = DefinitionRequeteMd(nom);
    if (!def)
        throw EDatabaseError(QStringLiteral("Requête inconnue : ") + nom);
    auto* q = new TSQuery(this);
    q->setObjectName(nom);
    q->SetDatabaseName(kNomBasePrincipale);
    // A "%s" slot is empty until a user puts a program-built condition in it.
    q->SetSQL(QString::fromUtf8(def->sql).replace(QLatin1String("%s"), QString()));
    if (def->maj.table) {
        q->SetCachedUpdates(true);
        auto* maj = new TSUpdateSQL(q);
        maj->setObjectName(mdNomMiseAJour(*def));
        GenererMiseAJour(*maj, dbFactDev_->DatabaseName(), QString::fromLatin1(def->maj.table),
                         SplitFieldNames(QString::fromLatin1(def->maj.cles)),
                         def->maj.colonnes ? SplitFieldNames(QString::fromLatin1(def->maj.colonnes))
                                           : QStringList());
        q->SetUpdateObject(maj);
    }
    switch (def->maj.enregistrement) {
    case EnregistrementLigneMd::Aucun:
        break;
    case EnregistrementLigneMd::ApresPost:
        q->AfterPost = [this](TDataSet& ds) { mdEnregistrerLigne(*dbFactDev_, ds, true); };
        break;
    case EnregistrementLigneMd::ApresSuppressionSansErreur:
        q->AfterDelete = [this](TDataSet& ds) { mdEnregistrerLigne(*dbFactDev_, ds, false); };
        break;
    case EnregistrementLigneMd::ApresPostEtSuppression:
        q->AfterPost = [this](TDataSet& ds) { mdEnregistrerLigne(*dbFactDev_, ds, true); };
        q->AfterDelete = [this](TDataSet& ds) { mdEnregistrerLigne(*dbFactDev_, ds, true); };
        break;
    }
    if (def->OnNewRecord)
        q->OnNewRecord = def->OnNewRecord;
    composants_.insert(nom, q);
    if (def->source)
        creerSource(QString::fromLatin1(def->source), *q);
    return *q;
}

TClientDataSet& TMdBaseFactDev::Cds(const QString& nom) {
    if (auto* cds = qobject_cast<TClientDataSet*>(composants_.value(nom)))
        return *cds;
    const DefCdsMd* def = DefinitionCdsMd(nom);
    if (!def)
        throw EDatabaseError(QStringLiteral("Table en mémoire inconnue : ") + nom);
    auto cds = std::make_unique<TClientDataSet>();
    cds->setObjectName(nom);
    CreerChampsMemoire(*cds, QString::fromLatin1(def->champs));
    for (const GestionChampMd& g : def->gestionChamps) {
        TField& f = cds->FieldByName(QString::fromLatin1(g.champ));
        if (g.OnGetText)
            f.OnGetText = g.OnGetText;
        if (g.OnSetText)
            f.OnSetText = g.OnSetText;
        if (g.OnValidate)
            f.OnValidate = g.OnValidate;
    }
    if (const auto avant = def->BeforePost)
        cds->BeforePost = [this, avant](TDataSet& ds) { avant(*this, ds); };
    if (const auto calcul = def->OnCalcFields)
        cds->OnCalcFields = [this, calcul](TDataSet& ds) { calcul(*this, ds); };
    cds->CreateDataSet();
    TClientDataSet* c = cds.release();
    c->setParent(this);
    composants_.insert(nom, c);
    creerSource(QStringLiteral("Ds") + nom.mid(3), *c);
    return *c;
}

TDataSource& TMdBaseFactDev::DataSourceOf(TDataSet& ds) {
    TDataSource* source = sources_.value(&ds);
    if (!source)
        throw EDatabaseError(QStringLiteral("Aucune source de données pour ") + ds.objectName());
    return *source;
}

QString TMdBaseFactDev::TexteConcu(const QString& nomRequete) {
    const DefRequeteMd* def = DefinitionRequeteMd(nomRequete);
    return def ? QString::fromUtf8(def->sql) : QString();
}

TSStoredProc& TMdBaseFactDev::procedure(const QString& composant) {
    if (auto* sp = qobject_cast<TSStoredProc*>(composants_.value(composant)))
        return *sp;
    auto* sp = new TSStoredProc(this);
    sp->setObjectName(composant);
    sp->SetDatabaseName(kNomBasePrincipale);
    composants_.insert(composant, sp);
    return *sp;
}

namespace {
void mdPointer(TSStoredProc& sp, const QString& nomProcedure) {
    if (sp.StoredProcName() != nomProcedure) {
        sp.UnPrepare();
        sp.SetStoredProcName(nomProcedure);
    }
}
} // namespace

TSStoredProc& TMdBaseFactDev::Sp(const QString& composant) {
    const DefProcedureMd* def = DefinitionProcedureMd(composant);
    if (!def)
        throw EDatabaseError(QStringLiteral("Procédure stockée inconnue : ") + composant);
    TSStoredProc& sp = procedure(composant);
    mdPointer(sp, QString::fromLatin1(def->procedure));
    return sp;
}

TSStoredProc& TMdBaseFactDev::Sp(const QString& composant, const QString& nomProcedure) {
    const DefProcedureMd* def = DefinitionProcedureMd(composant);
    if (!def)
        throw EDatabaseError(QStringLiteral("Procédure stockée inconnue : ") + composant);
    if (!def->autres || !ProceduresComposantMd(*def).contains(nomProcedure))
        throw EDatabaseError(composant + QStringLiteral(" n'exécute pas ") + nomProcedure);
    TSStoredProc& sp = procedure(composant);
    mdPointer(sp, nomProcedure);
    return sp;
}

void TMdBaseFactDev::EtatBoutons(TDataSource& source, QObject* boutonEnregistrer, QObject* boutonAnnuler) {
    const TDataSet* ds = source.DataSet();
    const bool edition =
        ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
    // The buttons' "enabled" property: the module sets it without knowing the widgets.
    if (boutonEnregistrer)
        boutonEnregistrer->setProperty("enabled", edition);
    if (boutonAnnuler)
        boutonAnnuler->setProperty("enabled", edition);
}
