#include "purchases/core/MAchat.h"

#include "purchases/core/AchatsInterne.h"

#include "common/core/AccesChamps.h"
#include "common/core/Enregistrement.h"
#include "common/core/ExerciceCloture.h"
#include "common/core/MBaseFactDev.h"
#include "common/core/MessageDlg.h"
#include "common/core/QrSigma.h"
#include "common/core/ServicesPrincipale.h"
#include "common/core/UPaiCom1.h"
#include "db/procedures/Identifiants.h"
#include "db/procedures/Suppressions.h"
#include "platform/data/FirebirdDriver.h"
#include "settings/core/ComposantsModule.h"
#include "settings/core/ControlesSaisie.h"
#include "settings/objects/TEntreprise.h"
#include "settings/objects/TParamGeneraux.h"

namespace {
const QString kSqlTypePaiementDepense =
    QStringLiteral("SELECT CODE, LIBELLE FROM TYPE_PAIEMENT ORDER BY CODE");
const QString kSqlFournisseurDepense =
    QStringLiteral("SELECT FOU_CODE, FOU_RAISOC FROM FOURNISSEUR ORDER BY FOU_CODE");
const QString kSqlBanqueDepense =
    QStringLiteral("SELECT RBA_NOM, RBA_DOMICI, RBA_LIB FROM BANQUE ORDER BY RBA_NOM");
const char* const kColonnesDepense =
    "ID_EXERCICE;ID;AC_DATE;AC_TYPE_DEP;AC_REF;AC_FOU_CODE;AC_NATURE;RBA_NOM;"
    "AC_PAIEMENT;AC_NUM_PIECE;AC_MONTANT;AC_POINTE;AC_DETAIL;DF_NUM;DF_NUM_AV;"
    "DF_NUM_RBT;GEN_AUTO_ECH;ID_ECHEANCE;ENTITE_RAISOC";
constexpr int kEssaisNumeroDepense = 5;

} // namespace

TMdAchat::TMdAchat(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("MdAchat"));
    TblAchat =
        CreerRequeteCache(this, "TblAchat", SqlDepenses({}), "ACHAT", "ID_EXERCICE;ID", kColonnesDepense);
    DsAchat = CreerSource(this, "DsAchat", TblAchat);
    QrTypePaiement = CreerRequete(this, "QrTypePaiement", kSqlTypePaiementDepense);
    QrFournisseur = CreerRequete(this, "QrFournisseur", kSqlFournisseurDepense);
    QrBanque = CreerRequete(this, "QrBanque", kSqlBanqueDepense);
    QrTypDepense = CreerRequete(this, "QrTypDepense", TexteTypesDepense(false));
    DsTypePaiement = CreerSource(this, "DsTypePaiement", QrTypePaiement);
    DsFournisseur = CreerSource(this, "DsFournisseur", QrFournisseur);
    DsBanque = CreerSource(this, "DsBanque", QrBanque);
    DsTypDepense = CreerSource(this, "DsTypDepense", QrTypDepense);

    TblAchat->AfterOpen = [](TDataSet& ds) {
        for (const auto& [colonne, libelle] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"AC_DATE", "Date achat"},
                 {"AC_TYPE_DEP", "Type d'achat ou dépense"},
                 {"AC_REF", "Référence"},
                 {"AC_NATURE", "Nature"},
                 {"RBA_NOM", "Compte bancaire"},
                 {"AC_PAIEMENT", "Mode de paiement"},
                 {"AC_MONTANT", "Montant"}})
            ds.FieldByName(QString::fromLatin1(colonne)).SetDisplayLabel(QString::fromUtf8(libelle));
        ds.FieldByName(QStringLiteral("AC_MONTANT")).SetDisplayFormat(kFormatMontantDepense);
        ds.FieldByName(QStringLiteral("NB_DOC")).SetDisplayFormat(QStringLiteral("### ##0;-### ##0;-"));
    };
    TblAchat->OnNewRecord = [this](TDataSet& ds) { NouvelleDepense(ds); };
    TblAchat->BeforePost = [this](TDataSet& ds) {
        if (!ecriture_)
            Controler(ds);
    };
    TblAchat->AfterPost = [this](TDataSet&) {
        if (!ecriture_)
            Ecrire();
    };
    TblAchat->AfterScroll = [this](TDataSet&) {
        if (EtatBoutons)
            EtatBoutons();
    };
    TblAchat->AfterCancel = TblAchat->AfterScroll;
    // A new expense's number taken meanwhile by another workstation: the save draws the next
    // one and tries again, silently; any other refusal is told and the save rolled back.
    TblAchat->OnUpdateError = [this](TDataSet& ds, const EDatabaseError& e, TUpdateKind kind,
                                     TUpdateAction& action) {
        if (kind == TUpdateKind::ukInsert) {
            if (const auto* moteur = dynamic_cast<const EDBEngineError*>(&e)) {
                const FbDriver::FbErrorKind genre = FbDriver::classify(*moteur);
                if (genre == FbDriver::FbErrorKind::DuplicateKey ||
                    genre == FbDriver::FbErrorKind::LockConflict) {
                    numeroPris_ = true;
                    action = TUpdateAction::uaFail;
                    return;
                }
            }
        }
        ErreurMiseAJour(e, action, ds, {QStringLiteral("ID_EXERCICE"), QStringLiteral("ID")});
        if (action == TUpdateAction::uaSkip)
            action = TUpdateAction::uaAbort;
    };
}

double TMdAchat::Charger(const FiltreDepenses& filtre) {
    filtre_ = filtre;
    PreparerDepenses(*TblAchat, filtre);
    TblAchat->Open();
    return SommeDepenses(*TblAchat);
}

QString TMdAchat::TexteTypesDepense(bool creation) {
    return creation
               ? QStringLiteral("SELECT CODE_TYP_DEP, LIB_TYP_DEP FROM TYPE_DEPENSE WHERE SAISIE_ACHAT = 'T' "
                                "ORDER BY CODE_TYP_DEP")
               : QStringLiteral("SELECT CODE_TYP_DEP, LIB_TYP_DEP FROM TYPE_DEPENSE ORDER BY CODE_TYP_DEP");
}

QString TMdAchat::EntiteNouvelle() {
    QString entite = ParamEnt->EntRaisoc();
    if (ParamGene && ParamGene->MultiEntites()) {
        const QString choisie = ServicesPrincipale().EntiteCourante();
        if (choisie != QLatin1String("TOUTES") && !choisie.isEmpty())
            entite = choisie;
    }
    return entite;
}

void TMdAchat::NouvelleDepense(TDataSet& ds) {
    EcrireChamp(ds, "ID_EXERCICE", WExercice);
    EcrireChamp(ds, "ID", Bdd::ID_ACHAT({.ID_EXERCICE = WExercice}).X);
    EcrireChamp(ds, "AC_DETAIL", QStringLiteral("F"));
    for (const char* c : {"AC_REF", "AC_NATURE", "AC_FOU_CODE", "AC_PAIEMENT", "RBA_NOM", "AC_NUM_PIECE",
                          "AC_TYPE_DEP", "DF_NUM", "DF_NUM_AV", "DF_NUM_RBT"})
        EcrireChamp(ds, c, QString());
    EcrireChamp(ds, "AC_MONTANT", 0.0);
    EcrireChamp(ds, "AC_POINTE", QStringLiteral("F"));
    EcrireChamp(ds, "GEN_AUTO_ECH", QStringLiteral("F"));
    EcrireChamp(ds, "ID_ECHEANCE", 0);
    EcrireChamp(ds, "ORIGINE", QStringLiteral("A"));
    EcrireChamp(ds, "ENTITE_RAISOC", EntiteNouvelle());
}

void TMdAchat::Controler(TDataSet& ds) {
    const auto refus = [this](const QString& message, const char* controle) {
        AppliquerControle(Refus(message, {}, QString::fromLatin1(controle)), MontrerControle);
    };
    // an expense of a closed year stays as it is
    RefuserSiLigneExerciceCloture(ds, "AC_DATE");
    TField& date = ds.FieldByName(QStringLiteral("AC_DATE"));
    if (date.IsNull())
        refus(QStringLiteral("Le champ \"<B>Date achat</B>\" est obligatoire"), "EdAcDate");
    // The current fiscal year's, whatever period the list shows.
    const QDate jour = date.AsDateTime().date();
    if (jour > WDtFinEx || jour < WDtDebEx)
        refus(QStringLiteral(
                  "La date de l'opération doit être comprise dans la période de l'exercice comptable"),
              "EdAcDate");
    for (const auto& [colonne, controle] :
         std::initializer_list<std::pair<const char*, const char*>>{{"AC_TYPE_DEP", "EdTypeDepense"},
                                                                    {"AC_REF", "EdAcRef"},
                                                                    {"AC_NATURE", "EdAcNature"},
                                                                    {"RBA_NOM", "EdRbaNom"},
                                                                    {"AC_PAIEMENT", "EdAcPaiement"}}) {
        TField& champ = ds.FieldByName(QString::fromLatin1(colonne));
        if (Vierge(champ.AsString()) && !champ.IsNull())
            champ.SetAsString(QString());
        AppliquerControle(ChampTexteRequis(champ, {}, QString::fromLatin1(controle)), MontrerControle);
    }
    if (arrondi(ds.FieldByName(QStringLiteral("AC_MONTANT")).AsFloat(), 2) == 0)
        refus(QStringLiteral("Le champ \"<B>Montant</B>\" est obligatoire"), "EdAcMontant");
}

void TMdAchat::Ecrire() {
    const AchatsInterne::Drapeau enCours(ecriture_);
    for (int essai = 1;; ++essai) {
        numeroPris_ = false;
        try {
            ::Enregistrer(MdBaseFactDev->DbFactDev(), {TblAchat});
            return;
        } catch (...) {
            if (!numeroPris_ || essai >= kEssaisNumeroDepense)
                throw;
        }
        // The rollback is done: the next number sees the other workstation's expense.
        const int exercice = TblAchat->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger();
        TblAchat->Edit();
        EcrireChamp(*TblAchat, "ID", Bdd::ID_ACHAT({.ID_EXERCICE = exercice}).X);
        TblAchat->Post();
    }
}

bool TMdAchat::LigneModifiable() const {
    return TblAchat->Active() && !TblAchat->IsEmpty() && !LigneRecette(*TblAchat);
}

bool TMdAchat::Supprimer() {
    if (!TblAchat->Active() || TblAchat->IsEmpty())
        return false;
    if (LigneRecette(*TblAchat) || !TexteChamp(*TblAchat, "DF_NUM").trimmed().isEmpty()) {
        MessageDlgErreur(QStringLiteral("Suppression de cette opération interdite"));
        return false;
    }
    RefuserSiExerciceCloture(TblAchat->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                             TblAchat->FieldByName(QStringLiteral("AC_DATE")).AsDateTime().date());
    Bdd::SUPP_ACHAT({.ID = TblAchat->FieldByName(QStringLiteral("ID")).AsInteger(),
                     .ID_EXERCICE = TblAchat->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger()});
    Charger(filtre_);
    return true;
}

void TMdAchat::Pointer() {
    if (!LigneModifiable())
        return;
    RefuserSiExerciceCloture(TblAchat->FieldByName(QStringLiteral("ID_EXERCICE")).AsInteger(),
                             TblAchat->FieldByName(QStringLiteral("AC_DATE")).AsDateTime().date());
    TblAchat->Edit();
    EcrireChamp(*TblAchat, "AC_POINTE",
                ChampVrai(*TblAchat, "AC_POINTE") ? QStringLiteral("F") : QStringLiteral("T"));
    try {
        TblAchat->Post();
    } catch (...) {
        if (TblAchat->State() == TDataSetState::dsEdit)
            TblAchat->Cancel();
        TblAchat->CancelUpdates();
        throw;
    }
}

void TMdAchat::Dupliquer() {
    if (!LigneModifiable())
        return;
    static const char* const kGardes[] = {"AC_DATE",    "AC_REF",       "AC_NATURE",
                                          "AC_MONTANT", "AC_FOU_CODE",  "AC_PAIEMENT",
                                          "RBA_NOM",    "AC_NUM_PIECE", "AC_TYPE_DEP"};
    QVariantList valeurs;
    for (const char* c : kGardes)
        valeurs << TblAchat->FieldByName(QString::fromLatin1(c)).Value();
    TblAchat->Insert();
    for (int i = 0; i < valeurs.size(); ++i)
        EcrireChamp(*TblAchat, kGardes[i], valeurs.at(i));
}

void TMdAchat::Rafraichir() {
    if (!TblAchat->Active() || TblAchat->IsEmpty()) {
        Charger(filtre_);
        return;
    }
    const QVariant exercice = TblAchat->FieldByName(QStringLiteral("ID_EXERCICE")).Value();
    const QVariant id = TblAchat->FieldByName(QStringLiteral("ID")).Value();
    const QString origine = TexteChamp(*TblAchat, "ORIGINE");
    Charger(filtre_);
    TblAchat->DisableControls();
    for (TblAchat->First(); !TblAchat->Eof(); TblAchat->Next())
        if (TblAchat->FieldByName(QStringLiteral("ID_EXERCICE")).Value() == exercice &&
            TblAchat->FieldByName(QStringLiteral("ID")).Value() == id &&
            TexteChamp(*TblAchat, "ORIGINE") == origine)
            break;
    if (TblAchat->Eof())
        TblAchat->First();
    TblAchat->EnableControls();
}
