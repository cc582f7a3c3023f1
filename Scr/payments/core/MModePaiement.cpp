#include "payments/core/MModePaiement.h"

#include "common/core/ConfigBDE.h"
#include "common/core/Enregistrement.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Documents.h"
#include "db/procedures/Suppressions.h"
#include "platform/core/NumberPicture.h"
#include "settings/core/AccesChamps.h"
#include "settings/core/ComposantsModule.h"

namespace {
const QString kSqlModePai = QStringLiteral(
    "SELECT CODE, LIBELLE, PAIEMENT, CHOIX, JOURS, FIN_MOIS, RECETTE FROM TYPE_PAIEMENT ORDER BY CODE");
const QString kSqlTypePaiement =
    QStringLiteral("SELECT DIF_LIB FROM PARAMS WHERE ZON_CODE = 'TYPE_PAIEMENT' ORDER BY DIF_LIB");
const QString kSqlRechModPai =
    QStringLiteral("SELECT CODE FROM TYPE_PAIEMENT WHERE UPPER(CODE) = CAST(:CODE AS VARCHAR(10))");
const QString kSqlCommission =
    QStringLiteral("SELECT CODE, COMM_FIXE, COMM_FIXE_MNT, COMM_FIXE_UNITE, COMM_VARIABLE, FOU_CODE, "
                   "TYPE_DEPENSE_COMM FROM COMMISSION_BQE WHERE CODE = :CODE");
const QString kSqlBandes =
    QStringLiteral("SELECT CODE, COMM_VAR_DE, COMM_VAR_A, COMM_VAR_VALEUR, COMM_VAR_UNITE, COMM_FIXE, "
                   "COMM_FIXE_VALEUR FROM COMMISSION_BQE_VAR WHERE CODE = :CODE ORDER BY COMM_VAR_DE");
const QString kSqlUnite = QStringLiteral("SELECT DF_TYPE_REMISE, DF_REMISE_LIB FROM REMISE WHERE "
                                         "DF_TYPE_REMISE IN ('M', 'P') ORDER BY DF_TYPE_REMISE");
// Codes and names in one text, for the drop-downs.
const QString kSqlFournisseur = QStringLiteral("SELECT FOU_CODE, FOU_CODE || ' - ' || COALESCE(FOU_RAISOC, "
                                               "'') AS LIBELLE FROM FOURNISSEUR ORDER BY FOU_CODE");
const QString kSqlTypeDepense =
    QStringLiteral("SELECT CODE_TYP_DEP, CODE_TYP_DEP || ' - ' || COALESCE(LIB_TYP_DEP, '') AS LIBELLE FROM "
                   "TYPE_DEPENSE ORDER BY CODE_TYP_DEP");
const QString kSqlSuppCommission = QStringLiteral("DELETE FROM COMMISSION_BQE WHERE CODE = :CODE");
const QString kSqlSuppBandes = QStringLiteral("DELETE FROM COMMISSION_BQE_VAR WHERE CODE = :CODE");

const QString kMpTypeCommission = QStringLiteral("Type commission (Montant ou Pourcentage)");
const QString kMpMontantFixe = QStringLiteral("Montant commission fixe");

void mpLibelles(TDataSet& ds, std::initializer_list<std::pair<const char*, const char*>> libelles) {
    for (const auto& [colonne, libelle] : libelles)
        ds.FieldByName(QString::fromLatin1(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
}

void mpRouvrir(TDataSet& ds) {
    ds.Close();
    ds.Open();
}

// A text of the user's (a trimmed code) through a one-shot statement, in the transaction open.
void mpExecuter(const QString& sql, const QString& code) {
    TSQuery q;
    q.SetDatabaseName(kNomBasePrincipale);
    q.SetSQL(sql);
    q.ParamByName(QStringLiteral("CODE")).SetAsString(code);
    q.ExecSQL();
}
} // namespace

TMdModePaiement::TMdModePaiement(QObject* parent)
    : TMdReference("MdModePaiement", "QrModePai", kSqlModePai, "TYPE_PAIEMENT", "CODE", parent) {
    QrModePai = Tbl;
    UpdModPai = static_cast<TSUpdateSQL*>(QrModePai->UpdateObject());
    UpdModPai->setObjectName(QStringLiteral("UpdModPai"));
    DsModPai = Ds;
    DsModPai->setObjectName(QStringLiteral("DsModPai"));
    QrTypePaiement = CreerRequete(this, "QrTypePaiement", kSqlTypePaiement);
    DsTypePaiement = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    QrRechModPai = CreerRequete(this, "QrRechModPai", kSqlRechModPai);

    QrCommissionBQE = CreerRequeteCache(this, "QrCommissionBQE", kSqlCommission, "COMMISSION_BQE", "CODE");
    DsCommissionBQE = CreerSource(this, "DsCommissionBQE", QrCommissionBQE);
    QrCommissionBQEVar = CreerRequeteCache(this, "QrCommissionBQEVar", kSqlBandes, "COMMISSION_BQE_VAR",
                                           "CODE;COMM_VAR_DE;COMM_VAR_A");
    DsCommissionBQEVar = CreerSource(this, "DsCommissionBQEVar", QrCommissionBQEVar);
    QrUnite = CreerRequete(this, "QrUnite", kSqlUnite);
    DsUnite = CreerSource(this, "DsUnite", QrUnite);
    QrFournisseur = CreerRequete(this, "QrFournisseur", kSqlFournisseur);
    DsFournisseur = CreerSource(this, "DsFournisseur", QrFournisseur);
    QrTypeDepense = CreerRequete(this, "QrTypeDepense", kSqlTypeDepense);
    DsTypeDepense = CreerSource(this, "DsTypeDepense", QrTypeDepense);

    QrModePai->AfterOpen = [](TDataSet& ds) {
        mpLibelles(
            ds,
            {{"CODE", "Code"}, {"LIBELLE", "Libellé"}, {"PAIEMENT", "Mode de paiement"}, {"JOURS", "Jours"}});
        // No days show as an empty box, and an empty box stores no days.
        TField& jours = ds.FieldByName(QStringLiteral("JOURS"));
        jours.OnGetText = [](TField& f, QString& texte, bool) {
            texte = f.AsInteger() == 0 ? QString() : QString::number(f.AsInteger());
        };
        jours.OnSetText = [](TField& f, const QString& texte) { f.SetAsInteger(texte.trimmed().toInt()); };
    };
    QrModePai->OnNewRecord = [](TDataSet& ds) {
        EcrireChamp(ds, "CHOIX", int(Echeance::Reception));
        EcrireChamp(ds, "JOURS", 0);
        EcrireChamp(ds, "FIN_MOIS", QStringLiteral("F"));
        EcrireChamp(ds, "RECETTE", QStringLiteral("2"));
    };

    QrCommissionBQE->AfterOpen = [](TDataSet& ds) {
        mpLibelles(ds, {{"TYPE_DEPENSE_COMM", "Type de dépense"},
                        {"COMM_FIXE_MNT", "Montant commission fixe"},
                        {"COMM_FIXE_UNITE", "Type commission (Montant ou Pourcentage)"}});
    };
    QrCommissionBQE->BeforePost = [this](TDataSet& ds) { AppliquerControle(ControleCommission(ds)); };
    QrCommissionBQE->AfterPost = [this](TDataSet&) {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {QrCommissionBQE});
    };

    QrCommissionBQEVar->AfterOpen = [](TDataSet& ds) {
        mpLibelles(ds, {{"COMM_VAR_DE", "A partir de ___"},
                        {"COMM_VAR_A", "Jusqu'à ___"},
                        {"COMM_VAR_UNITE", "Type commission (Montant ou Pourcentage)"},
                        {"COMM_FIXE_VALEUR", "Montant commission fixe"}});
        // the unit by its label in the list of bands
        ds.FieldByName(QStringLiteral("COMM_VAR_UNITE")).OnGetText = [](TField& f, QString& texte,
                                                                        bool affichage) {
            texte = f.AsString();
            if (affichage && texte == QLatin1String("M"))
                texte = QStringLiteral("En €uros");
            else if (affichage && texte == QLatin1String("P"))
                texte = QStringLiteral("En %");
        };
        for (const char* montant : {"COMM_VAR_DE", "COMM_VAR_A", "COMM_VAR_VALEUR", "COMM_FIXE_VALEUR"})
            ds.FieldByName(QString::fromLatin1(montant))
                .SetDisplayFormat(QStringLiteral("### ##0.00;### ##0.00;-"));
    };
    QrCommissionBQEVar->OnNewRecord = [this](TDataSet& ds) {
        EcrireChamp(ds, "CODE", CodeMode());
        EcrireChamp(ds, "COMM_VAR_DE", 0.0);
        EcrireChamp(ds, "COMM_VAR_A", 0.0);
        EcrireChamp(ds, "COMM_VAR_VALEUR", 0.0);
        EcrireChamp(ds, "COMM_VAR_UNITE", QString());
        EcrireChamp(ds, "COMM_FIXE_VALEUR", 0.0);
        EcrireChamp(ds, "COMM_FIXE", QStringLiteral("F"));
    };
    QrCommissionBQEVar->BeforePost = [this](TDataSet& ds) { AppliquerControle(ControleBande(ds)); };
    // Each band is written at once, in its own transaction, whatever becomes of the row.
    const auto ecrireBande = [this](TDataSet&) {
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {QrCommissionBQEVar});
        LireBandes();
    };
    QrCommissionBQEVar->AfterPost = ecrireBande;
    QrCommissionBQEVar->AfterDelete = ecrireBande;
}

QString TMdModePaiement::CodeMode() const {
    return QrModePai->Active() ? TexteChamp(*QrModePai, "CODE") : QString();
}

// --- modes

Controle TMdModePaiement::Controler(TDataSet& ds) {
    TField& code = ds.FieldByName(QStringLiteral("CODE"));
    if (auto c = ChampTexteRequis(code, {}, kEdCodeModPai))
        return c;
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("LIBELLE")), {}, kEdLibelleModPai))
        return c;
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("PAIEMENT")), {}, kCbPaiement))
        return c;
    if (ds.FieldByName(QStringLiteral("CHOIX")).AsInteger() == int(Echeance::NbJours))
        if (auto c = ChampNumRequis(ds.FieldByName(QStringLiteral("JOURS")), {}, kEdJours))
            return c;
    if (EnCreation(ds) &&
        Existe(kSqlRechModPai, {{QStringLiteral("CODE"), code.AsString().trimmed().toUpper()}}))
        return Refus(QStringLiteral("Un mode de paiement avec un code identique a déjà été paramétré,<B> "
                                    "création impossible, veuillez vérifier votre saisie</B>"),
                     {}, kEdCodeModPai);
    return std::nullopt;
}

void TMdModePaiement::ControleAccepte(TDataSet& ds) {
    if (!EnCreation(ds))
        return;
    TField& code = ds.FieldByName(QStringLiteral("CODE"));
    const QString normal = code.AsString().trimmed().toUpper();
    if (code.AsString() != normal)
        code.SetAsString(normal);
}

void TMdModePaiement::Ecrire() {
    QList<TDataSet*> datasets;
    if (QrCommissionBQE->Active())
        datasets << QrCommissionBQE;
    datasets << QrModePai;
    ::Enregistrer(MdBaseFactDev->DbFactDev(), datasets);
}

void TMdModePaiement::ChoisirEcheance(Echeance echeance) {
    if (!EnEdition(QrModePai))
        QrModePai->Edit();
    EcrireChamp(*QrModePai, "CHOIX", int(echeance));
    if (echeance == Echeance::NbJours)
        return;
    EcrireChamp(*QrModePai, "JOURS", 0);
    EcrireChamp(*QrModePai, "FIN_MOIS", QStringLiteral("F"));
}

bool TMdModePaiement::Supprimer() {
    if (!QrModePai->Active() || QrModePai->IsEmpty())
        return false;
    const QString code = CodeMode();
    if (Bdd::SUPP_MODE_PAIEMENT({.CODE = code}).SUPP_POSSIBLE == QLatin1String("F")) {
        MessageDlgErreur(QStringLiteral(
            "Ce mode de paiement est utilisé dans l'application, <B>suppression impossible</B>"));
        return false;
    }
    QrModePai->Delete();
    try {
        // The commission and its bands go with the mode, in the same transaction.
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {QrModePai},
                      {[code] {
                           mpExecuter(kSqlSuppBandes, code);
                           mpExecuter(kSqlSuppCommission, code);
                       },
                       {}});
    } catch (...) {
        QrModePai->CancelUpdates();
        throw;
    }
    return true;
}

// --- commission

void TMdModePaiement::OuvrirCommission() {
    const QString code = CodeMode();
    for (TSQuery* q : {QrCommissionBQE, QrCommissionBQEVar}) {
        q->Close();
        q->ParamByName(QStringLiteral("CODE")).SetAsString(code);
        q->Open();
    }
    ListeCommVar.clear();
}

void TMdModePaiement::PreparerCommission() {
    for (TSQuery* q : {QrUnite, QrFournisseur, QrTypePaiement, QrTypeDepense})
        mpRouvrir(*q);
    if (QrCommissionBQE->IsEmpty()) {
        QrCommissionBQE->Insert();
        EcrireChamp(*QrCommissionBQE, "CODE", CodeMode());
        EcrireChamp(*QrCommissionBQE, "COMM_FIXE", QStringLiteral("F"));
        EcrireChamp(*QrCommissionBQE, "COMM_FIXE_MNT", 0.0);
        EcrireChamp(*QrCommissionBQE, "COMM_FIXE_UNITE", QString());
        EcrireChamp(*QrCommissionBQE, "COMM_VARIABLE", QStringLiteral("F"));
        EcrireChamp(*QrCommissionBQE, "FOU_CODE", QString());
        EcrireChamp(*QrCommissionBQE, "TYPE_DEPENSE_COMM", QString());
        return;
    }
    QrCommissionBQE->Edit();
    if (ComVariable())
        LireBandes();
}

bool TMdModePaiement::ComFixe() const {
    return QrCommissionBQE->Active() && TexteChamp(*QrCommissionBQE, "COMM_FIXE") != QLatin1String("F") &&
           !TexteChamp(*QrCommissionBQE, "COMM_FIXE").isEmpty();
}

bool TMdModePaiement::ComVariable() const {
    return QrCommissionBQE->Active() && ChampVrai(*QrCommissionBQE, "COMM_VARIABLE");
}

void TMdModePaiement::ChangerFixe(bool coche) {
    if (!EnEdition(QrCommissionBQE))
        QrCommissionBQE->Edit();
    EcrireChamp(*QrCommissionBQE, "COMM_FIXE", coche ? QStringLiteral("T") : QStringLiteral("F"));
    if (coche)
        return;
    EcrireChamp(*QrCommissionBQE, "COMM_FIXE_MNT", 0.0);
    EcrireChamp(*QrCommissionBQE, "COMM_FIXE_UNITE", QString());
}

void TMdModePaiement::ChangerVariable(bool coche) {
    if (!EnEdition(QrCommissionBQE))
        QrCommissionBQE->Edit();
    EcrireChamp(*QrCommissionBQE, "COMM_VARIABLE", coche ? QStringLiteral("T") : QStringLiteral("F"));
    if (coche) {
        LireBandes();
        return;
    }
    // The bands go at once: "Annuler" does not bring them back.
    if (EnEdition(QrCommissionBQEVar))
        QrCommissionBQEVar->Cancel();
    Bdd::SUPP_COM_VAR({.CODE = CodeMode()});
    mpRouvrir(*QrCommissionBQEVar);
    ListeCommVar.clear();
}

void TMdModePaiement::NouvelleBande() {
    if (!QrCommissionBQEVar->Active())
        mpRouvrir(*QrCommissionBQEVar);
    QrCommissionBQEVar->Insert();
}

void TMdModePaiement::EnregistrerBande() {
    if (EnEdition(QrCommissionBQEVar))
        QrCommissionBQEVar->Post();
    else if (QrCommissionBQEVar->UpdatesPending())
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {QrCommissionBQEVar});
}

void TMdModePaiement::SupprimerBande() {
    if (!QrCommissionBQEVar->Active() || QrCommissionBQEVar->IsEmpty())
        return;
    QrCommissionBQEVar->Delete();
}

Controle TMdModePaiement::ControleBande(TDataSet& ds) {
    if (auto c = ChampNumRequis(ds.FieldByName(QStringLiteral("COMM_VAR_A")), {}, kEdComVarA))
        return c;
    const double de = arrondi(ds.FieldByName(QStringLiteral("COMM_VAR_DE")).AsFloat(), 2);
    const double a = arrondi(ds.FieldByName(QStringLiteral("COMM_VAR_A")).AsFloat(), 2);
    if (a <= de)
        return Refus(QStringLiteral("Le montant (DE) ne peut être supérieur ou égal au montant (A)"), {},
                     kEdComVarDe);
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("COMM_VAR_UNITE")), {}, kCbComVarUnite))
        return c;
    if (ChampVrai(ds, "COMM_FIXE"))
        if (auto c = ChampNumRequis(ds.FieldByName(QStringLiteral("COMM_FIXE_VALEUR")), {}, kEdComFixeValeur))
            return c;
    if (EnCreation(ds)) {
        LireBandes();
        // A shared bound is an overlap: both bounds belong to their band.
        for (const TStructCommissionVar& b : ListeCommVar)
            if (de <= b.A && a >= b.De)
                return Refus(QStringLiteral("Le chevauchement est interdit, veuillez vérifier votre saisie."),
                             {}, kEdComVarDe);
    }
    return std::nullopt;
}

void TMdModePaiement::LireBandes() {
    ListeCommVar.clear();
    TSQuery q;
    q.SetSQL(kSqlBandes);
    q.ParamByName(QStringLiteral("CODE")).SetAsString(CodeMode());
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        ListeCommVar.push_back(
            {int(ListeCommVar.size()) + 1, arrondi(q.FieldByName(QStringLiteral("COMM_VAR_DE")).AsFloat(), 2),
             arrondi(q.FieldByName(QStringLiteral("COMM_VAR_A")).AsFloat(), 2),
             q.FieldByName(QStringLiteral("COMM_VAR_VALEUR")).AsFloat(), TexteChamp(q, "COMM_VAR_UNITE"),
             q.FieldByName(QStringLiteral("COMM_FIXE_VALEUR")).AsFloat(), ChampVrai(q, "COMM_FIXE")});
}

Controle TMdModePaiement::ControleCoherenceComm() {
    if (!ComVariable()) {
        Bdd::SUPP_COM_VAR({.CODE = CodeMode()});
        if (QrCommissionBQEVar->Active() && !EnEdition(QrCommissionBQEVar))
            mpRouvrir(*QrCommissionBQEVar);
        ListeCommVar.clear();
        return std::nullopt;
    }
    LireBandes();
    for (size_t i = 1; i < ListeCommVar.size(); ++i) {
        const double suivant = arrondi(ListeCommVar[i - 1].A + 0.01, 2);
        if (suivant < ListeCommVar[i].De)
            return Refus(
                QStringLiteral("Vous n'avez pas défini d'intervalle entre %1 € et %2 € Veuillez vérifier "
                               "votre saisie")
                    .arg(core::floatText(suivant), core::floatText(arrondi(ListeCommVar[i].De - 0.01, 2))));
    }
    return std::nullopt;
}

Controle TMdModePaiement::ControleCommission(TDataSet& ds) {
    if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("TYPE_DEPENSE_COMM")), {}, kCbTypeDepense))
        return c;
    if (ChampVrai(ds, "COMM_FIXE")) {
        if (auto c = ChampNumRequis(ds.FieldByName(QStringLiteral("COMM_FIXE_MNT")), {}, kEdComFixeMnt))
            return c;
        if (auto c = ChampTexteRequis(ds.FieldByName(QStringLiteral("COMM_FIXE_UNITE")), {}, kCbComFixeUnite))
            return c;
    }
    if (ChampVrai(ds, "COMM_VARIABLE")) {
        LireBandes();
        if (ListeCommVar.empty())
            return Refus(QStringLiteral("Vous avez coché la case \"Commission variable\" sans avoir saisi "
                                        "d'intervalle, vous pouvez soit décocher la case, soit saisir un ou "
                                        "plusieurs intervalles"),
                         {}, kChkComVariable);
    }
    return std::nullopt;
}

void TMdModePaiement::EnregistrerCommission() {
    if (ComVariable())
        AppliquerControle(ControleCoherenceComm());
    if (EnEdition(QrCommissionBQE))
        QrCommissionBQE->Post();
    else if (QrCommissionBQE->UpdatesPending())
        ::Enregistrer(MdBaseFactDev->DbFactDev(), {QrCommissionBQE});
}

void TMdModePaiement::QuitterCommission() {
    AppliquerControle(ControleCoherenceComm());
    if (EnEdition(QrCommissionBQEVar))
        QrCommissionBQEVar->Cancel();
    QrCommissionBQE->Cancel();
    Annuler({QrCommissionBQE});
}
